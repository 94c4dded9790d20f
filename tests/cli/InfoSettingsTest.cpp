// SPDX-License-Identifier: GPL-2.0-or-later
// `info` and `settings` end to end: the built vestractl against the emulated products.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "VestractlRun.h"

namespace vestra::test {
namespace {

// Each test gets its own data folder, so the emulator state starts from the factory.
class InfoSettingsTest : public ::testing::Test {
protected:
    VestractlHome m_home;
};

// Turns the hex text of a raw field, with bytes separated by whitespace, into bytes. Reading stops
// at the first token that does not parse, and a value over 255 keeps only its low byte because of
// the cast.
std::vector<uint8_t> Bytes(const Json::Value& hex) {
    std::vector<uint8_t> bytes;
    std::istringstream in(hex.asString());
    unsigned value;
    while (in >> std::hex >> value) bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

TEST_F(InfoSettingsTest, SelectionRules) {
    struct Case {
        const char* arguments;
        int exitCode;
        const char* errorPart;  // in stderr; empty: the command succeeded
    };
    // All cases share one home. When errorPart is set, stderr must contain it and stdout must stay
    // empty; otherwise only the exit code is checked. The keyboard on cable plus its receiver
    // counts as one product, so that pair alone is not ambiguous.
    for (Case c : {
             Case{"--demo info", 2, "several devices are connected (keyboard (slot 0), mouse"},
             Case{"--demo --device trackball info", 2, "unknown device 'trackball'"},
             Case{"--demo=keyboard --device mouse settings", 1, "no mouse is connected"},
             Case{"--demo=keyboard --device 11 info", 1, "no supported interface holds slot 11"},
             Case{"--demo=keyboard info extra", 2, "takes no arguments"},
             Case{"--demo=keyboard,keyboard-receiver info", 0, ""},  // one product, two links
             Case{"--demo=pad,headset --device headset settings", 0, ""},
         }) {
        const VestractlRun run = m_home.Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.err;
        // An empty errorPart marks a case that is expected to succeed.
        if (*c.errorPart) {
            EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << c.arguments << "\n"
                                                                    << run.err;
            EXPECT_TRUE(run.out.empty()) << c.arguments;
        }
    }
}

TEST_F(InfoSettingsTest, SelectionPrefersTheCableAndMapsNotificationSlots) {
    // The keyboard is reachable both on cable and through the receiver, and the cable link is
    // expected to be picked.
    const VestractlRun both = m_home.Run("--demo=keyboard,keyboard-receiver --json info");
    ASSERT_EQ(both.exitCode, 0) << both.err;
    const Json::Value bothJson = VestractlHome::Parse(both.out);
    EXPECT_EQ(bothJson["device"]["link"].asString(), "cable");

    // Slot 3 is the receiver's notification collection: its command interface answers.
    const VestractlRun bySlot = m_home.Run("--demo=keyboard-receiver --device 3 --json info");
    ASSERT_EQ(bySlot.exitCode, 0) << bySlot.err;
    const Json::Value bySlotJson = VestractlHome::Parse(bySlot.out);
    // The answer reports slot 2 rather than the slot 3 that was asked for, together with product
    // code 9.
    EXPECT_EQ(bySlotJson["device"]["slot"].asUInt(), 2u);
    EXPECT_EQ(bySlotJson["device"]["productCode"].asInt(), 9);
    EXPECT_EQ(bySlotJson["power"]["wireless"].asInt(), 1);  // the host's link, not the device's
}

TEST_F(InfoSettingsTest, InfoShowsWhatEachProductHas) {
    struct Case {
        const char* product;
        bool info;
        bool power;
    };
    // Each case states which blocks the product's info carries. The headset has no info block, and
    // the mouse receiver and the pad have no power block.
    for (Case c : {Case{"keyboard", true, true}, Case{"mouse-receiver", true, false},
                   Case{"pad", true, false}, Case{"headset", false, true}}) {
        const VestractlRun run = m_home.Run(std::string("--demo=") + c.product + " --json info");
        ASSERT_EQ(run.exitCode, 0) << c.product << "\n" << run.err;
        const Json::Value json = VestractlHome::Parse(run.out);
        EXPECT_EQ(json.isMember("info"), c.info) << c.product;
        EXPECT_EQ(json.isMember("power"), c.power) << c.product;
        if (c.info) {
            const Json::Value& info = json["info"];
            std::vector<uint8_t> raw = Bytes(info["raw"]);
            // The info block is 34 bytes long. The key count is byte 5, and the macro capacity is
            // byte 6 counted in 128-byte units, so a byte of 4 means 512 bytes. Only the mouse
            // product reports a sensor code.
            ASSERT_EQ(raw.size(), 34u) << c.product;
            EXPECT_EQ(info["keyCount"].asUInt(), raw[5]) << c.product;
            EXPECT_EQ(info["macroCapacityBytes"].asUInt(), raw[6] * 128u) << c.product;
            EXPECT_EQ(info.isMember("sensorCode"), std::string(c.product) == "mouse-receiver");
        }
        if (c.power) {
            std::vector<uint8_t> raw = Bytes(json["power"]["raw"]);
            // The power block is 6 bytes long with the battery percentage first. Every product
            // checked here reports wireless 0, because each is on its own link.
            ASSERT_EQ(raw.size(), 6u) << c.product;
            EXPECT_EQ(json["power"]["batteryPercent"].asUInt(), raw[0]) << c.product;
            EXPECT_EQ(json["power"]["wireless"].asInt(), 0) << c.product;
        }
    }

    const VestractlRun text = m_home.Run("--demo=mouse-receiver info");
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // In the text form, the mouse receiver appears on slot 6 with a path that begins
    // emu:mouse-receiver#. Only that prefix is checked, so the rest of the path may vary.
    EXPECT_NE(text.out.find("mouse (receiver), slot 6: emu:mouse-receiver#"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("Information block\n  key count"), std::string::npos) << text.out;
}

TEST_F(InfoSettingsTest, SettingsDecodeTheRecordOfTheActiveSlot) {
    const VestractlRun keyboard = m_home.Run("--demo=keyboard --json settings");
    ASSERT_EQ(keyboard.exitCode, 0) << keyboard.err;
    const Json::Value keyboardJson = VestractlHome::Parse(keyboard.out);
    const Json::Value& k = keyboardJson["settings"];
    std::vector<uint8_t> raw = Bytes(k["raw"]);
    // The keyboard record is 27 bytes: byte 0 is the active slot and byte 1 the mode code. Speed
    // is stored as 4 minus the value shown, so byte 3 holding 3 means speed 1. Byte 22 is the
    // Windows-key lock and byte 26 the custom group.
    ASSERT_EQ(raw.size(), 27u);
    EXPECT_EQ(keyboardJson["activeSlot"].asUInt(), raw[0]);
    EXPECT_EQ(k["modeCode"].asUInt(), raw[1]);
    EXPECT_EQ(k["speed"].asUInt(), 4u - raw[3]);
    EXPECT_EQ(k["winLock"].asUInt(), raw[22]);
    EXPECT_EQ(k["customGroup"].asUInt(), raw[26]);

    const VestractlRun mouse = m_home.Run("--demo=mouse --json settings");
    ASSERT_EQ(mouse.exitCode, 0) << mouse.err;
    const Json::Value mouseJson = VestractlHome::Parse(mouse.out);
    const Json::Value& m = mouseJson["settings"];
    raw = Bytes(m["raw"]);
    // The mouse record is 62 bytes with the polling index at byte 11. Four DPI stages of 9 bytes
    // each start at byte 14, and the X DPI is little-endian at offsets 2 and 3 of each stage.
    // Stage 1, for example, spans bytes 23-31, with 0x20 and 0x03 in bytes 25 and 26 giving 800.
    ASSERT_EQ(raw.size(), 62u);
    EXPECT_EQ(m["pollingIndex"].asUInt(), raw[11]);
    ASSERT_EQ(m["stages"].size(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        const uint8_t* stage = &raw[14 + 9 * i];
        EXPECT_EQ(m["stages"][i]["dpiX"].asUInt(), stage[2] | (stage[3] << 8)) << i;
    }

    const VestractlRun headset = m_home.Run("--demo=headset --json settings");
    ASSERT_EQ(headset.exitCode, 0) << headset.err;
    const Json::Value headsetJson = VestractlHome::Parse(headset.out);
    // Only the length of the headset's extra field is checked, which must be 12 bytes.
    EXPECT_EQ(Bytes(headsetJson["settings"]["extra"]).size(), 12u);
}

}  // namespace
}  // namespace vestra::test
