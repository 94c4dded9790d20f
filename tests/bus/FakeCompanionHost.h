// SPDX-License-Identifier: GPL-2.0-or-later
// A program as the companion bus sees it: records what the bus asks of it.
#pragma once

#include <vector>

#include "bus/CompanionBus.h"

namespace vestra::test {

class FakeCompanionHost : public bus::CompanionHost {
public:
    // The real window announces every change of its flag; so does this one, once attached.
    void Attach(bus::CompanionBus& bus) { m_bus = &bus; }

    bus::LightControl CurrentLightControl() const override { return light; }
    void SetLightControl(bus::LightControl control) override {
        light = control;
        if (m_bus) m_bus->AnnounceLightControl(control);
    }
    std::vector<bus::DeviceIdentity> DeviceIdentities() const override { return identities; }
    void OnUpdateStatus(uint32_t wParam, uint32_t lParam) override {
        updateStatus.push_back({wParam, lParam});
    }
    bool IsAwake() const override { return awake; }
    void OnGameEvent(bus::GameEventKind event) override { gameEvents.push_back(event); }
    void OnAudioLevelFrame(std::span<const int32_t> frame) override {
        levelFrames.emplace_back(frame.begin(), frame.end());
    }
    void OnAudioBandFrame(std::span<const int32_t> bands) override {
        bandFrames.emplace_back(bands.begin(), bands.end());
    }
    void OnAudioCompanionGone() override { ++companionGone; }

    bus::LightControl light = bus::LightControl::Driving;
    std::vector<bus::DeviceIdentity> identities;
    std::vector<std::pair<uint32_t, uint32_t>> updateStatus;
    bool awake = true;
    std::vector<bus::GameEventKind> gameEvents;
    std::vector<std::vector<int32_t>> levelFrames;
    std::vector<std::vector<int32_t>> bandFrames;
    int companionGone = 0;

private:
    bus::CompanionBus* m_bus = nullptr;
};

}  // namespace vestra::test
