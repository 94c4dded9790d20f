// SPDX-License-Identifier: GPL-2.0-or-later
// The layouts a device kind's tab entry and page are built from, relative to the skin folder.
#pragma once

#include <string_view>

#include "hid/DeviceKind.h"

namespace vestra::app {

struct KindLayouts {
    std::string_view tab;
    std::string_view page;
};

KindLayouts LayoutsOf(hid::DeviceKind kind);

}  // namespace vestra::app
