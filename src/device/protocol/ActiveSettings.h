// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the settings of the active profile slot: byte 0 of the settings area names the slot,
// and the slot's record follows at the slot's stride.
#pragma once

#include <cstdint>

#include "device/protocol/DeviceChannel.h"
#include "device/protocol/KeyboardSettingsRecord.h"
#include "device/protocol/MouseSettingsBlock.h"

namespace vestra::protocol {

// The keyboard's, pad's or headset's record, at slot × 25. A result code of the channel; a
// failed read leaves slot and record unchanged.
int ReadActiveSettings(DeviceChannel& channel, uint8_t& slot, KeyboardSettingsRecord& record);
// The mouse's settings page, at slot × 128; as above.
int ReadActiveSettings(DeviceChannel& channel, uint8_t& slot, MouseSettingsBlock& block);

}  // namespace vestra::protocol
