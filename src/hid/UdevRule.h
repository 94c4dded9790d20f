// SPDX-License-Identifier: GPL-2.0-or-later
// The udev rule that lets the user at the seat open the hidraw nodes of the supported products.
#pragma once

#include <string>

namespace vestra::hid {

// The rule file's name. It must sort before 73-seat-late.rules, which turns the uaccess tag
// into an ACL for the user at the active seat.
inline constexpr const char* kUdevRuleFileName = "70-vestra.rules";

// The rule file's text: one line per vendor:product of the supported-interface table, hidraw
// nodes only, access by the uaccess tag (no mode bits, so no node becomes world-writable).
std::string UdevRuleText();

}  // namespace vestra::hid
