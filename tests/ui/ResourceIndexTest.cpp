// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QFile>

#include "TestSkin.h"
#include "support/TempFolder.h"
#include "ui/ResourceIndex.h"

namespace vestra::ui {
namespace {

// Resolve accepts either a resource id or a file name listed in the index. It returns the absolute
// path formed by joining that name under SkinFolder, so an id and its own file name give the same
// string.
TEST(ResourceIndexTest, ResolvesIdsAndFileNamesInsideTheSkin) {
    ResourceIndex index;
    ASSERT_TRUE(index.Load(test::TestSkinFolder())) << index.Error().toStdString();
    const QString skin = index.SkinFolder();

    EXPECT_EQ(index.Resolve("XML_MAIN"), skin + "/main.ui");
    EXPECT_EQ(index.Resolve("XML_MSG"), skin + "/msg.ui");
    EXPECT_EQ(index.Resolve("msg.ui"), skin + "/msg.ui");

    struct Case {
        const char* layout;
        const char* error;
    };
    // Every bad layout must give an empty path and set Error. Relative and absolute paths count as
    // unknown ids, so Resolve maps only names the index lists. XML_GONE is listed, but its file is
    // not in the skin.
    for (const Case& c :
         {Case{"XML_NOPE", "unknown resource id"}, Case{"XML_GONE", "no layout file missing.ui"},
          Case{"../ui/skin/main.ui", "unknown resource id"},
          Case{"/etc/passwd", "unknown resource id"}, Case{"", "unknown"}}) {
        EXPECT_TRUE(index.Resolve(c.layout).isEmpty()) << c.layout;
        EXPECT_TRUE(index.Error().contains(c.error))
            << c.layout << ": " << index.Error().toStdString();
    }
}

// Load must fail when res.xml is absent and the error must name that file. It must also fail on an
// index that is cut short, lacks a file attribute or is empty, and afterwards must resolve
// nothing, even for ids a complete index would hold.
TEST(ResourceIndexTest, MissingOrMalformedIndexFailsAndStaysEmpty) {
    test::TempFolder folder;
    ResourceIndex index;
    EXPECT_FALSE(index.Load(QString::fromStdString(folder.Path().string())));
    EXPECT_TRUE(index.Error().contains("res.xml"));

    // The first text never closes Resources, the second has a Resource with no file attribute, and
    // the third is an empty file.
    for (const char* text : {"<Resources><Resource id=\"XML_MAIN\" file=\"main.ui\"/>",
                             "<Resources><Resource id=\"XML_MAIN\"/></Resources>", ""}) {
        // Truncate on each pass keeps no leftover bytes from the longer text written before it.
        QFile file(QString::fromStdString((folder.Path() / "res.xml").string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        EXPECT_FALSE(index.Load(QString::fromStdString(folder.Path().string()))) << text;
        EXPECT_FALSE(index.Error().isEmpty());
        EXPECT_TRUE(index.Resolve("XML_MAIN").isEmpty()) << text;
    }
}

}  // namespace
}  // namespace vestra::ui
