// SPDX-License-Identifier: GPL-2.0-or-later
// The rule file the build generates grants exactly the products of the supported-interface
// table: each once, on hidraw nodes only, by the uaccess tag.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "hid/InterfaceTable.h"
#include "hid/UdevRule.h"

namespace vestra::hid {
namespace {

using Product = std::pair<uint16_t, uint16_t>;

TEST(UdevRuleTest, GeneratedRuleGrantsEveryTableProductOnceAndNothingElse) {
    const std::filesystem::path file = VESTRA_UDEV_RULE;
    EXPECT_EQ(file.filename(), kUdevRuleFileName);
    // udev reads rule files in lexical order of their names, and the uaccess tag has to be set
    // before 73-seat-late.rules acts on it, so this name must sort first.
    EXPECT_LT(file.filename().string(), "73-seat-late.rules") << "uaccess would not be applied";

    std::ifstream in(file);
    ASSERT_TRUE(in) << "not generated: " << file;
    // Every line that is not blank or a comment must have exactly this form, with four lowercase
    // hex digits per id.
    const std::regex grant(
        R"re(KERNEL=="hidraw\*", SUBSYSTEM=="hidraw", ATTRS\{idVendor\}=="([0-9a-f]{4})", )re"
        R"re(ATTRS\{idProduct\}=="([0-9a-f]{4})", TAG\+="uaccess")re");
    std::map<Product, int> granted;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, grant)) << "unexpected rule line: " << line;
        const Product product{static_cast<uint16_t>(std::stoi(match[1], nullptr, 16)),
                              static_cast<uint16_t>(std::stoi(match[2], nullptr, 16))};
        ++granted[product];
    }

    // Table entries that share a vendor and product id collapse to one in the set, so such a
    // product is still expected once.
    std::set<Product> table;
    for (const InterfaceEntry& entry : SupportedInterfaces())
        table.insert({entry.vendorId, entry.productId});
    // granted[product] inserts 0 for a missing product, so afterwards the map holds every table
    // product; any extra size can only come from products outside the table.
    for (const Product& product : table)
        EXPECT_EQ(granted[product], 1) << std::hex << product.first << ":" << product.second;
    EXPECT_EQ(granted.size(), table.size()) << "a product outside the table is granted";
}

}  // namespace
}  // namespace vestra::hid
