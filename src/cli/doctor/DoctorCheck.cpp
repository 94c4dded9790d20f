// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/doctor/DoctorCheck.h"

namespace vestra::doctor {

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Pass:
            return "pass";
        case Verdict::Warning:
            return "warning";
        case Verdict::Error:
            return "error";
        case Verdict::CannotTell:
            return "cannot tell";
    }
    // A value outside the four enumerators is named cannot tell.
    return "cannot tell";
}

int DoctorExitCode(std::span<const DoctorCheck> checks) {
    int code = 0;
    for (const DoctorCheck& check : checks) {
        // The first error returns 2 at once; a warning only raises the code to 1, so warning,
        // cannot-tell and pass give 1.
        if (check.verdict == Verdict::Error) return 2;
        if (check.verdict == Verdict::Warning) code = 1;
    }
    return code;
}

}  // namespace vestra::doctor
