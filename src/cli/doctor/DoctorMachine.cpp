// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/doctor/DoctorMachine.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vestra::doctor {

std::filesystem::path DoctorMachine::Under(std::string_view absolute) const {
    while (!absolute.empty() && absolute.front() == '/') absolute.remove_prefix(1);
    return root / absolute;
}

std::optional<std::string> DoctorMachine::Read(std::string_view absolute) const {
    std::ifstream in(Under(absolute), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // A read error partway through gives nullopt rather than part of the text.
    if (in.bad()) return std::nullopt;
    return text.str();
}

DoctorMachine DoctorMachine::ThisMachine(std::filesystem::path expectedRuleFile) {
    DoctorMachine machine;
    // An unset variable leaves sessionId empty; root stays "/" and openNode stays unset, so the
    // real open(2) is used.
    const char* session = std::getenv("XDG_SESSION_ID");
    machine.sessionId = session ? session : "";
    machine.uid = getuid();
    machine.selfPid = getpid();
    machine.expectedRuleFile = std::move(expectedRuleFile);
    return machine;
}

}  // namespace vestra::doctor
