// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/controls/CCircleProgressUI.h"

#include <QPainter>

#include "ui/controls/ControlAttribute.h"

namespace vestra::ui {

CCircleProgressUI::CCircleProgressUI(QWidget* parent) : QProgressBar(parent) {
    // The text is hidden from the start, so paintEvent draws no text unless a caller turns it back
    // on.
    setTextVisible(false);
}

int CCircleProgressUI::SweepDegrees() const {
    // The span is computed in 64 bits, so a range such as INT_MIN to INT_MAX does not overflow.
    const qint64 span = qint64(maximum()) - minimum();
    // A bar that was never given a value holds minimum - 1.
    if (span <= 0 || value() < minimum()) return 0;
    // For example, minimum 0, maximum 200 and value 50 give 50 / 200 * 360 = 90 degrees.
    return static_cast<int>((qint64(value()) - minimum()) * 1.0 / span * 360);
}

void CCircleProgressUI::SetAttribute(const QString& name, const QString& value) {
    if (name == "bkcolor") {
        // A value that cannot be parsed leaves an invalid colour, so paintEvent falls back to the
        // palette.
        m_backgroundColor = ParseColorAttribute(value).value_or(QColor());
    } else if (name == "forecolor") {
        m_foregroundColor = ParseColorAttribute(value).value_or(QColor());
    } else {
        // Other names are ignored and schedule no repaint.
        return;
    }
    update();
}

bool CCircleProgressUI::event(QEvent* event) {
    if (auto attribute = AttributeFromEvent(*this, *event)) {
        SetAttribute(attribute->first, attribute->second);
    }
    return QProgressBar::event(event);
}

void CCircleProgressUI::paintEvent(QPaintEvent*) {
    const QColor background =
        m_backgroundColor.isValid() ? m_backgroundColor : palette().color(QPalette::Mid);
    const QColor foreground =
        m_foregroundColor.isValid() ? m_foregroundColor : palette().color(QPalette::Highlight);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawEllipse(rect());
    // Angles run clockwise from three o'clock with y downwards, so 90 degrees is the bottom;
    // Qt counts counter-clockwise in sixteenths of a degree.
    const int sweep = SweepDegrees();
    if (sweep != 0) {
        painter.setBrush(foreground);
        painter.drawPie(rect(), -90 * 16, -sweep * 16);
    }
    painter.setBrush(Qt::white);
    // The white disc inset by kRingWidth on every side leaves a ring 10 px wide showing the
    // background and the progress pie.
    painter.drawEllipse(rect().adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth));
    if (isTextVisible()) {
        painter.setPen(Qt::black);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
}

}  // namespace vestra::ui
