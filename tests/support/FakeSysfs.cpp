// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/FakeSysfs.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>

namespace vestra::test {
namespace fs = std::filesystem;

namespace {

// sysfs writes the USB attributes in lower case and HID_ID in upper case.
std::string Hex(unsigned value, int digits) {
    // The width comes from digits and pads with zeros: Hex(0x1f, 4) gives "001f".
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

// Same padding in upper case: HexUpper(0x320F, 4) gives "320F".
std::string HexUpper(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

FakeSysfs::FakeSysfs() {
    // The nodes are sockets: a write to an unplugged one must fail with EPIPE, as a write to a
    // vanished hidraw node fails, rather than end the test program.
    signal(SIGPIPE, SIG_IGN);
    // Both roots exist from the start, so a scan before any Add sees empty folders rather than
    // missing ones.
    fs::create_directories(SysfsRoot() / "class" / "hidraw");
    fs::create_directories(DevRoot());
}

FakeSysfs::~FakeSysfs() {
    // Closing every far end still held lets any handle the program keeps open see its node end.
    for (auto& [number, ends] : m_deviceEnds) {
        for (int end : ends) close(end);
    }
}

void FakeSysfs::Add(int number, const Node& node) {
    const std::string name = "hidraw" + std::to_string(number);
    // The prefix is the kernel's bus type, 0003 for USB and 0005 otherwise, and the instance is
    // number + 1; with the default Node and number 2 this gives "0003:320F:1000.0003".
    const std::string hidName = (node.interfaceNumber >= 0 ? "0003:" : "0005:") +
                                HexUpper(node.vendorId, 4) + ":" + HexUpper(node.productId, 4) +
                                "." + HexUpper(static_cast<unsigned>(number + 1), 4);
    // USB: .../usb1/1-<n>/1-<n>:1.<interface>/<hid device>/hidraw/hidrawN; otherwise a
    // virtual parent with no USB attributes.
    const fs::path usbDevice = SysfsRoot() / "devices" / "usb1" / ("1-" + std::to_string(number));
    // For number 2 on interface 0 this is devices/usb1/1-2/1-2:1.0; with interfaceNumber -1 it is
    // devices/virtual/misc/uhid2.
    const fs::path parent =
        node.interfaceNumber >= 0
            ? usbDevice /
                  ("1-" + std::to_string(number) + ":1." + std::to_string(node.interfaceNumber))
            : SysfsRoot() / "devices" / "virtual" / "misc" / ("uhid" + std::to_string(number));
    const fs::path hidDevice = parent / hidName;
    const fs::path hidrawDir = hidDevice / "hidraw" / name;
    fs::create_directories(hidrawDir);

    // HID_ID reuses the bus from hidName's first four characters and widens each id to eight
    // digits, e.g. "0003:0000320F:00001000".
    WriteFile(hidDevice / "uevent", "DRIVER=hid-generic\nHID_ID=" + hidName.substr(0, 4) + ":0000" +
                                        HexUpper(node.vendorId, 4) + ":0000" +
                                        HexUpper(node.productId, 4) + "\nHID_NAME=Fake device\n");
    WriteFile(hidDevice / "report_descriptor",
              std::string(node.descriptor.begin(), node.descriptor.end()));
    // USB attributes are written only for USB nodes: the interface number in two hex digits on the
    // interface folder, ids and release in four on the device folder.
    if (node.interfaceNumber >= 0) {
        WriteFile(parent / "bInterfaceNumber", Hex(node.interfaceNumber, 2) + "\n");
        WriteFile(usbDevice / "idVendor", Hex(node.vendorId, 4) + "\n");
        WriteFile(usbDevice / "idProduct", Hex(node.productId, 4) + "\n");
        WriteFile(usbDevice / "bcdDevice", Hex(node.release, 4) + "\n");
    }
    if (node.interfaceNumber >= 0) {
        const fs::path bus = SysfsRoot() / "bus" / "usb" / "devices";
        fs::create_directories(bus);
        // The link is relative so it resolves inside the temporary tree: from sys/bus/usb/devices
        // it reads ../../../devices/usb1/1-N.
        fs::create_directory_symlink(fs::relative(usbDevice, bus), bus / usbDevice.filename());
    }
    // "../.." from hidraw/hidrawN leads back to the HID device folder, the one holding uevent and
    // report_descriptor.
    fs::create_directory_symlink("../..", hidrawDir / "device");
    fs::create_directory_symlink(fs::relative(hidrawDir, SysfsRoot() / "class" / "hidraw"),
                                 SysfsRoot() / "class" / "hidraw" / name);
    // The /dev file stays empty; the Opener only checks that it exists.
    WriteFile(DevRoot() / name, "");
}

void FakeSysfs::Remove(int number) {
    const std::string name = "hidraw" + std::to_string(number);
    std::error_code error;
    // The class link is resolved before it is removed; the error_code overloads keep a second
    // Remove, or a node never added, from throwing.
    fs::path target = fs::canonical(SysfsRoot() / "class" / "hidraw" / name, error);
    fs::remove(SysfsRoot() / "class" / "hidraw" / name, error);
    // Two levels up from hidraw/hidrawN is the HID device folder; the USB interface and device
    // folders above it stay.
    if (!target.empty()) fs::remove_all(target.parent_path().parent_path(), error);
    // Non-USB nodes have no such link, and the ignored error covers that.
    fs::remove(SysfsRoot() / "bus" / "usb" / "devices" / ("1-" + std::to_string(number)), error);
    fs::remove(DevRoot() / name, error);
    std::lock_guard lock(m_mutex);
    // Closing the far ends makes every open handle see a hang-up, as reads on a vanished hidraw
    // node fail.
    for (int end : m_deviceEnds[number]) close(end);
    m_deviceEnds.erase(number);
}

hid::HidrawBackend::NodeOpener FakeSysfs::Opener() {
    return [this](const std::string& node, int flags) {
        const std::string name = fs::path(node).filename().string();
        // rfind at position 0 is a starts-with test; a missing node or another name fails like
        // open would, with ENOENT.
        if (!fs::exists(node) || name.rfind("hidraw", 0) != 0) {
            errno = ENOENT;
            return -1;
        }
        int ends[2];
        // SOCK_SEQPACKET keeps each send as one record, so every read gets exactly one report, as
        // a hidraw read does.
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return -1;
        std::lock_guard lock(m_mutex);
        m_lastOpenFlags = flags;
        // The node number follows the six letters of "hidraw" ("hidraw3" gives 3); the far end is
        // kept here and the near end is the caller's to close.
        m_deviceEnds[std::stoi(name.substr(6))].push_back(ends[1]);
        return ends[0];
    };
}

// Callers hold m_mutex; poll with timeout 0 never waits.
void FakeSysfs::PruneClosed(std::vector<int>& ends) {
    std::erase_if(ends, [](int end) {
        pollfd p{end, POLLIN, 0};
        // The handle's end is gone once the peer hangs up with nothing left to read.
        if (poll(&p, 1, 0) == 1 && (p.revents & POLLHUP) && !(p.revents & POLLIN)) {
            close(end);
            return true;
        }
        return false;
    });
}

void FakeSysfs::SendInput(int number, std::span<const uint8_t> report) {
    std::lock_guard lock(m_mutex);
    std::vector<int>& ends = m_deviceEnds[number];
    PruneClosed(ends);
    // MSG_DONTWAIT drops the report for a handle whose queue is full rather than blocking the
    // test, and MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
    for (int end : ends) send(end, report.data(), report.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

std::vector<uint8_t> FakeSysfs::ReceiveOutput(int number, int timeoutMs) {
    std::vector<pollfd> fds;
    {
        // The ends are copied under the lock and polled without it, so other threads can open and
        // send during the wait.
        std::lock_guard lock(m_mutex);
        for (int end : m_deviceEnds[number]) fds.push_back({end, POLLIN, 0});
    }
    // No open handle, a timeout or a poll error all give an empty report.
    if (fds.empty() || poll(fds.data(), fds.size(), timeoutMs) <= 0) return {};
    for (const pollfd& p : fds) {
        if (!(p.revents & POLLIN)) continue;
        // The first handle in fds order with data wins; the 64 KiB buffer is cut to the received
        // length.
        std::vector<uint8_t> report(65536);
        ssize_t n = recv(p.fd, report.data(), report.size(), MSG_DONTWAIT);
        if (n <= 0) continue;
        report.resize(static_cast<size_t>(n));
        return report;
    }
    return {};
}

int FakeSysfs::LastOpenFlags() const {
    std::lock_guard lock(m_mutex);
    return m_lastOpenFlags;
}

size_t FakeSysfs::OpenHandles(int number) {
    std::lock_guard lock(m_mutex);
    std::vector<int>& ends = m_deviceEnds[number];
    // Hung-up ends are pruned first, so the count is only the handles the program still holds.
    PruneClosed(ends);
    return ends.size();
}

}  // namespace vestra::test
