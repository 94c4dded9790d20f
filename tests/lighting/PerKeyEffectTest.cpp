// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "lighting/LightTables.h"
#include "lighting/PerKeyOverlay.h"

namespace vestra {
namespace {

// Builds one per-light entry. The defaults give level 4 and the colour 7, 8, 9, and the cases
// below expect exactly that colour on any light an entry takes over.
profile::LightListEntry Entry(PerKeyEffect type, uint8_t present, uint8_t brightness = 4,
                              uint8_t speed = 0, uint8_t multiColor = 0, Rgb colour = {7, 8, 9}) {
    // Value-initialised, so every field the helper does not set reads as zero.
    profile::LightListEntry entry{};
    entry.mode = static_cast<uint8_t>(type);
    entry.brightness = brightness;
    entry.speed = speed;
    entry.multiColor = multiColor;
    entry.red = colour.red;
    entry.green = colour.green;
    entry.blue = colour.blue;
    entry.present = present;
    return entry;
}

// The colour every light holds before the overlay runs. It matches nothing an entry produces, so a
// light left alone is easy to tell apart.
constexpr KeyColour kUnderneath{50, 60, 70, 200};

// Compares all four channels of the two colours and nothing else.
bool Same(const KeyColour& a, const KeyColour& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.brightness == b.brightness;
}

// Static and Off take over their light whatever the present flag says. Breathing and Blink take
// over only when present is set. A mode number with no effect takes over nothing, even when
// present is set.
TEST(PerKeyEffectTest, WhichEntriesOverrideTheirLight) {
    struct Case {
        profile::LightListEntry entry;
        bool overrides;
        KeyColour shown;
    };
    // Brightness level 1 shows as 80 and level 4 as 255, the same scale the shared effects use.
    const Case cases[] = {
        {Entry(PerKeyEffect::Static, 1, 1), true, {7, 8, 9, 80}},
        {Entry(PerKeyEffect::Static, 0, 1), true, {7, 8, 9, 80}},  // static holds regardless
        {Entry(PerKeyEffect::Off, 0), true, {0, 0, 0, 0}},         // so does off
        {Entry(PerKeyEffect::Breathing, 0), false, kUnderneath},   // the zeroed entry
        {Entry(PerKeyEffect::Blink, 0), false, kUnderneath},
        {Entry(static_cast<PerKeyEffect>(9), 1), false, kUnderneath},  // unknown type
    };
    for (const Case& c : cases) {
        PerKeyOverlay overlay;
        // Loading and applying at the same millisecond means no frame has passed, so each effect
        // shows its starting state.
        overlay.Load(std::vector<profile::LightListEntry>{c.entry}, 1000);
        // The mode is streamed so a failing case can be found in the loop.
        EXPECT_EQ(overlay.IsActive(), c.overrides) << int(c.entry.mode);
        // Three lights but only one entry, so lights 1 and 2 show whether lights without an entry
        // stay untouched.
        std::vector<KeyColour> keys(3, kUnderneath);
        overlay.Apply(1000, keys);
        EXPECT_TRUE(Same(keys[0], c.shown)) << int(c.entry.mode) << " " << int(c.entry.present);
        EXPECT_TRUE(Same(keys[1], kUnderneath));  // lights without an entry are left alone
    }
}

// The entry breathes at speed 2, so the phase grows by 2 + 4 = 6 each frame, and multi-colour is
// on, so the hue steps once per breath.
TEST(PerKeyEffectTest, BreathingAdvancesBySpeedPlusFourPerFrameAndCyclesTheWheel) {
    PerKeyOverlay overlay;
    overlay.Load(std::vector<profile::LightListEntry>{Entry(PerKeyEffect::Breathing, 1, 4, 2, 1)},
                 0);
    std::vector<KeyColour> keys(1);
    // Ten frames since the load at time 0 give 10 × 6 = 60.
    overlay.Apply(PerKeyOverlay::kFrameMs * 10, keys);  // phase 60
    // The level-4 value 255 is scaled by the curve and divided by 256 in integer arithmetic.
    EXPECT_EQ(keys[0].brightness, 255 * kBreathingCurve[60] / 256);
    EXPECT_EQ(keys[0].green, kHueWheel[0].green);
    // Twelve frames are caught up in one call. The 5 ms left over is less than a frame, so it is
    // not counted, and the next frame falls at frame 23.
    overlay.Apply(PerKeyOverlay::kFrameMs * 22 + 5, keys);  // 126, then past 127: 0, next hue
    EXPECT_EQ(keys[0].brightness, 0);
    EXPECT_EQ(keys[0].green, kHueWheel[1].green);
    // The next frame is reckoned from whole frames since the load, not from the time last passed
    // in.
    EXPECT_EQ(overlay.NextFrameMs(), PerKeyOverlay::kFrameMs * 23);
}

TEST(PerKeyEffectTest, BreathingHueWrapsToTheStartOfTheWheel) {
    PerKeyOverlay overlay;
    overlay.Load(std::vector<profile::LightListEntry>{Entry(PerKeyEffect::Breathing, 1, 4, 4, 1)},
                 0);
    std::vector<KeyColour> keys(1);
    // Speed 4 breathes in 16 frames, one hue per breath: after 193 breaths the hue has gone
    // round the wheel (192 is 0 again) and on to 1.
    for (uint64_t frame = 1; frame <= 16 * 193; ++frame) {
        overlay.Apply(frame * PerKeyOverlay::kFrameMs, keys);
        // After 191 breaths the index is 191, the last hue before it wraps.
        if (frame == 16 * 191) {
            EXPECT_EQ(keys[0].blue, kHueWheel[191].blue);
        }
    }
    EXPECT_EQ(keys[0].red, kHueWheel[1].red);
    EXPECT_EQ(keys[0].green, kHueWheel[1].green);
}

// Both entries run at speed 4. For Blink that is 7 × 200 = 1400 ms per toggle. For Spectrum it is
// one hue every 7 frames.
TEST(PerKeyEffectTest, BlinkTogglesEveryIntervalAndSpectrumStepsEveryIntervalFrames) {
    PerKeyOverlay overlay;
    overlay.Load(std::vector<profile::LightListEntry>{Entry(PerKeyEffect::Blink, 1, 4, 4, 1),
                                                      Entry(PerKeyEffect::Spectrum, 1, 0, 4)},
                 0);
    std::vector<KeyColour> keys(2);
    // Applying in 100 ms steps has to land on the same state as one long jump would.
    for (uint64_t ms = 0; ms <= 1399; ms += 100) overlay.Apply(ms, keys);
    // 1399 ms is one millisecond short of the first toggle.
    overlay.Apply(1399, keys);                      // speed 4: 7 × 200 ms
    EXPECT_EQ(keys[0].brightness, 255);             // starts lit
    EXPECT_EQ(keys[1].green, kHueWheel[12].green);  // 87 frames, one hue per 7 frames
    // At exactly 1400 ms the blink toggles off.
    overlay.Apply(1400, keys);
    EXPECT_EQ(keys[0].brightness, 0);
    overlay.Apply(2800, keys);
    EXPECT_EQ(keys[0].brightness, 255);
    // Each toggle moves the blink's hue by 14, so two toggles reach 28.
    EXPECT_EQ(keys[0].green, kHueWheel[28].green);  // two toggles of 14
    // The Spectrum entry has level 0, which shows as 30.
    EXPECT_EQ(keys[1].brightness, 30);
}

// A second Load restarts every animation from the time it is given, even with the same entries.
TEST(PerKeyEffectTest, LoadingRestartsTheAnimations) {
    PerKeyOverlay overlay;
    std::vector<profile::LightListEntry> entries{Entry(PerKeyEffect::Breathing, 1)};
    overlay.Load(entries, 0);
    std::vector<KeyColour> keys(1);
    // Five frames of speed 0 move the phase by 5 × 4 = 20, so the light is no longer dark.
    overlay.Apply(PerKeyOverlay::kFrameMs * 5, keys);
    EXPECT_GT(keys[0].brightness, 0);
    overlay.Load(entries, 5000);
    // No time has passed since the reload, so the phase is back at its dark start.
    overlay.Apply(5000, keys);
    EXPECT_EQ(keys[0].brightness, 0);
    // Clear drops all entries, so the overlay is inactive and asks for no further frame.
    overlay.Clear();
    EXPECT_FALSE(overlay.IsActive());
    EXPECT_EQ(overlay.NextFrameMs(), PerKeyOverlay::kNever);
}

}  // namespace
}  // namespace vestra
