// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/LightRecord.h"

#include <array>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/NumberArgument.h"
#include "cli/RecordFields.h"

namespace vestra::cli {
bool ApplyLightOptions(const CliContext& context, const model::CHalvorinUSBDevice& device,
                       profile::LightInfoRecord& light) {
    const std::vector<std::string>& args = context.args;
    // args[0] is "set", followed by pairs, so the size must be odd and at least 3. "set --mode 3"
    // (3) passes; "set --mode" (2) and "set --mode 3 --speed" (4) are refused.
    if (args.size() < 3 || args.size() % 2 == 0) {
        context.PrintError("light set takes one or more OPTION VALUE pairs");
        return false;
    }
    // The loop steps two words at a time from index 1. A repeated option overwrites its earlier
    // value.
    for (size_t i = 1; i + 1 < args.size(); i += 2) {
        const std::string& option = args[i];
        const std::string& value = args[i + 1];
        std::optional<int> number;
        if (option == "--mode") {
            // Without a mode table any mode code goes.
            const size_t modes = device.Modes().Names().size();
            // A table of 12 names allows 0-11. An empty table allows 0-255, the whole byte range.
            const int high = modes > 0 ? static_cast<int>(modes) - 1 : 255;
            if (!(number = ParseNumber(value, 0, high))) {
                context.PrintError("--mode must be 0-" + std::to_string(high));
                return false;
            }
            light.mode = static_cast<uint8_t>(*number);
        } else if (option == "--brightness" || option == "--speed") {
            // Brightness and speed share the mode table's one level range.
            if (!(number = ParseNumber(value, 0, model::ModeTable::kMaxLevel))) {
                context.PrintError(option + " must be 0-" +
                                   std::to_string(model::ModeTable::kMaxLevel));
                return false;
            }
            (option == "--speed" ? light.speed : light.brightness) = static_cast<uint8_t>(*number);
        } else if (option == "--direction") {
            if (value != "forward" && value != "backward") {
                context.PrintError("--direction must be forward or backward");
                return false;
            }
            // Direction is stored as a flag: true for forward, false for backward.
            light.direction = value == "forward";
        } else if (option == "--multicolor") {
            if (value != "on" && value != "off") {
                context.PrintError("--multicolor must be on or off");
                return false;
            }
            light.multiColor = value == "on";
        } else if (option == "--color" || option == "--colour") {
            const std::optional<std::array<uint8_t, 3>> rgb = ParseColour(value);
            if (!rgb) {
                context.PrintError("--color takes six hexadecimal digits, RRGGBB");
                return false;
            }
            // ParseColour yields red, green and blue in that order.
            light.red = (*rgb)[0];
            light.green = (*rgb)[1];
            light.blue = (*rgb)[2];
        } else {
            // The first bad pair stops the loop. Earlier pairs are already in light, but RunLight
            // uses light only when true comes back.
            context.PrintError("unknown option " + option);
            return false;
        }
    }
    return true;
}

void PrintLight(const CliContext& context, const SelectedDevice& selected,
                const model::CHalvorinUSBDevice& device, const profile::LightInfoRecord& light) {
    const std::vector<std::string>& names = device.Modes().Names();
    // A mode past the table has an empty name. The text shows "-" and JSON gets an empty string.
    const std::string modeName = light.mode < names.size() ? names[light.mode] : "";
    RecordFields fields;
    // JSON gets the number. The text gets the number, followed by the name in parentheses when
    // there is one.
    fields.Add("mode", "mode", light.mode,
               std::to_string(light.mode) + (modeName.empty() ? "" : "  (" + modeName + ")"));
    fields.Add("modeName", "mode name", modeName, modeName.empty() ? "-" : modeName);
    fields.Add("brightness", "brightness", light.brightness);
    fields.Add("speed", "speed", light.speed);
    fields.Add("direction", "direction", light.direction ? "forward" : "backward");
    // JSON gets a boolean; the text shows on or off.
    fields.Add("multicolor", "multi-colour", light.multiColor != 0,
               light.multiColor ? "on" : "off");
    fields.Add("color", "colour", ColourHex(light.red, light.green, light.blue));
    // JSON holds the device and the record. The text is a table titled with the device.
    if (context.options.json) {
        Json::Value root(Json::objectValue);
        root["device"] = DeviceJson(selected);
        root["light"] = fields.ToJson();
        context.PrintJson(root);
    } else {
        fields.Print(std::cout, "Lighting of the " + DeviceTitle(selected));
    }
}

}  // namespace vestra::cli
