// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse commands (`dpi`, `polling`, `sensor-height`, `shoot`, `power`, `keymap` on the
// mouse) end to end on the emulated mouse.
#include <gtest/gtest.h>

#include <fstream>

#include "VestractlRun.h"

namespace vestra::test {
namespace {

// Settings page 0 of the emulated mouse, as hex text: byte n is at 2n.
constexpr size_t kPollingHex = 11 * 2;
// Byte 12 of the page, 24 hex characters in.
constexpr size_t kSelectedStageHex = 12 * 2;
// Byte 13 of the page, 26 hex characters in.
constexpr size_t kSensorHeightHex = 13 * 2;
// Stages are 9 bytes each from byte 14, and the DPI field is at byte 2 of its stage. The result
// counts hex characters: stage 0 gives (14+0+2)*2 = 32 and stage 3 gives (14+27+2)*2 = 86.
constexpr size_t StageDpiHex(int stage) {
    return (14 + 9 * stage + 2) * 2;
}

// Each test owns its own VestractlHome and so its own data folder. The emulator state one test
// writes is not seen by the next.
class MouseCommandTest : public ::testing::Test {
protected:
    // Runs `dpi get N` as JSON and expects exactly one stage back. If the run fails, RunJson
    // yields null, the size check fails, and the returned value is null too.
    Json::Value Stage(int stage) {
        const Json::Value root =
            m_home.RunJson("--demo=mouse --json dpi get " + std::to_string(stage));
        EXPECT_EQ(root["stages"].size(), 1u);
        return root["stages"][0];
    }
    // Reads the mouse's Settings page as the demo state file held it after the last run. The
    // offsets above index into this string.
    std::string Settings() const { return m_home.EmulatorRegion("mouse", "Settings"); }

