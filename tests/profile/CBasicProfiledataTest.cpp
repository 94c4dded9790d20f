// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "ProfileFixture.h"
#include "profile/CBasicProfiledata.h"
#include "support/TempFolder.h"

namespace vestra::profile {
namespace {
namespace fs = std::filesystem;

// Each test gets a fresh temporary folder and its own CBasicProfiledata. A default profile is
// written into that folder, so any load of a missing or damaged file has a known entry to fall
// back on and compare against.
class CBasicProfiledataTest : public ::testing::Test {
protected:
    CBasicProfiledataTest() {
        // The default file is written before SetDefaultPath is called, so the object can read it
        // during any later load that needs a fallback.
        m_defaultPath = m_folder.Write("default.Json", std::string(test::kDefaultProfile));
        m_data.SetDefaultPath(m_defaultPath);
        // Only the first element of the default's "Device" array is kept. It is the value every
        // repaired or newly created entry is expected to equal.
        m_defaultEntry = test::ParseJson(test::kDefaultProfile)["Device"][0];
    }

    // Loads a profile whose device entry is the given JSON text.
    void LoadEntryText(const std::string& entry) {
        // Each call overwrites the same p.Json with the text as the only "Device" element. Calling
        // it again within one test therefore replaces the earlier profile instead of adding a
        // second entry.
        const fs::path path = m_folder.Write("p.Json", R"({"Device": [)" + entry + "]}");
        // The profile path is set before loading, so later SaveEntry calls write back to this same
        // file.
        m_data.SetProfilePath(path);
        m_data.LoadEntry(path);
    }

