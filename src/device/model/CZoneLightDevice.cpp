// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/CZoneLightDevice.h"

#include "device/model/LightFields.h"
#include "device/protocol/ActiveSettings.h"
#include "device/protocol/ConfigBracket.h"
#include "device/protocol/NotificationUsage.h"
#include "platform/DebugLog.h"

namespace vestra::model {

// The lighting thread gets references to the colour buffer, effects, overlay and effect lock. It
// relies on m_clock, m_effectLock, m_effects and m_overlay being declared, and so constructed,
// before m_lightingThread.
CZoneLightDevice::CZoneLightDevice(hid::DeviceKind kind, hid::HidBackend& backend,
                                   const Clock& clock)
    : CHalvorinUSBDevice(kind, backend),
      m_clock(clock),
      m_lightingThread(*this, {ColourBuffer(), m_effects, m_overlay, m_effectLock},
                       "MS灯光线程设定退出", clock) {}

CZoneLightDevice::~CZoneLightDevice() {
    // Lighting stops before the listeners, and both stop before any member is destroyed, because
    // the thread and the listener call back into this object.
    StopLighting();
    StopListeners();
}

void CZoneLightDevice::StopLighting() {
    // A thread that is not running is left alone, so the log line is only written when a thread
    // was actually stopped.
    if (!m_lightingThread.IsRunning()) return;
    m_lightingThread.Stop();
    DebugLog::Write("线程退出：：对象处于激发状态");
}

uint8_t CZoneLightDevice::ActiveSlot() const {
    // m_readLock is the same lock ReadSettingsFromDevice holds while storing the slot and record
    // together, so the slot is never read halfway through that update.
    std::lock_guard lock(m_readLock);
    return m_activeSlot;
}

size_t CZoneLightDevice::CurrentCustomStep() {
    // m_effectLock is shared with the lighting thread, which advances the effect steps.
    std::lock_guard lock(m_effectLock);
    return m_effects.CurrentStep();
}

// --- Profile ---

void CZoneLightDevice::RefreshView() {
    // The profile pointer is dereferenced without a check; the class requires it to be set.
    profile::CBasicProfiledata& profile = *ProfileData();
    profile.LoadLightConfig(LightConfigPath());
    CHalvorinUSBDevice::SetLightInfo(profile.GetLightInfo());
    const std::vector<profile::LightListEntry> entries = profile.GetLightList();
    std::vector<profile::LightStep> steps = profile.GetCustomLightSteps();
    // One timestamp serves both the overlay and the effects, so they start in step.
    const uint64_t now = m_clock.NowMs();
    {
        std::lock_guard lock(m_effectLock);
        m_overlay.Load(entries, now);
        m_effects.SetSteps(std::move(steps), now);
    }
    WakeLighting();
}

void CZoneLightDevice::SetLightInfo(const profile::LightInfoRecord& light) {
    profile::CBasicProfiledata& profile = *ProfileData();
    profile.SetLightInfo(light);
    CHalvorinUSBDevice::SetLightInfo(light);
    // The custom effect follows the mode: the profile names one per mode index.
    std::vector<profile::LightStep> steps = profile.GetCustomLightSteps();
    std::lock_guard lock(m_effectLock);
    m_effects.SetSteps(std::move(steps), m_clock.NowMs());
}

void CZoneLightDevice::LoadDeviceConfig() {
    LoadMacroNames();
    LoadModeTableAndLightNames();
}

void CZoneLightDevice::RefreshPanels() {
    LoadDeviceConfig();
    if (DeviceView* view = View()) view->RefreshPanels();
}

// --- Device traffic ---

int CZoneLightDevice::ReadSettingsFromDevice() {
    // Whatever held the lighting (synchronised lighting) lets go when the device is read.
    Channel().SetLightingHold(false);
    WakeLighting();
    // An empty mode table means the device config has not been loaded yet, so it is loaded here
    // before decoding.
    if (Modes().Codes().empty()) LoadDeviceConfig();
    if (!Channel().IsOpen()) return protocol::RESULT_CLOSED;
    // On a failed read the function returns early, so m_readRecord and m_activeSlot keep their
    // previous values.
    uint8_t slot = 0;
    protocol::KeyboardSettingsRecord record{};
    const int result = protocol::ReadActiveSettings(Channel(), slot, record);
    if (result != protocol::RESULT_OK) return result;
    {
        std::lock_guard lock(m_readLock);
        m_readRecord = record;
        m_activeSlot = slot;
    }
    // The light state shows what the device has until the page or the profile changes it.
    profile::LightInfoRecord light = LightInfo();
    // Decoding starts from the current light state, so fields that DecodeLightFields does not set
    // keep their values.
    DecodeLightFields(record, Modes(), light);
    CHalvorinUSBDevice::SetLightInfo(light);
    if (DeviceView* view = View()) view->RefreshPanels();
    return result;
}

int CZoneLightDevice::WriteSettings(int slot, int /*activeProfile*/) {
    // The config is loaded lazily here as well, so encoding has a mode table to work from.
    if (Modes().Codes().empty()) LoadDeviceConfig();
    protocol::KeyboardSettingsRecord record;
    {
        std::lock_guard lock(m_readLock);
        // The record is copied under the lock and encoded outside it, so a concurrent read is not
        // blocked by the encoding.
        record = m_readRecord;
    }
    EncodeLightFields(LightInfo(), Modes(), record);
    // Only the mouse pad uses the pad size; every other kind writes the headset size.
    const size_t size = Kind() == hid::DeviceKind::MousePad ? protocol::kPadSettingsWriteSize
                                                            : protocol::kHeadsetSettingsWriteSize;
    // The bracket lives until the function returns, so the write below happens inside it.
    protocol::ConfigBracket bracket(Channel());
    return Channel().WriteSettings(
        record.Bytes().first(size),
        static_cast<uint16_t>(slot * protocol::kLightSettingsWriteStride));
}

// --- Notifications ---

bool CZoneLightDevice::StartListener(const std::string& path, hid::ProductCode type) {
    if (hid::KindOf(type) != Kind()) return false;
    // Any previous listener is stopped before a new handle is opened, so at most one listener
    // runs.
    m_listener.Stop();
    // This kind always listens on the cable link.
    hid::HidInterface* hid = ListenChannel().OpenListenHandle(protocol::Link::Cable, path);
    if (!hid) return false;
    m_listener.Start(*hid, [this](uint16_t usage) { OnNotification(usage); });
    return true;
}

void CZoneLightDevice::StopListeners() {
    m_listener.Stop();
    // The handles are closed only after the listener has stopped using them.
    ListenChannel().CloseListenHandles();
}

void CZoneLightDevice::OnNotification(uint16_t usage) {
    DebugLog::Write("接收到自动添加设备的同步信息要求  TEST");
    // Usages other than a sync request are ignored; a sync request is answered by a settings read
    // scheduled kSyncReadDelayMs later, not by a read on the listener thread.
    if (usage != protocol::kSyncRequestUsage) return;
    DebugLog::Write("接收到自动添加设备的同步信息要求");
    if (DeviceView* view = View()) view->ScheduleSettingsRead(kSyncReadDelayMs);
}

}  // namespace vestra::model
