// SPDX-License-Identifier: GPL-2.0-or-later
// The headset's equaliser as a PipeWire filter-chain: ten peaking filters in a new sink whose
// output is linked into the headset's own sink, gains set while it plays.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "audio/AudioConfigLibrary.h"

namespace vestra::audio {

inline constexpr int kEqualiserBands = 10;
// The standard octave bands, in Hz.
inline constexpr std::array<float, kEqualiserBands> kBandCentres = {
    31.0f, 62.0f, 125.0f, 250.0f, 500.0f, 1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f};
// One octave wide between the half-gain (in dB) points: neighbouring bands meet at half gain.
inline constexpr float kBandQ = 1.41f;
using EqualiserGains = std::array<float, kEqualiserBands>;  // dB, band by band

// Which sink the equaliser plays into, on which server.
struct EqualiserTarget {
    std::string usbId;     // the Audio/Sink of this USB device ("vvvv:pppp"), when set
    std::string nodeName;  // else the node of this name
    std::string server;    // the server's socket; empty: the user's own
};

// Open connects, loads the filter-chain and links its output into the target; Close (and the
// destructor) takes it away again. Calls come from one thread; PipeWire runs on its own.
class PipeWireEqualiser {
public:
    PipeWireEqualiser();
    ~PipeWireEqualiser();
    PipeWireEqualiser(const PipeWireEqualiser&) = delete;
    PipeWireEqualiser& operator=(const PipeWireEqualiser&) = delete;

    EqualiserState Open(const EqualiserTarget& target);
    void Close();
    // Applies the gains to the running filters; false when the filters are not running.
    bool SetGains(const EqualiserGains& gains);

    EqualiserState State() const { return m_state; }
    // The server's words for the last failure.
    const std::string& Error() const { return m_error; }
    // The node name of the equaliser's sink, which players choose to be heard through it.
    const std::string& SinkName() const { return m_sinkName; }

    struct Graph;  // the connection, defined where PipeWire's headers are

private:
    EqualiserState Fail(EqualiserState state, std::string error);

    std::unique_ptr<Graph> m_graph;
    EqualiserState m_state = EqualiserState::NotStarted;
    std::string m_error;
    std::string m_sinkName;
};

}  // namespace vestra::audio
