// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/CVoice6533ControlUI.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>

#include "app/pages/HeadsetAudioMessage.h"
#include "app/pages/PanelControls.h"
#include "device/model/CHalvorinHS6533Device.h"
#include "platform/DebugLog.h"
#include "profile/ProfileNames.h"
#include "ui/IndexedName.h"
#include "ui/LayoutLoader.h"

namespace vestra::app {
namespace {

// Prefix of the band sliders: ShowEqualiser appends the band number to find each one (band 3 gives
// "6533_eq_hz_slider_3"). Notify matches the same text as a literal, so the two must stay equal.
const QString kBandSlider = "6533_eq_hz_slider_";

}  // namespace

CVoice6533ControlUI::CVoice6533ControlUI(model::CHalvorinHS6533Device& headset, QWidget* host,
                                         const PanelContext& context)
    : m_headset(headset), m_context(context) {
    // Refresh runs straight after the layout load, so the controls open on the headset's present
    // state and not on the layout's defaults.
    m_content = context.LoadLayout(host, kLayoutId, "voice panel");
    Refresh();
}

bool CVoice6533ControlUI::Notify(const ui::Notification& notification) {
    QWidget* sender = notification.sender;
    // Notifications from outside this panel's content return false, so the page's routing can
    // offer them to its other panels.
    if (!ComesFromWithin(m_content, notification)) return false;
    const QString name = sender->objectName();
    // A name such as "6533_eq_option_2" splits into the prefix "6533_eq_option_" and index 2. A
    // name with no index gives an empty prefix and index -1, so only the exact-name branches below
    // can match it.
    const std::optional<ui::IndexedName> indexed = ui::SplitIndexedName(name.toStdString());
    const std::string prefix = indexed ? indexed->prefix : std::string();
    const int index = indexed ? indexed->index : -1;
    model::Equaliser& eq = m_headset.Eq();
    using ui::NotifyType;
    const NotifyType type = notification.type;
    if (type == NotifyType::SelectChanged && prefix == "6533_eq_option_") {
        // A nonzero wParam means the option became checked. An option being unchecked selects
        // nothing, but the redraw still puts the controls back to the equaliser's own state.
        if (notification.wParam != 0) eq.Select(index);
        ShowEqualiser();
    } else if (type == NotifyType::ValueChanged && prefix == "6533_eq_hz_slider_") {
        eq.SetBand(index, static_cast<int>(notification.wParam));
        ShowEqualiser();
    } else if (type == NotifyType::ItemSelect && name == "custom_eq_name_combo") {
        eq.SelectCustom(static_cast<int>(notification.wParam));
        ShowEqualiser();
    } else if (type == NotifyType::Click && name == "hs_EQ_btn_save") {
        SaveCustomEqualiser();
    } else if (type == NotifyType::Click && name == "hs_EQ_btn_delete") {
        DeleteCustomEqualiser();
    } else if (type == NotifyType::SelectChanged && name == "6533_MicIn_option") {
        // The option is checked when the microphone is live, so wParam 0 (unchecked) means mute.
        // The monitor option below follows the same rule.
        m_headset.SetMicMute(notification.wParam == 0);
        ShowLevels();
    } else if (type == NotifyType::ValueChanged && name == "6533_MicIn_slider") {
        m_headset.SetMicLevel(static_cast<int>(notification.wParam));
        ShowLevels();
    } else if (type == NotifyType::SelectChanged && name == "6533_MicMoniter_option") {
        m_headset.SetMonitorMute(notification.wParam == 0);
        ShowLevels();
    } else if (type == NotifyType::ValueChanged && name == "6533_MicMoniter_slider") {
        m_headset.SetMonitorLevel(static_cast<int>(notification.wParam));
        ShowLevels();
    } else {
        // Unhandled notifications skip ShowAudioFailure and let routing continue.
        return false;
    }
    // A refused write shows as the state the headset kept, and the user is told why.
    ShowAudioFailure(m_headset, m_context);
    return true;
}

void CVoice6533ControlUI::SaveCustomEqualiser() {
    model::Equaliser& eq = m_headset.Eq();
    auto* edit = FindIn<QLineEdit>(m_content, "custom_eq_name_edit");
    // A missing edit counts as an empty name.
    const std::string name = edit ? edit->text().trimmed().toStdString() : std::string();
    QString refusal;
    const profile::NameCheck check =
        name.empty() ? profile::NameCheck::Ok : profile::CheckName(name);
    // TooLong has its own message; every other failed check shares "name_not_text_text".
    if (check == profile::NameCheck::TooLong) {
        refusal = "message_text_17";
    } else if (check != profile::NameCheck::Ok) {
        refusal = "name_not_text_text";
    } else {
        switch (eq.Save(name)) {
            case model::EqSaveResult::Saved:
                break;
            case model::EqSaveResult::NameInUse:
                refusal = "message_text_5";
                break;
            case model::EqSaveResult::Refused:
                refusal = name.empty() ? "message_text_25" : "message_text_14";
                break;
        }
    }
    // A name that could not be saved stays in the edit to be corrected.
    ShowEqualiser(refusal.isEmpty() ? NameEdit::Clear : NameEdit::Keep);
    if (!refusal.isEmpty()) m_context.ShowMessage(refusal, ButtonMode::Confirm);
}

void CVoice6533ControlUI::DeleteCustomEqualiser() {
    // A negative ChosenName means no custom equaliser is chosen, so there is nothing to delete and
    // no question is asked.
    if (m_headset.Eq().ChosenName() < 0) return;
    // Only the confirm close code deletes; cancelling or closing the message leaves the equaliser
    // in place.
    if (m_context.ShowMessage("message_text_23", ButtonMode::ConfirmCancel) !=
        CMsgWnd::kCloseCodeConfirm) {
        return;
    }
    m_headset.Eq().Delete();
    ShowEqualiser();
}

void CVoice6533ControlUI::Refresh() {
    ShowLevels();
    ShowEqualiser();
    if (auto* edit = FindIn<QLineEdit>(m_content, "custom_eq_name_edit")) {
        edit->setPlaceholderText(
            m_context.window.Text("custom_eq_name_placeholder", "Name of a new equaliser"));
    }
}

void CVoice6533ControlUI::ShowLevels() {
    // The settings are taken once as a value, so all four controls show one consistent state.
    const profile::HeadsetSystemSettings system = m_headset.SystemSettings();
    ShowChecked(m_content, "6533_MicIn_option", system.micInSelect != 0);
    ShowSliderValue(m_content, "6533_MicIn_slider", system.micInValue);
    ShowChecked(m_content, "6533_MicMoniter_option", system.micMonitorSelect != 0);
    ShowSliderValue(m_content, "6533_MicMoniter_slider", system.micMonitorValue);
}

void CVoice6533ControlUI::ShowEqualiser(NameEdit nameEdit) {
    const model::Equaliser& eq = m_headset.Eq();
    ShowOnlyChecked(m_content, "6533_eq_option_", 1, model::kEqCustomType, eq.Type());
    if (auto* custom = FindIn<QWidget>(m_content, "custom_eq_option_layout")) {
        custom->setEnabled(eq.CustomLayoutEnabled());
    }
    if (auto* combo = FindIn<QComboBox>(m_content, "custom_eq_name_combo")) {
        // Clearing and refilling the combo would otherwise raise item selections that Notify would
        // take as the user's pick and pass to SelectCustom.
        const QSignalBlocker block(combo);
        combo->clear();
        for (const std::string& name : eq.Names()) {
            const QString text = QString::fromStdString(name);
            combo->addItem(text, text);
        }
        // A ChosenName of -1 leaves the combo with no current item.
        combo->setCurrentIndex(eq.ChosenName());
    }
    // The name edit is kept only after a refused save, so the rejected name can be corrected.
    if (nameEdit == NameEdit::Clear) ShowText(m_content, "custom_eq_name_edit", QString());
    for (int band = 0; band < model::kEqBandCount; ++band) {
        // Sliders() is read by band index, so it must hold at least kEqBandCount values.
        ShowSliderValue(m_content, kBandSlider + QString::number(band), eq.Sliders()[band]);
    }
}

}  // namespace vestra::app
