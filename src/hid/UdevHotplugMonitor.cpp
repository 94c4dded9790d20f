// SPDX-License-Identifier: GPL-2.0-or-later
#include "hid/UdevHotplugMonitor.h"

#include <libudev.h>

#include <system_error>

#include "platform/DebugLog.h"

namespace vestra::hid {

// Returns null, with a log line, when the udev control socket is missing or any monitor setup step
// fails, so a caller must cope with having no monitor; on success the returned object owns both
// the context and the monitor.
std::unique_ptr<UdevHotplugMonitor> UdevHotplugMonitor::Create(
    const std::filesystem::path& udevControl) {
    std::error_code error;
    // The error_code overload makes a failed check (for example, no permission to look) count as
    // "absent" instead of throwing.
    if (!std::filesystem::exists(udevControl, error)) {
        DebugLog::Write("no udev daemon: devices are looked for every pass interval");
        return nullptr;
    }
    udev* context = udev_new();
    if (!context) return nullptr;
    // "udev", not "kernel": the event comes once the rules have set the node's access.
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    // The hidraw filter is added before receiving is enabled, so only hidraw events reach the
    // socket.
    if (!monitor ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        DebugLog::Write("udev monitor unavailable: devices are looked for every pass interval");
        // Both references taken so far are dropped before giving up, so a failed setup keeps
        // nothing alive.
        udev_monitor_unref(monitor);
        udev_unref(context);
        return nullptr;
    }
    return std::unique_ptr<UdevHotplugMonitor>(new UdevHotplugMonitor(context, monitor));
}

UdevHotplugMonitor::UdevHotplugMonitor(udev* context, udev_monitor* monitor)
    : m_udev(context), m_monitor(monitor) {}

// Releases the monitor before the context it was made from, the reverse of the order Create made
// them.
UdevHotplugMonitor::~UdevHotplugMonitor() {
    udev_monitor_unref(m_monitor);
    udev_unref(m_udev);
}

// This descriptor becomes readable when an event is queued.
int UdevHotplugMonitor::Fd() const {
    return udev_monitor_get_fd(m_monitor);
}

// Each event is received and released unread; only the fact that something arrived matters here.
void UdevHotplugMonitor::Drain() {
    // The socket does not block: this ends when nothing is left.
    while (udev_device* device = udev_monitor_receive_device(m_monitor)) udev_device_unref(device);
}

}  // namespace vestra::hid
