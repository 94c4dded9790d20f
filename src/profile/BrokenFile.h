// SPDX-License-Identifier: GPL-2.0-or-later
// Sets a damaged data file aside as "<name>.broken" and tells the user once.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace vestra::profile {

class BrokenFile {
public:
    using Notice = std::function<void(const std::string& text)>;

    // Renames file to "<file>.broken", or "<file>.broken.N" with the first free N, so that an
    // earlier copy is never overwritten, and reports "<file> <why>; kept as <copy>; <replacement>"
    // through the notice. Returns the copy's path; empty (and the notice says so) when the file
    // could not be renamed.
    static std::filesystem::path KeepAside(const std::filesystem::path& file,
                                           const std::string& why, const std::string& replacement);

    // Where the reports go; the default writes them to the standard error stream. The window
    // sets its own.
    static void SetNotice(Notice notice);
};

}  // namespace vestra::profile
