// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/KeyboardSettings.h"

#include "device/model/LightFields.h"

namespace vestra::model {
namespace {

// Values 0-3 are returned as they are; anything else, such as 7 or 0xFFFF, gives option 0.
int OptionOf(uint16_t value) {
    return value < kSystemOptionCount ? value : 0;
}

}  // namespace

DecodedKeyboardSettings DecodeKeyboardSettings(const protocol::KeyboardSettingsRecord& record,
                                               const ModeTable& modes) {
    DecodedKeyboardSettings decoded;
    profile::LightInfoRecord& light = decoded.light;
    // The shared light decoding fills mode, brightness, speed, direction and colour; ledMode and
    // customGroup are keyboard-only light fields it leaves alone, so they are copied here.
    DecodeLightFields(record, modes, light);
    light.zzccLedMode = record.ledMode;
    light.customGroup = record.customGroup;
    decoded.wFlag = record.wFlag;
    decoded.key6Flag = record.key6Flag;
    decoded.winFlag = record.winFlag;
    return decoded;
}

protocol::KeyboardSettingsRecord EncodeKeyboardSettings(
    const profile::LightInfoRecord& light, const profile::KeyboardSystemSettings& system,
    uint8_t activeSlot, const ModeTable& modes) {
    protocol::KeyboardSettingsRecord record{};
    record.slot = activeSlot;
    EncodeLightFields(light, modes, record);
    record.ledMode = light.zzccLedMode;
    // The casts keep only the low byte of each system setting, so a polling rate of 0x0102 goes
    // out as 2.
    record.wFlag = static_cast<uint8_t>(system.wFlag);
    record.key6Flag = static_cast<uint8_t>(system.key6Flag);
    record.winFlag = static_cast<uint8_t>(system.winFlag);
    record.pollingRate = static_cast<uint8_t>(system.pollingRate);
    record.customGroup = light.customGroup;
    return record;
}

int PollingRateOption(uint16_t pollingRate) {
    return OptionOf(pollingRate);
}

int RepeatDelayOption(uint16_t repeatDelay) {
    return OptionOf(repeatDelay);
}

int RepeatDelayMs(uint16_t repeatDelay) {
    // Option 0 shows 250 ms and option 3 shows 1000 ms; an out-of-range value such as 9 falls back
    // to option 0 and shows 250.
    return 250 * (RepeatDelayOption(repeatDelay) + 1);
}

}  // namespace vestra::model
