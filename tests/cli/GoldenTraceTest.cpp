// SPDX-License-Identifier: GPL-2.0-or-later
// The protocol trace of a fixed series of vestractl runs over the emulated devices, compared with
// the committed golden/trace.txt: a change of the wire traffic or of the printed output shows up
// here and must be meant. VESTRA_UPDATE_GOLDEN=1 rewrites the file from this run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "VestractlRun.h"

namespace vestra::test {
namespace {

std::filesystem::path GoldenFolder() {
    const char* source = std::getenv("VESTRA_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tests" / "cli" / "golden";
}

std::string ReadText(const std::filesystem::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Each line of text with the prefix in front.
std::string Prefixed(const std::string& text, const std::string& prefix) {
    std::string result;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) result += prefix + line + '\n';
    return result;
}

std::vector<std::string> ScriptLines() {
    std::vector<std::string> runs;
    std::istringstream lines(ReadText(GoldenFolder() / "script.txt"));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != '#') runs.push_back(line);
    }
    return runs;
}

// The first line where the two texts differ, both versions, for the failure message.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected), b(actual);
    std::string lineA, lineB;
    for (int number = 1;; ++number) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB) return "no difference";
        if (!moreA || !moreB || lineA != lineB) {
            return "line " + std::to_string(number) + "\n  golden: " + (moreA ? lineA : "<end>") +
                   "\n  now:    " + (moreB ? lineB : "<end>");
        }
    }
}

TEST(GoldenTraceTest, ScriptedRunsKeepTheirTraceAndOutput) {
    const std::vector<std::string> runs = ScriptLines();
    ASSERT_FALSE(runs.empty());
    VestractlHome home;
    const std::filesystem::path traceFile = home.Root() / "trace.log";
    const std::string folder = GoldenFolder().string();

    std::string transcript;
    for (const std::string& written : runs) {
        std::string arguments = written;
        ReplaceAll(arguments, "{dir}", "'" + folder + "'");
        std::filesystem::remove(traceFile);
        const VestractlRun run =
            home.Run(arguments, "VESTRA_DEBUG_LOG='" + traceFile.string() + "'");
        std::string block = "$ vestractl " + written + "\nexit " + std::to_string(run.exitCode) +
                            '\n' + Prefixed(run.out, "> ") + Prefixed(run.err, "! ") +
                            ReadText(traceFile);
        // The data folder is a new temporary one on every run.
        ReplaceAll(block, home.Root().string(), "<home>");
        ReplaceAll(block, folder, "{dir}");
        transcript += block;
    }

    const std::filesystem::path golden = GoldenFolder() / "trace.txt";
    if (std::getenv("VESTRA_UPDATE_GOLDEN")) {
        std::ofstream(golden) << transcript;
        GTEST_SKIP() << "rewrote " << golden;
    }
    const std::string expected = ReadText(golden);
    if (expected != transcript) {
        const std::filesystem::path now =
            std::filesystem::temp_directory_path() / "vestra-trace-now.txt";
        std::ofstream(now) << transcript;
        FAIL() << "the trace differs from " << golden << " at "
               << FirstDifference(expected, transcript) << "\n(this run's trace: " << now << ")";
    }
}

}  // namespace
}  // namespace vestra::test
