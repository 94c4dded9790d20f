// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio/AudioProperty.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

namespace vestra::audio {
namespace {

// 1024 bytes hold 512 UTF-16 units.
constexpr size_t kTextUnits = kPropertyBufferSize / 2;

// Copies at most 256 integers, cutting longer selectors; the rest stays zero. kSurroundSelector
// fills 12 bytes.
PropertyBuffer ChannelBuffer(ChannelSelector channel) {
    PropertyBuffer buffer{};
    const size_t count = std::min(channel.size(), kPropertyBufferSize / sizeof(int32_t));
    if (count > 0) std::memcpy(buffer.data(), channel.data(), count * sizeof(int32_t));
    return buffer;
}

int Call(AudioConfigLibrary& library, const AudioDeviceRecord& device, std::string_view property,
         PropertyBuffer& value, ChannelSelector channel, PropertyAccess access) {
    // Built even for an empty selector, but then the library receives null instead.
    const PropertyBuffer channelBuffer = ChannelBuffer(channel);
    return library.PropertyControl(device, WidePropertyName(property), value,
                                   channel.empty() ? nullptr : &channelBuffer, access);
}

bool WriteRaw(AudioConfigLibrary& library, const AudioDeviceRecord& device,
              std::string_view property, const void* value, ChannelSelector channel) {
    PropertyBuffer buffer{};
    // Only the first 4 bytes are set and the rest stay zero, so the value must point at 4 readable
    // bytes.
    std::memcpy(buffer.data(), value, 4);
    return Call(library, device, property, buffer, channel, PropertyAccess::Write) == kAudioOk;
}

// Leading and trailing blanks are allowed around the number; nothing else is.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

void PutPropertyText(PropertyBuffer& buffer, std::string_view text) {
    // Zeroing the whole buffer supplies the NUL after the text and the zero high byte of every
    // unit.
    buffer.fill(0);
    // At most 511 characters; "42" becomes bytes 0x34 0 0x32 0 and then zeros.
    const size_t count = std::min(text.size(), kTextUnits - 1);  // keep room for the NUL
    for (size_t i = 0; i < count; ++i) {
        // Low byte only, little-endian; a char above 0x7F is stored as its byte, not decoded from
        // UTF-8.
        buffer[2 * i] = static_cast<uint8_t>(text[i]);
    }
}

std::string GetPropertyText(const PropertyBuffer& buffer) {
    std::string text;
    for (size_t i = 0; i < kTextUnits; ++i) {
        // Little-endian units; reading stops at a NUL or after 512 units without one.
        const uint16_t unit = static_cast<uint16_t>(buffer[2 * i] | buffer[2 * i + 1] << 8);
        if (unit == 0) break;
        text.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    return text;
}

std::u16string WidePropertyName(std::string_view name) {
    return std::u16string(name.begin(), name.end());
}

std::string NarrowPropertyName(std::u16string_view name) {
    std::string text;
    // Any unit from 0x80 up becomes '?'.
    for (char16_t unit : name) text.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    return text;
}

std::optional<std::string> ReadTextProperty(AudioConfigLibrary& library,
                                            const AudioDeviceRecord& device,
                                            std::string_view property, ChannelSelector channel) {
    PropertyBuffer buffer{};
    // The buffer starts zeroed, as the contract asks.
    if (Call(library, device, property, buffer, channel, PropertyAccess::Read) != kAudioOk) {
        return std::nullopt;
    }
    return GetPropertyText(buffer);
}

std::optional<int32_t> ReadIntProperty(AudioConfigLibrary& library, const AudioDeviceRecord& device,
                                       std::string_view property, ChannelSelector channel) {
    const std::optional<std::string> text = ReadTextProperty(library, device, property, channel);
    if (!text) return std::nullopt;
    // " 42 " reads 42; "", "42%", "+5" or a number beyond int32 fail, as from_chars rejects them
    // or leaves characters unread.
    const std::string_view digits = Trimmed(*text);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::optional<double> ReadNumberProperty(AudioConfigLibrary& library,
                                         const AudioDeviceRecord& device, std::string_view property,
                                         ChannelSelector channel) {
    const std::optional<std::string> text = ReadTextProperty(library, device, property, channel);
    if (!text) return std::nullopt;
    const std::string_view digits = Trimmed(*text);
    double value = 0;
    // Accepts fixed and exponent forms such as "-6.5" or "1e2"; the whole trimmed text must be
    // consumed.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

bool WriteIntProperty(AudioConfigLibrary& library, const AudioDeviceRecord& device,
                      std::string_view property, int32_t value, ChannelSelector channel) {
    // The integer's own bytes in native order.
    return WriteRaw(library, device, property, &value, channel);
}

bool WriteFloatProperty(AudioConfigLibrary& library, const AudioDeviceRecord& device,
                        std::string_view property, float value, ChannelSelector channel) {
    // The float's bit pattern is sent, not a converted integer, so 0.5f does not arrive as 0.
    static_assert(sizeof(float) == 4);
    return WriteRaw(library, device, property, &value, channel);
}

}  // namespace vestra::audio
