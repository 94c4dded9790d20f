// SPDX-License-Identifier: GPL-2.0-or-later
// What every vestractl command gets: the parsed global options, its arguments and the output.
#pragma once

#include <json/value.h>

#include <string>
#include <string_view>
#include <vector>

#include "hid/DeviceLock.h"

namespace vestra::cli {

struct CliOptions {
    bool demo = false;
    std::vector<std::string> demoProducts;  // empty with --demo: every emulated product
    std::string device;                     // --device SEL
    bool json = false;
    bool trace = false;
    bool direct = false;  // --direct: open the device here, not through a running vestra
};

class RunningProgram;

struct CliContext {
    CliOptions options;
    std::string command;
    // The command's words, then the command's own options (each name, then its value if it
    // takes one), wherever they were given; the global options are taken out.
    std::vector<std::string> args;
    std::string_view usage;  // the command's usage text
    // The devices this command opened, held until it ends.
    mutable std::vector<hid::DeviceLock> deviceLocks;
    // The running vestra the command is carried out in; null in vestractl.
    RunningProgram* program = nullptr;

    // Prints a JSON document on standard output in the indented form.
    void PrintJson(const Json::Value& value) const;
    // Prints an error line on standard error, prefixed with "vestractl: ".
    void PrintError(const std::string& message) const;
    // Prints the command's usage on standard error, for a command line it refuses.
    void PrintUsage() const;
};

}  // namespace vestra::cli
