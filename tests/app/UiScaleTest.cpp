// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QWidget>

#include "app/UiScale.h"
#include "support/QtTestApp.h"

namespace vestra::app {
namespace {

TEST(UiScaleTest, OnlyPixelSizesGrow) {
    const QString sheet =
        "QLabel[class=\"heading\"] { font-size: 17px; border: 1px solid #2a2e38; }\n"
        "QWidget#key_12 { padding: 4px 6.5px; margin: 0; opacity: 0.5; }";
    EXPECT_EQ(ScaleStyleSheet(sheet, 1.5),
              "QLabel[class=\"heading\"] { font-size: 26px; border: 2px solid #2a2e38; }\n"
              "QWidget#key_12 { padding: 6px 10px; margin: 0; opacity: 0.5; }");
    EXPECT_EQ(ScaleStyleSheet(sheet, 1.0), sheet);
}

TEST(UiScaleTest, FixedSizesGrowWithoutCompoundingAndOpenOnesStayOpen) {
    test::QtTestApp();
    QWidget root;
    auto* column = new QWidget(&root);
    column->setMaximumWidth(150);
    column->setMinimumHeight(40);
    // Scaling twice by 1.5 gives 225, not 337.5, so each call works from the sizes first set
    // rather than the current ones. A factor of 1.0 later restores 150 and 40, and the open bounds
    // (QWIDGETSIZE_MAX height, 0 minimum width) are never multiplied.
    ScaleWidgetSizes(&root, 1.5);
    ScaleWidgetSizes(&root, 1.5);
    EXPECT_EQ(column->maximumSize(), QSize(225, QWIDGETSIZE_MAX));
    EXPECT_EQ(column->minimumSize(), QSize(0, 60));
    ScaleWidgetSizes(&root, 1.0);
    EXPECT_EQ(column->maximumSize(), QSize(150, QWIDGETSIZE_MAX));
    EXPECT_EQ(column->minimumSize(), QSize(0, 40));
}

}  // namespace
}  // namespace vestra::app
