// SPDX-License-Identifier: GPL-2.0-or-later
#include "profile/ProfileNames.h"

#include <locale.h>
#include <wctype.h>

#include "profile/Utf8Text.h"

namespace vestra::profile {
namespace {

// Decodes one UTF-8 sequence at text[pos]; a malformed byte stands for itself.
char32_t NextCodePoint(std::string_view text, size_t& pos) {
    // Each lead byte of 0xF0 or more claims three continuation bytes, 0xE0 or more two, and 0xC0
    // or more one. For a truncated sequence or a bad continuation the lead alone is returned with
    // pos one past it, so a comparison then goes byte by byte.
    const auto lead = static_cast<unsigned char>(text[pos++]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (extra == 0 || pos + extra > text.size()) return lead;
    // The mask keeps the lead's payload bits: 0x1F for one extra byte, 0x0F for two, 0x07 for
    // three. Example: "é" is C3 A9, so code = 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return lead;
        code = (code << 6) | (next & 0x3F);
    }
    pos += extra;
    return code;
}

// ASCII is folded directly. Other code points go through towlower_l with the locale that is
// created once. When newlocale fails they stay unchanged, and names differing only in non-ASCII
// case then count as different.
char32_t FoldCase(char32_t code) {
    // The "C" locale only folds ASCII; C.UTF-8 has the Unicode tables.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (code < 0x80) return code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code;
    return utf8 ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(code), utf8)) : code;
}

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

// Both names are walked one code point at a time and must run out together, so "ab" against "abc"
// is false.
bool SameName(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (FoldCase(NextCodePoint(a, i)) != FoldCase(NextCodePoint(b, j))) return false;
    }
    return i == a.size() && j == b.size();
}

// An empty name counts as blank. Only ASCII space and \t to \r are white space here; a non-ASCII
// space makes the name non-blank.
bool IsBlankName(std::string_view name) {
    for (char c : name) {
        if (!IsSpace(c)) return false;
    }
    return true;
}

// The checks run in a fixed order: blank, then decoding and control codes, then length. Length
// counts code points, not bytes, so 64 "é" (128 bytes) is Ok.
NameCheck CheckName(std::string_view name) {
    if (IsBlankName(name)) return NameCheck::Blank;
    size_t length = 0;
    for (size_t pos = 0; pos < name.size(); ++length) {
        char32_t code;
        if (!NextUtf8(name, pos, code) || IsControlCode(code)) return NameCheck::NotText;
    }
    return length > kMaxNameLength ? NameCheck::TooLong : NameCheck::Ok;
}

// skip lets a rename compare against every slot except the name's own, so renaming "A" to "a" does
// not find itself.
bool IsNameTaken(std::string_view name, const std::vector<std::string>& names, int skip) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (static_cast<int>(i) != skip && SameName(name, names[i])) return true;
    }
    return false;
}

std::string NextAddName(const std::vector<std::string>& names) {
    for (int n = 1;; ++n) {
        std::string name = "profile" + std::to_string(n);
        if (!IsNameTaken(name, names)) return name;
    }
}

std::string NextCopyName(const std::string& source, const std::vector<std::string>& names) {
    std::string name = source + " copy";
    while (IsNameTaken(name, names)) name += " copy";
    return name;
}

// Example: with "A" and "A(1)" taken, this tries "A(1)", then "A(1)(2)", which is free.
std::string NextImportName(const std::string& base, const std::vector<std::string>& names) {
    std::string name = base;
    for (int k = 1; IsNameTaken(name, names); ++k) name += "(" + std::to_string(k) + ")";
    return name;
}

}  // namespace vestra::profile