    test::TempFolder m_folder;
    fs::path m_defaultPath;
    Json::Value m_defaultEntry;
    CBasicProfiledata m_data;
};

TEST_F(CBasicProfiledataTest, LoadEntryCreatesAMissingProfileFromTheDefaultFile) {
    const fs::path path = m_folder.Path() / "new.Json";
    // The file does not exist yet. LoadEntry is expected both to return the default entry and to
    // write that entry to the path, which the next line reads back.
    EXPECT_EQ(m_data.LoadEntry(path), m_defaultEntry);
    EXPECT_EQ(JsonFile::Read(path)["Device"][0], m_defaultEntry);
}

// Only the null device entry is replaced by the default. Root keys beside "Device" survive the
// rewrite, including the unknown "Other".
TEST_F(CBasicProfiledataTest, LoadEntryRepairsANullEntryAndKeepsNameAndIdentifier) {
    const fs::path path = m_folder.Write(
        "p.Json", R"({"profilename": "Mine", "profileUUID": "2020_01_01_00_00_00_000",
                     "Device": [null], "Other": 5})");
    EXPECT_EQ(m_data.LoadEntry(path), m_defaultEntry);
    const Json::Value written = JsonFile::Read(path);
    EXPECT_EQ(written["profilename"], "Mine");
    EXPECT_EQ(written["profileUUID"], "2020_01_01_00_00_00_000");
    EXPECT_EQ(written["Other"], 5);
    EXPECT_EQ(written["Device"][0], m_defaultEntry);
}

TEST_F(CBasicProfiledataTest, AProfileThatDoesNotParseIsKeptAsideBeforeItIsReplaced) {
    // The text stops partway through an object, so it cannot parse.
    const fs::path path = m_folder.Write("p.Json", R"({"Device": [{"LightInfo": )");
    EXPECT_EQ(m_data.LoadEntry(path), m_defaultEntry);
    // The unparsable bytes are expected under the ".broken" suffix unchanged, and only then is the
    // path overwritten with the default.
    EXPECT_EQ(m_folder.Read("p.Json.broken"), R"({"Device": [{"LightInfo": )");
    EXPECT_EQ(JsonFile::Read(path)["Device"][0], m_defaultEntry);
}

TEST_F(CBasicProfiledataTest, AProfileOfTheWrongShapeIsKeptAsideToo) {
    // Each text parses but lacks an object at "Device"[0]. The cases are a number as "Device", a
    // number in the array, a top-level array and a bare number.
    for (const char* text : {R"({"Device": 5})", R"({"Device": [5]})", "[1, 2]", "7"}) {
        const fs::path path = m_folder.Write("p.Json", text);
        EXPECT_EQ(m_data.LoadEntry(path), m_defaultEntry) << text;
        EXPECT_EQ(JsonFile::Read(path)["Device"][0], m_defaultEntry);
    }
    // Every iteration sets p.Json aside again, so copies are numbered instead of overwritten. The
    // first gets ".broken" and the fourth, "7", gets ".broken.3".
    EXPECT_EQ(m_folder.Read("p.Json.broken"), R"({"Device": 5})");
    EXPECT_EQ(m_folder.Read("p.Json.broken.3"), "7");
}

// Two programs with the same profile in memory: each save writes what it changed, so the
// second keeps the first one's change instead of writing back what it read before.
TEST_F(CBasicProfiledataTest, SaveEntryKeepsWhatAnotherWriterSavedMeanwhile) {
    const fs::path path = m_folder.Path() / "p.Json";
    CBasicProfiledata other;
    other.SetDefaultPath(m_defaultPath);
    // Both objects load the same file before either saves, so they start from the same base entry.
    for (CBasicProfiledata* data : {&m_data, &other}) {
        data->SetProfilePath(path);
        data->LoadEntry(path);
    }
    other.SetLightInfo(test::LightWithMode(7));
    // The other writer's save lands first, which leaves m_data holding a copy that no longer
    // matches the file.
    ASSERT_EQ(other.SaveEntry(), JsonFile::WriteResult::Ok);

    std::vector<KeyAssignmentPair> keys = m_data.GetKeyList();
    ASSERT_EQ(keys.size(), 1u);
    // Only the third code byte of the single key is changed, and that key comes from the default
    // profile.
    keys[0].current.code[2] = 0x09;
    m_data.SetKeyList(keys);
    ASSERT_EQ(m_data.SaveEntry(), JsonFile::WriteResult::Ok);

    const Json::Value saved = JsonFile::Read(path)["Device"][0];
    EXPECT_EQ(saved["LightInfo"]["SelectItem"], 7);
    // The low byte of "Assignment" holds code[2]. By the split shown below, 66051 = 0x010203 gives
    // code[2] = 3.
    EXPECT_EQ(saved["KeyList"][0]["Assignment"].asInt() & 0xFF, 0x09);
    // The working entry now holds both as well.
    EXPECT_EQ(m_data.GetLightInfo().mode, 7);
}

TEST_F(CBasicProfiledataTest, MultiColorReadsAsABoolean) {
    // Only a JSON boolean or number counts, and any non-zero number gives 1. The string "1" and
    // null both give 0.
    const std::pair<const char*, uint8_t> cases[] = {
        {"true", 1}, {"1", 1}, {"5", 1}, {"false", 0}, {"0", 0}, {"\"1\"", 0}, {"null", 0}};
    for (const auto& [value, expected] : cases) {
        LoadEntryText(std::string(R"({"LightInfo": {"MultiColor": )") + value + "}}");
        EXPECT_EQ(m_data.GetLightInfo().multiColor, expected) << value;
    }
}

TEST_F(CBasicProfiledataTest, MissingKeysReadAsZerosAndEmptyLists) {
    // "KeyList" is present but empty. "LightInfo", "AudioLightInfo" and "LightList" are absent
    // altogether.
    LoadEntryText(R"({"KeyList": []})");
    const LightInfoRecord light = m_data.GetLightInfo();
    const AudioLightRecord audio = m_data.GetAudioLightInfo();
    // The records are compared byte by byte against zeros, so every byte must read as zero, not
    // just the fields named elsewhere.
    EXPECT_EQ(std::memcmp(&light, "\0\0\0\0\0\0\0\0\0\0\0\0\0\0", sizeof light), 0);
    EXPECT_EQ(std::memcmp(&audio, "\0\0\0\0\0\0\0\0\0", sizeof audio), 0);
    EXPECT_TRUE(m_data.GetLightList().empty());
    EXPECT_TRUE(m_data.GetKeyList().empty());
    EXPECT_TRUE(m_data.GetCustomLightSteps().empty());
}

// jsoncpp throws (or asserts) when asked for the integer of a string or an object; a profile
// edited by hand must not bring the program down.
TEST_F(CBasicProfiledataTest, ValuesOfTheWrongTypeReadAsZero) {
    // A string, an object, an array and a real too large for an integer stand where integers are
    // expected. A profile edited by hand can hold any of these.
    LoadEntryText(R"({"LightInfo": {"SelectItem": "3", "Light": {"a": 1}, "Speed": [2],
                      "Fx": 1e300, "Red": 300, "Green": 2.9, "Blue": -1, "CustomGroup": true},
                      "LightList": "none",
                      "KeyList": [{"Assignment": "x", "DefaultAssignment": {}}],
                      "AudioLightInfo": [1, 2, 3]})");
    const LightInfoRecord light = m_data.GetLightInfo();
    EXPECT_EQ(light.mode, 0);
    EXPECT_EQ(light.brightness, 0);
    EXPECT_EQ(light.speed, 0);
    EXPECT_EQ(light.direction, 0);
    // Red 300 keeps its low byte, 300 & 0xFF = 44. Green 2.9 truncates to 2, Blue -1 wraps to
    // 0xFF, and CustomGroup true counts as 1.
    EXPECT_EQ(light.red, 300 & 0xFF);  // truncated to its width
    EXPECT_EQ(light.green, 2);
    EXPECT_EQ(light.blue, 0xFF);
    EXPECT_EQ(light.customGroup, 1);
    EXPECT_TRUE(m_data.GetLightList().empty());
    ASSERT_EQ(m_data.GetKeyList().size(), 1u);
    // An "Assignment" string gives zero code bytes, but the key still appears in the list.
    EXPECT_EQ(m_data.GetKeyList()[0].current.code[2], 0);
    EXPECT_EQ(m_data.GetAudioLightInfo().audioMode, 0);
}

