// SPDX-License-Identifier: GPL-2.0-or-later
// Turns recorded key and mouse-button events into rows of a macro: the recording modes (append,
// insert before or after the selected row, replace it), the delay modes and repeat suppression.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "keys/RecordKeyTable.h"
#include "platform/Clock.h"
#include "profile/MacroEvent.h"

namespace vestra::app {

// Where a recorded event goes. The values are those of the hook's modes.
enum class RecordMode {
    SingleKey = 1,  // one key for the key assignment panel; no rows
    Append = 4,
    InsertBefore = 8,  // at the selected row, which moves down and stays selected
    InsertAfter = 16,  // after the selected row; the new row is selected
    Replace = 32,      // the selected row's key or button becomes the recorded one
};

enum class DelayMode {
    Recorded = 1,  // the time between events, at most 0xFFFF ms
    Fixed = 2,     // every new row gets the fixed delay
    None = 3,      // every new row, and the row before it, get 0
};

// The action list being recorded into.
struct MacroRows {
    std::vector<profile::MacroEvent> events;
    int selected = -1;  // -1 for none
};

class MacroRecorder {
public:
    static constexpr int kMaxRows = 4000;
    static constexpr uint32_t kMaxDelay = 0xFFFF;

    explicit MacroRecorder(const Clock& clock = SteadyClock::Instance()) : m_clock(clock) {}

    void Start(RecordMode mode, DelayMode delay, uint16_t fixedDelay);
    void Stop() { m_recording = false; }
    bool IsRecording() const { return m_recording; }
    RecordMode Mode() const { return m_mode; }

    // The row a key event changes or adds: -1 when the event adds nothing (a held key's
    // repetition, no selected row for a mode that needs one, 4000 rows).
    int OnKey(const RecordKey& key, bool down, MacroRows& rows);
    int OnButton(RecordButton button, bool down, MacroRows& rows);

private:
    int Record(const profile::MacroEvent& event, MacroRows& rows);

    const Clock& m_clock;
    bool m_recording = false;
    bool m_recordedAny = false;  // in this recording: the row before a new one takes the delay
    RecordMode m_mode = RecordMode::Append;
    DelayMode m_delayMode = DelayMode::Recorded;
    uint16_t m_fixedDelay = 0;
    uint64_t m_reference = 0;
    // Kept across recordings, as the hook keeps them.
    std::optional<std::pair<uint8_t, bool>> m_heldKey;
    std::optional<std::pair<RecordButton, bool>> m_lastButton;
};

}  // namespace vestra::app
