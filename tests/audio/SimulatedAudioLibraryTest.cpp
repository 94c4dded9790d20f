// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "audio/AudioProperty.h"
#include "audio/SimulatedAudioLibrary.h"

namespace vestra::audio {
namespace {

// Each test starts from a library whose device list is already made and whose first playback and
// capture records, index 0 of each flow, are already fetched.
class SimulatedAudioLibraryTest : public ::testing::Test {
protected:
    SimulatedAudioLibraryTest() {
        // The list must be made before any lookup, as the first test shows with a library where
        // this step is left out.
        library.CreateDeviceList();
        library.GetDeviceById(AudioFlow::Playback, 0, playback);
        library.GetDeviceById(AudioFlow::Capture, 0, capture);
    }

    SimulatedAudioLibrary library;
    AudioDeviceRecord playback{};
    AudioDeviceRecord capture{};
};

TEST_F(SimulatedAudioLibraryTest, ListsTheHeadsetEndpointsOnlyAfterTheListIsMade) {
    SimulatedAudioLibrary fresh;
    int count = -1;
    // A library whose list was never made refuses the count, yet still writes 0 into count, which
    // started at -1.
    EXPECT_NE(fresh.GetDeviceCount(AudioFlow::Playback, count), kAudioOk);
    EXPECT_EQ(count, 0);

    ASSERT_EQ(library.GetDeviceCount(AudioFlow::Playback, count), kAudioOk);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(playback.type, 1);
    EXPECT_EQ(playback.state, 1);
    EXPECT_EQ(capture.type, 2);
    AudioDeviceRecord none{};
    // The headset setup has one endpoint per flow, so index 1 of the capture flow gives
    // kAudioNoDevice.
    EXPECT_EQ(library.GetDeviceById(AudioFlow::Capture, 1, none), kAudioNoDevice);
}

// The value buffer carries UTF-16 text on a read and the raw 32-bit value on a write.
TEST_F(SimulatedAudioLibraryTest, ReadsAnswerInUtf16DecimalText) {
    ASSERT_TRUE(WriteIntProperty(library, playback, "EQ_Slider3", -7));
    PropertyBuffer value{};
    ASSERT_EQ(
        library.PropertyControl(playback, u"EQ_Slider3", value, nullptr, PropertyAccess::Read),
        kAudioOk);
    // "-7" as little-endian UTF-16 code units, each ASCII character followed by a zero byte, then
    // a 16-bit zero terminator.
    const uint8_t expected[] = {'-', 0, '7', 0, 0, 0};
    EXPECT_EQ(std::memcmp(value.data(), expected, sizeof expected), 0);
    EXPECT_EQ(ReadIntProperty(library, playback, "EQ_Slider3"), -7);
}

TEST_F(SimulatedAudioLibraryTest, ScalarVolumeIsAFloatAndMovesTheDecibelValue) {
    // The scalar is written as a float to every channel and is stored as the text "0.25".
    ASSERT_TRUE(WriteFloatProperty(library, capture, "VolumeScalarControl", 0.25f, kAllChannels));
    EXPECT_EQ(library.Value(AudioFlow::Capture, 0, "VolumeScalarControl"), "0.25");
    // The range is -12 dB to +12 dB.
    EXPECT_DOUBLE_EQ(*ReadNumberProperty(library, capture, "VolumeControl", kAllChannels), -6.0);
    // A scalar of 1.5 lies outside the range and the write fails.
    EXPECT_FALSE(WriteFloatProperty(library, capture, "VolumeScalarControl", 1.5f));
    // The first recorded call is the write made with kAllChannels, and it reaches the library as
    // channel -1.
    EXPECT_EQ(library.Calls().front().channel, -1);
}

TEST_F(SimulatedAudioLibraryTest, UnsetUnsupportedAndReadOnlyPropertiesFail) {
    // A property that was never written has no value, so the read fails.
    EXPECT_FALSE(ReadIntProperty(library, capture, "MuteControl"));  // nothing written yet
    library.SetSupported("MuteControl", false);
    EXPECT_FALSE(WriteIntProperty(library, capture, "MuteControl", 1));
    // GetMaxVol cannot be written, but a read still gives 12.
    EXPECT_FALSE(WriteIntProperty(library, capture, "GetMaxVol", 3));
    EXPECT_EQ(ReadNumberProperty(library, capture, "GetMaxVol"), 12.0);
    // A record that matches no listed device makes the write fail.
    const AudioDeviceRecord gone{7, 1, 0, 1};
    EXPECT_FALSE(WriteIntProperty(library, gone, "EQ_Slider1", 1));
}

TEST_F(SimulatedAudioLibraryTest, FeatureListComesFromTheSetup) {
    // The feature text is built from the setup's capture features; once they are cleared, the read
    // fails.
    EXPECT_EQ(ReadTextProperty(library, capture, "GetSupportFeature"), "131072,0,0,0,0,0,0");
    SimulatedAudioSetup setup = SimulatedAudioSetup::Headset();
    setup.capture[0].features.clear();
    // The capture record fetched from the fixture's library is used here too, and it matches index
    // 0 of this library.
    SimulatedAudioLibrary plain(setup);
    plain.CreateDeviceList();
    EXPECT_FALSE(ReadTextProperty(plain, capture, "GetSupportFeature"));
}

TEST(AudioPropertyTextTest, ParsesOnlyWholeNumbersAndStopsAtTheBufferEnd) {
    SimulatedAudioLibrary library;
    library.CreateDeviceList();
    AudioDeviceRecord capture{};
    library.GetDeviceById(AudioFlow::Capture, 0, capture);
    // SetValue stores raw text without a write, so parsing is tested directly: "1x" is refused,
    // while " 1 " with spaces parses as 1.
    library.SetValue(AudioFlow::Capture, 0, "MuteControl", "1x");
    EXPECT_FALSE(ReadIntProperty(library, capture, "MuteControl"));
    library.SetValue(AudioFlow::Capture, 0, "MuteControl", " 1 ");
    EXPECT_EQ(ReadIntProperty(library, capture, "MuteControl"), 1);

    // A text that fills the buffer is cut to leave room for its terminator.
    PropertyBuffer buffer;
    // 600 characters do not fit; the text keeps kPropertyBufferSize / 2 - 1 UTF-16 units, leaving
    // the last one for the terminator.
    PutPropertyText(buffer, std::string(600, '9'));
    EXPECT_EQ(GetPropertyText(buffer).size(), kPropertyBufferSize / 2 - 1);
    // No byte is zero, so no 16-bit unit ends the text, and it runs to the end of the buffer.
    buffer.fill(0x39);  // no terminator at all
    EXPECT_EQ(GetPropertyText(buffer).size(), kPropertyBufferSize / 2);
}

}  // namespace
}  // namespace vestra::audio
