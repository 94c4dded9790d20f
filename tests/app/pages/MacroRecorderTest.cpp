// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "app/pages/MacroRecorder.h"
#include "support/ManualClock.h"

namespace vestra::app {
namespace {

// Looks up a record key by its name; the name is printed in the failure if the lookup finds
// nothing.
const RecordKey& Key(const char* name) {
    const RecordKey* key = FindRecordKeyByName(name);
    EXPECT_NE(key, nullptr) << name;
    return *key;
}

// Gathers each row's delay in row order, so a case can compare the whole sequence at once.
std::vector<uint16_t> Delays(const MacroRows& rows) {
    std::vector<uint16_t> delays;
    for (const profile::MacroEvent& event : rows.events) delays.push_back(event.delayMs);
    return delays;
}

struct DelayCase {
    DelayMode mode;
    uint64_t pauseMs;
    std::vector<uint16_t> delays;
};

// A down, 120 ms, A up, a pause, B down, 30 ms, B up.
TEST(MacroRecorderTest, DelaysFollowTheDelayMode) {
    // In Recorded mode the rows read A down 120, A up pause, B down 30, B up 0; pauses above 65535
    // are capped there. Fixed mode gives 0 to the first row and the set 40 to the rest, and None
    // gives zeros.
    const DelayCase cases[] = {
        {DelayMode::Recorded, 65000, {120, 65000, 30, 0}},
        {DelayMode::Recorded, 65535, {120, 65535, 30, 0}},
        {DelayMode::Recorded, 70000, {120, 65535, 30, 0}},
        {DelayMode::Fixed, 70000, {0, 40, 40, 40}},
        {DelayMode::None, 70000, {0, 0, 0, 0}},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << static_cast<int>(c.mode) << ", pause " << c.pauseMs);
        test::ManualClock clock;
        MacroRecorder recorder(clock);
        MacroRows rows;
        // The last argument is the fixed delay, which only Fixed mode writes into rows.
        recorder.Start(RecordMode::Append, c.mode, 40);
        clock.Advance(500);  // before the first key: no delay of any row
        recorder.OnKey(Key("A"), true, rows);
        clock.Advance(120);
        recorder.OnKey(Key("A"), false, rows);
        clock.Advance(c.pauseMs);
        recorder.OnKey(Key("B"), true, rows);
        clock.Advance(30);
        recorder.OnKey(Key("B"), false, rows);
        EXPECT_EQ(Delays(rows), c.delays);
    }
}

// Auto-repeat downs of a held key return -1 and add no row, while a press after the release adds
// one. LShift becomes modifier 0x02, and Forward becomes mouse button 16.
TEST(MacroRecorderTest, AHeldKeyIsRecordedOnceAndKeysBecomeTheirEvents) {
    test::ManualClock clock;
    MacroRecorder recorder(clock);
    MacroRows rows;
    recorder.Start(RecordMode::Append, DelayMode::None, 0);
    recorder.OnKey(Key("LShift"), true, rows);
    for (int repeat = 0; repeat < 5; ++repeat) {
        EXPECT_EQ(recorder.OnKey(Key("LShift"), true, rows), -1);
    }
    recorder.OnKey(Key("LShift"), false, rows);
    recorder.OnKey(Key("LShift"), true, rows);  // pressed again after the release
    recorder.OnButton(RecordButton::Forward, true, rows);
    EXPECT_EQ(recorder.OnButton(RecordButton::Forward, true, rows), -1);
    const std::vector<profile::MacroEvent> expected = {
        {profile::MacroEvent::Action::Down, 0x02, kMacroModifierType, 0},
        {profile::MacroEvent::Action::Up, 0x02, kMacroModifierType, 0},
        {profile::MacroEvent::Action::Down, 0x02, kMacroModifierType, 0},
        {profile::MacroEvent::Action::Down, 16, kMacroMouseButtonType, 0},
    };
    EXPECT_EQ(rows.events, expected);
}

// With row 1 selected, InsertBefore puts the row at 1 and moves the selection to 2, and
// InsertAfter puts it at 2 and selects it. Replace swaps only the key code and type, keeping Up
// and delay 8. Without a selection, inserting returns -1 and adds nothing.
TEST(MacroRecorderTest, ModesPlaceTheRowAroundTheSelectedOne) {
    test::ManualClock clock;
    MacroRecorder recorder(clock);
    const auto rowsOf = [] {
        MacroRows rows;
        rows.events = {{profile::MacroEvent::Action::Down, 0x04, kMacroKeyType, 7},
                       {profile::MacroEvent::Action::Up, 0x04, kMacroKeyType, 8}};
        rows.selected = 1;
        return rows;
    };
    MacroRows before = rowsOf();
    recorder.Start(RecordMode::InsertBefore, DelayMode::Fixed, 9);
    EXPECT_EQ(recorder.OnKey(Key("C"), true, before), 1);
    EXPECT_EQ(before.events[1].button, 0x06);
    EXPECT_EQ(before.events[1].delayMs, 9);
    EXPECT_EQ(before.selected, 2) << "the selected row moved down and stays selected";

    MacroRows after = rowsOf();
    recorder.Start(RecordMode::InsertAfter, DelayMode::Fixed, 9);
    EXPECT_EQ(recorder.OnKey(Key("D"), false, after), 2);
    EXPECT_EQ(after.selected, 2) << "the new row is selected";

    MacroRows replaced = rowsOf();
    recorder.Start(RecordMode::Replace, DelayMode::None, 0);
    EXPECT_EQ(recorder.OnKey(Key("RAlt"), true, replaced), 1);
    const profile::MacroEvent kept{profile::MacroEvent::Action::Up, 0x40, kMacroModifierType, 8};
    EXPECT_EQ(replaced.events[1], kept) << "action and delay stay";

    MacroRows none = rowsOf();
    none.selected = -1;
    recorder.Start(RecordMode::InsertAfter, DelayMode::None, 0);
    EXPECT_EQ(recorder.OnKey(Key("E"), true, none), -1);
    EXPECT_EQ(none.events.size(), 2u);
}

// With one slot free, the first event fills index kMaxRows-1, and the next returns -1, leaving
// exactly kMaxRows rows.
TEST(MacroRecorderTest, AFullMacroTakesNoMoreRows) {
    test::ManualClock clock;
    MacroRecorder recorder(clock);
    MacroRows rows;
    rows.events.resize(MacroRecorder::kMaxRows - 1);
    recorder.Start(RecordMode::Append, DelayMode::None, 0);
    EXPECT_EQ(recorder.OnKey(Key("A"), true, rows), MacroRecorder::kMaxRows - 1);
    EXPECT_EQ(recorder.OnKey(Key("A"), false, rows), -1);
    EXPECT_EQ(rows.events.size(), size_t{MacroRecorder::kMaxRows});
}

}  // namespace
}  // namespace vestra::app
