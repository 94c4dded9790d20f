// SPDX-License-Identifier: GPL-2.0-or-later
// The checks of the devices: present, openable, not held by another program, and the
// headset's sound card.
#pragma once

#include <filesystem>
#include <vector>

#include "cli/doctor/DoctorCheck.h"
#include "cli/doctor/DoctorMachine.h"
#include "cli/doctor/SupportedNodes.h"

namespace vestra::doctor {

// One finding per supported product present, or one warning when none is. A product on USB
// whose interface has no hidraw node cannot be reached at all.
std::vector<DoctorCheck> CheckDevices(const std::vector<SupportedNode>& nodes,
                                      const std::vector<SupportedUsbDevice>& usbDevices);
// Each node opened for reading and writing, as the program opens it. The fix for a refused
// open depends on the rule: missing, or newer than the node (udev has not applied it yet).
std::vector<DoctorCheck> CheckNodeAccess(const DoctorMachine& machine,
                                         const std::vector<SupportedNode>& nodes,
                                         const std::vector<std::filesystem::path>& rules);
// Other processes with one of the nodes open (from /proc/PID/fd), which may take the
// device's replies or change its settings meanwhile.
DoctorCheck CheckHolders(const DoctorMachine& machine, const std::vector<SupportedNode>& nodes);
// The headset's audio settings go through its USB sound card; no finding without a headset.
std::vector<DoctorCheck> CheckSoundCard(const DoctorMachine& machine,
                                        const std::vector<SupportedNode>& nodes);

}  // namespace vestra::doctor
