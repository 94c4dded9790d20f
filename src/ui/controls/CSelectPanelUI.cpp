// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/controls/CSelectPanelUI.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

#include "ui/controls/CDeviceKeyButtonUI.h"
#include "ui/controls/ControlNotifier.h"

namespace vestra::ui {

CSelectPanelUI::CSelectPanelUI(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);  // the key under the pointer lights up without a button held
}

void CSelectPanelUI::SetAttribute(const QString&, const QString&) {}

CDeviceKeyButtonUI* CSelectPanelUI::DrawnKeyAt(QPoint pos) const {
    for (CDeviceKeyButtonUI* key : findChildren<CDeviceKeyButtonUI*>(Qt::FindDirectChildrenOnly)) {
        if (key->IsDrawnOnPicture() && key->isEnabled() && key->geometry().contains(pos))
            return key;
    }
    return nullptr;
}

void CSelectPanelUI::Forward(CDeviceKeyButtonUI* key, const QMouseEvent& event) {
    QMouseEvent forwarded(event.type(), key->mapFromParent(event.position()), event.scenePosition(),
                          event.globalPosition(), event.button(), event.buttons(),
                          event.modifiers(), event.pointingDevice());
    QApplication::sendEvent(key, &forwarded);
    key->Repaint();  // pressed and released look different
}

void CSelectPanelUI::SetHotKey(CDeviceKeyButtonUI* key) {
    if (key == m_hotKey) return;
    if (m_hotKey) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(m_hotKey, &leave);
    }
    m_hotKey = key;
    if (key) {
        const QPointF centre = QRectF(key->rect()).center();
        QEnterEvent enter(centre, centre, key->mapToGlobal(centre));
        QApplication::sendEvent(key, &enter);
        setCursor(key->cursor());
    } else {
        unsetCursor();
    }
}

void CSelectPanelUI::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (!isEnabled()) return;
    m_pressed = true;
    m_start = event->position().toPoint();
    // A press on a key is the key's, as it would be if the key were a widget of its own, until
    // the pointer moves away with the button held: then it is a band from there.
    if (CDeviceKeyButtonUI* key = DrawnKeyAt(m_start)) {
        m_pressedKey = key;
        Forward(key, *event);
    }
}

void CSelectPanelUI::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    if (m_pressedKey) {
        const QPoint moved = event->position().toPoint() - m_start;
        if (moved.manhattanLength() < QApplication::startDragDistance()) return;
        m_pressedKey->setDown(false);  // no click: the drag became a band
        m_pressedKey->Repaint();
        m_pressedKey = nullptr;
    }
    if (!m_pressed) SetHotKey(DrawnKeyAt(event->position().toPoint()));
    if (m_pressed) m_dragging = true;
    if (!m_dragging) return;
    m_current = event->position().toPoint();
    const int left = std::min(m_start.x(), m_current.x());
    const int right = std::max(m_start.x(), m_current.x());
    const int top = std::min(m_start.y(), m_current.y());
    const int bottom = std::max(m_start.y(), m_current.y());
    m_band = QRect(left, top, right - left, bottom - top);
    update();
}

void CSelectPanelUI::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    if (m_pressedKey) {
        // The key's own release clicks it.
        Forward(std::exchange(m_pressedKey, nullptr), *event);
        return;
    }
    if (!m_dragging) return;
    m_dragging = false;
    m_start = m_current;
    // Key buttons are direct children placed on the picture, so their geometry is in the
    // panel's coordinates like the band. A band of no width or height touches nothing, and a
    // hidden key (one the current model does not have) is never selected.
    const auto children = findChildren<CDeviceKeyButtonUI*>(Qt::FindDirectChildrenOnly);
    for (CDeviceKeyButtonUI* key : children) {
        const bool shown = key->IsDrawnOnPicture() || key->isVisibleTo(this);
        key->SetKeySelected(shown && m_band.intersects(key->geometry()));
    }
    update();
    emit Notify(kNotifyClickSelectEnd, 0, 0);
}

void CSelectPanelUI::mouseDoubleClickEvent(QMouseEvent* event) {
    if (CDeviceKeyButtonUI* key = DrawnKeyAt(event->position().toPoint())) {
        m_pressed = true;
        m_start = event->position().toPoint();
        m_pressedKey = key;  // the double-click presses the key; its release follows
        Forward(key, *event);
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void CSelectPanelUI::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    SetHotKey(nullptr);
}

}  // namespace vestra::ui
