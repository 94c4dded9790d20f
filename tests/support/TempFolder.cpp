// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vestra::test {
namespace fs = std::filesystem;

// mkdtemp replaces the XXXXXX in place and creates a folder readable only by its owner. On failure
// the constructor throws, so no object ever holds an unset path.
TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "vestra-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing. A failed removal leaves the
    // folder behind.
    fs::remove_all(m_path, ec);
}

fs::path TempFolder::Write(const std::string& relative, const std::string& text) const {
    fs::path file = m_path / relative;
    // `relative` may name subfolders: "a/b/c.txt" creates a/b first.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

std::string TempFolder::Read(const std::string& relative) const {
    // A missing file yields an empty string.
    std::ifstream in(m_path / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {
// The flag separates an unset variable from one set to empty, so Restore can unset it again.
bool Save(const char* name, std::string& value) {
    const char* old = std::getenv(name);
    if (old) value = old;
    return old != nullptr;
}
void Restore(const char* name, bool had, const std::string& value) {
    if (had) {
        setenv(name, value.c_str(), 1);
    } else {
        unsetenv(name);
    }
}
}  // namespace

// This relies on member order: the saved strings are declared before the flags, so they exist when
// Save writes into them.
ScopedDataHome::ScopedDataHome()
    : m_hadData(Save("XDG_DATA_HOME", m_oldData)),
      m_hadConfig(Save("XDG_CONFIG_HOME", m_oldConfig)),
      m_hadRuntime(Save("XDG_RUNTIME_DIR", m_oldRuntime)) {
    setenv("XDG_DATA_HOME", (m_folder.Path() / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_folder.Path() / "config").c_str(), 1);
    const std::filesystem::path runtime = m_folder.Path() / "runtime";
    // Only the runtime folder is created here, owner-only as XDG requires. The data and config
    // folders are left to whoever uses them.
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

ScopedDataHome::~ScopedDataHome() {
    Restore("XDG_DATA_HOME", m_hadData, m_oldData);
    Restore("XDG_CONFIG_HOME", m_hadConfig, m_oldConfig);
    Restore("XDG_RUNTIME_DIR", m_hadRuntime, m_oldRuntime);
}

}  // namespace vestra::test
