// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/pages/KeyFunctionPage.h"

namespace vestra::app {
namespace {

using protocol::KeyCode;

// The default code also serves as the key's own function, which the Default page must give back.
constexpr KeyCode kDefault{0x20, 0x00, 0x04};  // the key's own function: A
// The macro library size: indexes 0 to 2 exist, so a macro of 3 or more is treated as missing.
constexpr int kMacros = 3;

// Formats a code as "TT V1 V2". Comparing these strings makes a failure print readable bytes, and
// 12 chars hold the 8 characters plus the terminator.
std::string Hex(KeyCode code) {
    char text[12];
    std::snprintf(text, sizeof text, "%02X %02X %02X", code.type, code.value1, code.value2);
    return text;
}

struct RoundTrip {
    KeyCode code;
    KeyPageState shown;  // what the page shows for the code
};

// A state with only the page set and every other field left at its default, which is what the page
// shows for an otherwise empty code.
KeyPageState Page(KeyPage page) {
    KeyPageState state;
    state.page = page;
    return state;
}

// Starts from Page(page) and lets the lambda fill in just the fields a case needs, so each case
// names only what differs from the defaults.
template <typename Set>
KeyPageState With(KeyPage page, Set set) {
    KeyPageState state = Page(page);
    set(state);
    return state;
}

// Each case must decode to exactly its page state and encode back to the same three bytes. Swing
// {11 35 83}, for example, carries delay 3 and speed 5 in the two nibbles, with direction 1 and
// count 3 in the last byte, while a wheel with direction 1 and count 3 comes out as FD.
TEST(KeyFunctionPageTest, EveryPageShowsItsCodeAndBuildsItAgain) {
    const RoundTrip cases[] = {
        {kDefault, Page(KeyPage::Default)},
        {{0x10, 0x04, 0}, With(KeyPage::MouseKey, [](auto& s) { s.option = 1; })},
        {{0x11, 0x35, 0x83},
         With(KeyPage::Swing,
              [](auto& s) { s.delay = 3, s.speed = 5, s.direction = 1, s.count = 3; })},
        {{0x11, 0x00, 0x07}, With(KeyPage::Swing, [](auto& s) { s.count = 7; })},
        {{0x12, 0x21, 0xFD},
         With(KeyPage::Wheel,
              [](auto& s) { s.delay = 2, s.speed = 1, s.direction = 1, s.count = 3; })},
        {{0x12, 0x00, 0x05}, With(KeyPage::Wheel, [](auto& s) { s.count = 5; })},
        {{0x13, 0x03, 0}, With(KeyPage::Dpi, [](auto& s) { s.option = 2; })},
        {{0x14, 0x78, 0x02}, With(KeyPage::Fire, [](auto& s) { s.interval = 0x78, s.count = 2; })},
        {{0x20, 0x00, 0x05}, With(KeyPage::KeyboardKey, [](auto& s) { s.usage = 0x05; })},
        {{0x20, 0x04, 0x29},
         With(KeyPage::KeyboardKey, [](auto& s) { s.modifierBox = 3, s.usage = 0x29; })},
        {{0x20, 0x80, 0x00}, With(KeyPage::KeyboardKey, [](auto& s) { s.modifierBox = 8; })},
        {{0x30, 0xE9, 0x00}, With(KeyPage::Media, [](auto& s) { s.option = 6; })},
        {{0x30, 0x8A, 0x01}, With(KeyPage::Media, [](auto& s) { s.option = 17; })},
        {{0x40, 0x04, 0}, With(KeyPage::System, [](auto& s) { s.option = 2; })},
        {{0x70, 0x02, 0x01}, With(KeyPage::Macro, [](auto& s) { s.macro = 2, s.playMode = 1; })},
        {{0x71, 0x01, 0x0A},
         With(KeyPage::Macro,
              [](auto& s) { s.macro = 1, s.playMode = kMacroRepeatEntry, s.repeat = 10; })},
        {{0x72, 0x03, 0}, With(KeyPage::GunKey, [](auto& s) { s.option = 3; })},
        // Ctrl+C is a combination, not a key with a modifier.
        {{0x20, 0x01, 0x06}, With(KeyPage::Combination, [](auto& s) { s.option = 4; })},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(Hex(c.code));
        const KeyPageState shown = PageOfCode(c.code, kDefault, kMacros);
        EXPECT_EQ(shown, c.shown);
        // An empty previous code is passed so the rebuilt code can only come from the shown state.
        EXPECT_EQ(Hex(CodeOfPage(shown, kDefault, kMacros, KeyCode{})), Hex(c.code));
    }
}

TEST(KeyFunctionPageTest, BuildingKeepsOnlyWhatTheCodeCarries) {
    // A swing delay of 20 keeps its low 4 bits.
    KeyPageState swing = Page(KeyPage::Swing);
    swing.delay = 20;
    swing.speed = 1;
    // 20 is 0x14, so only the 4 survives in the high nibble next to speed 1, giving 0x41.
    EXPECT_EQ(Hex(CodeOfPage(swing, kDefault, kMacros, {})), "11 41 00");

    // Without a macro chosen the macro page keeps the code the key had.
    const KeyCode previous{0x30, 0xE2, 0x00};
    KeyPageState macro = Page(KeyPage::Macro);
    // Both with no macro chosen and with index 3, which the library of 3 lacks, the previous code
    // 30 E2 00 is returned unchanged.
    EXPECT_EQ(Hex(CodeOfPage(macro, kDefault, kMacros, previous)), "30 E2 00");
    macro.macro = kMacros;  // no such macro
    EXPECT_EQ(Hex(CodeOfPage(macro, kDefault, kMacros, previous)), "30 E2 00");

    // An empty key edit gives usage 0.
    EXPECT_EQ(Hex(CodeOfPage(Page(KeyPage::KeyboardKey), kDefault, kMacros, previous)), "20 00 00");
}

// Macro 5 lies past the library of 3, so the macro page is shown with -1 for no macro.
TEST(KeyFunctionPageTest, AMacroTheLibraryLacksShowsNoMacro) {
    const KeyPageState shown = PageOfCode({0x70, 5, 0}, kDefault, kMacros);
    EXPECT_EQ(shown.page, KeyPage::Macro);
    EXPECT_EQ(shown.macro, -1);
}

}  // namespace
}  // namespace vestra::app