TEST_F(CBasicProfiledataTest, SetLightInfoWritesIntegersAndReplacesTheWholeObject) {
    LoadEntryText(R"({"LightInfo": {"Unknown": 9, "Red": 1}, "Kept": "yes"})");
    // Words as the device passes them: bytes 0-3, 4-7, 8-11, 12-13.
    m_data.SetLightInfo(0x04030201, 0x08070605, 0x0C000000, 0x0E0D);
    const Json::Value& info = m_data.Entry()["LightInfo"];
    // The words unpack low byte first. 0x04030201 gives SelectItem 1, Light 2, Speed 3 and Fx 4.
    // Byte 4 is 5, yet "MultiColor" is stored as 1. The top byte of 0x0C000000 gives ZZCCLedMode
    // 12, and 0x0E0D gives CustomGroup 13 and OldLedmode 14. The key "Unknown" is expected to be
    // gone.
    EXPECT_EQ(info, test::ParseJson(R"({"SelectItem": 1, "Light": 2, "Speed": 3, "Fx": 4,
        "MultiColor": 1, "Red": 6, "Green": 7, "Blue": 8, "ZZCCLedMode": 12, "CustomGroup": 13,
        "OldLedmode": 14})"));
    EXPECT_EQ(m_data.Entry()["Kept"], "yes");

    // 0x04030201 fills AudioMode and the background channels 1-4, and 0x00070605 fills the
    // foreground channels 5-7. The third argument, 2, is expected to come out as 7ColorFlags 0 and
    // ColorTypeFlags 1.
    m_data.SetAudioLightInfo(0x04030201, 0x00070605, 2);
    EXPECT_EQ(m_data.Entry()["AudioLightInfo"], test::ParseJson(R"({"AudioMode": 1,
        "BkColorR": 2, "BkColorG": 3, "BkColorB": 4, "FgColorR": 5, "FgColorG": 6,
        "FgColorB": 7, "7ColorFlags": 0, "ColorTypeFlags": 1})"));
}

