// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "ControlTestUtil.h"
#include "ui/controls/CColorPaletteUI.h"

namespace vestra::ui {
namespace {

// A 200 x 100 palette: the field spans x 0-175, the value strip x 184-199.
class ColorPaletteTest : public test::ControlTest {
protected:
    ColorPaletteTest() { m_palette.resize(200, 100); }

    QColor ColorOf(quint32 argb) const { return QColor::fromRgba(argb); }

    CColorPaletteUI m_palette;
};

TEST_F(ColorPaletteTest, SetColourIsReadBackOpaqueWithoutNotifying) {
    test::NotifyLog log(m_palette);
    m_palette.SetSelectColor(0x0000FF00);  // no alpha given
    EXPECT_EQ(m_palette.GetSelectColor(), 0xFF00FF00u);
    m_palette.SetSelectColor(0xFF123456);
    EXPECT_EQ(m_palette.GetSelectColor(), 0xFF123456u);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(ColorPaletteTest, PickingInTheFieldRaisesColorChangedWithTheOpaqueColour) {
    m_palette.SetSelectColor(0xFFFF0000);
    test::NotifyLog log(m_palette);
    // Top of the field is full saturation; a third of the way across is green.
    test::Drag(m_palette, {58, 0}, {58, 0});

    ASSERT_EQ(log.Types(), std::vector<QString>{"colorchanged"});
    const quint32 picked = static_cast<quint32>(std::get<1>(log.entries[0]));
    EXPECT_EQ(picked, m_palette.GetSelectColor());
    EXPECT_EQ(picked >> 24, 0xFFu);
    EXPECT_NEAR(ColorOf(picked).hue(), 120, 2);
    EXPECT_EQ(ColorOf(picked).saturation(), 255);
    EXPECT_EQ(ColorOf(picked).value(), 255);
}

TEST_F(ColorPaletteTest, ValueStripDarkensKeepingTheHue) {
    m_palette.SetSelectColor(0xFF0000FF);
    test::NotifyLog log(m_palette);
    test::Drag(m_palette, {190, 0}, {190, 99});  // to the bottom: black

    EXPECT_EQ(m_palette.GetSelectColor(), 0xFF000000u);
    // Back up the strip: the blue the field still holds comes back.
    test::Drag(m_palette, {190, 0}, {190, 0});
    EXPECT_EQ(m_palette.GetSelectColor(), 0xFF0000FFu);
    EXPECT_EQ(log.Types(), (std::vector<QString>{"colorchanged", "colorchanged"}));
}

}  // namespace
}  // namespace vestra::ui
