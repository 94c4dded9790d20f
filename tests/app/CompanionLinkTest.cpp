// SPDX-License-Identifier: GPL-2.0-or-later
// The window on a private session bus: what another program asks reaches the devices and the
// window's controls.
#include <QDBusReply>

#include "MainWindowFixture.h"
#include "app/CompanionLink.h"
#include "app/windows/CSetWnd.h"
#include "hid/DeviceKind.h"
#include "support/DebugLogCapture.h"
#include "support/FakeLogind.h"
#include "support/PrivateBus.h"

namespace vestra::test {
namespace {

using emulator::Peripheral;
using emulator::Product;
using hid::DeviceKind;

// Uses the fixture as it is; each of its tests makes its own PrivateBus and link.
class CompanionLinkTest : public MainWindowFixture {};

// The window with its link on a private bus that also carries a fake logind.
class DesktopLinkTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // An empty address means the private bus did not start; Error() gives the reason.
        ASSERT_FALSE(m_bus.Address().isEmpty()) << m_bus.Error().toStdString();
        ASSERT_TRUE(m_logind.IsRegistered());
    }
    void TearDown() override {
        // The link holds a reference to the window, so it is released before the fixture's own
        // teardown runs.
        m_link.reset();
        MainWindowFixture::TearDown();
    }
    // Starts the link once the keyboard has been read; it then holds a sleep inhibitor.
    void StartLink() {
        m_keyboard = StartReadKeyboard();
        ASSERT_NE(m_keyboard, nullptr);
        // The link gets two connections, named "vestra" and "vestra-system", both on the private
        // bus that also carries the fake logind.
        m_link = std::make_unique<app::CompanionLink>(*m_window, m_bus.Connect("vestra"),
                                                      m_bus.Connect("vestra-system"));
        m_link->Start();
        // Exactly one inhibitor held is the starting point the sleep tests compare against.
        ASSERT_TRUE(PumpUntil([this] { return m_logind.InhibitorsHeld() == 1; }));
    }
    void Sleep(bool sleeping) {
        // Sends the fake logind's PrepareForSleep signal and waits until the link's awake flag has
        // followed it.
        m_logind.PrepareForSleep(sleeping);
        ASSERT_TRUE(PumpUntil([&] { return m_link->IsAwake() != sleeping; }));
    }
    void SetKeyboardHostControl(bool on) {
        // Reads, changes and writes back the emulated keyboard's memory, so only the device's side
        // changes and the wake-up's write can be seen there.
        emulator::DeviceMemory memory = m_backend->Memory(Peripheral::Keyboard);
        memory.SetHostLightControl(on);
        m_backend->SetMemory(Peripheral::Keyboard, memory);
    }

    QApplication& m_app = QtTestApp();  // before the bus: it runs a process
    PrivateBus m_bus;
    // Declared after m_bus so the bus exists when the fake logind connects to it.
    FakeLogind m_logind{m_bus.Connect("logind")};
    QDBusConnection m_other = m_bus.Connect("other");
    std::unique_ptr<app::CompanionLink> m_link;
    model::CHalvorinKeyboardDevice* m_keyboard = nullptr;
};

// Requests for the host light control command: "04 .. .. 1c" (replies echo it too).
bool IsHostControlReport(std::string_view line) {
    // Each byte is two hex digits and a space, so offset 9 is the fourth byte: a line beginning
    // "04 aa bb 1c " matches.
    return line.rfind("04 ", 0) == 0 && line.size() > 11 && line.substr(9, 2) == "1c";
}

TEST_F(DesktopLinkTest, SleepTellsTheDevicesAndWakeUpHandsTheKeyboardBackToTheHost) {
    StartLink();
    model::CHalvorinUSBDevice& mouse = *m_window->Manager().DeviceOf(DeviceKind::Mouse);
    SetKeyboardHostControl(false);

    // Records only host-control lines logged between here and Stop.
    DebugLogCapture asleep(IsHostControlReport);
    Sleep(true);
    asleep.Stop();
    EXPECT_FALSE(m_keyboard->HostLightControl());
    EXPECT_FALSE(mouse.HostLightControl());
    EXPECT_TRUE(asleep.Lines().empty()) << "nothing is sent on the way to sleep";
    EXPECT_EQ(m_logind.InhibitorsHeld(), 0) << "the computer is let go once the devices know";
    EXPECT_TRUE(m_window->IsLightOwner()) << "the owner flag itself stays";

    DebugLogCapture awake(IsHostControlReport);
    Sleep(false);
    awake.Stop();
    EXPECT_TRUE(m_keyboard->HostLightControl());
    EXPECT_TRUE(mouse.HostLightControl());
    EXPECT_FALSE(awake.Lines().empty());
    EXPECT_TRUE(m_backend->Memory(Peripheral::Keyboard).HostLightControl());
    EXPECT_TRUE(PumpUntil([this] { return m_logind.InhibitorsHeld() == 1; }));
}

TEST_F(DesktopLinkTest, WakeUpWithTheLightingReleasedSendsNothing) {
    StartLink();
    // The same request with last argument 0 as in the lighting test below, so the window no longer
    // owns the lighting before the sleep.
    CallCompanion(m_other, "LightOwnerRequest", 1u, 0u);
    ASSERT_FALSE(m_window->IsLightOwner());
    Sleep(true);
    // Recording starts after the sleep, so only what the wake-up sends is checked.
    DebugLogCapture awake(IsHostControlReport);
    Sleep(false);
    awake.Stop();
    EXPECT_FALSE(m_keyboard->HostLightControl());
    EXPECT_TRUE(awake.Lines().empty());
}

