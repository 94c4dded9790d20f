// SPDX-License-Identifier: GPL-2.0-or-later
#include "hid/HotplugMonitor.h"

#include <poll.h>

#include <cerrno>

namespace vestra::hid {

HotplugMonitor::WaitResult HotplugMonitor::Wait(int timeoutMs, int stopFd) {
    pollfd fds[2] = {{stopFd, POLLIN, 0}, {Fd(), POLLIN, 0}};
    int ready;
    do {
        // An interrupted poll is restarted with the full timeout, not with the time left.
        ready = poll(fds, 2, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    // A poll error other than EINTR is also reported as TimedOut.
    if (ready <= 0) return WaitResult::TimedOut;
    // When both are readable the stop wins and the change stays pending for a later Wait.
    if (fds[0].revents != 0) return WaitResult::Stopped;
    Drain();
    return WaitResult::Changed;
}

}  // namespace vestra::hid
