// SPDX-License-Identifier: GPL-2.0-or-later
#include "lighting/GameEffect.h"

#include <algorithm>

namespace vestra {

void GameEffect::Begin(GameEvent event, uint64_t nowMs) {
    m_event = event;
    m_startMs = nowMs;
    // UINT64_MAX means nothing has been applied yet, so Changed is true right after Begin.
    m_appliedHalf = UINT64_MAX;
}

uint64_t GameEffect::HalfAt(uint64_t nowMs) const {
    // A clock before the start counts as half 0. At 600 ms after the start, 600 ÷ 250 gives half
    // 2.
    return (nowMs > m_startMs ? nowMs - m_startMs : 0) / kFlashMs;
}

uint64_t GameEffect::NextFrameMs(uint64_t nowMs) const {
    // With a start of 1000 and now at 1600, this is half 2, so the next change is at 1000 + 3 ×
    // 250 = 1750.
    return m_startMs + (HalfAt(nowMs) + 1) * kFlashMs;
}

void GameEffect::Apply(uint64_t nowMs, std::span<KeyColour> keys) {
    if (!m_event) return;
    m_appliedHalf = HalfAt(nowMs);
    // Even halves show the colour and odd halves are black, so each flash begins lit.
    const bool on = m_appliedHalf % 2 == 0;
    std::fill(keys.begin(), keys.end(), on ? ColourOf(*m_event) : KeyColour{});
}

KeyColour GameEffect::ColourOf(GameEvent event) {
    switch (event) {
        case GameEvent::Start:
            return {0, 255, 0, 255};
        case GameEvent::End:
            return {0, 80, 255, 255};
        case GameEvent::Kill:
            return {255, 180, 0, 255};
        case GameEvent::Death:
            return {255, 0, 0, 255};
    }
    // Reached only by a value outside the four events, which gives black.
    return {};
}

}  // namespace vestra
