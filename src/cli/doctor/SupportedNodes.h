// SPDX-License-Identifier: GPL-2.0-or-later
// The hidraw nodes of supported products that the program would open, found in sysfs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/doctor/DoctorMachine.h"
#include "hid/HidrawNode.h"
#include "hid/InterfaceEntry.h"

namespace vestra::doctor {

struct SupportedNode {
    hid::HidrawNode node;
    hid::ProductCode product = hid::ProductCode::None;
    std::filesystem::path device;  // /dev/hidrawN below the machine's root
};

// In node-number order. A product's other interfaces (its boot keyboard, say) are left out:
// only the interfaces of the supported-interface table matter.
std::vector<SupportedNode> FindSupportedNodes(const DoctorMachine& machine);

// A supported product on the USB bus, whether or not it has hidraw nodes.
struct SupportedUsbDevice {
    std::string name;  // the sysfs name, "1-4"
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    hid::ProductCode product = hid::ProductCode::None;
};

// From /sys/bus/usb/devices, in name order.
std::vector<SupportedUsbDevice> FindSupportedUsbDevices(const DoctorMachine& machine);

// "keyboard", "keyboard receiver", "mouse", "mouse receiver", "mouse pad", "headset"
const char* ProductName(hid::ProductCode product);
// "320f:1000"
std::string UsbId(uint16_t vendorId, uint16_t productId);

}  // namespace vestra::doctor
