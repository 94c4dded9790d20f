#include "cli/doctor/SupportedNodes.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "hid/InterfaceTable.h"

namespace vestra::doctor {
namespace fs = std::filesystem;

namespace {

int NodeNumber(const std::string& name) {
    return std::atoi(name.c_str() + std::min<size_t>(name.size(), 6));
}

}  // namespace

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
    std::sort(found.begin(), found.end(), [](const SupportedNode& a, const SupportedNode& b) {
        return NodeNumber(a.node.name) < NodeNumber(b.node.name);
    });
    return found;
}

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
    std::snprintf(text, sizeof text, "%04x:%04x", vendorId, productId);
    return text;
}

}  // namespace vestra::doctor
