// SPDX-License-Identifier: GPL-2.0-or-later
// Records what the computer plays (the default sink's monitor, through the PulseAudio protocol,
// which PipeWire's pulse server speaks too) and turns it into audio lighting frames.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

#include "audio/AudioAnalyser.h"
#include "audio/AudioFrames.h"
#include "audio/PacedPulseLoop.h"

struct pa_context;
struct pa_stream;
struct pa_server_info;

namespace vestra::audio {

class SinkMonitorCapture {
public:
    // About 10 ms of sound per message, and never more than 40 ms held: older sound is dropped.
    static constexpr int kFragmentMs = 10;
    static constexpr int kMaxHeldMs = 40;
    // What came is read at most this often: a server sends as little as each few milliseconds
    // the sink plays, and one wake per message cost more than the frames it made.
    static constexpr std::chrono::milliseconds kReadPace{20};

    // server: a server address such as "unix:/run/user/1000/pulse/native"; empty for the
    // user's own server. The observer hears frames and state changes on the capture's thread.
    explicit SinkMonitorCapture(AudioFrameObserver& observer, std::string server = {});
    ~SinkMonitorCapture();
    SinkMonitorCapture(const SinkMonitorCapture&) = delete;
    SinkMonitorCapture& operator=(const SinkMonitorCapture&) = delete;

    // Starts recording; returns at once. Connects first when needed (again after a failure);
    // with no server the state becomes Unavailable without waiting.
    void Start();
    // Corks the recording: nothing is read and the sink may suspend.
    void Stop();
    CaptureState State() const { return m_state; }

private:
    static void OnContextState(pa_context* context, void* self);
    static void OnServerInfo(pa_context* context, const pa_server_info* info, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnRead(pa_stream* stream, size_t bytes, void* self);

    void Connect();
    void Disconnect();
    void OpenStream();
    void CloseStream();
    void SetState(CaptureState state);

    AudioFrameObserver& m_observer;
    std::string m_server;
    AudioAnalyser m_analyser;
    PacedPulseLoop m_loop{kReadPace};
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    std::string m_defaultSink;
    bool m_wanted = false;  // under the loop's lock
    std::atomic<CaptureState> m_state = CaptureState::Stopped;
};

}  // namespace vestra::audio
