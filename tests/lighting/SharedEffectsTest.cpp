// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "lighting/SharedEffects.h"

namespace vestra {
namespace {

// Builds a light record. The default colour 10, 20, 30 is what fixed-colour effects are expected
// to show.
profile::LightInfoRecord Light(uint8_t brightness, uint8_t speed, uint8_t direction,
                               uint8_t multiColor, Rgb colour = {10, 20, 30}) {
    // Value-initialised, so fields the helper does not set are zero.
    profile::LightInfoRecord light{};
    light.brightness = brightness;
    light.speed = speed;
    light.direction = direction;
    light.multiColor = multiColor;
    light.red = colour.red;
    light.green = colour.green;
    light.blue = colour.blue;
    return light;
}

// True when every key matches on all four channels, and also true for an empty list.
bool AllEqual(const std::vector<KeyColour>& keys, KeyColour expected) {
    for (const KeyColour& key : keys) {
        if (key.red != expected.red || key.green != expected.green || key.blue != expected.blue ||
            key.brightness != expected.brightness) {
            return false;
        }
    }
    return true;
}

// Forwards, the phase becomes phase + step in byte arithmetic, and 0 if that reaches the period.
// Backwards, it becomes phase − step, and period − step if that byte is at or above the period.
// For example, 0 − 1 wraps to 255, which is not below 128, so the result is 127.
TEST(SharedEffectsTest, StepPhaseWrapsWithinThePeriod) {
    struct Case {
        uint8_t direction, period, phase, step, expected;
    };
    // In the last case 255 + 2 wraps to 1, which is below 250, so it stands.
    const Case cases[] = {
        {0, 128, 0, 1, 127},                                              // backwards from 0
        {0, 128, 5, 1, 4},   {1, 128, 126, 1, 127}, {1, 128, 127, 1, 0},  // forwards past the end
        {1, 192, 191, 1, 0}, {0, 52, 1, 2, 50},  // backwards past 0 restarts at period - step
        {1, 96, 150, 1, 0},                      // a phase left over from a longer period restarts
        {0, 96, 150, 1, 95}, {1, 250, 255, 2, 1},  // byte arithmetic wraps at 256
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepPhase(c.direction, c.period, c.phase, c.step), c.expected)
            << int(c.direction) << " " << int(c.period) << " " << int(c.phase);
    }
}

// Rule 0 loses 40 from 128 up, 30 from 64 to 127, 15 from 32 to 63 and 8 from 17 to 31. At 16 and
// 1 it loses 1, and 0 stays 0. For example, 127 − 30 = 97.
TEST(SharedEffectsTest, FadeRulesDimByBandsOfIntensity) {
    struct Case {
        uint8_t rule, intensity, expected;
    };
    // The last rule-29 case starts at 3 and ends at 0.
    const Case cases[] = {
        {0, 255, 215},
        {0, 128, 88},
        {0, 127, 97},
        {0, 64, 34},
        {0, 63, 48},
        {0, 32, 17},
        {0, 31, 23},
        {0, 17, 9},
        {0, 16, 15},
        {0, 1, 0},
        {0, 0, 0},
        // Every other rule but 29 loses 10 instead of 15 between 32 and 63.
        {7, 63, 53},
        {7, 32, 22},
        {21, 255, 215},
        {10, 20, 12},
        {25, 1, 0},
        // The audio rule loses 5 to 45.
        {29, 255, 210},
        {29, 191, 161},
        {29, 100, 80},
        {29, 40, 30},
        {29, 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FadeIntensity(c.rule, c.intensity), c.expected)
            << "rule " << int(c.rule) << " at " << int(c.intensity);
    }
}

// Level 2 shows as 135. Multi-colour is off, so the record's colour stays fixed while the
// brightness follows the curve.
TEST(SharedEffectsTest, BreathingWithFixedColourFollowsTheCurve) {
    profile::LightInfoRecord light = Light(2, 4, 1, 0);  // level 2 = 135
    EffectState state;
    std::vector<KeyColour> keys(5);
    // Running 130 steps carries the phase past 127, so the wrap back to 0 is checked as well.
    for (int step = 1; step <= 130; ++step) {
        RunSharedEffect(SharedEffect::Breathing, light, state, 0, keys);
        // At speed 4 each call moves the phase by one. Step 128 gives phase 0.
        uint8_t phase = step % 128;
        ASSERT_EQ(state.phase, phase);
        ASSERT_TRUE(AllEqual(keys, {10, 20, 30, uint8_t(135 * kBreathingCurve[phase] / 256)}))
            << "step " << step;
    }
}

// The direction is backwards, so the first step wraps from 0 to 127. The hue moves by 16 each time
// the phase comes back down to 0.
TEST(SharedEffectsTest, BreathingWithMultiColourMovesAlongTheWheelEachBreath) {
    profile::LightInfoRecord light = Light(4, 4, 0, 1);
    EffectState state;
    std::vector<KeyColour> keys(3);
    RunSharedEffect(SharedEffect::Breathing, light, state, 0, keys);  // backwards: 0 -> 127
    EXPECT_EQ(state.phase, 127);
    EXPECT_EQ(state.colourIndex, 0);
    for (int i = 0; i < 127; ++i) RunSharedEffect(SharedEffect::Breathing, light, state, 0, keys);
    EXPECT_EQ(state.phase, 0);
    EXPECT_EQ(state.colourIndex, 16);
    EXPECT_EQ(keys[0].red, kHueWheel[16].red);
    EXPECT_EQ(keys[0].green, kHueWheel[16].green);
    // Phase 0 is the dark end of the curve.
    EXPECT_EQ(keys[0].brightness, 0);

    // The index reaches 192 (red again, from the wheel's copy) and only then restarts.
    state.colourIndex = 176;
    // Phase 1 makes the next backwards step land on 0, where the colour index moves on by 16.
    state.phase = 1;
    RunSharedEffect(SharedEffect::Breathing, light, state, 0, keys);
    EXPECT_EQ(state.colourIndex, 192);
    state.phase = 1;
    // 192 + 16 goes past the wheel, so the index restarts at 0 instead of reaching 208.
    RunSharedEffect(SharedEffect::Breathing, light, state, 0, keys);
    EXPECT_EQ(state.colourIndex, 0);
}

TEST(SharedEffectsTest, BasicColourEffectsCycleThroughFourColours) {
    // Forwards at speed 0, so phase 127 wraps to 0 on the next call and the colour index moves on.
    profile::LightInfoRecord light = Light(4, 0, 1, 1);
    EffectState state;
    state.phase = 127;
    state.colourIndex = 3;
    std::vector<KeyColour> keys(2);
    // Index 3 is the last of the four basic colours, so the step wraps it to 0. The phase is 0, so
    // the brightness is 0.
    RunSharedEffect(SharedEffect::BasicBreathing, light, state, 0, keys);
    EXPECT_EQ(state.colourIndex, 0);
    EXPECT_TRUE(AllEqual(keys, {0, 255, 180, 0}));

    // An index left over from a hue effect is no basic colour: it shows the first one.
    state.colourIndex = 100;
    // Phase 10 is far from the wrap, so this call only shows the colour and does not advance the
    // index.
    state.phase = 10;
    RunSharedEffect(SharedEffect::BasicBreathing, light, state, 0, keys);
    EXPECT_EQ(keys[0].blue, 180);
}

// Speed 2 toggles after 18 × 200 ms. Each interval is counted from the last toggle time kept in
// lastBlinkMs.
TEST(SharedEffectsTest, BlinkAtSpeedTwoTogglesEvery3600Ms) {
    profile::LightInfoRecord light = Light(1, 2, 1, 0);
    EffectState state;
    state.lastBlinkMs = 10000;
    std::vector<KeyColour> keys(4);
    // 3599 ms after the last toggle is too early, so the light stays off.
    RunSharedEffect(SharedEffect::Blink, light, state, 13599, keys);
    EXPECT_FALSE(state.blinkOn);
    EXPECT_TRUE(AllEqual(keys, {0, 0, 0, 0}));
    // The toggle to lit moves the phase on by 16 and shows the record's colour at level 1, which
    // is 80.
    RunSharedEffect(SharedEffect::Blink, light, state, 13600, keys);
    EXPECT_TRUE(state.blinkOn);
    EXPECT_EQ(state.phase, 16);
    EXPECT_TRUE(AllEqual(keys, {10, 20, 30, 80}));
    // The next interval counts from 13600, so 17199 is still inside it.
    RunSharedEffect(SharedEffect::Blink, light, state, 17199, keys);
    EXPECT_TRUE(state.blinkOn);
    RunSharedEffect(SharedEffect::Blink, light, state, 17200, keys);
    EXPECT_FALSE(state.blinkOn);
    EXPECT_TRUE(AllEqual(keys, {0, 0, 0, 0}));

    // With multi-colour the lit phase shows the hue the toggle moved to.
    light.multiColor = 1;
    // 176 + 16 reaches 192, which restarts at 0.
    state.phase = 176;
    RunSharedEffect(SharedEffect::Blink, light, state, 20800, keys);
    EXPECT_EQ(state.phase, 0);
    EXPECT_TRUE(AllEqual(keys, {255, 1, 0, 80}));
}

// Static shows the record's colour at level 3, which is 195, on every key.
TEST(SharedEffectsTest, StaticSpectrumAndOffFillEveryLight) {
    profile::LightInfoRecord light = Light(3, 0, 1, 0, {1, 2, 3});
    EffectState state;
    std::vector<KeyColour> keys(6);
    RunSharedEffect(SharedEffect::Static, light, state, 0, keys);
    EXPECT_TRUE(AllEqual(keys, {1, 2, 3, 195}));

    state.phase = 95;
    // Spectrum ignores the record's colour and shows a wheel hue at the same level.
    RunSharedEffect(SharedEffect::Spectrum, light, state, 0, keys);
    EXPECT_TRUE(AllEqual(keys, {0, 248, 255, 195}));

    // Off clears every key, brightness included, whatever the level.
    RunSharedEffect(SharedEffect::Off, light, state, 0, keys);
    EXPECT_TRUE(AllEqual(keys, {0, 0, 0, 0}));
}

}  // namespace
}  // namespace vestra
