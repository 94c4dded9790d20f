// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QSignalSpy>
#include <memory>
#include <string>

#include "PageTestSkin.h"
#include "app/pages/CDeviceOptionUI.h"
#include "device/model/CHalvorinMouseDevice.h"
#include "emulator/EmulatedHidBackend.h"
#include "support/TempFolder.h"

namespace vestra::app {
namespace {

// The address the mouse's channel attaches to over the receiver link; SetUp asserts the attach
// succeeds, so it has to name the interface the emulated backend offers once a MouseReceiver is
// plugged.
const std::string kMouseReceiverPath = "emu:mouse-receiver#vid_320f&pid_223e&mi_01&col04";

// A mouse reached through its receiver, and its tab entry set up as the device manager does.
class DeviceOptionTest : public ::testing::Test {
protected:
    // Order matters here: the receiver is plugged before the mouse's channel attaches to it, and
    // the tab is built from the skin before it is given its kind and device.
    void SetUp() override {
        m_backend->Plug(emulator::Product::MouseReceiver);
        ASSERT_TRUE(m_mouse.Channel().Attach(protocol::Link::Receiver, kMouseReceiverPath));

        ASSERT_TRUE(m_tab.Create(test::ShippedSkin(), "XML/CustomControlXML/DeviceOption.xml"))
            << m_tab.Error().toStdString();
        m_tab.SetPowerDisplay("device_power_switch", 0);
        m_tab.SetKind(hid::DeviceKind::Mouse, 0);
        // Every test starts with the entry hidden, which is why the first successful connect in
        // the link test has nothing to report until the link really changes.
        m_tab.SetShown(false);
        m_tab.SetDevice(&m_mouse);
    }
    // Stops any preview the tab started on the mouse, so it does not outlive the emulated backend
    // the mouse was built on.
    void TearDown() override { m_mouse.StopPreview(); }

