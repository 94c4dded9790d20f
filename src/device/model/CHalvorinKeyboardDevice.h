// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard's device object: key table and key positions, settings record, key map and
// macro writes, custom key colours, the lighting thread and the notification listeners.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/model/CKeyMappedDevice.h"
#include "device/model/KeyboardKeyMap.h"
#include "device/protocol/DeviceInfo.h"
#include "device/protocol/KeyboardSettingsRecord.h"
#include "lighting/GameEffect.h"
#include "lighting/KeyboardEffects.h"
#include "lighting/LightTables.h"
#include "lighting/LightingThread.h"
#include "lighting/PerKeyOverlay.h"
#include "profile/CKeyboardProfiledata.h"

namespace vestra::model {

class CHalvorinKeyboardDevice final : public CKeyMappedDevice, private LightingHost {
public:
    // The lighting mode whose key colours the user sets one by one.
    static constexpr uint8_t kCustomColourMode = kModeCustomColours;
    // How long after a sync request the settings are read again.
    static constexpr int kSyncReadDelayMs = 50;

    explicit CHalvorinKeyboardDevice(hid::HidBackend& backend = hid::HidBackend::Default());
    // Stops the lighting thread, then the cable listener, then the receiver listener.
    ~CHalvorinKeyboardDevice() override;

    const char* ClassName() const override { return "HalvorinKeyboardDevice"; }
    CHalvorinKeyboardDevice* AsKeyboard() override { return this; }

    // Reads the key tables (bracketed: info, block size, key table, key LEDs) and maps the
    // key positions. RESULT_WRITE_FAILED when the key count is too large for a key table.
    int ReadKeyTables();
    KeyboardKeyMap KeyMap() const;
    protocol::DeviceInfo Info() const { return m_info; }

    // The settings mirror: the active profile slot and the record as last read.
    uint8_t ActiveProfileSlot() const;
    protocol::KeyboardSettingsRecord RawSettings() const;

    profile::KeyboardSystemSettings SystemSettings() const { return m_system; }
    // Stores the system settings in the profile (not saved, not sent).
    void SetSystemSettings(const profile::KeyboardSystemSettings& system);

    profile::CKeyboardProfiledata& Profile() { return m_profile; }

    // In the custom colour mode: gives key position key the current colour, stores the group's
    // colours in the profile and sends them to a cabled keyboard. Does nothing (RESULT_OK) in
    // other modes or for a bad key.
    int SetCustomKeyColour(int key);
    // The same for several keys at once, with the given colour: one save and one write. Bad
    // keys are skipped.
    int SetCustomKeyColours(std::span<const int> keys, Rgb colour);

    // The tab entry pauses the power queries while it switches links.
    void SetPowerQueryPaused(bool paused) { m_powerQueryPaused = paused; }

    // A game's event: every key flashes in its colour, also on a keyboard the host drives the
    // lighting of, until EndGameEvent puts the colours back.
    void ShowGameEvent(GameEvent event);
    void EndGameEvent();
    std::optional<GameEvent> GameEventShown();

    // Restarts the lighting thread (OnConnected does it too).
    void StartLighting() { m_lightingThread.Start(); }
    void StopLighting();

    // --- The device interface. ---
    void RefreshView() override;
    // Also streams the frame to the keyboard in the modes whose colours only the host makes.
    void RefreshKeyColours() override;
    int OnConnected() override;
    // Reads the active slot and its record, takes the light fields and flags into the light
    // state and the profile, and saves it. A failed read changes nothing.
    int ReadSettingsFromDevice() override;
    int ReadPowerStatus() override;
    // Open, and reachable: on the cable always, through the receiver when it says so.
    bool IsLinkUp() override;
    void RefreshPanels() override;
    // RESULT_CLOSED, with nothing sent, until the key tables have been read.
    int WriteKeyMap(uint32_t page, std::span<const profile::KeyAssignmentPair> keys) override;
    // Over capacity: the events too many ((size - capacity) / 4 + 1), nothing sent.
    MacroWriteResult WriteMacros(std::span<const int> usedMacros) override;
    int WriteSettings(int slot = 0, int activeProfile = 0) override;
    void LoadDeviceConfig() override;
    void SetModelIndex(int index) override;
    void SetLightInfo(const profile::LightInfoRecord& light) override;
    void SetAudioLightInfo(const profile::AudioLightRecord& audio) override;
    void SelectKey(int key) override;
    void FeedAudioLevels(std::span<const int32_t> levels) override;
    void FeedAudioBands(std::span<const int32_t> bands) override;
    void WakeLighting() override { m_lightingThread.Wake(); }

private:
    profile::CBasicProfiledata* ProfileData() override { return &m_profile; }
    void ApplyProfileEntry() override;
    std::optional<uint8_t> SlotOfKey(size_t position) const override;
    void OnNotification(uint16_t usage, protocol::Link link) override;
    // LightingHost, called on the lighting thread.
    bool IsChannelOpen() const override { return Channel().IsOpen(); }
    bool IsLightingHeld() const override { return Channel().LightingHold(); }
    profile::LightInfoRecord CurrentLightInfo() const override { return LightInfo(); }
    void OnFrameReady() override { RefreshKeyColours(); }
    // Also hidden, the frames of the host-coloured modes and of a game event go to the keyboard.
    bool AreFramesWanted() const override;

    // The slot map to use after a key table read; see the definition.
    KeyboardKeyMap RememberedKeyMap(std::span<const uint8_t> table, std::span<const uint8_t> leds,
                                    size_t keyCount) const;
    // Clears the effect buffers and runs the entry action of mode.
    void EnterMode(uint8_t mode);
    // The custom colours of the current group into the key colours, sent to the keyboard.
    void LoadCustomColours();
    // Sends a frame of the key colours as the custom colours of group, on the cable only.
    int WriteCustomColours(protocol::LightScaling scaling, uint8_t group);

    profile::CKeyboardProfiledata m_profile;
    protocol::DeviceInfo m_info{};
    std::array<uint8_t, protocol::kMaxBlockSize> m_keyTable{};
    std::array<uint8_t, protocol::kMaxBlockSize> m_keyLeds{};
    // What was read from the keyboard, under its own lock: the lighting thread builds frames
    // from the key map, the listener sets the slot and byte 18.
    mutable std::mutex m_readLock;
    KeyboardKeyMap m_keyMap;
    size_t m_keyCount = 0;  // 0 until the key tables have been read
    uint8_t m_activeSlot = 0;
    protocol::KeyboardSettingsRecord m_rawSettings{};
    profile::KeyboardSystemSettings m_system{};
    std::atomic<bool> m_powerQueryPaused{false};
    // Guards the effect buffers and the per-key overlay; taken before the colour lock.
    std::mutex m_effectLock;
    KeyboardEffects m_effects;
    PerKeyOverlay m_overlay;
    GameEffect m_game;
    std::atomic<bool> m_gameShown{false};                  // m_game shows an event
    std::vector<protocol::KeyColour> m_coloursBeforeGame;  // under the effect lock
    LightingThread m_lightingThread;
};

}  // namespace vestra::model
