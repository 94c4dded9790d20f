// SPDX-License-Identifier: GPL-2.0-or-later
// The device manager against the emulated products: arrivals, departures and link switches.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "device/model/CHalvorinHS6533Device.h"
#include "device/model/CHalvorinKeyboardDevice.h"
#include "device/model/CHalvorinMouseDevice.h"
#include "device/model/CHalvorinMousePadDevice.h"
#include "device/model/DeviceManager.h"
#include "emulator/EmulatedHidBackend.h"
#include "hid/DeviceLock.h"
#include "support/DebugLogCapture.h"
#include "support/TempFolder.h"

namespace vestra::model {
namespace {

using emulator::Peripheral;
using emulator::Product;

// Event lines use the device's own DeviceName, so expected strings such as "added keyboard" or
// "attached mouse cable" rely on that name being the bare kind word.
std::string KindOf(const CHalvorinUSBDevice& device) {
    return device.DeviceName();
}

// Any link other than Cable is written as "receiver".
const char* LinkName(protocol::Link link) {
    return link == protocol::Link::Cable ? "cable" : "receiver";
}

// Records the calls as short lines; they all come on the test's thread.
class RecordingObserver : public DeviceManagerObserver {
public:
    void OnFirstPassDone() override { m_events.push_back("first-pass"); }
    void OnDeviceAdded(CHalvorinUSBDevice& device) override {
        m_events.push_back("added " + KindOf(device));
    }
    void OnDeviceAttached(CHalvorinUSBDevice& device, protocol::Link link) override {
        m_events.push_back("attached " + KindOf(device) + " " + LinkName(link));
    }
    void OnDeviceRemoved(CHalvorinUSBDevice& device) override {
        m_events.push_back("removed " + KindOf(device));
    }
    void OnLinkChanged(CHalvorinUSBDevice& device, protocol::Link link) override {
        m_events.push_back("link " + KindOf(device) + " " + LinkName(link));
    }
    void OnShowTab(CHalvorinUSBDevice& device) override {
        m_events.push_back("show " + KindOf(device));
    }
    void OnHideTab(CHalvorinUSBDevice& device) override {
        m_events.push_back("hide " + KindOf(device));
    }

    // Returns everything recorded so far and leaves the list empty, so later Saw and Take calls
    // see only what happened after this call; tests use it to drop the arrival events before
    // checking a change.
    std::vector<std::string> Take() { return std::exchange(m_events, {}); }
    bool Saw(const std::string& event) const {
        return std::find(m_events.begin(), m_events.end(), event) != m_events.end();
    }

private:
    std::vector<std::string> m_events;
};

// Handles the manager's events while waiting holds; false after a few seconds of it.
bool HandleEventsWhile(DeviceManager& manager, const std::function<bool()>& waiting) {
    // The deadline is fixed once on entry, so the whole wait is capped at five seconds rather than
    // each round.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waiting()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Each round waits up to 20 ms for queued events and then handles them here, which is why
        // every observer call arrives on the calling thread.
        manager.WaitForEvents(20);
        manager.ProcessEvents();
    }
    return true;
}

class DeviceManagerTest : public ::testing::Test {
protected:
    // Handles events until the observer has seen `event`; false after a few seconds without.
    bool PumpUntil(const std::string& event) {
        return PumpWhile([&] { return !m_observer.Saw(event); });
    }
    bool PumpWhile(const std::function<bool()>& waiting) {
        return HandleEventsWhile(m_manager, waiting);
    }
    // Lets a few discovery passes run and handles what they queued.
    void Settle() {
        // Runs for a fixed four pass intervals whatever happens, so passes that might emit
        // unwanted events get the chance to, and a test can then check that nothing appeared.
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(4 * DeviceManager::kPassIntervalMs);
        while (std::chrono::steady_clock::now() < until) {
            m_manager.WaitForEvents(20);
            m_manager.ProcessEvents();
        }
    }
    void StartWith(std::initializer_list<Product> products) {
        // The products are plugged before Start so that the first pass already finds them.
        for (Product product : products) m_backend->Plug(product);
        m_manager.Start();
        // An ASSERT in this void helper ends only the helper, so a missing first pass is reported
        // as a failure while the calling test goes on.
        ASSERT_TRUE(PumpUntil("first-pass"));
    }
    CHalvorinUSBDevice& Device(hid::DeviceKind kind) {
        CHalvorinUSBDevice* device = m_manager.DeviceOf(kind);
        EXPECT_NE(device, nullptr);
        return *device;
    }
    // A command goes through whatever link the channel is on.
    static bool Answers(CHalvorinUSBDevice& device) {
        // Only the status matters; the info filled in is ignored.
        protocol::DeviceInfo info{};
        return device.Channel().ReadInfo(info) == protocol::RESULT_OK;
    }

