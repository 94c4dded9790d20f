// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio/AudioAnalyser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vestra::audio {

namespace {

// Band strengths at or below -60 dBFS read 0, and the range from here up to 0 dBFS maps linearly
// onto 0 to kBandFullScale.
constexpr double kFloorDb = -60.0;

// In-place radix-2 FFT over kSpectrumSize values kept as separate real and imaginary parts (a
// butterfly on packed complex floats stalls on every load), twiddles worked out once.
class Fft {
public:
    using Values = std::array<float, AudioAnalyser::kSpectrumSize>;

    // Only half the twiddles are kept because every butterfly index k*stride stays below N/2.
    // Twiddle k is e^(-2πik/N); k=256 with N=1024 gives angle -π/2, so cos 0 and sin -1.
    Fft() {
        for (size_t k = 0; k < m_cos.size(); ++k) {
            const double angle =
                -2.0 * std::numbers::pi * static_cast<double>(k) / AudioAnalyser::kSpectrumSize;
            m_cos[k] = static_cast<float>(std::cos(angle));
            m_sin[k] = static_cast<float>(std::sin(angle));
        }
    }

    void Run(Values& re, Values& im) const {
        constexpr size_t n = AudioAnalyser::kSpectrumSize;
        // Bit-reversal permutation: j tracks i with its bits reversed, by a reversed increment
        // that clears the set high bits and then sets the first clear one. Swapping only when i<j
        // swaps each pair once; for n=8, i=1 gives j=4 and i=3 gives j=6.
        for (size_t i = 1, j = 0; i < n; ++i) {
            size_t bit = n >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) {
                std::swap(re[i], re[j]);
                std::swap(im[i], im[j]);
            }
        }
        // Stages of doubling length; k*stride picks e^(-2πik/length) from the N-point table. At
        // length 2 the stride is 512 and only k=0, factor 1, occurs.
        for (size_t length = 2; length <= n; length <<= 1) {
            const size_t half = length / 2;
            const size_t stride = n / length;
            for (size_t start = 0; start < n; start += length) {
                for (size_t k = 0; k < half; ++k) {
                    const size_t a = start + k;
                    const size_t b = a + half;
                    const float wr = m_cos[k * stride];
                    const float wi = m_sin[k * stride];
                    // The odd element times the twiddle; b must be written from a's old value
                    // before a is overwritten, which is why a is updated last.
                    const float oddRe = re[b] * wr - im[b] * wi;
                    const float oddIm = re[b] * wi + im[b] * wr;
                    re[b] = re[a] - oddRe;
                    im[b] = im[a] - oddIm;
                    re[a] += oddRe;
                    im[a] += oddIm;
                }
            }
        }
    }

private:
    std::array<float, AudioAnalyser::kSpectrumSize / 2> m_cos{};
    std::array<float, AudioAnalyser::kSpectrumSize / 2> m_sin{};
};

}  // namespace

// Periodic Hann window: 0 at i=0, 1 at i=N/2.
AudioAnalyser::AudioAnalyser(AudioFrameObserver& observer) : m_observer(observer) {
    for (size_t i = 0; i < kSpectrumSize; ++i) {
        m_window[i] = static_cast<float>(
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kSpectrumSize));
    }
}

void AudioAnalyser::Reset() {
    // Zeroing the ring keeps old sound out of the next spectrum, and clearing m_pending makes the
    // next frames wait for 500 new samples.
    m_history.fill(0.0f);
    m_next = 0;
    m_pending = 0;
}

void AudioAnalyser::Feed(std::span<const float> samples) {
    for (float sample : samples) {
        // Clamping keeps every level value within ±kLevelFullScale.
        m_history[m_next] = std::clamp(sample, -1.0f, 1.0f);
        m_next = (m_next + 1) % kSpectrumSize;
        // Frames come every 500 samples while the spectrum spans 1024, so consecutive spectra
        // share 524 samples; until 1024 have arrived, the older part is zeros.
        if (++m_pending == kLevelFrameSize) {
            m_pending = 0;
            EmitFrames();
        }
    }
}

void AudioAnalyser::EmitFrames() {
    std::array<int32_t, kLevelFrameSize> level{};
    // m_next is one past the newest sample, so this is the oldest of the last 500. With
    // m_next=100: (100+1024-500)%1024 = 624, and the frame covers 624..1023 then 0..99.
    const size_t first = (m_next + kSpectrumSize - kLevelFrameSize) % kSpectrumSize;
    for (size_t i = 0; i < kLevelFrameSize; ++i) {
        level[i] = static_cast<int32_t>(
            std::lround(m_history[(first + i) % kSpectrumSize] * kLevelFullScale));
    }
    m_observer.OnLevelFrame(level);

    for (size_t i = 0; i < kSpectrumSize; ++i) {
        // Starting at m_next puts the samples oldest first, so the window is applied in time
        // order.
        m_re[i] = m_history[(m_next + i) % kSpectrumSize] * m_window[i];
        m_im[i] = 0.0f;
    }
    // A function-local static, built once on the first frame and shared by every analyser.
    static const Fft fft;
    fft.Run(m_re, m_im);
    std::array<int32_t, kBandCount> bands{};
    // 48000/1024 gives 46.875 Hz per bin.
    constexpr double kHzPerBin = double(kSampleRate) / kSpectrumSize;
    for (size_t band = 0; band < kBandCount; ++band) {
        // Band 0: ceil(30/46.875)=1 and ceil(120/46.875)=3, so bins 1 and 2. Band 5 ends at
        // ceil(16000/46.875)=342. The cap at N/2 keeps the Nyquist bin and the mirrored half out.
        const auto firstBin = static_cast<size_t>(std::ceil(kBandEdges[band] / kHzPerBin));
        const auto endBin = std::min(
            static_cast<size_t>(std::ceil(kBandEdges[band + 1] / kHzPerBin)), kSpectrumSize / 2);
        double power = 0.0;
        for (size_t bin = firstBin; bin < endBin; ++bin) {
            power += double(m_re[bin]) * m_re[bin] + double(m_im[bin]) * m_im[bin];
        }
        // A sine of amplitude A puts A² N² × 3/32 into the positive half of a Hann-windowed
        // spectrum: this gives back A.
        const double amplitude = std::sqrt(power * 32.0 / 3.0) / kSpectrumSize;
        // A band with no power keeps 0 and skips the log of zero.
        if (amplitude <= 0.0) continue;
        const double db = std::clamp(20.0 * std::log10(amplitude), kFloorDb, 0.0);
        // -30 dB gives (30/60)×2000 = 1000; 0 dB gives 2000.
        bands[band] =
            static_cast<int32_t>(std::lround((db - kFloorDb) / -kFloorDb * kBandFullScale));
    }
    // Both frames reach the observer from within Feed, the level frame first.
    m_observer.OnBandFrame(bands);
}

}  // namespace vestra::audio
