// SPDX-License-Identifier: GPL-2.0-or-later
// Collects the debug log's lines, from every thread, for as long as it lives; the observer is
// removed on every way out of the test, so it never points at a finished test's locals.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vestra::test {

class DebugLogCapture {
public:
    using Filter = std::function<bool(std::string_view)>;

    // Keeps every line, or only the lines the filter accepts.
    DebugLogCapture();
    explicit DebugLogCapture(Filter keep);
    ~DebugLogCapture();
    DebugLogCapture(const DebugLogCapture&) = delete;
    DebugLogCapture& operator=(const DebugLogCapture&) = delete;

    // Stops collecting before the end of the scope; the lines stay.
    void Stop();
    std::vector<std::string> Lines() const;
    // How many kept lines are exactly line.
    int Count(std::string_view line) const;

private:
    Filter m_keep;
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
};

}  // namespace vestra::test
