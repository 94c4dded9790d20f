// SPDX-License-Identifier: GPL-2.0-or-later
// What a vestractl command run inside the running vestra uses of it: the device objects its
// window has open and its lighting owner flag, so that the command goes through them and the
// window shows the change at once.
#pragma once

#include <string>

#include "cli/DeviceSelection.h"

namespace vestra::model {
class CHalvorinUSBDevice;
}

namespace vestra::cli {

class RunningProgram {
public:
    virtual ~RunningProgram() = default;

    // The program's device object for the selected product, its channel open over the
    // selected link; null when the program has not opened that product over that link.
    virtual model::CHalvorinUSBDevice* OpenDevice(const SelectedDevice& selected) = 0;
    virtual bool IsLightOwner() const = 0;
    // Every page shows its device again (after a command changed something), as soon as the
    // command's reply has gone.
    virtual void RefreshDevices() = 0;
};

}  // namespace vestra::cli
