// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "profile/MacroLibrary.h"
#include "profile/ProfileList.h"
#include "profile/Timestamp.h"
#include "support/TempFolder.h"

namespace vestra::profile {
namespace {
namespace fs = std::filesystem;
using Action = MacroEvent::Action;

// Every macro is created in the same millisecond unless a test moves the clock.
class MacroLibraryTest : public ::testing::Test {
protected:
    // The library reads the time from m_now, which a test can move. m_folder and m_now are
    // declared before m_library, so both are constructed by the time this initialiser uses them.
    MacroLibraryTest() : m_library(m_folder.Path(), [this] { return m_now; }) {}

    // A library of the given names, with Guids "g0", "g1", ... and no macro files.
    void WriteLibrary(const std::vector<std::string>& names) {
        Json::Value document;
        document["MacroInfo"] = Json::Value(Json::arrayValue);
        for (size_t i = 0; i < names.size(); ++i) {
            Json::Value entry;
            entry["MacroName"] = names[i];
            entry["Guid"] = "g" + std::to_string(i);
            document["MacroInfo"].append(entry);
        }
        // Writing through JsonFile and then calling Load makes m_library hold exactly this list,
        // whatever it held before.
        JsonFile::Write(m_folder.Path() / MacroLibrary::kLibraryFileName, document);
        m_library.Load();
    }

    Json::Value ReadFile(const std::string& name) const {
        return JsonFile::Read(m_folder.Path() / name);
    }

