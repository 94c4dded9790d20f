// SPDX-License-Identifier: GPL-2.0-or-later
// A vestractl command carried out by a running `vestra --demo` (over a private session bus)
// against the same command run directly with no vestra: time per command, median of a series,
// in one run. The target is that going through the program is no slower.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each command is timed this many times in each mode; with 25 runs the median is the 13th of the
// sorted times.
constexpr int kRuns = 25;
// The same strings serve both measurements: run while vestra is up they are carried out through
// it, and run after it has stopped they are carried out directly.
const char* const kCommands[] = {
    "--demo=keyboard keymap get A",
    "--demo=keyboard keymap set A key:B",
    "--demo=mouse dpi set 1 1600",
    "--demo=keyboard power",
};

// Runs vestractl through the shell, with its path in single quotes and all output discarded;
// callers count any status other than 0 as a failure.
int Vestractl(const std::string& arguments) {
    return std::system(("'" VESTRACTL_PATH "' " + arguments + " >/dev/null 2>&1").c_str());
}

// Measures the wall time of whole vestractl runs, shell and process start included, so both modes
// pay the same launch cost and differ only in where the command is carried out.
double MedianMs(const std::string& arguments) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const Clock::time_point start = Clock::now();
        if (Vestractl(arguments) != 0) std::fprintf(stderr, "failed: %s\n", arguments.c_str());
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    // The XDG folders are set in this process before anything starts, so the bus daemon, vestra
    // and every vestractl child share one private data, config and runtime folder. The runtime
    // folder is made owner-only.
    const fs::path home =
        fs::temp_directory_path() / ("vestra-client-bench-" + std::to_string(getpid()));
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    unsetenv("VESTRA_DEBUG_LOG");

    // dbus-daemon forks into the background and prints its address, then its pid, each on its own
    // line. The address loses its newline before it is exported, and the pid is kept for the kill
    // at the end.
    FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    char address[512] = {}, pid[32] = {};
    if (!daemon || !fgets(address, sizeof address, daemon) || !fgets(pid, sizeof pid, daemon)) {
        std::fprintf(stderr, "dbus-daemon does not start\n");
        return 1;
    }
    pclose(daemon);
    address[std::strcspn(address, "\n")] = '\0';
    setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);

    std::fflush(stdout);
    const pid_t vestra = fork();
    if (vestra == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        freopen("/dev/null", "w", stdout);
        execl(VESTRA_PATH, VESTRA_PATH, "--demo", "--tray", nullptr);
        _exit(127);
    }
    // Polls every 50 ms until a query succeeds, that is, until vestra answers, or until 20 s pass.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
    while (Vestractl("--demo=keyboard keymap get A") != 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    // All through-vestra medians are taken before vestra is stopped, and the direct ones only
    // after it has exited, so the direct runs find no vestra.
    std::vector<double> through;
    for (const char* command : kCommands) through.push_back(MedianMs(command));
    kill(vestra, SIGTERM);
    int status = 0;
    waitpid(vestra, &status, 0);

    std::printf("median time per command, %d runs each (target: through vestra <= direct)\n",
                kRuns);
    std::printf("%-40s %14s %10s\n", "command", "through vestra", "direct");
    for (size_t i = 0; i < std::size(kCommands); ++i) {
        const double direct = MedianMs(kCommands[i]);
        std::printf("%-40s %11.1f ms %7.1f ms\n", kCommands[i], through[i], direct);
    }
    kill(std::atoi(pid), SIGTERM);
    fs::remove_all(home);
    return 0;
}
