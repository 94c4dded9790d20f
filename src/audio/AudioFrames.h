// SPDX-License-Identifier: GPL-2.0-or-later
// The frames of the audio lighting: what the audio-capture companion sends and the built-in
// capture makes, and who takes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vestra::audio {

// A level frame: consecutive samples of the sound, a full-scale sample being 1000, so that two
// samples differ by at most 2000.
inline constexpr size_t kLevelFrameSize = 500;
inline constexpr int32_t kLevelFullScale = 1000;
// A band frame: the strength of six frequency bands, 0 (silent, or below -60 dBFS) to 2000
// (full scale).
inline constexpr size_t kBandCount = 6;
inline constexpr int32_t kBandFullScale = 2000;

enum class CaptureState {
    Stopped,      // not asked to record (or corked)
    Running,      // frames come
    Unavailable,  // no sound server, or it refused the recording
};

// Called on the capture's own thread.
class AudioFrameObserver {
public:
    virtual ~AudioFrameObserver() = default;
    virtual void OnLevelFrame(std::span<const int32_t> frame) = 0;
    virtual void OnBandFrame(std::span<const int32_t> bands) = 0;
    virtual void OnCaptureState(CaptureState /*state*/) {}
};

}  // namespace vestra::audio
