// SPDX-License-Identifier: GPL-2.0-or-later
// The light fields of a settings record (bytes 1-8) in profile terms, as the keyboard, the pad
// and the headset share them.
#pragma once

#include "device/model/ModeTable.h"
#include "device/protocol/KeyboardSettingsRecord.h"
#include "profile/ProfileRecords.h"

namespace vestra::model {

// Sets mode, brightness, speed, direction, multi-colour and colour of light from the record:
// the mode code through the mode table (a code the table lacks is kept as the index), the speed
// from 4 - speed. The other fields of light are left as they are.
void DecodeLightFields(const protocol::KeyboardSettingsRecord& record, const ModeTable& modes,
                       profile::LightInfoRecord& light);
// The reverse: sets bytes 1-8 of record from light; the other bytes are left as they are.
void EncodeLightFields(const profile::LightInfoRecord& light, const ModeTable& modes,
                       protocol::KeyboardSettingsRecord& record);

}  // namespace vestra::model
