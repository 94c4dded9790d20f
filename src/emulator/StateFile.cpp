// SPDX-License-Identifier: GPL-2.0-or-later
#include "emulator/StateFile.h"

#include <json/reader.h>
#include <json/writer.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "platform/RegularFile.h"

namespace vestra::emulator {
namespace fs = std::filesystem;
namespace {

// The state of every product is a few ten kilobytes of hex text.
constexpr size_t kMaxStateBytes = 8 * 1024 * 1024;

}  // namespace

// Reads at most kMaxStateBytes of the file: a missing file gives Missing, and a refused read gives
// Invalid with the error ReadRegularFile set. Only text that parses as JSON reaches
// backend.LoadState, whose answer decides between Loaded and Invalid.
StateLoad LoadStateFile(EmulatedHidBackend& backend, const fs::path& file, std::string& error) {
    std::string text;
    const RegularFileRead read = ReadRegularFile(file, kMaxStateBytes, text, error);
    if (read == RegularFileRead::Missing) return StateLoad::Missing;
    if (read == RegularFileRead::Refused) return StateLoad::Invalid;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value state;
    std::string parseErrors;
    // The reader can fail in two ways, by returning false or by throwing Json::Exception, and both
    // end as Invalid with the reason after the same prefix.
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &state, &parseErrors)) {
            error = "not valid JSON: " + parseErrors;
            return StateLoad::Invalid;
        }
    } catch (const Json::Exception& exception) {
        error = std::string("not valid JSON: ") + exception.what();
        return StateLoad::Invalid;
    }
    return backend.LoadState(state, error) ? StateLoad::Loaded : StateLoad::Invalid;
}

bool SaveStateFile(const EmulatedHidBackend& backend, const fs::path& file, std::string& error) {
    std::error_code ec;
    // The error_code overload reports failure instead of throwing; a bare file name has no parent,
    // so ec stays clear and the folder step is skipped.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "   ";
    std::ostringstream text;
    std::unique_ptr<Json::StreamWriter>(builder.newStreamWriter())
        ->write(backend.SaveState(), &text);
    text << '\n';

    // One name per process and save: programs saving at once never share a temporary file.
    static std::atomic<unsigned> counter{0};
    fs::path temporary = file;
    // For example, the first save of "state.json" in process 812 writes "state.json.812.0.tmp",
    // and the next save in that process writes "state.json.812.1.tmp".
    temporary += "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
    {
        // trunc empties any leftover file of the same name, and the inner scope closes the stream
        // before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text.str();
        // Flushing pushes the buffered text out now, so a failed write shows in the stream's state
        // at the check below.
        out.flush();
        if (!out) {
            // The stream keeps no reason of its own; the failed system call left it in errno.
            error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
            fs::remove(temporary, ec);
            return false;
        }
    }
    // On POSIX a rename within one folder replaces the target in one step, so a reader finds
    // either the old file or the new one, never a partial file.
    fs::rename(temporary, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        // Removing the temporary file leaves no stray file behind after a failed save.
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace vestra::emulator
