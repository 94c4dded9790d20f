// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/FunctionPage.h"

namespace vestra {

// Keys and Voice share the pair {0, 0}, and Macros and Surround share {1, kUnchanged}, so the
// result alone does not tell those pages apart.
FunctionPages FunctionPagesFor(FunctionPage page, hid::DeviceKind kind) {
    const bool keysAndMacros = kind == hid::DeviceKind::Keyboard || kind == hid::DeviceKind::Mouse;
    // Only keyboards and mice have a System page; for any other device kind System is treated as
    // VoiceChanger and gives {0, 2}.
    if (page == FunctionPage::System && !keysAndMacros) page = FunctionPage::VoiceChanger;
    switch (page) {
        case FunctionPage::Keys:
        case FunctionPage::Voice:
            return {0, 0};
        case FunctionPage::Macros:
        case FunctionPage::Surround:
            return {1, FunctionPages::kUnchanged};
        case FunctionPage::Pointer:
            return {2, FunctionPages::kUnchanged};
        case FunctionPage::System:
            return {3, FunctionPages::kUnchanged};
        case FunctionPage::VoiceChanger:
            return {0, 2};
        case FunctionPage::Lighting:
            // Lighting breaks out of the switch to the shared {0, 1} below, as does any value
            // outside the enum.
            break;
    }
    return {0, 1};
}

}  // namespace vestra
