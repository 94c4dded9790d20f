// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/CHalvorinMouseDevice.h"

#include <algorithm>
#include <cstring>

#include "device/model/LearnedSlots.h"
#include "device/model/MouseSettings.h"
#include "device/model/ShootImage.h"
#include "device/protocol/ActiveSettings.h"
#include "device/protocol/ConfigBracket.h"
#include "device/protocol/ProfileNotification.h"
#include "keys/MacroBinding.h"
#include "platform/DebugLog.h"
#include "platform/Paths.h"
#include "profile/BulletPattern.h"
#include "profile/MacroLibrary.h"

namespace vestra::model {
namespace {

using protocol::RESULT_OK;

bool ValidStage(int stage) {
    // Stages 0 to kMouseStageCount - 1 are valid; setters and the notification path test it before
    // touching m_stages.
    return stage >= 0 && stage < kMouseStageCount;
}

uint32_t Halves(uint16_t low, uint16_t high) {
    // Packs two 16-bit values low half first: doubleClickTime 500 and mouseSpeed 10 give 500 | 10
    // << 16 = 655860.
    return low | uint32_t{high} << 16;
}

}  // namespace

CHalvorinMouseDevice::CHalvorinMouseDevice(hid::HidBackend& backend)
    : CKeyMappedDevice(hid::DeviceKind::Mouse, backend),
      m_previewThread(*this, ColourBuffer(), m_effects, m_effectLock) {
    // Every position starts with no slot, so SlotOfKey gives nullopt until a key table read fills
    // the map.
    m_slotMap.fill(kMouseNoSlot);
    m_profile.SetDefaultPath(DefaultProfilePath());
    m_profile.SetDeviceIndex(0);
}

CHalvorinMouseDevice::~CHalvorinMouseDevice() {
    // The preview thread is stopped before the listeners, while the members it uses still exist.
    StopPreview();
    StopListeners();
}

void CHalvorinMouseDevice::StopPreview() {
    if (!m_previewThread.IsRunning()) return;
    m_previewThread.Stop();
    DebugLog::Write("线程退出：：对象处于激发状态");
}

void CHalvorinMouseDevice::SetScreenSize(uint16_t width, uint16_t height) {
    // Only stored; the size goes to the mouse with the next settings block WriteSettings sends.
    m_screenWidth = width;
    m_screenHeight = height;
}

// --- Profile ---

void CHalvorinMouseDevice::ApplyProfileEntry() {
    TakeKeyListFromProfile();
    // The cached stages, system settings and professional record come from the profile first, so
    // later edits start from the loaded values.
    m_stages = m_profile.GetDpiStages();
    m_system = m_profile.GetMouseSystemStages();
    m_professional = m_profile.GetProfessional();
    RefreshView();
}

void CHalvorinMouseDevice::RefreshView() {
    const profile::LightInfoRecord light = m_profile.GetLightInfo();
    // The light comes from the profile and, unlike SetLightInfo, is not written back to it.
    CHalvorinUSBDevice::SetLightInfo(light);
    RestartPreviewEffects();
}

void CHalvorinMouseDevice::RestartPreviewEffects() {
    // The light config is reloaded from its file each time, so edited custom steps reach the
    // preview.
    m_profile.LoadLightConfig(LightConfigPath());
    std::vector<profile::LightStep> steps = m_profile.GetCustomLightSteps();
    // The steps are read before the lock is taken, keeping file work out of the lock the preview
    // thread needs.
    std::lock_guard lock(m_effectLock);
    m_effects.Reset();
    m_effects.SetCustomSteps(std::move(steps));
}

void CHalvorinMouseDevice::SetLightInfo(const profile::LightInfoRecord& light) {
    CHalvorinUSBDevice::SetLightInfo(light);
    m_profile.SetLightInfo(light);
    RestartPreviewEffects();
}

void CHalvorinMouseDevice::LoadDeviceConfig() {
    LoadMacroNames();
    LoadModeTableAndLightNames();
}

void CHalvorinMouseDevice::RefreshPanels() {
    LoadDeviceConfig();
    // exchange takes the stage a notification reported and resets it to -1 in one step, so each
    // report is applied once; -1 fails ValidStage and nothing is saved.
    const int reported = m_reportedStage.exchange(-1);
    if (ValidStage(reported)) {
        m_profile.SetActiveStage(reported);
        SaveProfile();
    }
    if (DeviceView* view = View()) view->RefreshPanels();
}

void CHalvorinMouseDevice::SelectKey(int key) {
    CHalvorinUSBDevice::SelectKey(key);
    if (DeviceView* view = View()) view->ShowSelectedKey(key);
}

// --- Settings edits ---

profile::DpiStage& CHalvorinMouseDevice::StageForEdit(int stage) {
    // Grows the list with default stages: editing stage 3 of a two-stage list resizes it to 4,
    // adding stages 2 and 3.
    if (m_stages.size() < static_cast<size_t>(stage) + 1)
        m_stages.resize(stage + 1, profile::DpiStage{});
    return m_stages[stage];
}

int CHalvorinMouseDevice::StoreStagesAndWrite() {
    m_profile.SetDpiStages(m_stages);
    return SaveAndWrite();
}

int CHalvorinMouseDevice::SaveAndWrite() {
    // A failed save returns kProfileNotSaved and sends nothing; otherwise page 0 is written with
    // active profile 0.
    if (!SaveProfile()) return kProfileNotSaved;
    return WriteSettings(0, 0);
}

int CHalvorinMouseDevice::SetStageDpi(int stage, uint16_t value) {
    if (!ValidStage(stage)) return kBadStage;
    StageForEdit(stage).SetDpiX(value);
    return StoreStagesAndWrite();
}

int CHalvorinMouseDevice::SetStageEnabled(int stage, bool on) {
    if (!ValidStage(stage)) return kBadStage;
    // CanDisableStage decides from the stage list and the selected stage; a refusal changes
    // nothing.
    if (!on && !CanDisableStage(m_stages, SelectedStage(), stage)) return kStageLocked;
    StageForEdit(stage).active = on ? 1 : 0;
    return StoreStagesAndWrite();
}

int CHalvorinMouseDevice::SelectStage(int stage) {
    if (!ValidStage(stage)) return kBadStage;
    // The mouse switches to the stage, so it must be one that is on.
    if (static_cast<size_t>(stage) >= m_stages.size() || m_stages[stage].active == 0) {
        return kStageLocked;
    }
    m_profile.SetActiveStage(stage);
    return SaveAndWrite();
}

int CHalvorinMouseDevice::SetStageColour(int stage, uint8_t red, uint8_t green, uint8_t blue) {
    if (!ValidStage(stage)) return kBadStage;
    profile::DpiStage& edited = StageForEdit(stage);
    edited.colorRed = red;
    edited.colorGreen = green;
    edited.colorBlue = blue;
    return StoreStagesAndWrite();
}

int CHalvorinMouseDevice::SetPollingIndex(int index) {
    // The option value for index, not the index, becomes reportRate and is packed with the other
    // system values into the profile's three words.
    m_system.reportRate = static_cast<uint16_t>(PollingOption(index));
    m_profile.SetMouseSystemStages(Halves(m_system.doubleClickTime, m_system.mouseSpeed),
                                   Halves(m_system.pointerPrecision, m_system.scrollPage),
                                   Halves(m_system.wheelScrollLines, m_system.reportRate));
    return SaveAndWrite();
}

int CHalvorinMouseDevice::SetSensorHeight(int item) {
    m_professional.sensorHeight = static_cast<uint8_t>(SensorHeightItem(item));
    uint32_t word0;
    // The professional record's first four bytes are copied out as one word, so the new
    // sensorHeight goes to the profile with its neighbouring bytes as they were; waveCorrect is
    // passed apart.
    std::memcpy(&word0, &m_professional, sizeof word0);
    m_profile.SetProfessional(word0, m_professional.waveCorrect);
    return SaveAndWrite();
}

void CHalvorinMouseDevice::SetPointerSettings(const profile::MouseSystemSettings& pointer) {
    // The polling rate survives the replace; only SetPollingIndex and a settings read change it.
    const uint16_t polling = m_system.reportRate;
    m_system = pointer;
    m_system.reportRate = polling;
    m_profile.SetMouseSystemStages(Halves(m_system.doubleClickTime, m_system.mouseSpeed),
                                   Halves(m_system.pointerPrecision, m_system.scrollPage),
                                   Halves(m_system.wheelScrollLines, m_system.reportRate));
    // Only saved; the mouse is not written.
    SaveProfile();
}

// --- Device traffic ---

int CHalvorinMouseDevice::ReadKeyTable() {
    // Without a link nothing is read and RESULT_CLOSED is returned.
    if (!LinkUp()) return protocol::RESULT_CLOSED;
    // Ended also after a failed step: a bracket left open would hold back later writes.
    protocol::ConfigBracket bracket(Channel());
    protocol::DeviceInfo info{};
    int result = Channel().ReadInfo(info);
    if (result == RESULT_OK) {
        const size_t keyCount = info.KeyCount();
        if (!Channel().SetBlockSize(static_cast<uint16_t>(protocol::KeyTableSize(keyCount)))) {
            result = protocol::RESULT_WRITE_FAILED;
        } else {
            std::array<uint8_t, protocol::kMaxBlockSize> table{};
            result = Channel().ReadKeyMap(table);
            if (result == RESULT_OK) {
                // Info, table, count and slot map are stored only after the table read succeeded.
                m_info = info;
                m_keyTable = table;
                m_keyCount = keyCount;
                MouseSlotMap map = BuildMouseSlotMap(table, keyCount);
                // RememberSlots may change the map from the learned slots file; the map is stored
                // whatever it returns.
                RememberSlots(DataFolder() / kLearnedSlotsFile, keyCount, map, kMouseNoSlot);
                m_slotMap = map;
            }
        }
    }
    return result;
}

int CHalvorinMouseDevice::OnConnected() {
    // A closed channel or a failed key table read ends the connect before the profile loads and
    // the preview starts.
    if (!Channel().IsOpen()) return protocol::RESULT_CLOSED;
    const int result = ReadKeyTable();
    if (result != RESULT_OK) return result;
    LoadProfile();
    // A successful read refreshes the page itself.
    if (ReadSettingsFromDevice() != RESULT_OK) RefreshPanels();
    m_previewThread.Start();
    return result;
}

int CHalvorinMouseDevice::ReadSettingsFromDevice() {
    if (Modes().Codes().empty()) LoadDeviceConfig();
    if (!LinkUp()) return protocol::RESULT_CLOSED;

    uint8_t page = 0;
    protocol::MouseSettingsBlock block{};
    const int result = protocol::ReadActiveSettings(Channel(), page, block);
    // A block that did not arrive must not put zeros into the profile.
    if (result != RESULT_OK) return result;
    // m_currentPage changes only after a successful read.
    m_currentPage = page;

    const DecodedMouseSettings decoded = DecodeMouseSettings(block, Modes());
    // Only the seven light fields the block carries are taken; the rest of the profile's light
    // record stays.
    profile::LightInfoRecord light = m_profile.GetLightInfo();
    light.mode = decoded.light.mode;
    light.brightness = decoded.light.brightness;
    light.speed = decoded.light.speed;
    light.multiColor = decoded.light.multiColor;
    light.red = decoded.light.red;
    light.green = decoded.light.green;
    light.blue = decoded.light.blue;
    CHalvorinUSBDevice::SetLightInfo(light);
    m_profile.SetLightInfo(light);

    // The value read from the mouse is stored as reportRate and repacked with the other system
    // values.
    m_system.reportRate = decoded.pollingIndex;
    m_profile.SetMouseSystemStages(Halves(m_system.doubleClickTime, m_system.mouseSpeed),
                                   Halves(m_system.pointerPrecision, m_system.scrollPage),
                                   Halves(m_system.wheelScrollLines, m_system.reportRate));
    m_profile.SetActiveStage(decoded.selectedStage);
    m_professional.sensorHeight = decoded.sensorHeight;
    uint32_t word0;
    // Same repack as SetSensorHeight: the decoded sensorHeight goes in with the record's other
    // leading bytes unchanged.
    std::memcpy(&word0, &m_professional, sizeof word0);
    m_profile.SetProfessional(word0, m_professional.waveCorrect);
    SaveProfile();
    // The preview restarts with the new light, then RefreshPanels rebuilds the page and applies
    // any pending reported stage.
    RestartPreviewEffects();
    RefreshPanels();
    return result;
}

int CHalvorinMouseDevice::WriteSettingsBlock(int page, uint8_t byte0, uint8_t byte50,
                                             uint16_t screenWidth, uint16_t screenHeight) {
    if (Modes().Codes().empty()) LoadDeviceConfig();
    MouseSettingsSource source;
    source.light = m_profile.GetLightInfo();
    source.pollingIndex = m_system.reportRate;
    source.selectedStage = m_profile.GetActiveStage();
    source.sensorHeight = m_professional.sensorHeight;
    source.stages = m_stages;
    source.corrections = m_profile.GetCorrectPresets();
    const protocol::MouseSettingsBlock block =
        EncodeMouseSettings(source, {byte0, byte50, screenWidth, screenHeight}, Modes());

    // The link is checked before the bracket, inside it and after the write; a link lost at any
    // point gives RESULT_CLOSED, even when the write itself returned OK.
    if (!LinkUp()) return protocol::RESULT_CLOSED;
    protocol::ConfigBracket bracket(Channel());
    if (!LinkUp()) return protocol::RESULT_CLOSED;
    const int result =
        Channel().WriteSettings(block.Bytes().first(protocol::kMouseSettingsWriteSize),
                                static_cast<uint16_t>(page * protocol::kMouseSettingsSlotStride));
    if (!LinkUp()) return protocol::RESULT_CLOSED;
    return result;
}

int CHalvorinMouseDevice::WriteSettings(int slot, int activeProfile) {
    // The active profile goes in byte0, byte50 is 1, and the screen size is the last one
    // SetScreenSize stored.
    return WriteSettingsBlock(slot, static_cast<uint8_t>(activeProfile), 1, m_screenWidth,
                              m_screenHeight);
}

int CHalvorinMouseDevice::ReadPowerStatus() {
    if (!LinkUp()) return protocol::RESULT_CLOSED;
    return ReadAndShowPowerStatus();
}

bool CHalvorinMouseDevice::IsLinkUp() {
    return LinkUp();
}

// --- Key table and macros ---

std::optional<uint8_t> CHalvorinMouseDevice::SlotOfKey(size_t position) const {
    // Positions past kMouseKeyCount and positions marked kMouseNoSlot give nullopt.
    if (position >= kMouseKeyCount || m_slotMap[position] == kMouseNoSlot) return std::nullopt;
    return m_slotMap[position];
}

int CHalvorinMouseDevice::WriteKeyMap(uint32_t page,
                                      std::span<const profile::KeyAssignmentPair> keys) {
    // The keys are laid over the table as read; without it the other slots would be zeroed.
    if (m_keyCount == 0 || !LinkUp()) return protocol::RESULT_CLOSED;
    protocol::DeviceInfo info{};
    // Unlike the keyboard, a failed info read stops the write and returns the read's code.
    int result = Channel().ReadInfo(info);
    if (result != RESULT_OK) return result;
    m_info = info;

    const std::array<uint8_t, protocol::kMaxBlockSize> image = TableWithKeys(m_keyTable, keys);
    if (!LinkUp()) return protocol::RESULT_CLOSED;
    {
        protocol::ConfigBracket bracket(Channel());
        result = Channel().WriteKeyMap(image, page);
        if (!LinkUp()) return protocol::RESULT_CLOSED;
    }
    // Keeping the sent image makes the next write build on what the mouse now holds.
    if (result == RESULT_OK) m_keyTable = image;
    return result;
}

MacroWriteResult CHalvorinMouseDevice::WriteMacros(std::span<const int> usedMacros) {
    profile::MacroLibrary library(DataFolder());
    library.Load();
    // With no macros in use or an empty library nothing is built or sent, and success is returned.
    if (usedMacros.empty() || library.Count() == 0) return {};
    const MacroImageBuild build =
        BuildMacroImage(library, usedMacros, m_info.MacroCapacityBytes(), MacroImageRules::Mouse);
    if (build.result > 0) return {MacroWriteResult::Status::OverCapacity, build.result};
    if (build.result < 0) {
        return {MacroWriteResult::Status::ChannelError, protocol::RESULT_WRITE_FAILED};
    }

    // A link lost before or during the write reports RESULT_NO_LINK rather than the RESULT_CLOSED
    // the other writes use.
    const MacroWriteResult linkGone{MacroWriteResult::Status::ChannelError,
                                    protocol::RESULT_NO_LINK};
    if (!LinkUp()) return linkGone;
    int result;
    {
        protocol::ConfigBracket bracket(Channel());
        result = Channel().WriteMacros(build.image);
        if (!LinkUp()) return linkGone;
    }
    if (result == RESULT_OK) return {};
    return {MacroWriteResult::Status::ChannelError, result};
}

int CHalvorinMouseDevice::WriteShootPatterns() {
    const std::filesystem::path dataFolder = DataFolder();
    profile::BulletPattern::RestoreBroken(dataFolder, Paths::ShippedFolder("DefaultData"));
    const ShootImageBuild build = BuildShootImage(dataFolder);
    // The build error is kept even when empty, so a successful build clears an earlier one; a
    // non-empty error stops the write with RESULT_WRITE_FAILED.
    m_shootError = build.error;
    if (!build.error.empty()) return protocol::RESULT_WRITE_FAILED;

    if (!LinkUp()) return protocol::RESULT_CLOSED;
    protocol::ConfigBracket bracket(Channel());
    if (!LinkUp()) return protocol::RESULT_CLOSED;
    const int result = Channel().WriteShoot(build.image);
    if (!LinkUp()) return protocol::RESULT_CLOSED;
    return result;
}

// --- Notifications ---

// On the listener's thread: only the page, a reported stage and the reaction flag are touched;
// the page's thread does the rest.
void CHalvorinMouseDevice::OnNotification(uint16_t usage, protocol::Link link) {
    DebugLog::Write("接收到自动添加设备的同步信息要求  TEST");
    DeviceView* view = View();
    if (usage == protocol::kSyncRequestUsage) {
        DebugLog::Write("接收到自动添加设备的同步信息要求");
        if (view) view->ScheduleSettingsRead(kSyncReadDelayMs);
        return;
    }
    if (usage == protocol::kReactionUsage) {
        // The reaction effect restarts only for notifications on the cable; on another link the
        // usage is dropped.
        if (link == protocol::Link::Cable) m_effects.RestartReaction();
        return;
    }
    const std::optional<protocol::ProfileNotification> change =
        protocol::DecodeProfileNotification(usage);
    if (!change || !Channel().IsOpen()) return;
    // The stage goes through m_reportedStage, which RefreshPanels applies and clears on the page's
    // thread.
    m_currentPage = change->slot;
    // Only the four stages exist; another value is no stage to select.
    if (change->extra && ValidStage(*change->extra)) m_reportedStage = *change->extra;
    if (view) view->RefreshPanels();
}

}  // namespace vestra::model
