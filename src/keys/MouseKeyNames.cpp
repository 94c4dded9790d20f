// SPDX-License-Identifier: GPL-2.0-or-later
#include "keys/MouseKeyNames.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "keys/MouseKeyMap.h"

namespace vestra {
namespace {

// In the order of MouseKeys().
constexpr std::array<std::string_view, kMouseKeyCount> kNames = {
    "left",     "right",     "middle", "forward", "back", "dpi-up",
    "dpi-down", "dpi-cycle", "gm",     "m8",      "fire",
};

bool SameName(std::string_view a, std::string_view b) {
    // With four iterators, std::equal returns false when the lengths differ, so "dpi" does not
    // match "dpi-up".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative char
        // values other than EOF.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::string_view MouseKeyName(size_t key) {
    return key < kNames.size() ? kNames[key] : std::string_view();
}

// Names are tried first; a word is parsed as a number only when no name matches.
std::optional<size_t> FindMouseKey(std::string_view word) {
    for (size_t key = 0; key < kNames.size(); ++key) {
        if (SameName(word, kNames[key])) return key;
    }
    size_t key = 0;
    // Only plain decimal digits are accepted: "3" gives 3, while "3x" fails because end stops
    // short, "-1" fails to parse as unsigned, and "11" is past the last key.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), key);
    if (word.empty() || error != std::errc() || end != word.data() + word.size() ||
        key >= kNames.size()) {
        return std::nullopt;
    }
    return key;
}

}  // namespace vestra
