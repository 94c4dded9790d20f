// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/CompanionLink.h"

#include <QMetaObject>
#include <string>
#include <utility>
#include <vector>

#include "app/CMainWnd.h"
#include "hid/DeviceKind.h"
#include "hid/InterfaceTable.h"
#include "platform/DebugLog.h"

namespace vestra::app {

namespace {

constexpr uint8_t kAudioLightMode = 29;
constexpr int kAudioModeCheckMs = 500;

}  // namespace

CompanionLink::CompanionLink(CMainWnd& window, QDBusConnection connection)
    : m_window(window),
      m_bus(*this, std::move(connection)),
      m_reducer([this](std::span<const int32_t> levels) { FeedLevels(levels); },
                [this](std::span<const int32_t> bands) { FeedBands(bands); }),
      m_capture(*this) {
    connect(&m_window, &CMainWnd::LightOwnerChanged, this, [this](bool owner) {
        m_bus.AnnounceLightControl(owner ? bus::LightControl::Driving
                                         : bus::LightControl::Released);
    });
    connect(&m_audioModeCheck, &QTimer::timeout, this, &CompanionLink::UpdateCapture);
}

CompanionLink::~CompanionLink() = default;

void CompanionLink::Start() {
    m_bus.Start();
    m_audioModeCheck.start(kAudioModeCheckMs);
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
        if (tableRow < 0) continue;
        const hid::InterfaceEntry& entry = hid::SupportedInterfaces()[tableRow];
        rows.push_back({entry.vendorId, entry.productId, static_cast<uint32_t>(row.productCode)});
    }
    return rows;
}

void CompanionLink::OnUpdateStatus(uint32_t wParam, uint32_t lParam) {
    DebugLog::Write("update status " + std::to_string(wParam) + " " + std::to_string(lParam));
}

void CompanionLink::OnGameEvent(bus::GameEventKind event) {
    DebugLog::Write("game event " + std::to_string(static_cast<int>(event)));
}

void CompanionLink::OnAudioLevelFrame(std::span<const int32_t> frame) {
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
    m_companionSends = false;
    m_reducer.Reset();
    UpdateCapture();
}

void CompanionLink::OnLevelFrame(std::span<const int32_t> frame) {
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

void CompanionLink::UpdateCapture() {
    bool audioMode = false;
    for (CHalvorinUSBDevice* device : m_window.Manager().Devices()) {
        // Only the keyboard draws the audio modes; on the other kinds the index means another mode.
        audioMode = audioMode || (device->Kind() == hid::DeviceKind::Keyboard &&
                                  device->LightInfo().mode == kAudioLightMode);
    }
    const bool wanted = audioMode && !m_companionSends;
    if (wanted == m_capturing) return;
    m_capturing = wanted;
    if (wanted) {
        m_capture.Start();
    } else {
        m_capture.Stop();
        if (!m_companionSends) m_reducer.Reset();
    }
}

// Only the keyboard takes audio; the other devices ignore it.
void CompanionLink::FeedLevels(std::span<const int32_t> levels) {
    for (CHalvorinUSBDevice* device : m_window.Manager().Devices()) device->FeedAudioLevels(levels);
}

void CompanionLink::FeedBands(std::span<const int32_t> bands) {
    for (CHalvorinUSBDevice* device : m_window.Manager().Devices()) device->FeedAudioBands(bands);
}

}  // namespace vestra::app
