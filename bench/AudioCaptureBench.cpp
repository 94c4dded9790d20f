// SPDX-License-Identifier: GPL-2.0-or-later
// The audio lighting's own capture as it runs for a user: CPU of recording the default sink's
// monitor and reducing its frames while music-like sound plays, and the delay from a sound
// leaving the sink to the first band frame that shows it. Runs against a private PulseAudio
// server with a null sink; plays through a low-latency playback stream of its own.
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

#include "audio/AudioFrameReducer.h"
#include "audio/SinkMonitorCapture.h"
#include "support/PrivateSoundServer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using vestra::test::PrivateSoundServer;

constexpr int kRate = PrivateSoundServer::kRate;
constexpr int kChunk = kRate / 200;  // 5 ms of sound per write
constexpr int kLoadSeconds = 20;
constexpr int kDelayRuns = 20;

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Reduces every frame as the program does and notes when sound first shows in a band frame.
class Consumer : public vestra::audio::AudioFrameObserver {
public:
    void OnLevelFrame(std::span<const int32_t> frame) override { m_reducer.OnLevelFrame(frame); }
    void OnBandFrame(std::span<const int32_t> bands) override {
        m_reducer.OnBandFrame(bands);
        if (std::any_of(bands.begin(), bands.end(), [](int32_t band) { return band > 600; }) &&
            !m_heard.exchange(true)) {
            m_heardAt = Clock::now();
        }
    }
    void Listen() { m_heard = false; }
    bool Heard() const { return m_heard; }
    Clock::time_point HeardAt() const { return m_heardAt; }

private:
    vestra::audio::AudioFrameReducer m_reducer{[](std::span<const int32_t>) {},
                                               [](std::span<const int32_t>) {}};
    std::atomic<bool> m_heard = false;
    Clock::time_point m_heardAt;
};

class Player {
public:
    explicit Player(const std::string& server) {
        const pa_sample_spec spec = {PA_SAMPLE_FLOAT32NE, kRate, 1};
        pa_buffer_attr buffer{};
        buffer.maxlength = buffer.prebuf = buffer.minreq = static_cast<uint32_t>(-1);
        buffer.tlength = kChunk * 2 * sizeof(float);
        m_stream = pa_simple_new(server.c_str(), "bench", PA_STREAM_PLAYBACK, nullptr, "bench",
                                 &spec, nullptr, &buffer, nullptr);
    }
    ~Player() {
        if (m_stream) pa_simple_free(m_stream);
    }
    bool Ok() const { return m_stream != nullptr; }
    // Plays one chunk; blocks about as long as it lasts.
    void Write(const std::vector<float>& chunk) {
        pa_simple_write(m_stream, chunk.data(), chunk.size() * sizeof(float), nullptr);
    }
    std::chrono::microseconds Latency() {
        return std::chrono::microseconds(pa_simple_get_latency(m_stream, nullptr));
    }

private:
    pa_simple* m_stream = nullptr;
};

std::vector<float> Tone(double hz, size_t offset) {
    std::vector<float> chunk(kChunk);
    for (size_t i = 0; i < chunk.size(); ++i) {
        chunk[i] = 0.5f * float(std::sin(2.0 * std::numbers::pi * hz * double(offset + i) / kRate));
    }
    return chunk;
}

}  // namespace

int main() {
    PrivateSoundServer server;
    if (server.Address().empty()) {
        std::fprintf(stderr, "no sound server: %s\n", server.Error().c_str());
        return 1;
    }
    Consumer consumer;
    vestra::audio::SinkMonitorCapture capture(consumer, server.Address());
    capture.Start();
    for (int i = 0; i < 500 && capture.State() != vestra::audio::CaptureState::Running; ++i)
        std::this_thread::sleep_for(10ms);
    if (capture.State() != vestra::audio::CaptureState::Running) {
        std::fprintf(stderr, "the capture did not start\n");
        return 1;
    }

    // Load: a chord with noise for kLoadSeconds, played by pacat (its own process), so this
    // process's CPU time is the capture's and the reduction's.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    std::vector<float> music;
    for (size_t offset = 0; offset < size_t(kLoadSeconds) * kRate; offset += kChunk) {
        std::vector<float> chunk = Tone(220, offset);
        const std::vector<float> high = Tone(1800, offset);
        for (size_t i = 0; i < chunk.size(); ++i) chunk[i] += high[i] * 0.5f + noise(random);
        music.insert(music.end(), chunk.begin(), chunk.end());
    }
    const double cpuBefore = ProcessCpuSeconds();
    const Clock::time_point wallBefore = Clock::now();
    const pid_t pacat = server.Play("music", music);
    bool played = false;
    while (!PrivateSoundServer::Finished(pacat, played)) std::this_thread::sleep_for(50ms);
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    std::printf("capture + reduction: %.2f %% of one core (%.3f s CPU over %.1f s of music%s)\n",
                100.0 * cpu / wall, cpu, wall, played ? "" : ", pacat FAILED");

    // Delay: silence, then a tone; from the moment the tone leaves the sink (written plus the
    // playback latency at that moment) to the first band frame that shows it.
    Player player(server.Address());
    if (!player.Ok()) {
        std::fprintf(stderr, "playback did not start\n");
        return 1;
    }
    std::vector<double> delays;
    const std::vector<float> silence(kChunk, 0.0f);
    for (int run = 0; run < kDelayRuns; ++run) {
        for (int i = 0; i < 60; ++i) player.Write(silence);  // 300 ms
        consumer.Listen();
        const auto latency = player.Latency();
        const Clock::time_point leaves = Clock::now() + latency;
        size_t offset = 0;
        while (!consumer.Heard() && offset < size_t(kRate)) {
            player.Write(Tone(1000, offset));
            offset += kChunk;
        }
        if (!consumer.Heard()) continue;
        delays.push_back(
            std::chrono::duration<double, std::milli>(consumer.HeardAt() - leaves).count());
    }
    if (delays.empty()) {
        std::fprintf(stderr, "no tone was ever heard\n");
        return 1;
    }
    std::sort(delays.begin(), delays.end());
    std::printf("sound to band frame: median %.1f ms, worst %.1f ms over %zu runs\n",
                delays[delays.size() / 2], delays.back(), delays.size());
    return 0;
}
