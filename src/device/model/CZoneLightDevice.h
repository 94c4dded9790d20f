// SPDX-License-Identifier: GPL-2.0-or-later
// The device object of a product whose lights are a few zones (the mouse pad, the headset): its
// settings record, the host preview of its effects and per-light overlay, and
// the listener for changes made on the device.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "device/model/CHalvorinUSBDevice.h"
#include "device/model/NotificationListener.h"
#include "device/protocol/KeyboardSettingsRecord.h"
#include "lighting/PadEffects.h"
#include "lighting/PadLightingThread.h"
#include "lighting/PerKeyOverlay.h"
#include "platform/Clock.h"

namespace vestra::model {

// The kinds keep their profile (ProfileData() must not be null) and call StopLighting and
// StopListeners first thing in their destructors, so no worker runs while they go.
class CZoneLightDevice : public CHalvorinUSBDevice, private LightingHost {
public:
    // How long after a sync request the settings are read again.
    static constexpr int kSyncReadDelayMs = 500;

    ~CZoneLightDevice() override;

    uint8_t ActiveSlot() const;

    // Opens the notification interface of the kind's product on the listen channel and starts
    // listening; false for another product or when it cannot be opened.
    bool StartListener(const std::string& path, hid::ProductCode type) override;
    void StopListeners() override;
    bool IsListening() const { return m_listener.IsRunning(); }

    void StartLighting() { m_lightingThread.Start(); }
    void StopLighting();
    // One pass of the lighting thread, for a caller that drives the time itself.
    int RunLightingPass(uint64_t nowMs) { return m_lightingThread.RunPass(nowMs); }
    size_t CurrentCustomStep();

    // --- The device interface. ---
    void RefreshView() override;
    // Reads the active slot and its record into the light state (not the profile); a failed
    // read changes nothing.
    int ReadSettingsFromDevice() override;
    void RefreshPanels() override;
    int WriteSettings(int slot = 0, int activeProfile = 0) override;
    void LoadDeviceConfig() override;
    // The lighting panel's light state: into the profile and the light state, which bytes 1-8
    // of the next write carry.
    void SetLightInfo(const profile::LightInfoRecord& light) override;
    void WakeLighting() override { m_lightingThread.Wake(); }

protected:
    CZoneLightDevice(hid::DeviceKind kind, hid::HidBackend& backend, const Clock& clock);

private:
    // LightingHost, called on the lighting thread: the preview follows the light state; frames
    // are shown on the page (a kind that sends them does so in its RefreshKeyColours).
    bool IsChannelOpen() const override { return Channel().IsOpen(); }
    bool IsLightingHeld() const override { return Channel().LightingHold(); }
    profile::LightInfoRecord CurrentLightInfo() const override { return LightInfo(); }
    void OnFrameReady() override { CHalvorinUSBDevice::RefreshKeyColours(); }
    bool AreFramesWanted() const override { return PictureShown(); }

    void OnNotification(uint16_t usage);

    const Clock& m_clock;
    // The record as last read, under its own lock: a write sends its first bytes back with the
    // light fields replaced, so the device keeps what the host does not know.
    mutable std::mutex m_readLock;
    protocol::KeyboardSettingsRecord m_readRecord{};
    uint8_t m_activeSlot = 0;
    // Guards the effect buffers and the overlay; taken before the colour lock.
    std::mutex m_effectLock;
    PadEffects m_effects;
    PerKeyOverlay m_overlay;
    PadLightingThread m_lightingThread;
    NotificationListener m_listener;
};

}  // namespace vestra::model
