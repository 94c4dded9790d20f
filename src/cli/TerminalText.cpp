// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/TerminalText.h"

#include <cstdio>

#include "profile/Utf8Text.h"

namespace vestra::cli {

std::string TerminalText(std::string_view text) {
    std::string safe;
    safe.reserve(text.size());
    char escape[12];
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        char32_t code;
        // Only the byte at start is escaped; for example, a lone 0xff byte shows as \xff.
        if (!profile::NextUtf8(text, pos, code)) {
            std::snprintf(escape, sizeof escape, "\\x%02x",
                          static_cast<unsigned char>(text[start]));
            safe += escape;
        } else if (code == '\\') {
            safe += "\\\\";
        } else if (code < 0x80 && profile::IsControlCode(code)) {
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(code));
            safe += escape;
        } else if (profile::IsControlCode(code)) {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(code));
            safe += escape;
        } else {
            // Characters that are not escaped are copied as their original bytes, not re-encoded.
            safe.append(text.substr(start, pos - start));
        }
    }
    return safe;
}

}  // namespace vestra::cli
