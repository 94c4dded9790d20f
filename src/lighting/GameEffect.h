// SPDX-License-Identifier: GPL-2.0-or-later
// A game's event shown on the keyboard: every key flashes in the event's colour, laid over
// whatever the effect drew, until the event's time is up.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "lighting/KeyColourBuffer.h"

namespace vestra {

enum class GameEvent : uint8_t { Start, End, Kill, Death };

// Not thread-safe: the device guards every call with its effect lock.
class GameEffect {
public:
    // Each flash is on for this long, then off for as long.
    static constexpr uint64_t kFlashMs = 250;

    // Shows event from nowMs on, in place of an event shown before.
    void Begin(GameEvent event, uint64_t nowMs);
    void End() { m_event.reset(); }
    std::optional<GameEvent> Shown() const { return m_event; }

    // When the flash next turns on or off; only while an event is shown.
    uint64_t NextFrameMs(uint64_t nowMs) const;
    // Whether the flash turned on or off since it was last applied.
    bool Changed(uint64_t nowMs) const { return m_event && HalfAt(nowMs) != m_appliedHalf; }
    // Writes every key as the flash stands at nowMs; nothing when no event is shown.
    void Apply(uint64_t nowMs, std::span<KeyColour> keys);

    static KeyColour ColourOf(GameEvent event);

private:
    // Which on or off half of the flash nowMs falls in, counted from the start.
    uint64_t HalfAt(uint64_t nowMs) const;

    std::optional<GameEvent> m_event;
    uint64_t m_startMs = 0;
    uint64_t m_appliedHalf = UINT64_MAX;
};

}  // namespace vestra
