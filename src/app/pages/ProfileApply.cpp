// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/ProfileApply.h"

#include "device/model/CHalvorinUSBDevice.h"
#include "device/model/ProfileWrite.h"

namespace vestra::app {

void ApplySelectedProfile(model::CHalvorinUSBDevice& device, const PanelContext& context) {
    device.LoadProfile();
    device.RefreshPanels();
    const model::ProfileWriteResult written = model::WriteProfileToDevice(device);
    // Keys left playing a deleted macro got their default function.
    if (written.keysReset) device.RefreshPanels();
    using Failure = model::ProfileWriteResult::Failure;
    // A profile that could not be saved is reported by the device's page; a device that is not
    // connected has nothing to be told.
    if (written.Ok() || written.failure == Failure::ProfileNotSaved || !device.Channel().IsOpen())
        return;
    const QString message =
        written.failure == Failure::Macros
            ? MacroWriteMessage(written.macros, context.window)
            : context.window.Text("message_text_10",
                                  "The device did not answer. Check the connection and try again.");
    context.ShowMessage(message, ButtonMode::Confirm, TextKind::Literal);
}

QString MacroWriteMessage(const model::MacroWriteResult& result, const WindowContext& window) {
    switch (result.status) {
        case model::MacroWriteResult::Status::Written:
            return {};
        case model::MacroWriteResult::Status::OverCapacity:
            // The language's text takes the number as a C format.
            return window
                .Text("message_text_16",
                      "The macros could not be written (%d): a macro has more than 250 actions, "
                      "or all macros together exceed the device memory.")
                .replace("%d", QString::number(result.detail));
        case model::MacroWriteResult::Status::ChannelError:
            return window.Text("message_text_7",
                               "The macros could not be written to the device. Check the "
                               "connection and try again.");
    }
    return {};
}

}  // namespace vestra::app
