// SPDX-License-Identifier: GPL-2.0-or-later
// The built-in capture against a private PulseAudio server: what plays into the default sink
// comes back as frames, silence as zeros; without a server the capture says so at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>
#include <thread>

#include "RecordingObserver.h"
#include "audio/SinkMonitorCapture.h"
#include "support/PrivateSoundServer.h"

namespace vestra::audio {
namespace {

using namespace std::chrono_literals;
using test::PrivateSoundServer;

// Polls every 5 ms until the condition holds or the limit passes; the last call of done() decides,
// so a condition that becomes true at the deadline still counts.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    return done();
}

// Builds seconds * kRate float samples of a sine at hz, at the server's own rate, so they can be
// played as they are.
std::vector<float> Sine(double hz, float amplitude, double seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * PrivateSoundServer::kRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i /
                                                             PrivateSoundServer::kRate));
    }
    return samples;
}

TEST(SinkMonitorCaptureTest, ATonePeaksInItsBandAndSilenceGivesZeros) {
    PrivateSoundServer server;
    // An empty address means the private server did not start, and Error says why.
    ASSERT_FALSE(server.Address().empty()) << server.Error();
    test::RecordingObserver observer;
    SinkMonitorCapture capture(observer, server.Address());
    capture.Start();
    // Start returns before the stream runs, so the state is polled until it is Running.
    ASSERT_TRUE(WaitFor([&] { return capture.State() == CaptureState::Running; }, 5s))
        << "state " << static_cast<int>(capture.State());

    // A 1000 Hz tone at amplitude 0.5 for 0.8 s; Play gives the player's pid, which is above 0
    // only when it started.
    const pid_t player = server.Play("sine", Sine(1000, 0.5f, 0.8));
    ASSERT_GT(player, 0);
    bool played = false;
    bool finished = false;
    // finished keeps the first true answer, so WaitFor's last check does not ask Finished about
    // the same player again.
    ASSERT_TRUE(WaitFor(
        [&] { return finished || (finished = PrivateSoundServer::Finished(player, played)); },
        10s));
    ASSERT_TRUE(played) << "pacat could not play into the test server";

    // Takes each band's highest value over all frames; the tone must peak in band 3, above 1500.
    std::vector<int32_t> peaks(kBandCount, 0);
    for (const auto& bands : observer.TakeBands()) {
        for (size_t i = 0; i < kBandCount; ++i) peaks[i] = std::max(peaks[i], bands[i]);
    }
    EXPECT_EQ(std::max_element(peaks.begin(), peaks.end()) - peaks.begin(), 3)
        << "band peaks " << testing::PrintToString(peaks);
    EXPECT_GT(peaks[3], 1500);

    // The sink plays silence once the tone is over.
    std::this_thread::sleep_for(300ms);
    // Drops the frames taken while the tone died away, so only silence is checked below.
    observer.TakeBands();
    observer.TakeLevels();
    // At least 10 new band frames, each all zeros, and every level frame also all zeros.
    ASSERT_TRUE(WaitFor([&] { return observer.BandCount() >= 10; }, 5s));
    for (const auto& bands : observer.TakeBands()) {
        EXPECT_EQ(bands, std::vector<int32_t>(kBandCount, 0));
    }
    for (const auto& levels : observer.TakeLevels()) {
        EXPECT_EQ(levels, std::vector<int32_t>(kLevelFrameSize, 0));
    }

    // Corked: no frames, until started again.
    capture.Stop();
    // Stop reports Stopped at once; frames already under way may still arrive, so the first 100 ms
    // are drained before the count is checked.
    EXPECT_EQ(capture.State(), CaptureState::Stopped);
    std::this_thread::sleep_for(100ms);
    observer.TakeBands();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(observer.BandCount(), 0u);
    capture.Start();
    // After Start the frames flow again.
    EXPECT_TRUE(WaitFor([&] { return observer.BandCount() >= 3; }, 5s));
}

TEST(SinkMonitorCaptureTest, WithoutAServerItReportsUnavailable) {
    test::RecordingObserver observer;
    // A socket path that does not exist: the capture's only state report is Unavailable, and it
    // sends no frames.
    SinkMonitorCapture capture(observer, "unix:/nonexistent/vestra-test/native");
    capture.Start();
    EXPECT_TRUE(WaitFor([&] { return capture.State() == CaptureState::Unavailable; }, 5s));
    EXPECT_EQ(observer.States(), std::vector<CaptureState>{CaptureState::Unavailable});
    EXPECT_EQ(observer.BandCount(), 0u);
}

}  // namespace
}  // namespace vestra::audio
