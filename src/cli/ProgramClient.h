// SPDX-License-Identifier: GPL-2.0-or-later
// vestractl's side of the running vestra: hands a command line to the vestra that owns the
// session bus name, which carries it out on the devices it holds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/ProgramRun.h"

namespace vestra::cli {

// What the running vestra printed and returned for the command line; nothing when no vestra
// runs on the session bus, or the one that runs serves other devices (a --demo one for a
// command without --demo, or the other way round, or a demo without the named products): the
// command then runs in vestractl.
std::optional<CommandOutput> RunThroughProgram(const std::vector<std::string>& arguments);

}  // namespace vestra::cli
