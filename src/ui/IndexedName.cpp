// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/IndexedName.h"

#include <charconv>

namespace vestra::ui {

std::optional<IndexedName> SplitIndexedName(std::string_view name) {
    // The last underscore is used, so "left_key_12" splits into prefix "left_key_" and index 12.
    const size_t underscore = name.rfind('_');
    if (underscore == std::string_view::npos) return std::nullopt;
    const std::string_view digits = name.substr(underscore + 1);
    int index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // from_chars accepts a leading minus, so "key_-1" gives -1. The end check rejects trailing
    // text such as "key_3a". An out-of-range number sets error.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return IndexedName{std::string(name.substr(0, underscore + 1)), index};
}

std::optional<int> BoundButtonIndex(std::string_view name, std::string_view prefix, int count) {
    const std::optional<IndexedName> split = SplitIndexedName(name);
    // The prefix must match exactly, including its underscore. Negative indices are rejected here.
    if (!split || split->prefix != prefix || split->index < 0 || split->index >= count) {
        return std::nullopt;
    }
    return split->index;
}

}  // namespace vestra::ui
