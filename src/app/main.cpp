// SPDX-License-Identifier: GPL-2.0-or-later
// vestra: the windowed configuration program.
#include <iostream>

#include "app/AppOptions.h"
#include "app/Application.h"
#include "platform/Version.h"

int main(int argc, char** argv) {
    // What needs no window is answered before the application starts, so that it works
    // without a display. A command line this does not understand goes to the application,
    // which sees it after Qt has taken its own options (-platform, -style...).
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const vestra::app::AppOptions options = vestra::app::ParseAppOptions(arguments);
    if (options.error.isEmpty() && options.version) {
        std::cout << "vestra " << vestra::kVersion << '\n';
        return 0;
    }
    if (options.error.isEmpty() && options.help) {
        std::cout << vestra::app::AppUsage().toStdString();
        return 0;
    }
    return vestra::app::RunApplication(argc, argv);
}
