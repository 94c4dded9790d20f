// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "profile/BulletPattern.h"
#include "profile/JsonFile.h"
#include "support/TempFolder.h"

namespace vestra::test {
using namespace vestra::profile;
namespace {

// Each test gets its own data folder and factory folder, both temporary.
class BulletPatternTest : public ::testing::Test {
protected:
    // The pattern file for one gun in the data folder.
    std::filesystem::path File(int gun = 0) const {
        return m_data.Path() / BulletPattern::FileName(gun);
    }
    // A factory folder with a one-bullet pattern per gun.
    void MakeFactory() {
        // Each factory gun gets no events and the name "gun N", so a restore can be traced to its
        // source.
        for (int gun = 0; gun < BulletPattern::kGunCount; ++gun) {
            m_factory.Write(BulletPattern::FileName(gun), "{\"Events\": [], \"MacroName\": \"gun " +
                                                              std::to_string(gun) +
                                                              "\", \"Version\": 64}\n");
        }
    }

    TempFolder m_data;
    TempFolder m_factory;
};

// Bullet 3 takes events 18 to 23, six per bullet. The first two events are a fixed press and
// release of button 1. The next two carry the bullet's 12, 30 and 95, and the last two are zero.
// Everything else in the file stays as it was.
TEST_F(BulletPatternTest, SavedBulletHasItsSixEventsAndKeepsTheRest) {
    const std::filesystem::path factory = Paths::ShippedFolder("DefaultData");
    ASSERT_FALSE(factory.empty());
    ASSERT_TRUE(BulletPattern::Restore(m_data.Path(), factory, 0));
    const Json::Value before = JsonFile::Read(File());
    ASSERT_EQ(BulletPattern::SaveBullet(File(), 3, Bullet{12, 30, 95, true, false}),
              JsonFile::WriteResult::Ok);

    const Json::Value after = JsonFile::Read(File());
    struct Expected {
        const char* action;
        int button, delay, type;
    };
    // The down then up directions of the third and fourth events come from the bullet's two flags,
    // true and false.
    const Expected expected[] = {{"down", 1, 10, 1}, {"up", 1, 0, 1},   {"down", 12, 5, 4},
                                 {"up", 30, 95, 5},  {"down", 0, 0, 4}, {"up", 0, 0, 5}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Json::Value& event = after["Events"][18 + i];
        EXPECT_EQ(event["Action"].asString(), expected[i].action);
        EXPECT_TRUE(event["Button"].isInt());  // numbers, not text
        EXPECT_EQ(event["Button"].asInt(), expected[i].button);
        EXPECT_EQ(event["Delay"].asInt(), expected[i].delay);
        EXPECT_EQ(event["Type"].asInt(), expected[i].type);
    }
    // 180 events is 30 bullets of six.
    EXPECT_EQ(after["Events"].size(), 180u);
    EXPECT_EQ(after["Events"][17], before["Events"][17]);
    EXPECT_EQ(after["Events"][24], before["Events"][24]);
    EXPECT_EQ(after["MacroName"], before["MacroName"]);
    EXPECT_EQ(BulletPattern::LoadBullet(File(), 3), (Bullet{12, 30, 95, true, false}));
}

TEST_F(BulletPatternTest, BulletsBeyondTheFileReadAsZerosAndSavingPadsWithNull) {
    // A missing file reads as an all-zero bullet.
    EXPECT_EQ(BulletPattern::LoadBullet(File(), 5), Bullet{});  // no file at all
    // Saving bullet 2 into no file creates 18 events and fills bullets 0 and 1 with nulls.
    ASSERT_EQ(BulletPattern::SaveBullet(File(), 2, Bullet{1, 2, 3, false, true}),
              JsonFile::WriteResult::Ok);
    const Json::Value document = JsonFile::Read(File());
    ASSERT_EQ(document["Events"].size(), 18u);
    EXPECT_TRUE(document["Events"][0].isNull());
    EXPECT_TRUE(document["Events"][11].isNull());
    EXPECT_EQ(BulletPattern::LoadBullet(File(), 0), Bullet{});
    EXPECT_EQ(BulletPattern::LoadBullet(File(), 2), (Bullet{1, 2, 3, false, true}));
    // Index 30 is past the last of the 30 bullets, so the save is refused.
    EXPECT_EQ(BulletPattern::SaveBullet(File(), 30, Bullet{}), JsonFile::WriteResult::CreateFailed);
}

TEST_F(BulletPatternTest, DirectionsAreReadWithoutRegardToCase) {
    // Bullet 0's third and fourth events are at indices 2 and 3.
    m_data.Write(BulletPattern::FileName(0),
                 R"({"Events": [null, null, {"Action": "DOWN", "Button": 7, "Type": 4},
                    {"Action": "Down", "Button": 8, "Delay": "40", "Type": 5}]})");
    // Both events read as down, so both flags are true. The delay written as text "40" still reads
    // as 40.
    EXPECT_EQ(BulletPattern::LoadBullet(File(), 0), (Bullet{7, 8, 40, true, true}));
}

