// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/doctor/SupportedNodes.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "hid/InterfaceTable.h"

namespace vestra::doctor {
namespace fs = std::filesystem;

namespace {

// sysfs writes idVendor and idProduct as four hexadecimal digits and a line end.
std::optional<uint32_t> ReadHex(const DoctorMachine& machine, const std::string& file) {
    // Trailing newlines and spaces are cut off, and the rest must parse entirely as base 16:
    // "320f\n" gives 0x320f.
    const std::optional<std::string> text = machine.Read(file);
    if (!text) return std::nullopt;
    uint32_t value = 0;
    const char* first = text->data();
    // For an empty or all-blank text, find_last_not_of returns npos, and npos + 1 wraps to 0; last
    // then equals first, and the first == last test below rejects it.
    const char* last = first + text->find_last_not_of("\n ") + 1;
    const auto [end, problem] = std::from_chars(first, last, value, 16);
    // This rejects trailing characters that are not hex (end != last) and values too large for
    // uint32_t.
    if (problem != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

// Skips the six letters of "hidraw" and reads the digits, so "hidraw12" gives 12; std::min keeps
// the pointer inside a shorter name, which then reads as 0.
int NodeNumber(const std::string& name) {
    return std::atoi(name.c_str() + std::min<size_t>(name.size(), 6));
}

}  // namespace

// The walk happens under the machine's root. An error while opening or stepping through the folder
// ends the loop quietly, returning whatever was found by then.
std::vector<SupportedNode> FindSupportedNodes(const DoctorMachine& machine) {
    std::vector<SupportedNode> found;
    const fs::path sysfs = machine.Under("/sys");
    std::error_code error;
    for (fs::directory_iterator it(sysfs / "class" / "hidraw", error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("hidraw", 0) != 0) continue;
        const std::optional<hid::HidrawNode> node = hid::HidrawNode::Read(sysfs, name);
        if (!node) continue;
        // The first matching table row wins. A node with a negative interface number matches on
        // vendor and product alone.
        for (const hid::InterfaceEntry& row : hid::SupportedInterfaces()) {
            if (row.vendorId != node->attributes.vendorId ||
                row.productId != node->attributes.productId ||
                (node->interfaceNumber >= 0 && row.interfaceNumber != node->interfaceNumber)) {
                continue;
            }
            found.push_back({*node, row.productCode, machine.Under("/dev/" + name)});
            break;
        }
    }
    // Numeric order puts hidraw10 after hidraw9; string order would put it before hidraw2.
    std::sort(found.begin(), found.end(), [](const SupportedNode& a, const SupportedNode& b) {
        return NodeNumber(a.node.name) < NodeNumber(b.node.name);
    });
    return found;
}

// Each entry's idVendor and idProduct are read as hex; entries missing either are skipped.
std::vector<SupportedUsbDevice> FindSupportedUsbDevices(const DoctorMachine& machine) {
    std::vector<SupportedUsbDevice> found;
    std::error_code error;
    for (fs::directory_iterator it(machine.Under("/sys/bus/usb/devices"), error), end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const std::string folder = "/sys/bus/usb/devices/" + name;
        const std::optional<uint32_t> vendor = ReadHex(machine, folder + "/idVendor");
        const std::optional<uint32_t> product = ReadHex(machine, folder + "/idProduct");
        if (!vendor || !product) continue;  // an interface, not a device
        // Only vendor and product are compared, so a device yields one entry even when several
        // table rows, one per interface, share its ids.
        for (const hid::InterfaceEntry& row : hid::SupportedInterfaces()) {
            if (row.vendorId == *vendor && row.productId == *product) {
                found.push_back({name, row.vendorId, row.productId, row.productCode});
                break;
            }
        }
    }
    // This is plain string order, so "1-10" sorts before "1-4".
    std::sort(
        found.begin(), found.end(),
        [](const SupportedUsbDevice& a, const SupportedUsbDevice& b) { return a.name < b.name; });
    return found;
}

// ProductCode::None and any value outside the listed cases fall through to "unknown product".
const char* ProductName(hid::ProductCode product) {
    switch (product) {
        case hid::ProductCode::Keyboard:
            return "keyboard";
        case hid::ProductCode::KeyboardReceiver:
            return "keyboard receiver";
        case hid::ProductCode::Mouse:
            return "mouse";
        case hid::ProductCode::MouseReceiver:
            return "mouse receiver";
        case hid::ProductCode::MousePad:
            return "mouse pad";
        case hid::ProductCode::Headset:
            return "headset";
        case hid::ProductCode::None:
            break;
    }
    return "unknown product";
}

std::string UsbId(uint16_t vendorId, uint16_t productId) {
    char text[16];
    // Both ids are written as four zero-padded lower-case hex digits, so 0x320f and 0x1000 give
    // "320f:1000". The nine characters and the terminator fit in the 16-byte buffer.
    std::snprintf(text, sizeof text, "%04x:%04x", vendorId, productId);
    return text;
}

}  // namespace vestra::doctor
