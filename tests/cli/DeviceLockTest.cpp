// SPDX-License-Identifier: GPL-2.0-or-later
// One program at a time opens a device for configuration: a second direct vestractl on the same
// emulated device is refused with the holder named, and goes ahead once the holder has ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "VestractlRun.h"

namespace vestra::test {
namespace {

class DeviceLockTest : public ::testing::Test {
protected:
    // Starts `vestractl arguments` in the background; its process id.
    pid_t StartBackground(const std::string& arguments) {
        const pid_t pid = fork();
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c",
                  ("exec " + std::string(VESTRACTL_PATH) + " " + arguments + " >/dev/null 2>&1")
                      .c_str(),
                  nullptr);
            _exit(127);
        }
        return pid;
    }

    static void Stop(pid_t pid) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }

    // Runs the command until it is refused for the lock (the holder may still be starting).
    VestractlRun RunUntilRefused(const std::string& arguments) {
        VestractlRun run;
        for (int attempt = 0; attempt < 100; ++attempt) {
            run = m_home.Run(arguments);
            if (run.err.find("in use") != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return run;
    }

    VestractlHome m_home;
};

TEST_F(DeviceLockTest, SecondDirectUserIsRefusedWithTheHolderNamed) {
    const pid_t holder = StartBackground("--demo=keyboard watch --for 30");
    ASSERT_GT(holder, 0);
    const VestractlRun refused = RunUntilRefused("--demo=keyboard keymap set A key:B");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "vestractl: the keyboard (cable) is in use by vestractl (pid " +
                               std::to_string(holder) +
                               "); one program at a time configures a device\n");

    // The lock is per product and link: the mouse and the keyboard's receiver are free.
    EXPECT_EQ(m_home.Run("--demo=keyboard-receiver keymap get A").exitCode, 0);
    EXPECT_EQ(m_home.Run("--demo=mouse dpi get").exitCode, 0);

    Stop(holder);
    const VestractlRun after = m_home.Run("--demo=keyboard keymap set A key:B");
    EXPECT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(
        m_home.RunJson("--demo=keyboard --json keymap get A")["keys"][0]["function"].asString(),
        "key:B");
}

// Commands started together wait for each other on the demo state and each lets go of the
// device before the next loads it: none is refused.
TEST_F(DeviceLockTest, CommandsStartedTogetherAllSucceed) {
    const std::string command =
        std::string(VESTRACTL_PATH) + " --demo=keyboard keymap set A key:C >/dev/null 2>&1";
    std::string script;
    for (int i = 0; i < 6; ++i) script += "( " + command + " || echo refused ) &\n";
    script += "wait\n";
    FILE* pipe = popen(script.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    char buffer[256];
    while (size_t count = fread(buffer, 1, sizeof buffer, pipe)) printed.append(buffer, count);
    pclose(pipe);
    EXPECT_EQ(printed, "");
}

}  // namespace
}  // namespace vestra::test
