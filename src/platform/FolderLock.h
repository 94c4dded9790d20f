// SPDX-License-Identifier: GPL-2.0-or-later
// Holds a data folder's exclusive advisory lock ("<folder>/.lock") while it lives, so that
// programs changing the folder's files do it one at a time.
#pragma once

#include <filesystem>
#include <memory>

namespace vestra {

// Locks of one folder nest within a process, also across threads: the outermost holder takes
// the file lock and the last one out releases it, and other threads of the process wait as
// other processes do. Where the lock file cannot be created (a read-only folder) the holder
// goes on without it: nothing can be written there anyway.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // The lock of the folder that holds file.
    static FolderLock ForFile(const std::filesystem::path& file);

    static constexpr const char* kLockFileName = ".lock";

private:
    struct Holder;
    static std::shared_ptr<Holder> HolderOf(const std::filesystem::path& folder);
    std::shared_ptr<Holder> m_holder;
};

}  // namespace vestra
