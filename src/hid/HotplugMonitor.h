// SPDX-License-Identifier: GPL-2.0-or-later
// Tells the discovery thread that an HID node came or went, so that it looks only then.
#pragma once

namespace vestra::hid {

class HotplugMonitor {
public:
    enum class WaitResult {
        Changed,   // a node came or went (every change pending so far is consumed)
        TimedOut,  // nothing within the time-out
        Stopped,   // the stop descriptor became readable (it is not consumed)
    };

    virtual ~HotplugMonitor() = default;

    // Waits up to timeoutMs (-1: no limit) for a change or for stopFd to become readable.
    WaitResult Wait(int timeoutMs, int stopFd);

protected:
    // Readable while a change is pending.
    virtual int Fd() const = 0;
    // Consumes the pending changes; what they were does not matter, the pass looks at all.
    virtual void Drain() = 0;
};

}  // namespace vestra::hid
