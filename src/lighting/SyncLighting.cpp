// SPDX-License-Identifier: GPL-2.0-or-later
#include "lighting/SyncLighting.h"

#include <algorithm>
#include <climits>

#include "lighting/SharedEffects.h"

namespace vestra {

namespace {

constexpr uint8_t kBreathingPeriod = 128;
constexpr uint8_t kBreathingHueStep = 16;
constexpr uint8_t kBlinkHueStep = 14;
// Steps a late pass may catch up; after a longer stall the effect skips ahead instead.
constexpr uint64_t kMaxCatchUpSteps = 4;

uint8_t AdvanceHue(uint8_t hue, uint8_t step) {
    // The sum is computed in int, so a hue near the end of the wheel plus the step is compared
    // whole, not after a uint8_t wrap, and then restarts at 0.
    int next = hue + step;
    return static_cast<uint8_t>(next >= static_cast<int>(kHueCount) ? 0 : next);
}

}  // namespace

// Target and clock are held by reference, so both must outlive this object.
SyncLighting::SyncLighting(SyncLightingTarget& target, const Clock& clock)
    : m_target(target), m_clock(clock) {}

void SyncLighting::SetSettings(const SyncLightSettings& settings) {
    std::lock_guard lock(m_settingsLock);
    m_settings = settings;
}

// The copy is returned under the lock, so a pass works from one consistent set of settings.
SyncLightSettings SyncLighting::Settings() const {
    std::lock_guard lock(m_settingsLock);
    return m_settings;
}

void SyncLighting::Start() {
    m_worker.Stop();
    // With counting reset, the first active pass restarts the tick counter from its own time.
    m_counting = false;
    m_stepCount = 0;
    m_worker.Start([this] { return RunPass(m_clock.NowMs()); }, "同步灯光线程设定退出");
}

void SyncLighting::Stop() {
    m_worker.Stop();
}

int SyncLighting::RunPass(uint64_t nowMs) {
    if (!m_target.IsSyncActive()) {
        // The tick counter restarts when synchronisation resumes, so time spent inactive is not
        // counted as steps.
        m_counting = false;
        return PacedThread::kUntilWoken;
    }
    if (!m_counting) {
        m_ticks.Restart(nowMs);
        m_counting = true;
    }
    m_stepCount += m_ticks.Advance(nowMs);

    const SyncLightSettings settings = Settings();
    // A mode that runs nothing leaves the count growing, so a valid mode steps at once.
    if (settings.mode > kSyncOff) return kIdleWaitMs;

    // Threshold in ticks for the speed level. Example: with a threshold of 50, a count of 230
    // gives 4 steps and leaves 30. A count of 500 would give 10, capped to 4, and leaves 0, so the
    // surplus is dropped.
    const uint64_t threshold = kBlinkIntervals[LevelIndex(settings.speed)];
    uint64_t steps = std::min(m_stepCount / threshold, kMaxCatchUpSteps);
    m_stepCount %= threshold;
    if (steps > 0) {
        uint32_t colour = 0;
        // Catch-up steps advance the animation, but only the last step's colour is sent.
        for (uint64_t i = 0; i < steps; ++i) colour = Step(settings, nowMs);
        m_target.SendSyncColour(colour);
    }
    // The next step is due once the rest of the threshold has been counted. With 30 of 50 counted,
    // 20 more ticks remain, so it is due 40 ms after the last counted tick.
    uint64_t dueMs = m_ticks.TimeOfTick(threshold - m_stepCount);
    // A step already due gives 0; the wait is clamped to the int range.
    return static_cast<int>(std::min<uint64_t>(dueMs > nowMs ? dueMs - nowMs : 0, INT_MAX));
}

uint32_t SyncLighting::Step(const SyncLightSettings& settings, uint64_t nowMs) {
    const uint8_t level = LevelBrightness(settings.brightness);
    switch (settings.mode) {
        case kSyncBreathing: {
            m_breathingPosition =
                StepPhase(settings.direction, kBreathingPeriod, m_breathingPosition, 1);
            // The colour changes once per breath, at its darkest point.
            if (settings.multiColor && m_breathingPosition == 0) {
                m_wheelPosition = AdvanceHue(m_wheelPosition, kBreathingHueStep);
            }
            Rgb colour = settings.multiColor ? HueColour(m_wheelPosition) : settings.colour;
            return PackColour(colour, ScaleBrightness(level, kBreathingCurve[m_breathingPosition]));
        }
        case kSyncSteady:
            return PackColour(settings.colour, level);
        case kSyncBlinking:
            // Uses the same backward-clock guard as the shared blink.
            if (nowMs >= m_lastBlinkMs &&
                nowMs - m_lastBlinkMs >= BlinkIntervalMs(settings.speed)) {
                m_blinkOn = !m_blinkOn;
                m_lastBlinkMs = nowMs;
                m_blinkPosition = AdvanceHue(m_blinkPosition, kBlinkHueStep);
            }
            // The off half sends 0, which is zero colour and zero brightness.
            if (!m_blinkOn) return 0;
            return PackColour(settings.multiColor ? HueColour(m_blinkPosition) : settings.colour,
                              level);
        case kSyncColourCycle:
            m_wheelPosition = AdvanceHue(m_wheelPosition, 1);
            return PackColour(HueColour(m_wheelPosition), level);
        // Also reached by kSyncOff, which RunPass lets through, so it sends 0 on each step.
        default:
            return 0;
    }
}

}  // namespace vestra
