// SPDX-License-Identifier: GPL-2.0-or-later
// The profile panel of a device page: the device's profiles in a selector with a name edit, and
// a fold-out with new, copy, delete, reset, import and export. A choice in the selector switches
// the device to that profile 400 ms later: loaded, shown and written to the device.
#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/PagePanel.h"
#include "profile/ProfileList.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace vestra::model {
class CHalvorinUSBDevice;
}

namespace vestra::app {

class CDeviceProfileUI : public PagePanel {
public:
    static constexpr int kTimerSwitchProfile = 1055;
    static constexpr int kSwitchDelayMs = 400;
    static constexpr char kLayoutId[] = "XML/CustomControlXML/DeviceProfile.xml";
    static constexpr char kPlaceholder[] = "DeviceProfileItem";

    // Builds the panel into placeholder and makes the device use the list's selected profile;
    // null (with a debug line) when the layout cannot be built.
    static std::unique_ptr<CDeviceProfileUI> Create(model::CHalvorinUSBDevice& device,
                                                    QWidget* placeholder,
                                                    const PanelContext& context);

    bool Notify(const ui::Notification& notification) override;
    // The list may have changed on disk (vestractl): the selector follows it.
    void Refresh() override;

    // The selector's index; -1 when it is empty.
    int CurrentIndex() const;
    // The identifier of the profile the device uses.
    const std::string& CurrentUuid() const { return m_currentUuid; }
    bool IsProfileMenuShown() const;
    // The text of the name edit, where a new name is typed.
    QString NameEditText() const;

private:
    CDeviceProfileUI(model::CHalvorinUSBDevice& device, QWidget* content,
                     const PanelContext& context);

    // Makes the selector hold the list's entries again, keeping the shown profile selected
    // (selected, when given and still there); returns the entries.
    std::vector<profile::ProfileEntry> SyncSelector(const std::string& selected = {});
    // Selects index in the selector without raising its notification, with its name in the edit.
    void ShowSelected(int index);
    void ShowProfileMenu(bool shown);
    // The device takes the selected profile: stored as "profileselect", loaded, shown, written.
    void SwitchDevice();

    void AddProfile();
    void CopyProfile();
    void DeleteProfile();
    void ResetProfile();
    void ImportProfile();
    void ExportProfile();
    void RenameProfile();

    // Shows why a list operation changed nothing; true when it did its work.
    bool Report(profile::ProfileOutcome outcome) const;
    void Message(const QString& id, const char* english, const QString& detail = {}) const;
    bool Confirm(const QString& id) const;

    model::CHalvorinUSBDevice& m_device;
    PanelContext m_context;
    profile::ProfileList m_list;
    QWidget* m_content = nullptr;
    QComboBox* m_combo = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QWidget* m_menu = nullptr;
    std::string m_currentUuid;
};

}  // namespace vestra::app
