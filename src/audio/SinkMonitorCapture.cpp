// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio/SinkMonitorCapture.h"

#include <pulse/pulseaudio.h>

#include <mutex>
#include <utility>

#include "platform/DebugLog.h"

namespace vestra::audio {

namespace {

// Mono 32-bit floats in the machine's byte order at the analyser's rate; OnRead relies on this
// when it reads the data as floats and BytesFor when it sizes the buffer.
constexpr pa_sample_spec kSampleSpec = {PA_SAMPLE_FLOAT32NE, AudioAnalyser::kSampleRate, 1};
constexpr const char* kMonitor = "@DEFAULT_MONITOR@";

uint32_t BytesFor(int ms) {
    // The division by 1000 comes first, so a rate that is not a multiple of 1000 loses its
    // remainder; were the rate 48000, 10 ms would give 48 * 10 * 4 = 1920 bytes.
    return static_cast<uint32_t>(AudioAnalyser::kSampleRate / 1000 * ms * sizeof(float));
}

// Operations whose end nobody waits for; a failed request gives none.
void Forget(pa_operation* operation) {
    // Dropping the reference does not cancel the operation; it still runs, and its callback, if it
    // has one, is still called.
    if (operation) pa_operation_unref(operation);
}

}  // namespace

SinkMonitorCapture::SinkMonitorCapture(AudioFrameObserver& observer, std::string server)
    : m_observer(observer), m_server(std::move(server)), m_analyser(observer) {}

SinkMonitorCapture::~SinkMonitorCapture() {
    // A null API means the loop never started and nothing was connected.
    if (!m_loop.Api()) return;
    {
        std::lock_guard lock(m_loop.Lock());
        // The loop is stopped only once the lock is released, after the context and stream are
        // gone.
        Disconnect();
    }
    m_loop.Stop();
}

void SinkMonitorCapture::Start() {
    if (!m_loop.Start()) {
        // With no loop nothing is connected, so a later Start tries again.
        SetState(CaptureState::Unavailable);
        return;
    }
    std::lock_guard lock(m_loop.Lock());
    m_wanted = true;
    // A context that exists but whose stream is not ready yet is left alone: OnStreamState reads
    // m_wanted when the stream becomes ready and uncorks it then.
    if (!m_context) {
        Connect();
    } else if (m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY) {
        // The analyser is reset so that sound from before a Stop is not mixed into the new frames.
        m_analyser.Reset();
        Forget(pa_stream_cork(m_stream, 0, nullptr, nullptr));
        SetState(CaptureState::Running);
    }
}

void SinkMonitorCapture::Stop() {
    // Stop before any successful Start does nothing.
    if (!m_loop.Api()) return;
    std::lock_guard lock(m_loop.Lock());
    m_wanted = false;
    if (m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY) {
        Forget(pa_stream_cork(m_stream, 1, nullptr, nullptr));
    }
    // Only Running turns into Stopped, so an Unavailable capture stays Unavailable.
    if (m_state == CaptureState::Running) SetState(CaptureState::Stopped);
}

void SinkMonitorCapture::SetState(CaptureState state) {
    // The observer hears only real changes, on whichever thread set the state.
    if (m_state.exchange(state) != state) m_observer.OnCaptureState(state);
}

// --- On the loop's thread, or under its lock. ---

void SinkMonitorCapture::Connect() {
    m_context = pa_context_new(m_loop.Api(), "Vestra");
    if (!m_context) {
        SetState(CaptureState::Unavailable);
        return;
    }
    pa_context_set_state_callback(m_context, &SinkMonitorCapture::OnContextState, this);
    // No autospawn: a computer without a sound server has no audio lighting, and starting one
    // behind the user's back would be worse.
    if (pa_context_connect(m_context, m_server.empty() ? nullptr : m_server.c_str(),
                           PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        // Disconnect frees the context, so the next Start calls Connect again.
        Disconnect();
        SetState(CaptureState::Unavailable);
    }
}

void SinkMonitorCapture::Disconnect() {
    CloseStream();
    if (!m_context) return;
    // The callbacks are cleared first so that the disconnect's own state change does not call
    // OnContextState, which would Disconnect again.
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

void SinkMonitorCapture::OnContextState(pa_context* context, void* self) {
    auto& capture = *static_cast<SinkMonitorCapture*>(self);
    switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            // A new default sink means a new monitor to record.
            pa_context_set_subscribe_callback(
                context,
                [](pa_context* server, pa_subscription_event_type_t, uint32_t, void* capture) {
                    Forget(pa_context_get_server_info(server, &SinkMonitorCapture::OnServerInfo,
                                                      capture));
                },
                self);
            // Only server events are subscribed to, a change of default sink among them; each one
            // fetches the server info again.
            Forget(pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr));
            Forget(pa_context_get_server_info(context, &SinkMonitorCapture::OnServerInfo, self));
            // The stream is opened at once and does not wait for the server info; it records the
            // monitor of whatever is the default sink when it connects.
            capture.OpenStream();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            DebugLog::Write(std::string("audio capture: no sound server (") +
                            pa_strerror(pa_context_errno(context)) + ")");
            // Clearing the context lets the next Start connect again.
            capture.Disconnect();
            capture.SetState(CaptureState::Unavailable);
            break;
        default:
            break;
    }
}

void SinkMonitorCapture::OnServerInfo(pa_context* /*context*/, const pa_server_info* info,
                                      void* self) {
    auto& capture = *static_cast<SinkMonitorCapture*>(self);
    const std::string sink = info && info->default_sink_name ? info->default_sink_name : "";
    // The first answer only records the name, because m_defaultSink starts empty; later, a move
    // from one sink to another, or to none, counts as a change.
    const bool changed = !capture.m_defaultSink.empty() && sink != capture.m_defaultSink;
    capture.m_defaultSink = sink;
    if (changed && capture.m_stream) {
        capture.CloseStream();
        // Reopening records from "@DEFAULT_MONITOR@" again, which now resolves to the new default
        // sink's monitor.
        capture.OpenStream();
    }
}

void SinkMonitorCapture::OpenStream() {
    m_stream = pa_stream_new(m_context, "Vestra audio lighting", &kSampleSpec, nullptr);
    if (!m_stream) {
        SetState(CaptureState::Unavailable);
        return;
    }
    pa_stream_set_state_callback(m_stream, &SinkMonitorCapture::OnStreamState, this);
    pa_stream_set_read_callback(m_stream, &SinkMonitorCapture::OnRead, this);
    pa_buffer_attr buffer{};
    // At most 40 ms are held, delivered about 10 ms at a time; the playback fields are -1, which
    // leaves them to the server.
    buffer.maxlength = BytesFor(kMaxHeldMs);
    buffer.fragsize = BytesFor(kFragmentMs);
    buffer.tlength = buffer.prebuf = buffer.minreq = static_cast<uint32_t>(-1);
    // Corked while nobody wants it; not keeping the sink awake for a light show.
    auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY |
                                                PA_STREAM_DONT_INHIBIT_AUTO_SUSPEND |
                                                (m_wanted ? 0 : PA_STREAM_START_CORKED));
    if (pa_stream_connect_record(m_stream, kMonitor, &buffer, flags) < 0) {
        CloseStream();
        SetState(CaptureState::Unavailable);
    }
}

