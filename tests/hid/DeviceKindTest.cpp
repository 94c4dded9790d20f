// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "hid/DeviceKind.h"
#include "hid/InterfaceTable.h"

namespace vestra::hid {
namespace {

// Checks the mapping from product codes to device kinds and the table links between each kind and
// its configuration interface. Receiver codes fold into the kind of their cable product, and each
// DeviceKinds row must lead, through ConfigurationRowOf, to a Configuration row of
// SupportedInterfaces with the same product code.
TEST(DeviceKind, ReceiverCodesFoldIntoTheirProduct) {
    const std::pair<ProductCode, std::optional<DeviceKind>> cases[] = {
        {ProductCode::Keyboard, DeviceKind::Keyboard},
        {ProductCode::KeyboardReceiver, DeviceKind::Keyboard},
        {ProductCode::Mouse, DeviceKind::Mouse},
        {ProductCode::MouseReceiver, DeviceKind::Mouse},
        {ProductCode::MousePad, DeviceKind::MousePad},
        {ProductCode::Headset, DeviceKind::Headset},
        {ProductCode::None, std::nullopt},
    };
    // None has no kind, so KindOf returns an empty optional for it.
    for (const auto& [code, kind] : cases) {
        EXPECT_EQ(KindOf(code), kind) << static_cast<int>(code);
    }
}

TEST(DeviceKind, EachKindRowIsFoundByItsCableConfigurationInterface) {
    const auto kinds = DeviceKinds();
    const DeviceKind order[] = {DeviceKind::Mouse, DeviceKind::Keyboard, DeviceKind::MousePad,
                                DeviceKind::Headset};
    // Rows are expected in the order mouse, keyboard, pad, headset, matched by index into order.
    for (size_t row = 0; row < kinds.size(); ++row) {
        SCOPED_TRACE(kinds[row].kindName);
        const DeviceKindRow& kind = kinds[row];
        EXPECT_EQ(KindOf(kind.productCode), order[row]);
        EXPECT_FALSE(IsReceiver(kind.productCode));
        // The device manager takes the kind's identity from its configuration interface.
        const int configuration = ConfigurationRowOf(kind.productCode);
        // Fatal here, because a negative row would be used as an index below.
        ASSERT_GE(configuration, 0);
        EXPECT_EQ(SupportedInterfaces()[configuration].role, InterfaceRole::Configuration);
        EXPECT_EQ(SupportedInterfaces()[configuration].productCode, kind.productCode);
    }
    EXPECT_EQ(ConfigurationRowOf(ProductCode::None), -1);
}

}  // namespace
}  // namespace vestra::hid
