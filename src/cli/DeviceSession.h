// SPDX-License-Identifier: GPL-2.0-or-later
// The part every device command shares before it talks to a device object: selecting a
// product of the kinds the command serves, and opening a device object's channel on it.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

#include "cli/CliContext.h"
#include "cli/DeviceSelection.h"
#include "device/model/CHalvorinUSBDevice.h"

namespace vestra::cli {

// Selects the device (--device) and refuses kinds the command `what` does not serve. Prints
// the error and sets exitCode when nothing is selected.
std::optional<SelectedDevice> SelectDeviceOf(const CliContext& context, std::string_view what,
                                             std::initializer_list<hid::DeviceKind> kinds,
                                             int& exitCode);

// Gives the device object its identity and opens its channel. The device is known by its
// cable entry, also when it is reached through its receiver. Prints the error when it fails.
bool OpenDeviceObject(const CliContext& context, const SelectedDevice& selected,
                      model::CHalvorinUSBDevice& device);

// In a running vestra: its device object for the selected product and link (the command goes
// through it and the window shows the change); null, with the error printed, when the window
// has not opened it. Null without an error in vestractl.
model::CHalvorinUSBDevice* ProgramDevice(const CliContext& context, const SelectedDevice& selected);

// The channel a command talks through: the running vestra's device's, else own opened on the
// selected device. Null, with the error printed, when neither is open.
protocol::DeviceChannel* CommandChannel(const CliContext& context, const SelectedDevice& selected,
                                        protocol::DeviceChannel& own);

// False, with the error printed, when the device's profile could not be saved during the
// command: which file and why, and that the device was not sent the change.
bool ReportSaved(const CliContext& context, const model::CHalvorinUSBDevice& device,
                 hid::DeviceKind kind);

// "written to the <device>" or the reason it was not, for a device result code.
bool ReportWrite(const CliContext& context, std::string_view what, int result,
                 hid::DeviceKind kind = hid::DeviceKind::Keyboard);

}  // namespace vestra::cli
