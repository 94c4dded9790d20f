// SPDX-License-Identifier: GPL-2.0-or-later
// What the update check sends for one row of the update list.
#pragma once

#include <string>

#include "update/UpdateModel.h"

namespace vestra::update {

// Brand, model type, model code, family code and flag joined by "_".
std::string ApplicationKey(const update::UpdateModelRow& row);

// "app_key=KEY&version=V" (V decimal, or hexadecimal for a hex row) followed by its terminating
// zero byte, which the server expects as part of the body.
std::string RequestBody(const update::UpdateModelRow& row);

// "V" and the installed version as the row writes it: "V%04x" for a hex row, "V%d" otherwise.
std::string VersionText(const update::UpdateModelRow& row);

}  // namespace vestra::update
