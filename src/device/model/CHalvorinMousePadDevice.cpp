// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/CHalvorinMousePadDevice.h"

namespace vestra::model {

// Gives the profile the kind's factory profile path and device index 0 before anything loads it.
CHalvorinMousePadDevice::CHalvorinMousePadDevice(hid::HidBackend& backend, const Clock& clock)
    : CZoneLightDevice(hid::DeviceKind::MousePad, backend, clock) {
    m_profile.SetDefaultPath(DefaultProfilePath());
    m_profile.SetDeviceIndex(0);
}

CHalvorinMousePadDevice::~CHalvorinMousePadDevice() {
    // Before the profile goes: the workers call back into the device.
    StopLighting();
    StopListeners();
}

protocol::DeviceInfo CHalvorinMousePadDevice::Info() const {
    std::lock_guard lock(m_infoLock);
    return m_info;
}

// Reads the information block between BeginConfig and EndConfig and keeps it only when the read
// succeeds, so a failed read leaves the earlier block. Profile, panels and lighting start even on
// a closed channel; the result reports only the information read.
int CHalvorinMousePadDevice::OnConnected() {
    int result = protocol::RESULT_CLOSED;
    if (Channel().IsOpen()) {
        Channel().BeginConfig();
        protocol::DeviceInfo info{};
        result = Channel().ReadInfo(info);
        if (result == protocol::RESULT_OK) {
            std::lock_guard lock(m_infoLock);
            m_info = info;
        }
        Channel().EndConfig();
    }
    LoadProfile();
    RefreshPanels();
    StartLighting();
    return result;
}

}  // namespace vestra::model
