// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/controls/PictureButton.h"

#include "ui/controls/ControlAttribute.h"
#include "ui/controls/ControlNotifier.h"

namespace vestra::ui {

PictureButton::PictureButton(HoverNotices notices, QWidget* parent)
    : QAbstractButton(parent), m_notices(notices) {}

void PictureButton::SetAttribute(const QString& name, const QString& value) {
    // Repaints only when the status pictures report that they took the attribute.
    if (m_statusImages.SetAttribute(name, value)) update();
}

bool PictureButton::event(QEvent* event) {
    // An attribute carried by the event is applied first, and the event still goes on to the base
    // class.
    if (auto attribute = AttributeFromEvent(*this, *event)) {
        SetAttribute(attribute->first, attribute->second);
    }
    return QAbstractButton::event(event);
}

void PictureButton::SetHot(bool hot, const char* notice) {
    // With notices on, a disabled button ignores the change: its hot state stays as it was,
    // nothing is emitted and nothing is repainted. With notices off, the hot state follows the
    // pointer whether the button is enabled or not.
    if (m_notices == HoverNotices::kOn) {
        if (!isEnabled()) return;
        m_hot = hot;
        emit Notify(notice, 0, 0);
    } else {
        m_hot = hot;
    }
    Repaint();
}

void PictureButton::enterEvent(QEnterEvent* event) {
    SetHot(true, kNotifyMouseEnter);
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
    SetHot(false, kNotifyMouseLeave);
    QAbstractButton::leaveEvent(event);
}

}  // namespace vestra::ui
