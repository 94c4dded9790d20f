// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "ProfileFixture.h"
#include "profile/JsonFile.h"
#include "support/TempFolder.h"

namespace vestra::profile {
namespace {
namespace fs = std::filesystem;

// Write sorts members by name (the input has "b" before "a"), indents by three spaces, keeps an
// array of plain values on one line as "[ 1, 2, 3 ]", writes empty containers as "{}" and "[]",
// and ends the file with exactly one newline.
TEST(JsonFileTest, WritesTheStyledFormWithOneTrailingNewline) {
    test::TempFolder folder;
    const Json::Value document = test::ParseJson(
        R"({"b": {"c": "x", "e": {}}, "a": [1, 2, 3], "d": [{"v": 1}], "n": [], "t": true})");
    ASSERT_EQ(JsonFile::Write(folder.Path() / "f.Json", document), JsonFile::WriteResult::Ok);
    EXPECT_EQ(folder.Read("f.Json"),
              "{\n"
              "   \"a\" : [ 1, 2, 3 ],\n"
              "   \"b\" : {\n"
              "      \"c\" : \"x\",\n"
              "      \"e\" : {}\n"
              "   },\n"
              "   \"d\" : [\n"
              "      {\n"
              "         \"v\" : 1\n"
              "      }\n"
              "   ],\n"
              "   \"n\" : [],\n"
              "   \"t\" : true\n"
              "}\n");
}

// The name holds two-, three- and four-byte UTF-8 characters, and Read must give back the same
// text that Write was handed.
TEST(JsonFileTest, NonAsciiTextSurvivesAWriteAndARead) {
    test::TempFolder folder;
    Json::Value document;
    document["profilename"] = "Spiel Ü 名前 🎮";
    ASSERT_EQ(JsonFile::Write(folder.Path() / "f.Json", document), JsonFile::WriteResult::Ok);
    EXPECT_EQ(JsonFile::Read(folder.Path() / "f.Json")["profilename"].asString(), "Spiel Ü 名前 🎮");
}

TEST(JsonFileTest, ReadTellsAMissingFileFromABrokenOne) {
    test::TempFolder folder;
    struct Case {
        const char* text;  // nullptr: no file
        JsonFile::ReadStatus status;
    };
    // An empty file counts as Missing rather than Invalid. Comments and a top-level array are
    // accepted. A NUL inside a member name is rejected, while one inside a string value is not.
    const Case cases[] = {
        {nullptr, JsonFile::ReadStatus::Missing},
        {"", JsonFile::ReadStatus::Missing},
        {"{ \"a\": ", JsonFile::ReadStatus::Invalid},
        {"not json", JsonFile::ReadStatus::Invalid},
        {"// a comment\n{ \"a\": 1 }", JsonFile::ReadStatus::Ok},
        {"[1, 2]", JsonFile::ReadStatus::Ok},
        // The writer would cut this name at the NUL, making it "a" and overwriting the "a" member.
        {R"({"a\u0000b": 1, "a": 2})", JsonFile::ReadStatus::Invalid},
        {R"({"a": "text\u0000with a NUL"})", JsonFile::ReadStatus::Ok},
    };
    for (const Case& c : cases) {
        const fs::path path = folder.Path() / "case.Json";
        // Removing the file first keeps each case from seeing the file of the case before it; the
        // nullptr case then has no file at all.
        fs::remove(path);
        if (c.text) folder.Write("case.Json", c.text);
        // The document starts as the number 7 so the check below can see that a failed Read resets
        // it to null.
        Json::Value document(7);
        EXPECT_EQ(JsonFile::Read(path, document), c.status) << (c.text ? c.text : "(none)");
        if (c.status != JsonFile::ReadStatus::Ok) {
            EXPECT_TRUE(document.isNull());
        }
    }
}

TEST(JsonFileTest, NestingBeyondTheParserLimitIsInvalidNotACrash) {
    test::TempFolder folder;
    // A hundred thousand open brackets go past the parser's depth limit; Read must report Invalid
    // and return.
    folder.Write("deep.Json", std::string(100000, '['));
    Json::Value document;
    EXPECT_EQ(JsonFile::Read(folder.Path() / "deep.Json", document), JsonFile::ReadStatus::Invalid);
}

TEST(JsonFileTest, ReplacingAFileKeepsItsPermissionsAndLeavesNoTemporaryFile) {
    test::TempFolder folder;
    const fs::path path = folder.Path() / "f.Json";
    ASSERT_EQ(JsonFile::Write(path, Json::Value(1)), JsonFile::WriteResult::Ok);
    // The first write creates the file with the default mode. Narrowing it to 0600 lets the second
    // write show that replacing the file keeps the old mode.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_EQ(JsonFile::Write(path, Json::Value(2)), JsonFile::WriteResult::Ok);

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.Read("f.Json"), "2\n");
    // Exactly one entry in the folder means no temporary file from the replacement remains beside
    // f.Json.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST(JsonFileTest, AFailedWriteReportsItAndLeavesTheTargetAsItWas) {
    test::TempFolder folder;
    // The parent folder does not exist, so the new file cannot even be created.
    EXPECT_EQ(JsonFile::Write(folder.Path() / "no-folder" / "f.Json", Json::Value(1)),
              JsonFile::WriteResult::CreateFailed);

    // A folder in the way: nothing is replaced and no temporary file is left.
    folder.Write("target.Json/inside", "kept");
    EXPECT_EQ(JsonFile::Write(folder.Path() / "target.Json", Json::Value(1)),
              JsonFile::WriteResult::Refused);
    EXPECT_EQ(folder.Read("target.Json/inside"), "kept");
    // The only entry is still the target.Json folder, and its contents are untouched.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace vestra::profile