    test::TempFolder m_folder;
    // This is a fixed instant with a nonzero millisecond part; the first Guid made by Add is
    // FormatTimestamp of this value.
    std::chrono::system_clock::time_point m_now{std::chrono::milliseconds(1'600'000'000'123)};
    MacroLibrary m_library;
};

TEST_F(MacroLibraryTest, AMissingOrBrokenLibraryFileGivesAnEmptyLibrary) {
    // No library file has been written yet, so this Load meets a missing file.
    m_library.Load();
    EXPECT_EQ(m_library.Count(), 0);
    // Cut-off JSON, a top-level array and a non-array "MacroInfo" each load as an empty library.
    for (const char* text : {"{\"MacroInfo\": [", "[1, 2]", "{\"MacroInfo\": 5}"}) {
        m_folder.Write(MacroLibrary::kLibraryFileName, text);
        m_library.Load();
        EXPECT_EQ(m_library.Count(), 0) << text;
        EXPECT_TRUE(m_library.Names().empty()) << text;
        EXPECT_TRUE(m_library.LoadEvents(0).empty()) << text;
    }
}

TEST_F(MacroLibraryTest, AddTakesTheFirstFreeNameRegardlessOfCase) {
    const struct {
        std::vector<std::string> names;
        const char* added;
    } cases[] = {
        {{}, "macro_1"},
        {{"macro_1", "macro_3"}, "macro_2"},
        {{"macro_1", "macro_2"}, "macro_3"},
        {{"MACRO_1", "Macro_2", "mine"}, "macro_3"},
    };
    // The first unused number wins, so a gap such as macro_2 is filled before macro_3. Names
    // compare without case, so MACRO_1 and Macro_2 block 1 and 2, while a name of another form,
    // such as "mine", blocks nothing.
    for (const auto& c : cases) {
        WriteLibrary(c.names);
        ASSERT_EQ(m_library.Add(), MacroOutcome::Done);
        ASSERT_EQ(m_library.Count(), static_cast<int>(c.names.size()) + 1);
        EXPECT_EQ(m_library.Names().back(), c.added);
    }
}

TEST_F(MacroLibraryTest, AddWritesTheLibraryEntryAndAnEmptyMacroFile) {
    m_folder.Write(MacroLibrary::kLibraryFileName,
                   R"({"MacroInfo": [{"MacroName": "a", "Guid": "g0", "Extra": 1}], "Kept": 2})");
    ASSERT_EQ(m_library.Add(), MacroOutcome::Done);

    // The library file is rewritten with the new entry appended, and both the unknown top-level
    // "Kept" and the first entry's "Extra" survive.
    const Json::Value library = ReadFile(MacroLibrary::kLibraryFileName);
    EXPECT_EQ(library["Kept"], 2);
    EXPECT_EQ(library["MacroInfo"][0]["Extra"], 1);
    const std::string guid = library["MacroInfo"][1]["Guid"].asString();
    // With one macro added in this millisecond, the Guid is the formatted timestamp itself, and
    // the macro file is that Guid plus ".mac".
    EXPECT_EQ(guid, FormatTimestamp(m_now));
    EXPECT_EQ(m_library.MacroFilePath(1), m_folder.Path() / (guid + ".mac"));
    // The new macro file holds the name, the Guid, an empty event list and Version 64.
    EXPECT_EQ(JsonFile::Read(m_library.MacroFilePath(1)),
              test::ParseJson(R"({"MacroName": "macro_1", "Guid": ")" + guid +
                              R"(", "Events": [], "Version": 64})"));
}

TEST_F(MacroLibraryTest, MacrosAddedInOneMillisecondGetTheirOwnFiles) {
    // The clock does not move between the three adds, so all three see the same timestamp.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(m_library.Add(), MacroOutcome::Done) << i;
    std::set<fs::path> files;
    for (int i = 0; i < m_library.Count(); ++i) {
        EXPECT_TRUE(fs::exists(m_library.MacroFilePath(i))) << i;
        files.insert(m_library.MacroFilePath(i));
    }
    // Three distinct paths show that equal timestamps did not make two macros share one file.
    EXPECT_EQ(files.size(), 3u);
}

TEST_F(MacroLibraryTest, TheFiftyFirstAddDoesNothing) {
    std::vector<std::string> names;
    // 49 names plus one Add reach kMaxMacros, which the count check shows to be 50.
    for (int i = 0; i < MacroLibrary::kMaxMacros - 1; ++i) names.push_back("m" + std::to_string(i));
    WriteLibrary(names);
    ASSERT_EQ(m_library.Add(), MacroOutcome::Done);
    EXPECT_EQ(m_library.Count(), 50);

    const std::string before = m_folder.Read(MacroLibrary::kLibraryFileName);
    EXPECT_EQ(m_library.Add(), MacroOutcome::TooManyMacros);
    EXPECT_EQ(m_library.Count(), 50);
    // The refused Add leaves the library file byte for byte as it was.
    EXPECT_EQ(m_folder.Read(MacroLibrary::kLibraryFileName), before);
}

TEST_F(MacroLibraryTest, RenameWantsANameNoOtherMacroHas) {
    WriteLibrary({"one", "two"});
    EXPECT_EQ(m_library.Rename(0, ""), MacroOutcome::NameBlank);
    // Text of only spaces counts as blank.
    EXPECT_EQ(m_library.Rename(0, "  "), MacroOutcome::NameBlank);
    // The name check ignores case, so "TWO" clashes with macro 1.
    EXPECT_EQ(m_library.Rename(0, "TWO"), MacroOutcome::NameTaken);
    // Index 2 is one past the last of the two macros.
    EXPECT_EQ(m_library.Rename(2, "three"), MacroOutcome::NoSuchMacro);
    EXPECT_EQ(m_library.Names(), (std::vector<std::string>{"one", "two"}));

    // Macro 0 may take its own name in another case, because only the other macros' names count.
    EXPECT_EQ(m_library.Rename(0, "ONE"), MacroOutcome::Done);
    EXPECT_EQ(m_library.Rename(1, "Zwei"), MacroOutcome::Done);
    // Reloading from disk shows the renames were written, not only held in memory.
    m_library.Load();
    EXPECT_EQ(m_library.Names(), (std::vector<std::string>{"ONE", "Zwei"}));
    // A rename keeps the Guid, so the macro file name stays.
    EXPECT_EQ(ReadFile(MacroLibrary::kLibraryFileName)["MacroInfo"][1]["Guid"], "g1");
}

TEST_F(MacroLibraryTest, SavedEventsCarryTheLibraryNameAndNormalisedDelays) {
    WriteLibrary({"jump"});
    // This file's own name, Guid and delays differ from what the library holds, and "Note" is an
    // extra key.
    m_folder.Write("g0.mac", R"({"MacroName": "old", "Guid": "elsewhere", "Note": "kept",
        "Events": [{"Action": "down", "Button": 44, "Type": 10, "Delay": ""},
                   {"Action": "up", "Button": 44, "Type": 10, "Delay": "0070"},
                   {"Action": "up", "Button": 1, "Type": 1, "Delay": "3"}]})");
    std::vector<MacroEvent> events = m_library.LoadEvents(0);
    ASSERT_EQ(events.size(), 3u);
    // Dropping the third event lets the saved file show that the list was replaced, not merged.
    events.pop_back();
    ASSERT_EQ(m_library.SaveEvents(0, events), MacroOutcome::Done);

