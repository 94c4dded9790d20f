// SPDX-License-Identifier: GPL-2.0-or-later
// Turns level and band frames into the keyboard's audio inputs: per frame the change of every
// sample since the previous frame, its 25 group means and deviations; every third frame the
// means go to the keyboard, band frames go at once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "audio/AudioFrames.h"

namespace vestra::audio {

class AudioFrameReducer {
public:
    static constexpr size_t kGroupCount = 25;
    static constexpr size_t kGroupSize = kLevelFrameSize / kGroupCount;
    static constexpr int kFramesPerDelivery = 3;

    // levels: 500 entries, the 25 means first and zeros after; bands: as received.
    using LevelSink = std::function<void(std::span<const int32_t> levels)>;
    using BandSink = std::function<void(std::span<const int32_t> bands)>;

    AudioFrameReducer(LevelSink levels, BandSink bands);

    // Up to 500 values; positions a short frame does not reach keep their previous value.
    void OnLevelFrame(std::span<const int32_t> frame);
    // Up to 6 values; more are cut.
    void OnBandFrame(std::span<const int32_t> bands);
    // Frames stop (the companion left, the capture stopped): start again from silence.
    void Reset();

    const std::array<int32_t, kGroupCount>& Means() const { return m_means; }
    const std::array<int32_t, kGroupCount>& Deviations() const { return m_deviations; }

private:
    LevelSink m_levelSink;
    BandSink m_bandSink;
    std::array<int32_t, kLevelFrameSize> m_previous{};
    std::array<int32_t, kGroupCount> m_means{};
    std::array<int32_t, kGroupCount> m_deviations{};
    int m_framesSinceDelivery = 0;
};

}  // namespace vestra::audio