// Gun 1 is broken and gun 3 is valid. The other guns have no file.
TEST_F(BulletPatternTest, RestoreReplacesMissingAndBrokenGunsOnly) {
    MakeFactory();
    m_data.Write(BulletPattern::FileName(1), "{ not json");
    m_data.Write(BulletPattern::FileName(3), "{\"Events\": [], \"MacroName\": \"mine\"}");
    // The result is how many guns were replaced: the broken one and the missing ones. Gun 3 is
    // kept.
    EXPECT_EQ(BulletPattern::RestoreBroken(m_data.Path(), m_factory.Path()), 3);
    EXPECT_EQ(JsonFile::Read(File(1))["MacroName"].asString(), "gun 1");
    EXPECT_EQ(JsonFile::Read(File(2))["MacroName"].asString(), "gun 2");
    EXPECT_EQ(JsonFile::Read(File(3))["MacroName"].asString(), "mine");
    // Restore of a single gun replaces it even when its file is valid.
    EXPECT_TRUE(BulletPattern::Restore(m_data.Path(), m_factory.Path(), 3));
    EXPECT_EQ(JsonFile::Read(File(3))["MacroName"].asString(), "gun 3");
}

TEST_F(BulletPatternTest, MissingFactoryCopyLeavesTheGunAsItWas) {
    m_data.Write(BulletPattern::FileName(2), "{\"Events\": [], \"MacroName\": \"mine\"}");
    // MakeFactory was not called, so there is no factory copy. Restore fails and leaves the data
    // file untouched.
    EXPECT_FALSE(BulletPattern::Restore(m_data.Path(), m_factory.Path(), 2));
    EXPECT_EQ(JsonFile::Read(File(2))["MacroName"].asString(), "mine");
}

TEST_F(BulletPatternTest, ImportTakesOnlyPatternsTheMouseCanPlay) {
    const std::string event = R"({"Action": "down", "Button": 1, "Delay": 10, "Type": 1})";
    // Builds a pattern of count copies of the same event.
    auto events = [&](int count) {
        std::string list;
        for (int i = 0; i < count; ++i) list += (i ? ", " : "") + event;
        return "{\"Events\": [" + list + "]}";
    };
    struct Case {
        const char* what;
        std::string content;  // empty: no file at all
        PatternFileOutcome outcome;
    };
    const Case kCases[] = {
        {"missing", "", PatternFileOutcome::Unreadable},
        {"not JSON", "{ not json", PatternFileOutcome::NotAPattern},
        {"no events", R"({"Name": "x"})", PatternFileOutcome::NotAPattern},
        {"a type beyond a byte", R"({"Events": [{"Action": "up", "Button": 1, "Type": 300}]})",
         PatternFileOutcome::NotAPattern},
        {"31 bullets", events(181), PatternFileOutcome::NotAPattern},
        {"30 bullets", events(180), PatternFileOutcome::Done},
        {"left-out positions", R"({"Events": [null, null, )" + event + "]}",
         PatternFileOutcome::Done},
    };
    // The gun file that every failed import must leave byte for byte as it was.
    m_data.Write(BulletPattern::FileName(2), "{\"Events\": [], \"MacroName\": \"mine\"}\n");
    for (const Case& c : kCases) {
        // Read again on each pass, because a successful import replaces the file.
        const std::string before = m_data.Read(BulletPattern::FileName(2));
        const std::filesystem::path source = m_factory.Path() / "import.shoot";
        // Removed first, so a case with no content finds no file left over from the case before
        // it.
        std::filesystem::remove(source);
        if (!c.content.empty()) m_factory.Write("import.shoot", c.content);
        EXPECT_EQ(BulletPattern::Import(m_data.Path(), 2, source), c.outcome) << c.what;
        if (c.outcome == PatternFileOutcome::Done) {
            // A successful import makes the gun file hold the same JSON as the source.
            EXPECT_EQ(JsonFile::Read(File(2)), JsonFile::Read(source)) << c.what;
        } else {
            EXPECT_EQ(m_data.Read(BulletPattern::FileName(2)), before) << c.what;
        }
    }
}

}  // namespace
}  // namespace vestra::test
