// SPDX-License-Identifier: GPL-2.0-or-later
// What the companion bus asks of the program: the main window implements it, tests fake it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vestra::bus {

// The lighting owner flag: whether this program drives the device lighting.
enum class LightControl : uint32_t {
    Released = 0,
    Driving = 1,
};

enum class GameEventKind {
    Start,
    End,
    Kill,
    Death,
};

// One row of the device identity report.
struct DeviceIdentity {
    uint16_t vendorId;
    uint16_t productId;
    uint32_t productCode;
};

// Called on the thread the bus object lives on.
class CompanionHost {
public:
    virtual ~CompanionHost() = default;

    virtual LightControl CurrentLightControl() const = 0;
    // Another program asked for the lighting or gave it back: set the flag and tell every
    // device, as the user's toggle does (the host then announces the change on the bus).
    virtual void SetLightControl(LightControl control) = 0;
    virtual std::vector<DeviceIdentity> DeviceIdentities() const = 0;
    virtual void OnUpdateStatus(uint32_t wParam, uint32_t lParam) = 0;
    // False between the computer's suspend and its resume.
    virtual bool IsAwake() const = 0;
    virtual void OnGameEvent(GameEventKind event) = 0;
    // Frames from the audio-capture companion: up to 500 samples (full scale 1000), up to 6
    // band strengths (0-2000).
    virtual void OnAudioLevelFrame(std::span<const int32_t> frame) = 0;
    virtual void OnAudioBandFrame(std::span<const int32_t> bands) = 0;
    // The companion that sent frames left the bus: no more frames come from it.
    virtual void OnAudioCompanionGone() = 0;
};

}  // namespace vestra::bus
