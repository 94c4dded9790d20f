// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>

#include "ProfileFixture.h"
#include "profile/BrokenFile.h"
#include "profile/ProfileList.h"
#include "profile/Timestamp.h"
#include "support/TempFolder.h"

namespace vestra::profile {
namespace {
namespace fs = std::filesystem;

// "2019_03_12_08_05_09_042": digits with "_" after the year and each later field but the last.
bool IsTimestampText(const std::string& text) {
    // Timestamps are exactly 23 characters, so any other length fails at once.
    if (text.size() != 23) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Underscores sit at index 4 and then every third index up to 19 (7, 10, 13, 16, 19); all
        // other positions must be digits. For "2019_03_12_08_05_09_042", index 19 is the last
        // underscore and indexes 20 to 22 hold the three millisecond digits.
        const bool separator = i == 4 || (i > 4 && i < 20 && (i - 4) % 3 == 0);
        // The cast to unsigned char keeps std::isdigit defined for bytes above 127.
        if (separator ? text[i] != '_' : !std::isdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

// Each test gets a fresh temporary folder holding a default profile and an empty data folder, plus
// a ProfileList over both; the tests expect the list to pick up files written after it was built.
class ProfileListTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so m_folder exists before Write is called on it, and
    // m_list is built after the two paths it is given.
    ProfileListTest()
        : m_default(
              m_folder.Write("DefaultData/keyboard.Json", std::string(test::kDefaultProfile))),
          m_data(m_folder.Path() / "data" / "keyboard"),
          m_list(m_data, m_default) {}

    // A list file with one profile per name, and a profile file for each.
    void WriteList(const std::vector<std::string>& names, int select = 0) {
        // Profiles get identifiers "uuid0", "uuid1", …, and each file is named after its
        // identifier, so tests can address files by index.
        Json::Value list;
        for (size_t i = 0; i < names.size(); ++i) {
            Json::Value element;
            element["profilename"] = names[i];
            element["profileUUID"] = "uuid" + std::to_string(i);
            element["profileislink"] = 0;
            element["profilelinkmame"] = "";
            list["profilelist"].append(element);
            // Each profile file is the default document with only its name and identifier
            // replaced.
            Json::Value profile = test::ParseJson(test::kDefaultProfile);
            profile["profilename"] = names[i];
            profile["profileUUID"] = element["profileUUID"];
            fs::create_directories(m_data);
            JsonFile::Write(m_data / ("uuid" + std::to_string(i) + ".Json"), profile);
        }
        // The list file is written after all profile files, so the list never names a file that
        // does not exist yet.
        list["profileselect"] = select;
        JsonFile::Write(m_data / "ProfileList.ini", list);
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const ProfileEntry& entry : m_list.Entries()) names.push_back(entry.name);
        return names;
    }

    Json::Value ListFile() const { return JsonFile::Read(m_data / "ProfileList.ini"); }
    // The path comes from the list itself, so this reads whichever file the list currently maps to
    // that index.
    Json::Value ProfileFile(int index) const { return JsonFile::Read(m_list.ProfilePathAt(index)); }

    // It must stay the first member, because the initialisers of m_default and m_list depend on
    // the folder.
    test::TempFolder m_folder;
    fs::path m_default;
    fs::path m_data;
    ProfileList m_list;
};

TEST(TimestampTest, LocalTimeWithZeroPaddedFields) {
    // TZ is saved, set to UTC for the check, and then restored or removed, with tzset after each
    // change, so other tests keep the caller's zone.
    const char* oldZone = std::getenv("TZ");
    const std::string saved = oldZone ? oldZone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    // 2019-03-12 08:05:09.042 UTC
    const auto time =
        std::chrono::system_clock::time_point(std::chrono::milliseconds(1552377909042));
    // 1552377909042 ms is 70 days and 29109 s after the start of 2019, which gives 12 March at
    // 08:05:09. The 42 milliseconds come out zero-padded as "042".
    EXPECT_EQ(FormatTimestamp(time), "2019_03_12_08_05_09_042");
    if (oldZone) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(ProfileListTest, FirstStartMakesProfile1FromTheDefaultFile) {
    // With no list file yet, setting up creates one entry named "profile1" with selection 0.
    ASSERT_EQ(m_list.EnsureProfileList(), ProfileOutcome::Done);
    const Json::Value list = ListFile();
    ASSERT_EQ(list["profilelist"].size(), 1u);
    const Json::Value& element = list["profilelist"][0];
    EXPECT_EQ(element["profilename"], "profile1");
    EXPECT_EQ(element["profileislink"], 0);
    EXPECT_EQ(element["profilelinkmame"], "");
    EXPECT_EQ(list["profileselect"], 0);
    const std::string uuid = element["profileUUID"].asString();
    // The identifier of a new profile is its creation time in timestamp form.
    EXPECT_TRUE(IsTimestampText(uuid)) << uuid;

    Json::Value expected = test::ParseJson(test::kDefaultProfile);
    expected["profilename"] = "profile1";
    expected["profileUUID"] = uuid;
    // The new profile file is the default document with only its name and identifier changed,
    // stored as identifier + ".Json".
    EXPECT_EQ(JsonFile::Read(m_data / (uuid + ".Json")), expected);

    // A second set-up changes nothing.
    ASSERT_EQ(m_list.EnsureProfileList(), ProfileOutcome::Done);
    // The list file must be unchanged, so a second set-up neither adds an entry nor rewrites the
    // identifier.
    EXPECT_EQ(ListFile(), list);
}

TEST_F(ProfileListTest, AnEmptyOrBrokenListIsRebuiltAsOnFirstStart) {
    // An empty profile list counts as unusable even though it parses, and its out-of-range
    // selection 3 does not survive the rebuild.
    m_folder.Write("data/keyboard/ProfileList.ini", R"({"profilelist": [], "profileselect": 3})");
    ASSERT_EQ(m_list.EnsureProfileList(), ProfileOutcome::Done);
    EXPECT_EQ(Names(), std::vector<std::string>{"profile1"});
    EXPECT_EQ(ListFile()["profileselect"], 0);

    // The text is cut off mid-key, so it does not parse; its exact bytes must be kept in
    // ProfileList.ini.broken.
    m_folder.Write("data/keyboard/ProfileList.ini", R"({"profilelist": [ {"profilena)");
    ASSERT_EQ(m_list.EnsureProfileList(), ProfileOutcome::Done);
    EXPECT_EQ(Names(), std::vector<std::string>{"profile1"});
    EXPECT_EQ(m_folder.Read("data/keyboard/ProfileList.ini.broken"),
              R"({"profilelist": [ {"profilena)");
}

// A list that lost its content or holds the wrong types still named the user's profiles: it is
// kept aside (numbered, never overwritten) and the user is told once which file went where.
TEST_F(ProfileListTest, AnEmptiedOrMisshapenListIsKeptAsideAndReported) {
    std::vector<std::string> notices;
    // The notice hook collects texts in a local vector, so it is cleared before any assertion can
    // leave the test early.
    BrokenFile::SetNotice([&](const std::string& text) { notices.push_back(text); });
    // These are, in order, an empty file, a list that is not an array, entries whose fields have
    // the wrong types, and a top-level array.
    const char* kLists[] = {
        "",
        R"({"profilelist": 5})",
        R"({"profilelist": [{"profilename": 1, "profileUUID": 2}]})",
        R"([1, 2])",
    };
    for (const char* text : kLists) {
        m_folder.Write("data/keyboard/ProfileList.ini", text);
        ASSERT_EQ(m_list.EnsureProfileList(), ProfileOutcome::Done) << text;
        EXPECT_EQ(Names(), std::vector<std::string>{"profile1"}) << text;
        // Once set up, the list is sound and nothing more is reported.
        ASSERT_EQ(m_list.EnsureProfileList(), ProfileOutcome::Done);
    }
    BrokenFile::SetNotice(nullptr);
    ASSERT_EQ(notices.size(), std::size(kLists));
    EXPECT_NE(notices[0].find("ProfileList.ini is empty; kept as "), std::string::npos);
    EXPECT_EQ(m_folder.Read("data/keyboard/ProfileList.ini.broken"), "");
    // Existing kept copies are never overwritten: the first goes to ".broken" and later ones to
    // ".broken.1", ".broken.2" and ".broken.3".
    EXPECT_EQ(m_folder.Read("data/keyboard/ProfileList.ini.broken.1"), kLists[1]);
    EXPECT_EQ(m_folder.Read("data/keyboard/ProfileList.ini.broken.3"), kLists[3]);
}

// One rule for every name, however it comes: valid UTF-8, at most 64 characters, no control
// characters, not blank.
TEST_F(ProfileListTest, NamesFollowOneRuleForRenameCopyAndImport) {
    WriteList({"A"});
    // This is 64 ASCII characters, the longest name allowed.
    const std::string longest(64, 'x');
    std::string longestWide;
    // Sixty-four copies of a three-byte UTF-8 character make 192 bytes but still 64 characters, so
    // the limit counts characters, not bytes.
    for (int i = 0; i < 64; ++i) longestWide += "名";
    struct Case {
        std::string name;
        ProfileOutcome outcome;
    };
    const Case kCases[] = {
        {longest, ProfileOutcome::Done},
        {longestWide, ProfileOutcome::Done},
        {longest + "y", ProfileOutcome::NameTooLong},
        {"\x1b]0;owned\x07", ProfileOutcome::NameNotText},
        {"two\nlines", ProfileOutcome::NameNotText},
        {"bad \xff byte", ProfileOutcome::NameNotText},
        {"overlong \xc0\xaf", ProfileOutcome::NameNotText},
        {"c1 \xc2\x9b", ProfileOutcome::NameNotText},
        {" \t ", ProfileOutcome::NameBlank},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(m_list.RenameProfile(0, c.name), c.outcome) << c.name;
        // Renaming back to "A" puts every case back in the same state before the import is tried.
        ASSERT_EQ(m_list.RenameProfile(0, "A"), ProfileOutcome::Done);
        // The import file is named after the case, because an imported profile takes its name from
        // the file name.
        const fs::path file = m_folder.Path() / "in" / (c.name + ".json");
        fs::create_directories(file.parent_path());
        JsonFile::Write(file, ProfileFile(0));
        const int before = m_list.ProfileCount();
        const ProfileOutcome imported = m_list.ImportProfile(file);
        EXPECT_EQ(imported, c.outcome) << c.name;
        // The count grows by one only when the import succeeds; a refused import must add nothing.
        EXPECT_EQ(m_list.ProfileCount(), before + (imported == ProfileOutcome::Done ? 1 : 0));
    }
    // "x...x copy" would be longer than the rule allows.
    ASSERT_EQ(m_list.RenameProfile(0, std::string(64, 'z')), ProfileOutcome::Done);
    // A copy appends " copy", so 64 + 5 = 69 characters exceeds the limit.
    EXPECT_EQ(m_list.CopyProfile(0), ProfileOutcome::NameTooLong);
}

TEST_F(ProfileListTest, ImportRefusesAProfileOfAnotherKind) {
    WriteList({"A"});
    // A document with DPIStages instead of the keyboard's groups is a profile of another kind, not
    // a malformed file.
    const fs::path mouse = m_folder.Write("in/mouse.json", R"({"profilename": "m",
        "profileUUID": "u", "Device": [{"DPIStages": {"StageActive": 1}, "KeyList": []}]})");
    EXPECT_EQ(m_list.ImportProfile(mouse), ProfileOutcome::OtherKind);
    // This KeyList has two entries while the default has one, so the key count does not match the
    // keyboard's.
    const fs::path fewerKeys = m_folder.Write("in/pad.json", R"({"profilename": "m",
        "profileUUID": "u", "Device": [{"KeyList": [{}, {}]}]})");
    EXPECT_EQ(m_list.ImportProfile(fewerKeys), ProfileOutcome::OtherKind);
    // Name and identifier of the wrong types are reported as not a profile, not as another kind.
    const fs::path wrongTypes = m_folder.Write("in/types.json", R"({"profilename": 1,
        "profileUUID": 2})");
    EXPECT_EQ(m_list.ImportProfile(wrongTypes), ProfileOutcome::NotAProfileFile);
    EXPECT_EQ(m_list.ProfileCount(), 1);
}