    // Members are built in declaration order, so the data home exists before the backend and
    // manager, and the manager is built last because it holds references to the observer and
    // backend; destruction runs in reverse, so the manager goes first.
    test::ScopedDataHome m_home;
    std::shared_ptr<emulator::EmulatedHidBackend> m_backend =
        emulator::EmulatedHidBackend::Create();
    RecordingObserver m_observer;
    DeviceManager m_manager{m_observer, *m_backend};
};

TEST_F(DeviceManagerTest, FirstPassIsReportedWithNothingPlugged) {
    StartWith({});
    EXPECT_EQ(m_observer.Take(), std::vector<std::string>{"first-pass"});
    EXPECT_TRUE(m_manager.Devices().empty());
}

// Another program configuring the keyboard holds its lock: the window opens it once it is free,
// and holds the lock itself from then on.
TEST_F(DeviceManagerTest, KeyboardHeldByAnotherProgramIsOpenedWhenFree) {
    // Taking the lock on the keyboard's path before Start plays the other program; the optional
    // lets the test release it later with reset.
    std::optional<hid::DeviceLock> other(std::in_place, "emu:keyboard#");
    ASSERT_TRUE(other->Held());
    StartWith({Product::Keyboard});
    Settle();
    // The device object exists and is found by kind, but its channel stays closed while the lock
    // is held elsewhere.
    EXPECT_FALSE(m_observer.Saw("attached keyboard cable"));
    EXPECT_FALSE(Device(hid::DeviceKind::Keyboard).Channel().IsOpen());

    other.reset();
    ASSERT_TRUE(PumpUntil("attached keyboard cable"));
    EXPECT_TRUE(Answers(Device(hid::DeviceKind::Keyboard)));
    // A fresh lock on the same name cannot be taken once the keyboard is attached, which shows the
    // manager now holds it.
    const hid::DeviceLock second("emu:keyboard#");
    EXPECT_FALSE(second.Held());
}

TEST_F(DeviceManagerTest, KeyboardArrivesAndLeaves) {
    StartWith({Product::Keyboard});
    ASSERT_TRUE(PumpUntil("attached keyboard cable"));
    const std::vector<std::string> arrival = m_observer.Take();
    // Counting rather than Saw checks that later passes do not add or show the keyboard a second
    // time.
    EXPECT_EQ(std::count(arrival.begin(), arrival.end(), "added keyboard"), 1);
    EXPECT_EQ(std::count(arrival.begin(), arrival.end(), "show keyboard"), 1);

    // The cast checks that the manager built the keyboard subclass for this kind, not just the
    // base device.
    auto* keyboard = dynamic_cast<CHalvorinKeyboardDevice*>(&Device(hid::DeviceKind::Keyboard));
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(keyboard->Channel().IsOpen());
    EXPECT_FALSE(keyboard->Channel().IsReceiverMode());
    EXPECT_TRUE(Answers(*keyboard));
    EXPECT_TRUE(keyboard->IsListening(hid::ProductCode::Keyboard));
    EXPECT_EQ(m_manager.Devices().size(), 1u);

    m_backend->Unplug(Product::Keyboard);
    ASSERT_TRUE(PumpUntil("removed keyboard"));
    EXPECT_TRUE(m_observer.Saw("hide keyboard"));
    // The object outlives the unplug; only its channel closes, and the pointer is used again
    // below.
    EXPECT_FALSE(keyboard->Channel().IsOpen());

    // Plugged in again, the same device object takes it.
    m_backend->Plug(Product::Keyboard);
    ASSERT_TRUE(PumpUntil("attached keyboard cable"));
    // Still one entry: no second device object is created on the re-plug.
    EXPECT_EQ(m_manager.Devices().size(), 1u);
    EXPECT_TRUE(Answers(*keyboard));
}

TEST_F(DeviceManagerTest, EveryKindListensOnItsNotificationInterface) {
    StartWith({Product::Mouse, Product::Pad, Product::Headset});
    // Waiting for the mouse, then settling, gives the pad and headset time to attach too.
    ASSERT_TRUE(PumpUntil("attached mouse cable"));
    Settle();
    auto* mouse = dynamic_cast<CHalvorinMouseDevice*>(&Device(hid::DeviceKind::Mouse));
    auto* pad = dynamic_cast<CHalvorinMousePadDevice*>(&Device(hid::DeviceKind::MousePad));
    auto* headset = dynamic_cast<CHalvorinHS6533Device*>(&Device(hid::DeviceKind::Headset));
    ASSERT_TRUE(mouse && pad && headset);
    EXPECT_TRUE(mouse->IsListening(hid::ProductCode::Mouse));
    EXPECT_TRUE(pad->IsListening());
    EXPECT_TRUE(headset->IsListening());

    m_backend->Unplug(Product::Headset);
    // The headset's event uses its DeviceName, since the test does not spell that name out.
    ASSERT_TRUE(PumpUntil("removed " + headset->DeviceName()));
    Settle();
    EXPECT_FALSE(headset->IsListening());
}

TEST_F(DeviceManagerTest, ReceiverOnlyKeyboardAttachesWithItsTabHidden) {
    StartWith({Product::KeyboardReceiver});
    ASSERT_TRUE(PumpUntil("attached keyboard receiver"));
    // No show event: a keyboard reached only through its receiver attaches with its tab hidden.
    EXPECT_FALSE(m_observer.Saw("show keyboard"));
    CHalvorinUSBDevice& keyboard = Device(hid::DeviceKind::Keyboard);
    EXPECT_TRUE(keyboard.Channel().IsReceiverMode());
    EXPECT_EQ(keyboard.Identity().productCode, hid::ProductCode::Keyboard);  // the cable entry
    EXPECT_TRUE(Answers(keyboard));
}

TEST_F(DeviceManagerTest, MouseFollowsItsCableAndFallsBackToTheReceiver) {
    StartWith({Product::Mouse, Product::MouseReceiver});
    ASSERT_TRUE(PumpUntil("attached mouse cable"));
    Settle();
    CHalvorinUSBDevice& mouse = Device(hid::DeviceKind::Mouse);
    // With both cable and receiver present, the cable is the link chosen.
    EXPECT_EQ(m_manager.LinkOf(mouse), protocol::Link::Cable);
    EXPECT_FALSE(mouse.Channel().IsReceiverMode());
    // Clears the arrival events so the exact comparison below sees only the switch.
    m_observer.Take();

    m_backend->Unplug(Product::Mouse);
    ASSERT_TRUE(PumpUntil("link mouse receiver"));
    Settle();
    // Exactly one event: falling back to the receiver is a link change, with no removal, addition
    // or hide.
    EXPECT_EQ(m_observer.Take(), std::vector<std::string>{"link mouse receiver"});
    EXPECT_TRUE(mouse.Channel().IsOpen());
    EXPECT_TRUE(mouse.Channel().IsReceiverMode());
    EXPECT_TRUE(Answers(mouse));

    m_backend->Plug(Product::Mouse);
    ASSERT_TRUE(PumpUntil("link mouse cable"));
    // Coming back to the cable shows the tab along with the link change, and the device is never
    // removed on the way.
    EXPECT_TRUE(m_observer.Saw("show mouse"));
    EXPECT_FALSE(m_observer.Saw("removed mouse"));
    EXPECT_FALSE(mouse.Channel().IsReceiverMode());
    EXPECT_TRUE(Answers(mouse));
}

TEST_F(DeviceManagerTest, PullingTheReceiverOfACabledKeyboardChangesNothing) {
    StartWith({Product::Keyboard, Product::KeyboardReceiver});
    ASSERT_TRUE(PumpUntil("attached keyboard cable"));
    Settle();
    m_observer.Take();
    CHalvorinUSBDevice& keyboard = Device(hid::DeviceKind::Keyboard);

    m_backend->Unplug(Product::KeyboardReceiver);
    Settle();
    // Nothing is reported because the keyboard stays on its cable and never used the receiver.
    EXPECT_TRUE(m_observer.Take().empty());
    EXPECT_TRUE(keyboard.Channel().IsOpen());
    EXPECT_FALSE(keyboard.Channel().IsReceiverMode());
    EXPECT_TRUE(Answers(keyboard));
}

TEST_F(DeviceManagerTest, SwitchToTheReceiverAsksForTheLinkWhileTheMouseSleeps) {
    // Created before Start so it captures every log line the manager writes.
    const test::DebugLogCapture lines;
    StartWith({Product::Mouse, Product::MouseReceiver});
    ASSERT_TRUE(PumpUntil("attached mouse cable"));
    Settle();
    // A sleeping mouse does not answer over the receiver, so the manager keeps asking for the
    // link.
    m_backend->SetAsleep(Peripheral::Mouse, true);

    m_backend->Unplug(Product::Mouse);
    ASSERT_TRUE(PumpUntil("link mouse receiver"));
    // 26 tries; the pause after the last one is not reported.
    EXPECT_EQ(lines.Count("获取2.4G模式失败"), 25);
    EXPECT_EQ(lines.Count("获取2"), 1);
    // The channel is open on the receiver even though the mouse never answered the question.
    EXPECT_TRUE(Device(hid::DeviceKind::Mouse).Channel().IsOpen());
}

TEST_F(DeviceManagerTest, StopEndsTheThreadsAndDropsQueuedEvents) {
    const test::DebugLogCapture lines;
    StartWith({});
    m_backend->Plug(Product::Pad);
    // True once the pad's arrival has queued an event; Stop then discards it, so ProcessEvents
    // below handles zero.
    ASSERT_TRUE(m_manager.WaitForEvents(5000));
    m_manager.Stop();
    EXPECT_EQ(lines.Count("抓取设备线程设定退出"), 1);
    EXPECT_EQ(m_manager.ProcessEvents(), 0u);
    m_manager.Stop();  // a second stop is harmless
}

TEST_F(DeviceManagerTest, SynchronisedColourReachesMemberDevices) {
    StartWith({Product::Keyboard});
    ASSERT_TRUE(PumpUntil("attached keyboard cable"));
    CHalvorinUSBDevice& keyboard = Device(hid::DeviceKind::Keyboard);
    SyncLightSettings settings;
    settings.mode = kSyncSteady;
    settings.brightness = 4;
    settings.speed = 4;
    settings.colour = {10, 20, 30};
    m_manager.Sync().SetSettings(settings);
    // Settings are set before the keyboard joins; joining puts the channel's lighting hold on.
    m_manager.SetSyncMember(keyboard, true);
    EXPECT_TRUE(keyboard.Channel().LightingHold());

    // Polled on each round because the synchronised colour arrives through event handling, not at
    // SetSyncMember; key 0 must show the colour at brightness 255 although the settings give
    // brightness 4.
    const auto steadyColour = [&] {
        const protocol::KeyColour colour = keyboard.GetKeyColour(0);
        return colour.red == 10 && colour.green == 20 && colour.blue == 30 &&
               colour.brightness == 255;
    };
    EXPECT_TRUE(PumpWhile([&] { return !steadyColour(); }));
    m_manager.SetSyncMember(keyboard, false);
    // Leaving the synchronised group releases the lighting hold.
    EXPECT_FALSE(keyboard.Channel().LightingHold());
}

// --- Passes driven by a monitor ---

// Announces a change whenever the test says so, and only then.
class FakeMonitor final : public hid::HotplugMonitor {
public:
    // The StopEvent is shared with CountingBackend, so Announce on the backend wakes whichever
    // monitor the manager created.
    explicit FakeMonitor(std::shared_ptr<StopEvent> announced)
        : m_announced(std::move(announced)) {}

protected:
    // Readiness is the shared event's descriptor, and Drain consumes the event so it stops being
    // ready until the next Announce.
    int Fd() const override { return m_announced->Fd(); }
    void Drain() override { m_announced->Consume(); }

private:
    std::shared_ptr<StopEvent> m_announced;
};

// The emulated products behind a monitor of the test's own (or none), counting the passes (each
// enumerates: nothing here fills every slot) and refusing a number of opens as a node does
// before its access rule is applied.
class CountingBackend final : public hid::HidBackend {
public:
    CountingBackend(hid::HidBackend& products, bool withMonitor)
        : m_products(products), m_withMonitor(withMonitor) {}

