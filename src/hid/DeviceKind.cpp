// SPDX-License-Identifier: GPL-2.0-or-later
#include "hid/DeviceKind.h"

#include <array>

namespace vestra::hid {

namespace {

constexpr std::string_view kLightSettings = "kavro_light";

// modelIndex does not follow row order: the keyboard is 0 and the mouse is 1. Every row names the
// same light settings file, and only the mouse is marked wireless.
constexpr std::array<DeviceKindRow, kDeviceKindRowCount> kKinds = {{
    {"mouse", 1, ProductCode::Mouse, kLightSettings, 0, 11, true},
    {"keyboard", 0, ProductCode::Keyboard, kLightSettings, 170, 170, false},
    {"MousePad", 2, ProductCode::MousePad, kLightSettings, 15, 0, false},
    {"HD", 3, ProductCode::Headset, kLightSettings, 13, 0, false},
}};

}  // namespace

// Each link of a keyboard or mouse maps to one kind. None falls out of the switch to nullopt, and
// with no default case, a new ProductCode left unlisted can draw a compiler warning.
std::optional<DeviceKind> KindOf(ProductCode code) {
    switch (code) {
        case ProductCode::Keyboard:
        case ProductCode::KeyboardReceiver:
            return DeviceKind::Keyboard;
        case ProductCode::Mouse:
        case ProductCode::MouseReceiver:
            return DeviceKind::Mouse;
        case ProductCode::MousePad:
            return DeviceKind::MousePad;
        case ProductCode::Headset:
            return DeviceKind::Headset;
        case ProductCode::None:
            break;
    }
    return std::nullopt;
}

std::span<const DeviceKindRow, kDeviceKindRowCount> DeviceKinds() {
    return kKinds;
}

}  // namespace vestra::hid
