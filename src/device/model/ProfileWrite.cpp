// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/ProfileWrite.h"

#include "device/model/CKeyMappedDevice.h"

namespace vestra::model {

// Runs the steps in a fixed order: optional save, settings slot 0, macros, then key map. It
// returns at the first failure, with that step named in failure.
ProfileWriteResult WriteProfileToDevice(CHalvorinUSBDevice& device) {
    ProfileWriteResult outcome;
    auto* keyed = device.AsKeyMapped();
    // Only key-mapped devices whose ValidateMacroKeys reports true are saved first; keysReset is
    // set only once that save succeeds.
    if (keyed && keyed->ValidateMacroKeys()) {
        // The device must not get keys the profile does not hold.
        if (!device.SaveProfile()) {
            outcome.failure = ProfileWriteResult::Failure::ProfileNotSaved;
            return outcome;
        }
        outcome.keysReset = true;
    }
    outcome.result = device.WriteSettings(0, 0);
    if (outcome.result != protocol::RESULT_OK) {
        outcome.failure = ProfileWriteResult::Failure::Settings;
        return outcome;
    }
    // Devices without programmable keys end here, successful after the settings alone.
    if (!keyed) return outcome;
    outcome.macros = keyed->WriteMacros(keyed->CollectUsedMacros());
    if (!outcome.macros.Ok()) {
        outcome.failure = ProfileWriteResult::Failure::Macros;
        return outcome;
    }
    outcome.result = keyed->WriteCurrentKeyMap();
    if (outcome.result != protocol::RESULT_OK)
        outcome.failure = ProfileWriteResult::Failure::KeyMap;
    return outcome;
}

}  // namespace vestra::model
