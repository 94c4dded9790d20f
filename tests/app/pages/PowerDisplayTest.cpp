// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <array>

#include "PageTestSkin.h"
#include "app/pages/CMpDevicePowerUI.h"

namespace vestra::app {
namespace {

constexpr hid::DeviceKind kMouse = hid::DeviceKind::Mouse;
constexpr hid::DeviceKind kMousePad = hid::DeviceKind::MousePad;

class PowerDisplayTest : public ::testing::Test {
protected:
    // The display is shown so the isVisible checks below reflect the labels' own visibility.
    void SetUp() override {
        ASSERT_TRUE(m_power.Create(test::ShippedSkin(), "XML/CustomControlXML/MpDevicePower.xml"))
            << m_power.Error().toStdString();
        m_power.show();
    }
    QString Text(const char* name) { return Label(name)->text(); }
    QLabel* Label(const char* name) { return m_power.findChild<QLabel*>(name); }
    // Returns the image a label was given through the property the display uses, rather than a
    // pixmap.
    QString Image(const char* name) {
        return Label(name)->property(CMpDevicePowerUI::kImageProperty).toString();
    }
    QProgressBar* Progress() { return m_power.findChild<QProgressBar*>("device_Power_progress"); }

    QApplication& m_app = test::QtTestApp();  // before any widget
    CMpDevicePowerUI m_power;
};

// The status block's first byte is the percent. 80 shows as "80%", and the progress bar shows the
// used part, 100 - 80 = 20.
TEST_F(PowerDisplayTest, PercentShowsAsTextAndTheUsedPartAsProgress) {
    m_power.SetKind(kMouse, 0);
    const std::array<uint8_t, 6> block = {80, 0, 0, 0, 0, 0};
    m_power.SetPowerStatus(block.data(), block.size());
    EXPECT_EQ(Text("device_power_value"), "80%");
    EXPECT_EQ(Progress()->value(), 20);
    EXPECT_TRUE(Progress()->isVisible());
    EXPECT_EQ(Image("device_power_status"), "file='power/powered.png'");
}

TEST_F(PowerDisplayTest, ChargingChoosesImageAndProgressByTheWirelessFlag) {
    struct Case {
        uint8_t charge;
        uint8_t wireless;
        bool progressShown;
        const char* image;
    };
    // The second byte is the charge state and the fourth the wireless flag. A charging wireless
    // device hides the progress bar; wired charging keeps it visible. State 7 is unknown, so the
    // bar and image stay as the previous case left them.
    const Case cases[] = {
        {1, 1, false, "file='power/wuxian_powering.png'"},
        {1, 0, true, "file='power/powering.png'"},
        {2, 1, true, "file='power/power.png'"},
        {7, 0, true, "file='power/power.png'"},  // unknown state: both stay as they were
    };
    m_power.SetKind(kMouse, 0);
    for (const Case& c : cases) {
        const std::array<uint8_t, 6> block = {50, c.charge, 0, c.wireless, 0, 0};
        m_power.SetPowerStatus(block.data(), block.size());
        EXPECT_EQ(Progress()->isVisible(), c.progressShown) << int(c.charge) << int(c.wireless);
        EXPECT_EQ(Image("device_power_status"), c.image) << int(c.charge) << int(c.wireless);
        // The wireless logo follows the flag alone, whatever the charge state.
        EXPECT_EQ(Label("device_wuxian_logo")->isVisible(), c.wireless != 0);
    }
}

TEST_F(PowerDisplayTest, ShortBlockReadsWirelessFlagAndPhoneAsZero) {
    m_power.SetKind(kMousePad, 0);
    // The sixth byte is the phone type; 2 shows the Samsung tooltip.
    const std::array<uint8_t, 6> phone = {100, 0, 0, 0, 0, 2};
    m_power.SetPowerStatus(phone.data(), phone.size());
    EXPECT_EQ(Label("device_phone_type")->property("tooltipid").toString(), "Phone_type_samsung");

    const std::array<uint8_t, 2> shortBlock = {40, 1};
    // A 2-byte block has no wireless or phone bytes, so both read as 0: charge 1 wired gives the
    // powering image with the bar shown, and the phone falls back to no device.
    m_power.SetPowerStatus(shortBlock.data(), shortBlock.size());
    EXPECT_TRUE(Progress()->isVisible()) << "wireless flag read as 0";
    EXPECT_EQ(Image("device_power_status"), "file='power/powering.png'");
    EXPECT_EQ(Label("device_phone_type")->property("tooltipid").toString(), "Phone_type_no_device");
    EXPECT_EQ(Image("device_phone_type"), "file='power/Phone_type_no_device.png'");
}

TEST_F(PowerDisplayTest, PercentAboveHundredKeepsTheRingInRange) {
    const std::array<uint8_t, 6> block = {80, 0, 0, 0, 0, 0};
    m_power.SetPowerStatus(block.data(), block.size());
    const std::array<uint8_t, 6> odd = {200, 0, 0, 0, 0, 0};
    m_power.SetPowerStatus(odd.data(), odd.size());
    EXPECT_EQ(Text("device_power_value"), "200%");
    // 200 would give 100 - 200 for the used part. The bar is set to 0 instead of out of range, and
    // not left at the 20 from the previous block.
    EXPECT_EQ(Progress()->value(), 0) << "not left at the previous level";
}

}  // namespace
}  // namespace vestra::app
