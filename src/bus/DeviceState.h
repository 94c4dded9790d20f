// SPDX-License-Identifier: GPL-2.0-or-later
// One connected device as the devices service shows it: the properties of its bus object and
// the command-line words that select it for the commands its methods run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vestra::bus {

struct DeviceState {
    std::string kind;  // keyboard, mouse, pad, headset
    uint16_t vendorId = 0;
    uint16_t productId = 0;  // of the product over its cable
    std::string link;        // cable, receiver
    std::string name;
    bool connected = false;  // it answers over its link
    std::string profile;     // the selected profile's name
    int battery = -1;        // percent; -1 not known
    // Put before a command's words, they make vestractl pick this device ("--device 2").
    std::vector<std::string> selection;

    bool operator==(const DeviceState&) const = default;
};

}  // namespace vestra::bus
