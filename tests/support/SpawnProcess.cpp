// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/SpawnProcess.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace vestra::test {

pid_t SpawnProcess(std::vector<std::string> arguments, const std::vector<std::string>& environment,
                   const std::filesystem::path& log) {
    // Only the child gets 0, so a failed fork's -1 goes straight back to the caller.
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // Set in the child only, so the parent's environment is unchanged. The child's copy of
    // `environment` lasts until exec.
    for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
    // If the log cannot be opened, the child keeps the parent's standard output and error.
    if (FILE* out = std::fopen(log.c_str(), "w")) {
        dup2(fileno(out), STDOUT_FILENO);
        dup2(fileno(out), STDERR_FILENO);
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // _exit skips the atexit handlers and stdio buffers the child inherited from fork.
    _exit(127);
}

}  // namespace vestra::test
