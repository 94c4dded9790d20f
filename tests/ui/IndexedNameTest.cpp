// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "ui/IndexedName.h"

namespace vestra::ui {
namespace {

// Only digits after the exact prefix bind, and only below the count: with 104, "key_103" binds but
// "key_200" does not. A sign, no digits, a trailing letter, or another prefix all give nullopt.
TEST(IndexedNameTest, KeyAndLightButtonsBindByPrefixAndRange) {
    EXPECT_EQ(BoundButtonIndex("key_5", "key_", 104), 5);
    EXPECT_EQ(BoundButtonIndex("key_103", "key_", 104), 103);
    EXPECT_EQ(BoundButtonIndex("key_200", "key_", 104), std::nullopt);
    EXPECT_EQ(BoundButtonIndex("key_-1", "key_", 104), std::nullopt);
    EXPECT_EQ(BoundButtonIndex("key_", "key_", 104), std::nullopt);
    EXPECT_EQ(BoundButtonIndex("key_1x", "key_", 104), std::nullopt);
    EXPECT_EQ(BoundButtonIndex("light_3", "key_", 104), std::nullopt);
    EXPECT_EQ(BoundButtonIndex("numpad_key_7", "key_", 104), std::nullopt);
    // The split keeps the trailing underscore in the prefix.
    const auto split = SplitIndexedName("color_option_12");
    ASSERT_TRUE(split);
    EXPECT_EQ(split->prefix, "color_option_");
    EXPECT_EQ(split->index, 12);
}

}  // namespace
}  // namespace vestra::ui
