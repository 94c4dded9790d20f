// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/CDeviceProfileUI.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <filesystem>

#include "app/pages/ProfileApply.h"
#include "device/model/CHalvorinUSBDevice.h"
#include "platform/DebugLog.h"
#include "profile/JsonFile.h"
#include "profile/ProfileNames.h"
#include "ui/FileDialogs.h"
#include "ui/LayoutLoader.h"
#include "ui/WindowBase.h"

namespace vestra::app {
namespace {

// Profile names and identifiers come from the list as UTF-8 in std::string, and the explicit size
// makes the conversion read exactly text.size() bytes.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The file name from the dialog becomes a path through the UTF-8 bytes that QString::toStdString
// gives.
std::filesystem::path PathOf(const QString& file) {
    return std::filesystem::path(file.toStdString());
}

}  // namespace

std::unique_ptr<CDeviceProfileUI> CDeviceProfileUI::Create(model::CHalvorinUSBDevice& device,
                                                           QWidget* placeholder,
                                                           const PanelContext& context) {
    // Without a placeholder or a resource index nothing is built and, unlike a failed layout, no
    // debug line is written.
    if (!placeholder || !context.window.resources) return nullptr;
    QString error;
    // On failure LoadLayoutInto returns null and leaves its reason in error, which goes to the
    // debug log.
    QWidget* content = ui::LoadLayoutInto(placeholder, *context.window.resources, kLayoutId, error);
    if (!content) {
        DebugLog::Write("profile panel: " + error.toStdString());
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it and the object is wrapped by
    // hand.
    return std::unique_ptr<CDeviceProfileUI>(new CDeviceProfileUI(device, content, context));
}

// The three controls are looked up by name in the loaded layout; any of them can be missing, and
// each use checks for null.
CDeviceProfileUI::CDeviceProfileUI(model::CHalvorinUSBDevice& device, QWidget* content,
                                   const PanelContext& context)
    : m_device(device),
      m_context(context),
      m_list(device.DataFolder(), device.DefaultProfilePath()),
      m_content(content),
      m_combo(content->findChild<QComboBox*>("device_profile_combo")),
      m_nameEdit(content->findChild<QLineEdit*>("device_profile_name_edit")),
      m_menu(content->findChild<QWidget*>("profile_menu_layout")) {
    // Runs before Entries and SelectedIndex so that both read the prepared list.
    m_list.EnsureProfileList();
    const std::vector<profile::ProfileEntry> entries = m_list.Entries();
    const int selected = m_list.SelectedIndex();
    // A selected index past the end leaves m_currentUuid empty; SyncSelector then falls back to
    // the list's selected index, and ShowSelected turns that into no selection.
    if (selected < static_cast<int>(entries.size())) m_currentUuid = entries[selected].uuid;
    SyncSelector(m_currentUuid);
    // The fold-out starts folded, and its toggle button starts unchecked to match.
    ShowProfileMenu(false);
    // The device keeps this profile until the user picks another, whatever "profileselect"
    // becomes meanwhile (an added profile is selected there for the next start).
    m_device.SetProfileBaseName(m_currentUuid);
}

// Also -1 when the layout has no "device_profile_combo".
int CDeviceProfileUI::CurrentIndex() const {
    return m_combo ? m_combo->currentIndex() : -1;
}

QString CDeviceProfileUI::NameEditText() const {
    return m_nameEdit ? m_nameEdit->text() : QString();
}

bool CDeviceProfileUI::IsProfileMenuShown() const {
    // isHidden reports only an explicit hide, so the answer stays right while the whole page is
    // not on screen.
    return m_menu && !m_menu->isHidden();
}

void CDeviceProfileUI::ShowProfileMenu(bool shown) {
    if (m_menu) m_menu->setHidden(!shown);
    if (auto* button = m_content->findChild<QAbstractButton*>("profile_fun_spread_btn")) {
        // Setting the button from code raises no toggle signal of its own, so the menu is not
        // flipped a second time.
        const QSignalBlocker block(button);
        button->setChecked(shown);
    }
}

std::vector<profile::ProfileEntry> CDeviceProfileUI::SyncSelector(const std::string& selected) {
    const std::vector<profile::ProfileEntry> entries = m_list.Entries();
    if (!m_combo) return entries;
    // With no identifier given, the profile the combo shows now is kept, read from its item data,
    // which holds the uuid.
    std::string keep = selected;
    if (keep.empty() && m_combo->currentIndex() >= 0) {
        keep = m_combo->currentData().toString().toStdString();
    }
    // Clearing, refilling and reselecting raise no selection signal, so a sync never starts the
    // switch timer.
    const QSignalBlocker block(m_combo);
    // Item i is always list element i: the operations address profiles by index.
    bool same = m_combo->count() == static_cast<int>(entries.size());
    // Names and uuids are compared item by item; any difference, such as a profile renamed
    // elsewhere, rebuilds every item.
    for (int i = 0; same && i < m_combo->count(); ++i) {
        same = m_combo->itemText(i) == FromUtf8(entries[i].name) &&
               m_combo->itemData(i).toString() == FromUtf8(entries[i].uuid);
    }
    if (!same) {
        m_combo->clear();
        for (const profile::ProfileEntry& entry : entries) {
            m_combo->addItem(FromUtf8(entry.name), FromUtf8(entry.uuid));
        }
    }
    // Fallback order: the given or shown uuid, then the profile the device uses, then the list's
    // selected index. For example, when the shown profile was deleted on disk, findData gives -1
    // and the device's profile is shown instead.
    int index = m_combo->findData(FromUtf8(keep));
    if (index < 0) index = m_combo->findData(FromUtf8(m_currentUuid));
    if (index < 0) index = m_list.SelectedIndex();
    // A name being typed stays while nothing it belongs to changed.
    if (!same || index != m_combo->currentIndex()) ShowSelected(index);
    // The only profile cannot go.
    if (auto* remove = m_content->findChild<QWidget*>("device_sub_btn")) {
        // With exactly one entry the remove button is disabled, which matches the check in
        // DeleteProfile.
        remove->setEnabled(entries.size() > 1);
    }
    return entries;
}

void CDeviceProfileUI::ShowSelected(int index) {
    if (!m_combo) return;
    const QSignalBlocker block(m_combo);
    // An index at or past the end clears the selection, and the name edit then becomes empty.
    m_combo->setCurrentIndex(index < m_combo->count() ? index : -1);
    if (m_nameEdit) m_nameEdit->setText(m_combo->currentText());
}

void CDeviceProfileUI::Refresh() {
    // A choice waiting for its timer stays as the user made it.
    SyncSelector();
}

bool CDeviceProfileUI::Notify(const ui::Notification& notification) {
    QWidget* sender = notification.sender;
    // Notifications from controls outside this panel's content are left for other panels.
    if (!ComesFromWithin(m_content, notification)) return false;
    using ui::NotifyType;
    if (notification.type == NotifyType::ItemSelect && sender == m_combo) {
        // The name edit follows the choice at once; only the device switch waits for the timer,
        // which SetTimer restarts on each choice.
        if (m_nameEdit) m_nameEdit->setText(m_combo->currentText());
        // Several choices in a row switch the device once, to the last of them.
        m_context.owner->SetTimer(m_combo, kTimerSwitchProfile, kSwitchDelayMs);
        return true;
    }
    // The timer comes back as a notification with the combo as sender and the timer id in wParam.
    if (notification.type == NotifyType::Timer && sender == m_combo &&
        notification.wParam == kTimerSwitchProfile) {
        SwitchDevice();
        return true;
    }
    // Anything other than a click that reaches this point is not handled here.
    if (notification.type != NotifyType::Click) return false;
    const QString name = sender->objectName();
    if (name == "device_add_btn") {
        AddProfile();
    } else if (name == "device_sub_btn") {
        DeleteProfile();
    } else if (name == "device_copy_btn") {
        CopyProfile();
    } else if (name == "device_reset_btn") {
        ResetProfile();
    } else if (name == "device_import_btn") {
        ImportProfile();
    } else if (name == "device_export_btn") {
        ExportProfile();
    } else if (name == "device_profile_edit_save_btn") {
        RenameProfile();
    } else if (name == "profile_fun_spread_btn") {
        ShowProfileMenu(!IsProfileMenuShown());
    } else {
        return false;
    }
    return true;
}

void CDeviceProfileUI::SwitchDevice() {
    // The timer is stopped so that a direct call, as after a delete, is not repeated by a timer
    // still pending.
    m_context.owner->KillTimer(m_combo, kTimerSwitchProfile);
    // The selector is brought up to date first, so the index addresses the list as it is now.
    const std::vector<profile::ProfileEntry> entries = SyncSelector();
    const int index = CurrentIndex();
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    Report(m_list.SelectProfile(index));
    // The uuid is stored and handed to the device before ApplySelectedProfile, which then works on
    // that profile.
    m_currentUuid = entries[index].uuid;
    m_device.SetProfileBaseName(m_currentUuid);
    ApplySelectedProfile(m_device, m_context);
}

// --- The commands. ---

void CDeviceProfileUI::AddProfile() {
    // Each command syncs first so that CurrentIndex addresses the current list; the second sync
    // runs only after a successful change, to show its result.
    SyncSelector();
    if (Report(m_list.AddProfile())) SyncSelector();
}

void CDeviceProfileUI::CopyProfile() {
    SyncSelector();
    if (CurrentIndex() >= 0 && Report(m_list.CopyProfile(CurrentIndex()))) SyncSelector();
}

void CDeviceProfileUI::DeleteProfile() {
    const std::vector<profile::ProfileEntry> entries = SyncSelector();
    const int index = CurrentIndex();
    if (index < 0 || entries.size() <= 1) return;
    // The profile file goes with it; nothing brings it back.
    if (!Confirm("message_text_3")) return;
    if (!Report(m_list.DeleteProfile(index))) return;
    // The device takes the profile the list now selects, and the selector shows it.
    const std::vector<profile::ProfileEntry> left = m_list.Entries();
    const int selected = m_list.SelectedIndex();
    // The list chooses which profile is selected after the removal; its uuid is passed so that the
    // selector shows it, and SwitchDevice then makes the device use it. When the selected index is
    // past the end, the empty uuid sends SyncSelector to its fallbacks.
    SyncSelector(selected < static_cast<int>(left.size()) ? left[selected].uuid : std::string());
    SwitchDevice();
}

void CDeviceProfileUI::ResetProfile() {
    SyncSelector();
    const int index = CurrentIndex();
    if (index < 0 || !Confirm("message_text_22")) return;
    // The reset is given the device's kind; only a successful reset switches, so the device
    // receives the reset values.
    if (Report(m_list.ResetProfile(index, m_device.Kind()))) SwitchDevice();
}

void CDeviceProfileUI::ImportProfile() {
    if (CurrentIndex() < 0) return;
    const QString file =
        ui::AskForFile(m_context.owner, ui::FileDialogKind::Open,
                       m_context.window.Text("profile_import_title_text", "Import a profile"),
                       m_context.window.Text("profile_file_filter_text", "Profile Files(*.json)"));
    // An empty file name means the dialog was cancelled.
    if (file.isEmpty()) return;
    // The dialog can stay open a while, so the selector is brought up to date after it closes.
    SyncSelector();
    if (Report(m_list.ImportProfile(PathOf(file)))) SyncSelector();
}

void CDeviceProfileUI::ExportProfile() {
    const int index = CurrentIndex();
    if (index < 0) return;
    // The suggested file name is the shown profile's name with ".json" appended.
    const QString file =
        ui::AskForFile(m_context.owner, ui::FileDialogKind::Save,
                       m_context.window.Text("profile_export_title_text", "Export the profile"),
                       m_context.window.Text("profile_file_filter_text", "Profile Files(*.json)"),
                       m_combo->currentText() + ".json");
    if (file.isEmpty()) return;
    SyncSelector();
    // The index is read again after the sync, so the export addresses the profile at the
    // selector's current position.
    Report(m_list.ExportProfile(CurrentIndex(), PathOf(file)));
}

void CDeviceProfileUI::RenameProfile() {
    SyncSelector();
    const int index = CurrentIndex();
    if (index < 0 || !m_nameEdit) return;
    const QString name = m_nameEdit->text();
    // The name goes to the list as UTF-8; blank, too long, duplicate or non-text names come back
    // as outcomes that Report explains.
    if (!Report(m_list.RenameProfile(index, name.toUtf8().toStdString()))) return;
    SyncSelector();
}

// --- Messages. ---

bool CDeviceProfileUI::Report(profile::ProfileOutcome outcome) const {
    // Only Done returns true; every other outcome returns false, with or without a message.
    switch (outcome) {
        case profile::ProfileOutcome::Done:
            return true;
        case profile::ProfileOutcome::NameTaken:
            Message("message_text_5", "This name is already used. Choose another one.");
            break;
        case profile::ProfileOutcome::NameBlank:
            Message("message_text_25", "The name cannot be empty.");
            break;
        case profile::ProfileOutcome::NameTooLong:
            Message("message_text_17", "The name is too long.");
            break;
        case profile::ProfileOutcome::NameNotText:
            Message("profile_name_not_text_text", "A name cannot hold control characters.");
            break;
        case profile::ProfileOutcome::TooManyProfiles:
            Message("message_text_14",
                    "The list is full. Delete an entry before adding a new one.");
            break;
        case profile::ProfileOutcome::NotAProfileFile:
        case profile::ProfileOutcome::FileUnreadable:
            Message("message_text_6",
                    "The file could not be read or is not a valid file of this kind.");
            break;
        case profile::ProfileOutcome::OtherKind:
            Message("profile_other_kind_text", "This file is a profile of another kind of device.");
            break;
        case profile::ProfileOutcome::ProfileUnreadable:
            Message("profile_unreadable_text",
                    "The profile file is missing or damaged, so it cannot be exported.");
            break;
        case profile::ProfileOutcome::WriteFailed:
            Message("profile_list_not_written_text", "The profile list could not be changed: %1",
                    QString::fromStdString(profile::JsonFile::LastFailure()));
            break;
        case profile::ProfileOutcome::NoSuchProfile:
        case profile::ProfileOutcome::LastProfile:
            // The selector offers neither; the list changed under it, and now it shows why.
            break;
    }
    return false;
}

void CDeviceProfileUI::Message(const QString& id, const char* english,
                               const QString& detail) const {
    // Placement of the detail: a "%1" in the translated text takes it through arg, otherwise a
    // "%d" is replaced, otherwise it is appended after a space. For example, "Could not change the
    // list" with detail "disk full" becomes "Could not change the list disk full".
    QString text = m_context.window.Text(id, QString::fromUtf8(english));
    if (!detail.isEmpty()) {
        if (text.contains("%1")) {
            text = text.arg(detail);
        } else if (text.contains("%d")) {
            text.replace("%d", detail);
        } else {
            text += ' ' + detail;
        }
    }
    // Literal marks the text as already translated, so it is shown as it stands.
    m_context.ShowMessage(text, ButtonMode::Confirm, TextKind::Literal);
}

bool CDeviceProfileUI::Confirm(const QString& id) const {
    // True only when the message is closed with its confirm button; a cancel or any other close
    // gives false.
    return m_context.ShowMessage(id, ButtonMode::ConfirmCancel) == CMsgWnd::kCloseCodeConfirm;
}

}  // namespace vestra::app