    // Saving replaces "MacroName" and "Guid" with the library's values, adds Version 64 and keeps
    // "Note". It writes delays in plain decimal, so "" becomes "0" and "0070" becomes "70".
    EXPECT_EQ(ReadFile("g0.mac"), test::ParseJson(R"({"MacroName": "jump", "Guid": "g0",
        "Note": "kept", "Version": 64,
        "Events": [{"Action": "down", "Button": 44, "Type": 10, "Delay": "0"},
                   {"Action": "up", "Button": 44, "Type": 10, "Delay": "70"}]})"));
    // Only one macro exists, so index 1 is refused.
    EXPECT_EQ(m_library.SaveEvents(1, events), MacroOutcome::NoSuchMacro);
}

TEST_F(MacroLibraryTest, ABrokenMacroFileGivesNoEvents) {
    WriteLibrary({"m"});
    // The cases are an empty file, cut-off JSON, a top-level array, "Events" as an object or as
    // text, and bytes that are not JSON at all.
    for (const char* text : {"", "{\"Events\": [", "[{\"Type\": 1}]", "{\"Events\": {\"0\": 1}}",
                             "{\"Events\": \"down\"}", "\x89PNG\r\n\x1a\n"}) {
        m_folder.Write("g0.mac", text);
        EXPECT_TRUE(m_library.LoadEvents(0).empty()) << text;
    }
    fs::remove(m_folder.Path() / "g0.mac");
    // A macro whose file is gone, and a negative index, both give no events without failing.
    EXPECT_TRUE(m_library.LoadEvents(0).empty());
    EXPECT_TRUE(m_library.LoadEvents(-1).empty());
}

// A library entry is a file name taken from a file anyone may edit.
TEST_F(MacroLibraryTest, AGuidThatIsNoFileNameNeverReachesOutsideTheFolder) {
    // The library lives in the lib subfolder, so "../outside" would name outside.mac in the folder
    // above it.
    m_folder.Write("lib/" + std::string(MacroLibrary::kLibraryFileName),
                   R"({"MacroInfo": [{"MacroName": "evil", "Guid": "../outside"}]})");
    m_folder.Write("outside.mac", R"({"Events": [{"Action": "down", "Button": 1, "Type": 1}]})");
    MacroLibrary library(m_folder.Path() / "lib");
    library.Load();
    // A Guid that is not a plain file name yields an empty path, and with it no read and no write.
    EXPECT_TRUE(library.MacroFilePath(0).empty());
    EXPECT_TRUE(library.LoadEvents(0).empty());
    EXPECT_EQ(library.SaveEvents(0, {}), MacroOutcome::NoSuchMacro);
    // Delete still removes the entry, but it touches no file outside the library folder.
    EXPECT_EQ(library.Delete(0).outcome, MacroOutcome::Done);
    EXPECT_EQ(library.Count(), 0);
    EXPECT_TRUE(fs::exists(m_folder.Path() / "outside.mac"));
}

