// SPDX-License-Identifier: GPL-2.0-or-later
#include "lighting/PerKeyOverlay.h"

#include <algorithm>

#include "lighting/LightTables.h"
#include "lighting/SharedEffects.h"

namespace vestra {

namespace {

constexpr uint8_t kBreathingLastPhase = 127;
// Hue steps a multicolour blink takes at each toggle.
constexpr uint8_t kBlinkHueStep = 14;
// After a long stall (a suspended machine) the animations skip ahead instead of catching up.
constexpr uint64_t kMaxFramesPerApply = 64;

// A step that would pass the last hue goes to hue 0, not to the remainder past the end.
uint8_t NextHue(uint8_t hue, uint8_t step) {
    int next = hue + step;
    return static_cast<uint8_t>(next >= static_cast<int>(kHueCount) ? 0 : next);
}

}  // namespace

bool PerKeyOverlay::Overrides(const profile::LightListEntry& entry) {
    // A static or off entry holds its light even when the entry is not marked present; types
    // beyond off are unknown and leave the light alone.
    auto type = static_cast<PerKeyEffect>(entry.mode);
    if (entry.mode > static_cast<uint8_t>(PerKeyEffect::Off)) return false;
    return entry.present != 0 || type == PerKeyEffect::Static || type == PerKeyEffect::Off;
}

void PerKeyOverlay::Load(std::span<const profile::LightListEntry> entries, uint64_t nowMs) {
    // Every animation starts at phase and hue 0, lit, with its blink clock at nowMs.
    m_entries.assign(entries.begin(), entries.end());
    // Blinking lights start lit.
    m_animations.assign(entries.size(), Animation{0, 0, 0, true, nowMs});
    m_lastFrameMs = nowMs;
    // Active when any entry overrides its light; animated only when one of those breathes, blinks
    // or cycles, else NextFrameMs stays kNever.
    m_active = false;
    m_animated = false;
    for (const profile::LightListEntry& entry : m_entries) {
        if (!Overrides(entry)) continue;
        m_active = true;
        auto type = static_cast<PerKeyEffect>(entry.mode);
        if (type == PerKeyEffect::Breathing || type == PerKeyEffect::Blink ||
            type == PerKeyEffect::Spectrum) {
            m_animated = true;
        }
    }
}

uint64_t PerKeyOverlay::NextFrameMs() const {
    return m_animated ? m_lastFrameMs + kFrameMs : kNever;
}

void PerKeyOverlay::Apply(uint64_t nowMs, std::span<KeyColour> keys) {
    if (!m_active) return;
    // The frame clock moves by whole frames only, so a part frame carries over; it moves by every
    // elapsed frame before the cap, so a stall of many frames is skipped rather than owed.
    uint64_t frames = nowMs > m_lastFrameMs ? (nowMs - m_lastFrameMs) / kFrameMs : 0;
    m_lastFrameMs += frames * kFrameMs;
    frames = std::min(frames, kMaxFramesPerApply);
    // Keys beyond the entry list, and entries beyond the keys, are left alone.
    size_t count = std::min(keys.size(), m_entries.size());
    for (size_t light = 0; light < count; ++light) {
        const profile::LightListEntry& entry = m_entries[light];
        if (!Overrides(entry)) continue;
        // Animations of entries that do not override are not advanced and stay where they were.
        Advance(entry, m_animations[light], frames, nowMs);
        keys[light] = Colour(entry, m_animations[light]);
    }
}

void PerKeyOverlay::Advance(const profile::LightListEntry& entry, Animation& animation,
                            uint64_t frames, uint64_t nowMs) {
    const uint8_t speed = static_cast<uint8_t>(LevelIndex(entry.speed));
    switch (static_cast<PerKeyEffect>(entry.mode)) {
        case PerKeyEffect::Breathing:
            for (uint64_t i = 0; i < frames; ++i) {
                // Breathing moves speed index + 4 phases a frame (6 at index 2); past 127 it
                // starts over and a multicolour breath moves on one hue.
                int phase = animation.phase + speed + 4;
                if (phase > kBreathingLastPhase) {
                    phase = 0;
                    animation.hueIndex = NextHue(animation.hueIndex, 1);
                }
                animation.phase = static_cast<uint8_t>(phase);
            }
            break;
        case PerKeyEffect::Blink:
            // Blink is timed by the clock, not by frames: it toggles at most once per Apply, and a
            // clock earlier than the last toggle waits.
            if (nowMs >= animation.lastBlinkMs &&
                nowMs - animation.lastBlinkMs >= BlinkIntervalMs(speed)) {
                animation.blinkOn = !animation.blinkOn;
                animation.lastBlinkMs = nowMs;
                animation.hueIndex = NextHue(animation.hueIndex, kBlinkHueStep);
            }
            break;
        case PerKeyEffect::Spectrum:
            for (uint64_t i = 0; i < frames; ++i) {
                // Spectrum counts frames and moves one hue each time the count reaches the speed's
                // interval.
                if (++animation.passes >= kBlinkIntervals[speed]) {
                    animation.passes = 0;
                    animation.hueIndex = NextHue(animation.hueIndex, 1);
                }
            }
            break;
        default:
            break;
    }
}

KeyColour PerKeyOverlay::Colour(const profile::LightListEntry& entry, const Animation& animation) {
    const uint8_t level = LevelBrightness(entry.brightness);
    const Rgb own{entry.red, entry.green, entry.blue};
    // Static always shows its own colour and spectrum always the hue wheel; only breathing and
    // blink follow multiColor.
    const Rgb colour = entry.multiColor ? HueColour(animation.hueIndex) : own;
    switch (static_cast<PerKeyEffect>(entry.mode)) {
        case PerKeyEffect::Breathing:
            return MakeKeyColour(colour, ScaleBrightness(level, kBreathingCurve[animation.phase]));
        case PerKeyEffect::Static:
            return MakeKeyColour(own, level);
        case PerKeyEffect::Blink:
            return animation.blinkOn ? MakeKeyColour(colour, level) : KeyColour{};
        case PerKeyEffect::Spectrum:
            return MakeKeyColour(HueColour(animation.hueIndex), level);
        case PerKeyEffect::Off:
            return {};
    }
    // Reached only for a mode the switch does not name; Overrides keeps such entries out of Apply.
    return {};
}

}  // namespace vestra
