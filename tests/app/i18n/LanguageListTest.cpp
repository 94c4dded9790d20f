// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QLocale>
#include <string>
#include <vector>

#include "app/i18n/LanguageList.h"
#include "app/i18n/SettingsStore.h"
#include "app/i18n/StoredLanguage.h"
#include "support/DebugLogCapture.h"
#include "support/TempFolder.h"

namespace vestra::app {
namespace {

// Four elements: two well-formed languages, a bare string, and one whose id is a string and whose
// file is a number. They test that every element keeps its array position.
constexpr char kConfig[] = R"({
   "Language" : [
      { "Language_ID" : 2052, "Language_file" : "lan_cn.xml", "Language_name" : "cn",
        "Language_text" : "简体中文" },
      "not an object",
      { "Language_ID" : 1033, "Language_file" : "lan_en.xml", "Language_name" : "en",
        "Language_text" : "English" },
      { "Language_ID" : "1041", "Language_file" : 7 }
   ]
})";

TEST(LanguageListTest, ElementsKeepTheirArrayPositions) {
    test::TempFolder folder;
    const LanguageList list = LanguageList::Load(folder.Write("Language.config", kConfig));
    // Count includes the malformed elements, so it is 4 and not 2.
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.At(0).file, "lan_cn.xml");
    EXPECT_EQ(list.At(0).text, "简体中文");
    EXPECT_EQ(list.At(2).name, "en");
    EXPECT_EQ(list.At(2).id, 1033);
    // A malformed element is an empty entry in its own place; fields of the wrong type are empty.
    EXPECT_TRUE(list.At(1).file.isEmpty());
    EXPECT_FALSE(list.At(3).id.has_value());
    EXPECT_TRUE(list.At(3).file.isEmpty());
    // Indexes outside the list, negative ones included, give an empty entry with no id instead of
    // failing.
    for (int missing : {-1, 4, 100}) {
        EXPECT_TRUE(list.At(missing).name.isEmpty()) << missing;
        EXPECT_FALSE(list.At(missing).id.has_value()) << missing;
    }
    EXPECT_EQ(list.IndexOfId(1033), 2);
    // 1041 appears only as the string "1041" in element 3, which therefore has no id, so the
    // lookup returns -1.
    EXPECT_EQ(list.IndexOfId(1041), -1);
}

TEST(LanguageListTest, UnreadableFilesGiveAnEmptyList) {
    test::TempFolder folder;
    // Empty text, truncated JSON, a top-level array and a Language key holding an object all give
    // an empty list, as does a missing file.
    for (const char* text : {"", "{ \"Language\" : [", "[1, 2]", "{ \"Language\" : {} }"}) {
        EXPECT_EQ(LanguageList::Load(folder.Write("Language.config", text)).Count(), 0u) << text;
    }
    EXPECT_EQ(LanguageList::Load(folder.Path() / "missing.config").Count(), 0u);
}

TEST(LanguageListTest, ShippedListHasTheLanguagesOfTheSkin) {
    const LanguageList list = LanguageList::LoadShipped();
    ASSERT_GE(list.Count(), 2u);
    EXPECT_EQ(list.At(list.IndexOfId(1033)).file, "lan_en.xml");
}

// ReadStoredLanguage returns the list index of the stored id. It falls back to 0 when there is no
// settings file, when the id matches no entry (1041 exists only as a string), when the value is
// not a number, and even when the list is empty.
TEST(StoredLanguageTest, FallsBackToTheFirstLanguage) {
    test::TempFolder folder;
    const LanguageList list = LanguageList::Load(folder.Write("Language.config", kConfig));
    struct Case {
        const char* name;
        const char* settings;  // nullptr: no settings file
        const LanguageList* list;
        int expected;
    };
    const LanguageList empty;
    const std::vector<Case> cases = {
        {"nothing stored", nullptr, &list, 0},
        {"stored id found", "LANGUAGE=1033\n", &list, 2},
        {"stored id unknown", "LANGUAGE=1041\n", &list, 0},
        {"stored value not a number", "LANGUAGE=english\n", &list, 0},
        {"no language list", "LANGUAGE=1033\n", &empty, 0},
    };
    for (const Case& c : cases) {
        test::TempFolder config;
        if (c.settings) config.Write("settings.ini", c.settings);
        // The store reads settings.ini in the given folder, so each case gets a fresh folder.
        EXPECT_EQ(ReadStoredLanguage(*c.list, SettingsStore(config.Path())), c.expected) << c.name;
    }
}

// With nothing stored, the system locale decides: Chinese/China picks index 0 (id 2052), while
// German, which has no entry, lands on index 2, the English entry. Once 2052 is stored, it wins
// over an English locale.
TEST(StoredLanguageTest, FirstStartFollowsTheSystemLanguageAndLaterTheStoredChoice) {
    test::TempFolder folder;
    const LanguageList list = LanguageList::Load(folder.Write("Language.config", kConfig));
    test::TempFolder config;
    const SettingsStore store(config.Path());
    EXPECT_EQ(InitialLanguage(list, store, QLocale(QLocale::Chinese, QLocale::China)), 0);
    EXPECT_EQ(InitialLanguage(list, store, QLocale(QLocale::German, QLocale::Germany)), 2);
    ASSERT_TRUE(store.StoreLanguage(2052));
    EXPECT_EQ(InitialLanguage(list, store, QLocale(QLocale::English, QLocale::UnitedStates)), 0);
}

// A successful write returns true, makes the value readable at once and logs exactly one line. A
// failed write returns false, stores nothing and adds no log line.
TEST(SettingsStoreTest, StoresTheLanguageAndSaysSo) {
    test::ScopedDataHome home;
    const test::DebugLogCapture log;

    const SettingsStore store;  // the per-user config folder, created on the first write
    EXPECT_FALSE(store.Language().has_value());
    EXPECT_TRUE(store.StoreLanguage(1033));
    EXPECT_EQ(store.Language(), 1033);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"写成功！"});

    // A folder that cannot exist (its parent is a file): the choice is not remembered, silently.
    test::TempFolder blocked;
    blocked.Write("file", "x");
    // The folder cannot be created because its parent path is a regular file.
    const SettingsStore unwritable(blocked.Path() / "file" / "config");
    EXPECT_FALSE(unwritable.StoreLanguage(2052));
    EXPECT_FALSE(unwritable.Language().has_value());
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace vestra::app