TEST_F(DesktopLinkTest, GameDeathReachesTheKeyboardOnlyWhileAwake) {
    StartLink();
    Sleep(true);
    // While asleep the call still gets a normal reply; the event just doesn't reach the keyboard.
    EXPECT_EQ(CallCompanion(m_other, "GameEvent", QString("Game_Death")).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(m_keyboard->GameEventShown(), std::nullopt);

    Sleep(false);
    CallCompanion(m_other, "GameEvent", QString("Game_Death"));
    // Checked as soon as the call returns, so the event must already be on the keyboard model by
    // the time the reply is back.
    EXPECT_EQ(m_keyboard->GameEventShown(), GameEvent::Death);
    // The flash ends by itself.
    EXPECT_TRUE(PumpUntil([this] { return !m_keyboard->GameEventShown(); },
                          app::CompanionLink::kGameEventMs + 2000));
}

TEST_F(DesktopLinkTest, TheAudioLightingStartsTheCaptureAsSoonAsTheKeyboardShowsIt) {
    // No sound server answers: a capture that starts says so on the lighting panel.
    setenv("PULSE_SERVER", "unix:/nonexistent/pulse/native", 1);
    StartLink();
    QWidget* notice = m_window->FindControl("audio_capture_notice");
    ASSERT_NE(notice, nullptr);
    // A null textid means the notice shows no text yet.
    EXPECT_TRUE(notice->property("textid").isNull()) << "nothing records before the mode";

    profile::LightInfoRecord light = m_keyboard->LightInfo();
    light.mode = 29;
    // The mode is changed on the keyboard model directly; no window control is used.
    m_keyboard->SetLightInfo(light);
    EXPECT_TRUE(PumpUntil([notice] {
        return notice->property("textid").toString() == "audio_capture_unavailable_text";
    }));
    // Removed so later tests in the process look up the sound server as usual.
    unsetenv("PULSE_SERVER");
}

TEST_F(DesktopLinkTest, UpdateStatusReachesTheOpenSettingsWindow) {
    StartLink();
    // Nobody to take it: nothing happens.
    CallCompanion(m_other, "UpdateStatus", 1u, 2u);
    // On the stack, so the settings window exists only from here to the end of the test and is the
    // one receiver of the next call.
    app::CSetWnd settings(m_window.get());
    CallCompanion(m_other, "UpdateStatus", 3u, 7u);
    ASSERT_TRUE(PumpUntil([&] { return settings.LastUpdateStatus().has_value(); }));
    EXPECT_EQ(settings.LastUpdateStatus(), std::make_pair(3u, 7u));
}

TEST_F(CompanionLinkTest, AnotherProgramTakesTheLightingFromTheDevicesAndGivesItBack) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << bus.Error().toStdString();
    StartWith({Product::Keyboard});
    ASSERT_TRUE(WaitTabShown(DeviceKind::Keyboard, true));
    app::CompanionLink link(*m_window, bus.Connect("vestra"), bus.Connect("vestra-system"));
    link.Start();
    QDBusConnection other = bus.Connect("other");
    auto* button = qobject_cast<QAbstractButton*>(Control("control_light_status"));
    ASSERT_NE(button, nullptr);
    // The button's text while the window owns the lighting, compared after each request.
    const QString owning = button->text();

    CallCompanion(other, "LightOwnerRequest", 1u, 0u);
    EXPECT_FALSE(m_window->IsLightOwner());
    // Read from the emulated device's memory, so the change must have been sent to the keyboard
    // and not only recorded in the window.
    EXPECT_FALSE(m_backend->Memory(Peripheral::Keyboard).HostLightControl());
    EXPECT_NE(button->text(), owning);

    CallCompanion(other, "LightOwnerRequest", 1u, 1u);
    EXPECT_TRUE(m_window->IsLightOwner());
    EXPECT_TRUE(m_backend->Memory(Peripheral::Keyboard).HostLightControl());
    EXPECT_EQ(button->text(), owning);
}

TEST_F(CompanionLinkTest, IdentityReportListsTheDeviceKinds) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << bus.Error().toStdString();
    StartWith({Product::Keyboard, Product::Mouse});
    app::CompanionLink link(*m_window, bus.Connect("vestra"), bus.Connect("vestra-system"));
    link.Start();
    QDBusConnection other = bus.Connect("other");

    // DeviceReport takes no arguments; its reply is one flat list of unsigned values.
    const QDBusReply<QList<uint>> reply = CallCompanion(other, "DeviceReport");
    ASSERT_TRUE(reply.isValid()) << reply.error().message().toStdString();
    // Header, then vendor, product and product code of each kind's cable product: mouse,
    // keyboard, mouse pad, headset.
    const QList<uint> expected = {2,      3, 0,      2,      4, 0x320F, 0x2224, 2, 0x320F,
                                  0x1000, 1, 0x320F, 0x1004, 3, 0x0C76, 0x1630, 7};
    // Compared whole, so both the order and the length of the list are fixed.
    EXPECT_EQ(reply.value(), expected);
}

}  // namespace
}  // namespace vestra::test
