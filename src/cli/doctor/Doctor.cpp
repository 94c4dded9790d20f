// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/doctor/Doctor.h"

#include "cli/doctor/DeviceChecks.h"
#include "cli/doctor/RuleChecks.h"
#include "cli/doctor/SessionChecks.h"
#include "cli/doctor/SupportedNodes.h"

namespace vestra::doctor {

namespace {

// Moves each check of more onto the end of checks, keeping their order.
void Append(std::vector<DoctorCheck>& checks, std::vector<DoctorCheck> more) {
    for (DoctorCheck& check : more) checks.push_back(std::move(check));
}

}  // namespace

std::vector<DoctorCheck> RunDoctor(const DoctorMachine& machine) {
    // Nodes and rules are found once and handed to every check below, so all of them judge the
    // same snapshot.
    const std::vector<SupportedNode> nodes = FindSupportedNodes(machine);
    const std::vector<std::filesystem::path> rules = FindInstalledRules(machine);
    std::vector<DoctorCheck> checks;
    // The findings come out in the order they are pushed here: session and sandbox, the rule, then
    // the devices.
    checks.push_back(CheckSession(machine));
    checks.push_back(CheckSandbox(machine));
    checks.push_back(CheckRuleInstalled(machine, rules));
    checks.push_back(CheckRuleContent(machine, rules));
    Append(checks, CheckDevices(nodes, FindSupportedUsbDevices(machine)));
    Append(checks, CheckNodeAccess(machine, nodes, rules));
    checks.push_back(CheckHolders(machine, nodes));
    Append(checks, CheckSoundCard(machine, nodes));
    return checks;
}

}  // namespace vestra::doctor