    // Each call to Enumerate is counted as one discovery pass.
    bool Enumerate(std::vector<std::string>& paths) override {
        ++m_passes;
        return m_products.Enumerate(paths);
    }
    std::shared_ptr<hid::HidDevice> Open(const std::string& path, hid::HidAccess access,
                                         hid::HidSharing sharing) override {
        // Refusals are spent across all paths in call order; a refused open returns null without
        // reaching the emulator.
        if (m_refusals > 0) {
            --m_refusals;
            return nullptr;
        }
        return m_products.Open(path, access, sharing);
    }
    std::unique_ptr<hid::HotplugMonitor> CreateMonitor() override {
        // Without a monitor the manager gets null, and the test at the end shows passes then
        // repeat on the interval.
        if (!m_withMonitor) return nullptr;
        return std::make_unique<FakeMonitor>(m_announced);
    }

    void Announce() { m_announced->Set(); }
    void RefuseOpens(int count) { m_refusals = count; }
    int Passes() const { return m_passes; }

private:
    hid::HidBackend& m_products;
    bool m_withMonitor;
    std::shared_ptr<StopEvent> m_announced = std::make_shared<StopEvent>();
    // Atomic because the discovery thread enumerates and opens while the test thread reads the
    // count and sets refusals.
    std::atomic<int> m_passes{0};
    std::atomic<int> m_refusals{0};
};

class DiscoveryMonitorTest : public ::testing::Test {
protected:
    bool PumpUntil(const std::string& event) {
        return HandleEventsWhile(m_manager, [&] { return !m_observer.Saw(event); });
    }
    // Handles events for a few pass intervals.
    void Idle() {
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(5 * DeviceManager::kPassIntervalMs);
        while (std::chrono::steady_clock::now() < until) {
            m_manager.WaitForEvents(20);
            m_manager.ProcessEvents();
        }
    }

