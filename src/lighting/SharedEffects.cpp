// SPDX-License-Identifier: GPL-2.0-or-later
#include "lighting/SharedEffects.h"

#include <algorithm>

namespace vestra {

namespace {

// Phase steps in one breath; the phase indexes kBreathingCurve, so the curve needs at least this
// many entries.
constexpr uint8_t kBreathingPeriod = 128;
constexpr uint8_t kBreathingHueStep = 16;
constexpr uint8_t kBreathingLastHue = 192;  // the wheel copy makes 192 a valid (red) entry
constexpr uint8_t kBlinkHueStep = 16;
constexpr uint8_t kLastBasicColour = 3;
constexpr uint8_t kFadeRuleAudio = 29;

// An intensity of at least `from` loses `loss` per step; the first matching band applies.
struct FadeBand {
    uint8_t from;
    uint8_t loss;
};
// Bands run from brightest to dimmest, and FadeIntensity takes the first whose `from` the
// intensity reaches. So 40 under rule 0 falls in {32, 15} and becomes 25, while the same 40 under
// any other rule loses 10 and becomes 30.
constexpr FadeBand kFadeRuleZero[] = {{128, 40}, {64, 30}, {32, 15}, {17, 8}, {1, 1}};
constexpr FadeBand kFadeRuleOther[] = {{128, 40}, {64, 30}, {32, 10}, {17, 8}, {1, 1}};
constexpr FadeBand kFadeRuleAudioBands[] = {{192, 45}, {128, 30}, {64, 20}, {32, 10}, {1, 5}};

void Fill(std::span<KeyColour> keys, KeyColour colour) {
    std::fill(keys.begin(), keys.end(), colour);
}

// An index past the last basic colour falls back to entry 0 and never reads outside the table.
Rgb BasicColour(uint8_t index) {
    return kBasicColours[index <= kLastBasicColour ? index : 0];
}

// Cycles 0, 1, 2, 3, 0; any index at or above 3 restarts at 0.
uint8_t NextBasicIndex(uint8_t index) {
    return index >= kLastBasicColour ? 0 : index + 1;
}

// Toggles the blink state when its half-period has run out; true when it did.
bool BlinkToggled(const profile::LightInfoRecord& light, EffectState& state, uint64_t nowMs) {
    // A clock reading earlier than the last toggle never toggles. This also keeps the unsigned
    // subtraction from wrapping around.
    if (nowMs < state.lastBlinkMs || nowMs - state.lastBlinkMs < BlinkIntervalMs(light.speed)) {
        return false;
    }
    state.blinkOn = !state.blinkOn;
    state.lastBlinkMs = nowMs;
    return true;
}

}  // namespace

uint8_t StepPhase(uint8_t direction, uint8_t period, uint8_t phase, uint8_t step) {
    if (direction != 0) {
        // Forwards with period 128: phase 127 plus 1 gives 128, which is not below the period, so
        // the result is 0.
        uint8_t next = static_cast<uint8_t>(phase + step);
        return next < period ? next : 0;
    }
    // Backwards, phase 0 minus 1 wraps to 255 as a uint8_t. That is not below 128, so the result
    // is 127, the last phase.
    uint8_t next = static_cast<uint8_t>(phase - step);
    return next < period ? next : static_cast<uint8_t>(period - step);
}

uint8_t FadeIntensity(uint8_t rule, uint8_t intensity) {
    const auto& bands = rule == 0                ? kFadeRuleZero
                        : rule == kFadeRuleAudio ? kFadeRuleAudioBands
                                                 : kFadeRuleOther;
    for (const FadeBand& band : bands) {
        // The subtraction is done in int, so a loss bigger than the intensity gives 0 and does not
        // wrap. For example, audio intensity 3 in band {1, 5} gives 0.
        if (intensity >= band.from) return static_cast<uint8_t>(std::max(0, intensity - band.loss));
    }
    // Reached only for intensity 0, which no band covers.
    return 0;
}

void RunSharedEffect(SharedEffect effect, const profile::LightInfoRecord& light, EffectState& state,
                     uint64_t nowMs, std::span<KeyColour> keys) {
    // Every case uses this one level, so the brightness setting scales each effect the same way.
    const uint8_t level = LevelBrightness(light.brightness);
    switch (effect) {
        case SharedEffect::Breathing:
        case SharedEffect::BasicBreathing: {
            state.phase = StepPhase(light.direction, kBreathingPeriod, state.phase, 1);
            const bool basic = effect == SharedEffect::BasicBreathing;
            // Phase 0 is where each breath starts, in either direction, so the colour changes once
            // per breath.
            if (state.phase == 0) {
                if (basic) {
                    state.colourIndex = NextBasicIndex(state.colourIndex);
                } else {
                    // Hues go 0, 16, …, 192; the next step, 208, is past the last hue and wraps to
                    // 0.
                    state.colourIndex += kBreathingHueStep;
                    if (state.colourIndex > kBreathingLastHue) state.colourIndex = 0;
                }
            }
            Rgb colour = basic              ? BasicColour(state.colourIndex)
                         : light.multiColor ? HueColour(state.colourIndex)
                                            : FixedColour(light);
            // The curve value scales the level; a curve value of 128 gives half the level.
            Fill(keys, MakeKeyColour(colour, ScaleBrightness(level, kBreathingCurve[state.phase])));
            break;
        }
        case SharedEffect::Static:
            Fill(keys, MakeKeyColour(FixedColour(light), level));
            break;
        case SharedEffect::Spectrum:
            // Each call shows the next hue of the wheel, in the light's direction.
            state.phase = StepPhase(light.direction, kHueCount, state.phase, 1);
            Fill(keys, MakeKeyColour(HueColour(state.phase), level));
            break;
        case SharedEffect::Blink:
            if (BlinkToggled(light, state, nowMs)) {
                // The hue advances on every toggle, on and off alike, and restarts at 0 once it
                // reaches the end of the wheel.
                state.phase += kBlinkHueStep;
                if (state.phase >= kHueCount) state.phase = 0;
            }
            // The off half of a blink writes a default KeyColour to every light.
            Fill(keys, state.blinkOn ? MakeKeyColour(light.multiColor ? HueColour(state.phase)
                                                                      : FixedColour(light),
                                                     level)
                                     : KeyColour{});
            break;
        case SharedEffect::BasicBlink:
            if (BlinkToggled(light, state, nowMs)) {
                state.colourIndex = NextBasicIndex(state.colourIndex);
            }
            Fill(keys, state.blinkOn ? MakeKeyColour(BasicColour(state.colourIndex), level)
                                     : KeyColour{});
            break;
        case SharedEffect::Off:
            Fill(keys, KeyColour{});
            break;
    }
}

}  // namespace vestra
