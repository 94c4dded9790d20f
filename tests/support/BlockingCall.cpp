// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/BlockingCall.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace vestra::test {
namespace {

// The state letter of /proc/self/task/<tid>/stat: "S" while the thread sleeps in a wait.
char ThreadState(pid_t tid) {
    std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string stat;
    std::getline(file, stat);
    // The name in parentheses may hold spaces; the state follows its closing parenthesis.
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
}

}  // namespace

void BlockingCall::Entering() {
    m_entered.set_value(gettid());
}

void BlockingCall::WaitUntilBlocked() {
    const pid_t tid = m_entered.get_future().get();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ThreadState(tid) != 'S' && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace vestra::test
