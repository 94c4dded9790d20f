// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/MouseSession.h"

namespace vestra::cli {

std::unique_ptr<MouseSession> OpenMouse(const CliContext& context, std::string_view what,
                                        int& exitCode) {
    std::optional<SelectedDevice> selected =
        SelectDeviceOf(context, what, {hid::DeviceKind::Mouse}, exitCode);
    if (!selected) return nullptr;
    return OpenMouse(context, *selected, exitCode);
}

std::unique_ptr<MouseSession> OpenMouse(const CliContext& context, const SelectedDevice& selected,
                                        int& exitCode) {
    auto session = std::make_unique<MouseSession>();
    session->selected = selected;
    if (context.program) {
        // The window's mouse, read again below as a command reads it.
        session->mouse =
            dynamic_cast<model::CHalvorinMouseDevice*>(ProgramDevice(context, selected));
    } else {
        session->owned = std::make_unique<model::CHalvorinMouseDevice>();
        if (OpenDeviceObject(context, selected, *session->owned)) {
            session->mouse = session->owned.get();
        }
    }
    if (!session->mouse) {
        exitCode = 1;
        return nullptr;
    }
    model::CHalvorinMouseDevice& mouse = *session->mouse;
    // Reads the key table, loads the profile and takes the settings the mouse holds into it.
    const int result = mouse.OnConnected();
    // The preview only colours the window's picture of the mouse: vestractl has none.
    if (!context.program) mouse.StopPreview();
    if (result != protocol::RESULT_OK) {
        context.PrintError("cannot read the mouse: " + std::string(protocol::ResultText(result)));
        exitCode = 1;
        return nullptr;
    }
    return session;
}

}  // namespace vestra::cli
