// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio/PacedPulseLoop.h"

#include <pulse/mainloop.h>

#include <algorithm>

namespace vestra::audio {

namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

PacedPulseLoop::PacedPulseLoop(std::chrono::milliseconds pace) : m_pace(pace) {}

PacedPulseLoop::~PacedPulseLoop() {
    Stop();
    if (m_loop) pa_mainloop_free(m_loop);
}

bool PacedPulseLoop::Start() {
    if (m_thread.joinable()) return true;
    if (!m_loop) m_loop = pa_mainloop_new();
    if (!m_loop) return false;
    pa_mainloop_set_poll_func(m_loop, &PacedPulseLoop::Poll, this);
    m_thread = std::thread([this] { Run(); });
    return true;
}

void PacedPulseLoop::Stop() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard lock(m_lock);
        pa_mainloop_quit(m_loop, 0);
    }
    m_thread.join();
}

pa_mainloop_api* PacedPulseLoop::Api() const {
    return m_loop ? pa_mainloop_get_api(m_loop) : nullptr;
}

void PacedPulseLoop::Run() {
    std::unique_lock lock(m_lock);
    m_lastWake = Clock::now();
    // Until pa_mainloop_quit (or a failed poll); the lock is let go only inside Poll.
    while (pa_mainloop_iterate(m_loop, 1, nullptr) >= 0) {
    }
}

int PacedPulseLoop::Poll(pollfd* fds, unsigned long count, int timeoutMs, void* self) {
    auto& loop = *static_cast<PacedPulseLoop*>(self);
    loop.m_lock.unlock();
    // What is ready now is taken at once: a wake reads everything that came during its pace.
    int ready = poll(fds, count, 0);
    if (ready == 0 && timeoutMs != 0) {
        // Nothing left: sleep out the pace before waiting, so that what comes meanwhile waits for
        // the next wake. A wake-up for a request of another thread is just as late, one pace at
        // most.
        const auto pause =
            std::max(Clock::duration::zero(), loop.m_lastWake + loop.m_pace - Clock::now());
        auto waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(pause).count();
        if (timeoutMs > 0) waitMs = std::min<long long>(waitMs, timeoutMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        const int remaining =
            timeoutMs < 0 ? -1 : static_cast<int>(std::max<long long>(0, timeoutMs - waitMs));
        ready = poll(fds, count, remaining);
        loop.m_lastWake = Clock::now();
    }
    loop.m_lock.lock();
    return ready;
}

}  // namespace vestra::audio
