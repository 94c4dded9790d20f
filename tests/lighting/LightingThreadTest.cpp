// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "lighting/LightingThread.h"
#include "support/DebugLogCapture.h"
#include "support/ManualClock.h"

namespace vestra {
namespace {

class FakeHost : public LightingHost {
public:
    bool IsChannelOpen() const override { return open; }
    bool IsLightingHeld() const override { return held; }
    profile::LightInfoRecord CurrentLightInfo() const override { return light; }
    void OnFrameReady() override { ++frames; }
    bool AreFramesWanted() const override { return wanted; }

    std::atomic<bool> open{true};
    std::atomic<bool> held{false};
    std::atomic<bool> wanted{true};
    profile::LightInfoRecord light{};
    std::atomic<int> frames{0};
};

class LightingThreadTest : public ::testing::Test {
protected:
    void SetMode(uint8_t mode, uint8_t speed) {
        host.light.mode = mode;
        host.light.speed = speed;
        host.light.brightness = 4;
        host.light.direction = 1;
    }

    // Runs the loop from startMs for durationMs, waking as the thread asks when wakeEveryMs is
    // 0, else every wakeEveryMs; returns the frames drawn.
    int Drive(uint64_t startMs, uint64_t durationMs, uint64_t wakeEveryMs = 0) {
        int before = host.frames;
        uint64_t now = startMs;
        while (now <= startMs + durationMs) {
            int wait = thread.RunPass(now);
            now += wakeEveryMs ? wakeEveryMs : static_cast<uint64_t>(std::max(wait, 1));
        }
        return host.frames - before;
    }

