// SPDX-License-Identifier: GPL-2.0-or-later
// Hears udev announce hidraw nodes coming and going (after its rules, access included, ran).
#pragma once

#include <filesystem>
#include <memory>

#include "hid/HotplugMonitor.h"

struct udev;
struct udev_monitor;

namespace vestra::hid {

class UdevHotplugMonitor final : public HotplugMonitor {
public:
    // The socket the udev daemon listens on while it runs.
    static constexpr const char* kUdevControl = "/run/udev/control";

    // Listening from now on; null when no udev daemon runs (containers: nobody would announce
    // anything) or the monitor cannot be set up.
    static std::unique_ptr<UdevHotplugMonitor> Create(
        const std::filesystem::path& udevControl = kUdevControl);
    ~UdevHotplugMonitor() override;
    UdevHotplugMonitor(const UdevHotplugMonitor&) = delete;
    UdevHotplugMonitor& operator=(const UdevHotplugMonitor&) = delete;

protected:
    int Fd() const override;
    void Drain() override;

private:
    UdevHotplugMonitor(udev* context, udev_monitor* monitor);

    udev* m_udev;
    udev_monitor* m_monitor;
};

}  // namespace vestra::hid
