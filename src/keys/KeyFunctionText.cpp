// SPDX-License-Identifier: GPL-2.0-or-later
#include "keys/KeyFunctionText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <utility>
#include <vector>

#include "keys/KeyNames.h"
#include "profile/MacroLibrary.h"

namespace vestra {
namespace {

using protocol::KeyCode;
using protocol::KeyFunctionType;

// One table row serves both directions: parsing looks a row up by name, printing looks it up by
// value.
struct NamedValue {
    std::string_view name;
    uint16_t value;
};

// Mouse button bits, as the mouse reports them.
constexpr NamedValue kMouseButtons[] = {
    {"left", 0x01}, {"right", 0x02}, {"middle", 0x04}, {"back", 0x08}, {"forward", 0x10},
};

// Consumer page usages the key panel offers.
constexpr NamedValue kMediaUsages[] = {
    {"media-player", 0x0183}, {"play-pause", 0x00CD},   {"stop", 0x00B7},
    {"previous", 0x00B6},     {"next", 0x00B5},         {"volume-down", 0x00EA},
    {"volume-up", 0x00E9},    {"mute", 0x00E2},         {"home", 0x0223},
    {"refresh", 0x0227},      {"browser-stop", 0x0226}, {"back", 0x0224},
    {"forward", 0x0225},      {"bookmarks", 0x022A},    {"search", 0x0221},
    {"computer", 0x0194},     {"calculator", 0x0192},   {"email", 0x018A},
};

// The count goes in the low 7 bits of value 2; bit 7 holds the direction.
constexpr int kMaxCount = 127;  // swing and wheel counts have 7 bits
// Delay is the high 4 bits of value 1 and speed the low 4 bits, so each is limited to 0-15.
constexpr int kMaxNibble = 15;  // delay and speed share value 1

// Case-insensitive equality; the four-iterator std::equal also compares lengths, so "Ctrl" never
// matches "LCtrl". The cast to unsigned char keeps tolower defined for bytes above 0x7F.
bool SameText(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Empty parts are kept: "a::b" gives {"a", "", "b"} and "" gives {""}. The result therefore always
// has at least one element, which ParseKeyFunction relies on when it reads parts[0].
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// A decimal number within [low, high].
std::optional<int> Number(std::string_view text, int low, int high) {
    // from_chars accepts no leading '+' or whitespace, and the end check rejects trailing text
    // such as "3x". A value too large for int fails with result_out_of_range, so it is refused
    // like any other bad text.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

// "0x" followed by hexadecimal digits, within [0, high].
std::optional<int> HexNumber(std::string_view text, int high) {
    // At least one digit must follow the prefix, so "0x" alone is refused; "0x1F" gives 31.
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] =
        std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size() || value > high) {
        return std::nullopt;
    }
    return value;
}

// 8 bytes hold "0x" plus up to four digits and the terminator; the callers ask for 2 or 4 digits,
// e.g. Hex(0xCD, 4) gives "0x00cd".
std::string Hex(unsigned value, int digits) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%0*x", digits, value);
    return text;
}

KeyFunctionParse Fail(std::string error) {
    return {std::nullopt, std::move(error)};
}

KeyFunctionParse Done(KeyCode code) {
    return {code, {}};
}

// E.g. Range("the count", 0, 127) gives "the count must be 0-127".
std::string Range(std::string_view what, int low, int high) {
    return std::string(what) + " must be " + std::to_string(low) + "-" + std::to_string(high);
}

// "name=value" options after the fixed fields of a form.
struct Options {
    // Kept in the order given; a repeated name is stored twice.
    std::vector<std::pair<std::string_view, std::string_view>> items;

