// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/LightFields.h"

namespace vestra::model {

void DecodeLightFields(const protocol::KeyboardSettingsRecord& record, const ModeTable& modes,
                       profile::LightInfoRecord& light) {
    // IndexOfCode gives the position of the first table entry with this code, or the code itself
    // when no entry has it.
    light.mode = modes.IndexOfCode(record.modeCode);
    light.brightness = record.brightness;
    // Speed() undoes the wire's 4 - speed form, so a wire byte of 1 gives speed 3.
    light.speed = record.Speed();
    light.direction = record.direction;
    light.multiColor = record.multiColor;
    light.red = record.red;
    light.green = record.green;
    light.blue = record.blue;
}

void EncodeLightFields(const profile::LightInfoRecord& light, const ModeTable& modes,
                       protocol::KeyboardSettingsRecord& record) {
    // Host-side modes (index 31 and up) and indexes past the table go out as entry 0's code.
    record.modeCode = modes.CodeOfIndex(light.mode);
    record.brightness = light.brightness;
    // SetSpeed stores the 4 - speed wire form, the inverse of Speed() in the decoder, so a decode
    // followed by an encode keeps the speed.
    record.SetSpeed(light.speed);
    record.direction = light.direction;
    record.multiColor = light.multiColor;
    record.red = light.red;
    record.green = light.green;
    record.blue = light.blue;
}

}  // namespace vestra::model
