// SPDX-License-Identifier: GPL-2.0-or-later
// vestractl: the command-line tool over the same core as the window.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ProgramClient.h"
#include "emulator/DemoSetup.h"
#include "platform/DebugLog.h"
#include "platform/Version.h"

namespace {

using vestra::cli::CliContext;
using vestra::cli::CommandLineAction;

void PrintUsage(std::ostream& out) {
    out << "usage: vestractl [--demo[=LIST]] [--device SEL] [--json] [--trace] [--direct]\n"
           "                 COMMAND [ARGS]\n"
           "       vestractl COMMAND --help | --help | --version\n\n"
           "  --demo[=LIST]  attach emulated products instead of real ones; LIST is a comma list "
           "of\n"
           "                 keyboard, keyboard-receiver, mouse, mouse-receiver, pad, headset\n"
           "  --device SEL   keyboard, mouse, pad, headset or an index from `list`\n"
           "  --json         machine-readable output\n"
           "  --trace        print the protocol trace on standard error\n"
           "  --direct       open the device here even when a running vestra holds it (refused\n"
           "                 while it does); without it, device commands go through vestra\n"
           "  --             ends the options; the words after it are arguments\n"
           "The options may come before or after the command.\n\n"
           "commands:\n";
    for (const auto& entry : vestra::cli::Commands()) out << "  " << entry.summary << '\n';
    out << "\nexit codes: 0 done, 1 refused or failed, 2 bad usage\n";
}

}  // namespace

int main(int argc, char** argv) {
    CliContext context;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const vestra::cli::CommandLine line = vestra::cli::ParseCommandLine(arguments, context);
    switch (line.action) {
        case CommandLineAction::Version:
            std::cout << "vestractl " << vestra::kVersion << '\n';
            return 0;
        case CommandLineAction::Help:
            if (line.command) {
                std::cout << line.command->usage << '\n';
            } else {
                PrintUsage(std::cout);
            }
            return 0;
        case CommandLineAction::BadUsage:
            if (!line.error.empty()) context.PrintError(line.error);
            if (line.command) {
                std::cerr << line.command->usage << '\n';
            } else {
                PrintUsage(std::cerr);
            }
            return 2;
        case CommandLineAction::Run:
            break;
    }

    // A running vestra holds the devices: it carries out the command on them, and prints
    // nothing of its own.
    if (!context.options.direct && vestra::cli::RunsInProgram(*line.command)) {
        if (std::optional<vestra::cli::CommandOutput> output =
                vestra::cli::RunThroughProgram(arguments)) {
            std::cout << output->out << std::flush;
            std::cerr << output->trace << output->err << std::flush;
            return output->exitCode;
        }
    }

    if (context.options.trace) vestra::DebugLog::SetTarget("-");

    // The emulator stands in for the HID backend during the command; what the command wrote
    // to the emulated devices is saved for the next --demo run.
    std::optional<vestra::emulator::DemoSetup> demo;
    if (context.options.demo) {
        std::string warning, error;
        // watch holds its devices for as long as it runs; like the window, it takes the demo
        // folder only to load and save, so commands for other devices run meanwhile.
        demo.emplace(line.command->run == vestra::cli::RunWatch
                         ? vestra::emulator::DemoSetup::LockSpan::LoadAndSave
                         : vestra::emulator::DemoSetup::LockSpan::StartToFinish);
        if (!demo->Start(context.options.demoProducts, warning, error)) {
            context.PrintError(error);
            return 2;
        }
        if (!warning.empty()) context.PrintError(warning);
    }
    int result = line.command->run(context);
    // Before the demo state is saved: the next command may open the device as soon as the
    // state is there.
    context.deviceLocks.clear();
    if (demo) {
        std::string error;
        if (!demo->Finish(error)) {
            context.PrintError("demo state not saved: " + error);
            if (result == 0) result = 1;
        }
    }
    return result;
}
