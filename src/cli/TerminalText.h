// SPDX-License-Identifier: GPL-2.0-or-later
// Text from files and users made safe to print on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace vestra::cli {

// Control characters (C0, DEL, C1) and bytes that are not valid UTF-8 become visible escapes
// ("\x1b", "\u009b"), and a backslash becomes "\\", so that a crafted name can neither move the
// cursor nor retitle or clear the terminal, and what is printed reads back unambiguously.
std::string TerminalText(std::string_view text);

}  // namespace vestra::cli