TEST_F(MacroLibraryTest, AFileNamedByTwoEntriesStaysUntilTheLastOneIsDeleted) {
    m_folder.Write(MacroLibrary::kLibraryFileName, R"({"MacroInfo": [
        {"MacroName": "a", "Guid": "same"}, {"MacroName": "b", "Guid": "same"}]})");
    m_folder.Write("same.mac", R"({"Events": []})");
    // The first delete leaves same.mac because entry "b" still names it.
    EXPECT_EQ(m_library.Delete(0).outcome, MacroOutcome::Done);
    EXPECT_TRUE(fs::exists(m_folder.Path() / "same.mac"));
    EXPECT_EQ(m_library.Delete(0).outcome, MacroOutcome::Done);
    // Once no entry names the file, it is removed.
    EXPECT_FALSE(fs::exists(m_folder.Path() / "same.mac"));
}

TEST_F(MacroLibraryTest, ABrokenLibraryFileIsKeptAsideWhenAMacroIsAdded) {
    m_folder.Write(MacroLibrary::kLibraryFileName, R"({"MacroInfo": [{"MacroName": "typo")");
    ASSERT_EQ(m_library.Add(), MacroOutcome::Done);
    // The unreadable library is kept, byte for byte, under its own name with ".broken" added, and
    // Add writes a new library.
    EXPECT_EQ(m_folder.Read(std::string(MacroLibrary::kLibraryFileName) + ".broken"),
              R"({"MacroInfo": [{"MacroName": "typo")");
    // The new library starts empty, so the broken entry is not carried over.
    EXPECT_EQ(m_library.Names(), std::vector<std::string>{"macro_1"});
}

TEST_F(MacroLibraryTest, AnEmptiedLibraryFileIsKeptAsideToo) {
    // An empty file reads as missing, yet Add still keeps it aside as macro.config.broken.
    m_folder.Write(MacroLibrary::kLibraryFileName, "");
    m_library.Load();
    ASSERT_EQ(m_library.Add(), MacroOutcome::Done);
    EXPECT_TRUE(fs::exists(m_folder.Path() / "macro.config.broken"));
}

// `macro add NAME` is one step: a name that cannot be used leaves the library as it was.
TEST_F(MacroLibraryTest, AddWithANameChecksItFirst) {
    WriteLibrary({"Fire"});
    const std::string before = m_folder.Read(MacroLibrary::kLibraryFileName);
    const std::pair<const char*, MacroOutcome> kRefused[] = {
        {"FIRE", MacroOutcome::NameTaken},
        {"  ", MacroOutcome::NameBlank},
        {"", MacroOutcome::NameBlank},
        {"bell\a", MacroOutcome::NameNotText},
    };
    // Each name is refused before anything is written.
    for (const auto& [name, outcome] : kRefused) {
        EXPECT_EQ(m_library.Add(name), outcome) << name;
    }
    // None of the four refused adds touched the library file.
    EXPECT_EQ(m_folder.Read(MacroLibrary::kLibraryFileName), before);
    // A name of sixty-five characters is refused as too long.
    EXPECT_EQ(m_library.Add(std::string(65, 'm')), MacroOutcome::NameTooLong);
    ASSERT_EQ(m_library.Add("Reload"), MacroOutcome::Done);
    // The accepted name is stored as given, after the existing macro.
    EXPECT_EQ(m_library.Names(), (std::vector<std::string>{"Fire", "Reload"}));
}

TEST_F(MacroLibraryTest, ImportTakesTheEventsButNamesTheMacroAsAddDoes) {
    WriteLibrary({"macro_1"});
    // The source file's own name and Guid are the ones Import must not take over.
    const fs::path file = m_folder.Write("in/shared.mac", R"({"MacroName": "Their name",
        "Guid": "2001_01_01_00_00_00_000", "Version": 64,
        "Events": [{"Action": "down", "Button": 2, "Type": 9, "Delay": "15"}]})");
    ASSERT_EQ(m_library.Import(file), MacroOutcome::Done);

    ASSERT_EQ(m_library.Count(), 2);
    // macro_1 is taken, so the import is named macro_2, just as Add would name it.
    EXPECT_EQ(m_library.Names()[1], "macro_2");
    EXPECT_EQ(m_library.LoadEvents(1), (std::vector<MacroEvent>{{Action::Down, 2, 9, 15}}));
    const Json::Value stored = JsonFile::Read(m_library.MacroFilePath(1));
    EXPECT_EQ(stored["MacroName"], "macro_2");
    // The stored Guid is the new file's stem, not the Guid from the imported file.
    EXPECT_EQ(stored["Guid"], m_library.MacroFilePath(1).stem().string());
}

