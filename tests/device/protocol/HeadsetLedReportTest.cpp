// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "device/protocol/HeadsetLedReport.h"

namespace vestra::protocol {
namespace {

TEST(HeadsetLedReportTest, ReportsFollowTheRegisterOrderAndCapAt247) {
    std::vector<KeyColour> leds(kHeadsetLedCount);
    leds[0] = {255, 255, 255, 255};
    leds[8] = {128, 64, 0, 128};
    const auto reports = BuildHeadsetLedReports(leds);
    // Each colour uses two registers per bank: the first holds LEDs 0 to 6 and the second LEDs 7
    // to 12. Both banks repeat the same order, so report 1 is red of LEDs 7 to 12 and report 5 is
    // green of the same LEDs.
    const uint8_t order[][2] = {{0x22, 0xAA}, {0x22, 0xAD}, {0x44, 0xAA}, {0x44, 0xAD},
                                {0x22, 0xAB}, {0x22, 0xAE}, {0x44, 0xAB}, {0x44, 0xAE},
                                {0x22, 0xAC}, {0x22, 0xAF}, {0x44, 0xAC}, {0x44, 0xAF}};
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].reportId, 0xFF);
        EXPECT_EQ(reports[i].bank, order[i][0]) << i;
        EXPECT_EQ(reports[i].reg, order[i][1]) << i;
        if (i % 2) {
            EXPECT_EQ(reports[i].values[6], 0) << "LEDs 7-12 take six values";
        }
    }
    EXPECT_EQ(reports[0].values[0], 247);  // (255 × 255) >> 8 = 254, capped
    EXPECT_EQ(reports[1].values[1], 64);   // LED 8, red: (128 × 128) >> 8
    EXPECT_EQ(reports[5].values[1], 32);   // LED 8, green
    // 200 × 255 = 51000, and shifted right by 8 that gives 199. This is below the 247 cap, so it
    // passes unchanged.
    EXPECT_EQ(HeadsetLedValue(200, 255), 199);
}

}  // namespace
}  // namespace vestra::protocol
