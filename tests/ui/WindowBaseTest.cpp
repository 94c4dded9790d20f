// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "TestSkin.h"
#include "support/QtTestApp.h"
#include "ui/ResourceIndex.h"
#include "ui/WindowBase.h"
#include "ui/controls/CChartViewUI.h"
#include "ui/controls/CHandImgButtonUI.h"

namespace vestra::ui {
namespace {

// Before each test the fixture loads the test skin and builds the XML_MAIN layout into a
// RecordingWindow. A failed ASSERT in SetUp stops the test before its body runs.
class WindowBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_resources.Load(test::TestSkinFolder()));
        ASSERT_TRUE(m_window.Create(m_resources, "XML_MAIN")) << m_window.Error().toStdString();
    }

    // Looks a control up by name and casts it to T. A missing name or a wrong type records a
    // failure but still returns null, so callers that dereference the result check it first.
    template <typename T>
    T* Control(const char* name) {
        auto* control = qobject_cast<T*>(m_window.FindControl(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Members initialise in declaration order, so the application object exists before m_window
    // creates any widget.
    QApplication& m_app = test::QtTestApp();  // before any widget
    ResourceIndex m_resources;
    test::RecordingWindow m_window;
};

// Create must call InitWindow exactly once and take the window title from the layout. Custom
// controls must be reachable by name like the standard ones.
TEST_F(WindowBaseTest, BuildsLayoutByIdAndFindsControlsByName) {
    EXPECT_EQ(m_window.initCalls, 1);
    EXPECT_EQ(m_window.windowTitle(), "Main");
    EXPECT_NE(Control<QPushButton>("btnApply"), nullptr);
    // Custom controls come from the factory, their attributes reach SetAttribute.
    auto* chart = Control<CChartViewUI>("chartUse");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->ShadowImage(), "shadow.png");
    EXPECT_NE(Control<CHandImgButtonUI>("btnHand"), nullptr);

    QWidget* page = m_window.FindControl("pageKeys");
    ASSERT_NE(page, nullptr);
    // FindSubControlByName searches only below the given widget: btnHand sits inside pageKeys,
    // while btnApply lies outside it and gives null.
    EXPECT_EQ(WindowBase::FindSubControlByName(page, "btnHand"), m_window.FindControl("btnHand"));
    EXPECT_EQ(WindowBase::FindSubControlByName(page, "btnApply"), nullptr);
    EXPECT_EQ(m_window.FindControl("noSuchControl"), nullptr);
    EXPECT_EQ(m_window.FindControl(""), nullptr);
}

// Each action happens once, and the notifications must come in exactly this count and order. A
// check box click yields selectchanged before click, and the list row change carries row 1 in
// wParam and -1 in lParam.
TEST_F(WindowBaseTest, StandardSignalsArriveAsNotifications) {
    auto* apply = Control<QPushButton>("btnApply");
    QTest::mouseClick(apply, Qt::LeftButton);
    Control<QCheckBox>("chkLight")->click();
    Control<QComboBox>("comboMode")->setCurrentIndex(1);
    Control<QSlider>("sliderSpeed")->setValue(40);
    auto* edit = Control<QLineEdit>("editDpi");
    edit->setText("800");
    // Emitting returnPressed directly stands in for pressing Enter, without sending a key event.
    emit edit->returnPressed();
    Control<QListWidget>("listProfiles")->setCurrentRow(1);

    struct Case {
        const char* type;
        const char* sender;
        qintptr wParam;
        qintptr lParam;
    };
    const std::vector<Case> expected = {
        {"click", "btnApply", 0, 0},
        {"selectchanged", "chkLight", 1, 0},
        {"click", "chkLight", 0, 0},
        {"itemselect", "comboMode", 1, 0},
        {"valuechanged", "sliderSpeed", 40, 0},
        {"textchanged", "editDpi", 0, 0},
        {"return", "editDpi", 0, 0},
        {"itemselect", "listProfiles", 1, -1},
    };
    // Comparing the sizes first with ASSERT keeps the indexing below in range.
    ASSERT_EQ(m_window.notifications.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Notification& n = m_window.notifications[i];
        EXPECT_EQ(n.typeName, expected[i].type) << i;
        // The numeric type stored with each notification must agree with TypeOf of its name.
        EXPECT_EQ(n.type, WindowBase::TypeOf(expected[i].type)) << i;
        EXPECT_EQ(n.sender, m_window.FindControl(expected[i].sender)) << i;
        EXPECT_EQ(n.wParam, expected[i].wParam) << i;
        EXPECT_EQ(n.lParam, expected[i].lParam) << i;
    }
}

// A focus-in event must give one setfocus from the edit. Checking and then unchecking list row 1
// must give two checkclick notifications, with the row in wParam and the check state (1, then 0)
// in lParam.
TEST_F(WindowBaseTest, EditFocusAndListRowChecksArriveAsNotifications) {
    auto* edit = Control<QLineEdit>("editDpi");
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(edit, &focusIn);

    auto* list = Control<QListWidget>("listProfiles");
    QListWidgetItem* row = list->item(1);
    // The row is made user-checkable before its check state is changed.
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(Qt::Checked);
    row->setCheckState(Qt::Unchecked);
    list->item(0)->setText("renamed");  // a row without a check box reports no check

    const auto focus = m_window.OfType("setfocus");
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].sender, edit);
    const auto checks = m_window.OfType("checkclick");
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[0].wParam, 1);
    EXPECT_EQ(checks[0].lParam, 1);
    EXPECT_EQ(checks[1].lParam, 0);
}

