// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "device/model/MouseDpi.h"

namespace vestra::test {
using namespace vestra::model;
namespace {

// A scale with minimum 50 and slider end 290 whose sensor is not kStepIndexSensor.
DpiScale Ordinary() {
    return DpiScale{0x0D43, 50, 50, 290};
}

DpiScale StepIndexSensor() {
    return DpiScale{protocol::kStepIndexSensor, 50, 100, 290};
}

// Positions 0–199 step 50 DPI from 50 up to 10000. From 200 on each position adds 100, with 200
// itself at 10000, so 290 gives 10000 + 90 × 100 = 19000.
TEST(MouseDpi, SliderScaleIsFineTo10000ThenCoarse) {
    struct Case {
        int position;
        uint16_t dpi;
    };
    for (Case c : {Case{0, 50}, Case{1, 100}, Case{199, 10000}, Case{200, 10000}, Case{201, 10100},
                   Case{290, 19000}}) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(SliderToDpi(c.position), c.dpi);
    }
}

TEST(MouseDpi, SliderPositionOfAStageValueRoundTripsTheScale) {
    const DpiScale scale = Ordinary();
    // 200 is left out because it shares 10000 with 199, and DpiToSlider gives 199 for that value.
    for (int position : {0, 15, 198, 199, 201, 250, 290}) {
        SCOPED_TRACE(position);
        EXPECT_EQ(DpiToSlider(SliderToDpi(position), scale), position);
    }
    EXPECT_EQ(DpiToSlider(10000, scale), 199);  // 10000 is shown on the fine part
    EXPECT_EQ(DpiToSlider(20, scale), 0);       // below the minimum
    EXPECT_EQ(DpiToSlider(30000, scale), 290);  // beyond the slider's end
}

TEST(MouseDpi, EditTextIsParsedRoundedAndRaisedToTheMinimum) {
    struct Case {
        const char* text;
        uint16_t minimum;
        uint16_t value;
    };
    // Above 10000 values round down to 100 (12345 → 12300, 10099 → 10000), below it to 50 (9999 →
    // 9950). Empty or non-numeric text gives the minimum, and leading digits are read ("800dpi" →
    // 800). Values are raised to the minimum and capped at 19000.
    for (Case c :
         {Case{"12345", 50, 12300}, Case{"9999", 50, 9950}, Case{"10000", 50, 10000},
          Case{"10099", 50, 10000}, Case{"", 50, 50}, Case{"", 100, 100}, Case{"30", 50, 50},
          Case{"abc", 50, 50}, Case{"800dpi", 50, 800}, Case{"99999999999", 50, 19000}}) {
        SCOPED_TRACE(c.text);
        DpiScale scale = Ordinary();
        scale.minimum = c.minimum;
        EXPECT_EQ(ParseStageEdit(c.text, scale), c.value);
        EXPECT_EQ(StageEditText(c.value, scale), std::to_string(c.value));
    }
}

TEST(MouseDpi, StepIndexSensorStoresStepIndexesAndShowsTheirDpi) {
    // Stored values are step indexes. 1600 → (1600 − 100) / 50 = 30. Above index 48 each index is
    // 200 DPI, so 5300 → 48 + 2800 / 200 = 62. 2650 rounds down to 48 and is shown as 2500.
    const DpiScale scale = StepIndexSensor();
    struct Case {
        const char* text;
        uint16_t index;
        const char* shown;
    };
    // Step 50 from 100 up to index 48 (2500 DPI), then 200 DPI per index.
    for (Case c : {Case{"100", 0, "100"}, Case{"1600", 30, "1600"}, Case{"2500", 48, "2500"},
                   Case{"2650", 48, "2500"}, Case{"2700", 49, "2700"}, Case{"5300", 62, "5300"},
                   Case{"", 0, "100"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseStageEdit(c.text, scale), c.index);
        EXPECT_EQ(StageEditText(c.index, scale), c.shown);
    }
}

TEST(MouseDpi, OutOfRangeChoicesSelectTheFirstOption) {
    // Out-of-range choices fall back to index 0; valid ones pass through unchanged.
    EXPECT_EQ(PollingOption(7), 0);
    EXPECT_EQ(PollingOption(-1), 0);
    EXPECT_EQ(PollingOption(4), 4);
    EXPECT_EQ(SensorHeightItem(3), 0);
    EXPECT_EQ(SensorHeightItem(2), 2);
}

TEST(MouseDpi, SwitchingStagesOffOneByOneKeepsTheLastOne) {
    std::vector<profile::DpiStage> stages(4, profile::DpiStage{1, 0, {}, {}, 0, 0, 0});
    const int selected = 3;
    // The selected stage cannot be switched off. Stages 0–2 can, since stage 3 stays on.
    EXPECT_FALSE(CanDisableStage(stages, selected, 3));  // the selected stage is locked
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(CanDisableStage(stages, selected, n));
        stages[n].active = 0;
    }
    stages[3].active = 1;
    // With only stage 1 left on and another stage selected, stage 1 is locked too.
    stages = std::vector<profile::DpiStage>(4, profile::DpiStage{0, 0, {}, {}, 0, 0, 0});
    stages[1].active = 1;
    // Stage 1 is the only stage on, so it is locked even though stage 0 is selected. Stage 2 is
    // already off, so it may be switched off.
    EXPECT_FALSE(CanDisableStage(stages, 0, 1));
    EXPECT_TRUE(CanDisableStage(stages, 0, 2));  // already off
}

}  // namespace
}  // namespace vestra::test