TEST_F(MacroLibraryTest, ImportRefusesAFileThatIsNoMacroFile) {
    WriteLibrary({"macro_1"});
    const std::string before = m_folder.Read(MacroLibrary::kLibraryFileName);
    // The cases are bytes that are not JSON, a profile with no "Events", a top-level array,
    // "Events" as text, an event list with no valid event, and a file that does not exist.
    const fs::path files[] = {
        m_folder.Write("in/garbage.mac", "\x89PNG\r\n\x1a\nnot json"),
        m_folder.Write("in/profile.mac", R"({"profilename": "p", "Device": []})"),
        m_folder.Write("in/array.mac", R"([{"Events": []}])"),
        m_folder.Write("in/events.mac", R"({"Events": "none"})"),
        m_folder.Write("in/notevents.mac", R"({"Events": [1, "x", {}]})"),
        m_folder.Path() / "in" / "missing.mac",
    };
    for (const fs::path& file : files) {
        EXPECT_EQ(m_library.Import(file), MacroOutcome::NotAMacroFile) << file;
    }
    EXPECT_EQ(m_library.Count(), 1);
    EXPECT_EQ(m_folder.Read(MacroLibrary::kLibraryFileName), before);
    // The two entries are the library file and the in folder, so no refused import left a macro
    // file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), 2)
        << "only macro.config and in/";
}

TEST_F(MacroLibraryTest, ImportStopsAtTheEditorsRowLimit) {
    Json::Value macro;
    Json::Value& events = macro["Events"] = Json::Value(Json::arrayValue);
    // Exactly kMaxEvents events is allowed; one more is appended below to make the long file.
    for (int i = 0; i < MacroLibrary::kMaxEvents; ++i) {
        events.append(MacroEventToJson({Action::Down, 4, 10, 1}));
    }
    const fs::path fits = m_folder.Path() / "fits.mac";
    JsonFile::Write(fits, macro);
    events.append(MacroEventToJson({Action::Up, 4, 10, 1}));
    const fs::path tooLong = m_folder.Path() / "long.mac";
    JsonFile::Write(tooLong, macro);
    // One event over the limit refuses the whole file, so only the fitting import adds a macro.
    EXPECT_EQ(m_library.Import(tooLong), MacroOutcome::TooManyEvents);
    EXPECT_EQ(m_library.Import(fits), MacroOutcome::Done);
    EXPECT_EQ(m_library.Count(), 1);
}

TEST_F(MacroLibraryTest, ExportCopiesTheMacroFileAndAnImportOfItPlaysTheSame) {
    ASSERT_EQ(m_library.Add(), MacroOutcome::Done);
    const std::vector<MacroEvent> events{{Action::Down, 1, 1, 5}, {Action::Up, 1, 1, 0}};
    ASSERT_EQ(m_library.SaveEvents(0, events), MacroOutcome::Done);
    const fs::path target = m_folder.Path() / "out.mac";
    ASSERT_EQ(m_library.Export(0, target), MacroOutcome::Done);
    // The check compares parsed documents, not bytes: the export holds the same JSON as the macro
    // file.
    EXPECT_EQ(JsonFile::Read(target), JsonFile::Read(m_library.MacroFilePath(0)));

    ASSERT_EQ(m_library.Import(target), MacroOutcome::Done);
    // Importing the export gives back the same events.
    EXPECT_EQ(m_library.LoadEvents(1), events);

    fs::remove(m_library.MacroFilePath(0));
    // With its file removed, macro 0 cannot be exported, and no target file is created.
    EXPECT_EQ(m_library.Export(0, m_folder.Path() / "gone.mac"), MacroOutcome::MacroUnreadable);
    EXPECT_EQ(m_library.Export(5, target), MacroOutcome::NoSuchMacro);
    EXPECT_FALSE(fs::exists(m_folder.Path() / "gone.mac"));
}

