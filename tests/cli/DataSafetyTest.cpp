// SPDX-License-Identifier: GPL-2.0-or-later
// What vestractl does when the data folder cannot be written, when it is handed things that are
// not plain files, and when stored files are damaged: it says so, exits 1, and loses nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "VestractlRun.h"

namespace vestra::test {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The commands a run sent to the device: the report that follows each "命令" line of its trace.
std::vector<std::string> SentCommands(const std::string& trace) {
    std::vector<std::string> commands;
    std::istringstream lines(trace);
    std::string line;
    bool next = false;
    while (std::getline(lines, line)) {
        if (next) commands.push_back(line);
        next = line == "命令";
    }
    return commands;
}

// Every regular file below folder with its content.
std::vector<std::pair<std::string, std::string>> Snapshot(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename() != ".lock") {
            files.emplace_back(entry.path().string(), ReadAll(entry.path()));
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class DataSafetyTest : public ::testing::Test {
protected:
    VestractlHome m_home;
};

// The keyboard's profile cannot be saved (a folder the program may not write, a full disk):
// the key is not sent, the command says which file and why and exits 1, and the files stay.
TEST_F(DataSafetyTest, AProfileThatCannotBeSavedStopsTheChangeBeforeTheDevice) {
    ASSERT_EQ(m_home.Run("--demo=keyboard keymap get A").exitCode, 0);
    const fs::path keyboardFolder = m_home.AppFolder() / "keyboard";
    const fs::path trace = m_home.Root() / "trace.txt";
    const std::string traced = "VESTRA_DEBUG_LOG='" + trace.string() + "' ";

    struct Case {
        const char* name;
        std::string prefix;  // what makes the save fail
        const char* reason;  // the system's words for it
        bool needsRoot;
    };
    const bool root = ::geteuid() == 0;
    std::vector<Case> cases = {
        // SIGXFSZ ignored: a write beyond the limit fails with EFBIG, as on a full disk.
        {"full disk", "trap '' XFSZ; " + traced + "prlimit --fsize=100000", "File too large",
         false},
    };
    // root writes into read-only folders all the same; the run drops to "nobody" for it.
    cases.push_back({"read-only folder",
                     traced + (root ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : ""),
                     "Permission denied", false});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string keyTable = m_home.EmulatorRegion("keyboard", "KeyTable");
        if (std::string(c.name) == "read-only folder") {
            if (root) {
                for (const auto& entry : fs::recursive_directory_iterator(m_home.Root())) {
                    ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0);
                }
                ASSERT_EQ(::chown(m_home.Root().c_str(), 65534, 65534), 0);
            }
            fs::permissions(
                keyboardFolder,
                fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove);
        }
        const auto files = Snapshot(keyboardFolder);
        fs::remove(trace);
        const VestractlRun failed =
            m_home.RunBehind(c.prefix, "--demo=keyboard keymap set A key:B");
        EXPECT_EQ(failed.exitCode, 1) << failed.out;
        EXPECT_NE(failed.out.find("the profile could not be saved (" + keyboardFolder.string()),
                  std::string::npos)
            << failed.out;
        EXPECT_NE(failed.out.find(c.reason), std::string::npos) << failed.out;
        EXPECT_NE(failed.out.find("nothing was sent to the keyboard"), std::string::npos);
        EXPECT_EQ(Snapshot(keyboardFolder), files);
        EXPECT_EQ(m_home.EmulatorRegion("keyboard", "KeyTable"), keyTable);

        // The same change where it can be saved: what the failed run sent is only the reading
        // both runs begin with.
        fs::permissions(keyboardFolder, fs::perms::owner_all, fs::perm_options::add);
        const std::vector<std::string> failedCommands = SentCommands(ReadAll(trace));
        fs::remove(trace);
        const VestractlRun saved = m_home.RunBehind(traced, "--demo=keyboard keymap set A key:B");
        ASSERT_EQ(saved.exitCode, 0) << saved.out;
        const std::vector<std::string> savedCommands = SentCommands(ReadAll(trace));
        ASSERT_LT(failedCommands.size(), savedCommands.size());
        EXPECT_TRUE(
            std::equal(failedCommands.begin(), failedCommands.end(), savedCommands.begin()));
        EXPECT_NE(m_home.EmulatorRegion("keyboard", "KeyTable"), keyTable);
        ASSERT_EQ(m_home.Run("--demo=keyboard keymap reset A").exitCode, 0);
    }
}

