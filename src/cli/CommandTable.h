// SPDX-License-Identifier: GPL-2.0-or-later
// The vestractl commands by name, with the arguments and options each one takes.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "cli/CliContext.h"

namespace vestra::cli {

// A command returns the process exit code: 0 done, 1 refused or failed, 2 bad usage.
using CommandFunction = int (*)(CliContext&);

enum class OptionValue { None, Required };

// An option of one command, such as `macro delete N --force` or `watch --for S`.
struct CommandOption {
    std::string_view name;  // with its dashes: "--force"
    OptionValue value;
};

struct CommandEntry {
    std::string_view name;
    CommandFunction run;
    std::string_view summary;  // its lines in `vestractl --help`
    std::string_view usage;    // printed for `COMMAND --help` and for a command line it refuses
    std::span<const CommandOption> options;
    size_t minWords;  // the words after the command, options not counted
    size_t maxWords;
};

std::span<const CommandEntry> Commands();
const CommandEntry* FindCommand(std::string_view name);

// The commands, each in its own file.
int RunList(CliContext& context);
int RunStatus(CliContext& context);
int RunInfo(CliContext& context);
int RunSettings(CliContext& context);
int RunProfile(CliContext& context);
int RunKeymap(CliContext& context);
int RunLight(CliContext& context);
int RunMacro(CliContext& context);
int RunWatch(CliContext& context);
int RunDpi(CliContext& context);
int RunPolling(CliContext& context);
int RunSensorHeight(CliContext& context);
int RunShoot(CliContext& context);
int RunPower(CliContext& context);
int RunHeadset(CliContext& context);
int RunDoctor(CliContext& context);
int RunAutostart(CliContext& context);
int RunUpdate(CliContext& context);

// `light` for the mouse pad and the headset; kNotPadOrHeadset when the selected device is
// another kind, which the keyboard's `light` then handles.
inline constexpr int kNotPadOrHeadset = -1;
int RunPadHeadsetLight(CliContext& context);

}  // namespace vestra::cli
