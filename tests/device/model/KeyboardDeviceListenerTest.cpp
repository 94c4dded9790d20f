// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "KeyboardDeviceFixture.h"
#include "support/DebugLogCapture.h"

namespace vestra::test {
using namespace vestra::model;
namespace {

using emulator::Peripheral;

// Keyboard fixture that also captures the debug log, so listener tests can count the lines the
// device's threads write as they stop or handle notifications.
class KeyboardListenerTest : public KeyboardDeviceFixture {
protected:
    // The device's threads log while it goes; it goes before the capture ends.
    ~KeyboardListenerTest() override { device.reset(); }

    // Returns how many captured log lines DebugLogCapture::Count matches with the text.
    int LinesEqualTo(const std::string& text) { return m_log.Count(text); }

private:
    // Derived members outlive the destructor body, so this capture still runs while the device is
    // reset there.
    test::DebugLogCapture m_log;
};

// The first switch goes to slot 3. The second goes to slot 2 with an extra value of 5, which lands
// in RawSettings byte 18. Each switch waits for one more refresh.
TEST_F(KeyboardListenerTest, ProfileSwitchOnTheKeyboardSetsTheActiveSlot) {
    Connect();
    ASSERT_TRUE(device->StartListener(kKeyboardNotifyPath, hid::ProductCode::Keyboard));
    // The baseline is taken after Connect and StartListener, because loading the profile may
    // already have refreshed the view.
    const int refreshes = view.Read([&] { return view.refreshes; });

    ASSERT_TRUE(backend->SwitchProfile(Peripheral::Keyboard, 3));  // 0x1003
    ASSERT_TRUE(view.WaitFor([&] { return view.refreshes > refreshes; }));
    EXPECT_EQ(device->ActiveProfileSlot(), 3);

    ASSERT_TRUE(backend->SwitchProfile(Peripheral::Keyboard, 2, 5));  // 0x1152
    ASSERT_TRUE(view.WaitFor([&] { return view.refreshes > refreshes + 1; }));
    EXPECT_EQ(device->ActiveProfileSlot(), 2);
    EXPECT_EQ(device->RawSettings().Bytes()[18], 5);
    EXPECT_GE(LinesEqualTo("接收到自动添加设备的同步信息要求  TEST"), 2);
}

// A sync request becomes ScheduleSettingsRead(50) on the view. Its log line must appear exactly
// once.
TEST_F(KeyboardListenerTest, SyncRequestAsksThePageToReadTheSettingsSoon) {
    Connect();
    ASSERT_TRUE(device->StartListener(kKeyboardNotifyPath, hid::ProductCode::Keyboard));
    ASSERT_TRUE(backend->RequestSync(Peripheral::Keyboard));
    ASSERT_TRUE(view.WaitFor([&] { return !view.settingsReads.empty(); }));
    EXPECT_EQ(view.Read([&] { return view.settingsReads.front(); }), 50);
    EXPECT_EQ(LinesEqualTo("接收到自动添加设备的同步信息要求"), 1);
}

// Without Connect the main channel is closed. WaitFor cannot wait for nothing to happen, so the
// sync request serves as a marker: once its read is seen, the switch has already been handled,
// with no slot change and no refresh.
TEST_F(KeyboardListenerTest, ProfileSwitchIsIgnoredWhileTheMainChannelIsClosed) {
    ASSERT_TRUE(device->StartListener(kKeyboardNotifyPath, hid::ProductCode::Keyboard));
    ASSERT_TRUE(backend->SwitchProfile(Peripheral::Keyboard, 3));
    ASSERT_TRUE(backend->RequestSync(Peripheral::Keyboard));  // a marker after the switch
    ASSERT_TRUE(view.WaitFor([&] { return !view.settingsReads.empty(); }));
    EXPECT_EQ(device->ActiveProfileSlot(), 0);
    EXPECT_EQ(view.Read([&] { return view.refreshes; }), 0);
}

// Both listeners block in a read without a time-out; stopping wakes them, and they say so.
TEST_F(KeyboardListenerTest, StopEndsBlockedListenersOnBothLinks) {
    // The receiver is plugged so that its notify path exists for the second listener.
    backend->Plug(emulator::Product::KeyboardReceiver);
    ASSERT_TRUE(device->StartListener(kKeyboardNotifyPath, hid::ProductCode::Keyboard));
    ASSERT_TRUE(device->StartListener(kReceiverNotifyPath, hid::ProductCode::KeyboardReceiver));
    // A product code that does not fit this device is refused, even on a valid path.
    EXPECT_FALSE(device->StartListener(kKeyboardNotifyPath, hid::ProductCode::Mouse));
    EXPECT_TRUE(device->IsListening(hid::ProductCode::Keyboard));
    EXPECT_TRUE(device->IsListening(hid::ProductCode::KeyboardReceiver));

    device->StopListeners();
    EXPECT_FALSE(device->IsListening(hid::ProductCode::Keyboard));
    EXPECT_FALSE(device->IsListening(hid::ProductCode::KeyboardReceiver));
    // Each stop log line appears once per listener, two in all.
    EXPECT_EQ(LinesEqualTo("MS 设备同步线程设定退出"), 2);
    EXPECT_EQ(LinesEqualTo("线程退出：：对象处于激发状态"), 2);
    EXPECT_FALSE(device->ListenChannel().WiredHandle().IsOpen());
}

// With the keyboard unplugged under a blocked read, StopListeners must still end the listener,
// which logs its exit once.
TEST_F(KeyboardListenerTest, ListenerSurvivesTheKeyboardBeingUnplugged) {
    ASSERT_TRUE(device->StartListener(kKeyboardNotifyPath, hid::ProductCode::Keyboard));
    backend->Unplug(emulator::Product::Keyboard);
    device->StopListeners();
    EXPECT_EQ(LinesEqualTo("MS 设备同步线程设定退出"), 1);
}

}  // namespace
}  // namespace vestra::test
