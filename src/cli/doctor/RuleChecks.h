// SPDX-License-Identifier: GPL-2.0-or-later
// The checks of the udev rule that gives the logged-in user the hidraw nodes.
#pragma once

#include <filesystem>
#include <vector>

#include "cli/doctor/DoctorCheck.h"
#include "cli/doctor/DoctorMachine.h"
#include "hid/UdevRule.h"

namespace vestra::doctor {

inline constexpr const char* kRuleName = hid::kUdevRuleFileName;

// Every rule file of ours in the folders udev reads (/etc, /run, /usr/lib, /lib), each file
// once even where /lib is a link to /usr/lib; paths below the machine's root.
std::vector<std::filesystem::path> FindInstalledRules(const DoctorMachine& machine);

// Installed exactly once.
DoctorCheck CheckRuleInstalled(const DoctorMachine& machine,
                               const std::vector<std::filesystem::path>& rules);
// The installed rule says what this build's rule says (comments and blank lines aside).
DoctorCheck CheckRuleContent(const DoctorMachine& machine,
                             const std::vector<std::filesystem::path>& rules);

// The lines that install this build's rule and apply it to the plugged-in devices.
std::string RuleInstallFix(const DoctorMachine& machine);
// The lines that make udev apply the installed rule to the plugged-in devices.
std::string RuleApplyFix();

}  // namespace vestra::doctor
