// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/controls/CColorPaletteUI.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/controls/ControlNotifier.h"

namespace vestra::ui {
namespace {

constexpr int kMaxHue = 359;
constexpr int kMaxLevel = 255;
constexpr int kMarkRadius = 4;

}  // namespace

CColorPaletteUI::CColorPaletteUI(QWidget* parent) : QWidget(parent) {
    setMinimumSize(80, 60);
    setCursor(Qt::CrossCursor);
}

void CColorPaletteUI::SetAttribute(const QString& /*name*/, const QString& /*value*/) {}

void CColorPaletteUI::SetSelectColor(quint32 argb) {
    // The alpha byte is forced to opaque before conversion.
    const QColor colour = QColor::fromRgb(argb | 0xFF000000u);
    int hue = 0, saturation = 0, value = 0;
    colour.getHsv(&hue, &saturation, &value);
    // Greys have no hue: the field keeps the last one.
    if (hue >= 0 && saturation > 0) m_hue = hue;
    // Black has no meaningful saturation, so value 0 leaves the saturation as well as the hue
    // unchanged. For example, 0x808080 gives hue -1 and saturation 0, so only the saturation (now
    // 0) and the value 128 change.
    if (value > 0) m_saturation = saturation;
    m_value = value;
    update();
}

quint32 CColorPaletteUI::GetSelectColor() const {
    return QColor::fromHsv(m_hue, m_saturation, m_value).rgb() | 0xFF000000u;
}

QRect CColorPaletteUI::FieldRect() const {
    // The field is at least 1 px wide, so the image built from it is never empty.
    return QRect(0, 0, std::max(1, width() - kStripWidth - kStripGap), height());
}

QRect CColorPaletteUI::StripRect() const {
    return QRect(width() - kStripWidth, 0, kStripWidth, height());
}

void CColorPaletteUI::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QRect field = FieldRect();
    m_field = QImage(field.size(), QImage::Format_RGB32);
    for (int y = 0; y < field.height(); ++y) {
        // Rows run from full saturation at the top to none at the bottom. With a height of 101, y
        // = 0 gives 255 and y = 100 gives 0.
        const int saturation = kMaxLevel - y * kMaxLevel / std::max(1, field.height() - 1);
        auto* line = reinterpret_cast<QRgb*>(m_field.scanLine(y));
        for (int x = 0; x < field.width(); ++x) {
            // Hue runs from 0 at the left to 359 at the right edge.
            const int hue = x * kMaxHue / std::max(1, field.width() - 1);
            line[x] = QColor::fromHsv(hue, saturation, kMaxLevel).rgb();
        }
    }
}

void CColorPaletteUI::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect field = FieldRect();
    const QRect strip = StripRect();
    painter.drawImage(field.topLeft(), m_field);

    QLinearGradient values(strip.topLeft(), strip.bottomLeft());
    values.setColorAt(0, QColor::fromHsv(m_hue, m_saturation, kMaxLevel));
    values.setColorAt(1, Qt::black);
    painter.fillRect(strip, values);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The marker uses the inverse of PickAt's mapping, so it lands on the pixel that was picked.
    const int x = field.left() + m_hue * (field.width() - 1) / kMaxHue;
    const int y = field.top() + (kMaxLevel - m_saturation) * (field.height() - 1) / kMaxLevel;
    // The mark is black on bright colours and white on dark ones, so it stays visible.
    painter.setPen(QPen(m_value > 128 ? Qt::black : Qt::white, 1.5));
    painter.drawEllipse(QPoint(x, y), kMarkRadius, kMarkRadius);
    const int valueY = strip.top() + (kMaxLevel - m_value) * (strip.height() - 1) / kMaxLevel;
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(strip.left() - 2, valueY, strip.right() + 2, valueY);
}

void CColorPaletteUI::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    // The strip's hit area reaches half the gap, 4 px, to its left. A press outside both parts
    // sets None, so drags do nothing until the next press.
    m_dragging = StripRect().adjusted(-kStripGap / 2, 0, 0, 0).contains(point) ? Part::Strip
                 : FieldRect().contains(point)                                 ? Part::Field
                                                                               : Part::None;
    PickAt(point);
}

void CColorPaletteUI::mouseMoveEvent(QMouseEvent* event) {
    // Moves keep editing the part chosen at the press, as long as the left button is held.
    if (event->buttons() & Qt::LeftButton) PickAt(event->position().toPoint());
}

void CColorPaletteUI::PickAt(const QPoint& point) {
    if (m_dragging == Part::None) return;
    const quint32 before = GetSelectColor();
    if (m_dragging == Part::Field) {
        const QRect field = FieldRect();
        // Clamping pins a drag that leaves the field to its edge.
        const int x = std::clamp(point.x() - field.left(), 0, field.width() - 1);
        const int y = std::clamp(point.y() - field.top(), 0, field.height() - 1);
        m_hue = x * kMaxHue / std::max(1, field.width() - 1);
        m_saturation = kMaxLevel - y * kMaxLevel / std::max(1, field.height() - 1);
        // Picking a hue on a black strip would change nothing the user can see.
        if (m_value == 0) m_value = kMaxLevel;
    } else {
        const QRect strip = StripRect();
        const int y = std::clamp(point.y() - strip.top(), 0, strip.height() - 1);
        m_value = kMaxLevel - y * kMaxLevel / std::max(1, strip.height() - 1);
    }
    update();
    const quint32 colour = GetSelectColor();
    // The notice is raised only when the opaque colour actually changed, so a drag over identical
    // pixels stays quiet.
    if (colour != before) emit Notify(kNotifyColorChanged, static_cast<qintptr>(colour), 0);
}

}  // namespace vestra::ui
