// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <filesystem>

#include "app/i18n/AppFonts.h"
#include "app/i18n/MemoryFont.h"
#include "support/QtTestApp.h"
#include "support/TempFolder.h"

namespace vestra::app {
namespace {

// A real font is copied from the system fonts, and the test is skipped when that file is absent.
const std::filesystem::path kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class MemoryFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp skips the test body, so AddFont never copies a file that does not
        // exist.
        if (!std::filesystem::exists(kSystemFont)) GTEST_SKIP() << "no font file to load";
    }
    // Puts a real font into the test folder under name.
    void AddFont(const std::string& name) {
        // The font is copied under the given name, so the loader finds it by file name whatever
        // family the font declares.
        std::filesystem::copy_file(kSystemFont, m_folder.Path() / name);
    }

    QApplication& m_app = test::QtTestApp();
    test::TempFolder m_folder;
};

// Load registers the file with QFontDatabase under FontId. Remove unregisters it, so the id then
// has no families, and a second Remove changes nothing.
TEST_F(MemoryFontTest, LoadsAFontAndReleasesIt) {
    AddFont("Tessaron-Regular.otf");
    MemoryFont font(m_folder.Path());
    ASSERT_TRUE(font.Load("Tessaron-Regular.otf"));
    const int id = font.FontId();
    EXPECT_FALSE(QFontDatabase::applicationFontFamilies(id).isEmpty());
    font.Remove();
    EXPECT_FALSE(font.IsLoaded());
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).isEmpty());
    font.Remove();  // harmless twice
}

// A missing file, a file that is not a font and an empty folder path each make Load return false
// and leave nothing loaded.
TEST_F(MemoryFontTest, MissingOrBrokenFilesAreSkipped) {
    m_folder.Write("broken.ttf", "not a font");
    MemoryFont font(m_folder.Path());
    EXPECT_FALSE(font.Load("Simplified_Chinese.ttf"));
    EXPECT_FALSE(font.Load("broken.ttf"));
    EXPECT_FALSE(font.IsLoaded());
    EXPECT_FALSE(MemoryFont(std::filesystem::path()).Load("Simplified_Chinese.ttf"));
}

// AppFonts loads from the folder only the files present: just slot 1, whose file was copied, is
// loaded. Leaving the block destroys AppFonts, which releases the font, so its id has no families
// afterwards.
TEST_F(MemoryFontTest, AppFontsLoadWhatIsThereAndReleaseIt) {
    AddFont("Tessaron-Regular.otf");
    int id = -1;
    {
        AppFonts fonts(m_folder.Path());
        EXPECT_FALSE(fonts.Font(0).IsLoaded());
        ASSERT_TRUE(fonts.Font(1).IsLoaded());
        EXPECT_FALSE(fonts.Font(2).IsLoaded());
        EXPECT_FALSE(fonts.Font(3).IsLoaded());
        id = fonts.Font(1).FontId();
    }
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).isEmpty());
}

}  // namespace
}  // namespace vestra::app
