// SPDX-License-Identifier: GPL-2.0-or-later
#include <iostream>
#include <vector>

#include "cli/CommandTable.h"
#include "cli/DeviceSelection.h"
#include "cli/DeviceSession.h"
#include "cli/NumberArgument.h"
#include "cli/RecordFields.h"
#include "device/protocol/ActiveSettings.h"
#include "device/protocol/DeviceChannel.h"
#include "device/protocol/KeyboardSettingsRecord.h"
#include "device/protocol/MouseSettingsBlock.h"

namespace vestra::cli {
namespace {

using hid::DeviceKind;
using namespace vestra::protocol;

// "#rrggbb", as `settings` has always shown colours.
std::string Colour(uint8_t red, uint8_t green, uint8_t blue) {
    return "#" + ColourHex(red, green, blue);
}

// Bytes 0-8 are laid out alike on the keyboard, the pad and the headset. Mode codes are the
// device's own; the mode table that names them belongs to the device model.
void AddLighting(RecordFields& fields, const KeyboardSettingsRecord& record) {
    // Field order here sets the row order of the text output. The keyboard and the pad/headset
    // forms both begin with these rows.
    fields.Add("modeCode", "mode code", record.modeCode);
    fields.Add("brightness", "brightness", record.brightness);
    fields.Add("speed", "speed", record.Speed());
    fields.Add("direction", "direction", record.direction);
    fields.Add("multiColor", "multi-colour", record.multiColor);
    fields.Add("red", "red", record.red);
    fields.Add("green", "green", record.green);
    // Only the blue row's text differs from its value: it adds the colour built from all three
    // channels in brackets. JSON keeps the plain number.
    fields.Add(
        "blue", "blue", record.blue,
        std::to_string(record.blue) + "  (" + Colour(record.red, record.green, record.blue) + ")");
}

// The keyboard form adds its flag rows after the shared lighting rows.
RecordFields KeyboardFields(const KeyboardSettingsRecord& record) {
    RecordFields fields;
    AddLighting(fields, record);
    fields.Add("ledMode", "LED mode", record.ledMode);
    fields.Add("wFlag", "W flag", record.wFlag);
    fields.Add("key6Flag", "6-key flag", record.key6Flag);
    fields.Add("winLock", "Windows-key lock", record.winFlag);
    fields.Add("pollingRate", "polling rate", record.pollingRate);
    fields.Add("customGroup", "custom colour group", record.customGroup);
    return fields;
}

// The pad and the headset use bytes 0-20; bytes 9-20 are kept as the device has them.
RecordFields LightingRecordFields(const KeyboardSettingsRecord& record) {
    RecordFields fields;
    AddLighting(fields, record);
    // subspan(9, 12) takes 12 bytes, offsets 9 through 20, shown as hex text under the key
    // "extra".
    fields.Add("extra", "bytes 9-20", HexText(record.Bytes().subspan(9, 12)));
    return fields;
}

// The mouse block has no direction field, unlike the keyboard record. Its stages are turned into
// rows separately by StageFields.
RecordFields MouseFields(const MouseSettingsBlock& block) {
    RecordFields fields;
    fields.Add("modeCode", "mode code", block.modeCode);
    fields.Add("brightness", "brightness", block.brightness);
    fields.Add("speed", "speed", block.Speed());
    fields.Add("multiColor", "multi-colour", block.multiColor);
    fields.Add("red", "red", block.red);
    fields.Add("green", "green", block.green);
    fields.Add(
        "blue", "blue", block.blue,
        std::to_string(block.blue) + "  (" + Colour(block.red, block.green, block.blue) + ")");
    fields.Add("pollingIndex", "polling-rate index", block.pollingIndex);
    fields.Add("selectedStage", "selected DPI stage", block.selectedStage);
    fields.Add("sensorHeight", "sensor height", block.sensorHeight);
    fields.Add("screenWidth", "screen width", block.ScreenWidth());
    fields.Add("screenHeight", "screen height", block.ScreenHeight());
    return fields;
}

RecordFields StageFields(const MouseDpiStage& stage) {
    RecordFields fields;
    fields.Add("active", "enabled", stage.active);
    fields.Add("xy", "separate X/Y", stage.xy);
    fields.Add("dpiX", "DPI X", stage.DpiX());
    fields.Add("dpiY", "DPI Y", stage.DpiY());
    // The colour is given as text, so both the JSON value and the text row show the "#" form.
    fields.Add("colour", "colour", Colour(stage.red, stage.green, stage.blue));
    return fields;
}

}  // namespace

int RunSettings(CliContext& context) {
    int exitCode = 0;
    // When no device is chosen, SelectDevice sets exitCode and nothing is returned.
    std::optional<SelectedDevice> device = SelectDevice(context, exitCode);
    if (!device) return exitCode;
    DeviceChannel own;
    // own lives until the function returns, so a channel that CommandChannel set up in it stays
    // usable through the reads below.
    DeviceChannel* opened = CommandChannel(context, *device, own);
    if (!opened) return 1;
    DeviceChannel& channel = *opened;

    // ReadActiveSettings fills slot with the active profile slot; it starts at 0.
    uint8_t slot = 0;
    int result = RESULT_OK;
    RecordFields fields;
    std::vector<RecordFields> stages;
    // Mice read a settings block with DPI stages. Every other kind reads the keyboard-shaped
    // record: keyboards get their flag rows, and other kinds get the raw bytes 9-20.
    if (device->kind == DeviceKind::Mouse) {
        MouseSettingsBlock block{};
        result = ReadActiveSettings(channel, slot, block);
        // The fields are built before the result is checked; on a failed read they are discarded
        // at the check below.
        fields = MouseFields(block);
        for (const MouseDpiStage& stage : block.stages) stages.push_back(StageFields(stage));
        fields.Add("raw", "raw", HexText(block.Bytes()));
    } else {
        KeyboardSettingsRecord record{};
        result = ReadActiveSettings(channel, slot, record);
        fields = device->kind == DeviceKind::Keyboard ? KeyboardFields(record)
                                                      : LightingRecordFields(record);
        fields.Add("raw", "raw", HexText(record.Bytes()));
    }
    // Exit code 1 with the result's text; nothing reaches standard output.
    if (result != RESULT_OK) {
        context.PrintError(std::string("cannot read the settings: ") + ResultText(result));
        return 1;
    }

    if (context.options.json) {
        Json::Value root(Json::objectValue);
        root["device"] = DeviceJson(*device);
        root["activeSlot"] = slot;
        root["settings"] = fields.ToJson();
        if (!stages.empty()) {
            // A stages array is added inside "settings" only when the device gave stages, which
            // only the mouse branch does.
            Json::Value& list = root["settings"]["stages"] = Json::Value(Json::arrayValue);
            for (const RecordFields& stage : stages) list.append(stage.ToJson());
        }
        context.PrintJson(root);
    } else {
        // The slot is cast to int because a uint8_t would print as a character.
        std::cout << DeviceTitle(*device) << ", slot " << device->slot << ": "
                  << device->entry.devicePath << '\n'
                  << "Active profile slot " << int(slot) << '\n';
        fields.Print(std::cout, "Settings");
        for (size_t i = 0; i < stages.size(); ++i) {
            // Stage headings count from 0, in the block's stage order.
            stages[i].Print(std::cout, "DPI stage " + std::to_string(i));
        }
    }
    return 0;
}

}  // namespace vestra::cli
