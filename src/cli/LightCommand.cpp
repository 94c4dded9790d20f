// SPDX-License-Identifier: GPL-2.0-or-later
#include <optional>
#include <string>

#include "cli/CommandTable.h"
#include "cli/KeyboardSession.h"
#include "cli/LightRecord.h"

namespace vestra::cli {

int RunLight(CliContext& context) {
    const std::string operation = context.args.empty() ? "" : context.args[0];
    // "get" takes no further words. "set" takes any number here, because ApplyLightOptions checks
    // its pairs.
    if (!(operation == "get" && context.args.size() == 1) && operation != "set") {
        context.PrintUsage();
        return 2;
    }
    // Pads and headsets are handled there. Only kNotPadOrHeadset falls through to the keyboard
    // path.
    if (const int pad = RunPadHeadsetLight(context); pad != kNotPadOrHeadset) return pad;
    int exitCode = 0;
    std::unique_ptr<KeyboardSession> session = OpenKeyboard(context, "light", exitCode);
    if (!session) return exitCode;
    model::CHalvorinKeyboardDevice& keyboard = *session->keyboard;

    if (operation == "get") {
        // What the keyboard shows now; the profile follows it, as when the window connects.
        const int result = keyboard.ReadSettingsFromDevice();
        if (result != protocol::RESULT_OK) {
            context.PrintError("cannot read the keyboard's settings: " +
                               std::string(protocol::ResultText(result)));
            return 1;
        }
        PrintLight(context, session->selected, keyboard, keyboard.LightInfo());
        return 0;
    }

    // The change starts from the profile's current record, so options not given keep their values.
    profile::LightInfoRecord light = keyboard.LightInfo();
    if (!ApplyLightOptions(context, keyboard, light)) {
        context.PrintUsage();
        return 2;
    }
    keyboard.SetLightInfo(light);
    // The profile is saved before the write. A failed save never reaches the keyboard.
    if (!keyboard.SaveProfile()) {
        ReportSaved(context, keyboard, hid::DeviceKind::Keyboard);
        return 1;
    }
    if (!ReportWrite(context, "the lighting", keyboard.WriteSettings(0, 0))) return 1;
    // The record printed is the keyboard object's after the write, not the local copy.
    PrintLight(context, session->selected, keyboard, keyboard.LightInfo());
    return 0;
}

}  // namespace vestra::cli
