// SPDX-License-Identifier: GPL-2.0-or-later
// The main window driven by control name over the emulator.
#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <atomic>

#include "MainWindowFixture.h"
#include "app/pages/DevicePage.h"
#include "app/windows/CSetWnd.h"
#include "device/model/CHalvorinKeyboardDevice.h"
#include "support/DebugLogCapture.h"
#include "ui/MenuCommand.h"

namespace vestra::test {
namespace {

using emulator::Peripheral;
using emulator::Product;
using hid::DeviceKind;

using MainWindowTest = MainWindowFixture;

// The strip keeps an entry for each kind once its page exists; tabs are shown and hidden as
// devices come and go, and the selection moves only when the selected tab leaves.
TEST_F(MainWindowTest, TabsFollowDevicesAndTheNoticeShowsWhenNoneIsLeft) {
    // Nothing is plugged, so the first discovery pass finds no device, yet the window still starts
    // and shows.
    StartWith({});
    // The mouse and keyboard pages exist before any device; the notice shows.
    EXPECT_GE(TabOf(DeviceKind::Mouse), 0);
    EXPECT_GE(TabOf(DeviceKind::Keyboard), 0);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(Control("No_device_Link")->isVisible());

    // Plugging after start tests hot-plug discovery rather than the first pass; WaitTabShown polls
    // up to kWaitMs until the keyboard's tab is shown.
    m_backend->Plug(Product::Keyboard);
    ASSERT_TRUE(WaitTabShown(DeviceKind::Keyboard, true));
    EXPECT_FALSE(Control("No_device_Link")->isVisible());
    EXPECT_EQ(Strip().CurrentDevice(), Strip().At(TabOf(DeviceKind::Keyboard)).device);

    m_backend->Plug(Product::Pad);
    ASSERT_TRUE(WaitTabShown(DeviceKind::MousePad, true));
    EXPECT_EQ(Strip().CurrentDevice(), Strip().At(TabOf(DeviceKind::Keyboard)).device)
        << "a second device does not take the selection";

    // The selected tab leaves: the other visible one is selected with its page.
    m_backend->Unplug(Product::Keyboard);
    // The wait needs TabOf to still find the keyboard, so after unplugging, the entry stays in the
    // strip with its tab hidden rather than removed.
    ASSERT_TRUE(WaitTabShown(DeviceKind::Keyboard, false));
    // The pad is now the only shown tab, so it must take both the selection and the stacked
    // widget's current page.
    const app::DeviceStrip::Entry& pad = Strip().At(TabOf(DeviceKind::MousePad));
    EXPECT_EQ(Strip().CurrentDevice(), pad.device);
    EXPECT_EQ(qobject_cast<QStackedWidget*>(Control("device_switch"))->currentWidget(),
              static_cast<QWidget*>(pad.page));
    EXPECT_FALSE(Control("No_device_Link")->isVisible());

    m_backend->Unplug(Product::Pad);
    ASSERT_TRUE(WaitTabShown(DeviceKind::MousePad, false));
    EXPECT_TRUE(Control("No_device_Link")->isVisible());
    // With no shown tab the stacked widget goes back to index 0 while the notice shows again.
    EXPECT_EQ(qobject_cast<QStackedWidget*>(Control("device_switch"))->currentIndex(), 0);
}

// The keyboard is read once without any call from the test; OnTimer is then driven directly to
// check that a later tick reads again.
TEST_F(MainWindowTest, ConnectionTimerMakesTheKeyboardReadItself) {
    StartWith({Product::Keyboard});
    ASSERT_TRUE(WaitTabShown(DeviceKind::Keyboard, true));
    const app::DeviceStrip::Entry& entry = Strip().At(TabOf(DeviceKind::Keyboard));
    auto* keyboard = dynamic_cast<model::CHalvorinKeyboardDevice*>(entry.device);
    ASSERT_NE(keyboard, nullptr);
    // The connection timer started at attach reads the keyboard once by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyboard->Info().keyCount != 0; }, kWaitMs));

    // The trace title is followed by the report; byte 3 of a request is its command.
    test::DebugLogCapture infoReads([](std::string_view line) {
        // Trace lines are hex bytes as "xx ", so byte 3 starts at character 9; for example "04 11
        // 22 03 ..." matches, as the line starts with byte 04 and its fourth byte is 03.
        return line.rfind("04 ", 0) == 0 && line.size() > 11 && line.substr(9, 2) == "03";
    });
    // Calling the handler runs the tick at once, and the capture stops right after, so only lines
    // logged during this call count.
    entry.tab->OnTimer(1001);
    infoReads.Stop();
    EXPECT_FALSE(infoReads.Lines().empty()) << "the timer reads the information block again";
    EXPECT_TRUE(entry.tab->IsTimerActive(1000)) << "the icon refresh starts after a read";
}

// The button text is kept first so the second click can be checked to restore exactly the same
// label.
TEST_F(MainWindowTest, LightStatusHandsTheLightingToTheKeyboardAndBack) {
    StartWith({Product::Keyboard});
    ASSERT_TRUE(WaitTabShown(DeviceKind::Keyboard, true));
    auto* button = qobject_cast<QAbstractButton*>(Control("control_light_status"));
    ASSERT_NE(button, nullptr);
    const QString owning = button->text();

    // Both the window's flag and the emulator's memory must drop host control, which shows the
    // change reached the device and not just the page.
    Click("control_light_status");
    EXPECT_FALSE(m_window->IsLightOwner());
    EXPECT_FALSE(m_backend->Memory(Peripheral::Keyboard).HostLightControl());
    EXPECT_NE(button->text(), owning);

    Click("control_light_status");
    EXPECT_TRUE(m_window->IsLightOwner());
    EXPECT_TRUE(m_backend->Memory(Peripheral::Keyboard).HostLightControl());
    EXPECT_EQ(button->text(), owning);
}

TEST_F(MainWindowTest, KeyRepeatControlsReachTheKeyboardAndResetToTheFactoryValues) {
    StartWith({Product::Keyboard});
    ASSERT_TRUE(WaitTabShown(DeviceKind::Keyboard, true));
    auto* keyboard = dynamic_cast<model::CHalvorinKeyboardDevice*>(
        Strip().At(TabOf(DeviceKind::Keyboard)).device);
    ASSERT_NE(keyboard, nullptr);
    auto* slider = qobject_cast<QSlider*>(Control("repeat_rate_slider"));
    ASSERT_NE(slider, nullptr);
    // Picking 7 or 8 from the current value guarantees a change, so the setting is sent even when
    // the slider already held 7.
    slider->setValue(slider->value() == 7 ? 8 : 7);
    // Checked with no wait, so the slider must update the keyboard model synchronously.
    EXPECT_EQ(keyboard->SystemSettings().repeat, slider->value());
    Click("repeat_delay_check_3");
    EXPECT_EQ(keyboard->SystemSettings().repeatDelay, 3);

    // Resetting brings back repeat 20 and delay 1, and the slider must follow, so the page reloads
    // from the keyboard instead of keeping its own value.
    Click("reset_repeat_btn");
    EXPECT_EQ(keyboard->SystemSettings().repeat, 20);  // the factory profile's
    EXPECT_EQ(keyboard->SystemSettings().repeatDelay, 1);
    EXPECT_EQ(slider->value(), 20) << "the page shows what the keyboard took";
}

TEST_F(MainWindowTest, CloseButtonHidesWithoutEndingTheProgram) {
    StartWith({});
    QSignalSpy quitting(QCoreApplication::instance(), &QCoreApplication::aboutToQuit);
    // Into the tray, or to the task bar on a desktop without one (as here).
    auto gone = [&] { return !m_window->isVisible() || m_window->isMinimized(); };
    Click("closebtn");
    EXPECT_TRUE(gone());
    // Restoring first makes the second close start from a visible window.
    m_window->RestoreAndRaise();
    m_window->close();  // the window manager's close does the same
    EXPECT_TRUE(gone());
    // The short wait gives any queued quit request a chance to run before aboutToQuit is counted.
    QTest::qWait(50);
    EXPECT_EQ(quitting.count(), 0);
    m_window->ToggleFromTray();
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_FALSE(m_window->isMinimized());

    // "exit" in the tray menu ends the event loop although the window refuses to close.
    ui::MenuCommand exit;
    exit.name = "exit";
    // Posted with zero delay so it runs inside exec below; called before exec, it would have no
    // event loop to end.
    QTimer::singleShot(0, m_window.get(), [this, exit] { m_window->OnMenuCommand(exit); });
    // A hung exit fails, not hangs. The timer goes with the window: fired during a later test,
    // the exit would end that test's first event loop at once.
    QTimer::singleShot(5000, m_window.get(), [] { QCoreApplication::exit(1); });
    // exec returns 0 only when the exit command ended the loop; the fallback timer returns 1 and
    // fails the check.
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(MainWindowTest, SettingsOpenFromTheButtonAndTheTrayMenuWithTheConnectedKeyboard) {
    // Nothing listens there: the check fails at once and keeps the rows as first filled.
    setenv("VESTRA_UPDATE_URL", "https://127.0.0.1:1/api/", 1);
    StartWith({Product::Keyboard});
    ASSERT_TRUE(WaitTabShown(DeviceKind::Keyboard, true));

    std::vector<std::string> rows;
    // Queued before the click, the lambda runs in the event loop spun while the settings window is
    // open, so rows are filled by the time Click returns.
    const auto readAndClose = [&rows] {
        app::CSetWnd* settings = app::CSetWnd::OpenWindow();
        ASSERT_NE(settings, nullptr);
        // Waiting until the check is over makes Rows hold its final content before it is read.
        ASSERT_TRUE(QTest::qWaitFor([settings] { return !settings->IsChecking(); }, kWaitMs));
        rows.clear();
        for (const update::UpdateRow& row : settings->Rows())
            rows.push_back(row.name + " " + row.oldRev);
        qobject_cast<QAbstractButton*>(settings->FindControl("closebtn"))->click();
    };
    QTimer::singleShot(0, readAndClose);
    Click("setbtn");
    // Each row is a name followed by its old revision: one for the connected keyboard and one
    // more.
    EXPECT_EQ(rows, (std::vector<std::string>{"VKB V0105", "AP V1.0.0"}));
    // Null after closing, so no settings window lingers between the button opening and the tray
    // opening.
    EXPECT_EQ(app::CSetWnd::OpenWindow(), nullptr);

    ui::MenuCommand menu;
    menu.name = "setwnd_menu";
    QTimer::singleShot(0, readAndClose);
    m_window->OnMenuCommand(menu);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(app::CSetWnd::OpenWindow(), nullptr);
    // Cleared so later tests in the process use the default update address.
    unsetenv("VESTRA_UPDATE_URL");
}

// Large scale needs width above 1500 and height above 960 together: 1500x960 and 1920x960 stay at
// 96, while 1501x961 already gets 144.
TEST(MainWindowDpiTest, LargeScaleOnlyAboveFifteenHundredByNineSixty) {
    struct Case {
        QSize monitor;
        int dpi;
    };
    for (const Case& c : {Case{{1500, 960}, 96}, Case{{1501, 961}, 144}, Case{{1920, 960}, 96},
                          Case{{2560, 1440}, 144}, Case{{1366, 768}, 96}}) {
        EXPECT_EQ(app::CMainWnd::ChooseDpi(c.monitor), c.dpi)
            << c.monitor.width() << "x" << c.monitor.height();
    }
}

TEST_F(MainWindowTest, ActivationAndThePointerAreToldToEveryDeviceButTheHeadset) {
    StartWith({Product::Keyboard, Product::Mouse, Product::Pad, Product::Headset});
    ASSERT_TRUE(WaitTabShown(DeviceKind::Headset, true));
    ASSERT_TRUE(WaitTabShown(DeviceKind::MousePad, true));
    const auto told = [this](bool active) {
        for (model::CHalvorinUSBDevice* device : m_window->Manager().Devices()) {
            // The headset must read false in both states; every other device follows the window.
            const bool expected = active && device->Kind() != DeviceKind::Headset;
            if (device->WindowActive() != expected) return false;
        }
        return true;
    };

    // The first pass shows the window, which becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    EXPECT_TRUE(told(true));
    // A pointer leave alone, with the window still active, must clear the flag on every device.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_window.get(), &leave);
    EXPECT_TRUE(told(false));
    // Entering at (5, 5) inside the window must set it again.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(m_window.get(), &enter);
    EXPECT_TRUE(told(true));
}

TEST_F(MainWindowTest, PicturesAreWorkedOutOnlyWhileTheWindowIsShown) {
    StartWith({Product::Keyboard, Product::Pad});
    ASSERT_TRUE(WaitTabShown(DeviceKind::MousePad, true));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    const auto shown = [this](bool expected) {
        for (model::CHalvorinUSBDevice* device : m_window->Manager().Devices()) {
            if (device->PictureShown() != expected) return false;
        }
        return true;
    };
    EXPECT_TRUE(shown(true));
    // Hiding, minimising and closing are each checked at once, so devices must be told
    // synchronously.
    m_window->hide();
    EXPECT_TRUE(shown(false));
    m_window->RestoreAndRaise();
    EXPECT_TRUE(shown(true));
    m_window->showMinimized();
    EXPECT_TRUE(shown(false)) << "minimised";
    m_window->RestoreAndRaise();
    EXPECT_TRUE(shown(true));
    // Closing goes to the tray or the task bar, and either way pictures must stop.
    Click("closebtn");
    EXPECT_TRUE(shown(false)) << "closed to the tray (or the task bar without one)";
}

}  // namespace
}  // namespace vestra::test
