// SPDX-License-Identifier: GPL-2.0-or-later
// The command line of the windowed program.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "hid/DeviceKind.h"

namespace vestra::app {

struct AppOptions {
    // --demo[=LIST]: the emulated products (every one when the list is empty) instead of real ones.
    bool demo = false;
    QStringList demoProducts;
    // --screenshot FILE: render the main window after start-up and the first discovery pass,
    // write a PNG and exit.
    QString screenshot;
    // --tab KIND: the device tab to select before the screenshot (keyboard, mouse, pad, headset).
    QString tab;
    // --ui-script FILE: run a window script once the devices are read and exit with its status.
    QString uiScript;
    // --tray: start in the tray without showing the window (for starting with the session).
    bool tray = false;
    bool help = false;
    bool version = false;  // --version: print the program's version and exit
    QString error;         // not empty when the command line is wrong
};

AppOptions ParseAppOptions(const QStringList& arguments);
// The device kind of a --tab word (keyboard, mouse, pad, headset); none for another word.
std::optional<hid::DeviceKind> TabKind(const QString& word);
QString AppUsage();

}  // namespace vestra::app
