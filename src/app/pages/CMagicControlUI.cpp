// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/CMagicControlUI.h"

#include <QWidget>

#include "app/pages/HeadsetAudioMessage.h"
#include "app/pages/PanelControls.h"
#include "device/model/CHalvorinHS6533Device.h"
#include "platform/DebugLog.h"
#include "ui/IndexedName.h"
#include "ui/LayoutLoader.h"

namespace vestra::app {
namespace {

constexpr int kVoiceTypes = 4;

}  // namespace

// The layout is loaded first so that Refresh can fill its controls from the headset's current
// settings.
CMagicControlUI::CMagicControlUI(model::CHalvorinHS6533Device& headset, QWidget* host,
                                 const PanelContext& context)
    : m_headset(headset), m_context(context) {
    m_content = context.LoadLayout(host, kLayoutId, "voice-changer panel");
    Refresh();
}

bool CMagicControlUI::Notify(const ui::Notification& notification) {
    QWidget* sender = notification.sender;
    // Only selection changes from controls inside this panel are handled. Anything else returns
    // false so other panels may take it.
    if (!ComesFromWithin(m_content, notification) ||
        notification.type != ui::NotifyType::SelectChanged) {
        return false;
    }
    const QString name = sender->objectName();
    const std::optional<ui::IndexedName> indexed = ui::SplitIndexedName(name.toStdString());
    if (name == "magic_enable_option") {
        m_headset.SetMagicVoice(notification.wParam != 0);
    } else if (indexed && indexed->prefix == "magic_option_") {
        // Selecting a voice also reports the voice that lost the selection, with wParam 0. Only
        // the newly selected one goes to the headset, with its number taken from the name's index.
        if (notification.wParam != 0) m_headset.SetMagicVoiceType(indexed->index);
    } else {
        return false;
    }
    // Refresh reads the settings back from the headset, so the controls show what it now holds,
    // and any audio failure is shown after that.
    Refresh();
    ShowAudioFailure(m_headset, m_context);
    return true;
}

void CMagicControlUI::Refresh() {
    const profile::HeadsetSystemSettings system = m_headset.SystemSettings();
    ShowChecked(m_content, "magic_enable_option", system.magicEnable != 0);
    if (auto* voices = FindIn<QWidget>(m_content, "magic_option_layout")) {
        voices->setEnabled(system.magicEnable != 0);
    }
    ShowOnlyChecked(m_content, "magic_option_", 1, kVoiceTypes, system.magicType);
}

}  // namespace vestra::app
