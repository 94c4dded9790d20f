// SPDX-License-Identifier: GPL-2.0-or-later
#include "lighting/MousePreviewEffects.h"

#include <algorithm>
#include <array>

#include "lighting/SharedEffects.h"

namespace vestra {
namespace {

constexpr std::array<int, kLevels> kFramePeriods = {28, 23, 18, 13, 7};
constexpr uint8_t kWaveHueSpacing = 24;  // hue distance between neighbouring LEDs
constexpr uint8_t kReactiveFadeRule = 6;
constexpr uint8_t kTrailPeriod = 32;  // frames of one pass of the trail over the LEDs

Rgb EffectColour(const profile::LightInfoRecord& light, uint8_t hue) {
    return light.multiColor ? HueColour(hue) : FixedColour(light);
}

}  // namespace

int MousePreviewEffects::FramePeriod(uint8_t speed) {
    return kFramePeriods[LevelIndex(speed)];
}

void MousePreviewEffects::Reset() {
    m_state = {};
    m_intensity = 0;
    m_step = 0;
    m_stepFrames = 0;
}

void MousePreviewEffects::SetCustomSteps(std::vector<profile::LightStep> steps) {
    m_steps = std::move(steps);
    m_step = 0;
    m_stepFrames = 0;
}

// Every effect draws into the same span, so LEDs an effect leaves alone keep the previous frame's
// colour; the trail relies on this.
void MousePreviewEffects::RunFrame(const profile::LightInfoRecord& light, uint64_t nowMs,
                                   std::span<KeyColour> leds) {
    // Computed once for the wave, reactive and trail effects; the shared effects get the whole
    // record instead.
    const uint8_t level = LevelBrightness(light.brightness);
    switch (light.mode) {
        case kMouseSpectrum:
            RunSharedEffect(SharedEffect::Spectrum, light, m_state, nowMs, leds);
            break;
        case kMouseBreathing:
            RunSharedEffect(SharedEffect::Breathing, light, m_state, nowMs, leds);
            break;
        case kMouseStatic:
            RunSharedEffect(SharedEffect::Static, light, m_state, nowMs, leds);
            break;
        case kMouseWave:
            // The phase moves one hue per frame in light.direction, and LED i sits 24 hues further
            // on; with phase 10, LED 3 gets hue 10 + 72 = 82.
            m_state.phase = StepPhase(light.direction, kHueCount, m_state.phase, 1);
            for (size_t i = 0; i < leds.size(); ++i) {
                const auto hue =
                    static_cast<uint8_t>((m_state.phase + i * kWaveHueSpacing) % kHueCount);
                leds[i] = MakeKeyColour(EffectColour(light, hue), level);
            }
            break;
        case kMouseBlink:
            RunSharedEffect(SharedEffect::Blink, light, m_state, nowMs, leds);
            break;
        case kMouseBreathingCycle:
            RunSharedEffect(SharedEffect::BasicBreathing, light, m_state, nowMs, leds);
            break;
        case kMouseReactive:
            // exchange reads and clears the flag in one step, so a press the listener thread sets
            // in between is kept for the next frame rather than lost.
            if (m_reactionPending.exchange(false)) {
                // A press relights at full strength; each later frame fades what is left by one
                // step.
                m_intensity = 255;
            } else {
                m_intensity = FadeIntensity(kReactiveFadeRule, m_intensity);
            }
            // Reactive always uses the record's fixed colour, never the hue wheel, whatever
            // multiColor says.
            std::fill(leds.begin(), leds.end(),
                      MakeKeyColour(FixedColour(light), ScaleBrightness(level, m_intensity)));
            break;
        case kMouseTrail: {
            // One LED leads; the ones it passed fade behind it.
            m_state.phase = StepPhase(light.direction, kTrailPeriod, m_state.phase, 1);
            // The phase runs 0-31 and is spread over the LEDs; with 8 LEDs, phase 20 gives lead
            // 160 / 32 = 5, and its hue is 20 * 6 = 120.
            const size_t lead = leds.empty() ? 0 : m_state.phase * leds.size() / kTrailPeriod;
            for (size_t i = 0; i < leds.size(); ++i) {
                // LEDs other than the lead keep the red, green and blue they already had and only
                // their brightness fades, so what the lead lit leaves a dimming tail.
                const uint8_t old = leds[i].brightness;
                leds[i] = i == lead ? MakeKeyColour(EffectColour(light, m_state.phase * 6), level)
                                    : KeyColour{leds[i].red, leds[i].green, leds[i].blue,
                                                FadeIntensity(kReactiveFadeRule, old)};
            }
            break;
        }
        case kMouseBlinkCycle:
            RunSharedEffect(SharedEffect::BasicBlink, light, m_state, nowMs, leds);
            break;
        case kMouseOff:
            RunSharedEffect(SharedEffect::Off, light, m_state, nowMs, leds);
            break;
        default:
            // Mode 10 and above, and any other unlisted value, plays the custom steps.
            RunCustom(leds);
            break;
    }
}

// Each step shows its colour at its brightness level for "Time" frames (at least one), then
// the next step follows; the list repeats.
void MousePreviewEffects::RunCustom(std::span<KeyColour> leds) {
    // With no steps every LED goes dark and the step position is left alone.
    if (m_steps.empty()) {
        std::fill(leds.begin(), leds.end(), KeyColour{});
        return;
    }
    // Wraps the position back to the first step if it is past the end of the list.
    if (m_step >= m_steps.size()) m_step = 0;
    const profile::LightStep& step = m_steps[m_step];
    std::fill(leds.begin(), leds.end(),
              MakeKeyColour({step.red, step.green, step.blue}, LevelBrightness(step.brightness)));
    // A step with time 3 is shown on three frames and the third call moves on; a time of 0 or
    // below counts as one frame.
    if (++m_stepFrames >= std::max(step.time, 1)) {
        m_stepFrames = 0;
        m_step = (m_step + 1) % m_steps.size();
    }
}

}  // namespace vestra
