// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "audio/AlsaAudioLibrary.h"
#include "audio/AudioProperty.h"

namespace vestra::audio {
namespace {

using Control = AlsaMixer::Control;

// No machine has this card, so every call must fail cleanly rather than reach another card.
TEST(AlsaAudioLibraryTest, WithoutTheCardEveryCallFails) {
    // The object is built from a USB id alone; no card answers to ffff:ffff, so every call below
    // has to fail.
    AlsaAudioLibrary library("ffff:ffff");
    EXPECT_NE(library.ConfLibInit(), kAudioOk);
    EXPECT_NE(library.CreateDeviceList(), kAudioOk);
    int count = -1;
    EXPECT_NE(library.GetDeviceCount(AudioFlow::Playback, count), kAudioOk);
    // The count is reset from -1 to 0 even though the call failed.
    EXPECT_EQ(count, 0);
    AudioDeviceRecord record{};
    EXPECT_NE(library.GetDeviceById(AudioFlow::Capture, 0, record), kAudioOk);

    // The same capture record that the mapping tests use; with no card open, the property helpers
    // must give no value or false.
    const AudioDeviceRecord capture{0, 2, static_cast<int32_t>(AudioFlow::Capture), 1};
    EXPECT_FALSE(ReadNumberProperty(library, capture, "VolumeScalarControl", kAllChannels));
    EXPECT_FALSE(WriteFloatProperty(library, capture, "VolumeScalarControl", 0.5f, kAllChannels));
    EXPECT_FALSE(WriteIntProperty(library, capture, "MuteControl", 1));
}

// The card's two controls in memory, as the simple-element calls see them.
class FakeAlsaMixer final : public AlsaMixer {
public:
    // The state of one simple element; the arrays hold channels 0 and 1.
    struct Element {
        bool present = true;
        bool hasSwitch = true;
        long min = 0, max = 0;      // volume steps; max == min: no usable volume
        long dbMin = 0, dbMax = 0;  // hundredths of a dB
        long volume[2] = {};
        long db[2] = {};
        // Records only the last SetDbAll value; reads come from db, so a write does not change
        // what GetDb returns.
        long dbWritten = 0;
        int on[2] = {1, 1};
        // Makes the three getters return -5 while still filling in a value, so the library has to
        // check the code rather than the value.
        bool readsFail = false;
    };

    // Opens only for the headset's USB id and records the result for IsOpen.
    bool Open(const std::string& usbId) override { return open = usbId == kHeadsetUsbId; }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    bool Has(Control control) const override { return Of(control).present; }

    // Volume counts as usable only when the step range is not empty: min 2 and max 66 give true,
    // while max set equal to min gives false.
    bool HasVolume(Control control) override { return Of(control).max != Of(control).min; }
    bool HasSwitch(Control control) override { return Of(control).hasSwitch; }
    int GetVolumeRange(Control control, long& min, long& max) override {
        min = Of(control).min, max = Of(control).max;
        return 0;
    }
    int GetDbRange(Control control, long& min, long& max) override {
        min = Of(control).dbMin, max = Of(control).dbMax;
        return 0;
    }
    int GetVolume(Control control, int channel, long& value) override {
        value = Of(control).volume[channel];
        return Of(control).readsFail ? -5 : 0;
    }
    int GetDb(Control control, int channel, long& value) override {
        value = Of(control).db[channel];
        return Of(control).readsFail ? -5 : 0;
    }
    int SetVolume(Control control, int channel, long value) override {
        Of(control).volume[channel] = value;
        return 0;
    }
    int SetVolumeAll(Control control, long value) override {
        Of(control).volume[0] = Of(control).volume[1] = value;
        return 0;
    }
    int SetDbAll(Control control, long value) override {
        Of(control).dbWritten = value;
        return 0;
    }
    int GetSwitch(Control control, int channel, int& on) override {
        on = Of(control).on[channel];
        return Of(control).readsFail ? -5 : 0;
    }
    int SetSwitchAll(Control control, int on) override {
        Of(control).on[0] = Of(control).on[1] = on;
        return 0;
    }

