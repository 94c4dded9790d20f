// SPDX-License-Identifier: GPL-2.0-or-later
// `vestractl macro` on the keyboard's and the mouse's macro libraries.
#include <gtest/gtest.h>

#include <fstream>

#include "VestractlRun.h"

namespace vestra::test {
namespace {

// Exercises the macro library commands along with their effect on keys that play a macro.
// kMacroFile is a macro in the file format that import reads, with a down and an up event on
// Button 4 delayed 30 and 20. Names reads the library order through macro list, and WriteFile puts
// a text under the home's root for import. Macros are addressed by index, so after delete 0 the
// former macro 1 is the only one left. The later tests tie macro 0 to a key and check that a
// forced delete resets that key both in the profile and on the connected device.
constexpr const char* kMacroFile = R"({"MacroName": "theirs", "Guid": "x", "Version": 64,
  "Events": [{"Action": "down", "Button": 4, "Type": 10, "Delay": "30"},
             {"Action": "up", "Button": 4, "Type": 10, "Delay": "20"}]})";

class MacroCommandTest : public ::testing::Test {
protected:
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        const Json::Value list = m_home.RunJson("--json macro list");
        for (const Json::Value& macro : list["macros"]) {
            names.push_back(macro["name"].asString());
        }
        return names;
    }
    std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
        const std::filesystem::path path = m_home.Root() / name;
        std::ofstream(path) << text;
        return path;
    }

    VestractlHome m_home;
};

TEST_F(MacroCommandTest, LibraryOperations) {
    EXPECT_EQ(m_home.Run("macro add Greeting").exitCode, 0);
    const std::filesystem::path file = WriteFile("copy.mac", kMacroFile);
    EXPECT_EQ(m_home.Run("macro import '" + file.string() + "'").exitCode, 0);
    // The imported macro is listed as macro_1, not under the "theirs" name that its file holds.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Greeting", "macro_1"}));

    const Json::Value shown = m_home.RunJson("--json macro show 1");
    ASSERT_EQ(shown["events"].size(), 2u);
    EXPECT_EQ(shown["events"][0]["Button"].asInt(), 4);
    EXPECT_EQ(shown["events"][1]["Delay"].asString(), "20");
    // The text form shows Button 4 as key A, with the 30 ms delay following the down event.
    EXPECT_NE(m_home.Run("macro show 1").out.find("key A down, then 30 ms"), std::string::npos);

    EXPECT_EQ(m_home.Run("macro rename 1 Paste").exitCode, 0);
    // A second macro of the same name (letter case aside) is refused, and nothing is added.
    const VestractlRun taken = m_home.Run("macro add greeting");
    EXPECT_EQ(taken.exitCode, 1);
    EXPECT_NE(taken.err.find("already has that name"), std::string::npos);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Greeting", "Paste"}));

    const std::filesystem::path exported = m_home.Root() / "out.mac";
    // Only the two events of the exported file are checked, by parsing it as JSON.
    EXPECT_EQ(m_home.Run("macro export 1 '" + exported.string() + "'").exitCode, 0);
    std::ifstream in(exported);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(VestractlHome::Parse(text.str())["Events"].size(), 2u);

    EXPECT_EQ(m_home.Run("macro delete 0").exitCode, 0);
    EXPECT_EQ(Names(), std::vector<std::string>{"Paste"});
    EXPECT_EQ(m_home.Run("macro show 5").exitCode, 1);
    // A JSON array is not a macro file, so importing it fails with exit 1.
    EXPECT_EQ(m_home.Run("macro import '" + WriteFile("bad.mac", "[1, 2]").string() + "'").exitCode,
              1);
}

TEST_F(MacroCommandTest, DeletingAMacroKeysPlayAsksForForce) {
    ASSERT_EQ(m_home.Run("macro import '" + WriteFile("m.mac", kMacroFile).string() + "'").exitCode,
              0);
    // This assignment only succeeds because the import above created macro 0.
    ASSERT_EQ(m_home.Run("--demo=keyboard keymap set F2 macro:0").exitCode, 0);

    // Without --force the delete is refused and the library still holds its one macro. With
    // --force the macro goes and F2 returns to key:F2.
    const VestractlRun refused = m_home.Run("--demo=keyboard macro delete 0");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("--force"), std::string::npos);
    EXPECT_EQ(Names().size(), 1u);

    const VestractlRun forced = m_home.Run("--demo=keyboard macro delete 0 --force");
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_TRUE(Names().empty());
    const Json::Value f2 = m_home.RunJson("--demo=keyboard --json keymap get F2")["keys"][0];
    EXPECT_EQ(f2["function"].asString(), "key:F2");
}

// A connected device whose key played the deleted macro gets its key table and macros again,
// or it would go on playing the macro.
TEST_F(MacroCommandTest, ForcedDeleteUpdatesTheConnectedDevice) {
    struct Case {
        const char* options;
        const char* key;
        const char* defaultFunction;
    };
    // Each case uses a home of its own, and the mouse case names its device with --device.
    for (const Case& c : {Case{"--demo=keyboard", "F2", "key:F2"},
                          Case{"--demo=mouse --device mouse", "forward", "mouse:forward"}}) {
        SCOPED_TRACE(c.options);
        VestractlHome home;
        const std::string options = c.options;
        const std::string file = (home.Root() / "m.mac").string();
        std::ofstream(file) << kMacroFile;
        ASSERT_EQ(home.Run(options + " macro import '" + file + "'").exitCode, 0);
        ASSERT_EQ(home.Run(options + " keymap set " + c.key + " macro:0").exitCode, 0);
        const std::string get = options + " --json keymap get " + c.key;
        // device is what the connected device holds for the key, and before the delete it plays
        // macro:0.
        ASSERT_EQ(home.RunJson(get)["keys"][0]["device"].asString(), "macro:0");

        const VestractlRun forced = home.Run(options + " macro delete 0 --force");
        ASSERT_EQ(forced.exitCode, 0) << forced.err;
        const Json::Value key = home.RunJson(get)["keys"][0];
        EXPECT_EQ(key["function"].asString(), c.defaultFunction);
        // After the forced delete, the profile's function and the device's copy must both be back
        // to the key's default.
        EXPECT_EQ(key["device"].asString(), c.defaultFunction) << "what the device holds";
    }
}

}  // namespace
}  // namespace vestra::test
