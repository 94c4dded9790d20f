// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <memory>
#include <ostream>
#include <vector>

#include "OtherX11Program.h"
#include "app/pages/InputHook.h"
#include "app/pages/MacroRecorder.h"
#include "support/ManualClock.h"
#include "support/PrivateXServer.h"
#include "support/QtTestApp.h"

namespace vestra::profile {
// Google Test finds this overload by argument-dependent lookup and uses it to print MacroEvent
// values in failure messages. The type and button are widened to int so that uint8_t values print
// as numbers, not as characters.
void PrintTo(const MacroEvent& event, std::ostream* out) {
    *out << (event.action == MacroEvent::Action::Down ? "down" : "up") << " type "
         << int{event.type} << " button " << int{event.button} << " delay " << event.delayMs;
}
}  // namespace vestra::profile

namespace vestra::app {
namespace {

using profile::MacroEvent;

// The recorder behind the hook, as the macro panel has it.
struct Recording : HookTarget {
    // The recorder reads its delays from this clock, and the tests move it forward by hand, so the
    // recorded delays are exact. It is declared before the recorder so that it already exists when
    // the recorder binds to it.
    test::ManualClock clock;
    MacroRecorder recorder{clock};
    MacroRows rows;
    // This is a running total of callbacks that reached this target, including ones the recorder
    // turns into no row, such as a held key's repeat. Await compares against it.
    int calls = 0;
    // Every key callback is counted first and then handed to the recorder, which may append to
    // rows.
    void OnHookKey(const RecordKey& key, bool down) override {
        ++calls;
        recorder.OnKey(key, down, rows);
    }
    void OnHookButton(RecordButton button, bool down, QPoint) override {
        ++calls;
        recorder.OnButton(button, down, rows);
    }
};

// The aggregate's field order is action, button, type, delay. Row takes the type before the button
// and swaps them into place, so the expected lists below read as type, then button.
MacroEvent Row(MacroEvent::Action action, uint8_t type, uint8_t button, uint16_t delayMs) {
    return {action, button, type, delayMs};
}
constexpr auto kDown = MacroEvent::Action::Down;
constexpr auto kUp = MacroEvent::Action::Up;

// Keys and buttons pressed in another program on a display of the test's own; no window of
// ours is on that display at all.
class X11RecordingTest : public ::testing::Test {
protected:
    // The test is skipped only after the Qt application exists. Each later step depends on the one
    // before: the private server must have a name, the other program must open on it, and the hook
    // must reach that display.
    void SetUp() override {
        test::QtTestApp();
        if (!test::PrivateXServer::IsInstalled()) {
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
        }
        m_server = std::make_unique<test::PrivateXServer>();
        ASSERT_FALSE(m_server->Name().isEmpty()) << m_server->Error().toStdString();
        // The name is converted once and kept in this array, so the pointer passed to both calls
        // below stays valid.
        const QByteArray name = m_server->Name().toLocal8Bit();
        m_other = std::make_unique<test::OtherX11Program>(name.constData());
        ASSERT_TRUE(m_other->IsOpen());
        ASSERT_TRUE(InputHook::Instance().ReachX11Display(name.constData()));
        EXPECT_EQ(InputHook::Instance().CurrentReach(), InputHook::Reach::WholeDisplay);
    }
    // The hook is uninstalled before the fixture's members go away, because it still points at
    // m_recording. m_other is reset here, while m_server is destroyed later with the fixture, so
    // the other program disconnects before its server stops.
    void TearDown() override {
        InputHook::Instance().Uninstall();
        InputHook::Instance().ReachFocusedWindow();  // before the server goes
        m_other.reset();
    }

    // Presses in the other program; waits until the hook has taken `calls` events in all.
    void Key(const char* name, bool down, int calls) {
        // The lookup returns null for an unknown name. The assertion prints that name and ends the
        // helper.
        const RecordKey* key = FindRecordKeyByName(name);
        ASSERT_NE(key, nullptr) << name;
        // The other program takes an X keycode, which is the key's evdev code shifted by the XKB
        // offset.
        m_other->Key(key->evdevCode + kXkbKeycodeOffset, down);
        Await(calls);
    }
    // X button numbers are passed through unchanged; the recorder maps them to its own button
    // bits.
    void Button(unsigned int number, bool down, int calls) {
        m_other->Button(number, down);
        Await(calls);
    }
    // `calls` is a cumulative total, not an increment. When the total has already been reached,
    // for example after an event the hook ignores, the wait returns at once.
    void Await(int calls) {
        // qWaitFor keeps Qt's event loop running until the predicate holds or its default timeout
        // passes. The hook's callbacks are delivered inside that loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_recording.calls >= calls; }))
            << "the hook took " << m_recording.calls << " events, not " << calls;
    }

