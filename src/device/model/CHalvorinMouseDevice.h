// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse's device object: four DPI stages, the settings block, the eleven-key table with
// its macros, the bullet patterns, the notification listeners and the preview effects.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "device/model/CKeyMappedDevice.h"
#include "device/model/MouseDpi.h"
#include "device/protocol/DeviceInfo.h"
#include "hid/InterfaceEntry.h"
#include "keys/MouseKeyMap.h"
#include "lighting/LightingThread.h"
#include "lighting/MousePreviewEffects.h"
#include "lighting/MousePreviewThread.h"
#include "profile/CMouseProfiledata.h"

namespace vestra::model {

class CHalvorinMouseDevice final : public CKeyMappedDevice, private LightingHost {
public:
    // How long after a sync request the settings are read again.
    static constexpr int kSyncReadDelayMs = 50;
    // A stage edit the rules refuse: the selected stage, or the last enabled one, switched off.
    static constexpr int kStageLocked = -301;
    // A stage number outside 0-3 or a value the mouse cannot hold.
    static constexpr int kBadStage = -302;
    // The screen size sent when the page has not given the primary display's.
    static constexpr uint16_t kDefaultScreenWidth = 1920;
    static constexpr uint16_t kDefaultScreenHeight = 1080;

    explicit CHalvorinMouseDevice(hid::HidBackend& backend = hid::HidBackend::Default());
    // Stops the preview thread, then both listeners.
    ~CHalvorinMouseDevice() override;

    const char* ClassName() const override { return "HalvorinMouseDevice"; }
    CHalvorinMouseDevice* AsMouse() override { return this; }

    // What the first synchronisation read: the information block, its DPI scale, the key table
    // and where each logical key sits in it.
    protocol::DeviceInfo Info() const { return m_info; }
    DpiScale Scale() const { return DpiScale::FromInfo(m_info); }
    const MouseSlotMap& SlotMap() const { return m_slotMap; }
    bool HasKeyTable() const { return m_keyCount != 0; }
    // The settings page the mouse uses, as the last read or notification gave it.
    uint8_t CurrentPage() const { return m_currentPage; }

    profile::CMouseProfiledata& Profile() { return m_profile; }

    // The profile's view of the mouse settings.
    std::vector<profile::DpiStage> Stages() const { return m_stages; }
    int SelectedStage() const { return m_profile.GetActiveStage(); }
    uint16_t PollingIndex() const { return m_system.reportRate; }
    uint8_t SensorHeight() const { return m_professional.sensorHeight; }
    profile::MouseSystemSettings PointerSettings() const { return m_system; }

    // Settings edits: the profile is changed and saved first, then the settings block is
    // written. They return the write's result, kBadStage or kStageLocked (nothing changed).
    int SetStageDpi(int stage, uint16_t value);
    int SetStageEnabled(int stage, bool on);
    int SelectStage(int stage);
    int SetStageColour(int stage, uint8_t red, uint8_t green, uint8_t blue);
    // Out-of-range choices select the first option.
    int SetPollingIndex(int index);
    int SetSensorHeight(int item);
    // Pointer speed, precision, wheel lines and double-click time are kept in the profile only;
    // neither the mouse nor the host's own pointer settings change. The polling index stays.
    void SetPointerSettings(const profile::MouseSystemSettings& pointer);

    // The primary display's size, sent in every settings write.
    void SetScreenSize(uint16_t width, uint16_t height);
    // The number of LEDs of the mouse picture that the preview colours.
    void SetPreviewLightCount(size_t count) { ColourBuffer().Resize(count); }

    // Builds the image of the four bullet-pattern files of the data folder (a missing or broken
    // file is first restored from its factory copy) and sends it. RESULT_WRITE_FAILED with
    // nothing sent when no image can be made (ShootImageError says why).
    int WriteShootPatterns();
    const std::string& ShootImageError() const { return m_shootError; }

    // The settings block: byte 0, byte 50 and the screen size besides the profile's values,
    // written at page × 128. The result of the block's write.
    int WriteSettingsBlock(int page, uint8_t byte0, uint8_t byte50, uint16_t screenWidth,
                           uint16_t screenHeight);

    void StartPreview() { m_previewThread.Start(); }
    void StopPreview();

    // --- The device interface. ---
    void RefreshView() override;
    int OnConnected() override;
    int ReadSettingsFromDevice() override;
    int ReadPowerStatus() override;
    bool IsLinkUp() override;
    // Takes a selected stage that the mouse reported into the profile, then refreshes the page.
    void RefreshPanels() override;
    // RESULT_CLOSED, nothing sent, until the key table has been read.
    int WriteKeyMap(uint32_t page, std::span<const profile::KeyAssignmentPair> keys) override;
    // Over capacity: the image size when it exceeds the macro memory, or a macro's event count
    // when it has more than 250; nothing sent.
    MacroWriteResult WriteMacros(std::span<const int> usedMacros) override;
    // The block at page slot with byte 0 = activeProfile, byte 50 = 1 and the screen size.
    int WriteSettings(int slot = 0, int activeProfile = 0) override;
    void LoadDeviceConfig() override;
    void SetLightInfo(const profile::LightInfoRecord& light) override;
    void SelectKey(int key) override;
    void WakeLighting() override { m_previewThread.Wake(); }

private:
    profile::CBasicProfiledata* ProfileData() override { return &m_profile; }
    void ApplyProfileEntry() override;
    std::optional<uint8_t> SlotOfKey(size_t position) const override;
    // The reactive preview follows button presses on the cable only.
    void OnNotification(uint16_t usage, protocol::Link link) override;
    // LightingHost, called on the preview thread.
    bool IsChannelOpen() const override { return Channel().IsOpen(); }
    bool IsLightingHeld() const override { return Channel().LightingHold(); }
    profile::LightInfoRecord CurrentLightInfo() const override { return LightInfo(); }
    void OnFrameReady() override { RefreshKeyColours(); }
    // The preview is never sent to the mouse.
    bool AreFramesWanted() const override { return PictureShown(); }

    // Open, and through the receiver the mouse answers.
    bool LinkUp() { return Channel().IsOpen() && Channel().QueryLink(); }
    int ReadKeyTable();
    void RestartPreviewEffects();
    // Stage n of the list, which is lengthened with zero stages to reach it.
    profile::DpiStage& StageForEdit(int stage);
    int StoreStagesAndWrite();
    int SaveAndWrite();

    profile::CMouseProfiledata m_profile;
    protocol::DeviceInfo m_info{};
    std::array<uint8_t, protocol::kMaxBlockSize> m_keyTable{};
    size_t m_keyCount = 0;  // 0 until the key table has been read
    MouseSlotMap m_slotMap;
    std::vector<profile::DpiStage> m_stages;
    profile::MouseSystemSettings m_system{};
    profile::ProfessionalSettings m_professional{};
    uint16_t m_screenWidth = kDefaultScreenWidth;
    uint16_t m_screenHeight = kDefaultScreenHeight;
    std::string m_shootError;
    // Written by the listeners.
    std::atomic<uint8_t> m_currentPage{0};
    std::atomic<int> m_reportedStage{-1};  // -1: none pending
    // Guards the preview effects; taken before the colour lock.
    std::mutex m_effectLock;
    MousePreviewEffects m_effects;
    MousePreviewThread m_previewThread;
};

}  // namespace vestra::model
