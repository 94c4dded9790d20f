// SPDX-License-Identifier: GPL-2.0-or-later
#include <iostream>

#include "cli/CommandTable.h"
#include "cli/DeviceSelection.h"
#include "cli/DeviceSession.h"
#include "cli/PowerFields.h"
#include "cli/RecordFields.h"
#include "device/protocol/DeviceChannel.h"
#include "device/protocol/DeviceInfo.h"
#include "device/protocol/PowerStatus.h"

namespace vestra::cli {
namespace {

using hid::DeviceKind;
using namespace vestra::protocol;

// The headset has no information block; keyboard and headset report their power.
bool HasInfoBlock(DeviceKind kind) {
    return kind != DeviceKind::Headset;
}
bool HasPowerStatus(DeviceKind kind) {
    return kind == DeviceKind::Keyboard || kind == DeviceKind::Headset;
}

// Builds the record shown for the information block. Key count, macro memory and the raw bytes are
// always added. Only a mouse also gets its sensor and DPI fields. The slider maximum is stored
// under dpiSliderMax but taken from MaxDpi().
RecordFields InfoFields(const DeviceInfo& info, DeviceKind kind) {
    RecordFields fields;
    fields.Add("keyCount", "key count", info.KeyCount());
    // Macro memory is given twice: as a plain number for JSON, and as text with " bytes" for the
    // printed table.
    fields.Add("macroCapacityBytes", "macro memory",
               static_cast<Json::UInt>(info.MacroCapacityBytes()),
               std::to_string(info.MacroCapacityBytes()) + " bytes");
    if (kind == DeviceKind::Mouse) {
        fields.Add("sensorCode", "sensor code", info.SensorCode());
        fields.Add("dpiStep", "DPI step", info.DpiStep());
        fields.Add("minDpi", "minimum DPI", info.MinDpi());
        fields.Add("dpiSliderMax", "DPI slider maximum", info.MaxDpi());
    }
    fields.Add("raw", "raw", HexText(info.Bytes()));
    return fields;
}

}  // namespace

int RunInfo(CliContext& context) {
    int exitCode = 0;
    std::optional<SelectedDevice> device = SelectDevice(context, exitCode);
    if (!device) return exitCode;
    // `own` must outlive every use of `channel`, because CommandChannel is handed it and the
    // returned pointer may refer to it.
    DeviceChannel own;
    DeviceChannel* opened = CommandChannel(context, *device, own);
    if (!opened) return 1;
    DeviceChannel& channel = *opened;

    // Selection succeeded, so the code starts from 0. Only the reads below can set 1.
    exitCode = 0;
    Json::Value root(Json::objectValue);
    root["device"] = DeviceJson(*device);
    if (!context.options.json) {
        std::cout << DeviceTitle(*device) << ", slot " << device->slot << ": "
                  << device->entry.devicePath << '\n';
    }

    // The headset skips this read. Keyboard, mouse and any other kind read the block inside the
    // BeginConfig/EndConfig pair.
    if (HasInfoBlock(device->kind)) {
        DeviceInfo info{};
        // Read inside a configuration bracket, as the device objects do; the bracket's own
        // results are not what decides.
        channel.BeginConfig();
        int result = channel.ReadInfo(info);
        channel.EndConfig();
        if (result == RESULT_OK) {
            RecordFields fields = InfoFields(info, device->kind);
            root["info"] = fields.ToJson();
            if (!context.options.json) fields.Print(std::cout, "Information block");
        } else {
            context.PrintError(std::string("cannot read the information block: ") +
                               ResultText(result));
            // A failed info read does not stop the power read below, so one run can report both
            // errors.
            exitCode = 1;
        }
    }

    if (HasPowerStatus(device->kind)) {
        PowerStatus power{};
        // ReadStatus fills the PowerStatus's own byte buffer in place.
        int result = channel.ReadStatus(power.Bytes(), 0);
        if (result == RESULT_OK) {
            // The link is set from how the device was selected, a receiver or otherwise a cable,
            // before PowerFields formats the record.
            power.MarkLink(device->receiver ? Link::Receiver : Link::Cable);
            RecordFields fields = PowerFields(power);
            root["power"] = fields.ToJson();
            if (!context.options.json) fields.Print(std::cout, "Power status");
        } else {
            context.PrintError(std::string("cannot read the power status: ") + ResultText(result));
            exitCode = 1;
        }
    }

    // JSON is printed once, at the end, with every section that did succeed. For example, a
    // keyboard whose power read fails prints "device" and "info" and still exits 1.
    if (context.options.json) context.PrintJson(root);
    return exitCode;
}

}  // namespace vestra::cli
