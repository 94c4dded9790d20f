// SPDX-License-Identifier: GPL-2.0-or-later
// The device object every peripheral kind derives from: channels, identity, folders, lighting
// state and key colours, the mode table, and the operations the program calls by name.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "device/model/DeviceView.h"
#include "device/model/FunctionPage.h"
#include "device/model/ModeTable.h"
#include "device/protocol/DeviceChannel.h"
#include "hid/DeviceKind.h"
#include "hid/InterfaceEntry.h"
#include "lighting/KeyColourBuffer.h"
#include "profile/CBasicProfiledata.h"
#include "profile/ProfileRecords.h"

namespace vestra::model {

class CHalvorinHS6533Device;
class CHalvorinKeyboardDevice;
class CHalvorinMouseDevice;
class CKeyMappedDevice;

// Operations returning int give a result code of the channel (1 success) unless noted. The
// base versions do nothing: the kinds override what their product has. All operations are
// meant to be called from one thread (the page's, or the CLI's); worker threads report
// through the view.
class CHalvorinUSBDevice {
public:
    // kind picks the row of the kind table: names, counts, model index. The channels use the
    // backend (the hidraw one in the program, the emulator for --demo and tests).
    explicit CHalvorinUSBDevice(hid::DeviceKind kind,
                                hid::HidBackend& backend = hid::HidBackend::Default());
    virtual ~CHalvorinUSBDevice();
    CHalvorinUSBDevice(const CHalvorinUSBDevice&) = delete;
    CHalvorinUSBDevice& operator=(const CHalvorinUSBDevice&) = delete;

    // The class name the page reports to the toolkit.
    virtual const char* ClassName() const { return "HalvorinUSBDevice"; }

    // The channel the device manager opens (cable and receiver handles) and the channel of the
    // notification interfaces.
    protocol::DeviceChannel& Channel() { return m_channel; }
    const protocol::DeviceChannel& Channel() const { return m_channel; }
    protocol::DeviceChannel& ListenChannel() { return m_listenChannel; }

    // Not owned; null detaches. Set it before the worker threads start; a view replaced later
    // must outlive the calls those threads may still be making into it.
    void AttachView(DeviceView* view) { m_view = view; }

    // Identity: a copy of the table row that claimed the device's interface.
    void SetIdentity(const hid::InterfaceEntry& identity);
    const hid::InterfaceEntry& Identity() const { return m_identity; }
    hid::DeviceKind Kind() const { return m_kind; }
    // A kind's own interface, for the pages and commands that show it; null for the other
    // kinds. AsKeyMapped is the layer the keyboard and the mouse share.
    virtual CHalvorinKeyboardDevice* AsKeyboard() { return nullptr; }
    virtual CHalvorinMouseDevice* AsMouse() { return nullptr; }
    virtual CHalvorinHS6533Device* AsHeadset() { return nullptr; }
    virtual CKeyMappedDevice* AsKeyMapped() { return nullptr; }
    int SubType() const { return m_subType; }
    const std::string& DeviceName() const { return m_deviceName; }
    const std::string& FolderName() const { return m_folderName; }
    int KeyButtonCount() const { return m_keyButtonCount; }
    int LightButtonCount() const { return m_lightButtonCount; }

    // The profile file is the data folder + this name + ".Json"; the device manager sets it to
    // the selected profile's identifier. When it is empty the selected profile of the device's
    // profile list is used.
    void SetProfileBaseName(const std::string& name) { m_profileBaseName = name; }
    const std::string& ProfileBaseName() const { return m_profileBaseName; }
    // The per-user folder of the kind, created when missing.
    std::filesystem::path DataFolder() const;
    // The kind's factory profile in "DefaultData".
    std::filesystem::path DefaultProfilePath() const;

    // Effect of host light control: while off the key colours are neither shown nor streamed.
    // Switching it on tells a keyboard to take its colours from the host.
    int SetHostLightControl(bool on);
    bool HostLightControl() const { return m_hostLightControl; }
    // Whether the device's page can be seen (the window is neither hidden in the tray nor
    // minimised): effects that only the page shows are not worked out meanwhile.
    void SetPictureShown(bool shown);
    bool PictureShown() const { return m_pictureShown; }
    // Something the lighting threads stand by on changed (the channel opened, synchronised
    // lighting let go, the picture came back, the light state or its overlay changed): they
    // look again at once instead of sleeping on. The kinds wake the threads they run.
    virtual void WakeLighting() {}
    // Whether the user is at the window: it became active, or the pointer entered it.
    void SetWindowActive(bool active) { m_windowActive = active; }
    bool WindowActive() const { return m_windowActive; }

    // Mode table and name lists, as the last LoadDeviceConfig left them.
    const ModeTable& Modes() const { return m_modes; }
    const std::vector<std::string>& LightFileNames() const { return m_lightFileNames; }
    const std::vector<std::string>& MacroNames() const { return m_macroNames; }
    // Reads the names again from the data folder's macro library.
    void LoadMacroNames();

    profile::LightInfoRecord LightInfo() const;
    // The light state of the kind's factory profile; zero when it cannot be read.
    profile::LightInfoRecord FactoryLightInfo() const;
    profile::AudioLightRecord AudioLightInfo() const;
    int SelectedKey() const { return m_selectedKey; }
    // The battery percent of the last power status read; -1 before one was read.
    int BatteryPercent() const { return m_batteryPercent; }
    std::vector<protocol::KeyColour> KeyColours() const { return m_keyColours.Snapshot(); }

    // The tint value of a light button for a key colour: red | blue << 8 | green << 16.
    static uint32_t ButtonTint(const protocol::KeyColour& colour);