    QApplication& m_app = test::QtTestApp();  // before any widget
    test::ScopedDataHome m_home;
    std::shared_ptr<emulator::EmulatedHidBackend> m_backend =
        emulator::EmulatedHidBackend::Create();
    // Members initialise in declaration order, so m_backend must come before m_mouse, which is
    // built from *m_backend; m_tab comes last because SetUp hands it &m_mouse.
    model::CHalvorinMouseDevice m_mouse{*m_backend};
    CDeviceOptionUI m_tab;
};

TEST_F(DeviceOptionTest, KindPicksTheIconSetAndNameTip) {
    auto* select = m_tab.findChild<QAbstractButton*>("device_select");
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->property("normalimage").toString(), "common/device_ico/ms_device_normal.png");
    EXPECT_EQ(select->property("tooltipid").toString(), "ms_device_name_text");
    m_tab.SetKind(hid::DeviceKind::MousePad, 5);  // a pad of an unknown build keeps the icon it had
    // The unknown pad build leaves the prefix as the mouse's "ms" set by SetUp instead of
    // switching to a pad icon.
    EXPECT_EQ(m_tab.IconPrefix(), "ms");
    m_tab.SetKind(hid::DeviceKind::MousePad, 1);
    // With the known pad build 1 and synchro on, the selected image comes from the "soft_mp"
    // synchro set.
    m_tab.SetSynchro(true);
    EXPECT_EQ(select->property("selectedimage").toString(),
              "common/device_ico/soft_mp_device_synchro_selected.png");
}

// A sleeping mouse makes the connect tick fail: the tab stays hidden, the failure count goes to 1
// and the connect timer is rearmed at 3000 ms. Once the mouse wakes, one tick connects, emits
// exactly one (tab, true) change, resets the count, stops the connect timer and starts the icon (5
// ms), power (50 ms) and link poll (2000 ms) timers.
TEST_F(DeviceOptionTest, ReceiverLinkDownKeepsTabHiddenAndRetriesThenConnectsOnce) {
    QSignalSpy linkChanges(&m_tab, &CDeviceOptionUI::LinkStateChanged);
    m_backend->SetAsleep(emulator::Peripheral::Mouse, true);

    m_tab.OnTimer(CDeviceOptionUI::kTimerConnect);
    EXPECT_FALSE(m_tab.IsShown());
    EXPECT_EQ(linkChanges.count(), 0) << "already hidden: nothing to tell";
    EXPECT_TRUE(m_tab.IsTimerActive(CDeviceOptionUI::kTimerConnect));
    EXPECT_EQ(m_tab.TimerInterval(CDeviceOptionUI::kTimerConnect), 3000);
    EXPECT_EQ(m_tab.LinkFailures(), 1);
    EXPECT_FALSE(m_mouse.HasKeyTable()) << "not connected while the link is down";

    m_backend->SetAsleep(emulator::Peripheral::Mouse, false);
    m_tab.OnTimer(CDeviceOptionUI::kTimerConnect);
    ASSERT_EQ(linkChanges.count(), 1);
    EXPECT_EQ(linkChanges[0][0].value<CDeviceOptionUI*>(), &m_tab);
    EXPECT_TRUE(linkChanges[0][1].toBool());
    EXPECT_TRUE(m_mouse.HasKeyTable()) << "OnConnected read the mouse";
    EXPECT_EQ(m_tab.LinkFailures(), 0);
    EXPECT_FALSE(m_tab.IsTimerActive(CDeviceOptionUI::kTimerConnect));
    EXPECT_EQ(m_tab.TimerInterval(CDeviceOptionUI::kTimerIconRefresh), 5);
    EXPECT_TRUE(m_tab.IsTimerActive(CDeviceOptionUI::kTimerPower));
    EXPECT_EQ(m_tab.TimerInterval(CDeviceOptionUI::kTimerPower), 50);
    EXPECT_EQ(m_tab.TimerInterval(CDeviceOptionUI::kTimerLinkPoll), 2000);
}

// While hidden, the icon tick stops its own timer and the power tick rearms at 60000 ms. Showing
// the entry restarts the icon at 5 ms and reads power after 50 ms, after which power settles at
// 5000 ms.
TEST_F(DeviceOptionTest, IconAndPowerAreRefreshedOftenOnlyWhileTheEntryCanBeSeen) {
    m_tab.OnTimer(CDeviceOptionUI::kTimerConnect);  // the link is up: read, refreshes started
    ASSERT_TRUE(m_tab.IsTimerActive(CDeviceOptionUI::kTimerPower));
    // Hidden (so is the window in the tray): the icon stops, the power is read once a minute.
    m_tab.OnTimer(CDeviceOptionUI::kTimerIconRefresh);
    m_tab.OnTimer(CDeviceOptionUI::kTimerPower);
    EXPECT_FALSE(m_tab.IsTimerActive(CDeviceOptionUI::kTimerIconRefresh));
    EXPECT_TRUE(m_tab.IsTimerActive(CDeviceOptionUI::kTimerPower));
    EXPECT_EQ(m_tab.TimerInterval(CDeviceOptionUI::kTimerPower), 60000);

    m_tab.SetShown(true);
    EXPECT_EQ(m_tab.TimerInterval(CDeviceOptionUI::kTimerIconRefresh), 5);
    EXPECT_TRUE(m_tab.IsTimerActive(CDeviceOptionUI::kTimerPower));
    EXPECT_EQ(m_tab.TimerInterval(CDeviceOptionUI::kTimerPower), 50) << "the battery at once";
    m_tab.OnTimer(CDeviceOptionUI::kTimerPower);
    EXPECT_EQ(m_tab.TimerInterval(CDeviceOptionUI::kTimerPower), 5000);
    EXPECT_TRUE(m_tab.IsTimerActive(CDeviceOptionUI::kTimerPower));
}

// On a shown tab, a poll that finds the link down emits a single false change and keeps polling,
// now every 3000 ms rather than the 2000 ms used while connected.
TEST_F(DeviceOptionTest, LinkPollHidesAShownTabWhenTheLinkDrops) {
    QSignalSpy linkChanges(&m_tab, &CDeviceOptionUI::LinkStateChanged);
    m_tab.SetShown(true);
    m_backend->SetAsleep(emulator::Peripheral::Mouse, true);
    m_tab.OnTimer(CDeviceOptionUI::kTimerLinkPoll);
    ASSERT_EQ(linkChanges.count(), 1);
    EXPECT_FALSE(linkChanges[0][1].toBool());
    EXPECT_EQ(m_tab.TimerInterval(CDeviceOptionUI::kTimerLinkPoll), 3000);
    EXPECT_TRUE(m_tab.IsTimerActive(CDeviceOptionUI::kTimerLinkPoll));
}

}  // namespace
}  // namespace vestra::app