    // Each part is split at its first '=', so a value may itself contain '='; an empty name or
    // value passes here and is judged later by Only or Number.
    bool Parse(std::span<const std::string_view> parts, std::string& error) {
        for (std::string_view part : parts) {
            const size_t equals = part.find('=');
            if (equals == std::string_view::npos) {
                error = "expected name=value, not '" + std::string(part) + "'";
                return false;
            }
            items.emplace_back(part.substr(0, equals), part.substr(equals + 1));
        }
        return true;
    }
    // Takes an allowed option; an option outside the allowed names is an error.
    bool Only(std::initializer_list<std::string_view> names, std::string& error) const {
        for (const auto& item : items) {
            // A named variable, not a structured binding: clang 14 cannot capture those.
            const std::string_view name = item.first;
            if (std::none_of(names.begin(), names.end(),
                             [&](std::string_view allowed) { return SameText(allowed, name); })) {
                error = "unknown option '" + std::string(name) + "'";
                return false;
            }
        }
        return true;
    }
    // Returns the first match, so a later repetition of an option is ignored.
    std::optional<std::string_view> Get(std::string_view name) const {
        for (const auto& [key, value] : items) {
            if (SameText(key, name)) return value;
        }
        return std::nullopt;
    }
};

// Each '+'-separated name is tried first as a modifier (OR'd into the mask), then as a usage name,
// then as "0xNN"; at most one non-modifier is allowed. E.g. "LCtrl+C" gives mask 0x01 and usage
// 0x06; modifiers alone leave usage 0. A trailing '+' leaves an empty name, which fails as an
// unknown key name.
KeyFunctionParse ParseKey(std::string_view body) {
    uint8_t mask = 0;
    std::optional<uint8_t> usage;
    // "none" is checked before splitting and yields the all-zero keyboard code.
    if (SameText(body, "none")) return Done(KeyCode::Of(KeyFunctionType::KeyboardKey, 0, 0));
    for (std::string_view name : Split(body, '+')) {
        if (const std::optional<uint8_t> bit = ModifierFromName(name)) {
            mask |= *bit;
            continue;
        }
        std::optional<uint8_t> found = UsageFromName(name);
        if (!found) {
            if (const std::optional<int> raw = HexNumber(name, 0xFF)) found = uint8_t(*raw);
        }
        if (!found) return Fail("unknown key name '" + std::string(name) + "'");
        // A second non-modifier name is refused instead of replacing the first.
        if (usage) return Fail("a key function types one key, with modifiers");
        usage = found;
    }
    return Done(KeyCode::Of(KeyFunctionType::KeyboardKey, mask, usage.value_or(0)));
}

// wheel:up|down:N and swing:0|1:N, with delay and speed options.
KeyFunctionParse ParseMotion(KeyFunctionType type, std::span<const std::string_view> parts) {
    // parts holds the fields after the form name. Wheel takes "up"/"down" in any case, and swing
    // takes exactly "0" or "1".
    const bool wheel = type == KeyFunctionType::Wheel;
    const char* usage = wheel ? "wheel:up|down:COUNT" : "swing:0|1:COUNT";
    if (parts.size() < 2) return Fail(std::string("expected ") + usage);
    int direction;
    if (wheel && SameText(parts[0], "up")) {
        direction = 0;
    } else if (wheel && SameText(parts[0], "down")) {
        direction = 1;
    } else if (!wheel && (parts[0] == "0" || parts[0] == "1")) {
        direction = parts[0] == "1";
    } else {
        return Fail(std::string("expected ") + usage);
    }
    // The downward wheel count is stored as 128 - count, so 128 still fits.
    const int maxCount = wheel && direction == 1 ? kMaxCount + 1 : kMaxCount;
    const std::optional<int> count = Number(parts[1], wheel && direction == 1 ? 1 : 0, maxCount);
    if (!count) return Fail(Range("the count", wheel && direction == 1 ? 1 : 0, maxCount));
    Options options;
    std::string error;
    // parts has at least two elements here, so subspan(2) is valid and is empty when no options
    // follow.
    if (!options.Parse(parts.subspan(2), error) || !options.Only({"delay", "speed"}, error)) {
        return Fail(error);
    }
    // The panel would keep only the low 4 bits of a larger value; typed text is refused
    // instead, so the code written is the one asked for.
    int nibbles[2] = {0, 0};
    const char* names[2] = {"delay", "speed"};
    // names[i] and nibbles[i] pair up: index 0 is delay and index 1 is speed; an option that is
    // not given stays 0.
    for (int i = 0; i < 2; ++i) {
        if (const std::optional<std::string_view> text = options.Get(names[i])) {
            const std::optional<int> value = Number(*text, 0, kMaxNibble);
            if (!value) return Fail(Range(names[i], 0, kMaxNibble));
            nibbles[i] = *value;
        }
    }
    return Done(wheel ? WheelCode(nibbles[0], nibbles[1], direction, *count)
                      : SwingCode(nibbles[0], nibbles[1], direction, *count));
}

// A repeat option yields a MacroRepeat code with the count in value 2. Otherwise the result is a
// MacroPlay code whose value 2 is the mode, 0 when none is given. The macro number is bounded by
// MacroLibrary::kMaxMacros.
KeyFunctionParse ParseMacro(std::span<const std::string_view> parts) {
    if (parts.empty()) return Fail("expected macro:N[:mode=0..3|:repeat=R]");
    const std::optional<int> macro = Number(parts[0], 0, profile::MacroLibrary::kMaxMacros - 1);
    if (!macro) return Fail(Range("the macro number", 0, profile::MacroLibrary::kMaxMacros - 1));
    Options options;
    std::string error;
    if (!options.Parse(parts.subspan(1), error) || !options.Only({"mode", "repeat"}, error)) {
        return Fail(error);
    }
    const std::optional<std::string_view> mode = options.Get("mode");
    const std::optional<std::string_view> repeat = options.Get("repeat");
    // Both would compete for value 2, so giving both is refused.
    if (mode && repeat) return Fail("a macro key has a play mode or a repeat count, not both");
    if (repeat) {
        const std::optional<int> count = Number(*repeat, 0, 255);
        if (!count) return Fail(Range("the repeat count", 0, 255));
        return Done(KeyCode::Of(KeyFunctionType::MacroRepeat, uint8_t(*macro), uint8_t(*count)));
    }
    // With no mode, "macro:5" becomes MacroPlay 5, 0, and KeyFunctionText prints that back as
    // "macro:5".
    const std::optional<int> playMode = mode ? Number(*mode, 0, 3) : 0;
    if (!playMode) return Fail(Range("the play mode", 0, 3));
    return Done(KeyCode::Of(KeyFunctionType::MacroPlay, uint8_t(*macro), uint8_t(*playMode)));
}

// Needs exactly three comma-separated fields, each of one or two hex digits with an optional 0x
// prefix; "20,00,05" gives {0x20, 0x00, 0x05}. A two-character "0x" is not stripped, and its parse
// then stops at 'x' and fails the end check.
std::optional<KeyCode> ParseRaw(std::string_view text) {
    const std::vector<std::string_view> parts = Split(text, ',');
    if (parts.size() != 3) return std::nullopt;
    uint8_t bytes[3];
    for (size_t i = 0; i < 3; ++i) {
        std::string_view part = parts[i];
        if (part.size() > 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
            part.remove_prefix(2);
        }
        unsigned value = 0;
        const auto [end, error] =
            std::from_chars(part.data(), part.data() + part.size(), value, 16);
        if (part.empty() || part.size() > 2 || error != std::errc() ||
            end != part.data() + part.size()) {
            return std::nullopt;
        }
        bytes[i] = static_cast<uint8_t>(value);
    }
    return KeyCode{bytes[0], bytes[1], bytes[2]};
}

// 12 bytes hold the eight characters "xx,xx,xx" and the terminator. The output has no 0x prefixes,
// which ParseRaw accepts.
std::string RawText(KeyCode code) {
    char text[12];
    std::snprintf(text, sizeof text, "%02x,%02x,%02x", code.type, code.value1, code.value2);
    return text;
}

// Zero fields are left out, matching the parse default of 0: value 1 0x35 gives
// ":delay=3:speed=5", and 0x00 gives "".
std::string Nibbles(uint8_t value1) {
    std::string text;
    if (value1 >> 4) text += ":delay=" + std::to_string(value1 >> 4);
    if (value1 & 0x0F) text += ":speed=" + std::to_string(value1 & 0x0F);
    return text;
}

// Modifiers are printed in bit order, then the usage; a usage with no name is printed as 0xNN,
// which ParseKey reads back. E.g. value 1 0x05 and value 2 0x06 give "key:LCtrl+LAlt+C".
std::string KeyText(KeyCode code) {
    std::string text;
    for (size_t bit = 0; bit < 8; ++bit) {
        const uint8_t mask = static_cast<uint8_t>(1u << bit);
        if (!(code.value1 & mask)) continue;
        if (!text.empty()) text += '+';
        text += ModifierName(mask);
    }
    if (code.value2 != 0) {
        if (!text.empty()) text += '+';
        const std::string_view name = UsageName(code.value2);
        text += name.empty() ? Hex(code.value2, 2) : std::string(name);
    }
    return "key:" + (text.empty() ? std::string("none") : text);
}

}  // namespace

