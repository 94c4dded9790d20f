// SPDX-License-Identifier: GPL-2.0-or-later
#include "lighting/PadEffects.h"

#include <algorithm>

namespace vestra {
namespace {

constexpr size_t kHalfCurveLength = kHalfBreathingCurve.size();  // 96
// Hue offset between neighbouring marquee positions.
constexpr uint8_t kMarqueeHueStep = 12;
// Hue and half-curve steps from one light to the next.
constexpr uint8_t kPadWaveStep = 7;
// The custom player's wave spaces its lights further apart than the pad wave's 7.
constexpr uint8_t kStepWaveStep = 12;

// Mirrored positions pair light k with light n - k; 7 lights give 1 + 6 / 2 = 4 positions: 0, 1
// and 6, 2 and 5, 3 and 4.
size_t MarqueePositions(PadEffects::Marquee kind, size_t lights) {
    if (lights == 0) return 0;
    return kind == PadEffects::Marquee::LightByLight ? lights : 1 + (lights - 1) / 2;
}

// Builds a light record from a custom step so the shared generators can draw it; every field the
// step does not carry stays zero.
profile::LightInfoRecord StepLight(const profile::LightStep& step) {
    profile::LightInfoRecord light{};
    light.mode = step.mode;
    light.brightness = step.brightness;
    light.speed = step.speed;
    light.direction = step.direction;
    light.multiColor = step.multiColor;
    light.red = step.red;
    light.green = step.green;
    light.blue = step.blue;
    return light;
}

}  // namespace

// Mode 5 and every mode past off (9 and above) play the custom steps.
bool IsPadCustomMode(uint8_t mode) {
    return mode == kPadCustom || mode > kPadOff;
}

// Timing starts at nowMs, so the first step gets its full time.
void PadEffects::SetSteps(std::vector<profile::LightStep> steps, uint64_t nowMs) {
    m_steps = std::move(steps);
    m_step = 0;
    m_stepStartMs = nowMs;
    m_stepPasses = 0;
    m_stepState = {};
}

// Clears everything the previous mode left: the pass count, the shared state, the marquee fades
// and the marquee row.
void PadEffects::ResetMode(uint8_t mode) {
    m_mode = mode;
    m_passes = 0;
    m_state = {};
    m_intensity.fill(0);
    m_marqueeRow = 1;
    m_marqueeShift = false;
}

bool PadEffects::Pass(const profile::LightInfoRecord& light, uint64_t nowMs,
                      std::span<KeyColour> lights) {
    // A changed mode is seen on the first pass that carries it, so each generator starts from its
    // reset state.
    if (light.mode != m_mode) ResetMode(light.mode);
    // The custom player is called on every pass and keeps its own pass count per step.
    if (IsPadCustomMode(light.mode)) return PlayStep(nowMs, lights);
    // At speed index 2 a generator step runs every 18th pass, 36 ms at 2 ms a pass; passes in
    // between change nothing and return false.
    if (++m_passes < kPadStepPasses[LevelIndex(light.speed)]) return false;
    m_passes = 0;
    switch (light.mode) {
        case kPadWave:
            Wave(light, lights);
            break;
        case kPadSpectrum:
            RunSharedEffect(SharedEffect::Spectrum, light, m_state, nowMs, lights);
            break;
        case kPadBreathing:
            RunSharedEffect(SharedEffect::Breathing, light, m_state, nowMs, lights);
            break;
        case kPadStatic:
            RunSharedEffect(SharedEffect::Static, light, m_state, nowMs, lights);
            break;
        case kPadBlink:
            RunSharedEffect(SharedEffect::Blink, light, m_state, nowMs, lights);
            break;
        case kPadMarquee:
            RunMarquee(Marquee::LightByLight, light, lights);
            break;
        case kPadMirroredMarquee:
            RunMarquee(Marquee::Mirrored, light, lights);
            break;
        // Custom modes returned above, so only off (8) reaches this.
        default:
            RunSharedEffect(SharedEffect::Off, light, m_state, nowMs, lights);
            break;
    }
    return true;
}

void PadEffects::Wave(const profile::LightInfoRecord& light, std::span<KeyColour> lights) {
    DrawWave(m_state, light, {kPadWaveStep, kPadWaveStep}, lights);
}

// Hues run around the 192-hue wheel and curve positions around the 96-entry half curve, so a
// step that would run past the end continues from the start.
void PadEffects::DrawWave(EffectState& state, const profile::LightInfoRecord& light,
                          WaveSteps steps, std::span<KeyColour> lights) {
    // Both branches advance the phase by one and start the first light one place past it; with
    // hues, phase 20 gives the lights 21, 28, 35 and so on at step 7.
    const uint8_t level = LevelBrightness(light.brightness);
    if (light.multiColor) {
        state.phase = StepPhase(light.direction, kHueCount, state.phase, 1);
        size_t hue = (state.phase + 1u) % kHueCount;
        for (KeyColour& colour : lights) {
            colour = MakeKeyColour(HueColour(static_cast<uint8_t>(hue)), level);
            hue = (hue + steps.hue) % kHueCount;
        }
        return;
    }
    // Single colour: the lights keep the record's colour, and their brightness follows the half
    // curve, one curve step apart.
    state.phase = StepPhase(light.direction, kHalfCurveLength, state.phase, 1);
    size_t index = (state.phase + 1u) % kHalfCurveLength;
    for (KeyColour& colour : lights) {
        colour =
            MakeKeyColour(FixedColour(light), ScaleBrightness(level, kHalfBreathingCurve[index]));
        index = (index + steps.curve) % kHalfCurveLength;
    }
}

void PadEffects::RunMarquee(Marquee kind, const profile::LightInfoRecord& light,
                            std::span<KeyColour> lights) {
    // Capped at 16 because the row is a 16-bit mask with one bit per position.
    const size_t count = std::min(lights.size(), kMaxPadLights);
    const size_t positions = MarqueePositions(kind, count);
    if (positions == 0) return;
    m_state.phase = StepPhase(light.direction, kHueCount, m_state.phase, 1);

    // The row moves on every other generator step, while the fades below run on every step.
    m_marqueeShift = !m_marqueeShift;
    if (m_marqueeShift) {
        // A row that masks to nothing, as when the light count shrank, is restarted at the first
        // position.
        const uint16_t mask = static_cast<uint16_t>((1u << positions) - 1);
        uint16_t row = m_marqueeRow & mask;
        if (row == 0) row = 1;
        // Rotates the row one place within the positions: with 4 positions and direction set, row
        // 0b1000 becomes (0b10000 | 0b1) & 0b1111 = 0b0001.
        row = light.direction ? static_cast<uint16_t>(row << 1 | row >> (positions - 1))
                              : static_cast<uint16_t>(row >> 1 | row << (positions - 1));
        m_marqueeRow = row & mask;
        for (size_t p = 0; p < positions; ++p) {
            // Each position the row reaches is relit at full strength; the others keep fading.
            if (m_marqueeRow & (1u << p)) m_intensity[p] = 255;
        }
    }

    const uint8_t level = LevelBrightness(light.brightness);
    for (size_t p = 0; p < positions; ++p) {
        // The fade runs after the relight, so a newly lit position already shows one fade step;
        // light.mode is passed as the fade rule.
        m_intensity[p] = FadeIntensity(light.mode, m_intensity[p]);
        const Rgb rgb =
            light.multiColor
                ? HueColour(static_cast<uint8_t>((m_state.phase + kMarqueeHueStep * p) % kHueCount))
                : FixedColour(light);
        const KeyColour colour = MakeKeyColour(rgb, ScaleBrightness(level, m_intensity[p]));
        // Mirrored, position p paints light p and light count - p; with count 7, p = 2 paints
        // lights 2 and 5, and p = 0 paints light 0 alone.
        if (kind == Marquee::LightByLight) {
            lights[p] = colour;
        } else {
            lights[p] = colour;
            if (p > 0) lights[count - p] = colour;
        }
    }
}

bool PadEffects::PlayStep(uint64_t nowMs, std::span<KeyColour> lights) {
    // No steps: the lights are turned off with an all-zero record on every pass.
    if (m_steps.empty()) {
        RunSharedEffect(SharedEffect::Off, {}, m_stepState, nowMs, lights);
        return true;
    }
    const profile::LightStep& step = m_steps[m_step];
    const profile::LightInfoRecord light = StepLight(step);
    // Custom mode 5 paces its steps with the shorter spectrum table.
    const auto& periods = step.mode == 5 ? kPadSpectrumStepPasses : kPadStepPasses;
    const bool due = ++m_stepPasses >= periods[LevelIndex(step.speed)];
    if (due) m_stepPasses = 0;

    bool drawn = false;
    switch (step.mode) {
        case 0:
            if (due) RunSharedEffect(SharedEffect::Breathing, light, m_stepState, nowMs, lights);
            drawn = due;
            break;
        case 1:
            if (due) RunSharedEffect(SharedEffect::Static, light, m_stepState, nowMs, lights);
            drawn = due;
            break;
        case 2:
            // Blink runs and counts as drawn on every pass, whatever the pass count says.
            RunSharedEffect(SharedEffect::Blink, light, m_stepState, nowMs, lights);
            drawn = true;
            break;
        case 4:
            if (due) {
                DrawWave(m_stepState, light, {kStepWaveStep, kStepWaveStep}, lights);
            }
            drawn = due;
            break;
        case 5:
            if (due) RunSharedEffect(SharedEffect::Spectrum, light, m_stepState, nowMs, lights);
            drawn = due;
            break;
        // Modes 3 and above 5 draw nothing, but the step still times out and the list moves on.
        default:
            break;
    }

    // A step's time runs from the moment it became current.
    if (nowMs - m_stepStartMs >= static_cast<uint64_t>(std::max(step.time, 0))) {
        m_step = (m_step + 1) % m_steps.size();
        m_stepStartMs = nowMs;
        m_stepPasses = 0;
    }
    return drawn;
}

}  // namespace vestra
