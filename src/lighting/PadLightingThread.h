// SPDX-License-Identifier: GPL-2.0-or-later
// The lighting worker of the mouse pad and the headset: a pass of their effects every other
// millisecond (run a frame's worth at a time), with the per-light overlay laid over what it drew;
// while the channel is closed or nobody takes the frames it sleeps until woken.
#pragma once

#include <cstdint>
#include <mutex>

#include "lighting/KeyColourBuffer.h"
#include "lighting/LightingThread.h"
#include "lighting/PadEffects.h"
#include "lighting/PerKeyOverlay.h"
#include "lighting/TickCounter.h"
#include "platform/Clock.h"
#include "platform/PacedThread.h"

namespace vestra {

struct PadLightingParts {
    KeyColourBuffer& colours;
    PadEffects& effects;
    PerKeyOverlay& overlay;
    std::mutex& effectLock;  // guards effects and overlay; taken before the colour lock
};

class PadLightingThread {
public:
    static constexpr int kPassMs = 2;   // the step periods are counted in these passes
    static constexpr int kWakeMs = 16;  // how often the thread looks: one frame
    static constexpr uint64_t kMaxPassesPerWake = 64;

    // exitLine is written to the debug output when the thread ends.
    PadLightingThread(LightingHost& host, PadLightingParts parts, const char* exitLine,
                      const Clock& clock = SteadyClock::Instance());
    ~PadLightingThread() { Stop(); }
    PadLightingThread(const PadLightingThread&) = delete;
    PadLightingThread& operator=(const PadLightingThread&) = delete;

    void Start();
    void Stop();
    bool IsRunning() const { return m_worker.IsRunning(); }
    // The channel opened or the frames became wanted: the thread looks again at once.
    void Wake() { m_worker.Wake(); }

    // The passes due at clock time nowMs; returns how long to wait before looking again, or
    // PacedThread::kUntilWoken.
    int RunPass(uint64_t nowMs);

private:
    LightingHost& m_host;
    PadLightingParts m_parts;
    const char* m_exitLine;
    const Clock& m_clock;
    TickCounter m_ticks;      // on the thread only
    bool m_counting = false;  // false: the next pass restarts the count
    PacedThread m_worker;
};

}  // namespace vestra
