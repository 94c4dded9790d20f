// SPDX-License-Identifier: GPL-2.0-or-later
// Runs a vestractl command line inside the running vestra, against its device objects, with
// the output vestractl itself would print.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CommandTable.h"
#include "cli/RunningProgram.h"

namespace vestra::cli {

struct CommandOutput {
    int exitCode = 0;
    std::string out;    // standard output
    std::string err;    // standard error
    std::string trace;  // the protocol trace of the exchanges, with --trace
};

// The commands a running vestra carries out for vestractl: those that use a device or the data
// folder the window holds in memory. The others (watch, doctor, autostart, update) run in
// vestractl.
bool RunsInProgram(const CommandEntry& command);

// Parses arguments (vestractl's, without --direct) and runs the command as vestractl would,
// in folder (relative file names are the caller's), on the calling thread. Standard output and
// error are taken for the time of the command; the trace holds the lines this thread wrote.
CommandOutput RunInProgram(const std::vector<std::string>& arguments,
                           const std::filesystem::path& folder, RunningProgram& program);

}  // namespace vestra::cli
