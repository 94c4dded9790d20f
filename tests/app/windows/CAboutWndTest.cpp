// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <optional>
#include <string>

#include "WindowsTestSkin.h"
#include "app/windows/CAboutWnd.h"
#include "platform/Version.h"
#include "support/QtTestApp.h"

namespace vestra::app {
namespace {

class CAboutWndTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_skin.Loaded()); }

    // qobject_cast yields null for other top-level widgets, so only visible CAboutWnd windows are
    // counted.
    static int OpenAboutWindows() {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<CAboutWnd*>(widget) && widget->isVisible()) ++count;
        }
        return count;
    }

    // m_app is declared before m_skin, so the QApplication exists before the skin is built.
    QApplication& m_app = test::QtTestApp();
    test::WindowsTestSkin m_skin;
};

// With a language loaded, the label takes the language's revision text. Without one, it keeps the
// layout's "Version". Both cases append the same version suffix and give the same fixed size.
TEST_F(CAboutWndTest, VersionLabelIsTheRevisionTextAndTheApplicationVersion) {
    struct Case {
        bool withLanguage;
        std::string label;
    };
    const std::string version = " V" + std::string(kVersion);  // the project version, "1.0.0"
    for (const Case& c : {Case{true, "版本" + version}, Case{false, "Version" + version}}) {
        CAboutWnd window;
        ASSERT_TRUE(window.Prepare(m_skin.Context(c.withLanguage)));
        auto* label = qobject_cast<QLabel*>(window.FindControl("software_ver_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromStdString(c.label));
        EXPECT_EQ(window.size(), QSize(800, 572));
    }
}

// ShowAbout blocks until its window closes, so the queued lambda runs inside that wait. It checks
// that one window is open, opens a second one, and then closes the first through its close button.
TEST_F(CAboutWndTest, OpensOnlyOnceAtATime) {
    // `second` starts at 99, so the expected nullopt proves that the nested ShowAbout really
    // returned nullopt. That nested call opened no second window, because the count is still 1.
    std::optional<int> second = 99;
    int openWhileShown = 0;
    QTimer::singleShot(0, [&] {
        openWhileShown = OpenAboutWindows();
        second = CAboutWnd::ShowAbout(m_skin.Context(), nullptr);
        EXPECT_EQ(OpenAboutWindows(), 1);
        qobject_cast<QAbstractButton*>(CAboutWnd::OpenWindow()->FindControl("closebtn"))->click();
    });
    EXPECT_EQ(CAboutWnd::ShowAbout(m_skin.Context(), nullptr), 0);
    EXPECT_EQ(openWhileShown, 1);
    EXPECT_EQ(second, std::nullopt);
    // After closing, the single-instance slot is cleared.
    EXPECT_EQ(CAboutWnd::OpenWindow(), nullptr);
    EXPECT_EQ(OpenAboutWindows(), 0);

    // Once closed it opens again.
    QTimer::singleShot(0, [] {
        qobject_cast<QAbstractButton*>(CAboutWnd::OpenWindow()->FindControl("closebtn"))->click();
    });
    EXPECT_EQ(CAboutWnd::ShowAbout(m_skin.Context(), nullptr), 0);
}

// Each click hides the pressed button and shows the other one; the window must be shown first.
TEST_F(CAboutWndTest, MaximiseAndRestoreButtonsSwap) {
    CAboutWnd window;
    ASSERT_TRUE(window.Prepare(m_skin.Context()));
    window.show();
    QWidget* max = window.FindControl("maxbtn");
    QWidget* restore = window.FindControl("restorebtn");
    ASSERT_TRUE(max && restore);
    EXPECT_FALSE(max->isHidden());
    EXPECT_TRUE(restore->isHidden());
    qobject_cast<QAbstractButton*>(max)->click();
    EXPECT_TRUE(max->isHidden());
    EXPECT_FALSE(restore->isHidden());
    qobject_cast<QAbstractButton*>(restore)->click();
    EXPECT_FALSE(max->isHidden());
    EXPECT_TRUE(restore->isHidden());
}

}  // namespace
}  // namespace vestra::app
