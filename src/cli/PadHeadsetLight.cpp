// SPDX-License-Identifier: GPL-2.0-or-later
// `light` for the mouse pad and the headset: their lighting settings record, read and written
// through their device objects.
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/CommandTable.h"
#include "cli/DeviceSelection.h"
#include "cli/DeviceSession.h"
#include "cli/LightRecord.h"
#include "device/model/CHalvorinHS6533Device.h"
#include "device/model/CHalvorinMousePadDevice.h"

namespace vestra::cli {
namespace {

// Any kind other than MousePad yields the headset object; the caller only reaches this after
// refusing every kind but these two.
std::unique_ptr<model::CHalvorinUSBDevice> MakeDevice(hid::DeviceKind kind) {
    if (kind == hid::DeviceKind::MousePad)
        return std::make_unique<model::CHalvorinMousePadDevice>();
    return std::make_unique<model::CHalvorinHS6533Device>();
}

}  // namespace

int RunPadHeadsetLight(CliContext& context) {
    int exitCode = 0;
    // SelectDevice prints its own error and sets exitCode when no device is chosen.
    const std::optional<SelectedDevice> selected = SelectDevice(context, exitCode);
    if (!selected) return exitCode;
    if (selected->kind != hid::DeviceKind::MousePad && selected->kind != hid::DeviceKind::Headset) {
        return kNotPadOrHeadset;
    }
    std::unique_ptr<model::CHalvorinUSBDevice> owned;
    // With the running program this is its device object and nothing more is set up; without it,
    // the object is built, its identity set, its channel opened and its profile and device config
    // loaded before the settings are read.
    model::CHalvorinUSBDevice* device = ProgramDevice(context, *selected);
    if (context.program) {
        if (!device) return 1;
    } else {
        owned = MakeDevice(selected->kind);
        device = owned.get();
        device->SetIdentity(selected->entry);
        if (!OpenChannel(context, *selected, device->Channel())) return 1;
        device->LoadProfile();
        device->LoadDeviceConfig();
    }

    // Both operations start from what the device shows now.
    const int read = device->ReadSettingsFromDevice();
    if (read != protocol::RESULT_OK) {
        context.PrintError("cannot read the " + DeviceTitle(*selected) +
                           "'s settings: " + protocol::ResultText(read));
        return 1;
    }
    // Any first word other than "set" only prints the lighting that was read.
    if (context.args[0] == "set") {
        // The record is changed in a copy; a bad option returns 2 before anything is stored in the
        // device object or the profile.
        profile::LightInfoRecord light = device->LightInfo();
        if (!ApplyLightOptions(context, *device, light)) return 2;
        device->SetLightInfo(light);
        // The profile is saved before the device is written, so when the write fails the saved
        // profile already holds the new lighting, which is what the message below states.
        if (!device->SaveProfile()) {
            ReportSaved(context, *device, selected->kind);
            return 1;
        }
        const int result = device->WriteSettings(0);
        if (result != protocol::RESULT_OK) {
            context.PrintError("the profile is saved, but the lighting could not be written: " +
                               std::string(protocol::ResultText(result)));
            return 1;
        }
    }
    // After a set this prints the record now stored in the device object.
    PrintLight(context, *selected, *device, device->LightInfo());
    return 0;
}

}  // namespace vestra::cli
