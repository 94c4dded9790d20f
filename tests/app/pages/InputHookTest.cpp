// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/InputHook.h"
#include "support/QtTestApp.h"

namespace vestra::app {
namespace {

struct Seen : HookTarget {
    std::vector<std::string> events;
    void OnHookKey(const RecordKey& key, bool down) override {
        events.push_back(std::string(key.languageKey) + (down ? " down" : " up"));
    }
    void OnHookButton(RecordButton button, bool down, QPoint) override {
        events.push_back(std::string(RecordMouseButtonOf(button).languageKey) +
                         (down ? " down" : " up"));
    }
};

class InputHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtTestApp();
        m_edit = std::make_unique<QLineEdit>();
        m_edit->show();
        m_edit->activateWindow();
        m_edit->setFocus();
        InputHook::Instance().Install(&m_seen);
    }
    void TearDown() override { InputHook::Instance().Uninstall(); }

    // A key as the window system delivers it: Qt key and text by the layout, hardware code by
    // the key's place on the keyboard.
    void Press(int qtKey, const QString& text, quint32 hardwareCode, bool down = true) {
        QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, Qt::NoModifier,
                        hardwareCode, 0, 0, text);
        QCoreApplication::sendEvent(m_edit->windowHandle(), &event);
    }

    std::unique_ptr<QLineEdit> m_edit;
    Seen m_seen;
};

TEST_F(InputHookTest, KeysAreTheirPlaceOnTheKeyboardWhateverTheLayout) {
    // The key between T and U: Z on a German keyboard, Y on a US one. Linux code 21, X11 29.
    Press(Qt::Key_Y, "y", 29);       // US
    Press(Qt::Key_Z, "z", 29);       // German
    Press(Qt::Key_Y, "y", 52);       // German Y sits where the US Z does
    Press(Qt::Key_ssharp, "ß", 20);  // German ß, US minus
    const std::vector<std::string> expected = {"keyboard_key_Y down", "keyboard_key_Y down",
                                               "keyboard_key_Z down", "keyboard_key_- down"};
    EXPECT_EQ(m_seen.events, expected);
    EXPECT_TRUE(m_edit->text().isEmpty()) << "keys are withheld from the window";
}

TEST_F(InputHookTest, LockKeysStillReachTheWindowAndRepeatsAreNoReleases) {
    EXPECT_FALSE(InputHook::Instance().FeedKey(66, true));  // Caps Lock
    EXPECT_FALSE(InputHook::Instance().FeedKey(77, true));  // Num Lock
    EXPECT_TRUE(InputHook::Instance().FeedKey(38, true));   // A
    EXPECT_TRUE(InputHook::Instance().FeedKey(38, false, true));
    EXPECT_TRUE(InputHook::Instance().FeedKey(255, true));  // no key of the table: withheld
    EXPECT_TRUE(InputHook::Instance().FeedKeyNamed("num 1", true));
    EXPECT_FALSE(InputHook::Instance().FeedKeyNamed("volume up", true));
    const std::vector<std::string> expected = {"keyboard_key_Caplk down",
                                               "keyboard_key_Num Lock down", "keyboard_key_A down",
                                               "keyboard_key_Num 1 down"};
    EXPECT_EQ(m_seen.events, expected);
}

TEST_F(InputHookTest, MouseButtonsAreTakenOnceAndStillClick) {
    QTest::mouseClick(m_edit->windowHandle(), Qt::BackButton, {}, QPoint(5, 5));
    QTest::mouseClick(m_edit->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    const std::vector<std::string> expected = {"mouse_key_back down", "mouse_key_back up",
                                               "mouse_key_left down", "mouse_key_left up"};
    EXPECT_EQ(m_seen.events, expected);
}

}  // namespace
}  // namespace vestra::app
