// SPDX-License-Identifier: GPL-2.0-or-later
// `vestractl autostart`: the entry appears and goes under the test's XDG_CONFIG_HOME.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "VestractlRun.h"

namespace vestra::test {
namespace {

TEST(AutostartCommandTest, OnStatusOff) {
    VestractlHome home;
    const std::filesystem::path entry = home.Root() / "config" / "autostart" / "vestra.desktop";
    EXPECT_EQ(home.Run("autostart status").out, "autostart off\n");

    const VestractlRun on = home.Run("autostart on");
    ASSERT_EQ(on.exitCode, 0) << on.err;
    EXPECT_EQ(on.out, "autostart on\n");
    std::ifstream file(entry);
    std::stringstream text;
    text << file.rdbuf();
    // The vestra beside this vestractl when the build made one, else the one on PATH.
    const std::filesystem::path beside =
        std::filesystem::path(VESTRACTL_PATH).parent_path() / "vestra";
    const std::string program = std::filesystem::exists(beside) ? beside.string() : "vestra";
    EXPECT_NE(text.str().find("\nExec=" + program + " --tray\n"), std::string::npos) << text.str();
    EXPECT_EQ(home.Run("autostart status").out, "autostart on\n");

    EXPECT_EQ(home.Run("autostart off").out, "autostart off\n");
    EXPECT_FALSE(std::filesystem::exists(entry));
}

}  // namespace
}  // namespace vestra::test
