// SPDX-License-Identifier: GPL-2.0-or-later
// The function type of a key code (its first byte): what the key does and how values 1 and 2
// read (values only, shared with the device emulator).
#pragma once

#include <cstdint>

namespace vestra::protocol {

enum class KeyFunctionType : uint8_t {
    MouseButton = 0x10,  // value 1: one mouse button bit
    Swing = 0x11,        // value 1: delay << 4 | speed; value 2: count
    Wheel = 0x12,        // as swing; value 2 a signed count
    Dpi = 0x13,          // value 1: 1-3
    Fire = 0x14,         // value 1: interval; value 2: count
    KeyboardKey = 0x20,  // value 1: modifier mask; value 2: HID keyboard usage
    Media = 0x30,        // consumer usage, low byte then high byte
    System = 0x40,       // value 1: one control bit
    MacroPlay = 0x70,    // value 1: macro number; value 2: play mode
    MacroRepeat = 0x71,  // value 1: macro number; value 2: repeat count
    GunKey = 0x72,       // value 1: entry
    Combination = 0xB0,  // a key combination; its values are the device's own
};

// True for the types that play a macro; value 1 is then the macro number.
constexpr bool PlaysMacro(uint8_t type) {
    return type == static_cast<uint8_t>(KeyFunctionType::MacroPlay) ||
           type == static_cast<uint8_t>(KeyFunctionType::MacroRepeat);
}

}  // namespace vestra::protocol
