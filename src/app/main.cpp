// vestra: the windowed configuration program.
#include <iostream>

#include "app/AppOptions.h"
#include "app/Application.h"
#include "platform/Version.h"

int main(int argc, char** argv) {
    // Answered before the application starts, so that it needs no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (const vestra::app::AppOptions options = vestra::app::ParseAppOptions(arguments);
        options.version && options.error.isEmpty()) {
        std::cout << "vestra " << vestra::kVersion << '\n';
        return 0;
    }
    return vestra::app::RunApplication(argc, argv);
}
