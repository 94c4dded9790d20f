// SPDX-License-Identifier: GPL-2.0-or-later
// A panel of a device page (profiles, lighting, key assignment, macros, ...): built into the
// page's layout, it takes the window's notifications while its page is the current one and shows
// the device's state again whenever the device asks its page to refresh.
#pragma once

#include <QString>
#include <functional>

#include "app/windows/CMsgWnd.h"
#include "app/windows/WindowContext.h"
#include "ui/Notification.h"

namespace vestra::app {

// What a panel needs from the window around it.
struct PanelContext {
    WindowContext window;             // layouts and texts
    ui::WindowBase* owner = nullptr;  // binds the controls a panel builds; owns its messages
    std::function<int()> dpi;         // the window's current DPI, for message windows

    // Builds the layout layoutId into host; null, with the reason in the debug log under
    // panelName, when there is no host or the layout cannot be built.
    QWidget* LoadLayout(QWidget* host, const QString& layoutId, const char* panelName) const;
    // A message over the owner, modal; CMsgWnd::kCloseCodeConfirm when the user confirmed.
    int ShowMessage(const QString& text, ButtonMode buttons,
                    TextKind kind = TextKind::LanguageId) const;
};

// Whether the notification comes from a control inside content (null content: none does); a
// panel takes only the notifications of its own controls.
bool ComesFromWithin(const QWidget* content, const ui::Notification& notification);

class PagePanel {
public:
    virtual ~PagePanel() = default;
    // True when the notification was the panel's own; the page offers it to no other panel then.
    virtual bool Notify(const ui::Notification& notification) = 0;
    // The device's profile or settings changed (read, switched, applied): show them again.
    virtual void Refresh() = 0;
    // A command of a menu the panel opened over the window; true when it was the panel's.
    virtual bool OnMenuCommand(const QString& /*name*/) { return false; }
};

}  // namespace vestra::app
