// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/PagePanel.h"

#include "ui/WindowBase.h"

namespace vestra::app {

int PanelContext::ShowMessage(const QString& text, ButtonMode buttons, TextKind kind) const {
    return CMsgWnd::ShowMessage(window, owner, QString(), text, dpi ? dpi() : CMsgWnd::kDefaultDpi,
                                kind, buttons);
}

}  // namespace vestra::app