    // Control::Capture selects the capture element and every other control selects the monitor
    // element.
    Element& Of(Control control) { return control == Control::Capture ? capture : monitor; }
    const Element& Of(Control control) const {
        return control == Control::Capture ? capture : monitor;
    }

    bool open = false;
    // Capture has 64 steps from 2 to 66 and runs from -12 to +6 dB; monitor has 31 steps and runs
    // from -31 to 0 dB.
    Element capture{true, true, 2, 66, -1200, 600};
    Element monitor{true, true, 0, 31, -3100, 0};
};

class AlsaMappingTest : public ::testing::Test {
protected:
    // The raw pointer is taken before the library takes ownership of the mixer, and it stays valid
    // as long as the library does; the device list builds because the fake opens for
    // kHeadsetUsbId.
    AlsaMappingTest() {
        auto mixer = std::make_unique<FakeAlsaMixer>();
        fake = mixer.get();
        library = std::make_unique<AlsaAudioLibrary>(std::move(mixer), kHeadsetUsbId);
        EXPECT_EQ(library->CreateDeviceList(), kAudioOk);
    }

    // The result code of one call, for the failures the helpers fold into "no value".
    int Call(const AudioDeviceRecord& device, std::string_view property, PropertyAccess access,
             int32_t raw = 0) {
        PropertyBuffer value{};
        std::memcpy(value.data(), &raw, sizeof raw);
        return library->PropertyControl(device, WidePropertyName(property), value, nullptr, access);
    }

