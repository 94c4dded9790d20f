// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "lighting/KeyboardEffects.h"

namespace vestra {
namespace {

// Builds a light record at brightness level 4 and speed level 4, carrying the colour that
// fixed-colour modes show.
profile::LightInfoRecord Light(uint8_t mode, uint8_t multiColor, uint8_t direction,
                               Rgb colour = {100, 50, 25}) {
    profile::LightInfoRecord light{};
    light.mode = mode;
    light.brightness = 4;  // brightness 255
    light.speed = 4;
    light.direction = direction;
    light.multiColor = multiColor;
    light.red = colour.red;
    light.green = colour.green;
    light.blue = colour.blue;
    return light;
}

::testing::AssertionResult KeyIs(const std::vector<KeyColour>& keys, int key, Rgb colour,
                                 int brightness) {
    const KeyColour& k = keys[key];
    if (k.red == colour.red && k.green == colour.green && k.blue == colour.blue &&
        k.brightness == brightness) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "key " << key << " is (" << int(k.red) << "," << int(k.green) << "," << int(k.blue)
           << ") at " << int(k.brightness) << ", expected (" << int(colour.red) << ","
           << int(colour.green) << "," << int(colour.blue) << ") at " << brightness;
}

// Each test gets effects built with random start 7 and a zeroed frame of kKeyPositions entries.
class KeyboardEffectsTest : public ::testing::Test {
protected:
    void Run(const profile::LightInfoRecord& light, int steps = 1) {
        // Time is always passed as 0, so the animation advances only by the number of steps.
        for (int i = 0; i < steps; ++i) effects.Step(light, 0, keys);
    }

