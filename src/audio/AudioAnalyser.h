// SPDX-License-Identifier: GPL-2.0-or-later
// Makes the companion's frames from mono samples: every 500 samples a level frame (the samples
// themselves) and a band frame (six band strengths from a spectrum of the last 1024 samples).
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "audio/AudioFrames.h"

namespace vestra::audio {

class AudioAnalyser {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr size_t kSpectrumSize = 1024;
    // Band edges in Hz: band i spans kBandEdges[i] to kBandEdges[i + 1]; band 3 holds 1 kHz.
    static constexpr std::array<int, kBandCount + 1> kBandEdges = {30,   120,  350,  700,
                                                                   1400, 5000, 16000};

    explicit AudioAnalyser(AudioFrameObserver& observer);

    // Samples between -1 and 1 at kSampleRate.
    void Feed(std::span<const float> samples);
    // Forgets the sound so far (after a pause nothing old reaches a frame).
    void Reset();

private:
    void EmitFrames();

    AudioFrameObserver& m_observer;
    std::array<float, kSpectrumSize> m_history{};  // ring of the last samples
    size_t m_next = 0;                             // where the next sample goes
    size_t m_pending = 0;                          // samples since the last frame
    std::array<float, kSpectrumSize> m_window{};
    std::array<float, kSpectrumSize> m_re{};  // the spectrum being worked out
    std::array<float, kSpectrumSize> m_im{};
};

}  // namespace vestra::audio
