// SPDX-License-Identifier: GPL-2.0-or-later
// `autostart on|off|status`: the session autostart entry of the windowed program.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "cli/CommandTable.h"
#include "platform/Autostart.h"

namespace vestra::cli {

namespace {

// The vestra installed beside this vestractl; otherwise the one the session finds on PATH.
std::string VestraProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "vestra";
    const std::filesystem::path beside = self.parent_path() / "vestra";
    return std::filesystem::exists(beside, error) ? beside.string() : "vestra";
}

}  // namespace

int RunAutostart(CliContext& context) {
    const std::string& operation = context.args[0];
    std::string error;
    if (operation == "on") {
        if (!Autostart::TurnOn(VestraProgram(), error)) {
            context.PrintError(error);
            return 1;
        }
    } else if (operation == "off") {
        if (!Autostart::TurnOff(error)) {
            context.PrintError(error);
            return 1;
        }
    } else if (operation != "status") {
        context.PrintUsage();
        return 2;
    }
    std::cout << "autostart " << (Autostart::IsOn() ? "on" : "off") << '\n';
    return 0;
}

}  // namespace vestra::cli
