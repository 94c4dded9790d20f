// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Clock.h"

#include <chrono>

namespace vestra {

uint64_t SteadyClock::NowMs() const {
    using namespace std::chrono;
    // Truncates to whole milliseconds; only differences between readings are meaningful.
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

SteadyClock& SteadyClock::Instance() {
    // Built on first use; C++ makes this initialisation thread-safe.
    static SteadyClock clock;
    return clock;
}

}  // namespace vestra
