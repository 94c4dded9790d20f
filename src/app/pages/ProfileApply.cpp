// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/ProfileApply.h"

#include "device/model/CKeyMappedDevice.h"

namespace vestra::app {

void ApplySelectedProfile(CHalvorinUSBDevice& device, const PanelContext& context) {
    device.LoadProfile();
    auto* keyed = dynamic_cast<CKeyMappedDevice*>(&device);
    // A key left playing a deleted macro gets its default function, in the profile too.
    if (keyed && keyed->ValidateMacroKeys()) device.SaveProfile();
    device.RefreshPanels();
    device.WriteSettings(0, 0);
    if (!keyed) return;
    const MacroWriteResult written = keyed->WriteMacros(keyed->CollectUsedMacros());
    if (!written.Ok()) {
        context.ShowMessage(MacroWriteMessage(written, context.window), ButtonMode::Confirm,
                            TextKind::Literal);
        return;
    }
    keyed->WriteCurrentKeyMap();
}

QString MacroWriteMessage(const MacroWriteResult& result, const WindowContext& window) {
    switch (result.status) {
        case MacroWriteResult::Status::Written:
            return {};
        case MacroWriteResult::Status::OverCapacity:
            // The language's text takes the number as a C format.
            return window
                .Text("message_text_16",
                      "The macros could not be written (%d): a macro has more than 250 actions, "
                      "or all macros together exceed the device memory.")
                .replace("%d", QString::number(result.detail));
        case MacroWriteResult::Status::ChannelError:
            return window.Text("message_text_7",
                               "The macros could not be written to the device. Check the "
                               "connection and try again.");
    }
    return {};
}

}  // namespace vestra::app
