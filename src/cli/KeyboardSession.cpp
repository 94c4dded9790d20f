// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/KeyboardSession.h"

namespace vestra::cli {

std::unique_ptr<KeyboardSession> OpenKeyboard(const CliContext& context, std::string_view what,
                                              int& exitCode) {
    std::optional<SelectedDevice> selected =
        SelectDeviceOf(context, what, {hid::DeviceKind::Keyboard}, exitCode);
    if (!selected) return nullptr;
    return OpenKeyboard(context, *selected, exitCode);
}

std::unique_ptr<KeyboardSession> OpenKeyboard(const CliContext& context,
                                              const SelectedDevice& selected, int& exitCode) {
    auto session = std::make_unique<KeyboardSession>();
    session->selected = selected;
    if (context.program) {
        // The window's keyboard, read again below as a command reads it: the window may not
        // have read it yet, and the command starts from what the device and the files hold.
        session->keyboard =
            dynamic_cast<model::CHalvorinKeyboardDevice*>(ProgramDevice(context, selected));
    } else {
        session->owned = std::make_unique<model::CHalvorinKeyboardDevice>();
        if (OpenDeviceObject(context, selected, *session->owned)) {
            session->keyboard = session->owned.get();
        }
    }
    if (!session->keyboard) {
        exitCode = 1;
        return nullptr;
    }
    model::CHalvorinKeyboardDevice& keyboard = *session->keyboard;
    const int result = keyboard.ReadKeyTables();
    if (result != protocol::RESULT_OK) {
        context.PrintError("cannot read the keyboard's key table: " +
                           std::string(protocol::ResultText(result)));
        exitCode = 1;
        return nullptr;
    }
    keyboard.LoadProfile();
    keyboard.LoadDeviceConfig();
    return session;
}

}  // namespace vestra::cli
