// SPDX-License-Identifier: GPL-2.0-or-later
// `vestractl light` end to end on the emulated keyboard.
#include <gtest/gtest.h>

#include "VestractlRun.h"

namespace vestra::test {
namespace {

// Checks light set on the emulated keyboard from two sides: the decoded keyboard record that
// settings prints, and what light get reports. One test sets every option and then changes only
// the brightness, which shows that options left out keep their values. The other test feeds
// invalid options and requires the emulator's Settings region to stay byte for byte the same.
TEST(LightCommandTest, SetWritesTheProfileAndTheKeyboard) {
    VestractlHome home;
    const VestractlRun set = home.Run(
        "--demo=keyboard light set --mode 3 --brightness 2 --speed 1 --direction backward "
        "--color ff8000 --multicolor off");
    ASSERT_EQ(set.exitCode, 0) << set.err;

    // The keyboard's own record, read back through another command.
    const Json::Value settings = home.RunJson("--demo=keyboard --json settings")["settings"];
    EXPECT_EQ(settings["brightness"].asInt(), 2);
    EXPECT_EQ(settings["speed"].asInt(), 1);
    // Backward is stored as direction 0, and ff8000 is split into red 0xff, green 0x80 and blue
    // 0x00.
    EXPECT_EQ(settings["direction"].asInt(), 0);
    EXPECT_EQ(settings["multiColor"].asInt(), 0);
    EXPECT_EQ(settings["red"].asInt(), 0xff);
    EXPECT_EQ(settings["green"].asInt(), 0x80);
    EXPECT_EQ(settings["blue"].asInt(), 0x00);

    const Json::Value light = home.RunJson("--demo=keyboard --json light get")["light"];
    EXPECT_EQ(light["mode"].asInt(), 3);
    EXPECT_EQ(light["brightness"].asInt(), 2);
    EXPECT_EQ(light["speed"].asInt(), 1);
    EXPECT_EQ(light["direction"].asString(), "backward");
    EXPECT_FALSE(light["multicolor"].asBool());
    EXPECT_EQ(light["color"].asString(), "ff8000");

    // Options left out keep their values.
    ASSERT_EQ(home.Run("--demo=keyboard light set --brightness 4").exitCode, 0);
    const Json::Value again = home.RunJson("--demo=keyboard --json light get")["light"];
    EXPECT_EQ(again["brightness"].asInt(), 4);
    EXPECT_EQ(again["color"].asString(), "ff8000");
}

TEST(LightCommandTest, BadValuesChangeNothing) {
    VestractlHome home;
    // Running list first creates the emulator's state, so the Settings region can be read before
    // any change.
    ASSERT_EQ(home.Run("--demo=keyboard list").exitCode, 0);
    const std::string before = home.EmulatorRegion("keyboard", "Settings");
    // The list covers out-of-range numbers, unknown words, a three-digit colour, a colour that is
    // not hex, an unknown option and an option with no value. Each must exit 2 with a message.
    for (const char* options :
         {"--brightness 5", "--speed -1", "--direction left", "--color fff", "--color gg0000",
          "--multicolor yes", "--mode 999", "--glow 1", "--brightness"}) {
        const VestractlRun run = home.Run(std::string("--demo=keyboard light set ") + options);
        EXPECT_EQ(run.exitCode, 2) << options;
        EXPECT_FALSE(run.err.empty()) << options;
    }
    EXPECT_EQ(home.EmulatorRegion("keyboard", "Settings"), before);
}

}  // namespace
}  // namespace vestra::test
