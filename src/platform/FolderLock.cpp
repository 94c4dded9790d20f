// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

namespace vestra {
namespace fs = std::filesystem;

struct FolderLock::Holder {
    // A recursive mutex, so one thread can nest locks of the same folder.
    std::recursive_mutex mutex;
    int fd = -1;
    // Number of nested FolderLocks currently holding this folder; the file lock is held while it
    // is above 0.
    int depth = 0;
};

std::shared_ptr<FolderLock::Holder> FolderLock::HolderOf(const fs::path& folder) {
    static std::mutex registryLock;
    static std::map<std::string, std::shared_ptr<FolderLock::Holder>> holders;
    std::error_code ec;
    // Different spellings of the same folder map to one holder. If the path cannot be resolved,
    // the lexical form is used instead.
    fs::path key = fs::weakly_canonical(folder, ec);
    if (ec) key = folder.lexically_normal();
    std::lock_guard lock(registryLock);
    // Entries stay in the map for the life of the process.
    std::shared_ptr<FolderLock::Holder>& holder = holders[key.string()];
    if (!holder) holder = std::make_shared<FolderLock::Holder>();
    return holder;
}

namespace {

int TakeFileLock(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = folder / FolderLock::kLockFileName;
    // O_NOFOLLOW refuses a lock file that is a symbolic link.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return -1;
    // flock is retried after a signal interrupts it. On any other error the descriptor is returned
    // without the lock.
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) break;
    }
    return fd;
}

}  // namespace

FolderLock::FolderLock(const fs::path& folder) : m_holder(HolderOf(folder)) {
    // Depth and fd change only while this mutex is held.
    m_holder->mutex.lock();
    if (m_holder->depth++ == 0) m_holder->fd = TakeFileLock(folder);
}

FolderLock::~FolderLock() {
    if (!m_holder) return;
    if (--m_holder->depth == 0 && m_holder->fd >= 0) {
        ::close(m_holder->fd);  // releases the file lock
        m_holder->fd = -1;
    }
    m_holder->mutex.unlock();
}

FolderLock FolderLock::ForFile(const fs::path& file) {
    // A bare file name locks the current directory.
    return FolderLock(file.has_parent_path() ? file.parent_path() : fs::path("."));
}

}  // namespace vestra
