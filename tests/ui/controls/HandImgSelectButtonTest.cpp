// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "ControlTestUtil.h"
#include "support/TempFolder.h"
#include "ui/controls/CHandImgSelectButtonUI.h"

namespace vestra::ui {
namespace {

// A 400 x 300 picture in a 100 x 100 button.
class HandImgSelectButtonTest : public test::ControlTest {
protected:
    // The button is sized before the picture is set. The 400 x 300 picture is larger than the 100
    // x 100 button, so the visible window can pan.
    HandImgSelectButtonTest() {
        m_button.resize(100, 100);
        m_button.SetAttribute("HandImage",
                              test::WritePicture(m_folder.Path(), "map.png", {400, 300}, Qt::red));
    }

    // Drags by (dx, dy) starting from the middle of the button.
    void DragBy(int dx, int dy) { test::Drag(m_button, {50, 50}, {50 + dx, 50 + dy}); }

    test::TempFolder m_folder;
    CHandImgSelectButtonUI m_button;
};

// Source rectangles as (left, top, right, bottom).
QRect Ltrb(int left, int top, int right, int bottom) {
    // Converts edges to a QRect, whose width is right - left and height is bottom - top.
    return QRect(left, top, right - left, bottom - top);
}

// Dragging left by 30 moves the source right by 30, to (30, 0, 130, 100). Dragging right by 50
// would give -20 and stops at 0, and dragging down at the top changes nothing.
TEST_F(HandImgSelectButtonTest, PanningFollowsThePointerAndStopsAtTheNearEdge) {
    EXPECT_EQ(m_button.PictureSize(), QSize(400, 300));
    EXPECT_EQ(m_button.SourceRect(), Ltrb(0, 0, 100, 100));
    DragBy(-30, 0);
    EXPECT_EQ(m_button.SourceRect(), Ltrb(30, 0, 130, 100));
    DragBy(50, 0);
    EXPECT_EQ(m_button.SourceRect(), Ltrb(0, 0, 100, 100));
    DragBy(0, 20);  // already at the top
    EXPECT_EQ(m_button.SourceRect(), Ltrb(0, 0, 100, 100));
}

// Dragging by (-280, -150) gives (280, 150). A further (-50, -80) would reach 330 and 230, but
// stops at 400 - 100 = 300 and 300 - 100 = 200, and later drags stay there.
TEST_F(HandImgSelectButtonTest, PanningStopsAtTheFarEdge) {
    DragBy(-280, -150);
    EXPECT_EQ(m_button.SourceRect(), Ltrb(280, 150, 380, 250));
    DragBy(-50, -80);
    EXPECT_EQ(m_button.SourceRect(), Ltrb(300, 200, 400, 300));
    DragBy(-10, -10);
    EXPECT_EQ(m_button.SourceRect(), Ltrb(300, 200, 400, 300));
}

// Moving without a press must not pan. After a press, moving outside releases the pushed state, so
// releasing back inside neither clicks nor sends any notification.
TEST_F(HandImgSelectButtonTest, MovesWithoutAPressDoNotPanAndReleaseDoesNotClick) {
    int clicks = 0;
    QObject::connect(&m_button, &QAbstractButton::clicked, [&] { ++clicks; });
    test::NotifyLog log(m_button);
    test::SendMouse(m_button, QEvent::MouseMove, {10, 10});
    EXPECT_EQ(m_button.SourceRect(), Ltrb(0, 0, 100, 100));

    test::SendMouse(m_button, QEvent::MouseButtonPress, {50, 50});
    EXPECT_TRUE(m_button.isDown());
    test::SendMouse(m_button, QEvent::MouseMove, {150, 50});  // outside: no longer pushed
    EXPECT_FALSE(m_button.isDown());
    test::SendMouse(m_button, QEvent::MouseButtonRelease, {60, 50});
    EXPECT_FALSE(m_button.isDown());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(log.entries.empty());
}

// When the size is set after the picture, the source rectangle still matches the widget, giving
// (0, 0, 120, 80).
TEST_F(HandImgSelectButtonTest, SizeGivenAfterThePictureStillShowsAWindowOfThatSize) {
    CHandImgSelectButtonUI button;
    button.SetAttribute("handimage",
                        test::WritePicture(m_folder.Path(), "late.png", {400, 300}, Qt::blue));
    button.resize(120, 80);
    EXPECT_EQ(button.SourceRect(), Ltrb(0, 0, 120, 80));
}

// Cursor names and the attribute name are matched in any case, and an unknown name gives nullopt.
// An unknown or empty cursor value leaves the previous shape in place.
TEST_F(HandImgSelectButtonTest, CursorNamesMapToShapesInAnyCase) {
    EXPECT_EQ(CHandImgSelectButtonUI::CursorShapeByName("hand"), Qt::PointingHandCursor);
    EXPECT_EQ(CHandImgSelectButtonUI::CursorShapeByName("SizeAll"), Qt::SizeAllCursor);
    EXPECT_EQ(CHandImgSelectButtonUI::CursorShapeByName("IBEAM"), Qt::IBeamCursor);
    EXPECT_EQ(CHandImgSelectButtonUI::CursorShapeByName("pointer"), std::nullopt);

    m_button.SetAttribute("Cursor", "sizewe");
    EXPECT_EQ(m_button.cursor().shape(), Qt::SizeHorCursor);
    m_button.SetAttribute("cursor", "nonsense");
    m_button.SetAttribute("cursor", "");
    EXPECT_EQ(m_button.cursor().shape(), Qt::SizeHorCursor);
}

}  // namespace
}  // namespace vestra::ui
