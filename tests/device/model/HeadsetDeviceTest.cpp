// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KeyboardDeviceFixture.h"
#include "audio/SimulatedAudioLibrary.h"
#include "device/model/CHalvorinHS6533Device.h"

namespace vestra::test {
using namespace vestra::model;
namespace {

using audio::AudioFlow;
using audio::PropertyAccess;
using audio::SimulatedAudioLibrary;
using Call = SimulatedAudioLibrary::Call;
using emulator::Peripheral;

// This path is handed to Attach and StartListener, so the emulator must recognise it as the
// headset's collection.
const std::string kHeadsetPath = "emu:headset#vid_0c76&pid_1630&mi_03";

class HeadsetDeviceTest : public ::testing::Test {
protected:
    // The default argument lets HeadsetEndpointTest pass its own audio setup; the headset is
    // plugged before the device is created.
    explicit HeadsetDeviceTest(
        audio::SimulatedAudioSetup setup = audio::SimulatedAudioSetup::Headset())
        : library(std::move(setup)) {
        backend->Plug(emulator::Product::Headset);
        MakeDevice(&library);
    }

    // Can be called again to replace the device, for example with no audio library; the view is
    // attached to each new object.
    void MakeDevice(audio::AudioConfigLibrary* audio) {
        device = std::make_unique<CHalvorinHS6533Device>(*backend, audio);
        device->AttachView(&view);
    }

    void Open() {
        protocol::DeviceChannel& channel = device->Channel();
        ASSERT_TRUE(channel.Attach(protocol::Link::Cable, kHeadsetPath));
    }

    // The library calls on one property, in order.
    std::vector<Call> CallsTo(const std::string& property) const {
        std::vector<Call> calls;
        for (const Call& call : library.Calls()) {
            if (call.property == property) calls.push_back(call);
        }
        return calls;
    }
    std::vector<Call> WritesTo(const std::string& property) const {
        std::vector<Call> writes;
        for (const Call& call : CallsTo(property)) {
            if (call.access == PropertyAccess::Write) writes.push_back(call);
        }
        return writes;
    }

