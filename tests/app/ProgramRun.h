// SPDX-License-Identifier: GPL-2.0-or-later
// Runs a shell command line and keeps its exit status and output (standard error included).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace vestra::test {

struct ProgramRun {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
};

inline ProgramRun RunProgram(const std::string& command) {
    ProgramRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

}  // namespace vestra::test
