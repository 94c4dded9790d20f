// SPDX-License-Identifier: GPL-2.0-or-later
#include "profile/JsonFile.h"

#include <fcntl.h>
#include <json/reader.h>
#include <json/writer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/DebugLog.h"
#include "platform/RegularFile.h"

namespace vestra::profile {
namespace fs = std::filesystem;
namespace {

thread_local std::string t_lastFailure;

void SetFailure(const fs::path& path, const std::string& reason) {
    t_lastFailure = path.string() + ": " + reason;
}

void SetFailure(const fs::path& path, int error) {
    SetFailure(path, std::strerror(error));
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

// A new, exclusively created file beside path; its name starts with a dot and ends in ".tmp"
// so that nothing that lists the folder for data files picks it up.
int CreateTemporary(const fs::path& path, fs::path& temporary) {
    static std::atomic<unsigned> counter{0};
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string stem = path.filename().string().substr(0, 100);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder / ("." + stem + "." + std::to_string(::getpid()) + "." +
                              std::to_string(counter++) + ".tmp");
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail.
void SyncFolder(const fs::path& path) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The styled writer ends a member name at its first NUL character, so such a name would come
// back shortened and could overwrite a member of that shorter name. No file of the program has
// such names; a document with one is treated as not valid.
bool HasNulInMemberName(const Json::Value& value) {
    if (value.isObject()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.name().find('\0') != std::string::npos || HasNulInMemberName(*it)) return true;
        }
    } else if (value.isArray()) {
        for (const Json::Value& element : value) {
            if (HasNulInMemberName(element)) return true;
        }
    }
    return false;
}

// The file a write replaces: path itself, or for a symbolic link the file it names (followed
// through further links), so that the link stays. False, with the failure set, when that is
// something other than a regular file, which a rename would replace by one.
bool ResolveTarget(const fs::path& path, fs::path& resolved) {
    resolved = path;
    std::error_code ec;
    for (int depth = 0; depth < 40 && fs::is_symlink(resolved, ec); ++depth) {
        const fs::path next = fs::read_symlink(resolved, ec);
        if (ec) break;
        resolved = next.is_absolute() ? next : resolved.parent_path() / next;
    }
    const fs::file_status status = fs::symlink_status(resolved, ec);
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular) {
        return true;
    }
    SetFailure(path, status.type() == fs::file_type::directory
                         ? "is a folder, not a file"
                         : "not a regular file; it is left as it is");
    return false;
}

}  // namespace

Json::Value JsonFile::Read(const fs::path& path) {
    Json::Value document;
    Read(path, document);
    return document;
}

JsonFile::ReadStatus JsonFile::Read(const fs::path& path, Json::Value& document) {
    document = Json::Value();
    std::string text;
    std::string reason;
    const RegularFileRead read = ReadRegularFile(path, kMaxBytes, text, reason);
    DebugLog::Printf("readjsonFile 错误吗：：%d", read == RegularFileRead::Ok ? 0 : errno);
    if (read == RegularFileRead::Refused) {
        SetFailure(path, reason);
        return ReadStatus::Refused;
    }
    if (read == RegularFileRead::Missing || text.empty()) {
        DebugLog::Write(path.string());
        return ReadStatus::Missing;
    }
    if (Parse(text, document)) return ReadStatus::Ok;
    SetFailure(path, "not valid JSON");
    return ReadStatus::Invalid;
}

const std::string& JsonFile::LastFailure() {
    return t_lastFailure;
}

bool JsonFile::Parse(std::string_view text, Json::Value& document) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        if (reader->parse(text.data(), text.data() + text.size(), &document, &errors) &&
            !HasNulInMemberName(document)) {
            return true;
        }
    } catch (const Json::Exception&) {
        // Nesting deeper than the reader's stack limit ends in an exception, not a false.
    }
    document = Json::Value();
    return false;
}

// StyledWriter is deprecated in favour of the stream writers, but none of those produces the
// layout of the files the program has always written (short arrays on one line, no line break
// after a key), so it is used here, in this one place.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
std::string JsonFile::Styled(const Json::Value& value) {
    Json::StyledWriter writer;
    return writer.write(value);  // ends with one newline
}
#pragma GCC diagnostic pop

JsonFile::WriteResult JsonFile::Write(const fs::path& target, const Json::Value& value) {
    fs::path path;
    if (!ResolveTarget(target, path)) return WriteResult::Refused;
    const std::string text = Styled(value);
    fs::path temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) {
        const int error = errno;
        SetFailure(path, error);
        DebugLog::Printf("writejsonFile %s: cannot create (errno %d)", path.c_str(), error);
        return WriteResult::CreateFailed;
    }
    // A replaced file keeps its permissions.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        SetFailure(path, writeErrno);
        DebugLog::Printf("writejsonFile %s: write failed (errno %d)", path.c_str(), writeErrno);
        return WriteResult::WriteFailed;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(temporary.c_str());
        SetFailure(path, renameErrno);
        DebugLog::Printf("writejsonFile %s: rename failed (errno %d)", path.c_str(), renameErrno);
        return WriteResult::ReplaceFailed;
    }
    SyncFolder(path);
    return WriteResult::Ok;
}

}  // namespace vestra::profile
