// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/DebugLogCapture.h"

#include <algorithm>

#include "platform/DebugLog.h"

namespace vestra::test {

DebugLogCapture::DebugLogCapture() : DebugLogCapture(Filter()) {}

DebugLogCapture::DebugLogCapture(Filter keep) : m_keep(std::move(keep)) {
    // The observer runs on whichever thread writes a log line, so the filter is checked first
    // without the lock, and only accepted lines are appended under m_lock; the lambda captures
    // this, so it must be removed before the capture is destroyed.
    DebugLog::SetObserver([this](std::string_view line) {
        if (m_keep && !m_keep(line)) return;
        std::lock_guard lock(m_lock);
        m_lines.emplace_back(line);
    });
}

// Removing the observer here means a log line written after the capture ends never reaches its
// freed members.
DebugLogCapture::~DebugLogCapture() {
    Stop();
}

void DebugLogCapture::Stop() {
    DebugLog::SetObserver({});
}

std::vector<std::string> DebugLogCapture::Lines() const {
    std::lock_guard lock(m_lock);
    return m_lines;
}

int DebugLogCapture::Count(std::string_view line) const {
    std::lock_guard lock(m_lock);
    // Only exact whole-line matches count: a stored line with any extra text around the searched
    // one is not counted.
    return static_cast<int>(std::count(m_lines.begin(), m_lines.end(), line));
}

}  // namespace vestra::test
