// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/protocol/ActiveSettings.h"

namespace vestra::protocol {
namespace {

// Two reads: byte 0 names the active slot, then the record is read at slot times stride, so mouse
// slot 2 is read from offset 256. Both land in locals and reach the caller only when both succeed.
template <typename Record>
int ReadActive(DeviceChannel& channel, size_t slotStride, uint8_t& slot, Record& record) {
    uint8_t active = 0;
    int result = channel.ReadSettings({&active, 1}, 0);
    Record read{};
    if (result == RESULT_OK) {
        // The largest offset, 255 × 128 = 32640, fits the 16-bit address.
        result = channel.ReadSettings(read.Bytes(), static_cast<uint16_t>(active * slotStride));
    }
    if (result != RESULT_OK) return result;
    slot = active;
    record = read;
    return result;
}

}  // namespace

int ReadActiveSettings(DeviceChannel& channel, uint8_t& slot, KeyboardSettingsRecord& record) {
    return ReadActive(channel, kSettingsSlotStride, slot, record);
}

int ReadActiveSettings(DeviceChannel& channel, uint8_t& slot, MouseSettingsBlock& block) {
    return ReadActive(channel, kMouseSettingsSlotStride, slot, block);
}

}  // namespace vestra::protocol