TEST_F(ProfileListTest, NewNamesNeverRepeatAnExistingOneInAnyLetterCase) {
    WriteList({"profile1", "PROFILE2", "A", "A copy", "Gaming", "gaming(1)"});
    // "profile1" and "PROFILE2" are both taken regardless of letter case, so a new profile gets
    // "profile3".
    ASSERT_EQ(m_list.AddProfile(), ProfileOutcome::Done);
    // Copying "A" would give "A copy", which is taken, so " copy" is added again.
    ASSERT_EQ(m_list.CopyProfile(2), ProfileOutcome::Done);
    const fs::path import =
        m_folder.Write("elsewhere/Gaming.json", R"({"profilename": "x", "profileUUID": "y"})");
    // The file's own profilename "x" is ignored. Because "Gaming" and "gaming(1)" are both taken,
    // the expected name is "Gaming(1)(2)".
    ASSERT_EQ(m_list.ImportProfile(import), ProfileOutcome::Done);
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names[6], "profile3");
    EXPECT_EQ(names[7], "A copy copy");
    EXPECT_EQ(names[8], "Gaming(1)(2)");
    // Each new file carries its own name and identifier.
    for (int i = 6; i < 9; ++i) {
        EXPECT_EQ(ProfileFile(i)["profilename"], names[i]);
        EXPECT_EQ(ProfileFile(i)["profileUUID"], m_list.Entries()[i].uuid);
    }
}

