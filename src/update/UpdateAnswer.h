// SPDX-License-Identifier: GPL-2.0-or-later
// What the update server answered for one row, read from its JSON answer.
#pragma once

#include <string>
#include <string_view>

#include "update/UpdateModel.h"

namespace vestra::update {

struct UpdateAnswer {
    bool newer = false;  // the server's version is greater than the installed one
    int deviceId = 0;
    // Empty when the answer is unusable (not JSON, no "name"); kNoLinkServer when nothing
    // could be sent.
    std::string name;
    std::string versionName;
    std::string newVersionText;  // decimal row: the version name; hex row: "V" + "version"
    std::string downloadAddress;
};

// Reads the answer text (what arrived, up to its first zero byte; received is the byte count,
// 0 when nothing arrived) for row. Any key that is missing or of another type reads as empty
// text or 0; "version" is read as the C library's strtoul reads it, in base 16 for a hex row.
UpdateAnswer ParseUpdateAnswer(std::string_view text, int received,
                               const update::UpdateModelRow& row);

}  // namespace vestra::update
