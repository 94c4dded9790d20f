// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/controls/CCloudShareListItemUI.h"

#include <QContextMenuEvent>
#include <QPainter>

#include "ui/controls/ControlAttribute.h"
#include "ui/controls/ControlNotifier.h"

namespace vestra::ui {

CCloudShareListItemUI::CCloudShareListItemUI(QWidget* parent) : ListRow(parent) {}

void CCloudShareListItemUI::SetAttribute(const QString& name, const QString& value) {
    // Any value other than "true" turns the menu off; other names are ignored and do not repaint.
    if (name == "menu") m_menuEnabled = value == "true";
}

bool CCloudShareListItemUI::event(QEvent* event) {
    if (auto attribute = AttributeFromEvent(*this, *event)) {
        SetAttribute(attribute->first, attribute->second);
    }
    return ListRow::event(event);
}

void CCloudShareListItemUI::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintBackground(painter);
    if (IsHot() && !IsSelected()) {
        painter.setPen(palette().color(QPalette::Highlight));
        // The frame is drawn only while hot and not selected, and it is shrunk by one pixel so its
        // right and bottom edges stay inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CCloudShareListItemUI::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_menuEnabled) {
        ListRow::contextMenuEvent(event);
        return;
    }
    // The menu notice carries the screen position as wParam and lParam, and the event is not
    // passed on to ListRow.
    emit Notify(kNotifyMenu, event->globalPos().x(), event->globalPos().y());
}

}  // namespace vestra::ui
