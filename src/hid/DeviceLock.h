// SPDX-License-Identifier: GPL-2.0-or-later
// An advisory lock on one device, held by the program that opens it for configuration, so that
// two programs never send requests to one device at once; the lock file names its holder.
#pragma once

#include <filesystem>
#include <string>

namespace vestra::hid {

// The lock files live in <runtime folder>/devices, one per device, named by the device's
// identity: its USB device in sysfs, which stays while the device is plugged into one port,
// or "demo-PRODUCT" for an emulated product (PRODUCT names the link too, such as
// "keyboard-receiver"). The lock never waits. Where no lock file can be made (no runtime
// folder) the holder goes on without it, as with no lock at all.
class DeviceLock {
public:
    // Tries to take the lock of the device behind devicePath (a hidraw node or an emulated
    // path).
    explicit DeviceLock(const std::string& devicePath);
    ~DeviceLock();
    DeviceLock(DeviceLock&& other) noexcept;
    DeviceLock& operator=(DeviceLock&& other) noexcept;
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

    bool Held() const { return m_held; }
    // Who holds it when Held() is false: "vestractl (pid 1234)", or "another program" when the
    // holder has not written its name yet.
    const std::string& Holder() const { return m_holder; }

    // The lock file's name for a device path.
    static std::string IdentityOf(const std::string& devicePath);
    static std::filesystem::path Folder();

private:
    void Release();

    int m_fd = -1;
    bool m_held = false;
    std::string m_holder;
};

}  // namespace vestra::hid
