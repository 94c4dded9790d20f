// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "keys/RecordKeyTable.h"

namespace vestra {
namespace {

// A key found twice would be recorded as another key: every way of finding a row finds one.
TEST(RecordKeyTableTest, EveryKeyIsFoundByEachOfItsCodesAsItself) {
    // Each (scan code, extended) pair and each evdev code may occur once; std::set::insert returns
    // false in .second for a repeat, which fails the expectations below.
    std::set<std::pair<uint8_t, bool>> pairs;
    std::set<int> evdevCodes;
    int modifiers = 0;
    for (const RecordKey& key : RecordKeys()) {
        SCOPED_TRACE(key.languageKey);
        EXPECT_TRUE(pairs.insert({key.scanCode, key.extended}).second);
        EXPECT_TRUE(evdevCodes.insert(key.evdevCode).second);
        // Lookups must return the table's own row, compared by address, not an equal row found
        // elsewhere.
        EXPECT_EQ(FindRecordKey(key.scanCode, key.extended), &key);
        EXPECT_EQ(FindRecordKeyByEvdev(key.evdevCode), &key);
        const bool modifier = key.modifier != 0;
        modifiers += modifier;
        // A modifier key is found by its modifier bit under the modifier event type; any other key
        // is found by its usage under the key type.
        EXPECT_EQ(FindRecordKeyOfEvent(modifier ? kMacroModifierType : kMacroKeyType,
                                       modifier ? key.modifier : key.usage),
                  &key);
        EXPECT_NE(modifier, key.usage != 0) << "a modifier bit or a usage, never both";
    }
    // The counts fix the table at 113 rows, 8 of them carrying a modifier bit.
    EXPECT_EQ(RecordKeys().size(), 113u);
    EXPECT_EQ(modifiers, 8);
}

TEST(RecordKeyTableTest, TheKeysThatShareAScanCodeDifferByTheirPrefix) {
    struct Case {
        uint8_t scan;
        bool extended;
        uint8_t usage;
    };
    // Each scan code appears twice, with and without the extended prefix, and the expected usage
    // shows which of the two rows the lookup picked.
    const Case cases[] = {
        {0x45, true, 0x53},   // Num Lock
        {0x45, false, 0x48},  // Pause
        {0x1C, true, 0x58},   // keypad Enter
        {0x1C, false, 0x28},  // Enter
        {0x37, true, 0x46},   // Print Screen
        {0x37, false, 0x55},  // keypad *
    };
    for (const Case& c : cases) {
        const RecordKey* key = FindRecordKey(c.scan, c.extended);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->usage, c.usage) << key->languageKey;
    }
    EXPECT_EQ(FindRecordKey(0x6D, false), nullptr) << "a media key is no key of the table";
}

}  // namespace
}  // namespace vestra
