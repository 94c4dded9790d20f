// SPDX-License-Identifier: GPL-2.0-or-later
// The keys and mouse buttons a macro recording knows: each physical key by its set-1 scan code
// (with the E0 "extended" flag), its name in the language files and what it becomes in a macro.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vestra {

// Macro event types of keys: a modifier by its bit, any other key by its HID keyboard usage.
inline constexpr uint8_t kMacroModifierType = 9;
inline constexpr uint8_t kMacroKeyType = 10;
inline constexpr uint8_t kMacroMouseButtonType = 1;
inline constexpr uint8_t kMacroMoveXType = 4;  // "down" = to the left
inline constexpr uint8_t kMacroMoveYType = 5;  // "down" = upward

struct RecordKey {
    const char* languageKey;  // "keyboard_key_A"
    uint8_t scanCode;         // scan code set 1
    bool extended;            // sent with the E0 prefix
    uint8_t modifier;         // the modifier bit, 0 for other keys
    uint8_t usage;            // HID keyboard usage, 0 for modifiers
    uint16_t evdevCode;       // the Linux input event code of the same physical key
};

// 113 keys: the eight modifiers first (left Ctrl, Shift, Alt, Win, then the right ones).
std::span<const RecordKey> RecordKeys();
// Rows are found by their (scan code, extended) pair; null for a key the table lacks.
const RecordKey* FindRecordKey(uint8_t scanCode, bool extended);
// The row of a Linux input event code (evdev; X11 and Wayland key codes are that + 8).
const RecordKey* FindRecordKeyByEvdev(int evdevCode);
// The row of a macro key event: a modifier by its bit, another key by its usage.
const RecordKey* FindRecordKeyOfEvent(uint8_t type, uint8_t button);
// By the part after "keyboard_key_", case-insensitive ("A", "Enter", "LCtrl", "Num 1").
const RecordKey* FindRecordKeyByName(std::string_view name);

// X11 and Wayland deliver key codes offset by 8 from the kernel's.
inline constexpr int kXkbKeycodeOffset = 8;

// Mouse buttons as a recording knows them.
enum class RecordButton { Left, Right, Middle, Back, Forward };

struct RecordMouseButton {
    const char* languageKey;  // "mouse_key_left"
    uint8_t bit;              // the macro event's "Button"
};
RecordMouseButton RecordMouseButtonOf(RecordButton button);
// The language key of a mouse button bit of a macro event; null for no single known button.
const char* MouseButtonLanguageKey(uint8_t bit);

}  // namespace vestra
