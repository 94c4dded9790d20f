// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/doctor/RuleChecks.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace vestra::doctor {
namespace fs = std::filesystem;

namespace {

// /etc overrides /run, which overrides /usr/lib; a file of the same name higher up hides the
// lower one.
constexpr const char* kRuleFolders[] = {"/etc/udev/rules.d", "/run/udev/rules.d",
                                        "/usr/lib/udev/rules.d", "/lib/udev/rules.d"};

// The path as the machine knows it, without the root folder in front.
std::string OnMachine(const DoctorMachine& machine, const fs::path& path) {
    // A path that is outside root, or cannot be made relative to it, is shown as given; with root
    // /tmp/m, /tmp/m/etc/udev/rules.d/x.rules shows as /etc/udev/rules.d/x.rules.
    const fs::path relative = path.lexically_relative(machine.root);
    return relative.empty() || *relative.begin() == ".." ? path.string() : "/" + relative.string();
}

// The rule lines that matter: comments, blank lines and surrounding spaces dropped.
std::vector<std::string> RuleLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Blank, whitespace-only and # lines are dropped, and spaces, tabs and carriage returns
        // are trimmed at both ends, so a CRLF copy compares equal to an LF one; inner spacing and
        // line order still count.
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        lines.push_back(line.substr(first, line.find_last_not_of(" \t\r") + 1 - first));
    }
    return lines;
}

// Reads the path as given, without putting root in front; the rule paths from FindInstalledRules
// already carry it.
std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::vector<fs::path> FindInstalledRules(const DoctorMachine& machine) {
    std::vector<fs::path> rules;
    // Folders are scanned in override order, so for each file the first copy found is the one udev
    // uses; a missing folder just ends its own listing.
    for (const char* folder : kRuleFolders) {
        std::error_code error;
        for (fs::directory_iterator it(machine.Under(folder), error), end; !error && it != end;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            // A rule counts only if its file name contains vestra and ends in .rules.
            if (name.find("vestra") == std::string::npos || !name.ends_with(".rules")) continue;
            const bool seen = std::any_of(rules.begin(), rules.end(), [&](const fs::path& known) {
                std::error_code same;
                // equivalent drops the same file reached through two folders, such as /lib linked
                // to /usr/lib; a comparison error counts as a different file.
                return fs::equivalent(known, it->path(), same);
            });
            if (!seen) rules.push_back(it->path());
        }
    }
    return rules;
}

std::string RuleApplyFix() {
    return "sudo udevadm control --reload-rules\n"
           "sudo udevadm trigger --subsystem-match=hidraw";
}

std::string RuleInstallFix(const DoctorMachine& machine) {
    std::error_code error;
    // Without a generated rule file to copy, the fix can only point at installing the package.
    if (machine.expectedRuleFile.empty() || !fs::exists(machine.expectedRuleFile, error)) {
        return "# install vestra's package, or `sudo cmake --install build` in the source tree\n" +
               RuleApplyFix();
    }
    return "sudo install -m 0644 '" + machine.expectedRuleFile.string() + "' /etc/udev/rules.d/" +
           kRuleName + "\n" + RuleApplyFix();
}

DoctorCheck CheckRuleInstalled(const DoctorMachine& machine, const std::vector<fs::path>& rules) {
    DoctorCheck check{"udev rule", Verdict::Pass, "", ""};
    if (rules.empty()) {
        check.verdict = Verdict::Error;
        check.finding = std::string("the udev rule (") + kRuleName +
                        ") is not installed, so only root may open the devices";
        check.fix = RuleInstallFix(machine);
        return check;
    }
    if (rules.size() == 1) {
        check.finding = "installed as " + OnMachine(machine, rules[0]);
        return check;
    }
    // The package's copy lives under /usr/lib (or /lib); copies made by hand go.
    const auto packaged = std::find_if(rules.begin(), rules.end(), [&](const fs::path& rule) {
        return OnMachine(machine, rule).find("/lib/udev/") != std::string::npos;
    });
    const fs::path keep = packaged != rules.end() ? *packaged : rules[0];
    check.verdict = Verdict::Warning;
    check.finding = "installed " + std::to_string(rules.size()) + " times:";
    for (const fs::path& rule : rules) {
        check.finding += " " + OnMachine(machine, rule);
        if (rule != keep) check.fix += "sudo rm '" + OnMachine(machine, rule) + "'\n";
    }
    check.finding += "; an old copy can hide or undo the current one";
    check.fix += RuleApplyFix();
    return check;
}

DoctorCheck CheckRuleContent(const DoctorMachine& machine, const std::vector<fs::path>& rules) {
    // Starts as cannot-tell; only a completed comparison turns it into pass or warning.
    DoctorCheck check{"udev rule content", Verdict::CannotTell, "", ""};
    if (rules.empty()) {
        check.finding = "no rule installed to compare";
        return check;
    }
    const std::optional<std::string> expected =
        machine.expectedRuleFile.empty() ? std::nullopt : ReadFile(machine.expectedRuleFile);
    if (!expected) {
        check.finding = "this vestractl has no generated rule to compare the installed one with";
        return check;
    }
    const std::vector<std::string> wanted = RuleLines(*expected);
    // The first unreadable or differing rule ends the check, so later copies are not looked at.
    for (const fs::path& rule : rules) {
        const std::optional<std::string> installed = ReadFile(rule);
        if (!installed) {
            check.finding = "cannot read " + OnMachine(machine, rule);
            return check;
        }
        // Compared line by line after RuleLines, so comments and surrounding whitespace never make
        // a difference.
        if (RuleLines(*installed) != wanted) {
            check.verdict = Verdict::Warning;
            check.finding =
                OnMachine(machine, rule) +
                " differs from this version's rule (devices added since may be missing)";
            // The fix copies the generated rule over the differing file at its path on the
            // machine, then reloads and retriggers.
            check.fix = "sudo install -m 0644 '" + machine.expectedRuleFile.string() + "' '" +
                        OnMachine(machine, rule) + "'\n" + RuleApplyFix();
            return check;
        }
    }
    check.verdict = Verdict::Pass;
    check.finding = "the same as this version's rule";
    return check;
}

}  // namespace vestra::doctor