// The inputs are masked rather than checked. E.g. delay 2, speed 5, direction 1, count 3 give
// value 1 0x25 and value 2 0x83.
KeyCode SwingCode(int delay, int speed, int direction, int count) {
    const uint8_t timing = static_cast<uint8_t>((delay & 0x0F) << 4 | (speed & 0x0F));
    const uint8_t steps =
        direction == 1 ? static_cast<uint8_t>(count | 0x80) : static_cast<uint8_t>(count & 0x7F);
    return KeyCode::Of(KeyFunctionType::Swing, timing, steps);
}

// Downward counts are stored as (128 - count) | 0x80: count 3 gives 125 | 0x80 = 0xFD, and
// KeyFunctionText turns it back into 128 - (0xFD & 0x7F) = 3.
KeyCode WheelCode(int delay, int speed, int direction, int count) {
    const uint8_t timing = static_cast<uint8_t>((delay & 0x0F) << 4 | (speed & 0x0F));
    const uint8_t steps = direction == 1 ? static_cast<uint8_t>((128 - count) | 0x80)
                                         : static_cast<uint8_t>(count & 0x7F);
    return KeyCode::Of(KeyFunctionType::Wheel, timing, steps);
}

// "default" is checked first, then the three-byte form, so text with two commas is never taken as
// a named form. Everything else is split at ':' and dispatched on the case-insensitive form name
// in parts[0].
KeyFunctionParse ParseKeyFunction(std::string_view text, KeyCode defaultCode) {
    if (SameText(text, "default")) return Done(defaultCode);
    if (const std::optional<KeyCode> raw = ParseRaw(text)) return Done(*raw);

    const std::vector<std::string_view> parts = Split(text, ':');
    const std::string_view form = parts[0];
    const std::span<const std::string_view> rest = std::span(parts).subspan(1);
    // The one field of a form such as mouse:NAME.
    const std::optional<std::string_view> single =
        rest.size() == 1 ? std::optional(rest[0]) : std::nullopt;

    if (SameText(form, "key")) {
        // Extra ':' fields are refused, so "key:LCtrl:x" fails here instead of in ParseKey.
        if (rest.size() != 1 || rest[0].empty()) return Fail("expected key:NAME[+NAME...]");
        return ParseKey(rest[0]);
    }
    if (SameText(form, "mouse")) {
        const std::optional<std::string_view> name = single;
        for (const NamedValue& button : kMouseButtons) {
            if (name && SameText(*name, button.name)) {
                // A mouse code puts the button bit in value 1 and 0 in value 2.
                return Done(KeyCode::Of(KeyFunctionType::MouseButton, uint8_t(button.value), 0));
            }
        }
        return Fail("expected mouse:left|right|middle|back|forward");
    }
    if (SameText(form, "wheel")) return ParseMotion(KeyFunctionType::Wheel, rest);
    if (SameText(form, "swing")) return ParseMotion(KeyFunctionType::Swing, rest);
    if (SameText(form, "dpi")) {
        const std::optional<int> stage = rest.size() == 1 ? Number(rest[0], 1, 3) : std::nullopt;
        if (!stage) return Fail("expected dpi:1, dpi:2 or dpi:3");
        // The DPI stage, 1-3, goes in value 1.
        return Done(KeyCode::Of(KeyFunctionType::Dpi, uint8_t(*stage), 0));
    }
    if (SameText(form, "fire")) {
        if (rest.size() != 2) return Fail("expected fire:INTERVAL:COUNT");
        const std::optional<int> interval = Number(rest[0], 0, 255);
        const std::optional<int> count = Number(rest[1], 0, 255);
        if (!interval || !count) return Fail("interval and count must be 0-255");
        // Interval and count each take one whole byte.
        return Done(KeyCode::Of(KeyFunctionType::Fire, uint8_t(*interval), uint8_t(*count)));
    }
    if (SameText(form, "media")) {
        const std::optional<std::string_view> name = single;
        if (name) {
            // The hex form is tried first, but a matching name overrides it; no name starts with
            // "0x", so at most one of the two ever succeeds.
            std::optional<int> usage = HexNumber(*name, 0xFFFF);
            for (const NamedValue& media : kMediaUsages) {
                if (SameText(*name, media.name)) usage = media.value;
            }
            if (usage)
                return Done(KeyCode::Of(KeyFunctionType::Media, uint8_t(*usage & 0xFF),
                                        uint8_t(*usage >> 8)));
        }
        return Fail("unknown media function; use a name such as volume-up or a usage as 0xNNNN");
    }
    if (SameText(form, "system")) {
        const std::optional<int> n = rest.size() == 1 ? Number(rest[0], 1, 3) : std::nullopt;
        if (!n) return Fail("expected system:1, system:2 or system:3");
        // n becomes a single bit: 1, 2 and 3 give 0x01, 0x02 and 0x04, which KeyFunctionText turns
        // back with countr_zero + 1.
        return Done(KeyCode::Of(KeyFunctionType::System, uint8_t(1u << (*n - 1)), 0));
    }
    if (SameText(form, "macro")) return ParseMacro(rest);
    if (SameText(form, "gun")) {
        const std::optional<int> entry = rest.size() == 1 ? Number(rest[0], 0, 255) : std::nullopt;
        if (!entry) return Fail("expected gun:N with N 0-255");
        // The entry number, 0-255, goes in value 1.
        return Done(KeyCode::Of(KeyFunctionType::GunKey, uint8_t(*entry), 0));
    }
    return Fail("unknown function '" + std::string(text) +
                "'; forms: default, key:, mouse:, wheel:, swing:, dpi:, fire:, media:, system:, "
                "macro:, gun: or three hex bytes like 20,00,05");
}

