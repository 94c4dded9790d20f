// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/NumberArgument.h"

#include <charconv>
#include <cstdio>

namespace vestra::cli {

// from_chars accepts a leading '-' but no '+' or spaces; the end check rejects trailing text such
// as "12a", and an out-of-range int such as "99999999999" comes back as an error, so all of these
// give nullopt.
std::optional<int> ParseNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

// The whole part goes through ParseNumber and is then checked for digits only, because from_chars
// reads "-0" as 0, which would otherwise pass; "2." (empty fraction) and ".5" (empty whole part)
// fail.
std::optional<double> ParseSeconds(std::string_view text, int high) {
    const size_t point = text.find('.');
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const std::optional<int> whole = ParseNumber(text.substr(0, point), 0, high);
    if (!whole || text.substr(0, point).find_first_not_of("0123456789") != std::string_view::npos ||
        (point != std::string_view::npos &&
         (fraction.empty() ||
          fraction.find_first_not_of("0123456789") != std::string_view::npos))) {
        return std::nullopt;
    }
    double value = *whole;
    double scale = 0.1;
    // Only the first nine fraction digits count: "2.25" gives 2 + 2*0.1 + 5*0.01 = 2.25.
    for (char digit : fraction.substr(0, 9)) {
        value += (digit - '0') * scale;
        scale /= 10;
    }
    // The whole part alone may equal high, so the fraction is checked again: with high 3, "3.5"
    // has whole part 3 but a value of 3.5 and fails.
    if (value > high) return std::nullopt;
    return value;
}

std::optional<std::array<uint8_t, 3>> ParseColour(std::string_view text) {
    // The '#' is removed before the size check, so "#ff8000" and "ff8000" both give {255, 128, 0}.
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    unsigned rgb = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
    if (text.size() != 6 || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return std::array<uint8_t, 3>{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                  static_cast<uint8_t>(rgb)};
}

std::string ColourHex(uint8_t red, uint8_t green, uint8_t blue) {
    // Six digits and the terminating zero fit into the eight bytes.
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", red, green, blue);
    return text;
}

}  // namespace vestra::cli