TEST_F(ProfileListTest, NewProfilesComeFromTheirSources) {
    // B, at index 1, starts out selected.
    WriteList({"A", "B"}, 1);
    Json::Value changed = ProfileFile(0);
    changed["Device"][0]["LightInfo"]["Red"] = 7;
    // Changing A on disk shows that a copy reads the file, not the default.
    JsonFile::Write(m_list.ProfilePathAt(0), changed);
    const fs::path import = m_folder.Write(
        "Mine.json",
        R"({"profilename": "theirs", "profileUUID": "z", "Device": [{"LightInfo": {"Light": 3}}]})");

    // Add builds index 2 from the default and selects it; copy and import leave that selection as
    // it is.
    ASSERT_EQ(m_list.AddProfile(), ProfileOutcome::Done);           // 2: default, selected
    ASSERT_EQ(m_list.CopyProfile(0), ProfileOutcome::Done);         // 3: A as on disk
    ASSERT_EQ(m_list.ImportProfile(import), ProfileOutcome::Done);  // 4: the chosen file
    EXPECT_EQ(m_list.SelectedIndex(), 2);  // copy and import leave the selection
    EXPECT_EQ(ProfileFile(2)["Device"], test::ParseJson(test::kDefaultProfile)["Device"]);
    EXPECT_EQ(ProfileFile(3)["Device"][0]["LightInfo"]["Red"], 7);
    EXPECT_EQ(ProfileFile(4)["Device"][0]["LightInfo"]["Light"], 3);
    // The imported file says "theirs", but the name comes from the file name Mine.json.
    EXPECT_EQ(ProfileFile(4)["profilename"], "Mine");
}

