// SPDX-License-Identifier: GPL-2.0-or-later
// `vestractl headset` and the pad and headset branch of `light`, end to end on the emulated
// products with the simulated audio library.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "VestractlRun.h"

namespace vestra::test {
namespace {

// Drives the built vestractl with --demo against the emulated headset and pad, and checks each
// result two ways: through the JSON a later run prints, and through the simulated audio library's
// state, which DemoAudio reads back from demo/audio.json in the app data folder. Each test makes
// its own VestractlHome, so every sequence starts from fresh state, and what one run writes must
// be found by a later run in that same home. The tests expect exit 2 for arguments that are
// rejected and exit 1 for requests that the device or the saved data cannot satisfy.
Json::Value DemoAudio(const VestractlHome& home) {
    std::ifstream file(home.AppFolder() / "demo" / "audio.json");
    std::stringstream text;
    text << file.rdbuf();
    return VestractlHome::Parse(text.str());
}

TEST(HeadsetCommandTest, LevelsAndMutesReachTheLibraryAndLastBetweenRuns) {
    VestractlHome home;
    ASSERT_EQ(home.Run("--demo=headset headset mic level 37").exitCode, 0);
    ASSERT_EQ(home.Run("--demo=headset headset monitor mute on").exitCode, 0);
    // Level 37 reaches the library as the scalar text "0.37", that is the percentage divided by
    // 100. The monitor mute is expected in the capture control AAMuteControl as "1".
    EXPECT_EQ(DemoAudio(home)["capture"]["VolumeScalarControl"].asString(), "0.37");
    EXPECT_EQ(DemoAudio(home)["capture"]["AAMuteControl"].asString(), "1");

    // A separate run reads the state back, so the values must have lasted between runs. The
    // microphone stays on, and the muted monitor reports off.
    const Json::Value state = home.RunJson("--demo=headset --json headset get")["headset"];
    EXPECT_EQ(state["micLevel"].asInt(), 37);
    EXPECT_TRUE(state["micOn"].asBool());
    EXPECT_FALSE(state["monitorOn"].asBool());
}

TEST(HeadsetCommandTest, VoiceTypeIsCheckedAndWrittenOneLower) {
    VestractlHome home;
    // Type 0 is out of range and refused as a usage error. Type 4 is accepted but stored in
    // MagicVoice_Selection as 3, while headset get still reports 4.
    EXPECT_EQ(home.Run("--demo=headset headset voice type 0").exitCode, 2);
    ASSERT_EQ(home.Run("--demo=headset headset voice type 4").exitCode, 0);
    EXPECT_EQ(DemoAudio(home)["capture"]["MagicVoice_Selection"].asString(), "3");
    ASSERT_EQ(home.Run("--demo=headset headset voice on").exitCode, 0);
    EXPECT_EQ(home.RunJson("--demo=headset --json headset get")["headset"]["voiceType"].asInt(), 4);
}

TEST(HeadsetCommandTest, CustomEqualisersAreSavedChosenAndDeleted) {
    VestractlHome home;
    // Ten band values follow the name. The later save as "NIGHT" fails because names are compared
    // without regard to letter case.
    ASSERT_EQ(home.Run("--demo=headset headset eq save Night 1 2 3 4 5 6 7 8 9 10").exitCode, 0);
    const VestractlRun duplicate = home.Run("--demo=headset headset eq save NIGHT");
    EXPECT_EQ(duplicate.exitCode, 1);
    EXPECT_NE(duplicate.err.find("already named"), std::string::npos);

    // Preset 5 leaves the tenth slider at "0". Choosing the custom "night", again in other letter
    // case, reports eq type 13 and writes the saved bands, so EQ_Slider10 becomes "10".
    ASSERT_EQ(home.Run("--demo=headset headset eq preset 5").exitCode, 0);
    EXPECT_EQ(DemoAudio(home)["playback"]["EQ_Slider10"].asString(), "0");
    const Json::Value custom =
        home.RunJson("--demo=headset --json headset eq custom night")["headset"];
    EXPECT_EQ(custom["eqType"].asInt(), 13);
    EXPECT_EQ(custom["bands"][9].asInt(), 10);
    EXPECT_EQ(DemoAudio(home)["playback"]["EQ_Slider10"].asString(), "10");

    // Deleting the chosen custom equaliser falls back to type 1 and leaves no custom names. A
    // second delete has nothing to remove (exit 1), and 13 is not accepted as a preset number
    // (exit 2).
    const Json::Value deleted = home.RunJson("--demo=headset --json headset eq delete")["headset"];
    EXPECT_EQ(deleted["eqType"].asInt(), 1);
    EXPECT_EQ(deleted["customNames"].size(), 0u);
    EXPECT_EQ(home.Run("--demo=headset headset eq delete").exitCode, 1);
    EXPECT_EQ(home.Run("--demo=headset headset eq preset 13").exitCode, 2);
}

TEST(HeadsetCommandTest, OtherDevicesAreRefused) {
    VestractlHome home;
    // Headset commands on a pad are a refusal at run time rather than a usage error.
    EXPECT_EQ(home.Run("--demo=pad headset get").exitCode, 1);
}

TEST(PadHeadsetLightTest, PadLightingIsWrittenWithItsModeCodeAndSpeed) {
    VestractlHome home;
    // Mode 6 is stored on the pad as mode code 7. Speed 3 goes on the wire as 4 - 3 = 1 and
    // appears as "01" at characters 9 and 10 of the raw hex text. Forward is stored as direction
    // 1, and light get maps everything back to 6, 3 and "forward".
    ASSERT_EQ(home.Run("--demo=pad light set --mode 6 --speed 3 --direction forward").exitCode, 0);
    const Json::Value settings = home.RunJson("--demo=pad --json settings")["settings"];
    EXPECT_EQ(settings["modeCode"].asInt(), 7);
    EXPECT_EQ(settings["raw"].asString().substr(9, 2), "01");  // 4 - speed on the wire
    EXPECT_EQ(settings["direction"].asInt(), 1);

    const Json::Value light = home.RunJson("--demo=pad --json light get")["light"];
    EXPECT_EQ(light["mode"].asInt(), 6);
    EXPECT_EQ(light["speed"].asInt(), 3);
    EXPECT_EQ(light["direction"].asString(), "forward");
}

TEST(PadHeadsetLightTest, HeadsetLightingIsReadAndWritten) {
    VestractlHome home;
    // Headset lighting takes a six-digit hex colour and a brightness, while mode 99 is rejected as
    // a usage error.
    ASSERT_EQ(home.Run("--demo=headset light set --color 00ff80 --brightness 2").exitCode, 0);
    const Json::Value light = home.RunJson("--demo=headset --json light get")["light"];
    EXPECT_EQ(light["color"].asString(), "00ff80");
    EXPECT_EQ(light["brightness"].asInt(), 2);
    EXPECT_EQ(home.Run("--demo=headset light set --mode 99").exitCode, 2);
}

}  // namespace
}  // namespace vestra::test
