// SPDX-License-Identifier: GPL-2.0-or-later
// The window on a private session bus: what another program asks reaches the devices and the
// window's controls.
#include <QDBusReply>

#include "MainWindowFixture.h"
#include "app/CompanionLink.h"
#include "hid/DeviceKind.h"
#include "support/PrivateBus.h"

namespace vestra::test {
namespace {

using emulator::Peripheral;
using emulator::Product;
using hid::DeviceKind;

class CompanionLinkTest : public MainWindowFixture {};

TEST_F(CompanionLinkTest, AnotherProgramTakesTheLightingFromTheDevicesAndGivesItBack) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << bus.Error().toStdString();
    StartWith({Product::Keyboard});
    ASSERT_TRUE(WaitTabShown(DeviceKind::Keyboard, true));
    app::CompanionLink link(*m_window, bus.Connect("vestra"));
    link.Start();
    QDBusConnection other = bus.Connect("other");
    auto* button = qobject_cast<QAbstractButton*>(Control("control_light_status"));
    ASSERT_NE(button, nullptr);
    const QString owning = button->text();

    CallCompanion(other, "LightOwnerRequest", 1u, 0u);
    EXPECT_FALSE(m_window->IsLightOwner());
    EXPECT_FALSE(m_backend->Memory(Peripheral::Keyboard).HostLightControl());
    EXPECT_NE(button->text(), owning);

    CallCompanion(other, "LightOwnerRequest", 1u, 1u);
    EXPECT_TRUE(m_window->IsLightOwner());
    EXPECT_TRUE(m_backend->Memory(Peripheral::Keyboard).HostLightControl());
    EXPECT_EQ(button->text(), owning);
}

TEST_F(CompanionLinkTest, IdentityReportListsTheDeviceKinds) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << bus.Error().toStdString();
    StartWith({Product::Keyboard, Product::Mouse});
    app::CompanionLink link(*m_window, bus.Connect("vestra"));
    link.Start();
    QDBusConnection other = bus.Connect("other");

    const QDBusReply<QList<uint>> reply = CallCompanion(other, "DeviceReport");
    ASSERT_TRUE(reply.isValid()) << reply.error().message().toStdString();
    // Header, then vendor, product and product code of each kind's cable product: mouse,
    // keyboard, mouse pad, headset.
    const QList<uint> expected = {2,      3, 0,      2,      4, 0x320F, 0x2224, 2, 0x320F,
                                  0x1000, 1, 0x320F, 0x1004, 3, 0x0C76, 0x1630, 7};
    EXPECT_EQ(reply.value(), expected);
}

}  // namespace
}  // namespace vestra::test
