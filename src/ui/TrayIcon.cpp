// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/TrayIcon.h"

#include <QSystemTrayIcon>

#include "ui/WindowBase.h"

namespace vestra::ui {

// The window is the QObject parent, so the tray object is deleted with it.
TrayIcon::TrayIcon(WindowBase* owner) : QObject(owner), m_owner(owner) {}

TrayIcon::~TrayIcon() {
    Delete();
}

bool TrayIcon::Create(const QIcon& icon, const QString& toolTip) {
    // Removing any earlier icon first makes a second Create replace the icon instead of adding
    // another.
    Delete();
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
    m_icon = new QSystemTrayIcon(icon, this);
    m_icon->setToolTip(toolTip);
    // With owner as the context object, the connection ends when the window is destroyed.
    connect(m_icon, &QSystemTrayIcon::activated, m_owner,
            [owner = m_owner](QSystemTrayIcon::ActivationReason reason) {
                owner->OnTrayEvent(reason);
            });
    m_icon->show();
    return true;
}

void TrayIcon::Delete() {
    delete m_icon;
    // Reset so IsShown turns false and a later Delete does nothing.
    m_icon = nullptr;
}

}  // namespace vestra::ui
