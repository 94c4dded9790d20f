// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "lighting/SyncLighting.h"
#include "support/DebugLogCapture.h"
#include "support/ManualClock.h"

namespace vestra {
namespace {

// Records every colour sent, in order. active is atomic because the loop thread that Start runs
// reads it.
class FakeTarget : public SyncLightingTarget {
public:
    bool IsSyncActive() override { return active; }
    void SendSyncColour(uint32_t colour) override { sent.push_back(colour); }

    std::atomic<bool> active{true};
    std::vector<uint32_t> sent;
};

// Every settings value carries the colour 10, 20, 30, so fixed-colour modes can be checked against
// it.
SyncLightSettings Settings(uint8_t mode, uint8_t brightness, uint8_t speed, uint8_t direction,
                           uint8_t multiColor) {
    SyncLightSettings settings;
    settings.mode = mode;
    settings.brightness = brightness;
    settings.speed = speed;
    settings.direction = direction;
    settings.multiColor = multiColor;
    settings.colour = {10, 20, 30};
    return settings;
}

// Takes an int so curve products such as 135 × curve / 256 can be passed straight in.
uint32_t Pack(Rgb colour, int brightness) {
    return SyncLighting::PackColour(colour, static_cast<uint8_t>(brightness));
}

// target and clock are declared before sync, so both are built before sync takes references to
// them.
class SyncLightingTest : public ::testing::Test {
protected:
    // Runs the loop as it asks to be woken, from startMs for durationMs.
    void Drive(uint64_t startMs, uint64_t durationMs) {
        // Each step jumps ahead by the delay RunPass asks for, but never by less than 1 ms, so a
        // zero or non-positive answer cannot stall the loop.
        for (uint64_t now = startMs; now <= startMs + durationMs;) {
            now += static_cast<uint64_t>(std::max(sync.RunPass(now), 1));
        }
    }