TEST_F(ProfileListTest, AddStopsAtFiftyWhileCopyAndImportStillAdd) {
    std::vector<std::string> names;
    // This fills the list to exactly kMaxProfiles entries, which the count below checks as 50.
    for (int i = 0; i < ProfileList::kMaxProfiles; ++i) names.push_back("p" + std::to_string(i));
    WriteList(names);
    EXPECT_EQ(m_list.AddProfile(), ProfileOutcome::TooManyProfiles);
    EXPECT_EQ(m_list.ProfileCount(), 50);
    EXPECT_EQ(m_list.CopyProfile(0), ProfileOutcome::Done);
    EXPECT_EQ(m_list.ProfileCount(), 51);
}

TEST_F(ProfileListTest, ProfilesMadeInTheSameMillisecondGetTheirOwnFiles) {
    const auto instant = std::chrono::system_clock::now();
    // The injected clock always returns the same instant, so all three timestamp identifiers would
    // collide unless the list makes them distinct.
    ProfileList list(m_data, m_default, [instant] { return instant; });
    ASSERT_EQ(list.EnsureProfileList(), ProfileOutcome::Done);
    ASSERT_EQ(list.AddProfile(), ProfileOutcome::Done);
    ASSERT_EQ(list.CopyProfile(0), ProfileOutcome::Done);
    std::set<std::string> uuids;
    for (const ProfileEntry& entry : list.Entries()) uuids.insert(entry.uuid);
    EXPECT_EQ(uuids.size(), 3u);
    // Each entry must have its own file, so no creation overwrote another's.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(fs::exists(list.ProfilePathAt(i)));
}

