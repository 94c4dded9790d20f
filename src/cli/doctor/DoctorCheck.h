// SPDX-License-Identifier: GPL-2.0-or-later
// One finding of `vestractl doctor`: what was looked at, the verdict, and the fix to paste.
#pragma once

#include <span>
#include <string>

namespace vestra::doctor {

enum class Verdict {
    Pass,
    Warning,     // works, or may work, but something is off
    Error,       // a device cannot work until it is fixed
    CannotTell,  // what the check needs cannot be read here
};

struct DoctorCheck {
    std::string topic;  // "session", "device", "hidraw3", "udev rule", ...
    Verdict verdict = Verdict::Pass;
    std::string finding;  // one sentence
    std::string fix;      // shell lines to copy; empty when there is nothing to do
};

// "pass", "warning", "error", "cannot tell"
const char* VerdictName(Verdict verdict);

// 0 when nothing failed, 1 with warnings, 2 with errors; cannot-tell findings count as neither.
int DoctorExitCode(std::span<const DoctorCheck> checks);

}  // namespace vestra::doctor
