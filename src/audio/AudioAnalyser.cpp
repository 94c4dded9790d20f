#include "audio/AudioAnalyser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vestra::audio {

namespace {

constexpr double kFloorDb = -60.0;

// In-place radix-2 FFT; the size is a power of two.
void Fft(std::span<std::complex<float>> data) {
    const size_t n = data.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        const float angle = -2.0f * std::numbers::pi_v<float> / static_cast<float>(length);
        const std::complex<float> step(std::cos(angle), std::sin(angle));
        for (size_t start = 0; start < n; start += length) {
            std::complex<float> twiddle(1.0f, 0.0f);
            for (size_t k = 0; k < length / 2; ++k) {
                const std::complex<float> even = data[start + k];
                const std::complex<float> odd = data[start + k + length / 2] * twiddle;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                twiddle *= step;
            }
        }
    }
}

}  // namespace

AudioAnalyser::AudioAnalyser(AudioFrameObserver& observer) : m_observer(observer) {
    for (size_t i = 0; i < kSpectrumSize; ++i) {
        m_window[i] = static_cast<float>(
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kSpectrumSize));
    }
}

void AudioAnalyser::Reset() {
    m_history.fill(0.0f);
    m_next = 0;
    m_pending = 0;
}

void AudioAnalyser::Feed(std::span<const float> samples) {
    for (float sample : samples) {
        m_history[m_next] = std::clamp(sample, -1.0f, 1.0f);
        m_next = (m_next + 1) % kSpectrumSize;
        if (++m_pending == kLevelFrameSize) {
            m_pending = 0;
            EmitFrames();
        }
    }
}

void AudioAnalyser::EmitFrames() {
    std::array<int32_t, kLevelFrameSize> level{};
    const size_t first = (m_next + kSpectrumSize - kLevelFrameSize) % kSpectrumSize;
    for (size_t i = 0; i < kLevelFrameSize; ++i) {
        level[i] = static_cast<int32_t>(
            std::lround(m_history[(first + i) % kSpectrumSize] * kLevelFullScale));
    }
    m_observer.OnLevelFrame(level);

    for (size_t i = 0; i < kSpectrumSize; ++i) {
        m_spectrum[i] = m_history[(m_next + i) % kSpectrumSize] * m_window[i];
    }
    Fft(m_spectrum);
    std::array<int32_t, kBandCount> bands{};
    constexpr double kHzPerBin = double(kSampleRate) / kSpectrumSize;
    for (size_t band = 0; band < kBandCount; ++band) {
        const auto firstBin = static_cast<size_t>(std::ceil(kBandEdges[band] / kHzPerBin));
        const auto endBin = std::min(
            static_cast<size_t>(std::ceil(kBandEdges[band + 1] / kHzPerBin)), kSpectrumSize / 2);
        double power = 0.0;
        for (size_t bin = firstBin; bin < endBin; ++bin) power += std::norm(m_spectrum[bin]);
        // A sine of amplitude A puts A² N² × 3/32 into the positive half of a Hann-windowed
        // spectrum: this gives back A.
        const double amplitude = std::sqrt(power * 32.0 / 3.0) / kSpectrumSize;
        if (amplitude <= 0.0) continue;
        const double db = std::clamp(20.0 * std::log10(amplitude), kFloorDb, 0.0);
        bands[band] =
            static_cast<int32_t>(std::lround((db - kFloorDb) / -kFloorDb * kBandFullScale));
    }
    m_observer.OnBandFrame(bands);
}

}  // namespace vestra::audio
