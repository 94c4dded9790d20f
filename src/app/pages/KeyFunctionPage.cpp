// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/KeyFunctionPage.h"

#include <algorithm>
#include <bit>

#include "keys/KeyFunctionText.h"
#include "keys/KeyNames.h"
#include "profile/MacroLibrary.h"

namespace vestra::app {
namespace {

using protocol::KeyCode;
using protocol::KeyFunctionType;

// Modifier mask with one bit set. In the keyboard page's encoding it reads back as modifier box 1,
// since countr_zero(0x01) + 1 = 1.
constexpr uint8_t kLeftCtrl = 0x01;

template <size_t N>
int IndexOf(const std::array<KeyCode, N>& table, KeyCode code) {
    // Finds the position of code in table by linear search, or returns -1 when it is absent. Only
    // value1 and value2 are compared, so each caller passes a code whose type already matches the
    // table; the switch in PageOfCode picks the table by code.Type().
    const auto* found = std::find_if(table.begin(), table.end(), [&](const KeyCode& entry) {
        return entry.value1 == code.value1 && entry.value2 == code.value2;
    });
    return found == table.end() ? -1 : static_cast<int>(found - table.begin());
}

template <size_t N>
KeyCode EntryOr(const std::array<KeyCode, N>& table, int index, KeyCode previous) {
    // Maps a combo entry back to its code. An index of -1 (nothing selected) or one past the
    // table's end keeps previous, so an empty combo never changes the key.
    return index >= 0 && index < static_cast<int>(N) ? table[index] : previous;
}

KeyCode MediaCode(uint16_t usage) {
    // Splits a 16-bit consumer usage over the two value bytes, low byte first: 0x0183 gives value1
    // 0x83 and value2 0x01.
    return KeyCode::Of(KeyFunctionType::Media, static_cast<uint8_t>(usage & 0xFF),
                       static_cast<uint8_t>(usage >> 8));
}

uint8_t Byte(int value) {
    // Keeps the low 8 bits of a control value: 300 becomes 44, and -1 becomes 255.
    return static_cast<uint8_t>(value & 0xFF);
}

}  // namespace

// The tables are function-local constexpr statics, so the returned references stay valid for the
// whole program. Their order is the combo's entry order, which both PageOfCode and CodeOfPage
// index.
const std::array<KeyCode, 5>& MouseKeyOptions() {
    // Left, middle, right, forward, back.
    static constexpr std::array<KeyCode, 5> kTable = {
        {KeyCode::Of(KeyFunctionType::MouseButton, 0x01, 0),
         KeyCode::Of(KeyFunctionType::MouseButton, 0x04, 0),
         KeyCode::Of(KeyFunctionType::MouseButton, 0x02, 0),
         KeyCode::Of(KeyFunctionType::MouseButton, 0x10, 0),
         KeyCode::Of(KeyFunctionType::MouseButton, 0x08, 0)}};
    return kTable;
}

const std::array<KeyCode, 3>& DpiOptions() {
    static constexpr std::array<KeyCode, 3> kTable = {{KeyCode::Of(KeyFunctionType::Dpi, 1, 0),
                                                       KeyCode::Of(KeyFunctionType::Dpi, 2, 0),
                                                       KeyCode::Of(KeyFunctionType::Dpi, 3, 0)}};
    return kTable;
}

// This table is built with MediaCode, which is not constexpr, so it is a plain static initialised
// on the first call. C++ runs that initialisation once, even with concurrent callers.
const std::array<KeyCode, 18>& MediaOptions() {
    // Consumer page: media player, play/pause, stop, previous, next, volume down, volume up,
    // mute, home, refresh, browser stop, back, forward, bookmarks, search, computer,
    // calculator, e-mail.
    static const std::array<KeyCode, 18> kTable = {
        MediaCode(0x0183), MediaCode(0x00CD), MediaCode(0x00B7), MediaCode(0x00B6),
        MediaCode(0x00B5), MediaCode(0x00EA), MediaCode(0x00E9), MediaCode(0x00E2),
        MediaCode(0x0223), MediaCode(0x0227), MediaCode(0x0226), MediaCode(0x0224),
        MediaCode(0x0225), MediaCode(0x022A), MediaCode(0x0221), MediaCode(0x0194),
        MediaCode(0x0192), MediaCode(0x018A)};
    return kTable;
}

const std::array<KeyCode, 3>& SystemOptions() {
    static constexpr std::array<KeyCode, 3> kTable = {{KeyCode::Of(KeyFunctionType::System, 1, 0),
                                                       KeyCode::Of(KeyFunctionType::System, 2, 0),
                                                       KeyCode::Of(KeyFunctionType::System, 4, 0)}};
    return kTable;
}

const std::array<KeyCode, 11>& CombinationOptions() {
    // Ctrl+O, N, Z, S, C, X, V, F, A, minus, equals.
    static constexpr std::array<KeyCode, 11> kTable = {
        {KeyCode::Of(KeyFunctionType::KeyboardKey, kLeftCtrl, 0x12),
         KeyCode::Of(KeyFunctionType::KeyboardKey, kLeftCtrl, 0x11),
         KeyCode::Of(KeyFunctionType::KeyboardKey, kLeftCtrl, 0x1D),
         KeyCode::Of(KeyFunctionType::KeyboardKey, kLeftCtrl, 0x16),
         KeyCode::Of(KeyFunctionType::KeyboardKey, kLeftCtrl, 0x06),
         KeyCode::Of(KeyFunctionType::KeyboardKey, kLeftCtrl, 0x1B),
         KeyCode::Of(KeyFunctionType::KeyboardKey, kLeftCtrl, 0x19),
         KeyCode::Of(KeyFunctionType::KeyboardKey, kLeftCtrl, 0x09),
         KeyCode::Of(KeyFunctionType::KeyboardKey, kLeftCtrl, 0x04),
         KeyCode::Of(KeyFunctionType::KeyboardKey, kLeftCtrl, 0x2D),
         KeyCode::Of(KeyFunctionType::KeyboardKey, kLeftCtrl, 0x2E)}};
    return kTable;
}

// Decodes a key code into the page and control values that show it. Fields that a page does not
// use keep their defaults: option -1, macro -1 and zeros.
KeyPageState PageOfCode(KeyCode code, KeyCode defaultCode, int macroCount) {
    KeyPageState state;
    // This check runs before the type switch, so a default code shows page Default even when it
    // also matches an entry of another page's table.
    if (code == defaultCode) return state;
    switch (code.Type()) {
        case KeyFunctionType::MouseButton:
            state.page = KeyPage::MouseKey;
            // A code missing from the table leaves option at -1, so the page shows with no entry
            // selected.
            state.option = IndexOf(MouseKeyOptions(), code);
            break;
        case KeyFunctionType::Swing:
        case KeyFunctionType::Wheel: {
            state.page = code.Type() == KeyFunctionType::Swing ? KeyPage::Swing : KeyPage::Wheel;
            // value1 packs the delay in its high nibble and the speed in its low nibble: 0x3A
            // gives delay 3 and speed 10.
            state.delay = code.value1 >> 4;
            state.speed = code.value1 & 0x0F;
            // Bit 7 of value2 marks the reverse direction.
            const bool reverse = (code.value2 & 0x80) != 0;
            state.direction = reverse ? 1 : 0;
            if (!reverse) {
                state.count = code.value2;
            } else {
                // In reverse, swing keeps the low seven bits as the count, while wheel stores 128
                // minus the count. A wheel value2 of 0xFD gives 128 - 0x7D = 3; a swing value2 of
                // 0x83 also gives 3.
                state.count = code.Type() == KeyFunctionType::Swing ? code.value2 & 0x7F
                                                                    : 128 - (code.value2 & 0x7F);
            }
            break;
        }
        case KeyFunctionType::Dpi:
            state.page = KeyPage::Dpi;
            state.option = IndexOf(DpiOptions(), code);
            break;
        case KeyFunctionType::Fire:
            state.page = KeyPage::Fire;
            state.interval = code.value1;
            state.count = code.value2;
            break;
        case KeyFunctionType::KeyboardKey:
            // Ctrl combinations stored as keyboard keys are matched first. Only a code outside
            // that table opens the free keyboard-key page.
            state.option = IndexOf(CombinationOptions(), code);
            if (state.option >= 0) {
                state.page = KeyPage::Combination;
                break;
            }
            state.page = KeyPage::KeyboardKey;
            // One modifier box is checked: the lowest bit of the mask.
            state.modifierBox = code.value1 ? std::countr_zero(code.value1) + 1 : 0;
            state.usage = code.value2;
            break;
        case KeyFunctionType::Media:
            state.page = KeyPage::Media;
            state.option = IndexOf(MediaOptions(), code);
            break;
        case KeyFunctionType::System:
            state.page = KeyPage::System;
            state.option = IndexOf(SystemOptions(), code);
            break;
        case KeyFunctionType::MacroPlay:
        case KeyFunctionType::MacroRepeat:
            state.page = KeyPage::Macro;
            // A macro number at or past macroCount leaves macro at -1, which makes CodeOfPage keep
            // the previous code.
            state.macro = code.value1 < macroCount ? code.value1 : -1;
            // MacroPlay carries its play mode (0-3) in value2. MacroRepeat is shown as the extra
            // entry kMacroRepeatEntry, with value2 as the repeat count.
            if (code.Type() == KeyFunctionType::MacroPlay) {
                state.playMode = code.value2;
            } else {
                state.playMode = kMacroRepeatEntry;
                state.repeat = code.value2;
            }
            break;
        case KeyFunctionType::GunKey:
            state.page = KeyPage::GunKey;
            // The gun-key entry number is the code's value1 itself, with no table lookup.
            state.option = code.value1;
            break;
        case KeyFunctionType::Combination:
            // option stays -1 here, so CodeOfPage returns previous for this page until an entry is
            // picked.
            state.page = KeyPage::Combination;
            break;
        // Any other type keeps page Default.
        default:
            break;
    }
    return state;
}

KeyCode CodeOfPage(const KeyPageState& state, KeyCode defaultCode, int macroCount,
                   KeyCode previous) {
    // Builds the code from the current page's fields only. Table pages with no valid selection,
    // and the macro page with no valid macro, return previous unchanged.
    switch (state.page) {
        case KeyPage::Default:
            return defaultCode;
        case KeyPage::MouseKey:
            return EntryOr(MouseKeyOptions(), state.option, previous);
        case KeyPage::Swing:
            return SwingCode(state.delay, state.speed, state.direction, state.count);
        case KeyPage::Wheel:
            return WheelCode(state.delay, state.speed, state.direction, state.count);
        case KeyPage::Dpi:
            return EntryOr(DpiOptions(), state.option, previous);
        case KeyPage::Fire:
            // Interval and count are each cut to one byte by Byte.
            return KeyCode::Of(KeyFunctionType::Fire, Byte(state.interval), Byte(state.count));
        case KeyPage::KeyboardKey: {
            // Boxes 1-8 become bits 0-7 of the modifier mask, so box 8 gives 0x80. Box 0 or an
            // out-of-range box gives no modifier.
            const bool boxed = state.modifierBox >= 1 && state.modifierBox <= kModifierBoxes;
            return KeyCode::Of(KeyFunctionType::KeyboardKey,
                               boxed ? Byte(1 << (state.modifierBox - 1)) : uint8_t{0},
                               state.usage);
        }
        case KeyPage::Media:
            return EntryOr(MediaOptions(), state.option, previous);
        case KeyPage::System:
            return EntryOr(SystemOptions(), state.option, previous);
        case KeyPage::Macro:
            if (state.macro < 0 || state.macro >= macroCount) return previous;
            // Play mode 4 switches to the MacroRepeat type; modes 0-3 go into a MacroPlay code's
            // value2.
            if (state.playMode == kMacroRepeatEntry) {
                return KeyCode::Of(KeyFunctionType::MacroRepeat, Byte(state.macro),
                                   Byte(state.repeat));
            }
            return KeyCode::Of(KeyFunctionType::MacroPlay, Byte(state.macro), Byte(state.playMode));
        case KeyPage::GunKey:
            // An option of -1 becomes entry 0, so this page always yields a code.
            return KeyCode::Of(KeyFunctionType::GunKey, Byte(std::max(state.option, 0)), 0);
        case KeyPage::Combination:
            return EntryOr(CombinationOptions(), state.option, previous);
    }
    // Reached only for a page value outside the enumerators handled above.
    return previous;
}

}  // namespace vestra::app
