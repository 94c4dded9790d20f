// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/PagePanel.h"

#include "platform/DebugLog.h"
#include "ui/LayoutLoader.h"
#include "ui/WindowBase.h"

namespace vestra::app {

QWidget* PanelContext::LoadLayout(QWidget* host, const QString& layoutId,
                                  const char* panelName) const {
    // Kept as the log text when no layout is loaded because host or resources is missing;
    // otherwise LoadLayoutInto may replace it.
    QString error = "no place for it in the page";
    QWidget* content = nullptr;
    if (host && window.resources)
        content = ui::LoadLayoutInto(host, *window.resources, layoutId, error);
    if (!content) DebugLog::Write(std::string(panelName) + ": " + error.toStdString());
    return content;
}

int PanelContext::ShowMessage(const QString& text, ButtonMode buttons, TextKind kind) const {
    // Uses the panel's dpi callback when one is set, and CMsgWnd's default otherwise.
    return CMsgWnd::ShowMessage(window, owner, QString(), text, dpi ? dpi() : CMsgWnd::kDefaultDpi,
                                kind, buttons);
}

bool ComesFromWithin(const QWidget* content, const ui::Notification& notification) {
    // False when content or the sender is null.
    return content && notification.sender && content->isAncestorOf(notification.sender);
}

}  // namespace vestra::app
