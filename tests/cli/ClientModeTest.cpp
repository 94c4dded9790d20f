// SPDX-License-Identifier: GPL-2.0-or-later
// vestractl through a running `vestra --demo` on a private session bus: the program carries out
// the command on the devices it holds, with the output and exit code vestractl gives alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "VestractlRun.h"

namespace vestra::test {
namespace {

// A dbus-daemon of the test's own, its address in DBUS_SESSION_BUS_ADDRESS while it lives.
class SessionBus {
public:
    SessionBus() {
        FILE* pipe = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
        if (!pipe) return;
        char line[512];
        if (fgets(line, sizeof line, pipe)) m_address = Trimmed(line);
        if (fgets(line, sizeof line, pipe)) m_pid = std::atoi(line);
        pclose(pipe);
        if (!m_address.empty()) setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);
    }
    ~SessionBus() {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (m_pid > 0) kill(m_pid, SIGTERM);
    }
    bool Started() const { return !m_address.empty() && m_pid > 0; }

private:
    static std::string Trimmed(std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        return text;
    }
    std::string m_address;
    pid_t m_pid = 0;
};

// `vestra --demo` without a display, ended with the object.
class RunningVestra {
public:
    explicit RunningVestra(const VestractlHome& home) {
        m_pid = fork();
        if (m_pid == 0) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            execl(VESTRA_PATH, VESTRA_PATH, "--demo", "--tray", nullptr);
            _exit(127);
        }
        // It answers once it holds the devices.
        for (int attempt = 0; attempt < 200; ++attempt) {
            const VestractlRun status = home.Run("--demo --json status");
            if (status.exitCode == 0 && Open(VestractlHome::Parse(status.out))) {
                m_ready = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~RunningVestra() { Stop(); }
    void Stop() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = 0;
    }
    bool Ready() const { return m_ready; }
    pid_t Pid() const { return m_pid; }

private:
    static bool Open(const Json::Value& status) {
        int open = 0;
        for (const Json::Value& device : status["devices"]) open += device["inUse"].asBool();
        return open == 4;  // keyboard, mouse, pad and headset over their cables
    }
    pid_t m_pid = 0;
    bool m_ready = false;
};

// The home folder as HOME, and the profiles' time-stamped identities as UUID.
std::string Normalised(const std::string& text, const std::string& home) {
    std::string result;
    for (size_t at = 0; at < text.size();) {
        const size_t next = text.find(home, at);
        result += text.substr(at, next - at);
        if (next == std::string::npos) break;
        result += "HOME";
        at = next + home.size();
    }
    return std::regex_replace(result, std::regex("\"uuid\" : \"[0-9_]+\""), "\"uuid\" : UUID");
}

// Device commands, changes and refusals among them, in the order they run.
const std::vector<std::string> kCommands = {
    "--demo=keyboard keymap set A key:B",
    "--demo=keyboard --json keymap get A",
    "--demo=keyboard keymap set A key:Nothing",
    "--demo=keyboard keymap reset A",
    "--demo=keyboard light set --mode 3 --brightness 2",
    "--demo=keyboard --json light get",
    "--demo=keyboard light set --brightness 9",
    "--demo=keyboard info",
    "--demo=keyboard --json power",
    "--demo=keyboard --device mouse dpi get",
    "--demo=mouse dpi set 1 1600",
    "--demo=mouse --json dpi get",
    "--demo=mouse dpi get 7",
    "--demo=mouse polling set 9",
    "--demo=mouse --json sensor-height get",
    "--demo=pad keymap get",
    "--demo=pad light set --mode 2",
    "--demo=headset headset mic level 101",
    "--demo=keyboard macro list",
    "--demo --json profile --kind keyboard list",
    "--demo profile --kind mouse add",
    "--demo=keyboard,mouse keymap get A",
    "--demo=keyboard --json list",
};

class ClientModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_bus.Started())
            << "dbus-daemon does not start (is the dbus package installed?)";
    }

    // Each command's exit code, standard output and error, with the home folder named HOME.
    std::vector<std::string> RunAll(const VestractlHome& home) {
        std::vector<std::string> results;
        for (const std::string& command : kCommands) {
            const VestractlRun run = home.Run(command);
            const std::string root = home.Root().string();
            results.push_back(command + " -> " + std::to_string(run.exitCode) + "\n" +
                              Normalised(run.out, root) + "--\n" + Normalised(run.err, root));
        }
        return results;
    }

    SessionBus m_bus;
};

TEST_F(ClientModeTest, KeyChangeGoesThroughTheRunningProgram) {
    VestractlHome home;
    RunningVestra vestra(home);
    ASSERT_TRUE(vestra.Ready());

    const VestractlRun set = home.Run("--demo=keyboard --trace keymap set A key:B");
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.out, "key 64 (A): key:B\n");
    // The trace is the program's: the configuration bracket (0x01 ... 0x02) around the key
    // table writes (0x09), one report sent and one answered each.
    EXPECT_NE(set.err.find("04 01 00 01"), std::string::npos) << set.err;
    EXPECT_NE(set.err.find("06 09"), std::string::npos);
    EXPECT_NE(set.err.find("04 02 00 02"), std::string::npos);
    // vestractl opened nothing: the device is the program's, which refuses a direct opener.
    const VestractlRun direct = home.Run("--demo=keyboard --direct keymap get A");
    EXPECT_EQ(direct.exitCode, 1);
    EXPECT_EQ(direct.err, "vestractl: the keyboard (cable) is in use by vestra (pid " +
                              std::to_string(vestra.Pid()) +
                              "); one program at a time configures a device\n");

    // The program's profile holds the key, in memory and in its file.
    EXPECT_EQ(home.RunJson("--demo=keyboard --json keymap get A")["keys"][0]["function"].asString(),
              "key:B");
    const Json::Value list = home.RunJson("--demo --json profile --kind keyboard list");
    const std::string uuid = list["profiles"][list["selected"].asInt()]["uuid"].asString();
    std::ifstream file(home.AppFolder() / "keyboard" / (uuid + ".Json"));
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(VestractlHome::Parse(text.str())["Device"][0]["KeyList"][64]["Assignment"].asInt(),
              0x200005);
}

TEST_F(ClientModeTest, OutputAndExitCodesAreThoseOfTheDirectMode) {
    std::vector<std::string> through;
    {
        VestractlHome home;
        RunningVestra vestra(home);
        ASSERT_TRUE(vestra.Ready());
        through = RunAll(home);
    }
    std::vector<std::string> direct;
    {
        VestractlHome home;
        direct = RunAll(home);
    }
    ASSERT_EQ(through.size(), direct.size());
    for (size_t i = 0; i < through.size(); ++i) EXPECT_EQ(through[i], direct[i]);
}

TEST_F(ClientModeTest, StatusNeedsARunningProgram) {
    VestractlHome home;
    const VestractlRun alone = home.Run("--demo status");
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_EQ(alone.err,
              "vestractl: no vestra runs on this session bus for the emulated devices\n");

    RunningVestra vestra(home);
    ASSERT_TRUE(vestra.Ready());
    const Json::Value status = home.RunJson("--demo --json status");
    EXPECT_EQ(status["pid"].asInt(), vestra.Pid());
    EXPECT_EQ(status["lightOwner"].asString(), "vestra");
    EXPECT_EQ(status["devices"].size(), 6u);
    // A vestra with the emulated devices does not serve commands for the real ones.
    EXPECT_EQ(home.Run("status").exitCode, 1);
}

}  // namespace
}  // namespace vestra::test
