// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/AppOptions.h"

namespace vestra::app {

// Reads the arguments in order and stops at the first bad one, returning the options with only
// `error` set for that argument; a later `--screenshot`, `--tab` or `--ui-script` replaces an
// earlier value.
AppOptions ParseAppOptions(const QStringList& arguments) {
    AppOptions options;
    // Starts at 1 because the first argument is the program's own name.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == "--demo") {
            options.demo = true;
        } else if (argument.startsWith("--demo=")) {
            options.demo = true;
            // Takes everything after the seven characters of "--demo=", so "--demo=mouse,,pad"
            // gives {mouse, pad}, and a bare "--demo=" gives an empty list.
            options.demoProducts = argument.mid(7).split(',', Qt::SkipEmptyParts);
        } else if (argument == "--screenshot" || argument == "--tab" || argument == "--ui-script") {
            if (i + 1 >= arguments.size()) {
                options.error = argument + " needs a value";
                return options;
            }
            // Binds to the field that this option fills, so all three options share one path for
            // reading a value.
            QString& value = argument == "--tab"         ? options.tab
                             : argument == "--ui-script" ? options.uiScript
                                                         : options.screenshot;
            // Consumes the next argument as the value, so the loop skips it even when it begins
            // with "--".
            value = arguments[++i];
            if (value.isEmpty()) {
                options.error = argument + " needs a value";
                return options;
            }
        } else if (argument == "--tray") {
            options.tray = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else {
            options.error = "unknown option " + argument;
            return options;
        }
    }
    // Checked after the loop, so `--tab` may come before or after the other options.
    if (!options.tab.isEmpty() && !TabKind(options.tab)) {
        options.error = "--tab takes keyboard, mouse, pad or headset";
    }
    // When both checks fail, this message replaces the `--tab` one.
    if (!options.screenshot.isEmpty() && !options.uiScript.isEmpty()) {
        options.error = "--screenshot and --ui-script do not go together (a script takes shots)";
    }
    return options;
}

std::optional<hid::DeviceKind> TabKind(const QString& word) {
    if (word == "keyboard") return hid::DeviceKind::Keyboard;
    if (word == "mouse") return hid::DeviceKind::Mouse;
    // The word "pad" selects the mouse-pad kind.
    if (word == "pad") return hid::DeviceKind::MousePad;
    if (word == "headset") return hid::DeviceKind::Headset;
    return std::nullopt;
}

QString AppUsage() {
    return "usage: vestra [--demo[=PRODUCT,...]] [--tray] [--screenshot FILE | --ui-script FILE]\n"
           "              [--tab KIND]\n"
           "       vestra --help | --version\n"
           "  --demo          run against the built-in device emulator (products: keyboard,\n"
           "                  keyboard-receiver, mouse, mouse-receiver, pad, headset)\n"
           "  --tray          start in the tray; the window shows when the tray icon is clicked\n"
           "                  or the program is started again\n"
           "  --screenshot F  write the main window as a PNG once the devices are read, then exit\n"
           "  --ui-script F   once the devices are read, run the window script F (click, set,\n"
           "                  expect, shot...; see the README) and exit with its status\n"
           "  --tab KIND      first show this device's page (keyboard, mouse, pad, headset)\n"
           "  --version       print the version and exit\n";
}

}  // namespace vestra::app
