// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "RecordingObserver.h"
#include "audio/AudioAnalyser.h"

namespace vestra::audio {
namespace {

// Sample i is amplitude × sin(2π × hz × i / kSampleRate), so each test tone is an exact sine at
// the analyser's rate.
std::vector<float> Sine(double hz, float amplitude, size_t count) {
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i /
                                                             AudioAnalyser::kSampleRate));
    }
    return samples;
}

// max_element returns the first maximum, so a tie goes to the lower band.
size_t Loudest(const std::vector<int32_t>& bands) {
    return static_cast<size_t>(std::max_element(bands.begin(), bands.end()) - bands.begin());
}

// Each tone is fed for four spectrum lengths so that at least one full spectrum is built, and only
// the latest band set is checked. At amplitude 0.5 the expected level is 2000 × 54 / 60 = 1800,
// with 40 either way.
TEST(AudioAnalyserTest, EachToneLightsItsOwnBand) {
    const struct {
        double hz;
        size_t band;
    } cases[] = {{60, 0}, {200, 1}, {500, 2}, {1000, 3}, {3000, 4}, {10000, 5}};
    for (const auto& tone : cases) {
        test::RecordingObserver observer;
        AudioAnalyser analyser(observer);
        analyser.Feed(Sine(tone.hz, 0.5f, 4 * AudioAnalyser::kSpectrumSize));
        const auto bands = observer.TakeBands();
        ASSERT_FALSE(bands.empty());
        EXPECT_EQ(Loudest(bands.back()), tone.band) << tone.hz << " Hz";
        // -6 dBFS on a 60 dB scale of 2000.
        EXPECT_NEAR(bands.back()[tone.band], 1800, 40) << tone.hz << " Hz";
    }
}

TEST(AudioAnalyserTest, FramesEvery500SamplesHoldTheSamplesAndSilenceGivesZeros) {
    test::RecordingObserver observer;
    AudioAnalyser analyser(observer);
    std::vector<float> ramp(kLevelFrameSize);
    // Sample i is (i - 250) / 250, so i = 0 gives -1, i = 250 gives 0 and i = 499 gives 249/250.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = (static_cast<float>(i) - 250.0f) / 250.0f;
    // 499 samples make no frame; the next sample completes the first one.
    analyser.Feed(std::span(ramp).first(499));
    EXPECT_TRUE(observer.TakeLevels().empty());
    analyser.Feed(std::span(ramp).subspan(499));
    const auto levels = observer.TakeLevels();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0][0], -kLevelFullScale);
    EXPECT_EQ(levels[0][250], 0);
    EXPECT_EQ(levels[0][499], 996);

    // After enough silence to fill the spectrum, every value is 0.
    analyser.Feed(std::vector<float>(3 * AudioAnalyser::kSpectrumSize, 0.0f));
    EXPECT_EQ(observer.TakeBands().back(), std::vector<int32_t>(kBandCount, 0));
    EXPECT_EQ(observer.TakeLevels().back(), std::vector<int32_t>(kLevelFrameSize, 0));
}

}  // namespace
}  // namespace vestra::audio