    std::unique_ptr<test::PrivateXServer> m_server;
    std::unique_ptr<test::OtherX11Program> m_other;
    // The hook holds a pointer to this member from Install until TearDown's Uninstall.
    Recording m_recording;
};

TEST_F(X11RecordingTest, RecordsKeysAndButtonsPressedInAnotherProgram) {
    // Recorded mode takes delays from the manual clock, which starts here at zero.
    m_recording.recorder.Start(RecordMode::Append, DelayMode::Recorded, 0);
    InputHook::Instance().Install(&m_recording);
    // Trace: A goes down at 0 and up at 120, so its down row gets delay 120. Its up row is
    // followed by LShift 70000 later, but the 16-bit delay field is capped at 0xFFFF. LShift's
    // rows and the wheel steps add no time, so they get 0. Button 1 is released 30 after it is
    // pressed.
    Key("A", true, 1);
    m_recording.clock.Advance(120);
    Key("A", true, 2);  // held: the second press is no new row
    Key("A", false, 3);
    m_recording.clock.Advance(70000);
    Key("LShift", true, 4);
    Key("LShift", false, 5);
    Button(4, true, 5);  // a wheel step: nothing
    // No row comes from the wheel; the expected list below checks that.
    Button(4, false, 5);
    Button(1, true, 6);
    m_recording.clock.Advance(30);
    Button(1, false, 7);
    // X buttons 1, 3, 2, 8 and 9 are expected as button bits 1, 2, 4, 8 and 16. Buttons 3 and 2
    // are never released, so only their down rows appear, and the last row has delay 0.
    Button(8, true, 8);
    Button(8, false, 9);
    Button(9, true, 10);
    Button(9, false, 11);
    Button(3, true, 12);
    Button(2, true, 13);
    const std::vector<MacroEvent> expected = {
        Row(kDown, kMacroKeyType, 0x04, 120),     Row(kUp, kMacroKeyType, 0x04, 0xFFFF),
        Row(kDown, kMacroModifierType, 0x02, 0),  Row(kUp, kMacroModifierType, 0x02, 0),
        Row(kDown, kMacroMouseButtonType, 1, 30), Row(kUp, kMacroMouseButtonType, 1, 0),
        Row(kDown, kMacroMouseButtonType, 8, 0),  Row(kUp, kMacroMouseButtonType, 8, 0),
        Row(kDown, kMacroMouseButtonType, 16, 0), Row(kUp, kMacroMouseButtonType, 16, 0),
        Row(kDown, kMacroMouseButtonType, 2, 0),  Row(kDown, kMacroMouseButtonType, 4, 0),
    };
    // A mismatch is printed row by row through PrintTo.
    EXPECT_EQ(m_recording.rows.events, expected);
}

// Our own window's input comes through the display and through Qt's events; it counts once.
TEST_F(X11RecordingTest, TheWindowsOwnEventsAreNotTakenTwice) {
    // With DelayMode::None, the clock is never read, so nothing advances it.
    m_recording.recorder.Start(RecordMode::Append, DelayMode::None, 0);
    InputHook::Instance().Install(&m_recording);
    QLineEdit edit;
    edit.show();
    edit.setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0, 0, "a");
    // The event is sent to the widget's QWindow, the route Qt's own platform input takes, rather
    // than to the widget itself.
    QCoreApplication::sendEvent(edit.windowHandle(), &press);
    QTest::mouseClick(edit.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    // While the reach is the whole X display, the hook takes nothing from Qt's event path. These
    // synthetic events never pass through the private display, so no callback comes.
    EXPECT_EQ(m_recording.calls, 0);
    EXPECT_TRUE(edit.text().isEmpty()) << "keys are still kept from the window";
}

// Wayland and the offscreen platform have no X11 display of Qt's: keys come through the window.
TEST(X11ReachTest, WithoutAnX11DisplayTheFocusedWindowIsTheReach) {
    test::QtTestApp();
    // This case only applies when Qt itself is not on X11.
    if (QGuiApplication::platformName() == "xcb") GTEST_SKIP() << "the tests run on X11";
    // Without Qt being on X11, the call fails and the hook's reach becomes the focused window.
    EXPECT_FALSE(InputHook::Instance().ReachX11Display(nullptr));
    EXPECT_EQ(InputHook::Instance().CurrentReach(), InputHook::Reach::FocusedWindow);
    Recording recording;
    recording.recorder.Start(RecordMode::Append, DelayMode::None, 0);
    InputHook::Instance().Install(&recording);
    QLineEdit edit;
    edit.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0, 0, "a");
    QCoreApplication::sendEvent(edit.windowHandle(), &press);
    // The hook is uninstalled before the rows are counted and before the local `recording` goes
    // out of scope.
    InputHook::Instance().Uninstall();
    // Only a press was sent, so exactly one down row is expected.
    EXPECT_EQ(recording.rows.events.size(), 1u);
}

}  // namespace
}  // namespace vestra::app