    // The two records differ in their second field and their flow.
    static constexpr AudioDeviceRecord kCapture{0, 2, static_cast<int32_t>(AudioFlow::Capture), 1};
    static constexpr AudioDeviceRecord kPlayback{0, 1, static_cast<int32_t>(AudioFlow::Playback),
                                                 1};
    FakeAlsaMixer* fake = nullptr;
    std::unique_ptr<AlsaAudioLibrary> library;
};

TEST_F(AlsaMappingTest, ScalarMapsOntoTheVolumeStepsBothWays) {
    ASSERT_TRUE(WriteFloatProperty(*library, kCapture, "VolumeScalarControl", 0.5f, kAllChannels));
    EXPECT_EQ(fake->capture.volume[0], 34);  // 2 + 0.5 × 64
    EXPECT_EQ(fake->capture.volume[1], 34);
    // Only channel 1 changes: 2 + 0.25 × 64 = 18.
    ASSERT_TRUE(WriteFloatProperty(*library, kCapture, "VolumeScalarControl", 0.25f, kChannel1));
    EXPECT_EQ(fake->capture.volume[0], 34);
    EXPECT_EQ(fake->capture.volume[1], 18);
    // Reading maps steps back: (34 - 2) / 64 = 0.5 and (18 - 2) / 64 = 0.25.
    EXPECT_EQ(ReadNumberProperty(*library, kCapture, "VolumeScalarControl", kChannel0), 0.5);
    EXPECT_EQ(ReadNumberProperty(*library, kCapture, "VolumeScalarControl", kChannel1), 0.25);
    EXPECT_EQ(ReadNumberProperty(*library, kCapture, "VolumeScalarControl", kAllChannels), 0.5)
        << "all channels read as the left one";

    // Outside 0-1 nothing is set.
    EXPECT_FALSE(WriteFloatProperty(*library, kCapture, "VolumeScalarControl", 1.5f));
    EXPECT_FALSE(WriteFloatProperty(*library, kCapture, "VolumeScalarControl", -0.1f));
    EXPECT_EQ(fake->capture.volume[0], 34);

    // With max equal to min, HasVolume reports false, and the property becomes unsupported instead
    // of dividing by a zero range.
    fake->capture.max = fake->capture.min;  // a control without a usable range
    EXPECT_EQ(Call(kCapture, "VolumeScalarControl", PropertyAccess::Read), kAudioUnsupported);
}

// -3 dB goes out as -300 hundredths and -250 reads back as -2.5; the range of 600 to -1200 gives
// max 6 and min -12, and the step is 18 dB over 64 steps, 0.28125.
TEST_F(AlsaMappingTest, DecibelsTravelInHundredthsAndTheRangeGivesMaxMinAndStep) {
    ASSERT_TRUE(WriteIntProperty(*library, kCapture, "VolumeControl", -3));
    EXPECT_EQ(fake->capture.dbWritten, -300);
    fake->capture.db[0] = -250;
    EXPECT_EQ(ReadNumberProperty(*library, kCapture, "VolumeControl"), -2.5);
    EXPECT_EQ(ReadNumberProperty(*library, kCapture, "GetMaxVol"), 6.0);
    EXPECT_EQ(ReadNumberProperty(*library, kCapture, "GetMinVol"), -12.0);
    EXPECT_EQ(ReadNumberProperty(*library, kCapture, "GetVolStep"), 18.0 / 64);
    // The range properties can only be read, so writing one is unsupported.
    EXPECT_EQ(Call(kCapture, "GetMaxVol", PropertyAccess::Write, 3), kAudioUnsupported);
}

// Mute 1 turns the switch off on both channels and mute 0 turns it on again; reading gives the
// inverse of channel 0's switch.
TEST_F(AlsaMappingTest, MuteIsTheInverseOfTheSwitch) {
    ASSERT_TRUE(WriteIntProperty(*library, kCapture, "MuteControl", 1));
    EXPECT_EQ(fake->capture.on[0], 0);
    EXPECT_EQ(fake->capture.on[1], 0);
    EXPECT_EQ(ReadIntProperty(*library, kCapture, "MuteControl"), 1);
    ASSERT_TRUE(WriteIntProperty(*library, kCapture, "MuteControl", 0));
    EXPECT_EQ(fake->capture.on[0], 1);
    EXPECT_EQ(ReadIntProperty(*library, kCapture, "MuteControl"), 0);

    // Without a switch the mute property cannot be served at all.
    fake->capture.hasSwitch = false;
    EXPECT_EQ(Call(kCapture, "MuteControl", PropertyAccess::Read), kAudioUnsupported);
}

// The AA properties reach only the monitor element: 1.0 maps to 0 + 1.0 × 31 = 31 steps and -3100
// hundredths to -31 dB, while capture keeps its volume and its switch.
TEST_F(AlsaMappingTest, AaPropertiesAddressTheSideToneAndOnlyIt) {
    ASSERT_TRUE(WriteFloatProperty(*library, kCapture, "AAVolumeScalarControl", 1.0f));
    EXPECT_EQ(fake->monitor.volume[0], 31);
    EXPECT_EQ(fake->capture.volume[0], 0);
    EXPECT_EQ(ReadNumberProperty(*library, kCapture, "GetAAMinVol"), -31.0);
    ASSERT_TRUE(WriteIntProperty(*library, kCapture, "AAMuteControl", 1));
    EXPECT_EQ(fake->monitor.on[0], 0);
    EXPECT_EQ(fake->capture.on[0], 1);

    fake->monitor.present = false;
    EXPECT_EQ(Call(kCapture, "AAMuteControl", PropertyAccess::Read), kAudioUnsupported);
}

TEST_F(AlsaMappingTest, WhatTheMixerCannotAnswerFailsWithItsOwnCode) {
    // The headphones' own controls are not on the mixer.
    EXPECT_EQ(Call(kPlayback, "VolumeScalarControl", PropertyAccess::Read), kAudioUnsupported);
    // Playback properties and equaliser sliders have no mixer control, so both come back as
    // unsupported.
    EXPECT_EQ(Call(kCapture, "EQ_Slider4", PropertyAccess::Read), kAudioUnsupported);
    fake->capture.readsFail = true;
    // A failing read gives kAudioNotSet, which is kept apart from unsupported.
    EXPECT_EQ(Call(kCapture, "VolumeScalarControl", PropertyAccess::Read), kAudioNotSet);
    EXPECT_EQ(Call(kCapture, "MuteControl", PropertyAccess::Read), kAudioNotSet);

    // With the capture element gone, the capture count drops to 0 while playback still counts 1.
    fake->capture.present = false;
    int count = -1;
    ASSERT_EQ(library->GetDeviceCount(AudioFlow::Capture, count), kAudioOk);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(library->GetDeviceCount(AudioFlow::Playback, count), kAudioOk);
    EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace vestra::audio