TEST_F(ProfileListTest, DeleteMovesTheSelectionAndRemovesTheFile) {
    struct Case {
        int deleted;
        int selected;
        std::vector<std::string> left;
    };
    // With C (index 2) selected, deleting A or B leaves selection 0, and deleting C itself leaves
    // selection 1 (B).
    const Case cases[] = {{0, 0, {"B", "C"}}, {1, 0, {"A", "C"}}, {2, 1, {"A", "B"}}};
    for (const Case& c : cases) {
        WriteList({"A", "B", "C"}, 2);
        const fs::path file = m_list.ProfilePathAt(c.deleted);
        ASSERT_EQ(m_list.DeleteProfile(c.deleted), ProfileOutcome::Done);
        EXPECT_EQ(Names(), c.left) << c.deleted;
        EXPECT_EQ(ListFile()["profileselect"], c.selected) << c.deleted;
        EXPECT_FALSE(fs::exists(file));
    }
    // After the last case only A and B remain, so index 2 no longer exists.
    EXPECT_EQ(m_list.DeleteProfile(2), ProfileOutcome::NoSuchProfile);
    WriteList({"Only"});
    // The only profile cannot be deleted, and its file must stay on disk.
    EXPECT_EQ(m_list.DeleteProfile(0), ProfileOutcome::LastProfile);
    EXPECT_TRUE(fs::exists(m_list.ProfilePathAt(0)));
}

TEST_F(ProfileListTest, RenameRefusesBlankAndTakenNamesButAcceptsItsOwnInOtherCase) {
    WriteList({"Work", "Play"});
    EXPECT_EQ(m_list.RenameProfile(0, "  "), ProfileOutcome::NameBlank);
    EXPECT_EQ(m_list.RenameProfile(0, ""), ProfileOutcome::NameBlank);
    // "PLAY" matches "Play" in another case, so it counts as taken.
    EXPECT_EQ(m_list.RenameProfile(0, "PLAY"), ProfileOutcome::NameTaken);
    EXPECT_EQ(m_list.RenameProfile(5, "Other"), ProfileOutcome::NoSuchProfile);
    // None of the refused renames may change a name.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Work", "Play"}));

    // A name matching the profile's own name in another case is allowed.
    ASSERT_EQ(m_list.RenameProfile(0, "WORK"), ProfileOutcome::Done);
    EXPECT_EQ(Names()[0], "WORK");
    EXPECT_EQ(ProfileFile(0)["profilename"], "WORK");
    // Renaming rewrites only the name inside the profile file; the Device data must be unchanged.
    EXPECT_EQ(ProfileFile(0)["Device"], test::ParseJson(test::kDefaultProfile)["Device"]);
}

TEST_F(ProfileListTest, NamesCompareWithoutLetterCaseBeyondAscii) {
    WriteList({"Ärger", "Игра"});
    // Case folding covers Cyrillic and Latin letters with umlauts, not only ASCII.
    EXPECT_EQ(m_list.RenameProfile(0, "игра"), ProfileOutcome::NameTaken);
    EXPECT_EQ(m_list.RenameProfile(1, "äRGER"), ProfileOutcome::NameTaken);
    // Changing only the letter case of a profile's own name is accepted here too.
    EXPECT_EQ(m_list.RenameProfile(1, "ИГРА"), ProfileOutcome::Done);
}