    VestractlHome m_home;
};

// Values are clamped to the sensor's range and rounded down to its steps. The typed 12345 is shown
// as 12300.
TEST_F(MouseCommandTest, DpiSetRoundsToTheSensorStepsAndReachesTheMouse) {
    // Stage 0 is written here and checked again at the end, so a later write to stage 2 must not
    // touch it.
    const VestractlRun set = m_home.Run("--demo=mouse dpi set 0 12345");
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const VestractlRun get = m_home.Run("--demo=mouse dpi get 0");
    ASSERT_EQ(get.exitCode, 0) << get.err;
    // The plain text form of `dpi get` must carry the stored value.
    EXPECT_NE(get.out.find("12300"), std::string::npos) << get.out;
    // 12300 = 0x300c, little-endian in the stage's DPI field.
    EXPECT_EQ(Settings().substr(StageDpiHex(0), 4), "0c30");

    // Pairs the word given on the command line with the value `dpi get` then reports.
    struct Case {
        const char* typed;
        const char* shown;
    };
    // The emulated sensor's minimum is 50; the empty word is the empty edit box.
    for (const Case c : {Case{"9999", "9950"}, Case{"30", "50"}, Case{"''", "50"},
                         Case{"25000", "19000"}, Case{"10050", "10000"}}) {
        // Each write goes to stage 2 and exits 0 even when the value had to be clamped or was
        // empty. Traced: 30 rises to the minimum 50, 25000 falls to 19000, and 9999 drops to 9950.
        ASSERT_EQ(m_home.Run(std::string("--demo=mouse dpi set 2 ") + c.typed).exitCode, 0)
            << c.typed;
        // Reads back through JSON, where the value is a string.
        EXPECT_EQ(Stage(2)["dpi"].asString(), c.shown) << c.typed;
    }
    // Other stages are left as they were.
    EXPECT_EQ(Stage(0)["dpi"].asString(), "12300");
}

// The rules checked here: the selected stage cannot be switched off, and a switched-off stage
// cannot be selected.
TEST_F(MouseCommandTest, StageRulesKeepOneStageOnAndTheSelectedOneOn) {
    // Selecting stage 0 writes 00 into byte 12.
    ASSERT_EQ(m_home.Run("--demo=mouse dpi select 0").exitCode, 0);
    EXPECT_EQ(Settings().substr(kSelectedStageHex, 2), "00");
    EXPECT_TRUE(Stage(0)["selected"].asBool());

    // Disabling the selected stage is a refusal (exit 1), not a usage error (exit 2).
    const VestractlRun selected = m_home.Run("--demo=mouse dpi disable 0");
    EXPECT_EQ(selected.exitCode, 1);
    EXPECT_NE(selected.err.find("stays on"), std::string::npos) << selected.err;

    // Stages 1 to 3 are switched off in turn. Stage 0, selected and still on, keeps each step
    // allowed.
    for (int stage = 1; stage < 4; ++stage) {
        ASSERT_EQ(m_home.Run("--demo=mouse dpi disable " + std::to_string(stage)).exitCode, 0)
            << stage;
        EXPECT_FALSE(Stage(stage)["enabled"].asBool()) << stage;
    }
    // A switched-off stage cannot become the mouse's stage.
    const std::string before = Settings();
    // The page is compared with the snapshot, so the refusal must come before any write.
    const VestractlRun off = m_home.Run("--demo=mouse dpi select 3");
    EXPECT_EQ(off.exitCode, 1);
    EXPECT_NE(off.err.find("switched off"), std::string::npos) << off.err;
    EXPECT_EQ(Settings(), before);

    // Stage 3 has to be on again before it can be selected. Selecting it writes 03 into byte 12.
    ASSERT_EQ(m_home.Run("--demo=mouse dpi enable 3").exitCode, 0);
    ASSERT_EQ(m_home.Run("--demo=mouse dpi select 3").exitCode, 0);
    EXPECT_EQ(Settings().substr(kSelectedStageHex, 2), "03");
    // Now stage 0 is neither selected nor the last one on.
    EXPECT_EQ(m_home.Run("--demo=mouse dpi disable 0").exitCode, 0);

    // The colour is quoted so the shell keeps the '#'. JSON reports it without the '#'.
    ASSERT_EQ(m_home.Run("--demo=mouse dpi color 3 '#12ab34'").exitCode, 0);
    EXPECT_EQ(Stage(3)["color"].asString(), "12ab34");
    // Offset 86 + 8 = 94 hex characters is byte 47. That is stage 3's first byte (41) plus 6, so
    // the three colour bytes follow the DPI field.
    EXPECT_EQ(Settings().substr(StageDpiHex(3) + 8, 6), "12ab34");  // bytes 6-8 of the stage
}

// The polling index lands in byte 11 and the sensor height in byte 13. Both are then read back
// through JSON under their own keys.
TEST_F(MouseCommandTest, PollingAndSensorHeightAreWrittenAndReadBack) {
    ASSERT_EQ(m_home.Run("--demo=mouse polling set 4").exitCode, 0);
    ASSERT_EQ(m_home.Run("--demo=mouse sensor-height set 2").exitCode, 0);
    EXPECT_EQ(Settings().substr(kPollingHex, 2), "04");
    EXPECT_EQ(Settings().substr(kSensorHeightHex, 2), "02");
    EXPECT_EQ(m_home.RunJson("--demo=mouse --json polling get")["pollingIndex"].asInt(), 4);
    EXPECT_EQ(m_home.RunJson("--demo=mouse --json sensor-height get")["sensorHeight"].asInt(), 2);
}

// Bad words exit 2, a command sent to the wrong kind of device exits 1, and neither may change the
// mouse's Settings or Shoot regions.
TEST_F(MouseCommandTest, RefusesBadWordsBeforeTouchingTheMouse) {
    struct Case {
        const char* arguments;
        int exitCode;
        const char* message;  // part of the error
    };
    // "16OO" ends in letters, and "-800" is refused like any other non-number.
    const Case kCases[] = {
        {"--demo=mouse dpi set 4 800", 2, "stage must be 0-3"},
        {"--demo=mouse dpi set 0 16OO", 2, "must be a number"},
        {"--demo=mouse dpi set 0 -800", 2, "must be a number"},
        {"--demo=mouse dpi color 0 12345g", 2, "RRGGBB"},
        {"--demo=mouse dpi enable", 2, "usage"},
        {"--demo=mouse polling set 5", 2, "0-4"},
        {"--demo=mouse sensor-height set 3", 2, "0-2"},
        {"--demo=mouse shoot set 4 0 1 1 10", 2, "gun must be 0-3"},
        {"--demo=mouse shoot set 0 30 1 1 10", 2, "bullet must be 0-29"},
        {"--demo=mouse shoot set 0 0 256 1 10", 2, "X and Y must be 0-255"},
        {"--demo=mouse shoot set 0 0 1 1 10 --sideways", 2, "unknown option"},
        {"--demo=keyboard dpi get", 1, "mouse only"},
        {"--demo=pad power", 1, "not for the pad"},
    };
    // Taking the snapshots after this run means both sides of the final comparisons come from a
    // state file the emulator has written.
    ASSERT_EQ(m_home.Run("--demo=mouse list").exitCode, 0);  // the emulator's state file
    const std::string settings = Settings();
    const std::string shoot = m_home.EmulatorRegion("mouse", "Shoot");
    // Each case must match both the exit code and a fragment of standard error.
    for (const Case& c : kCases) {
        const VestractlRun run = m_home.Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    }
    // Every refused command left the settings page and the shoot table byte for byte as they were.
    EXPECT_EQ(Settings(), settings);
    EXPECT_EQ(m_home.EmulatorRegion("mouse", "Shoot"), shoot);
}

// The mouse has 11 named keys. Index 3 defaults to mouse:forward and index 10 is the fire key.
TEST_F(MouseCommandTest, KeymapNamesTheMouseKeysAndWritesTheirSlots) {
    const Json::Value root = m_home.RunJson("--demo=mouse --json keymap get");
    ASSERT_EQ(root["keys"].size(), 11u);
    EXPECT_EQ(root["keys"][10]["name"].asString(), "fire");
    EXPECT_EQ(root["keys"][3]["function"].asString(), "mouse:forward");

    // The upper-case name still finds the key. Its slot must be an unsigned number, because the
    // table offset is computed from it.
    const Json::Value fire = m_home.RunJson("--demo=mouse --json keymap get FIRE")["keys"][0];
    ASSERT_TRUE(fire["slot"].isUInt()) << fire.toStyledString();
    const std::string before = m_home.EmulatorRegion("mouse", "KeyTable");
    ASSERT_EQ(m_home.Run("--demo=mouse keymap set fire key:B").exitCode, 0);
    const std::string after = m_home.EmulatorRegion("mouse", "KeyTable");
    // Each key-table slot is 3 bytes, so 6 hex characters; slot 10, for example, starts at
    // character 60.
    const size_t slotHex = fire["slot"].asUInt() * 6;
    EXPECT_EQ(after.substr(slotHex, 6), "200005");
    // The two checks around the slot show that only the fire key's 6 characters changed.
    EXPECT_EQ(after.substr(0, slotHex), before.substr(0, slotHex));
    EXPECT_EQ(after.substr(slotHex + 6), before.substr(slotHex + 6));

    // Resetting key 10 by index returns the whole table to the snapshot taken before the set.
    ASSERT_EQ(m_home.Run("--demo=mouse keymap reset 10").exitCode, 0);
    EXPECT_EQ(m_home.EmulatorRegion("mouse", "KeyTable"), before);

    // A is not a mouse key. The usage error (exit 2) lists the mouse's key names, which include
    // dpi-cycle.
    const VestractlRun unknown = m_home.Run("--demo=mouse keymap set A key:B");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("dpi-cycle"), std::string::npos) << unknown.err;
}

// A 251-event macro is imported first, then a 4-event one. The key words below refer to them as
// macro:0 and macro:1.
TEST_F(MouseCommandTest, MacroKeysWriteTheMacrosFirstAndAnOverlongMacroStopsBoth) {
    m_home.ImportKeyMacro(251, "--device mouse");
    m_home.ImportKeyMacro(4, "--device mouse");
    // Writes the state file before the snapshots are taken.
    ASSERT_EQ(m_home.Run("--demo=mouse list").exitCode, 0);
    const std::string keys = m_home.EmulatorRegion("mouse", "KeyTable");
    const std::string macros = m_home.EmulatorRegion("mouse", "Macros");

    // Assigning the 251-event macro is refused with exit 1, and the error names its length.
    // Neither the key table nor the macro area changes, so the check happens before anything is
    // written.
    const VestractlRun overlong = m_home.Run("--demo=mouse keymap set fire macro:0");
    EXPECT_EQ(overlong.exitCode, 1);
    EXPECT_NE(overlong.err.find(": 251"), std::string::npos) << overlong.err;
    EXPECT_EQ(m_home.EmulatorRegion("mouse", "KeyTable"), keys);
    EXPECT_EQ(m_home.EmulatorRegion("mouse", "Macros"), macros);

    // The short macro is the first (and only) one the keys use, so the key plays macro 0.
    ASSERT_EQ(m_home.Run("--demo=mouse keymap set fire macro:1").exitCode, 0);
    // The slot is looked up again rather than taken from another test, because this test has its
    // own folder.
    const unsigned slot =
        m_home.RunJson("--demo=mouse --json keymap get fire")["keys"][0]["slot"].asUInt();
    // Only the first 4 hex characters of the slot are checked against the key word for the first
    // device macro. The macro area must also differ from its snapshot.
    EXPECT_EQ(m_home.EmulatorRegion("mouse", "KeyTable").substr(slot * 6, 4), "7000");
    EXPECT_NE(m_home.EmulatorRegion("mouse", "Macros"), macros);
}

// Runs without --demo read the stored shoot values. Runs with --demo=mouse also write the emulated
// mouse's Shoot region.
TEST_F(MouseCommandTest, ShootSetChangesTheFileThenTheMouseAndRestoreUndoesIt) {
    // Gun 1, bullet 3 as stored before any change; `restore` must bring it back to exactly this.
    const Json::Value factory = m_home.RunJson("--json shoot get 1 3");
    ASSERT_EQ(factory["gun"].asInt(), 1);
    const Json::Value neighbour = m_home.RunJson("--json shoot get 1 4");
    // Sends the stored table to the mouse, so the region holds non-zero bytes to compare against.
    ASSERT_EQ(m_home.Run("--demo=mouse shoot write").exitCode, 0);
    const std::string shootBefore = m_home.EmulatorRegion("mouse", "Shoot");
    ASSERT_NE(shootBefore.find_first_not_of('0'), std::string::npos);

    // Arguments are gun 1, bullet 3, x 7, y 200 and delay 95, with both directions given.
    ASSERT_EQ(m_home.Run("--demo=mouse shoot set 1 3 7 200 95 --left --up").exitCode, 0);
    const Json::Value changed = m_home.RunJson("--json shoot get 1 3");
    EXPECT_EQ(changed["x"].asInt(), 7);
    EXPECT_EQ(changed["y"].asInt(), 200);
    EXPECT_EQ(changed["delay"].asInt(), 95);
    EXPECT_EQ(changed["horizontal"].asString(), "left");
    EXPECT_EQ(changed["vertical"].asString(), "up");
    EXPECT_NE(m_home.EmulatorRegion("mouse", "Shoot"), shootBefore);
    // Directions not given are kept.
    ASSERT_EQ(m_home.Run("--demo=mouse shoot set 1 3 8 200 95").exitCode, 0);
    EXPECT_EQ(m_home.RunJson("--json shoot get 1 3")["horizontal"].asString(), "left");
    // Bullet 4 of the same gun is untouched by either set.
    EXPECT_EQ(m_home.RunJson("--json shoot get 1 4"), neighbour);

    // Restores the whole of gun 1, in the stored values and on the mouse alike.
    ASSERT_EQ(m_home.Run("--demo=mouse shoot restore 1").exitCode, 0);
    EXPECT_EQ(m_home.RunJson("--json shoot get 1 3"), factory);
    EXPECT_EQ(m_home.EmulatorRegion("mouse", "Shoot"), shootBefore);
}

TEST_F(MouseCommandTest, PowerReportsTheBatteryAndTheHostsLink) {
    struct Case {
        const char* product;
        const char* link;
    };
    for (const Case c : {Case{"mouse", "cable"}, Case{"mouse-receiver", "receiver"},
                         Case{"keyboard", "cable"}, Case{"headset", "cable"}}) {
        const Json::Value root =
            m_home.RunJson(std::string("--demo=") + c.product + " --json power");
        const Json::Value& power = root["power"];
        ASSERT_TRUE(power.isObject()) << c.product;
        EXPECT_EQ(power["wireless"].asInt(), std::string(c.link) == "receiver" ? 1 : 0)
            << c.product;
        EXPECT_EQ(root["device"]["link"].asString(), c.link) << c.product;
    }
    // The text form prints the emulated battery level with its unit.
    const VestractlRun text = m_home.Run("--demo=mouse power");
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("76 %"), std::string::npos) << text.out;  // the emulated battery
}

}  // namespace
}  // namespace vestra::test
