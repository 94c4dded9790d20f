// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/Autostart.h"
#include "support/TempFolder.h"

namespace vestra {
namespace {

// Reads the whole entry file. It gives empty text when the file cannot be opened.
std::string ReadEntry() {
    std::ifstream in(Autostart::EntryFile());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ScopedDataHome puts the configuration home under a temporary folder, so the entry lands there
// and not in the real session.
TEST(AutostartTest, OnWritesTheEntryUnderXdgConfigHomeAndOffRemovesIt) {
    test::ScopedDataHome home;
    EXPECT_EQ(Autostart::EntryFile(), home.Path() / "config" / "autostart" / "vestra.desktop");
    EXPECT_FALSE(Autostart::IsOn());

    std::string error;
    ASSERT_TRUE(Autostart::TurnOn("/usr/bin/vestra", error)) << error;
    EXPECT_TRUE(Autostart::IsOn());
    const std::string entry = ReadEntry();
    // Each check is bounded by newlines so only whole lines match.
    EXPECT_NE(entry.find("[Desktop Entry]\nType=Application\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nExec=/usr/bin/vestra --tray\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nX-GNOME-Autostart-enabled=true\n"), std::string::npos) << entry;

    ASSERT_TRUE(Autostart::TurnOff(error)) << error;
    EXPECT_FALSE(Autostart::IsOn());
    EXPECT_FALSE(std::filesystem::exists(Autostart::EntryFile()));
    // Turning off when there is no entry still succeeds.
    EXPECT_TRUE(Autostart::TurnOff(error)) << "no entry is not an error";
}

// A program path with spaces or the characters the Exec key reserves still starts that program.
TEST(AutostartTest, ExecQuotesAnUnusualProgramPath) {
    // In the expected Exec line the path is quoted and % is doubled. A backslash goes before $,
    // and the trailing backslash becomes two. The entry file's string escaping then doubles every
    // backslash, giving ve\\$tra and four backslashes at the end.
    test::ScopedDataHome home;
    std::string error;
    ASSERT_TRUE(Autostart::TurnOn("/opt/My Apps/100%/ve$tra\\", error)) << error;
    EXPECT_NE(ReadEntry().find("\nExec=\"/opt/My Apps/100%%/ve\\\\$tra\\\\\\\\\" --tray\n"),
              std::string::npos)
        << ReadEntry();
}

// Session settings tools switch an entry off by editing it rather than removing it.
TEST(AutostartTest, AnEntrySwitchedOffByTheDesktopIsOff) {
    test::ScopedDataHome home;
    std::string error;
    for (const char* off : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
        // TurnOn writes a fresh entry on each pass, so only one off line is present at a time.
        ASSERT_TRUE(Autostart::TurnOn("vestra", error)) << error;
        // The line is appended after the ones TurnOn wrote, so the entry holds both the
        // enabled=true line and the off line.
        std::ofstream(Autostart::EntryFile(), std::ios::app) << off << '\n';
        EXPECT_FALSE(Autostart::IsOn()) << off;
    }
}

TEST(AutostartTest, AnUnwritableFolderIsReported) {
    test::ScopedDataHome home;
    // A file where the autostart folder should be.
    std::filesystem::create_directories(home.Path() / "config");
    // A plain file has taken the autostart folder's name, so the folder cannot be made.
    std::ofstream(home.Path() / "config" / "autostart") << "";
    std::string error;
    EXPECT_FALSE(Autostart::TurnOn("vestra", error));
    // The error text names the folder that failed.
    EXPECT_NE(error.find("autostart"), std::string::npos) << error;
    EXPECT_FALSE(Autostart::IsOn());
}

}  // namespace
}  // namespace vestra
