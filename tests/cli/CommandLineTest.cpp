// SPDX-License-Identifier: GPL-2.0-or-later
// vestractl's command-line conventions: global options before or after the command, each
// command's own options and word count, --help, --version, `--`, and the exit codes.
#include <gtest/gtest.h>

#include <string>

#include "VestractlRun.h"
#include "platform/Version.h"

namespace vestra::test {
namespace {

struct CommandLineCase {
    const char* name;
    const char* arguments;
    int exitCode;
    const char* out;  // a piece of standard output; "" for any
    const char* err;  // a piece of standard error; "" for any
};

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, ExitCodeAndOutput) {
    const CommandLineCase& c = GetParam();
    VestractlHome home;
    const VestractlRun run = home.Run(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.out << run.err;
    EXPECT_NE(run.out.find(c.out), std::string::npos) << c.arguments << "\n" << run.out;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.arguments << "\n" << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    testing::Values(
        // Global options after the command.
        CommandLineCase{"JsonAfterCommand", "list --json", 0, "\"devices\" : [", ""},
        CommandLineCase{"DeviceAfterCommand", "--demo info --device keyboard", 0,
                        "Information block", ""},
        CommandLineCase{"AllGlobalsAfterCommand", "info --device=keyboard --json --demo=keyboard",
                        0, "\"info\" : ", ""},
        CommandLineCase{"ProfileJsonLast", "profile --kind mouse list --json", 0, "\"profiles\"",
                        ""},
        // A command's own options, with the value in the same word or the next, anywhere.
        CommandLineCase{"OwnOptionWithEquals",
                        "--demo=keyboard light set --color=00ff00 --device keyboard", 0, "00ff00",
                        ""},
        CommandLineCase{"OwnOptionBetweenWords", "--demo=mouse shoot set 1 2 --left 10 20 30", 0,
                        "x 10 left", ""},
        CommandLineCase{"OwnOptionBeforeWords", "profile --kind=pad list", 0, "", ""},
        // `--` ends the options: what follows is a word even when it looks like an option.
        CommandLineCase{"WordAfterDoubleDash", "macro add -- --turbo", 0, "\"--turbo\"", ""},
        CommandLineCase{"OwnOptionNameAfterDoubleDash", "macro add -- --force", 2, "",
                        "--force after -- would be read as the option --force"},
        // Refused with exit 2 and the command's usage.
        CommandLineCase{"UnknownOption", "list --foo", 2, "",
                        "unknown option --foo\nusage: vestractl [--demo[=LIST]] [--json] list"},
        CommandLineCase{"UnknownOptionWithValue", "list --foo=1", 2, "", "unknown option --foo"},
        CommandLineCase{"OtherCommandsOption", "list --force", 2, "", "unknown option --force"},
        CommandLineCase{"StrayWord", "power now", 2, "", "power takes no arguments"},
        CommandLineCase{"MissingWord", "dpi", 2, "",
                        "usage: vestractl [--device SEL] [--json] dpi"},
        CommandLineCase{"TooManyWords", "shoot set 0 0 1 2 3 4", 2, "", "unexpected argument 4"},
        CommandLineCase{"MissingValue", "watch --for", 2, "", "--for needs a value"},
        CommandLineCase{"MissingDevice", "info --device", 2, "", "--device needs a value"},
        CommandLineCase{"ValueForAFlag", "list --json=yes", 2, "", "--json takes no value"},
        CommandLineCase{"UnknownCommand", "frobnicate", 2, "", "unknown command frobnicate"},
        CommandLineCase{"NoCommand", "--json", 2, "", "commands:"},
        CommandLineCase{"BadOperationUsesTheCommandsUsage", "autostart maybe", 2, "",
                        "usage: vestractl autostart on | off | status"},
        // Help and version go to standard output and exit 0.
        CommandLineCase{"Help", "--help", 0, "exit codes: 0 done, 1 refused or failed, 2 bad usage",
                        ""},
        CommandLineCase{"CommandHelp", "dpi --help", 0, "STAGE: 0-3", ""},
        CommandLineCase{"ShortHelpFirst", "-h light", 0, "light set [--mode N]", ""},
        CommandLineCase{"HelpWinsOverAMissingWord", "keymap --help set", 0, "FUNCTION:", ""},
        CommandLineCase{"Version", "--version", 0, "vestractl ", ""}),
    [](const testing::TestParamInfo<CommandLineCase>& info) {
        return std::string(info.param.name);
    });

TEST(CommandLineVersionTest, IsTheBuildsVersion) {
    VestractlHome home;
    EXPECT_EQ(home.Run("--version").out, "vestractl " + std::string(kVersion) + "\n");
    EXPECT_EQ(home.Run("list --version").out, "vestractl " + std::string(kVersion) + "\n");
}

}  // namespace
}  // namespace vestra::test
