// SPDX-License-Identifier: GPL-2.0-or-later
// vestra-udev-rule FILE: writes the udev rule for the supported products (run by the build).
#include <fstream>
#include <iostream>

#include "hid/UdevRule.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vestra-udev-rule FILE\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << vestra::hid::UdevRuleText();
    out.close();
    if (!out) {
        std::cerr << "vestra-udev-rule: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