    // --- The device interface. ---
    virtual void RefreshView() {}
    // Shows the key colours on the light buttons while host light control is on.
    virtual void RefreshKeyColours();
    // Bad indexes are ignored (set) or read as zero (get).
    void SetKeyColour(int index, protocol::KeyColour colour) { m_keyColours.Set(index, colour); }
    protocol::KeyColour GetKeyColour(int index) const { return m_keyColours.Get(index); }
    virtual int OnConnected() { return protocol::RESULT_OK; }
    virtual int ReadSettingsFromDevice() { return protocol::RESULT_OK; }
    virtual int ReadPowerStatus() { return protocol::RESULT_OK; }
    virtual bool IsLinkUp() { return true; }
    // Sets the paths, loads the selected profile and takes what the kind mirrors from it.
    virtual void LoadProfile();
    virtual void RefreshPanels() {}
    // As LoadProfile from the factory profile, which is then saved as the selected one.
    virtual void LoadDefaultProfile();
    // Listens for what the user changes on the device, on a notification interface (the
    // headset's comes on its configuration interface); type is the interface's product code.
    // False when the kind has no such listener or the path cannot be opened.
    virtual bool StartListener(const std::string& /*path*/, hid::ProductCode /*type*/) {
        return false;
    }
    // Stops the listeners and closes their handles.
    virtual void StopListeners() {}
    virtual int WriteSettings(int /*slot*/ = 0, int /*activeProfile*/ = 0) {
        return protocol::RESULT_CLOSED;
    }
    virtual void LoadDeviceConfig() {}
    // Remembers the page and shows it.
    void ShowFunctionPage(FunctionPage page);
    FunctionPage GetFunctionPage() const { return m_functionPage; }
    virtual void SetProfilePaths();
    virtual std::filesystem::path GetProfilePath() const { return m_profilePath; }
    // Writes the working profile entry to the profile file; false when it could not be
    // written, and ProfileSaveFailure() then says which file and why. What the save was for
    // must not reach the device then, or device and profile would disagree.
    virtual bool SaveProfile();
    const std::string& ProfileSaveFailure() const { return m_profileSaveFailure; }
    // The result code of an edit that was not sent because its profile could not be saved.
    static constexpr int kProfileNotSaved = -310;
    virtual void SetModelIndex(int index) { m_modelIndex = index; }
    int GetModelIndex() const { return m_modelIndex; }
    virtual void SetLightInfo(const profile::LightInfoRecord& light);
    virtual void SetAudioLightInfo(const profile::AudioLightRecord& audio);
    virtual profile::AudioLightRecord GetAudioLightInfo() { return AudioLightInfo(); }
    virtual void SelectKey(int key) { m_selectedKey = key; }
    virtual void FeedAudioLevels(std::span<const int32_t> /*levels*/) {}
    virtual void FeedAudioBands(std::span<const int32_t> /*bands*/) {}

protected:
    // The kind's profile data; null for a device without one.
    virtual profile::CBasicProfiledata* ProfileData() { return nullptr; }
    // Takes what the kind mirrors from the profile entry just loaded.
    virtual void ApplyProfileEntry() {}

    DeviceView* View() const { return m_view; }
    // The key colours the lighting threads fill and the pages show.
    KeyColourBuffer& ColourBuffer() { return m_keyColours; }
    // Stores the light state (as the base SetLightInfo does) and gives the one it replaced.
    profile::LightInfoRecord SwapLightInfo(const profile::LightInfoRecord& light);
    // Loads the mode table of the model from "DefaultData" and the light file names from the
    // device's light configuration; missing files or entries leave the lists empty.
    void LoadModeTableAndLightNames();
    // The number of macros in the data folder's library.
    int MacroCount() const;
    // Reads the status block, marks the link it came over and shows it on the power display;
    // the kinds guard it with their own reachability test.
    int ReadAndShowPowerStatus();
    // The configuration file (configuration base name + ".config") in the data folder.
    std::filesystem::path LightConfigPath() const;
    // The profile file named by the profile base name, or the list's selected profile.
    std::filesystem::path ProfileFilePath() const;

private:
    protocol::DeviceChannel m_channel;
    protocol::DeviceChannel m_listenChannel;
    std::atomic<DeviceView*> m_view{nullptr};

    // Identity: the kind's row and the interface that claimed the device.
    hid::DeviceKind m_kind;
    hid::InterfaceEntry m_identity;
    std::string m_deviceName;
    std::string m_folderName;
    std::string m_configBaseName;
    int m_subType = 0;
    int m_keyButtonCount = 0;
    int m_lightButtonCount = 0;
    int m_modelIndex = 0;

    // Light state, under its own lock: the lighting threads read it.
    mutable std::mutex m_lightLock;
    profile::LightInfoRecord m_lightInfo{};
    profile::AudioLightRecord m_audioLight{};
    KeyColourBuffer m_keyColours;
    std::atomic<bool> m_hostLightControl{true};
    std::atomic<int> m_batteryPercent{-1};

    // What the page shows and the kind's configuration.
    int m_selectedKey = -1;
    FunctionPage m_functionPage = FunctionPage::Keys;
    std::atomic<bool> m_windowActive{false};
    std::atomic<bool> m_pictureShown{true};
    ModeTable m_modes;
    std::vector<std::string> m_lightFileNames;
    std::vector<std::string> m_macroNames;

    // Profile binding.
    std::string m_profileBaseName;
    std::filesystem::path m_profilePath;
    std::string m_profileSaveFailure;
};

}  // namespace vestra::model
