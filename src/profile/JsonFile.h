// SPDX-License-Identifier: GPL-2.0-or-later
// Reads and writes the program's JSON files: every stored file goes through here.
#pragma once

#include <json/value.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace vestra::profile {

class JsonFile {
public:
    // Refused: there is something at the path, but not a regular file of at most kMaxBytes
    // that could be read.
    enum class ReadStatus { Ok, Missing, Invalid, Refused };
    // Refused: the path (or the file a symbolic link there names) is not a regular file.
    enum class WriteResult { Ok, CreateFailed, WriteFailed, ReplaceFailed, Refused };

    // No file of the program comes near this; a larger one is not read at all.
    static constexpr size_t kMaxBytes = 8 * 1024 * 1024;

    // The whole file parsed; null when it is missing, empty, refused or not valid JSON.
    static Json::Value Read(const std::filesystem::path& path);
    // The same, telling a missing or empty file from one that does not parse. The file is
    // opened without blocking (a FIFO does not hang the program) and must be a regular file.
    static ReadStatus Read(const std::filesystem::path& path, Json::Value& document);
    // "<path>: <reason>" of this thread's last read or write that failed or was refused.
    static const std::string& LastFailure();
    // Parses text (comments allowed); false and a null document when it is not valid JSON.
    static bool Parse(std::string_view text, Json::Value& document);

    // The indented "styled" form, ending with one newline.
    static std::string Styled(const Json::Value& value);
    // Replaces the file with the styled form of value. The text goes to a temporary file in the
    // same folder, which is flushed to disk and then renamed over the old file, so a crash or a
    // full disk leaves either the old file or the new one, never a truncated one. A symbolic
    // link is not replaced: the file it names is. A device node, FIFO, socket or folder at the
    // path is left alone and the write refused.
    static WriteResult Write(const std::filesystem::path& path, const Json::Value& value);
};

}  // namespace vestra::profile
