// SPDX-License-Identifier: GPL-2.0-or-later
// Lets one thread act once another waits in a blocking call: the blocking thread passes a
// latch right before the call, and the acting thread then waits until the kernel shows the
// blocking thread asleep.
#pragma once

#include <sys/types.h>

#include <future>

namespace vestra::test {

class BlockingCall {
public:
    // On the blocking thread, right before the call.
    void Entering();
    // On the acting thread: returns once the blocking thread passed Entering and sleeps. A call
    // that never sleeps still lets the test go on after a few seconds, so the test fails on its
    // outcome instead of hanging.
    void WaitUntilBlocked();

private:
    std::promise<pid_t> m_entered;
};

}  // namespace vestra::test