// Import sources that are not bounded regular files are refused at once, naming the file.
TEST_F(DataSafetyTest, ImportsRefuseWhatIsNotABoundedRegularFile) {
    const fs::path fifo = m_home.Root() / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path zero = m_home.Root() / "zero.json";
    fs::create_symlink("/dev/zero", zero);
    const fs::path folder = m_home.Root() / "folder.json";
    fs::create_directory(folder);
    const fs::path large = m_home.Root() / "large.json";
    {
        std::ofstream out(large);
        out << R"({"Events": [)";
        const std::string event = R"({"Action": "down", "Button": 4, "Type": 10, "Delay": "1"},)";
        for (size_t written = 0; written < 9u * 1024 * 1024; written += event.size()) out << event;
    }
    for (const char* command : {"profile --kind keyboard import", "macro import"}) {
        for (const fs::path& source : {fifo, zero, folder, large}) {
            const auto start = Clock::now();
            const VestractlRun run =
                m_home.Run(std::string(command) + " '" + source.string() + "'");
            EXPECT_LT(Clock::now() - start, std::chrono::seconds(2)) << command << source;
            EXPECT_EQ(run.exitCode, 1) << command << source;
            EXPECT_NE(run.err.find("cannot read " + source.string() + ": "), std::string::npos)
                << run.err;
        }
    }
    EXPECT_EQ(m_home.RunJson("--json macro list")["macros"].size(), 0u);
    EXPECT_EQ(m_home.RunJson("--json profile --kind keyboard list")["profiles"].size(), 1u);
}

// An export replaces its target through a rename; a device node, a FIFO or the link itself
// must not be what gets replaced. A link to a regular file is written through.
TEST_F(DataSafetyTest, ExportsLeaveNodesAndLinksInPlace) {
    ASSERT_EQ(m_home.Run("macro add Shot").exitCode, 0);
    const fs::path fifo = m_home.Root() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path device = m_home.Root() / "null";
    // A node of its own where the system allows it, else a link to the system's.
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        fs::create_symlink("/dev/null", device);
    }
    for (const char* command : {"profile --kind keyboard export 0", "macro export 0"}) {
        for (const fs::path& target : {fifo, device}) {
            const fs::file_type type = fs::symlink_status(target).type();
            const VestractlRun run =
                m_home.Run(std::string(command) + " '" + target.string() + "'");
            EXPECT_EQ(run.exitCode, 1) << command << target;
            EXPECT_NE(run.err.find("cannot write " + target.string() + ": not a regular file"),
                      std::string::npos)
                << run.err;
            EXPECT_EQ(fs::symlink_status(target).type(), type);
        }
        const fs::path real = m_home.Root() / "real.json";
        const fs::path link = m_home.Root() / "link.json";
        std::ofstream(real) << "old";
        fs::remove(link);
        fs::create_symlink(real, link);
        ASSERT_EQ(m_home.Run(std::string(command) + " '" + link.string() + "'").exitCode, 0);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_NE(ReadAll(real), "old");
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    const VestractlRun missing =
        m_home.Run("macro export 0 '" + (m_home.Root() / "none" / "x.mac").string() + "'");
    EXPECT_NE(missing.err.find("none/x.mac: No such file or directory"), std::string::npos)
        << missing.err;
}

