// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/MacroRecorder.h"

#include <algorithm>

namespace vestra::app {

void MacroRecorder::Start(RecordMode mode, DelayMode delay, uint16_t fixedDelay) {
    // Begins a recording. The clock reading taken here is the reference for the first Recorded
    // delay. The held-key and last-button state are not reset.
    m_recording = true;
    m_recordedAny = false;
    m_mode = mode;
    m_delayMode = delay;
    m_fixedDelay = fixedDelay;
    m_reference = m_clock.NowMs();
}

int MacroRecorder::OnKey(const RecordKey& key, bool down, MacroRows& rows) {
    const std::pair<uint8_t, bool> pair{key.scanCode, key.extended};
    // The held key is tracked even while not recording, and an up of a different key leaves it
    // set.
    if (down) {
        // A key held down repeats its down; only the first one is the user's.
        if (m_heldKey == pair) return -1;
        m_heldKey = pair;
    } else if (m_heldKey == pair) {
        m_heldKey.reset();
    }
    profile::MacroEvent event;
    event.action = down ? profile::MacroEvent::Action::Down : profile::MacroEvent::Action::Up;
    // A key with a usage is recorded as a key; a key with usage 0 is recorded as its modifier.
    event.type = key.usage != 0 ? kMacroKeyType : kMacroModifierType;
    event.button = key.usage != 0 ? key.usage : key.modifier;
    return Record(event, rows);
}

int MacroRecorder::OnButton(RecordButton button, bool down, MacroRows& rows) {
    const std::pair<RecordButton, bool> message{button, down};
    // A repeat of the same button and direction, such as two downs of the left button in a row, is
    // dropped.
    if (m_lastButton == message) return -1;
    m_lastButton = message;
    profile::MacroEvent event;
    event.action = down ? profile::MacroEvent::Action::Down : profile::MacroEvent::Action::Up;
    event.type = kMacroMouseButtonType;
    event.button = RecordMouseButtonOf(button).bit;
    return Record(event, rows);
}

int MacroRecorder::Record(const profile::MacroEvent& event, MacroRows& rows) {
    // Single-key mode captures one key for the key panel, so no row is made.
    if (!m_recording || m_mode == RecordMode::SingleKey) return -1;
    const int count = static_cast<int>(rows.events.size());
    const bool hasSelection = rows.selected >= 0 && rows.selected < count;
    if (m_mode == RecordMode::Replace) {
        if (!hasSelection) return -1;
        profile::MacroEvent& row = rows.events[rows.selected];
        // Replace keeps the row's action and delay; only the type and button change.
        row.type = event.type;
        row.button = event.button;
        return rows.selected;
    }
    // kMaxRows bounds only the adding modes; Replace has already returned above.
    if (count >= kMaxRows) return -1;
    int at = count;
    if (m_mode == RecordMode::InsertBefore || m_mode == RecordMode::InsertAfter) {
        if (!hasSelection) return -1;
        at = m_mode == RecordMode::InsertBefore ? rows.selected : rows.selected + 1;
        // Example with selected row 2: InsertBefore inserts at 2 and moves the selection to 3, the
        // old row. InsertAfter inserts at 3 and selects 3.
        rows.selected = m_mode == RecordMode::InsertBefore ? rows.selected + 1 : at;
    }
    const uint64_t now = m_clock.NowMs();
    profile::MacroEvent added = event;
    added.delayMs = 0;
    profile::MacroEvent* before = at > 0 ? &rows.events[at - 1] : nullptr;
    switch (m_delayMode) {
        case DelayMode::Recorded:
            // The delay is the wait after the row before: the time since the last recorded event,
            // capped at 65535, so 70000 ms stores 65535. The first event of a recording leaves
            // that row's delay as it was.
            if (before && m_recordedAny) {
                before->delayMs =
                    static_cast<uint16_t>(std::min<uint64_t>(now - m_reference, kMaxDelay));
            }
            m_reference = now;
            break;
        case DelayMode::Fixed:
            added.delayMs = m_fixedDelay;
            break;
        case DelayMode::None:
            if (before) before->delayMs = 0;
            break;
    }
    rows.events.insert(rows.events.begin() + at, added);
    // The only row of a macro waits for nothing.
    if (rows.events.size() == 1) rows.events.front().delayMs = 0;
    m_recordedAny = true;
    return at;
}

}  // namespace vestra::app