    FakeTarget target;
    test::ManualClock clock;
    SyncLighting sync{target, clock};
};

TEST_F(SyncLightingTest, ColourPacksRedGreenBlueAndBrightnessIntoOneWord) {
    // Red goes in the low byte, then green and blue, with brightness in the high byte.
    EXPECT_EQ(SyncLighting::PackColour({0x01, 0x02, 0x03}, 0x04), 0x04030201u);
    EXPECT_EQ(SyncLighting::PackColour({255, 0, 0}, 255), 0xFF0000FFu);
}

TEST_F(SyncLightingTest, BreathingWithFixedColourKeepsTheColourAndFollowsTheCurve) {
    sync.SetSettings(Settings(kSyncBreathing, 2, 4, 1, 0));  // level 135, a step per 7 ticks
    // The first pass only schedules the next one 14 ms later and sends nothing.
    EXPECT_EQ(sync.RunPass(1000), 14);
    EXPECT_TRUE(target.sent.empty());
    EXPECT_EQ(sync.RunPass(1014), 14);
    ASSERT_EQ(target.sent.size(), 1u);
    Drive(1028, 14 * 130);
    ASSERT_GE(target.sent.size(), 131u);
    for (size_t i = 0; i < 131; ++i) {
        // The direction is forwards, so the first colour sent is at position 1. Step 128 wraps to
        // position 0.
        int position = (i + 1) % 128;
        ASSERT_EQ(target.sent[i], Pack({10, 20, 30}, 135 * kBreathingCurve[position] / 256))
            << "step " << i + 1;
    }
}

TEST_F(SyncLightingTest, BreathingBackwardsGoesFromZeroToTheEndOfTheCurve) {
    SyncLightSettings settings = Settings(kSyncBreathing, 4, 0, 0, 0);
    // Called directly with time 0. Backwards, the position wraps from 0 to 127 and then counts
    // down.
    for (int i = 0; i < 10; ++i) sync.Step(settings, 0);  // 127, 126, … 118
    EXPECT_EQ(sync.Step(settings, 0), Pack({10, 20, 30}, 255 * kBreathingCurve[117] / 256));
    // The curve value at 117 is fixed here so the product above is checked against a known value.
    EXPECT_EQ(kBreathingCurve[117], 10);
}

// Forwards at speed 0 with multi-colour on. The hue moves by 16 only when the position wraps to 0,
// and the brightness is 0 at both position 127 and position 0.
TEST_F(SyncLightingTest, MultiColourBreathingMovesAlongTheWheelOncePerBreath) {
    SyncLightSettings settings = Settings(kSyncBreathing, 4, 0, 1, 1);
    uint32_t colour = 0;
    for (int i = 0; i < 127; ++i) colour = sync.Step(settings, 0);
    EXPECT_EQ(colour, Pack(kHueWheel[0], 0));                   // position 127
    EXPECT_EQ(sync.Step(settings, 0), Pack(kHueWheel[16], 0));  // position 0
    EXPECT_EQ(sync.Step(settings, 0), Pack(kHueWheel[16], 0));  // position 1: still the same
    for (int i = 0; i < 126; ++i) sync.Step(settings, 0);
    EXPECT_EQ(sync.Step(settings, 0), Pack(kHueWheel[32], 0));
}

TEST_F(SyncLightingTest, SteadyCycleAndOffModes) {
    // Steady ignores multi-colour and shows the fixed colour at level 1, which is 80.
    EXPECT_EQ(sync.Step(Settings(kSyncSteady, 1, 0, 0, 1), 0), Pack({10, 20, 30}, 80));
    SyncLightSettings cycle = Settings(kSyncColourCycle, 3, 0, 0, 0);
    // Each colour-cycle step moves one hue, so the first step already shows hue 1.
    EXPECT_EQ(sync.Step(cycle, 0), Pack(kHueWheel[1], 195));
    for (int i = 0; i < 190; ++i) sync.Step(cycle, 0);
    EXPECT_EQ(sync.Step(cycle, 0), Pack(kHueWheel[0], 195));  // 191, then back to 0
    // Off packs to zero whatever level is set.
    EXPECT_EQ(sync.Step(Settings(kSyncOff, 4, 0, 0, 0), 0), 0u);
}

TEST_F(SyncLightingTest, BlinkingTogglesAfterTheSpeedThresholdTimesTwoHundredMs) {
    // The first toggle turns the light on and moves the hue by 14 from 0.
    SyncLightSettings settings = Settings(kSyncBlinking, 4, 2, 1, 1);  // 18 × 200 ms
    EXPECT_EQ(sync.Step(settings, 3599), 0u);
    EXPECT_EQ(sync.Step(settings, 3600), Pack(kHueWheel[14], 255));
    EXPECT_EQ(sync.Step(settings, 7199), Pack(kHueWheel[14], 255));
    EXPECT_EQ(sync.Step(settings, 7200), 0u);
    settings.multiColor = 0;
    // With multi-colour off, the lit phase shows the fixed colour instead of a hue.
    EXPECT_EQ(sync.Step(settings, 10800), Pack({10, 20, 30}, 255));
}

TEST_F(SyncLightingTest, SendsNothingWhileInactiveOrInAModeThatRunsNothing) {
    sync.SetSettings(Settings(kSyncSteady, 4, 4, 1, 0));
    // With the target inactive, the loop asks to sleep until woken and sends nothing.
    target.active = false;
    EXPECT_EQ(sync.RunPass(1000), PacedThread::kUntilWoken);
    EXPECT_TRUE(target.sent.empty());

    target.active = true;
    // Mode 9 is no sync mode, so driving it for 500 ms sends nothing.
    sync.SetSettings(Settings(9, 4, 4, 1, 0));
    Drive(2000, 500);
    EXPECT_TRUE(target.sent.empty());

    // The count kept growing, so a valid mode steps at once.
    sync.SetSettings(Settings(kSyncSteady, 4, 4, 1, 0));
    sync.RunPass(2600);
    ASSERT_EQ(target.sent.size(), 1u);
    EXPECT_EQ(target.sent[0], Pack({10, 20, 30}, 255));
}

TEST_F(SyncLightingTest, StopsPromptlyOnItsSignal) {
    // Capture starts before the thread does, so the exit message written by the loop thread is
    // caught. It is stopped before counting.
    test::DebugLogCapture log;
    target.active = false;  // the loop waits a second at a time
    sync.Start();
    EXPECT_TRUE(sync.IsRunning());
    // The target is inactive, so the loop is waiting. Stop has to end that wait and join the
    // thread.
    sync.Stop();
    EXPECT_FALSE(sync.IsRunning());
    log.Stop();
    EXPECT_EQ(log.Count("同步灯光线程设定退出"), 1);
}

}  // namespace
}  // namespace vestra