// Damaged stored files: each is kept as .broken, the user is told once, the command goes on.
TEST_F(DataSafetyTest, DamagedFilesAreKeptAsideAndReportedOnce) {
    ASSERT_EQ(m_home.Run("--demo=headset headset get").exitCode, 0);
    ASSERT_EQ(m_home.Run("--demo=mouse shoot get 0 0").exitCode, 0);
    struct Case {
        const char* file;  // below the application folder
        const char* text;
        const char* command;
        const char* then;  // a command that reads the file again
    };
    const char* kHeadset = "--demo=headset headset get";
    const char* kProfiles = "profile --kind keyboard list";
    const char* kShoot = "--demo=mouse shoot get 1 0";
    const Case kCases[] = {
        {"demo/audio.json", "[1,2]", kHeadset, kHeadset},
        {"demo/audio.json", "5", kHeadset, kHeadset},
        {"keyboard/ProfileList.ini", "", kProfiles, kProfiles},
        {"keyboard/ProfileList.ini", R"({"profilelist": [{"profilename": 1}]})", kProfiles,
         kProfiles},
        {"keyboard/macro.config", "", "macro add After", "macro list"},
        {"mouse/ShootData_1.Shoot", "{\"Events\": [", kShoot, kShoot},
    };
    for (const Case& c : kCases) {
        const fs::path file = m_home.AppFolder() / c.file;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::trunc) << c.text;
        const VestractlRun first = m_home.Run(c.command);
        EXPECT_EQ(first.exitCode, 0) << c.file << ": " << first.err;
        const std::string told = file.string() + " ";
        EXPECT_NE(first.err.find(told), std::string::npos) << c.file << ": " << first.err;
        EXPECT_EQ(first.err.find(told, first.err.find(told) + 1), std::string::npos) << first.err;
        EXPECT_NE(first.err.find("kept as " + file.string() + ".broken"), std::string::npos);
        const VestractlRun second = m_home.Run(c.then);
        EXPECT_EQ(second.exitCode, 0);
        EXPECT_EQ(second.err.find(told), std::string::npos) << second.err;
    }
    EXPECT_EQ(ReadAll(m_home.AppFolder() / "demo" / "audio.json.broken"), "[1,2]");
    EXPECT_EQ(ReadAll(m_home.AppFolder() / "demo" / "audio.json.broken.1"), "5");
    EXPECT_EQ(ReadAll(m_home.AppFolder() / "mouse" / "ShootData_1.Shoot.broken"), "{\"Events\": [");
}

// Names come from users and files; the terminal gets escapes, --json the JSON escapes.
TEST_F(DataSafetyTest, NamesFollowTheRuleAndReachTheTerminalEscaped) {
    const VestractlRun control = m_home.Run("macro add \"$(printf '\\033[2Jx')\"");
    EXPECT_EQ(control.exitCode, 1);
    EXPECT_NE(control.err.find("control characters"), std::string::npos) << control.err;
    const fs::path blank = m_home.Root() / "   .json";
    ASSERT_EQ(m_home.Run("profile --kind keyboard export 0 '" + blank.string() + "'").exitCode, 0);
    const VestractlRun imported =
        m_home.Run("profile --kind keyboard import '" + blank.string() + "'");
    EXPECT_EQ(imported.exitCode, 1);
    EXPECT_NE(imported.err.find("blank"), std::string::npos) << imported.err;

    // A name stored by another program (or an older version) with an escape sequence in it.
    const fs::path list = m_home.AppFolder() / "keyboard" / "ProfileList.ini";
    std::string text = ReadAll(list);
    const std::string plain = "\"profile1\"";
    text.replace(text.find(plain), plain.size(), "\"\\u001b]0;owned\\u0007\"");
    std::ofstream(list, std::ios::trunc) << text;
    const VestractlRun listed = m_home.Run("profile --kind keyboard list");
    EXPECT_EQ(listed.out.find('\x1b'), std::string::npos);
    EXPECT_NE(listed.out.find("\\x1b]0;owned\\x07"), std::string::npos) << listed.out;
    const Json::Value json = m_home.RunJson("--json profile --kind keyboard list");
    EXPECT_EQ(json["profiles"][0]["name"].asString(), "\x1b]0;owned\x07");
}

TEST_F(DataSafetyTest, MacroCommandsUseTheSelectedDevicesLibraryOrRefuse) {
    for (const char* device : {"pad", "headset"}) {
        const VestractlRun run = m_home.Run(std::string("--device ") + device + " macro list");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("has no macros"), std::string::npos) << run.err;
    }
    // The slot number `list` gives the mouse.
    const Json::Value devices = m_home.RunJson("--demo=pad,mouse --json list");
    int mouseSlot = -1;
    for (const Json::Value& device : devices["devices"]) {
        if (device["product"] == "mouse" && device["role"] == "configuration") {
            mouseSlot = device["slot"].asInt();
        }
    }
    ASSERT_GE(mouseSlot, 0) << devices.toStyledString();
    ASSERT_EQ(m_home.Run("--demo=pad,mouse --device " + std::to_string(mouseSlot) + " macro add M")
                  .exitCode,
              0);
    EXPECT_EQ(m_home.RunJson("--device mouse --json macro list")["macros"].size(), 1u);
    EXPECT_EQ(m_home.RunJson("--json macro list")["macros"].size(), 0u);
}

}  // namespace
}  // namespace vestra::test
