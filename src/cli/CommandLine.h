// SPDX-License-Identifier: GPL-2.0-or-later
// Splits vestractl's command line into the global options, the command, its words and its own
// options, git-style: options may come before or after the command, `--` ends them.
#pragma once

#include <string>
#include <vector>

#include "cli/CliContext.h"
#include "cli/CommandTable.h"

namespace vestra::cli {

enum class CommandLineAction {
    Run,       // run `command` with the context filled in
    Help,      // print the usage of `command`, or the general usage when it is null; exit 0
    Version,   // print the version; exit 0
    BadUsage,  // print `error` and the usage of `command` (the general one when null); exit 2
};

struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    const CommandEntry* command = nullptr;
    std::string error;
};

// Fills context.options, context.command and context.args (the command's words, then its own
// options) from argv[1...].
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, CliContext& context);

}  // namespace vestra::cli
