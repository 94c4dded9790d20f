// SPDX-License-Identifier: GPL-2.0-or-later
// Sending the profile a device has loaded to the device: its settings and, for the kinds with
// programmable keys, the macros the keys play and then the key map.
#pragma once

#include "device/model/MacroWriteResult.h"
#include "device/protocol/ResultCode.h"

namespace vestra::model {

class CHalvorinUSBDevice;

struct ProfileWriteResult {
    // The step that failed; the steps after it were not sent.
    enum class Failure {
        None,
        ProfileNotSaved,  // keys had to be given their default function and the save failed
        Settings,
        Macros,  // the key map stays as it was: its macro keys would play the wrong macros
        KeyMap,
    };
    Failure failure = Failure::None;
    int result = protocol::RESULT_OK;  // the channel's code for Settings and KeyMap
    MacroWriteResult macros;           // for Macros
    // Keys that played a macro that no longer exists got their default function (saved).
    bool keysReset = false;

    bool Ok() const { return failure == Failure::None; }
};

// After LoadProfile: writes settings slot 0, then the used macros and the key map where the
// kind has them.
ProfileWriteResult WriteProfileToDevice(CHalvorinUSBDevice& device);

}  // namespace vestra::model
