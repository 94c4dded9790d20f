// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "audio/AudioFrameReducer.h"

namespace vestra::audio {
namespace {

class AudioFrameReducerTest : public ::testing::Test {
protected:
    // Level deliveries go to deliveries and band deliveries to bands_, each copied into its own
    // vector.
    AudioFrameReducer m_reducer{[this](std::span<const int32_t> levels) {
                                    deliveries.emplace_back(levels.begin(), levels.end());
                                },
                                [this](std::span<const int32_t> bands) {
                                    bands_.emplace_back(bands.begin(), bands.end());
                                }};
    std::vector<std::vector<int32_t>> deliveries;
    std::vector<std::vector<int32_t>> bands_;
};

// The change is measured against the previous frame, starting from silence: -700 gives 700, then
// 100 gives 800, then 100 again gives 0, and the third frame triggers one delivery.
TEST_F(AudioFrameReducerTest, MeansOfTheChangeGoOutEveryThirdFrame) {
    const std::vector<int32_t> loud(kLevelFrameSize, -700);
    const std::vector<int32_t> quiet(kLevelFrameSize, 100);
    m_reducer.OnLevelFrame(loud);   // change 700 from silence
    m_reducer.OnLevelFrame(quiet);  // change 800
    EXPECT_TRUE(deliveries.empty());
    m_reducer.OnLevelFrame(quiet);  // no change
    ASSERT_EQ(deliveries.size(), 1u);
    ASSERT_EQ(deliveries[0].size(), kLevelFrameSize);
    for (size_t i = 0; i < kLevelFrameSize; ++i) {
        // Only the first 25 entries carry group values; the rest of each delivery is 0.
        EXPECT_EQ(deliveries[0][i], 0) << "the third frame changed nothing, and past 25 all is 0";
    }
    // The frames fed are quiet, loud, quiet, so the delivered third frame changed by 800.
    for (int frame = 0; frame < 3; ++frame) m_reducer.OnLevelFrame(frame % 2 ? loud : quiet);
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[1][0], 800);
    EXPECT_EQ(deliveries[1][24], 800);
    EXPECT_EQ(deliveries[1][25], 0);
}

TEST_F(AudioFrameReducerTest, GroupMeanAndDeviationUseIntegerDivisions) {
    // Group 0 changes by 0..19: mean 190 / 20 = 9; squares 670 / 19 = 35, root 5. Group 1 by 20
    // everywhere: mean 20, deviation 0.
    std::vector<int32_t> frame(kLevelFrameSize, 0);
    std::iota(frame.begin(), frame.begin() + 20, 0);
    std::fill(frame.begin() + 20, frame.begin() + 40, -20);
    m_reducer.OnLevelFrame(frame);
    EXPECT_EQ(m_reducer.Means()[0], 9);
    EXPECT_EQ(m_reducer.Deviations()[0], 5);
    EXPECT_EQ(m_reducer.Means()[1], 20);
    EXPECT_EQ(m_reducer.Deviations()[1], 0);
    EXPECT_EQ(m_reducer.Means()[2], 0);
}

TEST_F(AudioFrameReducerTest, AShortFrameLeavesTheRestAsItWas) {
    m_reducer.OnLevelFrame(std::vector<int32_t>(kLevelFrameSize, 300));
    // The missing samples count as unchanged, so group 1's mean falls to 0, while group 0 changed
    // from 300 to 0.
    m_reducer.OnLevelFrame(std::vector<int32_t>(20, 0));  // only group 0 changes
    EXPECT_EQ(m_reducer.Means()[0], 300);
    EXPECT_EQ(m_reducer.Means()[1], 0);
}

// Bands pass straight through with only the first six kept; the level frame before the reset is
// only the first of three and gets no delivery of its own.
TEST_F(AudioFrameReducerTest, BandsGoAtOnceCutToSixAndResetSendsSilence) {
    const std::vector<int32_t> seven = {1, 2, 3, 4, 5, 6, 7};
    m_reducer.OnBandFrame(seven);
    ASSERT_EQ(bands_.size(), 1u);
    EXPECT_EQ(bands_[0], (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));

    m_reducer.OnLevelFrame(std::vector<int32_t>(kLevelFrameSize, 500));
    m_reducer.Reset();
    // The single delivery is the all-zero frame that the reset sends.
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0], std::vector<int32_t>(kLevelFrameSize, 0));
    EXPECT_EQ(bands_.back(), std::vector<int32_t>(kBandCount, 0));
    // After a reset the next frame is measured from silence again.
    m_reducer.OnLevelFrame(std::vector<int32_t>(kLevelFrameSize, 500));
    EXPECT_EQ(m_reducer.Means()[0], 500);
}

}  // namespace
}  // namespace vestra::audio
