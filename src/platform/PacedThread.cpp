// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/PacedThread.h"

#include "platform/DebugLog.h"

namespace vestra {

void PacedThread::Start(Pass pass, std::string exitLine) {
    Stop();
    m_stopping = false;
    m_wake.Consume();
    // Each pass returns the wait handed to m_wake.Wait; m_stopping is checked after every wait.
    m_thread = std::thread([this, pass = std::move(pass), exitLine = std::move(exitLine)] {
        while (!m_stopping) m_wake.Wait(pass());
        DebugLog::Write(exitLine);
    });
}

void PacedThread::Stop() {
    if (!m_thread.joinable()) return;
    m_stopping = true;
    // The wake cuts the current wait short, so the loop sees m_stopping and the join does not wait
    // out a long sleep.
    m_wake.Set();
    m_thread.join();
}

}  // namespace vestra
