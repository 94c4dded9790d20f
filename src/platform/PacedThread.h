// SPDX-License-Identifier: GPL-2.0-or-later
// A worker thread that runs a pass, sleeps as long as the pass asks, until it is woken or until
// it is stopped, and runs the next pass.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/StopEvent.h"

namespace vestra {

class PacedThread {
public:
    // Runs one pass and returns how many milliseconds to wait before the next, or kUntilWoken.
    using Pass = std::function<int()>;
    // What a pass returns to sleep until Wake or Stop.
    static constexpr int kUntilWoken = -1;

    PacedThread() = default;
    ~PacedThread() { Stop(); }
    PacedThread(const PacedThread&) = delete;
    PacedThread& operator=(const PacedThread&) = delete;

    // Starts the thread (a running one is stopped first); exitLine goes to the debug log when
    // it ends.
    void Start(Pass pass, std::string exitLine);
    // Ends the thread's wait: the next pass runs at once. A wake that comes during a pass ends
    // the wait after it, so a change the pass did not see is never slept over.
    void Wake() { m_wake.Set(); }
    // Wakes the thread's wait and joins it: it ends after at most the pass it is in.
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

private:
    StopEvent m_wake;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

}  // namespace vestra
