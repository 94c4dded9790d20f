// SPDX-License-Identifier: GPL-2.0-or-later
// `vestractl doctor`: every check of why a device may not work, in the order a user fixes them.
#pragma once

#include <vector>

#include "cli/doctor/DoctorCheck.h"
#include "cli/doctor/DoctorMachine.h"

namespace vestra::doctor {

std::vector<DoctorCheck> RunDoctor(const DoctorMachine& machine);

}  // namespace vestra::doctor