// Key codes as the profile stores them: (type << 16) | (value 1 << 8) | value 2.
constexpr int Code(int type, int value1, int value2) {
    return (type << 16) | (value1 << 8) | value2;
}
// These are two codes of type 0x20, which the delete rules leave alone. kDefaultA is the default
// every written key gets, and kDefaultB is a current code that binds no macro.
constexpr int kDefaultA = Code(0x20, 0, 0x04);
constexpr int kDefaultB = Code(0x20, 0, 0x05);

class MacroDeleteTest : public MacroLibraryTest {
protected:
    MacroDeleteTest() {
        // The profile list is built from default.Json. After EnsureProfileList makes the first
        // profile, AddProfile adds a second, which becomes the selected one.
        ProfileList profiles(m_folder.Path(), m_folder.Write("default.Json", "{}"));
        profiles.EnsureProfileList();
        profiles.AddProfile();  // now the selected one
        m_profiles = {profiles.ProfilePathAt(0), profiles.ProfilePathAt(1)};
        // Five macros with Guids g0 to g4 each get an empty macro file, so Delete has a file to
        // remove.
        WriteLibrary({"m0", "m1", "m2", "m3", "m4"});
        for (int i = 0; i < 5; ++i) {
            m_folder.Write("g" + std::to_string(i) + ".mac", R"({"Events": []})");
        }
    }

    // Writes a profile whose keys have these current codes, each with default kDefaultA.
    void WriteKeys(int profile, const std::vector<int>& codes) {
        // The profile is read back first so its other content stays; only the first device's
        // KeyList is replaced.
        Json::Value document = JsonFile::Read(m_profiles[profile]);
        Json::Value& keys = document["Device"][0]["KeyList"];
        keys = Json::Value(Json::arrayValue);
        for (int code : codes) {
            Json::Value key;
            key["Assignment"] = code;
            key["DefaultAssignment"] = kDefaultA;
            // "Other" lets ReadKeys check that rewriting a key keeps its other members.
            key["Other"] = "kept";
            keys.append(key);
        }
        JsonFile::Write(m_profiles[profile], document);
    }

    std::vector<int> ReadKeys(int profile) const {
        const Json::Value keys = JsonFile::Read(m_profiles[profile])["Device"][0]["KeyList"];
        std::vector<int> codes;
        for (const Json::Value& key : keys) {
            EXPECT_EQ(key["Other"], "kept");
            codes.push_back(key["Assignment"].asInt());
        }
        return codes;
    }

    std::vector<fs::path> m_profiles;
};

// The library was lost (here emptied): keys bound to its macros must not play the macros
// added afterwards at the same numbers.
TEST_F(MacroDeleteTest, MacrosAddedAfterTheLibraryWasLostAreNotPlayedByOldBindings) {
    // Profile 0 binds macros 0 and 4 through types 0x70 and 0x71, and kDefaultB between them binds
    // nothing.
    WriteKeys(0, {Code(0x70, 0, 1), kDefaultB, Code(0x71, 4, 2)});
    WriteKeys(1, {Code(0x70, 1, 0)});
    m_folder.Write(MacroLibrary::kLibraryFileName, "");
    // The emptied library loads as empty, so every old binding points at a macro that no longer
    // exists.
    m_library.Load();
    ASSERT_EQ(m_library.Add("New"), MacroOutcome::Done);
    // Every macro binding in both profiles goes back to its DefaultAssignment, including the one
    // to index 0 that the new macro now occupies, while kDefaultB stays.
    EXPECT_EQ(ReadKeys(0), (std::vector<int>{kDefaultA, kDefaultB, kDefaultA}));
    EXPECT_EQ(ReadKeys(1), (std::vector<int>{kDefaultA}));

    // A binding to a macro that exists stays.
    WriteKeys(1, {Code(0x70, 0, 0)});
    // Once the loss has been handled, a later Add keeps a binding to an existing macro.
    ASSERT_EQ(m_library.Add("Next"), MacroOutcome::Done);
    EXPECT_EQ(ReadKeys(1), (std::vector<int>{Code(0x70, 0, 0)}));
}

