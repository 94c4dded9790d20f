// SPDX-License-Identifier: GPL-2.0-or-later
#include "profile/Utf8Text.h"

namespace vestra::profile {

bool NextUtf8(std::string_view text, size_t& pos, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) {
        code = lead;
        return true;
    }
    int extra;
    char32_t minimum;
    // 0xC0 and 0xC1 could only begin overlong two-byte forms. 0xF5 to 0xFF would exceed U+10FFFF.
    // 0x80 to 0xBF are continuation bytes. All of these fall to the rejection below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        minimum = 0x10000;
    } else {
        return false;
    }
    if (pos + extra > text.size()) return false;
    char32_t value = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return false;
        value = (value << 6) | (next & 0x3F);
    }
    // minimum catches overlong forms that the lead check lets through. For example, E0 80 80
    // decodes to 0, which is below 0x800. pos is only advanced after every check passes.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    pos += extra;
    code = value;
    return true;
}

}  // namespace vestra::profile
