// SPDX-License-Identifier: GPL-2.0-or-later
// Many vestractl processes changing the data folder at once: every change that reported success
// is there afterwards, and every folder's list and files agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "VestractlRun.h"

namespace vestra::test {
namespace {
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lowers byte by byte, casting to unsigned char first so bytes above 127 do not reach std::tolower
// as negative values. Names that differ only in case then count as the same name in
// ExpectListAndFilesAgree.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// One command of a round and what must hold afterwards when it reported success.
struct Operation {
    // Pasted unquoted into a shell line after the program path, so sh splits it into words and any
    // quoting must be written into the string itself.
    std::string arguments;
    // Chooses which check runs after the command reports success; the kind and expected fields are
    // read only by the checks that need them.
    enum class Check { ProfileNamed, ProfileGone, KeyFunction, MacroNamed, Bullet } check;
    std::string kind;      // ProfileNamed/ProfileGone: the profile kind
    std::string expected;  // a name, "KEY function" or "BULLET X"
};

// Each test gets its own VestractlHome, so the data folder starts fresh for every test.
class ConcurrencyTest : public ::testing::Test {
protected:
    // Starts every command at once and waits for all; exit codes and output per command.
    std::vector<VestractlRun> RunAtOnce(const std::vector<Operation>& operations) {
        // Each command runs in its own background subshell that writes stdout, stderr and exit
        // status to files named after its index, for example runs/3.out, runs/3.err and runs/3.rc.
        // The final wait holds the script until every subshell has ended.
        std::string script;
        const fs::path out = m_home.Root() / "runs";
        // Clearing the folder first means results left by an earlier round can never be read as
        // this round's results.
        fs::remove_all(out);
        fs::create_directories(out);
        for (size_t i = 0; i < operations.size(); ++i) {
            const std::string base = (out / std::to_string(i)).string();
            script += "( '" + std::string(VESTRACTL_PATH) + "' " + operations[i].arguments + " >'" +
                      base + ".out' 2>'" + base + ".err'; echo $? >'" + base + ".rc' ) &\n";
        }
        script += "wait\n";
        std::ofstream(out / "round.sh") << script;
        // A bare wait ends with status 0, so this only checks that sh ran the script; the exit
        // code of each command comes from its .rc file.
        EXPECT_EQ(std::system(("sh '" + (out / "round.sh").string() + "'").c_str()), 0);
        std::vector<VestractlRun> runs;
        for (size_t i = 0; i < operations.size(); ++i) {
            const std::string base = (out / std::to_string(i)).string();
            VestractlRun run;
            // The leading "0" keeps std::stoi from throwing on empty text. A status file holding
            // "1\n" becomes "01\n", which reads as 1.
            run.exitCode = std::stoi("0" + ReadAll(base + ".rc"));
            run.out = ReadAll(base + ".out");
            run.err = ReadAll(base + ".err");
            runs.push_back(run);
        }
        return runs;
    }

    // Each call starts a separate vestractl run, so the list reflects what is on disk at that
    // moment.
    Json::Value Profiles(const std::string& kind) {
        return m_home.RunJson("--json profile --kind " + kind + " list");
    }

    // The list names only files that exist, every profile file is listed, no name repeats.
    void ExpectListAndFilesAgree(const std::string& kind) {
        // This helper runs once for each of three kinds, so the trace labels each failure with its
        // kind.
        SCOPED_TRACE(kind);
        const Json::Value list = Profiles(kind);
        const fs::path folder = list["folder"].asString();
        std::set<std::string> listed, names;
        for (const Json::Value& profile : list["profiles"]) {
            const std::string uuid = profile["uuid"].asString();
            // The folder to check comes from the list output itself, and each listed uuid must
            // have a matching uuid.Json file there.
            EXPECT_TRUE(fs::is_regular_file(folder / (uuid + ".Json"))) << uuid;
            EXPECT_TRUE(listed.insert(uuid).second) << "listed twice: " << uuid;
            EXPECT_TRUE(names.insert(Lower(profile["name"].asString())).second)
                << "name twice: " << profile["name"].asString();
        }
        // Checks the other direction: every .Json file must be listed. Any file ending in .tmp
        // fails, whether or not it is listed.
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".Json") {
                EXPECT_TRUE(listed.count(entry.path().stem().string())) << entry.path();
            }
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        }
    }

    // Reads macro.config straight from disk rather than through vestractl. Each MacroInfo Guid
    // needs a .mac file, and each .mac file needs an entry. Unlike profiles, repeated entries are
    // not checked.
    void ExpectMacrosAndFilesAgree() {
        const fs::path folder = m_home.AppFolder() / "keyboard";
        const Json::Value library = VestractlHome::Parse(ReadAll(folder / "macro.config"));
        std::set<std::string> listed;
        for (const Json::Value& macro : library["MacroInfo"]) {
            const std::string guid = macro["Guid"].asString();
            EXPECT_TRUE(fs::is_regular_file(folder / (guid + ".mac"))) << guid;
            listed.insert(guid);
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".mac") {
                EXPECT_TRUE(listed.count(entry.path().stem().string())) << entry.path();
            }
        }
    }

    VestractlHome m_home;
};

