// SPDX-License-Identifier: GPL-2.0-or-later
// `doctor`: why a device does not work on this machine, with a fix to paste for each problem.
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>

#include "cli/CommandTable.h"
#include "cli/doctor/Doctor.h"
#include "cli/doctor/RuleChecks.h"

namespace vestra::cli {

namespace {

using doctor::DoctorCheck;
using doctor::Verdict;

// The rule this program came with: the copy installed under its own prefix (which is where
// udev reads it for the prefix /usr, and a file to copy from for any other prefix), else the one
// the build tree generated.
std::filesystem::path ExpectedRule() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path rulesDir = VESTRA_UDEV_RULES_DIR;
        const std::filesystem::path installed =
            (rulesDir.is_absolute() ? rulesDir : self.parent_path().parent_path() / rulesDir) /
            doctor::kRuleName;
        if (std::filesystem::exists(installed, error)) return installed;
    }
    const std::filesystem::path built = VESTRA_UDEV_RULE_BUILD_FILE;
    return std::filesystem::exists(built, error) ? built : std::filesystem::path();
}

const char* Mark(Verdict verdict) {
    switch (verdict) {
        case Verdict::Pass:
            return "ok   ";
        case Verdict::Warning:
            return "WARN ";
        case Verdict::Error:
            return "ERROR";
        case Verdict::CannotTell:
            return "?    ";
    }
    return "?    ";
}

void PrintText(const std::vector<DoctorCheck>& checks, int exitCode) {
    for (const DoctorCheck& check : checks) {
        std::cout << Mark(check.verdict) << "  " << check.topic << ": " << check.finding << '\n';
        std::istringstream fix(check.fix);
        for (std::string line; std::getline(fix, line);) std::cout << "         " << line << '\n';
    }
    std::cout << (exitCode == 0   ? "Nothing to fix.\n"
                  : exitCode == 1 ? "Warnings above; the fix is under each.\n"
                                  : "Errors above; the fix is under each.\n");
}

}  // namespace

int RunDoctor(CliContext& context) {
    const std::vector<DoctorCheck> checks =
        doctor::RunDoctor(doctor::DoctorMachine::ThisMachine(ExpectedRule()));
    const int exitCode = doctor::DoctorExitCode(checks);
    if (!context.options.json) {
        PrintText(checks, exitCode);
        return exitCode;
    }
    Json::Value root(Json::objectValue);
    Json::Value& list = root["checks"] = Json::Value(Json::arrayValue);
    for (const DoctorCheck& check : checks) {
        Json::Value item(Json::objectValue);
        item["topic"] = check.topic;
        item["verdict"] = doctor::VerdictName(check.verdict);
        item["finding"] = check.finding;
        item["fix"] = check.fix;
        list.append(item);
    }
    root["exitCode"] = exitCode;
    context.PrintJson(root);
    return exitCode;
}

}  // namespace vestra::cli
