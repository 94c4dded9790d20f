// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <semaphore>

#include "platform/PacedThread.h"
#include "support/DebugLogCapture.h"

namespace vestra {
namespace {

using namespace std::chrono_literals;

// Long enough never to be reached by a thread that works; a fault fails instead of hanging.
constexpr auto kGuard = 5s;

// A thread whose passes sleep until woken; the test hears each pass begin, and the second one
// stays open until the test lets it end.
class PacedThreadTest : public ::testing::Test {
protected:
    void Start() {
        m_thread.Start(
            [this] {
                const int pass = ++m_passes;
                m_ran.release();
                if (pass == 2) m_gate.acquire();
                return PacedThread::kUntilWoken;
            },
            "paced thread ended");
    }
    // A failed test does not leave the second pass waiting: the thread could not be stopped.
    void TearDown() override { m_gate.release(); }
    bool PassRan() { return m_ran.try_acquire_for(kGuard); }

    std::atomic<int> m_passes{0};
    std::counting_semaphore<> m_ran{0};
    std::counting_semaphore<> m_gate{0};
    PacedThread m_thread;
};

TEST_F(PacedThreadTest, EachWakeRunsOnePassAndAWakeDuringAPassIsNotLost) {
    test::DebugLogCapture log;
    Start();
    ASSERT_TRUE(PassRan());
    EXPECT_EQ(m_passes, 1);

    m_thread.Wake();
    ASSERT_TRUE(PassRan());  // the second pass, held open
    m_thread.Wake();
    m_gate.release();
    ASSERT_TRUE(PassRan()) << "the wake that came during the pass runs a third one";
    EXPECT_EQ(m_passes, 3);

    m_thread.Stop();  // ends the wait that has no time limit
    EXPECT_FALSE(m_thread.IsRunning());
    log.Stop();
    EXPECT_EQ(log.Count("paced thread ended"), 1);
}

}  // namespace
}  // namespace vestra
