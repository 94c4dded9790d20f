// SPDX-License-Identifier: GPL-2.0-or-later
// Where the program keeps per-user data and settings, and where its shipped folders are.
#pragma once

#include <filesystem>

namespace vestra {

class Paths {
public:
    // The application name; it names the per-user folders.
    static constexpr const char* kAppName = "Vestra Zezevava Software";

    // $XDG_DATA_HOME (default ~/.local/share) / kAppName. Not created here.
    static std::filesystem::path DataFolder();
    // $XDG_CONFIG_HOME (default ~/.config) / kAppName. Not created here.
    static std::filesystem::path ConfigFolder();
    // $XDG_RUNTIME_DIR (default /tmp/vestra-UID) / kAppName: files that live as long as the
    // session, such as the device locks. Not created here.
    static std::filesystem::path RuntimeFolder();
    // A shipped folder ("DefaultData", "skin", "Font") for the running program; see
    // ShippedFolderFor.
    static std::filesystem::path ShippedFolder(const std::string& name);
    // A shipped folder for a program in executableFolder: beside it, then in its
    // ../share/vestra (wherever the installed tree was moved), then in the source tree, then
    // under the configured install prefix. Empty when none exists.
    static std::filesystem::path ShippedFolderFor(const std::filesystem::path& executableFolder,
                                                  const std::string& name);
};

}  // namespace vestra