    test::ScopedDataHome m_home;
    std::shared_ptr<emulator::EmulatedHidBackend> m_products =
        emulator::EmulatedHidBackend::Create();
    // The manager sees the products only through this wrapper, while tests plug into m_products
    // directly, so a plug stays unannounced until Announce.
    CountingBackend m_backend{*m_products, true};
    RecordingObserver m_observer;
    DeviceManager m_manager{m_observer, m_backend};
};

TEST_F(DiscoveryMonitorTest, PassesRunOnlyWhenTheMonitorAnnouncesAChange) {
    m_manager.Start();
    ASSERT_TRUE(PumpUntil("first-pass"));
    Idle();
    // Still one after several intervals: with a monitor there are no timed passes.
    EXPECT_EQ(m_backend.Passes(), 1);

    // Plugged in, but not announced yet: nobody looks.
    m_products->Plug(Product::Keyboard);
    Idle();
    EXPECT_EQ(m_backend.Passes(), 1);
    EXPECT_FALSE(m_observer.Saw("attached keyboard cable"));

    m_backend.Announce();
    ASSERT_TRUE(PumpUntil("attached keyboard cable"));
    Idle();
    // One announcement gives exactly one more pass.
    EXPECT_EQ(m_backend.Passes(), 2);

    m_products->Unplug(Product::Keyboard);
    m_backend.Announce();
    ASSERT_TRUE(PumpUntil("removed keyboard"));
    EXPECT_EQ(m_backend.Passes(), 3);
}

TEST_F(DiscoveryMonitorTest, ANodeThatRefusesToOpenIsTriedAgainAfterItsArrival) {
    m_manager.Start();
    ASSERT_TRUE(PumpUntil("first-pass"));
    // The keyboard's three collections refuse the probes of a few passes.
    m_backend.RefuseOpens(7);
    m_products->Plug(Product::Keyboard);
    m_backend.Announce();
    ASSERT_TRUE(PumpUntil("attached keyboard cable"));
    // Refused opens alone make the manager run extra passes with no further announcement, so the
    // count passes the two from the first pass and the announced one.
    EXPECT_GT(m_backend.Passes(), 2);
    // Once everything opened, the passes stop again.
    Idle();
    const int passes = m_backend.Passes();
    Idle();
    // Two idle windows with an equal count show the retries have ended.
    EXPECT_EQ(m_backend.Passes(), passes);
}

TEST(DiscoveryWithoutMonitorTest, PassesRepeatEveryPassInterval) {
    test::ScopedDataHome home;
    std::shared_ptr<emulator::EmulatedHidBackend> products = emulator::EmulatedHidBackend::Create();
    CountingBackend backend(*products, false);
    RecordingObserver observer;
    DeviceManager manager(observer, backend);
    manager.Start();
    // Sleeps without handling events; ten intervals against at least five passes leaves margin for
    // scheduling.
    std::this_thread::sleep_for(std::chrono::milliseconds(10 * DeviceManager::kPassIntervalMs));
    EXPECT_GE(backend.Passes(), 5);
    // Found by a pass of its own, with nothing announced.
    products->Plug(Product::Keyboard);
    EXPECT_TRUE(
        HandleEventsWhile(manager, [&] { return !observer.Saw("attached keyboard cable"); }));
}

}  // namespace
}  // namespace vestra::model