void SinkMonitorCapture::CloseStream() {
    if (!m_stream) return;
    // The callbacks are cleared before the disconnect so that no state change reaches this object
    // during teardown.
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    pa_stream_set_read_callback(m_stream, nullptr, nullptr);
    pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    m_stream = nullptr;
}

void SinkMonitorCapture::OnStreamState(pa_stream* stream, void* self) {
    auto& capture = *static_cast<SinkMonitorCapture*>(self);
    switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            // Started or stopped while the stream was being set up.
            Forget(pa_stream_cork(stream, capture.m_wanted ? 0 : 1, nullptr, nullptr));
            capture.m_analyser.Reset();
            capture.SetState(capture.m_wanted ? CaptureState::Running : CaptureState::Stopped);
            break;
        case PA_STREAM_FAILED:
            DebugLog::Write(std::string("audio capture: the monitor refused the recording (") +
                            pa_strerror(pa_context_errno(capture.m_context)) + ")");
            capture.CloseStream();
            capture.SetState(CaptureState::Unavailable);
            break;
        default:
            break;
    }
}

void SinkMonitorCapture::OnRead(pa_stream* stream, size_t /*bytes*/, void* self) {
    auto& capture = *static_cast<SinkMonitorCapture*>(self);
    const void* data = nullptr;
    size_t length = 0;
    // One wake drains every fragment that has arrived, which is what lets the loop read only once
    // per kReadPace.
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &length) == 0) {
        // A length of zero means nothing is buffered, and there is nothing to drop.
        if (length == 0) break;
        // A hole (data null) is sound that was dropped: it counts as nothing.
        if (data && capture.m_wanted) {
            capture.m_analyser.Feed(
                std::span(static_cast<const float*>(data), length / sizeof(float)));
        }
        // Each fragment is dropped whether it was fed, a hole, or not wanted, so the buffer never
        // fills up.
        pa_stream_drop(stream);
    }
}

}  // namespace vestra::audio
