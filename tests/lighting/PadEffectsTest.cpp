// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "lighting/PadEffects.h"

namespace vestra::test {
namespace {

// Number of lights the pad effects draw.
constexpr size_t kPadLights = 15;

// Light record with a fixed colour of 200, 100, 50 at brightness level 4.
profile::LightInfoRecord Light(uint8_t mode, uint8_t speed, uint8_t multiColor = 0) {
    profile::LightInfoRecord light{};
    light.mode = mode;
    light.brightness = 4;
    light.speed = speed;
    light.direction = 1;
    light.multiColor = multiColor;
    light.red = 200;
    light.green = 100;
    light.blue = 50;
    return light;
}

// One custom step, red at levels 4, shown for timeMs.
profile::LightStep Step(uint8_t mode, int32_t timeMs) {
    profile::LightStep step{};
    step.mode = mode;
    step.brightness = 4;
    step.speed = 4;
    step.red = 255;
    step.time = timeMs;
    return step;
}

TEST(PadEffectsTest, StepsComeAfterThePassesOfTheSpeed) {
    for (uint8_t speed = 0; speed < 5; ++speed) {
        PadEffects effects;
        std::array<KeyColour, kPadLights> lights{};
        int passes = 0;
        while (!effects.Pass(Light(kPadStatic, speed), 0, lights)) ++passes;
        // Pass returns true only on the pass that runs a step, so the false passes plus that one
        // must equal the entry for the speed.
        EXPECT_EQ(passes + 1, kPadStepPasses[speed]) << "speed " << int(speed);
        // Static mode at level 4 shows the record's colour at 255.
        EXPECT_EQ(lights[14], (KeyColour{200, 100, 50, 255}));
    }
}

// Light 3 and light 12 are one pair of the mirrored marquee; light 0 stands alone.
TEST(PadEffectsTest, MirroredMarqueeLightsPairsAlike) {
    for (uint8_t multiColor : {0, 1}) {
        PadEffects effects;
        std::array<KeyColour, kPadLights> lights{};
        bool litPairSeen = false;
        for (int run = 0; run < 40; ++run) {
            effects.RunMarquee(PadEffects::Marquee::Mirrored,
                               Light(kPadMirroredMarquee, 4, multiColor), lights);
            // Light k must match light 15 − k for k from 1 to 7, leaving light 0 unpaired.
            for (size_t k = 1; k <= 7; ++k) {
                ASSERT_EQ(lights[k], lights[kPadLights - k]) << "run " << run << " light " << k;
            }
            // Requires a lit pair at some point, so matching dark pairs alone cannot pass the
            // test.
            litPairSeen |= lights[3].brightness > 0;
        }
        EXPECT_TRUE(litPairSeen);
    }
}

TEST(PadEffectsTest, LightByLightMarqueeMovesOneLightAtATime) {
    PadEffects effects;
    std::array<KeyColour, kPadLights> lights{};
    // Every second run moves the head; the light it leaves fades.
    effects.RunMarquee(PadEffects::Marquee::LightByLight, Light(kPadMarquee, 4), lights);
    // After one run the head is on light 1 and the last light is still dark.
    EXPECT_GT(lights[1].brightness, 0);
    EXPECT_EQ(lights[14].brightness, 0);
    effects.RunMarquee(PadEffects::Marquee::LightByLight, Light(kPadMarquee, 4), lights);
    effects.RunMarquee(PadEffects::Marquee::LightByLight, Light(kPadMarquee, 4), lights);
    // Two runs later the head is on light 2, brighter than light 1, which is fading.
    EXPECT_GT(lights[2].brightness, lights[1].brightness);
}

TEST(PadEffectsTest, WaveStepsTheHueBySevenPerLightAroundTheWheel) {
    PadEffects effects;
    std::array<KeyColour, kPadLights> lights{};
    profile::LightInfoRecord light = Light(kPadWave, 4, 1);
    for (int i = 0; i < 189; ++i) effects.Wave(light, lights);  // phase 189: light 0 at hue 190
    EXPECT_EQ(lights[0], MakeKeyColour(HueColour(190), 255));
    EXPECT_EQ(lights[1], MakeKeyColour(HueColour(5), 255));  // 197 wraps to 5
    EXPECT_EQ(lights[2], MakeKeyColour(HueColour(12), 255));

    // Without multi-colour the half curve is stepped; its last entry wraps to the first.
    light.multiColor = 0;
    PadEffects plain;
    for (int i = 0; i < 94; ++i) plain.Wave(light, lights);  // phase 94: light 0 at index 95
    // Index 95 is the half curve's last entry; light 1 is at 95 + 7 = 102, which wraps by 96 to 6.
    EXPECT_EQ(lights[0].brightness, ScaleBrightness(255, kHalfBreathingCurve[95]));
    EXPECT_EQ(lights[1].brightness, ScaleBrightness(255, kHalfBreathingCurve[6]));
}

// Each step is shown for its own time, measured from when it became current, then the list
// starts again.
TEST(PadEffectsTest, CustomStepsAreShownForTheirTimes) {
    PadEffects effects;
    // Three steps of 1000, 500 and 2000 ms, starting at 10000 ms.
    effects.SetSteps({Step(1, 1000), Step(1, 500), Step(1, 2000)}, 10'000);
    std::array<KeyColour, kPadLights> lights{};
    const profile::LightInfoRecord custom = Light(kPadCustom, 0);
    std::vector<std::pair<uint64_t, size_t>> changes;
    size_t last = 0;
    // Polls every 2 ms for seven seconds, noting each change of step with its offset from the
    // start.
    for (uint64_t now = 10'000; now <= 10'000 + 7000; now += 2) {
        effects.Pass(custom, now, lights);
        if (effects.CurrentStep() != last) {
            last = effects.CurrentStep();
            changes.emplace_back(now - 10'000, last);
        }
    }
    // Changes at 1000, 1000 + 500 and 1500 + 2000; the 3500 ms cycle then repeats at 4500, 5000
    // and 7000.
    const std::vector<std::pair<uint64_t, size_t>> expected = {{1000, 1}, {1500, 2}, {3500, 0},
                                                               {4500, 1}, {5000, 2}, {7000, 0}};
    EXPECT_EQ(changes, expected);
}

TEST(PadEffectsTest, ModesOutsideTheTableAndAnEmptyListPlayDark) {
    PadEffects effects;
    std::array<KeyColour, kPadLights> lights{};
    lights.fill({9, 9, 9, 9});
    EXPECT_TRUE(IsPadCustomMode(0x77));
    // A custom-range mode with no steps loaded draws every light dark and reports its step at
    // once.
    EXPECT_TRUE(effects.Pass(Light(0x77, 0), 0, lights));
    EXPECT_EQ(lights[7], KeyColour{});

    // Step mode 5 runs the spectrum at its own, faster periods.
    profile::LightStep spectrumStep = Step(5, 100000);
    spectrumStep.direction = 1;
    // Starts the list at time 0; the pass counter starts at 1 and doubles as the time.
    effects.SetSteps({spectrumStep}, 0);
    std::array<KeyColour, kPadLights> spectrum{};
    int passes = 1;
    while (!effects.Pass(Light(kPadCustom, 0), passes, spectrum)) ++passes;
    // The step's speed is 4, so the step comes after that entry's passes and moves the spectrum by
    // one hue.
    EXPECT_EQ(passes, kPadSpectrumStepPasses[4]);
    EXPECT_EQ(spectrum[0], MakeKeyColour(HueColour(1), 255));
}

}  // namespace
}  // namespace vestra::test
