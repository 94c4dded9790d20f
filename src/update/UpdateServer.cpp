// SPDX-License-Identifier: GPL-2.0-or-later
#include "update/UpdateServer.h"

#include <cstdlib>
#include <fstream>

#include "platform/Paths.h"

namespace vestra::update {

namespace {

// Matched at the very start of a line, so leading spaces or any prefix hide the entry.
constexpr std::string_view kStoredKey = "UPDATE_URL=";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::optional<std::string> UpdateServer::StoredAddress(const std::filesystem::path& settingsFile) {
    std::ifstream in(settingsFile);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with(kStoredKey)) continue;
        std::string value = line.substr(kStoredKey.size());
        // The settings file quotes a text that holds separators.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        // Only the first UPDATE_URL line counts: an empty value, or a bare pair of quotes that
        // strips to empty, ends the search with nothing instead of trying later lines.
        if (value.empty()) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

UpdateServer UpdateServer::Configured() {
    UpdateServer server;
    // An empty VESTRA_UPDATE_URL counts as unset, since Environment returns "" for both.
    server.baseAddress = Environment("VESTRA_UPDATE_URL");
    if (server.baseAddress.empty()) {
        server.baseAddress =
            StoredAddress(Paths::ConfigFolder() / "settings.ini").value_or(VESTRA_UPDATE_URL);
    }
    server.caFile = Environment("VESTRA_UPDATE_CA_FILE");
    return server;
}

std::string UpdateServer::CheckAddress() const {
    std::string address = baseAddress;
    // Example: a base "a/b" and a base "a/b/" both give "a/b/updates"; an empty base gives just
    // "updates".
    if (!address.empty() && address.back() != '/') address += '/';
    return address + "updates";
}

}  // namespace vestra::update
