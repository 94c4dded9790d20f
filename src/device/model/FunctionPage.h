// SPDX-License-Identifier: GPL-2.0-or-later
// The function pages a device page can show, numbered as the window selects them. Where each
// one lies in a page's layout is the layout's business (its function tabs say).
#pragma once

namespace vestra::model {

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

}  // namespace vestra::model
