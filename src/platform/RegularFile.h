// SPDX-License-Identifier: GPL-2.0-or-later
// Reads a whole file only when it is a regular file of bounded size, without ever blocking.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace vestra {

enum class RegularFileRead {
    Ok,
    Missing,  // nothing at the path
    Refused,  // a folder, FIFO, device, socket, a file larger than the cap, or a read error
};

// The file is opened without blocking (a FIFO with no writer does not hang) and following
// symbolic links; text gets the whole content only on Ok. reason says why otherwise.
RegularFileRead ReadRegularFile(const std::filesystem::path& path, size_t maxBytes,
                                std::string& text, std::string& reason);

}  // namespace vestra
