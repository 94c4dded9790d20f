// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Paths.h"
#include "support/TempFolder.h"

namespace vestra {
namespace {

TEST(PathsTest, FoldersFollowXdgVariablesAndIgnoreRelativeOnes) {
    test::ScopedDataHome home;
    EXPECT_EQ(Paths::DataFolder(), home.Path() / "data" / "Vestra Zezevava Software");
    EXPECT_EQ(Paths::ConfigFolder(), home.Path() / "config" / "Vestra Zezevava Software");

    setenv("XDG_DATA_HOME", "relative/path", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(Paths::DataFolder(), "/home/someone/.local/share/Vestra Zezevava Software");
}

TEST(PathsTest, ShippedFolderIsFoundAndMissingOneIsEmpty) {
    EXPECT_FALSE(Paths::ShippedFolder("DefaultData").empty());
    EXPECT_TRUE(Paths::ShippedFolder("no-such-folder").empty());
}

// An installed tree under any prefix: <prefix>/bin/vestra finds <prefix>/share/vestra/skin;
// a folder beside the program wins; a program outside an installed tree (the build tree's
// bin/) falls back to the source tree.
TEST(PathsTest, ShippedFolderIsFoundFromTheProgramsOwnPlace) {
    test::TempFolder root;
    const auto bin = root.Path() / "opt" / "bin";
    const auto shared = root.Path() / "opt" / "share" / "vestra";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(shared / "skin");
    std::filesystem::create_directories(shared / "DefaultData");
    std::filesystem::create_directories(bin / "DefaultData");
    const char* sourceTree = std::getenv("VESTRA_SOURCE_DIR");
    ASSERT_NE(sourceTree, nullptr);

    EXPECT_EQ(Paths::ShippedFolderFor(bin, "skin"), shared / "skin");
    EXPECT_EQ(Paths::ShippedFolderFor(bin, "DefaultData"), bin / "DefaultData");
    EXPECT_EQ(Paths::ShippedFolderFor(root.Path() / "elsewhere", "skin"),
              std::filesystem::path(sourceTree) / "skin");
    EXPECT_TRUE(Paths::ShippedFolderFor(bin, "no-such-folder").empty());
}

}  // namespace
}  // namespace vestra
