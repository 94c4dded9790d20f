// SPDX-License-Identifier: GPL-2.0-or-later
#include "lighting/MousePreviewThread.h"

#include <algorithm>

namespace vestra {

MousePreviewThread::MousePreviewThread(LightingHost& host, KeyColourBuffer& leds,
                                       MousePreviewEffects& effects, std::mutex& effectLock,
                                       const Clock& clock)
    : m_host(host), m_leds(leds), m_effects(effects), m_effectLock(effectLock), m_clock(clock) {}

// The worker is stopped before the counters are cleared because the worker thread uses them; the
// next pass then restarts the tick count from its own time.
void MousePreviewThread::Start() {
    m_worker.Stop();
    m_counting = false;
    m_steps = 0;
    m_worker.Start([this] { return NextPass(); }, "MS灯光线程设定退出");
}

void MousePreviewThread::Stop() {
    m_worker.Stop();
}

int MousePreviewThread::NextPass() {
    // The count stops, so after a wake it starts again from then instead of owing the frames of
    // the whole sleep.
    if (!m_host.IsChannelOpen() || !m_host.AreFramesWanted()) {
        m_counting = false;
        return PacedThread::kUntilWoken;
    }
    // Held: the count is not stopped, so the ticks of the hold are counted on the first pass
    // afterwards.
    if (m_host.IsLightingHeld()) return kHeldMs;
    const uint64_t nowMs = m_clock.NowMs();
    if (RunPass(nowMs)) m_host.OnFrameReady();
    // Sleep until the next frame is due rather than looking every millisecond.
    const uint64_t period = MousePreviewEffects::FramePeriod(m_host.CurrentLightInfo().speed);
    // Waits for the tick that completes the period; with period 18 and no steps counted yet that
    // is tick 18, about 36 ms on. The wait stays within 1-100 ms so a changed speed is seen soon.
    const uint64_t dueMs = m_ticks.TimeOfTick(period > m_steps ? period - m_steps : 1);
    return static_cast<int>(
        std::clamp<uint64_t>(dueMs > nowMs ? dueMs - nowMs : 1, 1, kLongestWaitMs));
}

bool MousePreviewThread::RunPass(uint64_t nowMs) {
    if (!m_counting) {
        m_ticks.Restart(nowMs);
        m_counting = true;
    }
    // Ticks above the period are dropped when a frame runs, so late passes never draw two frames
    // at once.
    m_steps += m_ticks.Advance(nowMs);
    const profile::LightInfoRecord light = m_host.CurrentLightInfo();
    if (m_steps < static_cast<uint64_t>(MousePreviewEffects::FramePeriod(light.speed))) {
        return false;
    }
    m_steps = 0;
    // The effect lock is taken before Update takes the colour buffer's lock, in the order the
    // devices use.
    std::lock_guard lock(m_effectLock);
    m_leds.Update([&](std::span<KeyColour> leds) { m_effects.RunFrame(light, nowMs, leds); });
    return true;
}

}  // namespace vestra