    ScopedDataHome home;
    std::shared_ptr<emulator::EmulatedHidBackend> backend = emulator::EmulatedHidBackend::Create();
    SimulatedAudioLibrary library;
    RecordingView view;
    std::unique_ptr<CHalvorinHS6533Device> device;
};

TEST_F(HeadsetDeviceTest, LedColoursReachBothBanksOfTheChip) {
    Open();
    device->SetKeyColour(0, {255, 255, 255, 255});
    device->SetKeyColour(12, {0, 0, 255, 255});
    device->RefreshKeyColours();
    const emulator::DeviceMemory memory = backend->Memory(Peripheral::Headset);
    for (int bank : {0, 1}) {
        // A full 255 channel arrives in chip memory as 247, identically in both banks.
        EXPECT_EQ(memory.HeadsetLed(bank, 0), (std::array<uint8_t, 3>{247, 247, 247}));
        EXPECT_EQ(memory.HeadsetLed(bank, 12), (std::array<uint8_t, 3>{0, 0, 247}));
    }
    // One refresh gives exactly one frame to the view.
    EXPECT_EQ(view.Read([&] { return view.frames; }), 1);

    // With host light control off nothing is shown or sent.
    device->SetHostLightControl(false);
    device->SetKeyColour(0, {0, 0, 0, 0});
    device->RefreshKeyColours();
    // Still 247 from the first refresh, so the black colour never reached the chip.
    EXPECT_EQ(backend->Memory(Peripheral::Headset).HeadsetLed(0, 0)[0], 247);
}

TEST_F(HeadsetDeviceTest, SettingsAndPowerStatusOverTheSingleCollection) {
    Open();
    ASSERT_EQ(device->ReadSettingsFromDevice(), protocol::RESULT_OK);
    EXPECT_LE(device->LightInfo().speed, 4);
    device->LoadProfile();
    profile::LightInfoRecord light = device->LightInfo();
    light.speed = 3;
    device->SetLightInfo(light);
    ASSERT_EQ(device->WriteSettings(0), protocol::RESULT_OK);
    const emulator::DeviceMemory memory = backend->Memory(Peripheral::Headset);
    // Speed 3 shows up as the value 1 at byte 3 of the written settings region.
    EXPECT_EQ(memory.Bytes(emulator::Region::Settings)[3], 1);

    backend->SetPower(Peripheral::Headset, 80, emulator::PowerState::Charging);
    ASSERT_EQ(device->ReadPowerStatus(), protocol::RESULT_OK);
    ASSERT_EQ(view.power.size(), 1u);
    EXPECT_EQ(view.power[0].batteryPercent, 80);
    // Wireless reads 0 for a headset attached by cable.
    EXPECT_EQ(view.power[0].wireless, 0);
}

TEST_F(HeadsetDeviceTest, InitWritesDefaultsOnlyWhereNothingIsSet) {
    // The device list is created first so that the values set below land on endpoint 0.
    library.CreateDeviceList();
    library.SetValue(AudioFlow::Playback, 0, "EQ_Slider4", "6");
    library.SetValue(AudioFlow::Capture, 0, "VolumeScalarControl", "0.5");
    device->LoadProfile();
    device->AudioInit();

    // A slider that already has a value gets no default written over it.
    EXPECT_TRUE(WritesTo("EQ_Slider4").empty());
    EXPECT_EQ(library.Value(AudioFlow::Playback, 0, "EQ_Slider1"), "0");
    EXPECT_EQ(library.Value(AudioFlow::Playback, 0, "VirtualSurroundEffectControl"), "0");
    EXPECT_EQ(CallsTo("VirtualSurroundEffectControl")[0].channel, 4);  // the selector record
    // The capture level of 0.5 is read back as 50.
    EXPECT_EQ(device->SystemSettings().micInValue, 50);
    EXPECT_EQ(device->SystemSettings().micInSelect, 1);  // mute written 0
    EXPECT_TRUE(device->MagicVoiceSupported());
    EXPECT_EQ(device->CaptureEndpoint().features[0], 0x20000);
    ASSERT_TRUE(device->MicRange().max);
    EXPECT_DOUBLE_EQ(*device->MicRange().max, 12.0);

    // Once per object.
    library.ClearCalls();
    device->AudioInit();
    EXPECT_TRUE(library.Calls().empty());
}

TEST_F(HeadsetDeviceTest, MicrophoneLevelIsWrittenAsAFractionAndStored) {
    device->LoadProfile();
    device->AudioInit();
    library.ClearCalls();
    ASSERT_TRUE(device->SetMicLevel(37));
    const std::vector<Call> writes = WritesTo("VolumeScalarControl");
    ASSERT_EQ(writes.size(), 1u);
    // Level 37 is written as the fraction "0.37".
    EXPECT_EQ(writes[0].value, "0.37");
    EXPECT_EQ(writes[0].channel, -1);
    EXPECT_EQ(device->Profile().GetSystemSetStages().micInValue, 37);
    ASSERT_TRUE(device->MicRange().current);
    EXPECT_NEAR(*device->MicRange().current, -3.12, 1e-6);

    // Read back, a float a hair below 0.37 is still level 37.
    device->ReadAudioState();
    EXPECT_EQ(device->SystemSettings().micInValue, 37);

    ASSERT_TRUE(device->SetMonitorLevel(12));
    EXPECT_EQ(WritesTo("AAVolumeScalarControl").at(0).channel, 0);
    EXPECT_EQ(CallsTo("AAVolumeControl").back().channel, 1);
}

TEST_F(HeadsetDeviceTest, VoiceChangerTypeZeroIsIgnoredAndTypeFourWritesThree) {
    device->LoadProfile();
    device->AudioInit();
    library.ClearCalls();
    // Types 0 and 5 fall outside 1 to 4 and make no library call at all.
    EXPECT_FALSE(device->SetMagicVoiceType(0));
    EXPECT_FALSE(device->SetMagicVoiceType(5));
    EXPECT_TRUE(library.Calls().empty());
    ASSERT_TRUE(device->SetMagicVoiceType(4));
    ASSERT_EQ(WritesTo("MagicVoice_Selection").size(), 1u);
    // Type 4 is written to the library as "3", one below the stored type.
    EXPECT_EQ(WritesTo("MagicVoice_Selection")[0].value, "3");
    EXPECT_EQ(device->Profile().GetSystemSetStages().magicType, 4);

    device->SetMagicVoice(true);
    EXPECT_EQ(WritesTo("Enable_MAGICVOICE").at(0).value, "1");
    // Enabling the voice changer also writes 0 to the echo switch.
    EXPECT_EQ(WritesTo("Enable_MICECHO").at(0).value, "0");
}

TEST_F(HeadsetDeviceTest, RefusedMuteChangesNothing) {
    device->LoadProfile();
    device->AudioInit();
    ASSERT_TRUE(device->ToggleMicMute());
    // Init set the selector to 1; one toggle gives 0, and the library's mute reads "1".
    EXPECT_EQ(device->SystemSettings().micInSelect, 0);
    EXPECT_EQ(library.Value(AudioFlow::Capture, 0, "MuteControl"), "1");

    library.SetSupported("MuteControl", false);
    // When the mute property is refused, neither the settings nor the profile change.
    EXPECT_FALSE(device->ToggleMicMute());
    EXPECT_EQ(device->SystemSettings().micInSelect, 0);
    EXPECT_EQ(device->Profile().GetSystemSetStages().micInSelect, 0);
}

TEST_F(HeadsetDeviceTest, EqualiserGoesToThePlaybackEndpoint) {
    device->LoadProfile();
    device->AudioInit();
    ASSERT_TRUE(device->Eq().Select(11));
    EXPECT_EQ(library.Value(AudioFlow::Playback, 0, "Enable_EQ_GFX"), "1");
    // Preset 11's first band, 18, goes to the playback endpoint.
    EXPECT_EQ(library.Value(AudioFlow::Playback, 0, "EQ_Slider1"), "18");
    EXPECT_EQ(device->Profile().GetSystemSetStages().eqType, 11);
    // The capture endpoint has no value for the slider at all, so nothing was written there.
    EXPECT_FALSE(library.Value(AudioFlow::Capture, 0, "EQ_Slider1"));
}

TEST_F(HeadsetDeviceTest, SyncRequestAsksForASettingsRead) {
    ASSERT_TRUE(device->StartListener(kHeadsetPath, hid::ProductCode::Headset));
    ASSERT_TRUE(backend->RequestSync(Peripheral::Headset));
    ASSERT_TRUE(view.WaitFor([&] { return !view.settingsReads.empty(); }));
    // The view receives 500 as its settings-read request.
    EXPECT_EQ(view.Read([&] { return view.settingsReads.front(); }), 500);
}

class HeadsetEndpointTest : public HeadsetDeviceTest {
protected:
    static audio::SimulatedAudioSetup TwoOutputs() {
        audio::SimulatedAudioSetup setup;
        setup.playback = {{4, 1, "0,0,0,0,0,0,0"}, {12, 1, "0,0,0,0,0,0,0"}, {1, 0, ""}};
        setup.capture = {{2, 1, "0,1,2"}};  // too short: no features
        return setup;
    }
    HeadsetEndpointTest() : HeadsetDeviceTest(TwoOutputs()) {}
};

TEST_F(HeadsetEndpointTest, PrefersAnActiveTypeTwelveOverTypeFour) {
    device->LoadProfile();
    device->AudioInit();
    ASSERT_TRUE(device->PlaybackEndpoint().found);
    // With both type 4 and type 12 outputs present, type 12 is chosen.
    EXPECT_EQ(device->PlaybackEndpoint().record.type, 12);
    EXPECT_EQ(device->PlaybackEndpoint().record.id, 1);
    // The short feature list leaves the voice changer unsupported: its switch is not taken.
    library.SetValue(AudioFlow::Capture, 0, "Enable_MAGICVOICE", "1");
    device->ReadAudioState();
    EXPECT_FALSE(device->MagicVoiceSupported());
    EXPECT_EQ(device->SystemSettings().magicEnable, 0);
}

TEST_F(HeadsetDeviceTest, WithoutTheLibraryTheAudioHalfChangesNothingButTheEqualiserIsStored) {
    MakeDevice(nullptr);
    device->LoadProfile();
    device->AudioInit();
    // Taken before the failing calls so the check can show they changed nothing.
    const profile::HeadsetSystemSettings before = device->SystemSettings();
    EXPECT_FALSE(device->SetMicLevel(80));
    EXPECT_FALSE(device->SetMonitorMute(true));
    EXPECT_EQ(device->SystemSettings().micInValue, before.micInValue);
    ASSERT_TRUE(device->Eq().Select(2));
    // With no library the equaliser choice still succeeds and is stored in the profile.
    EXPECT_EQ(device->Profile().GetSystemSetStages().eqType, 2);
    EXPECT_TRUE(library.Calls().empty());
    // The page can say why: the first refusal is kept until it is taken.
    const std::optional<AudioFailure> failure = device->TakeAudioFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->property, "VolumeScalarControl");
    EXPECT_EQ(failure->reason, "no audio library is loaded");
    EXPECT_FALSE(device->TakeAudioFailure());
}

TEST_F(HeadsetDeviceTest, OnlyTheUsersRefusedWritesAreKeptForThePage) {
    library.SetSupported("RFX_ROOMSIZE", false);  // a default the headset does not take
    library.SetSupported("EQ_Slider3", false);
    device->LoadProfile();
    device->AudioInit();
    // The default refused during init is not kept for the page.
    EXPECT_FALSE(device->TakeAudioFailure());
    ASSERT_TRUE(device->Eq().Select(4));
    const std::optional<AudioFailure> failure = device->TakeAudioFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->property, "EQ_Slider3");
    EXPECT_TRUE(device->SetMicLevel(20));
    // A successful write leaves no failure behind once the earlier one is taken.
    EXPECT_FALSE(device->TakeAudioFailure());
}

TEST_F(HeadsetDeviceTest, ARefusedEqualiserSaysWhyItCannotBeHeard) {
    device->LoadProfile();
    device->AudioInit();
    library.SetEqualiser(audio::EqualiserState::NoSoundServer);
    device->Eq().Select(4);  // stored, not heard
    std::optional<AudioFailure> failure = device->TakeAudioFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->property, "Enable_EQ_GFX");
    // The equaliser's refusal reason names the PipeWire sound server.
    EXPECT_NE(failure->reason.find("PipeWire"), std::string::npos) << failure->reason;

    // Other refusals keep their own words: the mixer's properties are not the equaliser's.
    library.SetSupported("VolumeScalarControl", false);
    EXPECT_FALSE(device->SetMicLevel(20));
    failure = device->TakeAudioFailure();
    ASSERT_TRUE(failure);
    // A refused mixer property carries an empty reason.
    EXPECT_EQ(failure->reason, "");
}

}  // namespace
}  // namespace vestra::test
