// SPDX-License-Identifier: GPL-2.0-or-later
// Cost of the host-computed lighting: one generator step, and the lighting thread's CPU share.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "lighting/KeyboardEffects.h"
#include "lighting/LightingThread.h"

namespace vestra {
namespace {

// Builds the settings record for one keyboard effect at the given mode and speed. Brightness,
// direction and multi-colour are fixed, so runs differ only in mode and speed.
profile::LightInfoRecord Light(uint8_t mode, uint8_t speed) {
    profile::LightInfoRecord light{};
    light.mode = mode;
    light.brightness = 4;
    light.speed = speed;
    light.direction = 1;
    light.multiColor = 1;
    return light;
}

// Each iteration advances the clock by 4 ms and computes one frame into the key buffer. A key
// press lands whenever the clock is a multiple of 64 before the step, that is every 16 steps, on
// key now % kKeysOnGrid, so modes that react to keys have something to draw.
void BM_GeneratorStep(benchmark::State& state) {
    const auto mode = static_cast<uint8_t>(state.range(0));
    KeyboardEffects effects(1);
    effects.SelectMode(mode);
    std::vector<KeyColour> keys(kKeyPositions);
    const profile::LightInfoRecord light = Light(mode, 4);
    uint64_t now = 0;
    for (auto _ : state) {
        if (now % 64 == 0)
            effects.OnKeyHit(static_cast<uint8_t>(now % kKeysOnGrid), KeyAction::Press);
        effects.Step(light, now += 4, keys);
        benchmark::DoNotOptimize(keys.data());
    }
}
BENCHMARK(BM_GeneratorStep)
    ->ArgName("mode")
    ->Arg(kModeHorizontalWave)
    ->Arg(kModeSpectrum)
    ->Arg(kModeReactiveHueSpread)
    ->Arg(kModeSparkle)
    ->Arg(kModeRipple)
    ->Arg(kModeAudio);

// The host reports an open channel, lighting not held and fixed settings. Its counters are atomics
// because the lighting thread writes them and the benchmark thread reads them.
class BenchHost : public LightingHost {
public:
    explicit BenchHost(uint8_t mode, uint8_t speed) : m_light(Light(mode, speed)) {}
    bool IsChannelOpen() const override { return true; }
    bool IsLightingHeld() const override { return false; }
    profile::LightInfoRecord CurrentLightInfo() const override { return m_light; }
    void OnFrameReady() override {
        // Runs on the lighting thread, so this is that thread's own CPU time.
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        // The value is overwritten, not added to: what is kept is the thread CPU clock at the
        // latest frame.
        m_threadCpuNs = now.tv_sec * 1'000'000'000LL + now.tv_nsec;
        ++m_frames;
    }

    std::atomic<long long> m_threadCpuNs{0};
    std::atomic<long> m_frames{0};

private:
    profile::LightInfoRecord m_light;
};

// Returns user plus system CPU time of the whole process. The microsecond parts are summed before
// dividing, so 300000 and 400000 microseconds add to 0.7 s.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One keyboard lighting thread animating for a real 10 s at speed 4 (a step every 4 ms), with
// an animated per-key overlay on a few keys when the second argument is 1. The main thread
// sleeps meanwhile, so the process CPU time is the lighting thread's.
void BM_LightingThreadCpu(benchmark::State& state) {
    const auto seconds = static_cast<int>(state.range(0));
    const bool withOverlay = state.range(1) != 0;
    for (auto _ : state) {
        BenchHost host(kModeHorizontalWave, 4);
        KeyColourBuffer colours(kKeyPositions);
        KeyboardEffects effects(1);
        PerKeyOverlay overlay;
        GameEffect game;
        std::mutex effectLock;
        if (withOverlay) {
            // Ten keys, at indices 0, 10, ..., 90, get a breathing effect at brightness 4 and the
            // rest stay value-initialised; this needs kKeyPositions above 90.
            std::vector<profile::LightListEntry> entries(kKeyPositions);
            for (int i = 0; i < 10; ++i) {
                entries[i * 10].mode = static_cast<uint8_t>(PerKeyEffect::Breathing);
                entries[i * 10].present = 1;
                entries[i * 10].brightness = 4;
            }
            overlay.Load(entries, SteadyClock::Instance().NowMs());
        }
        // The thread is built on the buffers, generators and lock declared above, which live until
        // the iteration ends, after Stop.
        LightingThread thread(host, {colours, effects, overlay, game, effectLock});
        const double cpuBefore = ProcessCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        thread.Start();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        thread.Stop();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        const double cpu = ProcessCpuSeconds() - cpuBefore;
        // Results are percentages of one core over the measured wall time; for example, 0.2 s of
        // CPU over 10 s gives 2.
        state.counters["process_cpu_percent"] = 100.0 * cpu / wall;
        state.counters["thread_cpu_percent"] = 100.0 * (host.m_threadCpuNs / 1e9) / wall;
        state.counters["frames_per_second"] = host.m_frames / wall;
    }
}
// One iteration per case is enough, since one already runs for the whole requested 10 s. Real time
// is used because the main thread only sleeps.
BENCHMARK(BM_LightingThreadCpu)
    ->Args({10, 0})
    ->Args({10, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace vestra

BENCHMARK_MAIN();
