// SPDX-License-Identifier: GPL-2.0-or-later
// Opening the settings window from the main window.
#pragma once

#include "app/windows/WindowContext.h"

namespace vestra::app {

class CMainWnd;

enum class SettingsPlacement {
    Centred,       // from the tray menu
    BesideButton,  // from the caption's settings button: under it, inside the main window
};

// Opens the settings window modally (one at a time) over main: its language list, and the
// update list of main's connected devices and this program, checked as the window opens.
void OpenSettingsWindow(CMainWnd& main, const WindowContext& context, SettingsPlacement placement);

}  // namespace vestra::app
