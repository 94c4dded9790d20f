// SPDX-License-Identifier: GPL-2.0-or-later
// Where the update check asks: the server's base address and the authorities it trusts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vestra::update {

struct UpdateServer {
    std::string baseAddress;  // ends in "/"; the check appends "updates"
    std::string caFile;       // empty: the system's certificate authorities

    // VESTRA_UPDATE_URL, else the address stored in the user's settings, else the one this
    // build was configured with; the CA file from VESTRA_UPDATE_CA_FILE.
    static UpdateServer Configured();
    // The address stored as UPDATE_URL in settingsFile (the user's settings.ini); nothing when
    // the file or the key is missing or empty.
    static std::optional<std::string> StoredAddress(const std::filesystem::path& settingsFile);
    // The address the update check posts to.
    std::string CheckAddress() const;
};

}  // namespace vestra::update