TEST_F(ConcurrencyTest, EverySuccessfulChangeSurvivesTheOthers) {
    // Each round launches 4 × 5 + 2 = 22 commands at once.
    constexpr int kRounds = 3;
    constexpr int kEach = 4;  // processes per kind of operation and round
    const char* kKeys[kEach] = {"F1", "F2", "F3", "F4"};
    // Profiles to rename (keyboard 1-4) and to delete (pad, more than all rounds delete).
    for (int i = 0; i < kEach; ++i)
        ASSERT_EQ(m_home.Run("profile --kind keyboard add").exitCode, 0);
    // Seven pads are added because three rounds delete two each, six in total, so every delete
    // still finds a pad.
    for (int i = 0; i < kRounds * 2 + 1; ++i) {
        ASSERT_EQ(m_home.Run("profile --kind pad add").exitCode, 0);
    }

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string tag = std::to_string(round);
        std::vector<Operation> operations;
        for (int i = 0; i < kEach; ++i) {
            const std::string n = std::to_string(i);
            // The letter is unique across all rounds: round 2 with i = 3 gives 'A' + 11 = 'L'. A
            // key value left over from an earlier round therefore cannot pass the check.
            const std::string letter(1, static_cast<char>('A' + round * kEach + i));
            operations.push_back(
                {"profile --kind mouse add", Operation::Check::ProfileNamed, "mouse", ""});
            operations.push_back(
                {"profile --kind keyboard rename " + std::to_string(i + 1) + " r" + tag + "_" + n,
                 Operation::Check::ProfileNamed, "keyboard", "r" + tag + "_" + n});
            operations.push_back(
                {"--demo=keyboard keymap set " + std::string(kKeys[i]) + " key:" + letter,
                 Operation::Check::KeyFunction, "", std::string(kKeys[i]) + " key:" + letter});
            operations.push_back({"macro add m" + tag + "_" + n, Operation::Check::MacroNamed, "",
                                  "m" + tag + "_" + n});
            operations.push_back(
                {"--demo=mouse shoot set 0 " + std::to_string(round * kEach + i) + " " +
                     std::to_string(10 + round) + " 1 10",
                 Operation::Check::Bullet, "",
                 std::to_string(round * kEach + i) + " " + std::to_string(10 + round)});
        }
        for (int i = 0; i < 2; ++i) {
            operations.push_back(
                {"profile --kind pad delete 1", Operation::Check::ProfileGone, "pad", ""});
        }
        const int padsBefore = static_cast<int>(Profiles("pad")["profiles"].size());

        const std::vector<VestractlRun> runs = RunAtOnce(operations);
        int padsDeleted = 0;
        // The checks run only after every command has ended. A success that a concurrent command
        // later overwrote or lost therefore shows up here.
        for (size_t i = 0; i < operations.size(); ++i) {
            const Operation& operation = operations[i];
            const VestractlRun& run = runs[i];
            // Nothing here may fail: the commands only wait for one another.
            ASSERT_EQ(run.exitCode, 0) << operation.arguments << ": " << run.err;
            switch (operation.check) {
                case Operation::Check::ProfileNamed: {
                    // "added profile N "NAME"" / "renamed profile N "NAME""
                    const size_t open = run.out.find('"');
                    // Takes the text between the first and last double quote. In an output line
                    // such as `added profile 5 "abc"`, the length is rfind − open − 1, which
                    // yields abc.
                    const std::string name =
                        operation.expected.empty()
                            ? run.out.substr(open + 1, run.out.rfind('"') - open - 1)
                            : operation.expected;
                    const Json::Value list = Profiles(operation.kind);
                    bool found = false;
                    for (const Json::Value& p : list["profiles"]) {
                        // Matches the name exactly, including case.
                        found = found || p["name"].asString() == name;
                    }
                    EXPECT_TRUE(found) << operation.arguments << " -> " << name;
                    break;
                }
                case Operation::Check::ProfileGone:
                    // Only counts the delete; the pad total is checked after the loop.
                    ++padsDeleted;
                    break;
                case Operation::Check::KeyFunction: {
                    // Splits "F1 key:A" at the first space: "F1" is the key to query and "key:A"
                    // is the function it must have.
                    const size_t space = operation.expected.find(' ');
                    const Json::Value key = m_home.RunJson("--demo=keyboard --json keymap get " +
                                                           operation.expected.substr(0, space));
                    EXPECT_EQ(key["keys"][0]["function"].asString(),
                              operation.expected.substr(space + 1));
                    break;
                }
                case Operation::Check::MacroNamed: {
                    const Json::Value library = m_home.RunJson("--json macro list");
                    bool found = false;
                    for (const Json::Value& m : library["macros"]) {
                        found = found || m["name"].asString() == operation.expected;
                    }
                    EXPECT_TRUE(found) << operation.expected;
                    break;
                }
                case Operation::Check::Bullet: {
                    // Splits "6 11" into index 6 and the expected x value, which is compared as
                    // the string "11".
                    const size_t space = operation.expected.find(' ');
                    const Json::Value bullet =
                        m_home.RunJson("--json shoot get 0 " + operation.expected.substr(0, space));
                    EXPECT_EQ(bullet["x"].asString(), operation.expected.substr(space + 1));
                    break;
                }
            }
        }
        // If the round started with n pads and both deletes succeeded, exactly n − 2 must remain.
        EXPECT_EQ(static_cast<int>(Profiles("pad")["profiles"].size()), padsBefore - padsDeleted);
        for (const char* kind : {"keyboard", "mouse", "pad"}) ExpectListAndFilesAgree(kind);
        ExpectMacrosAndFilesAgree();
    }
}

}  // namespace
}  // namespace vestra::test