// A case prints a named form only when parsing that text would rebuild the same three bytes.
// Otherwise it breaks to the raw form; for example, a mouse code with two button bits or a nonzero
// value 2 comes out as hex bytes.
std::string KeyFunctionText(KeyCode code) {
    switch (code.Type()) {
        case KeyFunctionType::KeyboardKey:
            return KeyText(code);
        case KeyFunctionType::MouseButton:
            for (const NamedValue& button : kMouseButtons) {
                if (code.value1 == button.value && code.value2 == 0) {
                    return "mouse:" + std::string(button.name);
                }
            }
            break;
        case KeyFunctionType::Swing:
            // Bit 7 of value 2 is the direction and the low 7 bits are the count, the reverse of
            // SwingCode.
            return "swing:" + std::string(code.value2 & 0x80 ? "1:" : "0:") +
                   std::to_string(code.value2 & 0x7F) + Nibbles(code.value1);
        case KeyFunctionType::Wheel:
            if (code.value2 & 0x80) {
                return "wheel:down:" + std::to_string(128 - (code.value2 & 0x7F)) +
                       Nibbles(code.value1);
            }
            // Without bit 7, value 2 is at most 0x7F, which is within the upward count range.
            return "wheel:up:" + std::to_string(code.value2) + Nibbles(code.value1);
        case KeyFunctionType::Dpi:
            if (code.value1 >= 1 && code.value1 <= 3 && code.value2 == 0) {
                return "dpi:" + std::to_string(code.value1);
            }
            break;
        case KeyFunctionType::Fire:
            return "fire:" + std::to_string(code.value1) + ":" + std::to_string(code.value2);
        case KeyFunctionType::Media: {
            // Rebuilds the usage from value 1 (low byte) and value 2 (high byte); a usage with no
            // name is printed as 0xNNNN, which the media form accepts.
            const uint16_t usage = static_cast<uint16_t>(code.value1 | code.value2 << 8);
            for (const NamedValue& media : kMediaUsages) {
                if (media.value == usage) return "media:" + std::string(media.name);
            }
            return "media:" + Hex(usage, 4);
        }
        case KeyFunctionType::System:
            // Only the three single bits that system:1..3 produce are named.
            if (code.value2 == 0 && (code.value1 == 1 || code.value1 == 2 || code.value1 == 4)) {
                return "system:" + std::to_string(std::countr_zero(code.value1) + 1);
            }
            break;
        case KeyFunctionType::MacroPlay:
            // Mode 0 is printed without the option, since parsing defaults to it.
            if (code.value2 == 0) return "macro:" + std::to_string(code.value1);
            if (code.value2 <= 3) {
                return "macro:" + std::to_string(code.value1) +
                       ":mode=" + std::to_string(code.value2);
            }
            break;
        case KeyFunctionType::MacroRepeat:
            // Any repeat count 0-255 can be written back as an option.
            return "macro:" + std::to_string(code.value1) +
                   ":repeat=" + std::to_string(code.value2);
        case KeyFunctionType::GunKey:
            if (code.value2 == 0) return "gun:" + std::to_string(code.value1);
            break;
        default:
            break;
    }
    // The raw form covers every code, and ParseRaw reads it back unchanged.
    return RawText(code);
}

}  // namespace vestra
