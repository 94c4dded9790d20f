// SPDX-License-Identifier: GPL-2.0-or-later
// The function pages of the key assignment panel as plain values: which page and which choices
// show a 3-byte key code, and the code a page's choices make.
#pragma once

#include <array>
#include <cstdint>

#include "device/protocol/KeyTable.h"

namespace vestra::app {

// Pages of "function_switch_tablayout", the user data of "keyset_function_combo"'s items.
enum class KeyPage {
    Default = 0,
    MouseKey = 1,
    Swing = 2,
    Wheel = 3,
    Dpi = 4,
    Fire = 5,
    KeyboardKey = 6,
    Media = 7,
    System = 8,
    Macro = 9,
    GunKey = 10,
    Combination = 11,
};
inline constexpr int kKeyPageCount = 12;

// The play-mode entry that repeats a macro a number of times (0x71) instead of playing it in
// one of the modes 0-3 (0x70).
inline constexpr int kMacroRepeatEntry = 4;
inline constexpr int kModifierBoxes = 8;
// Entries of the gun-key combo; the code carries the entry number.
inline constexpr int kGunKeyEntries = 5;

// What the controls of the pages show. Each page reads only its own fields.
struct KeyPageState {
    KeyPage page = KeyPage::Default;
    int option = -1;      // the selected entry of the page's combo (mouse key, DPI, media,
                          // system, gun key, combination); -1 for none
    int direction = 0;    // swing and wheel: 0 or 1
    int delay = 0;        // swing and wheel, 0-15
    int speed = 0;        // swing and wheel, 0-15
    int count = 0;        // swing, wheel and fire
    int interval = 0;     // fire
    int modifierBox = 0;  // keyboard key: the checked modifier box 1-8, 0 for none
    uint8_t usage = 0;    // keyboard key: the captured key's usage, 0 for none
    int macro = -1;       // macro page: the macro entry, -1 for none
    int playMode = 0;     // 0-3, or kMacroRepeatEntry
    int repeat = 0;       // play-mode kMacroRepeatEntry: the repeat count

    bool operator==(const KeyPageState&) const = default;
};

// The option tables, by combo entry.
const std::array<protocol::KeyCode, 5>& MouseKeyOptions();
const std::array<protocol::KeyCode, 3>& DpiOptions();
const std::array<protocol::KeyCode, 18>& MediaOptions();
const std::array<protocol::KeyCode, 3>& SystemOptions();
const std::array<protocol::KeyCode, 11>& CombinationOptions();

// The page and choices that show code; a code equal to the key's default shows page Default.
KeyPageState PageOfCode(protocol::KeyCode code, protocol::KeyCode defaultCode, int macroCount);
// The code the choices make. previous stays when the macro page has no macro selected.
protocol::KeyCode CodeOfPage(const KeyPageState& state, protocol::KeyCode defaultCode,
                             int macroCount, protocol::KeyCode previous);

}  // namespace vestra::app
