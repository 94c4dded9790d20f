// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "KeyboardDeviceFixture.h"
#include "device/model/CHalvorinMousePadDevice.h"
#include "profile/JsonFile.h"
#include "support/ManualClock.h"

namespace vestra::test {
using namespace vestra::model;
namespace {

using emulator::Peripheral;
using emulator::Region;

// Commands go to col04 and notifications are read from col03.
const std::string kPadCommandPath = "emu:pad#vid_320f&pid_1004&mi_01&col04";
const std::string kPadNotifyPath = "emu:pad#vid_320f&pid_1004&mi_01&col03";

// The pad's modes: index i has code i + 1 for the first eight, index 8 ("off") code 0.
constexpr uint8_t kMarqueeIndex = 6;
// Marquee's code is its index 6 plus one.
constexpr uint8_t kMarqueeCode = 7;

// The device is given a ManualClock, so lighting passes run at times the test chooses.
class PadDeviceTest : public ::testing::Test {
protected:
    PadDeviceTest() {
        backend->Plug(emulator::Product::Pad);
        device = std::make_unique<CHalvorinMousePadDevice>(*backend, clock);
        device->AttachView(&view);
    }

    // Attaches the cable link without OnConnected, so each test reads or writes only when it calls
    // the device.
    void Open() {
        protocol::DeviceChannel& channel = device->Channel();
        ASSERT_TRUE(channel.Attach(protocol::Link::Cable, kPadCommandPath));
    }

    // Slot 0's record in the pad's memory; the slot byte at address 0 selects slot 0.
    void EditRecord(const std::function<void(std::span<uint8_t>)>& edit) {
        emulator::DeviceMemory memory = backend->Memory(Peripheral::Pad);
        std::span<uint8_t> settings = memory.Bytes(Region::Settings);
        settings[0] = 0;
        // The edit sees only the record size a settings read covers.
        edit(settings.first(protocol::kSettingsReadSize));
        backend->SetMemory(Peripheral::Pad, memory);
    }
    // The memory copy is kept in m_memory, so the returned span stays valid until the next call.
    std::span<const uint8_t> Record() {
        m_memory = backend->Memory(Peripheral::Pad);
        return m_memory.Bytes(Region::Settings).first(protocol::kSettingsReadSize);
    }

