// SPDX-License-Identifier: GPL-2.0-or-later
// Strict UTF-8 decoding, for the checks and escapes of names that users and files supply.
#pragma once

#include <cstddef>
#include <string_view>

namespace vestra::profile {

// Decodes the sequence at text[pos] and moves pos past it. False, with pos moved one byte, for
// a byte that does not start a well-formed sequence (overlong forms, surrogates and values
// above U+10FFFF included).
bool NextUtf8(std::string_view text, size_t& pos, char32_t& code);

// C0 controls, DEL and the C1 controls: what a terminal may take as a command.
inline bool IsControlCode(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

}  // namespace vestra::profile
