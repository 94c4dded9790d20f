// SPDX-License-Identifier: GPL-2.0-or-later
// `vestra --version` and `--help`: answered before (and without) a display.
#include <gtest/gtest.h>

#include <string>

#include "ProgramRun.h"
#include "app/AppOptions.h"
#include "platform/Version.h"

namespace vestra::app {
namespace {

// --version is found wherever it stands among other options, and is false when absent.
TEST(VersionOptionTest, IsParsedAlongsideOtherOptions) {
    EXPECT_TRUE(ParseAppOptions({"vestra", "--version"}).version);
    EXPECT_TRUE(ParseAppOptions({"vestra", "--demo", "--version"}).version);
    EXPECT_FALSE(ParseAppOptions({"vestra", "--tray"}).version);
}

// env -u removes every display variable before the program starts, so both answers must come
// without a window system. The output is returned with the exit code.
test::ProgramRun RunWithoutDisplay(const std::string& arguments) {
    return test::RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                            std::string(VESTRA_PATH) + " " + arguments);
}

TEST(VersionOptionTest, AnsweredWithoutADisplay) {
    const test::ProgramRun version = RunWithoutDisplay("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "vestra " + std::string(kVersion) + "\n");

    const test::ProgramRun help = RunWithoutDisplay("--help");
    EXPECT_EQ(help.exitCode, 0);
    // rfind from position 0 checks that the help text begins with the usage line.
    EXPECT_EQ(help.out.rfind("usage: vestra ", 0), 0u) << help.out;
}

}  // namespace
}  // namespace vestra::app
