// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio/AudioFrameReducer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace vestra::audio {

AudioFrameReducer::AudioFrameReducer(LevelSink levels, BandSink bands)
    : m_levelSink(std::move(levels)), m_bandSink(std::move(bands)) {}

void AudioFrameReducer::OnLevelFrame(std::span<const int32_t> frame) {
    // Starting from the previous frame, positions a short frame does not reach show no change.
    std::array<int32_t, kLevelFrameSize> current = m_previous;
    std::copy_n(frame.begin(), std::min(frame.size(), current.size()), current.begin());
    std::array<int64_t, kLevelFrameSize> change{};
    for (size_t i = 0; i < kLevelFrameSize; ++i) {
        // Widened to 64 bits, so even values far outside ±1000 cannot overflow the difference.
        change[i] = std::llabs(int64_t{current[i]} - m_previous[i]);
    }
    m_previous = current;

    for (size_t group = 0; group < kGroupCount; ++group) {
        const std::span<const int64_t> values(change.data() + group * kGroupSize, kGroupSize);
        int64_t sum = 0;
        for (int64_t value : values) sum += value;
        // Groups of 20 samples; integer division truncates toward zero.
        const int64_t mean = sum / static_cast<int64_t>(kGroupSize);
        int64_t squares = 0;
        for (int64_t value : values) squares += (value - mean) * (value - mean);
        m_means[group] = static_cast<int32_t>(mean);
        m_deviations[group] = static_cast<int32_t>(
            std::sqrt(static_cast<double>(squares / static_cast<int64_t>(kGroupSize - 1))));
    }

    // Means and deviations are updated every frame, but the sink gets the means only on frames 3,
    // 6, 9 and so on.
    if (++m_framesSinceDelivery < kFramesPerDelivery) return;
    m_framesSinceDelivery = 0;
    std::array<int32_t, kLevelFrameSize> levels{};
    std::copy(m_means.begin(), m_means.end(), levels.begin());
    if (m_levelSink) m_levelSink(levels);
}

void AudioFrameReducer::OnBandFrame(std::span<const int32_t> bands) {
    if (m_bandSink) m_bandSink(bands.first(std::min(bands.size(), kBandCount)));
}

void AudioFrameReducer::Reset() {
    m_previous.fill(0);
    m_means.fill(0);
    m_deviations.fill(0);
    m_framesSinceDelivery = 0;
    const std::array<int32_t, kLevelFrameSize> silence{};
    if (m_levelSink) m_levelSink(silence);
    // Both sinks get silence at once: 500 zero levels and 6 zero bands.
    if (m_bandSink) m_bandSink(std::span(silence).first(kBandCount));
}

}  // namespace vestra::audio
