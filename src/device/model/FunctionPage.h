// SPDX-License-Identifier: GPL-2.0-or-later
// The function pages a device page can show, numbered as the window selects them, and the pages
// of the device page's two tab controls that each one shows.
#pragma once

#include "device/model/DeviceView.h"
#include "hid/DeviceKind.h"

namespace vestra {

enum class FunctionPage {
    Keys = 1,
    Lighting = 2,
    Macros = 3,
    System = 4,
    Pointer = 5,
    Voice = 6,
    VoiceChanger = 7,
    Surround = 8,
};

// System has a page of its own on a keyboard or mouse only; on the other kinds it shows what
// VoiceChanger shows.
FunctionPages FunctionPagesFor(FunctionPage page, hid::DeviceKind kind);

}  // namespace vestra
