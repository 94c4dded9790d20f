// SPDX-License-Identifier: GPL-2.0-or-later
// A PulseAudio main loop on a thread of its own that wakes at most once per pace: a sound server
// sends recorded sound in chunks of a few milliseconds, and waking for each costs more than
// reading them, so what arrives during the pace is read in one wake.
#pragma once

#include <poll.h>

#include <chrono>
#include <mutex>
#include <thread>

struct pa_mainloop;
struct pa_mainloop_api;

namespace vestra::audio {

class PacedPulseLoop {
public:
    explicit PacedPulseLoop(std::chrono::milliseconds pace);
    // Stops the thread first.
    ~PacedPulseLoop();
    PacedPulseLoop(const PacedPulseLoop&) = delete;
    PacedPulseLoop& operator=(const PacedPulseLoop&) = delete;

    // Makes the loop and starts its thread; false when the loop cannot be made.
    bool Start();
    // Ends the thread after the iteration it is in, for good (the loop is not started again);
    // the caller must not hold the lock.
    void Stop();
    // The API for contexts and streams; null before Start.
    pa_mainloop_api* Api() const;

    // Everything made on the loop is touched only under its lock, which the loop's thread holds
    // while it runs callbacks and lets go while it waits.
    std::mutex& Lock() { return m_lock; }

private:
    static int Poll(pollfd* fds, unsigned long count, int timeoutMs, void* self);
    void Run();

    const std::chrono::milliseconds m_pace;
    pa_mainloop* m_loop = nullptr;
    std::mutex m_lock;
    std::chrono::steady_clock::time_point m_lastWake;  // on the loop's thread
    std::thread m_thread;
};

}  // namespace vestra::audio
