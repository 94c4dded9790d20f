// SPDX-License-Identifier: GPL-2.0-or-later
#include "hid/UdevRule.h"

#include <cstdio>
#include <set>
#include <utility>

#include "hid/InterfaceTable.h"

namespace vestra::hid {

// Starts with the two header comment lines, then adds one rule line per distinct vendor:product
// pair, in the order each pair first appears in the table.
std::string UdevRuleText() {
    std::string text =
        "# Generated from the supported-interface table when the program is built; edits are\n"
        "# lost. Lets the user at the seat open the hidraw nodes of the supported products.\n";
    // A product with several interface entries in the table shares one pair, so it gets one line;
    // insert().second is false for a pair already written.
    std::set<std::pair<uint16_t, uint16_t>> written;
    for (const InterfaceEntry& entry : SupportedInterfaces()) {
        if (!written.insert({entry.vendorId, entry.productId}).second) continue;
        // sysfs spells idVendor and idProduct as four lower-case hex digits.
        char line[160];
        // "%04x" writes a 16-bit id as four lower-case digits, e.g. 0x1A2B as "1a2b"; 160 bytes
        // hold the fixed text plus the 8 id digits.
        std::snprintf(line, sizeof line,
                      "KERNEL==\"hidraw*\", SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%04x\", "
                      "ATTRS{idProduct}==\"%04x\", TAG+=\"uaccess\"\n",
                      entry.vendorId, entry.productId);
        text += line;
    }
    return text;
}

}  // namespace vestra::hid
