// SPDX-License-Identifier: GPL-2.0-or-later
// The XDG autostart entry that starts vestra in the tray with the desktop session.
#pragma once

#include <filesystem>
#include <string>

namespace vestra {

class Autostart {
public:
    // $XDG_CONFIG_HOME (default ~/.config)/autostart/vestra.desktop
    static std::filesystem::path EntryFile();
    // True when the entry exists and the desktop has not been told to skip it (Hidden=true or
    // X-GNOME-Autostart-enabled=false, as a session settings tool writes when the user turns it
    // off there).
    static bool IsOn();
    // Writes the entry starting `program --tray`; program is the full path of the vestra to
    // start when known, else "vestra" from PATH. False with error set when it cannot be written.
    static bool TurnOn(const std::string& program, std::string& error);
    // Removes the entry; no entry is not an error.
    static bool TurnOff(std::string& error);
};

}  // namespace vestra