    ScopedDataHome home;
    ManualClock clock;
    std::shared_ptr<emulator::EmulatedHidBackend> backend = emulator::EmulatedHidBackend::Create();
    RecordingView view;
    std::unique_ptr<CHalvorinMousePadDevice> device;

private:
    emulator::DeviceMemory m_memory;
};

TEST_F(PadDeviceTest, SpeedAndModeAreTranslatedBothWaysAndTheLightStateKeepsTheIndex) {
    Open();
    EditRecord([](std::span<uint8_t> record) {
        // Code 7 reads as index 6, and the speed byte 1 as speed 3.
        record[1] = kMarqueeCode;
        record[3] = 1;      // 4 - speed
        record[12] = 0x5A;  // bytes 9-20 travel unchanged
    });
    ASSERT_EQ(device->ReadSettingsFromDevice(), protocol::RESULT_OK);
    EXPECT_EQ(device->LightInfo().mode, kMarqueeIndex);
    EXPECT_EQ(device->LightInfo().speed, 3);

    // The pad's bytes are cleared before the write, so the restored 7, 1 and 0x5A can only come
    // from the record the device kept from its read.
    EditRecord([](std::span<uint8_t> record) { record[1] = record[3] = record[12] = 0; });
    ASSERT_EQ(device->WriteSettings(0), protocol::RESULT_OK);
    EXPECT_EQ(Record()[1], kMarqueeCode);
    EXPECT_EQ(Record()[3], 1);
    EXPECT_EQ(Record()[12], 0x5A);
    // The lighting thread keeps choosing its effect by the index after the write.
    EXPECT_EQ(device->LightInfo().mode, kMarqueeIndex);
    EXPECT_EQ(device->LightInfo().speed, 3);
    EXPECT_FALSE(backend->BracketOpen(Peripheral::Pad));
}

TEST_F(PadDeviceTest, AnUnknownModeCodeIsKeptAsTheIndexAndPlaysTheCustomList) {
    Open();
    EditRecord([](std::span<uint8_t> record) {
        // No mode has code 0x77, so it is kept as the index and the custom path plays.
        record[1] = 0x77;
        record[2] = 4;
    });
    ASSERT_EQ(device->ReadSettingsFromDevice(), protocol::RESULT_OK);
    EXPECT_EQ(device->LightInfo().mode, 0x77);
    // All keys are set to white first, so the pass has to clear them to dark.
    for (int i = 0; i < 15; ++i) device->SetKeyColour(i, {255, 255, 255, 255});
    device->RunLightingPass(clock.NowMs());
    // No custom effect file: the pad shows dark.
    for (const KeyColour& colour : device->KeyColours()) EXPECT_EQ(colour, KeyColour{});
}

TEST_F(PadDeviceTest, ADirectionChosenOnThePageIsWritten) {
    Open();
    device->LoadProfile();
    profile::LightInfoRecord light = device->LightInfo();
    // Flipping the direction whatever it is makes sure the write carries a change. Speed 4 goes
    // out as 4 − 4 = 0.
    light.direction = light.direction ? 0 : 1;
    light.speed = 4;
    device->SetLightInfo(light);
    ASSERT_EQ(device->WriteSettings(0), protocol::RESULT_OK);
    EXPECT_EQ(Record()[4], light.direction);
    EXPECT_EQ(Record()[3], 0);
}

TEST_F(PadDeviceTest, FailedOrImpossibleReadsLeaveTheLightState) {
    // Before Open both calls return RESULT_CLOSED, so the edited speed byte is not read.
    EditRecord([](std::span<uint8_t> record) { record[3] = 1; });
    EXPECT_EQ(device->ReadSettingsFromDevice(), protocol::RESULT_CLOSED);
    EXPECT_EQ(device->WriteSettings(0), protocol::RESULT_CLOSED);

    Open();
    ASSERT_EQ(device->ReadSettingsFromDevice(), protocol::RESULT_OK);
    ASSERT_EQ(device->LightInfo().speed, 3);
    emulator::FaultPlan faults;
    // Five error replies fail the read. The speed stays 3 rather than being translated a second
    // time to 4 − 3 = 1.
    faults.errorReplies = 5;
    backend->SetFaults(emulator::Product::Pad, faults);
    EXPECT_EQ(device->ReadSettingsFromDevice(), protocol::RESULT_DEVICE_ERROR_FF);
    // A second translation of the same bytes would turn speed 3 into 1.
    EXPECT_EQ(device->LightInfo().speed, 3);
}

TEST_F(PadDeviceTest, SyncRequestOnThePadAsksForASettingsReadIn500Ms) {
    // The listener runs without the command link being open.
    ASSERT_TRUE(device->StartListener(kPadNotifyPath, hid::ProductCode::MousePad));
    ASSERT_TRUE(backend->RequestSync(Peripheral::Pad));
    ASSERT_TRUE(view.WaitFor([&] { return !view.settingsReads.empty(); }));
    EXPECT_EQ(view.Read([&] { return view.settingsReads.front(); }), 500);
    device->StopListeners();
    EXPECT_FALSE(device->IsListening());
}

// The custom effect file the light configuration names for a mode is played step by step.
TEST_F(PadDeviceTest, CustomEffectFileOfTheModeIsPlayed) {
    Json::Value config;
    // Mode 5's entry names "steps", so the device plays steps.light from the same folder.
    config["LightInfo"][0][5]["Guid"] = "steps";
    ASSERT_EQ(profile::JsonFile::Write(device->DataFolder() / "kavro_light.config", config),
              profile::JsonFile::WriteResult::Ok);
    Json::Value effect;
    // Three green steps lasting 1000, 500 and 2000 ms.
    for (int time : {1000, 500, 2000}) {
        Json::Value step;
        step["LEDREGMode"] = 1;
        step["LEDBrightness"] = 4;
        step["LEDSpeed"] = 4;
        step["green"] = 255;
        step["Time"] = time;
        effect["LEDEffectList"].append(step);
    }
    ASSERT_EQ(profile::JsonFile::Write(device->DataFolder() / "steps.light", effect),
              profile::JsonFile::WriteResult::Ok);

    Open();
    device->LoadProfile();
    profile::LightInfoRecord light = device->LightInfo();
    light.mode = 5;
    device->SetLightInfo(light);
    // 600 passes at 2 ms each reach 1200 ms, past the 1000 ms first step and inside the second,
    // which ends at 1500.
    for (int i = 0; i < 600; ++i) {
        device->RunLightingPass(clock.NowMs());
        clock.Advance(2);
    }
    EXPECT_EQ(device->CurrentCustomStep(), 1u);
    EXPECT_EQ(device->KeyColours()[0], (KeyColour{0, 255, 0, 255}));
}

// The real thread on the machine's clock: it previews the pad's effect until it is stopped.
TEST(PadDeviceThreadTest, ConnectingStartsTheLightingPreview) {
    ScopedDataHome home;
    auto backend = emulator::EmulatedHidBackend::Create();
    backend->Plug(emulator::Product::Pad);
    RecordingView view;
    // No ManualClock is passed, so the lighting thread runs on real time.
    CHalvorinMousePadDevice device(*backend);
    device.AttachView(&view);
    ASSERT_TRUE(device.Channel().Attach(protocol::Link::Cable, kPadCommandPath));
    EXPECT_EQ(device.OnConnected(), protocol::RESULT_OK);
    // Three frames show that the preview started on its own after OnConnected.
    ASSERT_TRUE(view.WaitFor([&] { return view.frames >= 3; }));
    // The lighting thread is stopped before the view is detached.
    device.StopLighting();
    device.AttachView(nullptr);
}

}  // namespace
}  // namespace vestra::test
