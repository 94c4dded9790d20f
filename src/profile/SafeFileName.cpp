// SPDX-License-Identifier: GPL-2.0-or-later
#include "profile/SafeFileName.h"

namespace vestra::profile {

bool IsSafeFileStem(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length of 3 keeps the NUL byte in the set; a view built from the literal alone
    // would stop before it.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace vestra::profile
