// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace vestra {

// Both outputs are cleared on entry, so no outcome, not even a failed open, leaves text or a
// reason from an earlier call in them.
RegularFileRead ReadRegularFile(const std::filesystem::path& path, size_t maxBytes,
                                std::string& text, std::string& reason) {
    text.clear();
    reason.clear();
    // O_NONBLOCK keeps open from waiting for a writer on a FIFO, and fstat below then refuses the
    // FIFO before any read is tried.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return errno == ENOENT ? RegularFileRead::Missing : RegularFileRead::Refused;
    }
    // Built once so that the size check and a file that grows during the read report the same
    // words.
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        reason = "is a folder, not a file";
    } else if (!S_ISREG(info.st_mode)) {
        reason = "not a regular file";
    } else if (static_cast<uintmax_t>(info.st_size) > maxBytes) {
        reason = tooLarge;
    }
    // A file that grows while it is read is cut at the cap and refused.
    char buffer[65536];
    while (reason.empty()) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno != EINTR) reason = std::strerror(errno);
        } else if (text.size() + static_cast<size_t>(count) > maxBytes) {
            reason = tooLarge;
        } else {
            text.append(buffer, static_cast<size_t>(count));
        }
    }
    ::close(fd);
    if (reason.empty()) return RegularFileRead::Ok;
    // A refusal never hands back part of a file.
    text.clear();
    return RegularFileRead::Refused;
}

}  // namespace vestra
