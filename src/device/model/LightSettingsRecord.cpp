// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/LightSettingsRecord.h"

#include <array>
#include <cstring>

#include "device/protocol/KeyboardSettingsRecord.h"

namespace vestra {
namespace {

// Writes go to slot × 64, reads come from slot × 25: the devices keep both layouts.
constexpr int kWriteSlotStride = 64;

}  // namespace

int ReadLightSettings(protocol::DeviceChannel& channel, const ModeTable& modes,
                      LightSettingsRecord& mirror, uint8_t& slot) {
    // A closed channel returns before any read, leaving mirror and slot as they were.
    if (!channel.IsOpen()) return protocol::RESULT_CLOSED;
    uint8_t active = 0;
    // The first read fetches the one-byte active slot at offset 0; with active 2, the record is
    // then read from 2 × kSettingsSlotStride.
    int result = channel.ReadSettings({&active, 1}, 0);
    std::array<uint8_t, protocol::kSettingsReadSize> bytes{};
    if (result == protocol::RESULT_OK) {
        result = channel.ReadSettings(
            bytes, static_cast<uint16_t>(active * protocol::kSettingsSlotStride));
    }
    // Either failed read returns its code here, before mirror or slot is touched, so the two
    // change together or not at all.
    if (result != protocol::RESULT_OK) return result;
    LightSettingsRecord record;
    // Only the record's 21 bytes are copied from the buffer; the remaining bytes read are dropped.
    std::memcpy(&record, bytes.data(), sizeof record);
    // The mirror holds the mode index and the 0-4 speed, not their wire forms.
    record.mode = modes.IndexOfCode(record.mode);
    record.speed = protocol::SpeedFromWire(record.speed);
    mirror = record;
    slot = active;
    return result;
}

int WriteLightSettings(protocol::DeviceChannel& channel, const ModeTable& modes,
                       const LightSettingsRecord& mirror, int slot) {
    // The conversions are applied to a copy, so the caller's mirror keeps the index and speed
    // form.
    LightSettingsRecord record = mirror;
    record.mode = modes.CodeOfIndex(mirror.mode);
    record.speed = protocol::SpeedToWire(mirror.speed);
    // The configuration bracket is opened and closed only on an open channel; the write itself is
    // attempted either way, and its result is returned.
    if (channel.IsOpen()) channel.BeginConfig();
    const int result =
        channel.WriteSettings(record.Bytes(), static_cast<uint16_t>(slot * kWriteSlotStride));
    if (channel.IsOpen()) channel.EndConfig();
    return result;
}

}  // namespace vestra
