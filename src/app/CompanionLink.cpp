// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/CompanionLink.h"

#include <QMetaObject>
#include <utility>
#include <vector>

#include "app/CMainWnd.h"
#include "app/WindowLighting.h"
#include "app/windows/CSetWnd.h"
#include "device/model/CHalvorinKeyboardDevice.h"
#include "hid/DeviceKind.h"
#include "hid/InterfaceTable.h"

namespace vestra::app {

namespace {

// The keyboard light mode that UpdateCapture treats as the audio lighting; it is compared only on
// keyboards.
constexpr uint8_t kAudioLightMode = 29;

}  // namespace

// The reducer's two callbacks pass reduced frames to FeedLevels and FeedBands, which hand them to
// every device. m_capture reports frames back to this object.
CompanionLink::CompanionLink(CMainWnd& window, QDBusConnection connection, QDBusConnection system)
    : m_window(window),
      m_bus(*this, std::move(connection)),
      m_sleep(std::move(system)),
      m_reducer([this](std::span<const int32_t> levels) { FeedLevels(levels); },
                [this](std::span<const int32_t> bands) { FeedBands(bands); }),
      m_capture(*this) {
    connect(&m_window, &CMainWnd::LightOwnerChanged, this, [this](bool owner) {
        // Every change of lighting ownership in the window is announced on the bus as Driving or
        // Released.
        m_bus.AnnounceLightControl(owner ? bus::LightControl::Driving
                                         : bus::LightControl::Released);
    });
    // The capture follows the keyboard's mode whichever way it changes: the lighting panel, a
    // profile, the keyboard's own keys.
    connect(&m_window, &CMainWnd::DeviceLightChanged, this, &CompanionLink::UpdateCapture);
    connect(&m_window.Lighting(), &WindowLighting::AudioStyleColour, this,
            [this](uint8_t red, uint8_t green, uint8_t blue) {
                m_bus.SetAudioStyleColour(red, green, blue);
            });
    connect(&m_sleep, &bus::SleepWatcher::Suspending, this, &CompanionLink::OnSuspending);
    connect(&m_sleep, &bus::SleepWatcher::Resumed, this, &CompanionLink::OnResumed);
    // Single-shot: each new game event restarts the countdown, so an event arriving within
    // kGameEventMs extends the display.
    m_gameEventEnd.setSingleShot(true);
    connect(&m_gameEventEnd, &QTimer::timeout, this, &CompanionLink::EndGameEvent);
}

CompanionLink::~CompanionLink() = default;

void CompanionLink::Start() {
    m_bus.Start();
    // The lighting style is announced once the bus is started. UpdateCapture comes last, so the
    // capture starts if a keyboard already shows the audio mode.
    m_window.Lighting().AnnounceStyle();
    m_sleep.Start();
    UpdateCapture();
}

bus::LightControl CompanionLink::CurrentLightControl() const {
    return m_window.IsLightOwner() ? bus::LightControl::Driving : bus::LightControl::Released;
}

void CompanionLink::SetLightControl(bus::LightControl control) {
    m_window.SetLightOwner(control == bus::LightControl::Driving);
}

std::vector<bus::DeviceIdentity> CompanionLink::DeviceIdentities() const {
    std::vector<bus::DeviceIdentity> rows;
    for (const hid::DeviceKindRow& row : hid::DeviceKinds()) {
        const int tableRow = hid::ConfigurationRowOf(row.productCode);
        // Device kinds whose product code has no configuration row are left out of the report.
        if (tableRow < 0) continue;
        const hid::InterfaceEntry& entry = hid::SupportedInterfaces()[tableRow];
        rows.push_back({entry.vendorId, entry.productId, static_cast<uint32_t>(row.productCode)});
    }
    return rows;
}

void CompanionLink::OnUpdateStatus(uint32_t wParam, uint32_t lParam) {
    // Only the open settings window takes it; it arrives there after this call, as a post would.
    if (CSetWnd* settings = CSetWnd::OpenWindow()) {
        QMetaObject::invokeMethod(
            settings, [settings, wParam, lParam] { settings->OnUpdateStatus(wParam, lParam); },
            Qt::QueuedConnection);
    }
}

void CompanionLink::OnGameEvent(bus::GameEventKind event) {
    // The switch maps each bus event to the shown event; any value outside the four cases shows as
    // Start.
    GameEvent shown = GameEvent::Start;
    switch (event) {
        case bus::GameEventKind::Start:
            shown = GameEvent::Start;
            break;
        case bus::GameEventKind::End:
            shown = GameEvent::End;
            break;
        case bus::GameEventKind::Kill:
            shown = GameEvent::Kill;
            break;
        case bus::GameEventKind::Death:
            shown = GameEvent::Death;
            break;
    }
    for (model::CHalvorinUSBDevice* device : m_window.Manager().Devices()) {
        if (model::CHalvorinKeyboardDevice* keyboard = device->AsKeyboard())
            keyboard->ShowGameEvent(shown);
    }
    // After kGameEventMs (5000 ms) with no new event, EndGameEvent ends the display on each
    // keyboard.
    m_gameEventEnd.start(kGameEventMs);
}

void CompanionLink::EndGameEvent() {
    for (model::CHalvorinUSBDevice* device : m_window.Manager().Devices()) {
        if (model::CHalvorinKeyboardDevice* keyboard = device->AsKeyboard())
            keyboard->EndGameEvent();
    }
}

void CompanionLink::OnSuspending() {
    // Tells the keyboards nothing: a keyboard takes its own lighting back by itself.
    for (model::CHalvorinUSBDevice* device : m_window.Manager().Devices())
        device->SetHostLightControl(false);
}

void CompanionLink::OnResumed() {
    // On wake-up, every device receives the window's current ownership flag again.
    const bool owner = m_window.IsLightOwner();
    for (model::CHalvorinUSBDevice* device : m_window.Manager().Devices())
        device->SetHostLightControl(owner);
}

void CompanionLink::OnAudioLevelFrame(std::span<const int32_t> frame) {
    // The companion is marked as sending before UpdateCapture runs, so the built-in capture stops
    // before this frame reaches the reducer.
    m_companionSends = true;
    UpdateCapture();
    m_reducer.OnLevelFrame(frame);
}

void CompanionLink::OnAudioBandFrame(std::span<const int32_t> bands) {
    m_companionSends = true;
    UpdateCapture();
    m_reducer.OnBandFrame(bands);
}

void CompanionLink::OnAudioCompanionGone() {
    // The reducer is reset before UpdateCapture, which restarts the built-in capture when a
    // keyboard still shows the audio mode.
    m_companionSends = false;
    m_reducer.Reset();
    UpdateCapture();
}

void CompanionLink::OnLevelFrame(std::span<const int32_t> frame) {
    // The frame is copied because the span belongs to the capture thread's call. m_capturing is
    // checked on arrival, so frames queued before Stop are dropped.
    QMetaObject::invokeMethod(
        this,
        [this, copy = std::vector<int32_t>(frame.begin(), frame.end())] {
            if (m_capturing) m_reducer.OnLevelFrame(copy);
        },
        Qt::QueuedConnection);
}

void CompanionLink::OnBandFrame(std::span<const int32_t> bands) {
    QMetaObject::invokeMethod(
        this,
        [this, copy = std::vector<int32_t>(bands.begin(), bands.end())] {
            if (m_capturing) m_reducer.OnBandFrame(copy);
        },
        Qt::QueuedConnection);
}

void CompanionLink::OnCaptureState(audio::CaptureState state) {
    // Queued to the window's thread, where the lighting panels live.
    QMetaObject::invokeMethod(
        this,
        [this, state] {
            m_window.Lighting().SetAudioCaptureUnavailable(state ==
                                                           audio::CaptureState::Unavailable);
        },
        Qt::QueuedConnection);
}

void CompanionLink::UpdateCapture() {
    bool audioMode = false;
    for (model::CHalvorinUSBDevice* device : m_window.Manager().Devices()) {
        // Only the keyboard draws the audio modes; on the other kinds the index means another mode.
        audioMode = audioMode || (device->Kind() == hid::DeviceKind::Keyboard &&
                                  device->LightInfo().mode == kAudioLightMode);
    }
    // For example, a keyboard in mode 29 with a silent companion starts capturing. The companion's
    // first frame makes wanted false and stops it.
    const bool wanted = audioMode && !m_companionSends;
    // Start and Stop run only on a change of state.
    if (wanted == m_capturing) return;
    m_capturing = wanted;
    if (wanted) {
        m_capture.Start();
    } else {
        m_capture.Stop();
        // When the companion now feeds the reducer, its state is kept.
        if (!m_companionSends) m_reducer.Reset();
    }
}

// Only the keyboard takes audio; the other devices ignore it.
void CompanionLink::FeedLevels(std::span<const int32_t> levels) {
    for (model::CHalvorinUSBDevice* device : m_window.Manager().Devices())
        device->FeedAudioLevels(levels);
}

void CompanionLink::FeedBands(std::span<const int32_t> bands) {
    for (model::CHalvorinUSBDevice* device : m_window.Manager().Devices())
        device->FeedAudioBands(bands);
}

}  // namespace vestra::app
