// SPDX-License-Identifier: GPL-2.0-or-later
#include "hid/DeviceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/Paths.h"

namespace vestra::hid {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kEmulatedPrefix = "emu:";
constexpr std::string_view kHidrawPrefix = "/dev/";
constexpr size_t kMaxHolderText = 128;

// Makes the identity a single file name, for example "pci0000:00/usb1/1-2" becomes
// "pci0000:00!usb1!1-2".
std::string FileSafe(std::string text) {
    for (char& c : text) {
        if (c == '/' || c == '\0') c = '!';
    }
    return text;
}

// A folder this user made and nobody else can swap: a shared /tmp fallback must not let
// another user plant the lock files.
bool OwnFolder(const fs::path& folder) {
    // lstat does not follow links, so a symlink placed where the folder should be fails the
    // S_ISDIR test.
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::getuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Creates the runtime folder's parent, the runtime folder and the devices folder with mode 0700,
// each one allowed to exist already. Only the last two must also pass OwnFolder.
bool MakeFolder(const fs::path& folder) {
    const fs::path base = Paths::RuntimeFolder().parent_path();
    if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) return false;
    for (const fs::path& level : {Paths::RuntimeFolder(), folder}) {
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (!OwnFolder(level)) return false;
    }
    return true;
}

}  // namespace

// "emu:keyboard-receiver#2" gives "demo-keyboard-receiver": the part after '#' is dropped, so
// every path to one emulated product shares one lock. A path that is neither emulated nor
// resolvable in sysfs is used as it stands.
std::string DeviceLock::IdentityOf(const std::string& devicePath) {
    if (devicePath.starts_with(kEmulatedPrefix)) {
        const std::string product = devicePath.substr(kEmulatedPrefix.size());
        return FileSafe("demo-" + product.substr(0, product.find('#')));
    }
    if (devicePath.starts_with(kHidrawPrefix)) {
        // /sys/class/hidraw/hidrawN/device is the HID device, below the USB interface, below
        // the USB device that every interface of the product shares.
        const fs::path node = fs::path("/sys/class/hidraw") / fs::path(devicePath).filename();
        std::error_code ec;
        const fs::path hid = fs::canonical(node / "device", ec);
        // Two parent levels are needed to climb from the HID device past the USB interface to the
        // USB device.
        if (!ec && hid.has_parent_path() && hid.parent_path().has_parent_path()) {
            const fs::path usb = hid.parent_path().parent_path();
            return FileSafe(usb.lexically_relative("/sys/devices").string());
        }
    }
    return FileSafe(devicePath);
}

fs::path DeviceLock::Folder() {
    return Paths::RuntimeFolder() / "devices";
}

DeviceLock::DeviceLock(const std::string& devicePath) {
    const fs::path folder = Folder();
    // Without a folder or a lock file the object reports Held() with no descriptor, so its holder
    // goes on unlocked.
    if (!MakeFolder(folder)) {
        m_held = true;
        return;
    }
    const fs::path file = folder / (IdentityOf(devicePath) + ".lock");
    // O_NOFOLLOW refuses a symlinked lock file, and O_CLOEXEC keeps child processes from
    // inheriting the descriptor and with it the lock.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_held = true;
        return;
    }
    int result;
    // LOCK_NB makes a busy lock fail at once instead of waiting; the loop retries only when a
    // signal interrupted the call.
    while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        char text[kMaxHolderText] = {};
        // Reads at most 127 bytes, so the zero-filled buffer always stays terminated.
        const ssize_t count = ::pread(fd, text, sizeof text - 1, 0);
        ::close(fd);
        std::string_view holder(text, count > 0 ? static_cast<size_t>(count) : 0);
        while (!holder.empty() && holder.back() == '\n') holder.remove_suffix(1);
        // Splits at the last space: "vestractl 1234" becomes "vestractl (pid 1234)". Empty text,
        // or text with no space, gives "another program".
        const size_t space = holder.rfind(' ');
        m_holder = space == std::string_view::npos
                       ? std::string("another program")
                       : std::string(holder.substr(0, space)) + " (pid " +
                             std::string(holder.substr(space + 1)) + ")";
        return;
    }
    // The lock lasts as long as this descriptor stays open.
    m_fd = fd;
    m_held = true;
    const std::string holder =
        std::string(program_invocation_short_name) + " " + std::to_string(::getpid()) + "\n";
    // Truncating first stops a shorter holder line from leaving the tail of an older one. The
    // write's result is ignored, and an empty file reads as "another program".
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, holder.data(), holder.size(), 0);
    }
}

DeviceLock::~DeviceLock() {
    Release();
}

// The source is left with no descriptor and not held, so its destructor closes nothing.
DeviceLock::DeviceLock(DeviceLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_held(std::exchange(other.m_held, false)),
      m_holder(std::move(other.m_holder)) {}

DeviceLock& DeviceLock::operator=(DeviceLock&& other) noexcept {
    if (this != &other) {
        // Our own lock is released before the other's descriptor is taken over.
        Release();
        m_fd = std::exchange(other.m_fd, -1);
        m_held = std::exchange(other.m_held, false);
        m_holder = std::move(other.m_holder);
    }
    return *this;
}

void DeviceLock::Release() {
    // m_held drops to false even for a lock that was held without a file.
    if (m_fd >= 0) ::close(m_fd);  // releases the lock
    m_fd = -1;
    m_held = false;
}

}  // namespace vestra::hid
