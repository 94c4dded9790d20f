// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace vestra {
namespace fs = std::filesystem;
namespace {

fs::path HomeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? fs::path(home) : fs::path("/tmp");
}

// XDG base folders must be absolute; a relative value is ignored, as the base-directory rules
// for these variables say.
fs::path XdgFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && *value == '/') return fs::path(value);
    return HomeFolder() / fallback;
}

fs::path ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

}  // namespace

fs::path Paths::DataFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share") / kAppName;
}

fs::path Paths::ConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config") / kAppName;
}

fs::path Paths::RuntimeFolder() {
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    if (value && *value == '/') return fs::path(value) / kAppName;
    return fs::path("/tmp") / ("vestra-" + std::to_string(::getuid())) / kAppName;
}

fs::path Paths::ShippedFolder(const std::string& name) {
    return ShippedFolderFor(ExecutableFolder(), name);
}

fs::path Paths::ShippedFolderFor(const fs::path& executableFolder, const std::string& name) {
    // The source tree comes before the configured prefix so that a program in the build tree
    // reads the files it was built with, not an older installed copy.
    std::error_code ec;
    const fs::path bases[] = {
        executableFolder,
        executableFolder.empty() ? fs::path() : executableFolder.parent_path() / "share" / "vestra",
        fs::path(VESTRA_SOURCE_DATA_DIR),
        fs::path(VESTRA_INSTALL_DATA_DIR),
    };
    for (const fs::path& base : bases) {
        if (base.empty()) continue;
        fs::path candidate = base / name;
        if (fs::is_directory(candidate, ec)) return candidate;
    }
    return {};
}

}  // namespace vestra
