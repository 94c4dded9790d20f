// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/LinkSwitch.h"

#include <chrono>
#include <thread>

#include "platform/DebugLog.h"

namespace vestra::model {

bool WaitForLink(protocol::DeviceChannel& channel, const std::atomic<bool>& abandon) {
    for (int attempt = 1; attempt <= kLinkQueryTries; ++attempt) {
        // A single answer ends the wait at once, with no pause.
        if (channel.QueryLink()) return true;
        // abandon is checked only after a failed query and before the pause, so a set flag skips
        // the remaining sleeps.
        if (abandon) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kLinkQueryPauseMs));
        // The pause also follows the last try, so a device that never answers costs 26 × 50 = 1300
        // ms of sleep and 25 log lines.
        if (attempt < kLinkQueryTries) DebugLog::Write("获取2.4G模式失败");
    }
    return false;
}

}  // namespace vestra::model