TEST_F(CBasicProfiledataTest, SaveEntryKeepsOtherEntriesAndRootKeys) {
    const fs::path path =
        m_folder.Write("p.Json", R"({"profilename": "A", "profileUUID": "u", "Extra": [1],
                     "Device": [{"LightInfo": {}, "Unknown": {"x": 1}}, {"Second": true}]})");
    m_data.SetProfilePath(path);
    m_data.LoadEntry(path);
    m_data.SetLightInfo(test::LightWithMode(3));
    // Only Device[0] is rewritten, and even there the unknown member is kept. The second device
    // entry, "Extra" and the name pass through untouched.
    ASSERT_EQ(m_data.SaveEntry(), JsonFile::WriteResult::Ok);

    const Json::Value written = JsonFile::Read(path);
    EXPECT_EQ(written["profilename"], "A");
    EXPECT_EQ(written["Extra"], test::ParseJson("[1]"));
    EXPECT_EQ(written["Device"][0]["Unknown"]["x"], 1);
    EXPECT_EQ(written["Device"][0]["LightInfo"]["SelectItem"], 3);
    EXPECT_EQ(written["Device"][1]["Second"], true);
}

TEST_F(CBasicProfiledataTest, NullLightListElementsAreNotPresent) {
    // The null element keeps its slot as an entry with present 0, so the later element stays at
    // index 1. Its "LEDDirection" value true reads as 1.
    LoadEntryText(R"({"LightList": [null, {"LEDREGMode": 3, "LEDDirection": true,
                      "LEDMultiColor": 0, "red": 10, "green": 20, "blue": 30}]})");
    const std::vector<LightListEntry> list = m_data.GetLightList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].present, 0);
    EXPECT_EQ(list[0].mode, 0);
    EXPECT_EQ(list[1].present, 1);
    EXPECT_EQ(list[1].mode, 3);
    EXPECT_EQ(list[1].direction, 1);
    EXPECT_EQ(list[1].blue, 30);
}

TEST_F(CBasicProfiledataTest, KeyListSplitsCodesAndSetKeyListWritesOnlyTheCurrentCode) {
    LoadEntryText(R"({"KeyList": [{"Assignment": 66051, "DefaultAssignment": 1},
                                 {"Assignment": 0, "DefaultAssignment": 16777215}]})");
    std::vector<KeyAssignmentPair> keys = m_data.GetKeyList();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].current.code[0], 1);  // 66051 = 0x010203
    EXPECT_EQ(keys[0].current.code[1], 2);
    EXPECT_EQ(keys[0].current.code[2], 3);
    // The second element's keyIndex is 1, matching its position in the list.
    EXPECT_EQ(keys[1].current.keyIndex, 1);
    // 16777215 is 0xFFFFFF, so every code byte is 0xFF.
    EXPECT_EQ(keys[1].defaults.code[0], 0xFF);

    // The three code bytes pack high byte first: {0x70, 0, 2} becomes 0x700002. The defaults set
    // on the next line are not written, so "DefaultAssignment" keeps 16777215.
    keys[1].current = {1, {0x70, 0, 2}, 0};
    keys[1].defaults = {1, {9, 9, 9}, 0};
    m_data.SetKeyList(keys);
    EXPECT_EQ(m_data.Entry()["KeyList"][1]["Assignment"], 0x700002);
    EXPECT_EQ(m_data.Entry()["KeyList"][1]["DefaultAssignment"], 16777215);

    LoadEntryText("{}");
    // An empty list on a profile without "KeyList" leaves the key absent instead of adding an
    // empty array.
    m_data.SetKeyList({});
    EXPECT_FALSE(m_data.Entry().isMember("KeyList"));
}

