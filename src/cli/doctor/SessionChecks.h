// SPDX-License-Identifier: GPL-2.0-or-later
// The checks of where vestractl runs: the login session the rule hands devices to, and sandboxes.
#pragma once

#include "cli/doctor/DoctorCheck.h"
#include "cli/doctor/DoctorMachine.h"

namespace vestra::doctor {

// The udev rule's uaccess tag gives the nodes to the user of the active session on a local
// seat; a remote, seatless or background session does not get them.
DoctorCheck CheckSession(const DoctorMachine& machine);
// A Flatpak sandbox shows /dev/hidraw* only with the device permission "all".
DoctorCheck CheckSandbox(const DoctorMachine& machine);

}  // namespace vestra::doctor