    FakeHost host;
    KeyColourBuffer colours{kKeyPositions};
    KeyboardEffects effects{1};
    PerKeyOverlay overlay;
    GameEffect game;
    std::mutex effectLock;
    test::ManualClock clock;
    LightingThread thread{host, {colours, effects, overlay, game, effectLock}, clock};
};

TEST_F(LightingThreadTest, SpeedFourStepsEveryTwoTicksAndSpeedZeroEveryTwenty) {
    SetMode(kModeSpectrum, 4);
    EXPECT_EQ(thread.RunPass(1000), 4);  // counting starts; the step is two ticks away
    EXPECT_EQ(thread.RunPass(1003), 1);
    EXPECT_EQ(host.frames, 0);
    // The step runs; the next two are due sooner than a frame, so the loop sleeps a frame.
    EXPECT_EQ(thread.RunPass(1004), 16);
    EXPECT_EQ(host.frames, 1);
    EXPECT_EQ(colours.Get(0).green, kHueWheel[1].green);
    EXPECT_EQ(thread.RunPass(1020), 16);  // eight ticks: four steps in one frame
    EXPECT_EQ(host.frames, 2);
    EXPECT_EQ(colours.Get(0).green, kHueWheel[5].green);

    SetMode(kModeSpectrum, 0);
    EXPECT_EQ(thread.RunPass(1021), 39);
    EXPECT_EQ(thread.RunPass(1059), 1);
    EXPECT_EQ(host.frames, 2);
    EXPECT_EQ(thread.RunPass(1060), 40);
    EXPECT_EQ(host.frames, 3);
    EXPECT_EQ(colours.Get(0).green, kHueWheel[6].green);
}

// The spectrum moves one hue per step, so its colour tells how many steps ran.
int SpectrumSteps(const KeyColourBuffer& colours) {
    KeyColour key = colours.Get(0);
    for (int hue = 0; hue < static_cast<int>(kHueCount); ++hue) {
        const Rgb& c = kHueWheel[hue];
        if (c.red == key.red && c.green == key.green && c.blue == key.blue) return hue;
    }
    return -1;
}

TEST_F(LightingThreadTest, StepsPerSecondFollowTheTwoMillisecondTickHoweverTheLoopWakes) {
    struct Case {
        uint8_t speed;
        uint64_t wakeEveryMs;  // 0: when the thread asks
        int steps;             // in one second, modulo the 192 hues
    };
    const Case cases[] = {
        {0, 0, 25},        {4, 0, 250 % 192}, {2, 0, 62},   {0, 7, 25},
        {4, 7, 250 % 192}, {4, 1, 250 % 192}, {3, 33, 100},
    };
    for (const Case& c : cases) {
        FakeHost fresh;
        fresh.light.mode = kModeSpectrum;
        fresh.light.speed = c.speed;
        fresh.light.direction = 1;
        KeyColourBuffer frame(kKeyPositions);
        KeyboardEffects spectrum(1);
        LightingThread worker(fresh, {frame, spectrum, overlay, game, effectLock}, clock);
        uint64_t now = 5000;
        while (now < 6000) {
            int wait = worker.RunPass(now);
            now += c.wakeEveryMs ? c.wakeEveryMs : static_cast<uint64_t>(std::max(wait, 1));
        }
        worker.RunPass(6000);
        EXPECT_EQ(SpectrumSteps(frame), c.steps)
            << "speed " << int(c.speed) << " wake " << c.wakeEveryMs;
    }
}

TEST_F(LightingThreadTest, FastEffectsDrawAtMostOneFramePerFrameTime) {
    SetMode(kModeAudio, 0);  // a step every two ticks at any speed
    EXPECT_EQ(Drive(1000, 1000), 1000 / 16 + 1);
}

TEST_F(LightingThreadTest, StandsByWhileClosedHeldOrIdle) {
    SetMode(kModeSpectrum, 4);
    host.open = false;
    EXPECT_EQ(Drive(1000, 500), 0);
    EXPECT_EQ(thread.RunPass(2000), PacedThread::kUntilWoken);

    host.open = true;
    host.held = true;
    EXPECT_EQ(Drive(3000, 500), 0);

    // Counting resumes from the moment the hold ends: no burst of missed steps.
    host.held = false;
    EXPECT_EQ(thread.RunPass(9000), 4);
    EXPECT_EQ(host.frames, 0);
    thread.RunPass(9004);
    EXPECT_EQ(host.frames, 1);
    EXPECT_EQ(colours.Get(0).green, kHueWheel[1].green);

    SetMode(19, 4);  // no generator: nothing to draw until the mode changes
    EXPECT_EQ(thread.RunPass(9100), PacedThread::kUntilWoken);
    EXPECT_EQ(host.frames, 1);
}

// Woken after minutes of standing by, the thread draws the effect from where it stopped: one
// step when the first is due, not the steps of the minutes it slept.
TEST_F(LightingThreadTest, AWakeAfterALongSleepComputesNoBurstOfSteps) {
    constexpr uint64_t kTenMinutes = 10 * 60 * 1000;
    struct Case {
        const char* why;
        std::function<void(FakeHost&)> standBy;
        std::function<void(FakeHost&)> wake;
    };
    const Case cases[] = {
        {"frames not wanted", [](FakeHost& h) { h.wanted = false; },
         [](FakeHost& h) { h.wanted = true; }},
        {"channel closed", [](FakeHost& h) { h.open = false; }, [](FakeHost& h) { h.open = true; }},
        {"a mode without a generator", [](FakeHost& h) { h.light.mode = 19; },
         [](FakeHost& h) { h.light.mode = kModeSpectrum; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FakeHost fresh;
        fresh.light.mode = kModeSpectrum;
        fresh.light.speed = 4;  // a step every two ticks
        fresh.light.direction = 1;
        KeyColourBuffer frame(kKeyPositions);
        KeyboardEffects spectrum(1);
        LightingThread worker(fresh, {frame, spectrum, overlay, game, effectLock}, clock);
        worker.RunPass(1000);
        worker.RunPass(1004);
        ASSERT_EQ(SpectrumSteps(frame), 1);

        c.standBy(fresh);
        EXPECT_EQ(worker.RunPass(1010), PacedThread::kUntilWoken);
        c.wake(fresh);
        const uint64_t woken = 1010 + kTenMinutes;
        EXPECT_EQ(worker.RunPass(woken), 4) << "the next step is two ticks after the wake";
        EXPECT_EQ(SpectrumSteps(frame), 1);
        worker.RunPass(woken + 4);
        EXPECT_EQ(SpectrumSteps(frame), 2);
    }
}

TEST_F(LightingThreadTest, OverlayIsLaidOverEveryStepAndOverIdleModes) {
    profile::LightListEntry entry{};
    entry.mode = static_cast<uint8_t>(PerKeyEffect::Static);
    entry.brightness = 0;
    entry.red = 9;
    std::vector<profile::LightListEntry> entries(6);
    entries[5] = entry;
    overlay.Load(entries, 1000);

    SetMode(kModeSpectrum, 4);
    thread.RunPass(1000);
    thread.RunPass(1004);
    EXPECT_EQ(colours.Get(4).green, kHueWheel[1].green);
    EXPECT_EQ(colours.Get(5).red, 9);
    EXPECT_EQ(colours.Get(5).brightness, 30);

    SetMode(0, 4);
    colours.Set(5, {});
    int frames = host.frames;
    thread.RunPass(1100);
    EXPECT_EQ(host.frames, frames + 1);
    EXPECT_EQ(colours.Get(5).red, 9);
}

// The device's threads touch the buffers while the lighting thread draws: key hits and overlay
// loads under the effect lock, colour reads under the colour lock.
TEST_F(LightingThreadTest, RunsBesideTheDevicesOtherThreads) {
    SetMode(kModeReactiveHueSpread, 4);
    host.light.multiColor = 1;
    LightingThread live(host, {colours, effects, overlay, game, effectLock});  // the real clock
    live.Start();
    std::vector<profile::LightListEntry> entries(kKeyPositions);
    entries[3].mode = static_cast<uint8_t>(PerKeyEffect::Breathing);
    entries[3].present = 1;
    for (int i = 0; host.frames < 20 && i < 5000; ++i) {
        {
            std::lock_guard lock(effectLock);
            effects.OnKeyHit(static_cast<uint8_t>(i % kKeysOnGrid), KeyAction::Press);
            if (i % 50 == 0) overlay.Load(entries, SteadyClock::Instance().NowMs());
        }
        colours.Snapshot();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    live.Stop();
    EXPECT_GE(host.frames, 20);
}

TEST_F(LightingThreadTest, StopsPromptlyOnItsSignal) {
    test::DebugLogCapture log;
    host.open = false;  // the loop stands by for 100 ms at a time
    thread.Start();
    EXPECT_TRUE(thread.IsRunning());
    thread.Start();  // a restart replaces the running thread
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    thread.Stop();  // stopping again does nothing
    log.Stop();
    EXPECT_EQ(log.Count("KB灯光线程设定退出"), 2);
}

TEST_F(LightingThreadTest, AGameEventFlashesOverTheEffectUntilItEnds) {
    const KeyColour red = GameEffect::ColourOf(GameEvent::Death);
    for (uint8_t mode : {uint8_t{0}, uint8_t{kModeSpectrum}}) {
        SCOPED_TRACE(mode);
        SetMode(mode, 4);
        thread.RunPass(1000);
        game.Begin(GameEvent::Death, 1000);
        const int before = host.frames;
        // On at once, however long the mode would have slept.
        EXPECT_LE(thread.RunPass(1001), static_cast<int>(GameEffect::kFlashMs));
        EXPECT_EQ(colours.Get(0), red);
        Drive(1002, GameEffect::kFlashMs - 10);
        EXPECT_EQ(colours.Get(kKeyPositions - 1), red);
        thread.RunPass(1000 + GameEffect::kFlashMs);
        EXPECT_EQ(colours.Get(0), KeyColour{});
        thread.RunPass(1000 + 2 * GameEffect::kFlashMs);
        EXPECT_EQ(colours.Get(0), red);
        EXPECT_GT(host.frames, before);

        game.End();
        const int ended = host.frames;
        Drive(1000 + 2 * GameEffect::kFlashMs + 1, 500);
        if (mode == 0) {
            EXPECT_EQ(host.frames, ended) << "an idle mode draws nothing once the flash is over";
        } else {
            EXPECT_NE(colours.Get(0), red) << "the effect draws again";
        }
    }
}

TEST_F(LightingThreadTest, NothingIsDrawnWhileNobodyTakesTheFrames) {
    SetMode(kModeSpectrum, 4);
    host.wanted = false;
    EXPECT_EQ(Drive(1000, 1000), 0);
    EXPECT_EQ(thread.RunPass(2001), PacedThread::kUntilWoken);
    host.wanted = true;
    EXPECT_GT(Drive(2100, 100), 0);
}

}  // namespace
}  // namespace vestra
