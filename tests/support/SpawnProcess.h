// SPDX-License-Identifier: GPL-2.0-or-later
// Starts a program of the test's (a sound server, a player) with its output in a log file.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vestra::test {

// Runs arguments[0], found on PATH, with the extra environment ("NAME=value") added; standard
// output and error go to `log`. Returns the child's process id, or -1.
pid_t SpawnProcess(std::vector<std::string> arguments, const std::vector<std::string>& environment,
                   const std::filesystem::path& log);

}  // namespace vestra::test
