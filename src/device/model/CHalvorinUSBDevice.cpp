// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/CHalvorinUSBDevice.h"

#include <system_error>
#include <utility>

#include "platform/Paths.h"
#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"
#include "profile/MacroLibrary.h"
#include "profile/ProfileList.h"

namespace vestra::model {
namespace {

// Finds the kind table row whose product code equals the kind's numeric value; null when none
// matches.
const hid::DeviceKindRow* RowOf(hid::DeviceKind kind) {
    for (const hid::DeviceKindRow& row : hid::DeviceKinds()) {
        if (row.productCode == static_cast<hid::ProductCode>(kind)) return &row;
    }
    return nullptr;
}

}  // namespace

// Both channels use the same backend. Without a matching row the names stay empty and the counts
// zero, so the colour buffer is sized to zero.
CHalvorinUSBDevice::CHalvorinUSBDevice(hid::DeviceKind kind, hid::HidBackend& backend)
    : m_channel(backend), m_listenChannel(backend), m_kind(kind) {
    if (const hid::DeviceKindRow* row = RowOf(kind)) {
        m_deviceName = std::string(row->kindName);
        m_folderName = std::string(row->kindName);
        m_configBaseName = std::string(row->lightSettingsName);
        m_keyButtonCount = row->keyButtonCount;
        m_lightButtonCount = row->lightingEntryCount;
        m_modelIndex = row->modelIndex;
    }
    m_keyColours.Resize(static_cast<size_t>(m_lightButtonCount));
}

CHalvorinUSBDevice::~CHalvorinUSBDevice() = default;

// Only the kind is replaced, and only when the product code maps to one; the names and counts
// taken from the constructor's row stay.
void CHalvorinUSBDevice::SetIdentity(const hid::InterfaceEntry& identity) {
    m_identity = identity;
    m_subType = identity.productId;
    if (std::optional<hid::DeviceKind> kind = hid::KindOf(identity.productCode)) {
        m_kind = *kind;
    }
}

// Every call tries to create the folder; a failure is ignored and the path is returned anyway.
std::filesystem::path CHalvorinUSBDevice::DataFolder() const {
    const std::filesystem::path folder = Paths::DataFolder() / m_folderName;
    std::error_code error;  // an unwritable folder shows later as files that do not save
    std::filesystem::create_directories(folder, error);
    return folder;
}

// Empty when there is no shipped "DefaultData" folder, which callers read as "no factory profile".
std::filesystem::path CHalvorinUSBDevice::DefaultProfilePath() const {
    const std::filesystem::path shipped = Paths::ShippedFolder("DefaultData");
    if (shipped.empty()) return {};
    return shipped / (m_folderName + ".Json");
}

// A throwaway profile holds the factory entry, so the working profile is left untouched.
profile::LightInfoRecord CHalvorinUSBDevice::FactoryLightInfo() const {
    const std::filesystem::path factory = DefaultProfilePath();
    if (factory.empty()) return {};
    profile::CBasicProfiledata profile;
    profile.LoadEntry(factory);
    return profile.GetLightInfo();
}

std::filesystem::path CHalvorinUSBDevice::LightConfigPath() const {
    return DataFolder() / (m_configBaseName + ".config");
}

// For the fallback, the profile list is created first when needed, so a selected path exists.
std::filesystem::path CHalvorinUSBDevice::ProfileFilePath() const {
    if (!m_profileBaseName.empty()) return DataFolder() / (m_profileBaseName + ".Json");
    profile::ProfileList list(DataFolder(), DefaultProfilePath());
    list.EnsureProfileList();
    return list.ProfilePathAt(list.SelectedIndex());
}

// Without profile data nothing is set, and m_profilePath keeps its earlier value.
void CHalvorinUSBDevice::SetProfilePaths() {
    profile::CBasicProfiledata* profile = ProfileData();
    if (!profile) return;
    m_profilePath = ProfileFilePath();
    profile->SetProfilePath(m_profilePath);
    profile->SetDefaultPath(DefaultProfilePath());
    profile->SetLightConfigPath(LightConfigPath());
}

// Paths come first so LoadEntry reads the selected file. ApplyProfileEntry runs even without
// profile data.
void CHalvorinUSBDevice::LoadProfile() {
    SetProfilePaths();
    if (profile::CBasicProfiledata* profile = ProfileData()) profile->LoadEntry(m_profilePath);
    ApplyProfileEntry();
}

// The factory entry is saved to the selected profile's path, replacing that profile, before the
// panels refresh.
void CHalvorinUSBDevice::LoadDefaultProfile() {
    SetProfilePaths();
    if (profile::CBasicProfiledata* profile = ProfileData())
        profile->LoadEntry(DefaultProfilePath());
    ApplyProfileEntry();
    SaveProfile();
    RefreshPanels();
}

// Returns true when there is nothing to save: no profile data, or no path set yet. A failure keeps
// its reason and shows it on the view; a success clears the old reason.
bool CHalvorinUSBDevice::SaveProfile() {
    profile::CBasicProfiledata* profile = ProfileData();
    if (!profile || m_profilePath.empty()) return true;
    if (profile->SaveEntry() == profile::JsonFile::WriteResult::Ok) {
        m_profileSaveFailure.clear();
        return true;
    }
    m_profileSaveFailure = profile::JsonFile::LastFailure();
    if (DeviceView* view = View()) view->ShowSaveFailure(m_profileSaveFailure);
    return false;
}

// Wakes the lighting only when the value actually changes.
void CHalvorinUSBDevice::SetPictureShown(bool shown) {
    if (m_pictureShown.exchange(shown) != shown) WakeLighting();
}

// A keyboard gets the command every time on is passed, even when it was already on. The other
// kinds only change the flag.
int CHalvorinUSBDevice::SetHostLightControl(bool on) {
    if (m_hostLightControl.exchange(on) != on) WakeLighting();
    // Turning it off only stops the host: the keyboard goes back to its own effect by itself.
    if (on && m_kind == hid::DeviceKind::Keyboard) {
        return m_channel.HostLightControl();
    }
    return protocol::RESULT_OK;
}

void CHalvorinUSBDevice::ShowFunctionPage(FunctionPage page) {
    m_functionPage = page;
    if (DeviceView* view = View()) view->ShowFunctionPage(page);
}

profile::LightInfoRecord CHalvorinUSBDevice::LightInfo() const {
    std::lock_guard lock(m_lightLock);
    return m_lightInfo;
}

profile::AudioLightRecord CHalvorinUSBDevice::AudioLightInfo() const {
    std::lock_guard lock(m_lightLock);
    return m_audioLight;
}

// The lock covers only the exchange. The wake and the view notice run after it is released, so
// neither happens while it is held.
profile::LightInfoRecord CHalvorinUSBDevice::SwapLightInfo(const profile::LightInfoRecord& light) {
    profile::LightInfoRecord old;
    {
        std::lock_guard lock(m_lightLock);
        old = std::exchange(m_lightInfo, light);
    }
    WakeLighting();
    if (DeviceView* view = View()) view->OnLightStateChanged();
    return old;
}

// With red 0x10, green 0x20 and blue 0x30 the tint is 0x10 | 0x3000 | 0x200000 = 0x203010.
uint32_t CHalvorinUSBDevice::ButtonTint(const protocol::KeyColour& colour) {
    return colour.red | colour.blue << 8 | colour.green << 16;
}

void CHalvorinUSBDevice::RefreshKeyColours() {
    // While the host does not control the lights, the view keeps whatever it last showed.
    if (!m_hostLightControl) return;
    if (DeviceView* view = View()) {
        // The view gets a copy of the buffer.
        const std::vector<protocol::KeyColour> colours = m_keyColours.Snapshot();
        view->ShowKeyColours(colours);
    }
}

void CHalvorinUSBDevice::SetLightInfo(const profile::LightInfoRecord& light) {
    SwapLightInfo(light);
}

// Unlike SetLightInfo, this neither wakes the lighting nor notifies the view.
void CHalvorinUSBDevice::SetAudioLightInfo(const profile::AudioLightRecord& audio) {
    std::lock_guard lock(m_lightLock);
    m_audioLight = audio;
}

// Without the shipped folder the mode table is reset. The light names come from the model index's
// element of the configuration's "LightInfo" array, one "LightName" per entry, in order.
void CHalvorinUSBDevice::LoadModeTableAndLightNames() {
    const std::filesystem::path shipped = Paths::ShippedFolder("DefaultData");
    if (shipped.empty()) {
        m_modes = {};
    } else {
        m_modes.LoadFile(shipped / ModeTable::kFileName, m_modelIndex);
    }
    m_lightFileNames.clear();
    const Json::Value config = profile::JsonFile::Read(LightConfigPath());
    const Json::Value& lights = json::Element(json::Member(config, "LightInfo"), m_modelIndex);
    for (int i = 0; i < json::ArraySize(lights); ++i) {
        m_lightFileNames.push_back(
            json::ToString(json::Member(json::Element(lights, i), "LightName")));
    }
}

// Every call loads the library again from the data folder.
void CHalvorinUSBDevice::LoadMacroNames() {
    profile::MacroLibrary library(DataFolder());
    library.Load();
    m_macroNames = library.Names();
}

int CHalvorinUSBDevice::MacroCount() const {
    profile::MacroLibrary library(DataFolder());
    library.Load();
    return library.Count();
}

// The status is read from block 0. On failure it returns at once, so the battery percent and the
// view keep the last good status. The link comes from the channel's receiver mode.
int CHalvorinUSBDevice::ReadAndShowPowerStatus() {
    protocol::PowerStatus status{};
    const int result = m_channel.ReadStatus(status.Bytes(), 0);
    if (result != protocol::RESULT_OK) return result;
    status.MarkLink(m_channel.IsReceiverMode() ? protocol::Link::Receiver : protocol::Link::Cable);
    m_batteryPercent = status.batteryPercent;
    if (DeviceView* view = View()) view->ShowPowerStatus(status);
    return result;
}

}  // namespace vestra::model
