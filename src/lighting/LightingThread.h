// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard's lighting worker: steps the current effect into the key colours on the 2 ms tick.
#pragma once

#include <cstdint>
#include <mutex>

#include "lighting/GameEffect.h"
#include "lighting/KeyColourBuffer.h"
#include "lighting/KeyboardEffects.h"
#include "lighting/PerKeyOverlay.h"
#include "lighting/TickCounter.h"
#include "platform/Clock.h"
#include "platform/PacedThread.h"
#include "profile/ProfileRecords.h"

namespace vestra {

// What the lighting thread asks of its device.
class LightingHost {
public:
    virtual ~LightingHost() = default;
    virtual bool IsChannelOpen() const = 0;
    // Set while synchronised lighting drives the device's colours; the thread then stands by.
    virtual bool IsLightingHeld() const = 0;
    // A copy of the device's light state, taken under the device's own lock.
    virtual profile::LightInfoRecord CurrentLightInfo() const = 0;
    // The key colours changed; called with no lock held.
    virtual void OnFrameReady() = 0;
    // Whether anyone takes the frames: the device's picture is on screen, or they go to the
    // device. While not, the thread stands by.
    virtual bool AreFramesWanted() const { return true; }
};
// A thread standing by (channel closed, lighting held, frames not wanted, a mode with nothing
// to draw) sleeps until its Wake: the host calls it whenever one of those answers, the light
// state, the overlay or a game's event changes.

// The device's lighting buffers that the thread animates.
struct KeyboardLightingParts {
    KeyColourBuffer& colours;
    KeyboardEffects& effects;
    PerKeyOverlay& overlay;
    GameEffect& game;        // over everything else while a game's event is shown
    std::mutex& effectLock;  // guards effects, overlay and game; taken before the colour lock
};

class LightingThread {
public:
    LightingThread(LightingHost& host, KeyboardLightingParts parts,
                   const Clock& clock = SteadyClock::Instance());
    ~LightingThread() { Stop(); }
    LightingThread(const LightingThread&) = delete;
    LightingThread& operator=(const LightingThread&) = delete;

    // Starts the thread, stopping a running one first.
    void Start();
    // Signals the thread and waits for it; it ends within one pass.
    void Stop();
    bool IsRunning() const { return m_worker.IsRunning(); }
    // Something the thread stands by on changed: it looks again at once.
    void Wake() { m_worker.Wake(); }

    // One pass at clock time nowMs: counts the ticks, runs the generator's steps that are due,
    // then lays the per-key overlay and a game's event over them. Returns how many milliseconds the
    // loop may sleep: until the next step or overlay change, but at least a frame after a drawn
    // pass (steps due meanwhile run together on the next pass); PacedThread::kUntilWoken while
    // it stands by.
    int RunPass(uint64_t nowMs);

private:
    LightingHost& m_host;
    KeyboardLightingParts m_parts;
    const Clock& m_clock;
    TickCounter m_ticks;
    uint64_t m_tickCount = 0;
    bool m_counting = false;
    PacedThread m_worker;
};

}  // namespace vestra