// TypeOf needs an exact name: a misspelt or empty string maps to Other.
TEST(WindowBaseTypeTest, ToolkitStringsMapToTheirTypeAndAnUnknownOneToOther) {
    const std::pair<const char*, NotifyType> cases[] = {
        {"click", NotifyType::Click},
        {"dbclick", NotifyType::DoubleClick},
        {"click_select_end", NotifyType::ClickSelectEnd},
        {"itemselect", NotifyType::ItemSelect},
        {"movevaluechanged", NotifyType::MoveValueChanged},
        {"killfocus", NotifyType::KillFocus},
        {"setfocus", NotifyType::SetFocus},
        {"checkclick", NotifyType::CheckClick},
        {"colorchanged", NotifyType::ColorChanged},
        {"timer", NotifyType::Timer},
        {"clik", NotifyType::Other},  // a misspelt type is no click
        {"", NotifyType::Other},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(WindowBase::TypeOf(name), type) << name;
}

// While the slider is held down, each position change gives a movevaluechanged. A single
// valuechanged follows on release and carries the final position, 20.
TEST_F(WindowBaseTest, SliderDragNotifiesMovesThenTheReleasedValue) {
    auto* slider = Control<QSlider>("sliderSpeed");
    slider->setSliderDown(true);
    slider->setSliderPosition(10);
    slider->setSliderPosition(20);
    slider->setSliderDown(false);

    ASSERT_EQ(m_window.OfType("movevaluechanged").size(), 2u);
    EXPECT_EQ(m_window.OfType("movevaluechanged")[1].wParam, 20);
    const auto released = m_window.OfType("valuechanged");
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].wParam, 20);
}

// A custom button's click must arrive once, not once per signal path. Its own Notify signal must
// pass through its type name, wParam and lParam unchanged.
TEST_F(WindowBaseTest, CustomControlNotificationsAreForwardedOnce) {
    auto* hand = Control<CHandImgButtonUI>("btnHand");
    hand->click();
    emit hand->Notify("click_select_end", 3, 4);

    const auto clicks = m_window.OfType("click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].sender, hand);
    const auto own = m_window.OfType("click_select_end");
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].sender, hand);
    EXPECT_EQ(own[0].wParam, 3);
    EXPECT_EQ(own[0].lParam, 4);
}

// Binding the window a second time must not add another connection, so one click still gives one
// notification.
TEST_F(WindowBaseTest, BindingTwiceDoesNotDoubleNotifications) {
    m_window.BindNotifications(&m_window);
    Control<QPushButton>("btnApply")->click();
    EXPECT_EQ(m_window.OfType("click").size(), 1u);
}

// Timers are keyed by control and id, and each fire sends a timer notification. The wait needs at
// least four notifications in all within five seconds before both timers are killed.
TEST_F(WindowBaseTest, TimersNotifyWithTheirIdUntilKilled) {
    auto* apply = Control<QPushButton>("btnApply");
    auto* chart = Control<CChartViewUI>("chartUse");
    m_window.SetTimer(apply, 5, 1);
    m_window.SetTimer(chart, 9, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window.OfType("timer").size() >= 4; }, 5000));

    m_window.KillTimer(apply, 5);
    m_window.KillTimer(chart, 9);
    // Handling events that are already queued before the log is cleared means only timer
    // notifications arriving after KillTimer would be counted.
    QCoreApplication::processEvents();
    m_window.notifications.clear();
    QTest::qWait(20);
    EXPECT_TRUE(m_window.OfType("timer").empty());
}

// Deleting the control must stop its timer without any KillTimer call. While it runs, each
// notification carries the timer id in wParam and the control as sender.
TEST_F(WindowBaseTest, TimerOfADeletedControlStops) {
    auto* chart = Control<CChartViewUI>("chartUse");
    m_window.SetTimer(chart, 1, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window.OfType("timer").empty(); }, 5000));
    EXPECT_EQ(m_window.OfType("timer")[0].wParam, 1);
    EXPECT_EQ(m_window.OfType("timer")[0].sender, chart);
    delete chart;
    m_window.notifications.clear();
    QTest::qWait(20);
    EXPECT_TRUE(m_window.OfType("timer").empty());
}

// The zero-delay timer fires inside the event loop that ShowModal runs. Close(7) ends that loop
// with 7 and hides the dialog, while a plain QWidget close returns kCloseCodeCancel.
TEST_F(WindowBaseTest, ShowModalReturnsTheCloseCode) {
    test::RecordingWindow dialog;
    ASSERT_TRUE(dialog.Create(m_resources, "msg.ui"));
    QTimer::singleShot(0, &dialog, [&] { dialog.Close(7); });
    EXPECT_EQ(dialog.ShowModal(), 7);
    EXPECT_FALSE(dialog.isVisible());

    QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
    EXPECT_EQ(dialog.ShowModal(), WindowBase::kCloseCodeCancel);
}

// A failed Create must leave no child widgets and never call InitWindow. Its error names the
// layout, or, for XML_GONE, the missing file; lan_en.xml is a file name the index does not list as
// a layout.
TEST(WindowBaseCreateTest, UnknownLayoutFailsClearlyAndLeavesTheWindowEmpty) {
    test::QtTestApp();
    ResourceIndex resources;
    ASSERT_TRUE(resources.Load(test::TestSkinFolder()));
    for (const char* layout : {"XML_UNKNOWN", "XML_GONE", "lan_en.xml"}) {
        test::RecordingWindow window;
        EXPECT_FALSE(window.Create(resources, layout)) << layout;
        EXPECT_TRUE(window.Error().contains(layout == QString("XML_GONE") ? "missing.ui" : layout))
            << window.Error().toStdString();
        EXPECT_EQ(window.initCalls, 0);
        EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty()) << layout;
    }
}

}  // namespace
}  // namespace vestra::ui
