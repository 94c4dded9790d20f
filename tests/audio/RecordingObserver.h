// SPDX-License-Identifier: GPL-2.0-or-later
// Keeps the frames an audio capture delivers, for a test thread to look at.
#pragma once

#include <mutex>
#include <vector>

#include "audio/AudioFrames.h"

namespace vestra::test {

class RecordingObserver : public audio::AudioFrameObserver {
public:
    void OnLevelFrame(std::span<const int32_t> frame) override {
        std::lock_guard lock(m_mutex);
        m_levels.emplace_back(frame.begin(), frame.end());
    }
    void OnBandFrame(std::span<const int32_t> bands) override {
        std::lock_guard lock(m_mutex);
        m_bands.emplace_back(bands.begin(), bands.end());
    }
    void OnCaptureState(audio::CaptureState state) override {
        std::lock_guard lock(m_mutex);
        m_states.push_back(state);
    }

    // Takes the frames so far and starts a new collection.
    std::vector<std::vector<int32_t>> TakeBands() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_bands, {});
    }
    std::vector<std::vector<int32_t>> TakeLevels() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_levels, {});
    }
    size_t BandCount() {
        std::lock_guard lock(m_mutex);
        return m_bands.size();
    }
    std::vector<audio::CaptureState> States() {
        std::lock_guard lock(m_mutex);
        return m_states;
    }

private:
    std::mutex m_mutex;
    std::vector<std::vector<int32_t>> m_levels;
    std::vector<std::vector<int32_t>> m_bands;
    std::vector<audio::CaptureState> m_states;
};

}  // namespace vestra::test
