// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/controls/ListRow.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/controls/ControlNotifier.h"

namespace vestra::ui {

ListRow::ListRow(QWidget* parent) : QWidget(parent) {}

void ListRow::SetSelected(bool selected) {
    // Returning early on an unchanged state saves a repaint; SetSelected(false) on a row that is
    // not selected does nothing.
    if (m_selected == selected) return;
    m_selected = selected;
    update();
}

void ListRow::Activate() {
    // A disabled row raises nothing. Both parameters are always 0.
    if (isEnabled()) emit Notify(kNotifyItemActivate, 0, 0);
}

void ListRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintBackground(painter);
}

// Selection wins over hot, so a selected row under the pointer still shows the highlight. A row
// that is neither draws nothing here.
void ListRow::PaintBackground(QPainter& painter) const {
    if (m_selected) {
        painter.fillRect(rect(), palette().color(QPalette::Highlight));
    } else if (m_hot) {
        painter.fillRect(rect(), palette().color(QPalette::AlternateBase));
    }
}

void ListRow::mousePressEvent(QMouseEvent* event) {
    // A left press on an enabled row selects it and reports a click. Anything else goes to
    // QWidget's own handling.
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    SetSelected(true);
    emit Notify(kNotifyItemClick, 0, 0);
}

void ListRow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    Activate();
}

void ListRow::enterEvent(QEnterEvent* event) {
    // The row turns hot only while enabled, but leaving always clears it. A row disabled while hot
    // loses its hot look on the next leave.
    if (isEnabled()) {
        m_hot = true;
        update();
    }
    QWidget::enterEvent(event);
}

void ListRow::leaveEvent(QEvent* event) {
    m_hot = false;
    update();
    QWidget::leaveEvent(event);
}

}  // namespace vestra::ui
