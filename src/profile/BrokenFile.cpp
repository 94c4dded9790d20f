// SPDX-License-Identifier: GPL-2.0-or-later
#include "profile/BrokenFile.h"

#include <cstdio>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/DebugLog.h"

namespace vestra::profile {
namespace fs = std::filesystem;
namespace {

// Guards g_notice; Report holds it while the notice runs, so SetNotice cannot swap the notice
// during a call.
std::mutex g_noticeLock;
BrokenFile::Notice g_notice;

// Every report goes to the debug log, and then to the notice, or to the standard error stream when
// none is set.
void Report(const std::string& text) {
    DebugLog::Write(text);
    std::lock_guard lock(g_noticeLock);
    if (g_notice) {
        g_notice(text);
    } else {
        std::fprintf(stderr, "warning: %s\n", text.c_str());
    }
}

}  // namespace

fs::path BrokenFile::KeepAside(const fs::path& file, const std::string& why,
                               const std::string& replacement) {
    fs::path kept = file;
    kept += ".broken";
    std::error_code ec;
    // Tries ".broken", then ".broken.1", ".broken.2" and so on; symlink_status also counts a
    // dangling link as taken.
    for (int number = 1; fs::symlink_status(kept, ec).type() != fs::file_type::not_found;
         ++number) {
        kept = file;
        kept += ".broken." + std::to_string(number);
    }
    // link() never replaces an existing name, so two programs cannot pick the same copy.
    fs::create_hard_link(file, kept, ec);
    // If the remove fails, both names exist; this is reported as not kept aside and an empty path
    // is returned.
    if (!ec) fs::remove(file, ec);
    if (ec) {
        Report(file.string() + " " + why + "; it could not be kept aside (" + ec.message() + "); " +
               replacement);
        return {};
    }
    Report(file.string() + " " + why + "; kept as " + kept.string() + "; " + replacement);
    return kept;
}

void BrokenFile::SetNotice(Notice notice) {
    std::lock_guard lock(g_noticeLock);
    g_notice = std::move(notice);
}

}  // namespace vestra::profile