TEST_F(MacroDeleteTest, DeletingMacroTwoOfFiveRenumbersTheKeysOfEveryProfile) {
    // In value 1, profile 0 names macros 0, 2, 3, 4 and, under type 0x72, 3; profile 1 names 2, 3
    // and 1.
    WriteKeys(0, {Code(0x70, 0, 1), Code(0x70, 2, 3), Code(0x71, 3, 10), Code(0x70, 4, 0),
                  kDefaultB, Code(0x72, 3, 0)});
    WriteKeys(1, {Code(0x71, 2, 5), Code(0x70, 3, 2), Code(0x70, 1, 0)});
    // Profile 1 is the selected one; it binds a key to macro 2 and none to macro 0.
    EXPECT_TRUE(m_library.SelectedProfileUsesMacro(2));
    EXPECT_FALSE(m_library.SelectedProfileUsesMacro(0));

    // Deleting index 2 resets bindings to it to their DefaultAssignment and moves bindings to 3
    // and 4 down by one, in every profile, keeping value 2.
    const MacroDeleteResult result = m_library.Delete(2);
    ASSERT_EQ(result.outcome, MacroOutcome::Done);
    // Both profiles had bindings at or above index 2, so both were rewritten.
    EXPECT_EQ(result.profilesChanged, 2);

    // Play mode and repeat count stay; type 0x72 is no macro.
    EXPECT_EQ(ReadKeys(0), (std::vector<int>{Code(0x70, 0, 1), kDefaultA, Code(0x71, 2, 10),
                                             Code(0x70, 3, 0), kDefaultB, Code(0x72, 3, 0)}));
    // In profile 1, the binding to macro 2 falls back to kDefaultA, the one to 3 becomes 2, and
    // the one to 1 stays.
    EXPECT_EQ(ReadKeys(1), (std::vector<int>{kDefaultA, Code(0x70, 2, 2), Code(0x70, 1, 0)}));
    EXPECT_EQ(m_library.Names(), (std::vector<std::string>{"m0", "m1", "m3", "m4"}));
    EXPECT_FALSE(fs::exists(m_folder.Path() / "g2.mac"));
    EXPECT_TRUE(fs::exists(m_folder.Path() / "g3.mac"));
    // The later macros moved down, so index 2 now names g3.mac.
    EXPECT_EQ(m_library.MacroFilePath(2), m_folder.Path() / "g3.mac");
}

TEST_F(MacroDeleteTest, ProfilesWithoutBindingsToMovedMacrosAreNotRewritten) {
    WriteKeys(0, {Code(0x70, 0, 0), kDefaultB});
    // Profile 1 is made unreadable; Delete must leave such a file alone.
    m_folder.Write(m_profiles[1].filename().string(), "{\"Device\": [ broken");
    const MacroDeleteResult result = m_library.Delete(4);
    EXPECT_EQ(result.outcome, MacroOutcome::Done);
    // Deleting the last macro moves no other, and profile 0's binding to macro 0 needs no change.
    EXPECT_EQ(result.profilesChanged, 0);
    EXPECT_EQ(m_folder.Read(m_profiles[1].filename().string()), "{\"Device\": [ broken");
    // Four macros remain, so index 4 no longer exists.
    EXPECT_EQ(m_library.Delete(4).outcome, MacroOutcome::NoSuchMacro);
    EXPECT_EQ(m_library.Count(), 4);
}

}  // namespace
}  // namespace vestra::profile
