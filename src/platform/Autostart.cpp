// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Autostart.h"

#include <fstream>
#include <system_error>

#include "platform/Paths.h"

namespace vestra {
namespace fs = std::filesystem;

namespace {

// An Exec argument with characters the desktop entry format reserves goes in double quotes,
// with ", `, $ and \ escaped by a backslash; a literal % is doubled (field codes start with %).
// The value is then a string value, whose own escaping doubles every backslash.
std::string ExecArgument(const std::string& word) {
    std::string quoted;
    bool quote = word.empty();
    for (char c : word) {
        if (c == '%') {
            quoted += "%%";
            continue;
        }
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += "\\\\";
            quote = true;
        }
        if (std::string_view(" \t\n'><~|&;*?#()").find(c) != std::string_view::npos) quote = true;
        quoted += c == '\\' ? "\\\\" : std::string(1, c);
    }
    return quote ? '"' + quoted + '"' : quoted;
}

std::string EntryText(const std::string& program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Vestra\n"
           "Comment=Keyboard, mouse, pad and headset settings, in the tray\n"
           "Exec=" +
           ExecArgument(program) +
           " --tray\n"
           "Icon=vestra\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

}  // namespace

fs::path Autostart::EntryFile() {
    // The configuration folder's parent is $XDG_CONFIG_HOME, resolved the same way.
    return Paths::ConfigFolder().parent_path() / "autostart" / "vestra.desktop";
}

bool Autostart::IsOn() {
    std::ifstream in(EntryFile());
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") return false;
    }
    return true;
}

bool Autostart::TurnOn(const std::string& program, std::string& error) {
    const fs::path file = EntryFile();
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    // Written beside and renamed over, so that a session starting meanwhile never reads half.
    const fs::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << EntryText(program);
        out.close();
        if (!out) {
            fs::remove(part, ec);
            error = "cannot write " + part.string();
            return false;
        }
    }
    fs::rename(part, file, ec);
    if (ec) {
        fs::remove(part, ec);
        error = "cannot write " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool Autostart::TurnOff(std::string& error) {
    std::error_code ec;
    fs::remove(EntryFile(), ec);
    if (ec) {
        error = "cannot remove " + EntryFile().string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace vestra
