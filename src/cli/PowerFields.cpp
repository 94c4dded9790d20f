// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/PowerFields.h"

#include <string>

#include "cli/DeviceSelection.h"

namespace vestra::cli {
namespace {

using protocol::PhoneType;
using protocol::PowerState;
using protocol::PowerStatus;

// Takes the raw byte rather than the enum so that a state outside the three known ones still
// prints with its number, such as "unknown (7)".
std::string PowerStateText(uint8_t state) {
    switch (state) {
        case static_cast<uint8_t>(PowerState::Powered):
            return "powered";
        case static_cast<uint8_t>(PowerState::Charging):
            return "charging";
        case static_cast<uint8_t>(PowerState::OnBattery):
            return "on battery";
        default:
            return "unknown (" + std::to_string(state) + ")";
    }
}

// A phone type not listed in the switch ends at "none" as well.
std::string PhoneText(PhoneType phone) {
    switch (phone) {
        case PhoneType::IPhone:
            return "iPhone";
        case PhoneType::Samsung:
            return "Samsung";
        case PhoneType::Other:
            return "other";
        case PhoneType::None:
            break;
    }
    return "none";
}

}  // namespace

// Each field carries a JSON key, a label, the stored value and its text; the link reads the
// wireless byte, which RunPower overwrites with how the host reaches the device before calling
// this.
RecordFields PowerFields(const PowerStatus& power) {
    RecordFields fields;
    fields.Add("batteryPercent", "battery", power.batteryPercent,
               std::to_string(power.batteryPercent) + " %");
    fields.Add("powerState", "state", power.powerState, PowerStateText(power.powerState));
    fields.Add("wireless", "link", power.wireless, power.wireless ? "receiver" : "cable");
    fields.Add("phoneType", "phone", power.phoneType, PhoneText(power.Phone()));
    fields.Add("raw", "raw", HexText(power.Bytes()));
    return fields;
}

}  // namespace vestra::cli
