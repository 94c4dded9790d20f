// SPDX-License-Identifier: GPL-2.0-or-later
#include "update/UpdateRequest.h"

#include <cstdio>

namespace vestra::update {

namespace {

std::string Format(const char* format, int value) {
    // snprintf cuts the text to 15 characters plus its zero, so an oversized format never writes
    // past the buffer.
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string ApplicationKey(const update::UpdateModelRow& row) {
    return row.brand + "_" + std::to_string(row.modelType) + "_" + row.modelCode + "_" +
           row.familyCode + "_" + std::to_string(row.flag);
}

std::string RequestBody(const update::UpdateModelRow& row) {
    std::string body = "app_key=" + ApplicationKey(row) +
                       "&version=" + Format(row.modelType != 0 ? "%x" : "%d", row.version);
    // The zero byte counts in the string's size, so a caller sending body.size() bytes sends it
    // too.
    body.push_back('\0');
    return body;
}

std::string VersionText(const update::UpdateModelRow& row) {
    // Example: version 258 gives "V0102" in a hex row and "V258" in a decimal row.
    return Format(row.modelType != 0 ? "V%04x" : "V%d", row.version);
}

}  // namespace vestra::update
