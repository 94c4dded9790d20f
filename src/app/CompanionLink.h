// SPDX-License-Identifier: GPL-2.0-or-later
// The main window's side of the desktop: companion programs on the session bus (lighting
// ownership, the identity report, update status, game events, the audio companion), sleep and
// wake-up from logind, and the built-in audio capture that stands in for the companion while a
// keyboard shows the audio lighting.
#pragma once

#include <QObject>
#include <QTimer>

#include "audio/AudioFrameReducer.h"
#include "audio/AudioFrames.h"
#include "audio/SinkMonitorCapture.h"
#include "bus/CompanionBus.h"
#include "bus/CompanionHost.h"
#include "bus/SleepWatcher.h"

namespace vestra::app {

class CMainWnd;

class CompanionLink : public QObject, public bus::CompanionHost, private audio::AudioFrameObserver {
    Q_OBJECT
public:
    // How long a game's event shows on the keyboards.
    static constexpr int kGameEventMs = 5000;

    explicit CompanionLink(CMainWnd& window,
                           QDBusConnection connection = QDBusConnection::sessionBus(),
                           QDBusConnection system = QDBusConnection::systemBus());
    ~CompanionLink() override;

    // Joins the session bus and listens for sleep (without the buses the program runs on), and
    // starts watching for the audio lighting.
    void Start();
    bus::CompanionBus& Bus() { return m_bus; }

    // bus::CompanionHost, on the window's thread.
    bus::LightControl CurrentLightControl() const override;
    void SetLightControl(bus::LightControl control) override;
    std::vector<bus::DeviceIdentity> DeviceIdentities() const override;
    void OnUpdateStatus(uint32_t wParam, uint32_t lParam) override;
    bool IsAwake() const override { return m_sleep.IsAwake(); }
    void OnGameEvent(bus::GameEventKind event) override;
    void OnAudioLevelFrame(std::span<const int32_t> frame) override;
    void OnAudioBandFrame(std::span<const int32_t> bands) override;
    void OnAudioCompanionGone() override;

private:
    // audio::AudioFrameObserver, on the capture's thread: handed to the window's thread.
    void OnLevelFrame(std::span<const int32_t> frame) override;
    void OnBandFrame(std::span<const int32_t> bands) override;
    // No sound server: the lighting panels say why the audio modes stay dark.
    void OnCaptureState(audio::CaptureState state) override;

    // Sleep: every device is told the host no longer drives the lighting (nothing is sent);
    // wake-up: told the lighting owner flag again (a keyboard is sent it when on).
    void OnSuspending();
    void OnResumed();
    void EndGameEvent();

    // Records only while a device shows the audio lighting and no companion sends frames.
    void UpdateCapture();
    void FeedLevels(std::span<const int32_t> levels);
    void FeedBands(std::span<const int32_t> bands);

    CMainWnd& m_window;
    bus::CompanionBus m_bus;
    bus::SleepWatcher m_sleep;
    QTimer m_gameEventEnd;
    audio::AudioFrameReducer m_reducer;
    bool m_companionSends = false;
    bool m_capturing = false;
    audio::SinkMonitorCapture m_capture;  // last: it stops before the rest goes
};

}  // namespace vestra::app