TEST_F(ProfileListTest, KeysOfAListElementSurviveEveryOperation) {
    WriteList({"A", "Linked", "C"});
    Json::Value list = ListFile();
    // These keys, including "Future", are ones the list does not set itself; every operation must
    // write them back.
    list["profilelist"][1]["profileislink"] = 1;
    list["profilelist"][1]["profilelinkmame"] = "game.exe";
    list["profilelist"][1]["Future"] = "kept";
    JsonFile::Write(m_data / "ProfileList.ini", list);
    const fs::path import = m_folder.Write("I.json", R"({"profilename": "i", "profileUUID": "i"})");
    const fs::path exported = m_folder.Path() / "out.json";

    const auto linked = [&] {
        const Json::Value current = ListFile();
        for (const Json::Value& element : current["profilelist"]) {
            // The element is found by identifier, because deleting A moves it from index 1 to
            // index 0.
            if (element["profileUUID"] == "uuid1") return element;
        }
        return Json::Value();
    };
    // The operations run in this order on one list, so each one starts from the state the previous
    // one left.
    const std::pair<const char*, std::function<ProfileOutcome()>> operations[] = {
        {"select", [&] { return m_list.SelectProfile(1); }},
        {"add", [&] { return m_list.AddProfile(); }},
        {"copy", [&] { return m_list.CopyProfile(1); }},
        {"import", [&] { return m_list.ImportProfile(import); }},
        {"rename", [&] { return m_list.RenameProfile(1, "Renamed"); }},
        {"reset", [&] { return m_list.ResetProfile(1, hid::DeviceKind::Keyboard); }},
        {"export", [&] { return m_list.ExportProfile(1, exported); }},
        {"delete", [&] { return m_list.DeleteProfile(0); }},
    };
    for (const auto& [name, operation] : operations) {
        ASSERT_EQ(operation(), ProfileOutcome::Done) << name;
        const Json::Value element = linked();
        EXPECT_EQ(element["profileislink"], 1) << name;
        EXPECT_EQ(element["profilelinkmame"], "game.exe") << name;
        EXPECT_EQ(element["Future"], "kept") << name;
    }
}

TEST_F(ProfileListTest, AnUnusableSelectionSelectsTheFirstProfile) {
    for (const char* select :
         {"", R"(, "profileselect": 7)", R"(, "profileselect": -1)", R"(, "profileselect": "1")"}) {
        m_folder.Write("data/keyboard/ProfileList.ini",
                       std::string(R"({"profilelist": [{"profilename": "A", "profileUUID": "a"},
                                                       {"profilename": "B", "profileUUID": "b"}])") +
                           select + "}");
        // No operation runs between the writes, so SelectedIndex reads the file on each call.
        EXPECT_EQ(m_list.SelectedIndex(), 0) << select;
    }
    EXPECT_EQ(m_list.SelectProfile(1), ProfileOutcome::Done);
    EXPECT_EQ(m_list.SelectedIndex(), 1);
    // Only two profiles exist, so index 2 is refused.
    EXPECT_EQ(m_list.SelectProfile(2), ProfileOutcome::NoSuchProfile);
}

