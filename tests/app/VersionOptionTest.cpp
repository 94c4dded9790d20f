// SPDX-License-Identifier: GPL-2.0-or-later
// `vestra --version` and `--help`: answered before (and without) a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "app/AppOptions.h"
#include "platform/Version.h"

namespace vestra::app {
namespace {

TEST(VersionOptionTest, IsParsedAlongsideOtherOptions) {
    EXPECT_TRUE(ParseAppOptions({"vestra", "--version"}).version);
    EXPECT_TRUE(ParseAppOptions({"vestra", "--demo", "--version"}).version);
    EXPECT_FALSE(ParseAppOptions({"vestra", "--tray"}).version);
}

struct ProgramRun {
    int exitCode = -1;
    std::string out;
};

ProgramRun RunWithoutDisplay(const std::string& arguments) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                std::string(VESTRA_PATH) + " " + arguments + " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

TEST(VersionOptionTest, AnsweredWithoutADisplay) {
    const ProgramRun version = RunWithoutDisplay("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "vestra " + std::string(kVersion) + "\n");

    const ProgramRun help = RunWithoutDisplay("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: vestra ", 0), 0u) << help.out;
}

}  // namespace
}  // namespace vestra::app