TEST_F(CBasicProfiledataTest, TheSideEntryEditsAnotherProfileWithoutTouchingTheWorkingOne) {
    LoadEntryText(R"({"KeyList": [{"Assignment": 1}]})");
    const fs::path other = m_folder.Write("other.Json", R"({"profilename": "B",
        "Device": [{"KeyList": [{"Assignment": 5, "DefaultAssignment": 5}]}]})");
    // The side entry is read from other.Json while the working entry and the profile path stay as
    // they were.
    m_data.LoadSideEntry(other);
    std::vector<KeyAssignmentPair> keys = m_data.GetSideKeyList();
    ASSERT_EQ(keys.size(), 1u);
    keys[0].current.code[2] = 7;
    m_data.SetSideKeyList(keys);
    ASSERT_EQ(m_data.SaveSideEntryTo(other), JsonFile::WriteResult::Ok);

    // Setting code[2] to 7 turns the stored 5 into 7. Meanwhile the other root keys of that file,
    // such as "profilename", stay.
    EXPECT_EQ(JsonFile::Read(other)["Device"][0]["KeyList"][0]["Assignment"], 7);
    EXPECT_EQ(JsonFile::Read(other)["profilename"], "B");
    // The working entry still holds the value loaded from p.Json.
    EXPECT_EQ(m_data.GetKeyList()[0].current.code[2], 1);
}

TEST_F(CBasicProfiledataTest, CustomStepsComeFromTheEffectTheLightConfigurationNames) {
    // "LightInfo" in the config holds lists of effect names. SelectItem 1 picks "2021_01_01",
    // SelectItem 2 picks "../escape", and SelectItem 0 picks "first", which has no file.
    const fs::path config = m_folder.Write(
        "data/kavro_light.config", R"({"LightInfo": [[{"Guid": "first"}, {"Guid": "2021_01_01"},
                                                 {"Guid": "../escape"}]]})");
    m_folder.Write("data/2021_01_01.light", R"({"LEDEffectList": [
        {"LEDREGMode": 1, "LEDBrightness": 4, "red": 255, "Time": 1500, "Cyle": -2},
        {"LEDDirection": 1, "LEDMultiColor": 1, "Time": "soon"}]})");
    // A file is written where "../escape" would lead, so following that name would find real
    // steps.
    m_folder.Write("escape.light", R"({"LEDEffectList": [{"Time": 1}]})");
    m_data.SetLightConfigPath(config);
    m_data.LoadLightConfig(config);

    LoadEntryText(R"({"LightInfo": {"SelectItem": 1}})");
    // The result is discarded. The steps asked for next belong to the SelectItem 1 effect.
    m_data.GetLightInfo();
    const std::vector<LightStep> steps = m_data.GetCustomLightSteps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].mode, 1);
    EXPECT_EQ(steps[0].red, 255);
    EXPECT_EQ(steps[0].time, 1500);
    // The key is spelled "Cyle" as in the effect file, and its negative value is kept.
    EXPECT_EQ(steps[0].cycle, -2);
    EXPECT_EQ(steps[1].multiColor, 1);
    // A string "Time" reads as 0 instead of dropping the step.
    EXPECT_EQ(steps[1].time, 0);

    // An effect name that leaves the folder is not followed; a missing file gives no steps.
    m_data.SetLightInfo(test::LightWithMode(2));
    EXPECT_TRUE(m_data.GetCustomLightSteps().empty());
    m_data.SetLightInfo(test::LightWithMode(0));
    EXPECT_TRUE(m_data.GetCustomLightSteps().empty());
}

}  // namespace
}  // namespace vestra::profile