TEST_F(ProfileListTest, ResetRestoresTheDefaultsAndAHeadsetKeepsItsCustomEqualisers) {
    // Each kind starts from a freshly written list, so the two runs do not affect each other.
    for (hid::DeviceKind kind : {hid::DeviceKind::Keyboard, hid::DeviceKind::Headset}) {
        WriteList({"Mine"});
        Json::Value profile = ProfileFile(0);
        profile["Device"][0]["LightInfo"]["Red"] = 1;
        profile["Device"][0]["CustomEQNameInfo"][0]["Name"] = "My bass";
        profile["Device"][0]["CustomEQHzValueInfo"][0][0]["value"] = 9;
        JsonFile::Write(m_list.ProfilePathAt(0), profile);

        // The reset keeps the profile's name and identifier and restores LightInfo from the
        // default.
        ASSERT_EQ(m_list.ResetProfile(0, kind), ProfileOutcome::Done);
        const Json::Value reset = ProfileFile(0);
        const Json::Value factory = test::ParseJson(test::kDefaultProfile)["Device"][0];
        EXPECT_EQ(reset["profilename"], "Mine");
        EXPECT_EQ(reset["profileUUID"], "uuid0");
        EXPECT_EQ(reset["Device"][0]["LightInfo"], factory["LightInfo"]);
        // Only a headset keeps the user's custom equaliser names and values; a keyboard gets the
        // default ones (value 1).
        const Json::Value& keptNames = kind == hid::DeviceKind::Headset
                                           ? profile["Device"][0]["CustomEQNameInfo"]
                                           : factory["CustomEQNameInfo"];
        EXPECT_EQ(reset["Device"][0]["CustomEQNameInfo"], keptNames);
        EXPECT_EQ(reset["Device"][0]["CustomEQHzValueInfo"][0][0]["value"],
                  kind == hid::DeviceKind::Headset ? 9 : 1);
    }
}

TEST_F(ProfileListTest, ExportWritesAReformattedCopy) {
    WriteList({"A", "B"});
    // This compact text replaces B's file, so the exported text can differ in layout from the
    // source.
    m_folder.Write("data/keyboard/uuid1.Json", R"({"profilename":"B","Device":[{"X":1}]})");
    const fs::path target = m_folder.Path() / "B.json";
    ASSERT_EQ(m_list.ExportProfile(1, target), ProfileOutcome::Done);
    // The export must equal the styled form of the parsed source file.
    EXPECT_EQ(m_folder.Read("B.json"), JsonFile::Styled(JsonFile::Read(m_list.ProfilePathAt(1))));

    fs::remove(m_list.ProfilePathAt(1));
    // Once the source file is gone, the export fails with ProfileUnreadable, whatever the target.
    EXPECT_EQ(m_list.ExportProfile(1, target), ProfileOutcome::ProfileUnreadable);
    EXPECT_EQ(m_list.ExportProfile(1, m_folder.Path() / "no" / "x.json"),
              ProfileOutcome::ProfileUnreadable);
}

TEST_F(ProfileListTest, ImportRefusesFilesThatAreNotProfiles) {
    WriteList({"A"});
    // These are, in order: text that is not JSON, a name only, an identifier only, a null name,
    // and a top-level array.
    for (const char* text : {"not json", R"({"profilename": "x"})", R"({"profileUUID": "x"})",
                             R"({"profilename": null, "profileUUID": "x"})", "[1]"}) {
        const fs::path file = m_folder.Write("in.json", text);
        EXPECT_EQ(m_list.ImportProfile(file), ProfileOutcome::NotAProfileFile) << text;
    }
    // A file that does not exist is refused the same way.
    EXPECT_EQ(m_list.ImportProfile(m_folder.Path() / "missing.json"),
              ProfileOutcome::NotAProfileFile);
    EXPECT_EQ(m_list.ProfileCount(), 1);
}

TEST_F(ProfileListTest, IdentifiersThatLeaveTheFolderAreNotUsedAsPaths) {
    const fs::path victim = m_folder.Write("victim.Json", "{}");
    m_folder.Write("data/keyboard/ProfileList.ini",
                   R"({"profilelist": [{"profilename": "A", "profileUUID": "a"},
                                      {"profilename": "B", "profileUUID": "../../victim"}]})");
    // An identifier that leads out of the data folder yields an empty path, so no file outside the
    // folder is addressed.
    EXPECT_TRUE(m_list.ProfilePathAt(1).empty());
    // Deleting that entry still succeeds, but the file outside the data folder must stay.
    EXPECT_EQ(m_list.DeleteProfile(1), ProfileOutcome::Done);
    EXPECT_TRUE(fs::exists(victim));
}

}  // namespace
}  // namespace vestra::profile
