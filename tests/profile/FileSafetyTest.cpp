// SPDX-License-Identifier: GPL-2.0-or-later
// What the stored-file layer does with things that are not plain files, with damaged files and
// with several writers: refuse, keep aside, serialise, merge.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "platform/FolderLock.h"
#include "profile/BrokenFile.h"
#include "profile/JsonFile.h"
#include "profile/JsonMerge.h"
#include "support/TempFolder.h"

namespace vestra::profile {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A FIFO, a link to /dev/zero, a folder and a file above the cap: refused at once, with the
// path and why, and without reading the endless or the oversized content.
TEST(FileSafetyTest, ReadRefusesWhatIsNotABoundedRegularFile) {
    test::TempFolder folder;
    const fs::path fifo = folder.Path() / "fifo.Json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path zero = folder.Path() / "zero.Json";
    fs::create_symlink("/dev/zero", zero);
    const fs::path directory = folder.Path() / "folder.Json";
    fs::create_directory(directory);
    const fs::path large = folder.Path() / "large.Json";
    {
        std::ofstream out(large);
        out << "[";
        const std::string row(1023, ' ');
        for (size_t i = 0; i <= JsonFile::kMaxBytes / 1024; ++i) out << row << ',';
    }
    for (const fs::path& path : {fifo, zero, directory, large}) {
        const auto start = Clock::now();
        Json::Value document;
        EXPECT_EQ(JsonFile::Read(path, document), JsonFile::ReadStatus::Refused) << path;
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << path;
        EXPECT_TRUE(document.isNull());
        EXPECT_EQ(JsonFile::LastFailure().rfind(path.string() + ": ", 0), 0u)
            << JsonFile::LastFailure();
    }
}

// A write goes through a temporary file renamed over the target; over a device node, a FIFO
// or a folder that would replace the node, so those are refused. A symbolic link stays and
// the file it names gets the text.
TEST(FileSafetyTest, WriteReplacesOnlyRegularFilesAndWritesThroughLinks) {
    test::TempFolder folder;
    const Json::Value document = test::ParseJson(R"({"a": 1})");

    const fs::path fifo = folder.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path nullLink = folder.Path() / "null";
    fs::create_symlink("/dev/null", nullLink);
    const fs::path directory = folder.Path() / "folder";
    fs::create_directory(directory);
    for (const fs::path& path : {fifo, nullLink, directory}) {
        const fs::file_type before = fs::symlink_status(path).type();
        EXPECT_EQ(JsonFile::Write(path, document), JsonFile::WriteResult::Refused) << path;
        EXPECT_EQ(fs::symlink_status(path).type(), before) << path;
        EXPECT_NE(JsonFile::LastFailure().find(path.string()), std::string::npos);
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    const fs::path target = folder.Write("real.Json", "old");
    const fs::path link = folder.Path() / "link.Json";
    fs::create_symlink("real.Json", link);
    ASSERT_EQ(JsonFile::Write(link, document), JsonFile::WriteResult::Ok);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(JsonFile::Read(target), document);

    const fs::path missingFolder = folder.Path() / "none" / "f.Json";
    EXPECT_EQ(JsonFile::Write(missingFolder, document), JsonFile::WriteResult::CreateFailed);
    EXPECT_EQ(JsonFile::LastFailure(), missingFolder.string() + ": No such file or directory");
}

TEST(FileSafetyTest, BrokenCopiesAreNumberedAndReportedOnce) {
    test::TempFolder folder;
    std::vector<std::string> notices;
    BrokenFile::SetNotice([&](const std::string& text) { notices.push_back(text); });
    const fs::path file = folder.Path() / "macro.config";
    for (const char* text : {"first", "second", "third"}) {
        folder.Write("macro.config", text);
        BrokenFile::KeepAside(file, "does not parse", "a new one replaces it");
    }
    BrokenFile::SetNotice(nullptr);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(folder.Read("macro.config.broken"), "first");
    EXPECT_EQ(folder.Read("macro.config.broken.1"), "second");
    EXPECT_EQ(folder.Read("macro.config.broken.2"), "third");
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[1], file.string() + " does not parse; kept as " + file.string() +
                              ".broken.1; a new one replaces it");
}

// Processes that add one to a number in a file, each read-modify-write under the folder's
// lock: none is lost. Within a process the lock nests.
TEST(FileSafetyTest, FolderLockSerialisesReadModifyWriteAcrossProcesses) {
    test::TempFolder folder;
    const fs::path counter = folder.Write("counter.Json", "0");
    constexpr int kProcesses = 6;
    constexpr int kRounds = 40;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int round = 0; round < kRounds; ++round) {
                const FolderLock lock(folder.Path());
                const FolderLock nested(folder.Path());
                const Json::Value value = JsonFile::Read(counter);
                JsonFile::Write(counter, Json::Value(value.asInt() + 1));
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(JsonFile::Read(counter).asInt(), kProcesses * kRounds);
}

TEST(FileSafetyTest, MergeKeepsBothSidesChanges) {
    struct Case {
        const char* base;
        const char* ours;
        const char* theirs;
        const char* merged;
    };
    const Case kCases[] = {
        // Different keys of one list: both changes.
        {R"({"K": [1, 2, 3]})", R"({"K": [9, 2, 3]})", R"({"K": [1, 2, 8]})",
         R"({"K": [9, 2, 8]})"},
        // Different members; a member only they added stays.
        {R"({"a": 1, "b": 1})", R"({"a": 2, "b": 1})", R"({"a": 1, "b": 3, "c": 4})",
         R"({"a": 2, "b": 3, "c": 4})"},
        // The same value changed on both sides: ours.
        {R"({"a": 1})", R"({"a": 2})", R"({"a": 3})", R"({"a": 2})"},
        // Unchanged here: theirs whole, also a list of another length.
        {R"({"K": [1]})", R"({"K": [1]})", R"({"K": [1, 2]})", R"({"K": [1, 2]})"},
        // A member removed here goes unless they changed it.
        {R"({"a": 1, "b": 1})", R"({"b": 1})", R"({"a": 1, "b": 2})", R"({"b": 2})"},
        // Their file lost the entry (null): ours.
        {R"({"a": 1})", R"({"a": 2})", "null", R"({"a": 2})"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(json::MergeChanges(test::ParseJson(c.base), test::ParseJson(c.ours),
                                     test::ParseJson(c.theirs)),
                  test::ParseJson(c.merged))
            << c.ours << " / " << c.theirs;
    }
}

}  // namespace
}  // namespace vestra::profile