    KeyboardEffects effects{7};
    std::vector<KeyColour> keys = std::vector<KeyColour>(kKeyPositions);
};

TEST_F(KeyboardEffectsTest, HorizontalWaveGivesEachColumnTheHueSevenOnFromTheLast) {
    profile::LightInfoRecord light = Light(kModeHorizontalWave, 1, 0);
    effects.SelectMode(kModeHorizontalWave);
    Run(light);  // backwards from 0: phase 191, so column 0 has hue 192, which is 0
    EXPECT_TRUE(KeyIs(keys, 120, kHueWheel[0], 255));    // column 0
    EXPECT_TRUE(KeyIs(keys, 21, kHueWheel[7], 255));     // column 1
    EXPECT_TRUE(KeyIs(keys, 106, kHueWheel[14], 255));   // column 2
    // Column 22 is 22 × 7 = 154 hues on from column 0's hue 0.
    EXPECT_TRUE(KeyIs(keys, 131, kHueWheel[154], 255));  // column 22

    Run(light);  // phase 190: column 0 at 191, then the hue wraps round the wheel
    EXPECT_TRUE(KeyIs(keys, 124, {255, 0, 0}, 255));
    EXPECT_TRUE(KeyIs(keys, 63, kHueWheel[6], 255));
    EXPECT_TRUE(KeyIs(keys, 0, kHueWheel[13], 255));
    EXPECT_TRUE(KeyIs(keys, 41, kHueWheel[153], 255));
    EXPECT_TRUE(KeyIs(keys, 150, {0, 0, 0}, 0));  // off the grid
}

TEST_F(KeyboardEffectsTest, HorizontalWaveWithFixedColourDimsAlongTheHalfCurve) {
    // multiColor 0 shows the record's fixed colour and moves brightness along the half curve
    // instead of the hue.
    profile::LightInfoRecord light = Light(kModeHorizontalWave, 0, 1);
    effects.SelectMode(kModeHorizontalWave);
    Run(light);  // phase 1: column 0 at index 2, column 13 at 93, column 14 wraps to 4
    const Rgb fixed{100, 50, 25};
    // Brightness is 255 times the curve entry divided by 256, truncated by integer division.
    EXPECT_TRUE(KeyIs(keys, 121, fixed, 255 * kHalfBreathingCurve[2] / 256));
    EXPECT_TRUE(KeyIs(keys, 10, fixed, 255 * kHalfBreathingCurve[93] / 256));
    EXPECT_TRUE(KeyIs(keys, 11, fixed, 255 * kHalfBreathingCurve[4] / 256));
    // Pins the truncated result for one entry as a plain number.
    EXPECT_EQ(keys[11].brightness, 32);
}

// No SelectMode call here: the mode in the light record passed to Step is enough for this effect.
TEST_F(KeyboardEffectsTest, VerticalWaveStepsTheHueByRow) {
    profile::LightInfoRecord light = Light(kModeVerticalWave, 1, 0);
    Run(light, 2);  // phase 190: row 0 at 191, row 1 at 23, then 47, 71, 95, 119
    EXPECT_TRUE(KeyIs(keys, 0, kHueWheel[191], 255));
    EXPECT_TRUE(KeyIs(keys, 22, kHueWheel[23], 255));
    EXPECT_TRUE(KeyIs(keys, 131, kHueWheel[119], 255));
}

TEST_F(KeyboardEffectsTest, MarqueeHitsTravelAlongTheRowOnly) {
    profile::LightInfoRecord light = Light(kModeReactiveMarquee, 0, 1);
    effects.SelectMode(kModeReactiveMarquee);
    const Rgb fixed{100, 50, 25};
    effects.OnKeyHit(52, KeyAction::Press);  // column 11, row 2
    Run(light);
    for (int key : {52, 51, 53}) EXPECT_TRUE(KeyIs(keys, key, fixed, 214));  // 255 faded to 215
    // Keys off the hit's row and keys two columns away stay dark after the first step.
    for (int key : {31, 73, 50, 54}) EXPECT_TRUE(KeyIs(keys, key, fixed, 0));
    Run(light);
    for (int key : {50, 54}) EXPECT_TRUE(KeyIs(keys, key, fixed, 214));
    // The three keys lit first fade by another 40 on the second step, 214 to 174, while the hit
    // spreads one column further out.
    for (int key : {51, 52, 53}) EXPECT_TRUE(KeyIs(keys, key, fixed, 174));
    EXPECT_TRUE(KeyIs(keys, 31, fixed, 0));
}

TEST_F(KeyboardEffectsTest, ReactiveModesChooseTheirKeyEventAndSpread) {
    struct Case {
        uint8_t mode;
        KeyAction action;
        std::vector<int> lit;
        std::vector<int> dark;
    };
    // Fade reacts only to presses and Release only to releases; only hue spread reaches keys
    // outside the hit's row.
    const Case cases[] = {
        {kModeReactiveFade, KeyAction::Press, {52}, {51, 53, 31, 73}},
        {kModeReactiveFade, KeyAction::Release, {}, {52}},
        {kModeReactiveRelease, KeyAction::Release, {52}, {51, 53}},
        {kModeReactiveRelease, KeyAction::Press, {}, {52}},
        {kModeReactiveHueSpread, KeyAction::Press, {52, 51, 53, 31, 73}, {50, 10}},
    };
    for (const Case& c : cases) {
        // A fresh effect and frame per case keep one case's hits from showing in the next.
        KeyboardEffects fresh(1);
        std::vector<KeyColour> frame(kKeyPositions);
        fresh.SelectMode(c.mode);
        fresh.OnKeyHit(52, c.action);
        fresh.OnKeyHit(200, c.action);  // no such position: ignored
        fresh.Step(Light(c.mode, 0, 1), 0, frame);
        for (int key : c.lit) EXPECT_GT(frame[key].brightness, 0) << int(c.mode) << " " << key;
        for (int key : c.dark) EXPECT_EQ(frame[key].brightness, 0) << int(c.mode) << " " << key;
    }
}

TEST_F(KeyboardEffectsTest, PulseModesStartWithoutAKeyHit) {
    effects.SelectMode(kModeReactivePulse);
    Run(Light(kModeReactivePulse, 0, 1));
    // The centre column's lights have moved one column out on either side.
    for (int key : {7, 30, 51, 72, 92, 109, 9, 32, 53, 74, 94, 110}) {
        EXPECT_GT(keys[key].brightness, 0) << key;
    }
    // Key 0 lies away from the centre column and is still dark after one step.
    EXPECT_EQ(keys[0].brightness, 0);
}

TEST_F(KeyboardEffectsTest, HueScrollStartsPositionsAThirdOfTheWheelApart) {
    effects.SelectMode(kModeHueScroll);
    Run(Light(kModeHueScroll, 0, 1));
    // Starting hues 0, 33, 66, 99, 132, 165, then 165 + 97 wraps to 6; each step adds 1.
    const int expected[] = {1, 34, 67, 100, 133, 166, 7};
    for (int key = 0; key < 7; ++key) EXPECT_TRUE(KeyIs(keys, key, kHueWheel[expected[key]], 255));
}

TEST_F(KeyboardEffectsTest, PresetStaticPicksItsHueByTheAreaMode) {
    // Area modes 1 to 3 pick their own hues; 0 and the out-of-range 9 both fall back to hue 174.
    const std::pair<uint8_t, int> cases[] = {{1, 25}, {2, 70}, {3, 95}, {0, 174}, {9, 174}};
    for (auto [areaMode, hue] : cases) {
        profile::LightInfoRecord light = Light(kModePresetStatic, 0, 1);
        light.zzccLedMode = areaMode;
        // Level 1 gives brightness 80; the same frame is reused, and each case's step overwrites
        // key 60.
        light.brightness = 1;
        Run(light);
        EXPECT_TRUE(KeyIs(keys, 60, kHueWheel[hue], 80)) << int(areaMode);
    }
}

TEST_F(KeyboardEffectsTest, CustomColoursKeepTheirColourAndTakeTheLevel) {
    // The frame is preset; this mode keeps each key's colour and replaces only its brightness, 30
    // for level 0.
    keys[3] = {9, 8, 7, 255};
    keys[169] = {1, 2, 3, 0};
    profile::LightInfoRecord light = Light(kModeCustomColours, 0, 1);
    light.brightness = 0;
    Run(light);
    EXPECT_TRUE(KeyIs(keys, 3, {9, 8, 7}, 30));
    EXPECT_TRUE(KeyIs(keys, 169, {1, 2, 3}, 30));
}

TEST_F(KeyboardEffectsTest, RippleRingsStartAtTheirOwnHuesAndPhases) {
    effects.SelectMode(kModeRipple);
    Run(Light(kModeRipple, 1, 1));
    // Ring 1 starts at hue 184 and phase 7; the step takes it to twinkle entry 8.
    EXPECT_TRUE(KeyIs(keys, kRippleGrid[1][0], kHueWheel[184], 255 * kTwinkleCurve[8] / 256));
    // The next key of ring 1 is 35 hues behind, 184 − 35 = 149, at the same twinkle brightness.
    EXPECT_TRUE(KeyIs(keys, kRippleGrid[1][1], kHueWheel[149], 255 * kTwinkleCurve[8] / 256));
    // Ring 3: 168, 133, 98, 63, 28, then 28 - 98 wraps to 186.
    EXPECT_EQ(keys[kRippleGrid[3][5]].red, kHueWheel[186].red);
    EXPECT_EQ(keys[kRippleGrid[3][5]].blue, kHueWheel[186].blue);
}

TEST_F(KeyboardEffectsTest, AudioLevelBarsRiseFromTheBottomRow) {
    // Only the background blue and foreground red are set; the rest of the record is zero.
    profile::AudioLightRecord audio{};
    audio.audioMode = static_cast<uint8_t>(AudioMode::LevelBarsRising);
    audio.backBlue = 10;
    audio.foreRed = 200;
    effects.SetAudioLight(audio);
    // Every entry but 3, 4 and 5 stays at zero level.
    std::vector<int32_t> levels(500, 0);
    levels[3] = 2000;   // full scale: the whole column
    levels[4] = 1000;   // half scale: the bottom three rows
    levels[5] = 99999;  // beyond full scale counts as full
    effects.FeedAudioLevels(levels);
    profile::LightInfoRecord light = Light(kModeAudio, 0, 1);
    // Level 2 gives brightness 135, for lit and background keys alike.
    light.brightness = 2;
    Run(light);
    for (int key : {1, 23, 44, 65, 85, 20, 66, 86, 107, 3, 126}) {
        EXPECT_TRUE(KeyIs(keys, key, {200, 0, 0}, 135)) << key;
    }
    // Keys the bars do not reach take the background colour at the same brightness.
    for (int key : {2, 24, 45, 0}) EXPECT_TRUE(KeyIs(keys, key, {0, 0, 10}, 135)) << key;
}

TEST_F(KeyboardEffectsTest, ExternalColourShowsOnEveryKey) {
    // The externally set colour is drawn in place of the record's own colour.
    effects.SetExternalColour({1, 2, 3});
    Run(Light(kModeExternalColour, 0, 1));
    EXPECT_TRUE(KeyIs(keys, 0, {1, 2, 3}, 255));
    EXPECT_TRUE(KeyIs(keys, 169, {1, 2, 3}, 255));
}

TEST_F(KeyboardEffectsTest, RandomEffectsRepeatForTheSameRandomStart) {
    // Same random start and the same calls must give identical frames; only red and brightness are
    // compared.
    KeyboardEffects a(42), b(42);
    std::vector<KeyColour> frameA(kKeyPositions), frameB(kKeyPositions);
    // The same pair runs both modes in turn, so the twinkle run starts from whatever state the
    // sparkle run left, equally in both.
    for (uint8_t mode : {kModeSparkle, kModeTwinkle}) {
        a.SelectMode(mode);
        b.SelectMode(mode);
        for (int i = 0; i < 50; ++i) {
            a.Step(Light(mode, 1, 1), 0, frameA);
            b.Step(Light(mode, 1, 1), 0, frameB);
        }
        for (size_t key = 0; key < kKeyPositions; ++key) {
            ASSERT_EQ(frameA[key].red, frameB[key].red) << int(mode) << " " << key;
            ASSERT_EQ(frameA[key].brightness, frameB[key].brightness) << int(mode) << " " << key;
        }
    }
}

// Results are ticks between steps: speed 0 gives 20 and speed 4 gives 2 for the wave, an
// out-of-range speed 77 acts like the fastest, and audio steps every 2 ticks even at speed 0.
TEST(KeyboardEffectsTimingTest, StepIntervalsByModeAndSpeed) {
    EXPECT_EQ(KeyboardEffects::StepInterval(kModeHorizontalWave, 0), 20u);
    EXPECT_EQ(KeyboardEffects::StepInterval(kModeHorizontalWave, 4), 2u);
    EXPECT_EQ(KeyboardEffects::StepInterval(kModeRain, 2), 8u);
    EXPECT_EQ(KeyboardEffects::StepInterval(kModeRain, 77), 2u);
    EXPECT_EQ(KeyboardEffects::StepInterval(kModeAudio, 0), 2u);
    EXPECT_EQ(KeyboardEffects::StepInterval(kModeExternalColour, 0), 2u);
    EXPECT_EQ(KeyboardEffects::StepInterval(kModeExternalColour, 3), 1u);
    // Modes without a generator return 0 whatever the speed.
    for (uint8_t idle : {0, 19, 31, 255}) EXPECT_EQ(KeyboardEffects::StepInterval(idle, 2), 0u);
}

// Every mode, with odd settings and a buffer shorter than the keyboard, stays inside its
// buffers; modes without a generator leave the colours alone.
TEST(KeyboardEffectsRobustnessTest, EveryModeRunsOnAnyBufferWithAnySettings) {
    // Buffers that are empty, shorter than the keyboard, exactly its size, and longer.
    for (size_t size : {size_t{0}, size_t{15}, kKeyPositions, size_t{300}}) {
        for (int mode = 0; mode <= 40; ++mode) {
            // The mode number doubles as the random start, so each mode runs a different sequence.
            KeyboardEffects effects(static_cast<uint32_t>(mode));
            effects.SelectMode(static_cast<uint8_t>(mode));
            std::vector<KeyColour> keys(size, KeyColour{1, 1, 1, 1});
            profile::AudioLightRecord audio{};
            audio.audioMode = static_cast<uint8_t>(mode % 9);
            audio.sevenColors = 1;
            effects.SetAudioLight(audio);
            // Levels include a negative value and values far beyond full scale; the same array
            // feeds both the levels and the bands.
            const int32_t levels[] = {-5, 700, 2000, 123456, 1500, 3};
            effects.FeedAudioLevels(levels);
            effects.FeedAudioBands(levels);
            for (int i = 0; i < 400; ++i) {
                profile::LightInfoRecord light =
                    Light(static_cast<uint8_t>(mode), i & 1, (i / 50) & 1);
                light.brightness = static_cast<uint8_t>(i % 7);
                light.speed = static_cast<uint8_t>(i % 9);
                light.zzccLedMode = static_cast<uint8_t>(i % 5);
                // Positions i × 37 mod 256 land both on and off the keyboard; two hits of every
                // three are presses.
                effects.OnKeyHit(static_cast<uint8_t>(i * 37 % 256),
                                 i % 3 ? KeyAction::Press : KeyAction::Release);
                // Time advances 500 per step, so time-driven modes move as well.
                effects.Step(light, static_cast<uint64_t>(i) * 500, keys);
            }
            // The buffer started at brightness 1, so any other value shows a generator-less mode
            // wrote to it.
            if (!KeyboardEffects::HasGenerator(static_cast<uint8_t>(mode))) {
                for (const KeyColour& key : keys) ASSERT_EQ(key.brightness, 1) << mode;
            }
        }
    }
}

}  // namespace
}  // namespace vestra
