// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "platform/Version.h"
#include "update/UpdateModel.h"

namespace vestra::update {
namespace {

TEST(UpdateModel, EachProductRowTakesItsOwnDevicesVersion) {
    // Each device kind maps to a distinct number so that a row taking another kind's version shows
    // up.
    const auto versionOf = [](DeviceKind kind) {
        switch (kind) {
            case DeviceKind::Mouse:
                return 0x0103;
            case DeviceKind::Keyboard:
                return 0x0210;
            case DeviceKind::MousePad:
                return 0;  // no pad connected
            case DeviceKind::Headset:
                // No row in the list may carry 0x9999.
                return 0x9999;  // has no update row
        }
        // This is reached only by a value outside the four enumerators.
        return -1;
    };
    // The last row has no product. It takes 210 as given, not from the provider.
    const std::vector<UpdateModelRow> list = BuildUpdateList(versionOf, 210);
    ASSERT_EQ(list.size(), kUpdateModelRowCount);
    EXPECT_EQ(list[0].product, DeviceKind::Mouse);
    EXPECT_EQ(list[0].version, 0x0103);
    EXPECT_EQ(list[1].product, DeviceKind::Keyboard);
    EXPECT_EQ(list[1].version, 0x0210);
    EXPECT_EQ(list[2].product, DeviceKind::MousePad);
    EXPECT_EQ(list[2].version, 0);
    EXPECT_EQ(list[3].product, std::nullopt);
    EXPECT_EQ(list[3].version, 210);

    // The table itself keeps no runtime version.
    for (const UpdateModelRow& row : UpdateModels()) EXPECT_EQ(row.version, 0);
}

TEST(UpdateModel, WithoutProviderOnlyTheApplicationHasAVersion) {
    // With a null provider every device row keeps 0.
    const std::vector<UpdateModelRow> list = BuildUpdateList(nullptr, 103);
    // `i + 1 < size` stays correct on an empty list, where `size - 1` would wrap around.
    for (size_t i = 0; i + 1 < list.size(); ++i) EXPECT_EQ(list[i].version, 0);
    EXPECT_EQ(list.back().version, 103);
}

// This is a plain ASCII range test, so the result does not depend on the locale as std::isupper's
// does.
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsUpperOrDigit(char c) {
    return IsUpper(c) || (c >= '0' && c <= '9');
}

// Length within [minLength, maxLength] and every character accepted by `allowed`.
bool HasForm(std::string_view text, size_t minLength, size_t maxLength, bool (*allowed)(char)) {
    // std::all_of is true for an empty text, so minLength alone decides whether "" passes.
    return text.size() >= minLength && text.size() <= maxLength &&
           std::all_of(text.begin(), text.end(), allowed);
}

// The server builds its application key from these words; their forms are fixed.
TEST(UpdateModel, CodesHaveTheFormsTheServerExpects) {
    const auto rows = UpdateModels();
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Five capital letters, the same in every row.
        EXPECT_TRUE(HasForm(rows[i].brand, 5, 5, IsUpper));
        EXPECT_EQ(rows[i].brand, rows[0].brand);
        EXPECT_EQ(rows[i].flag, 1);
        // Every row but the last is a device row: an 8-character model code, a 2- or 3-character
        // family code repeated as the category, and no version text.
        if (i + 1 < rows.size()) {
            EXPECT_TRUE(HasForm(rows[i].modelCode, 8, 8, IsUpperOrDigit));
            EXPECT_TRUE(HasForm(rows[i].familyCode, 2, 3, IsUpperOrDigit));
            EXPECT_EQ(rows[i].categoryCode, rows[i].familyCode);
            EXPECT_EQ(rows[i].versionText, "");
        }
    }
    // The last row is the application's.
    const UpdateModelRow& app = rows.back();
    EXPECT_EQ(app.modelType, 0);
    EXPECT_EQ(app.modelCode, "ALL");
    EXPECT_TRUE(HasForm(app.familyCode, 10, 10, [](char c) {
        // The cast to unsigned char keeps std::isalnum defined for bytes above 127.
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    }));
    EXPECT_EQ(app.categoryCode, "AP");
    EXPECT_EQ(app.versionText, "V" + std::string(kVersion));
}

}  // namespace
}  // namespace vestra::update
