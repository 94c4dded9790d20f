// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <string>

#include "app/i18n/LanguageSwitch.h"
#include "support/QtTestApp.h"
#include "support/TempFolder.h"

namespace vestra::app {
namespace {

// Five languages (indexes 0-4); index 1 names a file that does not exist.
constexpr char kConfig[] = R"({ "Language" : [
    { "Language_ID" : 2052, "Language_file" : "lan_cn.xml" },
    { "Language_ID" : 1000, "Language_file" : "lan_missing.xml" },
    { "Language_ID" : 1028, "Language_file" : "lan_tw.xml" },
    { "Language_ID" : 1031, "Language_file" : "lan_de.xml" },
    { "Language_ID" : 1033, "Language_file" : "lan_en.xml" } ] })";

// Builds a minimal language file with a single text, id "greeting", holding the given value.
std::string LanguageFile(const std::string& greeting) {
    return "<Language name=\"x\"><Text id=\"greeting\" value=\"" + greeting + "\"/></Language>";
}

// The fixture writes four of the five language files, leaving out lan_missing.xml. Members are
// initialized in declaration order: m_app, m_home and m_skin must be declared before m_switch,
// because its initializer writes Language.config into m_skin.
class LanguageSwitchTest : public ::testing::Test {
protected:
    LanguageSwitchTest() {
        for (const auto& [file, text] : {std::pair{"lan_cn.xml", "你好"},
                                         {"lan_tw.xml", "妳好"},
                                         {"lan_de.xml", "Hallo"},
                                         {"lan_en.xml", "Hello"}}) {
            m_skin.Write(file, LanguageFile(text));
        }
    }

    // Fonts().Generation() counts how often the font table was rebuilt.
    int Generation() const { return m_switch.Fonts().Generation(); }
    QString Greeting() const { return m_switch.Language().Text("greeting"); }

    QApplication& m_app = test::QtTestApp();
    test::ScopedDataHome m_home;
    test::TempFolder m_skin;
    LanguageSwitch m_switch{QString::fromStdString(m_skin.Path().string()),
                            LanguageList::Load(m_skin.Write("Language.config", kConfig))};
};

// Before any Apply the index is -1. The first Apply returns true, builds the fonts (generation 1),
// loads the English texts and stores id 1033. Repeating index 4 at 144 DPI returns false and keeps
// the 96-DPI table: the default font stays 12px rather than 18.
TEST_F(LanguageSwitchTest, FirstSwitchRebuildsFontsLoadsTextsAndStoresTheChoice) {
    EXPECT_EQ(m_switch.CurrentIndex(), -1);
    EXPECT_TRUE(m_switch.Apply(4, 96));
    EXPECT_EQ(Generation(), 1);
    EXPECT_EQ(m_switch.Fonts().Family(), "Noto Sans");
    EXPECT_EQ(Greeting(), "Hello");
    EXPECT_EQ(m_switch.Store().Language(), 1033);

    // The same index again changes nothing.
    EXPECT_FALSE(m_switch.Apply(4, 144));
    EXPECT_EQ(Generation(), 1);
    EXPECT_EQ(m_switch.Fonts().Font(FontTable::kDefaultId).pixelSize(), 12);
}

// Indexes 0 and 2 have fonts of their own, so moves between 4 and 3 keep generation 1. Each move
// to or from them adds one: 3→0 gives 2, 0→3 gives 3, 3→2 gives 4 and 2→4 gives 5. Index 0 then
// uses the CJK family.
TEST_F(LanguageSwitchTest, FontTableIsRebuiltOnlyToOrFromTheLanguagesWithOwnFonts) {
    struct Step {
        int index;
        int generation;  // after the switch
        const char* greeting;
    };
    // 4 → 3 → 4 keep the table; to 0 and away from 0 or 2 rebuild it.
    for (const Step& step :
         {Step{4, 1, "Hello"}, Step{3, 1, "Hallo"}, Step{4, 1, "Hello"}, Step{0, 2, "你好"},
          Step{3, 3, "Hallo"}, Step{2, 4, "妳好"}, Step{4, 5, "Hello"}}) {
        EXPECT_TRUE(m_switch.Apply(step.index, 96));
        EXPECT_EQ(Generation(), step.generation) << "to " << step.index;
        EXPECT_EQ(Greeting(), step.greeting) << "to " << step.index;
    }
    ASSERT_TRUE(m_switch.Apply(0, 96));
    EXPECT_EQ(m_switch.Fonts().Family(), "Noto Sans CJK SC");
}

// When a language file is missing, Apply still succeeds and stores id 1000, but the German texts
// stay. An index beyond the list becomes the current index while nothing new is stored.
TEST_F(LanguageSwitchTest, MissingFileOrElementKeepsThePreviousTexts) {
    ASSERT_TRUE(m_switch.Apply(3, 96));
    EXPECT_TRUE(m_switch.Apply(1, 96));  // its file does not exist
    EXPECT_EQ(Greeting(), "Hallo");
    EXPECT_EQ(m_switch.Store().Language(), 1000);

    EXPECT_TRUE(m_switch.Apply(9, 96));  // no such element: nothing is stored either
    EXPECT_EQ(m_switch.CurrentIndex(), 9);
    EXPECT_EQ(Greeting(), "Hallo");
    EXPECT_EQ(m_switch.Store().Language(), 1000);
}

// ApplyTo walks the widget tree and reads each widget's textid and fontid properties. fontid works
// as a string or an int, and "default" gives the root's font. At 144 DPI the sizes are 1.5 times
// their 96-DPI values: 18 = 12 × 1.5, 45 = 30 × 1.5 and 21 = 14 × 1.5.
TEST_F(LanguageSwitchTest, ApplyToSetsTextsAndFontsByTheirIds) {
    QWidget root;
    auto* greeting = new QLabel("?", &root);
    greeting->setProperty("textid", "greeting");
    auto* big = new QLabel(&root);
    big->setProperty("fontid", "3");
    auto* link = new QLabel(&root);
    link->setProperty("fontid", 1);
    auto* bold = new QLabel(&root);
    bold->setProperty("fontid", "50");
    auto* plain = new QLabel(&root);
    plain->setProperty("fontid", "default");

    ASSERT_TRUE(m_switch.Apply(4, 144));  // sizes scale with the DPI: 1.5 times
    m_switch.ApplyTo(&root);
    EXPECT_EQ(greeting->text(), "Hello");
    EXPECT_EQ(root.font().pixelSize(), 18);
    EXPECT_EQ(big->font().pixelSize(), 45);
    EXPECT_EQ(link->font().pixelSize(), 21);
    EXPECT_TRUE(link->font().underline());
    EXPECT_TRUE(bold->font().bold());
    EXPECT_FALSE(big->font().bold() || big->font().underline());
    EXPECT_EQ(plain->font().pixelSize(), 18);
    EXPECT_EQ(bold->font().family(), "Noto Sans");
}

}  // namespace
}  // namespace vestra::app
