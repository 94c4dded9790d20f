// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "hid/ReportDescriptorParser.h"
#include "support/SampleDescriptors.h"

namespace vestra::hid {
namespace {

using test::HeadsetDescriptor;
using test::KeyboardDescriptor;
using test::MouseDescriptor;
using Bytes = std::vector<uint8_t>;

// Parse failures are recorded as test failures rather than stopping the test, so the returned list
// may be short or empty; callers check its size before indexing it.
std::vector<ParsedDescriptor> ParseOk(const std::vector<uint8_t>& bytes) {
    std::vector<ParsedDescriptor> collections;
    EXPECT_EQ(ReportDescriptorParser::Parse(bytes, collections), DescriptorError::None);
    return collections;
}

// The usages GetUsages reports for the page, with room for 32.
std::vector<uint16_t> Usages(const ParsedDescriptor& d, uint16_t page,
                             const std::vector<uint8_t>& report,
                             HidpStatus expected = HidpStatus::Success) {
    std::array<uint16_t, 32> list{};
    uint32_t count = 0;
    EXPECT_EQ(d.GetUsages(ReportType::Input, page, report, list, count), expected);
    // Only the first count entries are returned, so the result holds just what GetUsages reported
    // as stored, even when the status is a failure.
    return {list.begin(), list.begin() + count};
}

// The keyboard descriptor yields three top-level collections in descriptor order, and each one
// reports only the lengths and capabilities of its own reports.
TEST(ReportDescriptorTest, KeyboardInterfaceHasThreeCollectionsWithTheirOwnReports) {
    std::vector<ParsedDescriptor> c = ParseOk(KeyboardDescriptor());
    ASSERT_EQ(c.size(), 3u);

    const HidCaps& keyboard = c[0].Caps();
    EXPECT_EQ(keyboard.usagePage, 0x01);
    EXPECT_EQ(keyboard.usage, 0x06);
    EXPECT_EQ(keyboard.inputReportByteLength, 9);  // id + modifiers + reserved + 6 keys
    EXPECT_EQ(keyboard.outputReportByteLength, 2);
    EXPECT_EQ(keyboard.featureReportByteLength, 0);
    EXPECT_EQ(keyboard.numberInputButtonCaps, 2);
    EXPECT_EQ(keyboard.numberInputValueCaps, 0);
    EXPECT_EQ(keyboard.numberOutputButtonCaps, 1);

    const HidCaps& consumer = c[1].Caps();
    EXPECT_EQ(consumer.usagePage, 0x0C);
    EXPECT_EQ(consumer.inputReportByteLength, 3);
    EXPECT_EQ(consumer.outputReportByteLength, 0);

    const HidCaps& vendor = c[2].Caps();
    EXPECT_EQ(vendor.usagePage, 0xFF00);
    EXPECT_EQ(vendor.usage, 0x01);
    // Sixty-four bytes are the id byte plus the 63 eight-bit values of the single value capability
    // checked below.
    EXPECT_EQ(vendor.inputReportByteLength, 64);
    EXPECT_EQ(vendor.outputReportByteLength, 64);
    ASSERT_EQ(vendor.numberInputValueCaps, 1);
    const HidValueCaps& in = c[2].ValueCaps(ReportType::Input)[0];
    EXPECT_EQ(in.reportId, 4);
    EXPECT_EQ(in.usageMin, 2);
    EXPECT_EQ(in.bitSize, 8);
    EXPECT_EQ(in.reportCount, 63);

    EXPECT_TRUE(c[2].UsesReportIds());
    // Report lengths are kept per collection: the vendor collection knows its report 4 but gives 0
    // for report 3, which only the consumer collection declares.
    EXPECT_EQ(c[2].ReportLength(ReportType::Input, 4), 64);
    EXPECT_EQ(c[2].ReportLength(ReportType::Input, 3), 0);  // the consumer collection's
    EXPECT_EQ(c[1].ReportLength(ReportType::Input, 3), 3);
}

TEST(ReportDescriptorTest, KeyboardCapsDescribeRangesArraysAndBitPositions) {
    std::vector<ParsedDescriptor> c = ParseOk(KeyboardDescriptor());
    const std::vector<HidButtonCaps>& buttons = c[0].ButtonCaps(ReportType::Input);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_FALSE(buttons[0].isArray);
    EXPECT_TRUE(buttons[0].isRange);
    EXPECT_EQ(buttons[0].usageMin, 0xE0);
    EXPECT_EQ(buttons[0].usageMax, 0xE7);
    // Bit offsets count from the byte after the report id, so the modifiers start at 0 even though
    // byte 0 of the report is the id.
    EXPECT_EQ(buttons[0].bitOffset, 0u);
    EXPECT_TRUE(buttons[1].isArray);
    EXPECT_EQ(buttons[1].bitOffset, 16u);  // after the modifiers and the reserved byte
    EXPECT_EQ(buttons[1].reportCount, 6);
    EXPECT_EQ(buttons[1].logicalMax, 0x65);
    // 8 modifier bits plus 6 array slots.
    EXPECT_EQ(c[0].MaxUsageListLength(ReportType::Input, 0x07), 14u);
    EXPECT_EQ(c[0].MaxUsageListLength(ReportType::Output, 0x08), 5u);
}

TEST(ReportDescriptorTest, KeyboardUsagesComeInReportOrder) {
    std::vector<ParsedDescriptor> c = ParseOk(KeyboardDescriptor());
    // Left shift (E1), then keys R, A, Space in the order the array holds them.
    std::vector<uint8_t> report = {0x01, 0x02, 0x00, 0x15, 0x04, 0x2C, 0x00, 0x00, 0x00};
    // Trace: byte 0 is id 1, and byte 1 is 0x02, so only modifier bit 1 (E0 + 1 = E1) is set. Byte
    // 2 is reserved, and the array slots hold 15, 04 and 2C. The three zero slots add nothing, and
    // the modifier field comes first because it comes first in the report.
    EXPECT_EQ(Usages(c[0], 0x07, report), (std::vector<uint16_t>{0xE1, 0x15, 0x04, 0x2C}));
}

TEST(ReportDescriptorTest, ArraySlotsMapThroughTheWholeUsageListFromLogicalMinimum) {
    // Logical 1..4 over the usages B5, B6, E9-EA; two 8-bit slots; no report ids.
    std::vector<uint8_t> bytes = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x01, 0x25,
                                  0x04, 0x09, 0xB5, 0x09, 0xB6, 0x19, 0xE9, 0x29, 0xEA,
                                  0x75, 0x08, 0x95, 0x02, 0x81, 0x00, 0xC0};
    std::vector<ParsedDescriptor> c = ParseOk(bytes);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_FALSE(c[0].UsesReportIds());
    EXPECT_EQ(c[0].Caps().inputReportByteLength, 3);  // 2 data bytes + the 0 id byte
    EXPECT_EQ(c[0].ButtonCaps(ReportType::Input).size(), 3u);
    // The three capabilities share one field of two slots.
    EXPECT_EQ(c[0].MaxUsageListLength(ReportType::Input, 0x0C), 2u);

    // Each case pairs an input report with the usages it should produce.
    struct Case {
        std::vector<uint8_t> report;
        std::vector<uint16_t> usages;
    };
    // With logical minimum 1, slot value v picks entry v - 1 of the list B5, B6, E9, EA. So {0, 3,
    // 1} gives E9 then B5, in slot order rather than list order, and {0, 2, 4} gives B6 then EA.
    const Case cases[] = {
        {{0, 3, 1}, {0xE9, 0xB5}},
        {{0, 2, 4}, {0xB6, 0xEA}},
        {{0, 0, 5}, {}},  // outside the logical range: nothing
    };
    // Byte 0 of each report is the zero placeholder for the absent report id, as the three-byte
    // input length requires.
    for (const Case& test : cases) EXPECT_EQ(Usages(c[0], 0x0C, test.report), test.usages);
}

TEST(ReportDescriptorTest, MouseWithoutReportIdsReadsSignedValues) {
    std::vector<ParsedDescriptor> c = ParseOk(MouseDescriptor());
    ASSERT_EQ(c.size(), 1u);
    const ParsedDescriptor& mouse = c[0];
    EXPECT_FALSE(mouse.UsesReportIds());
    // The seven bytes are the zero id placeholder, one byte of buttons, two bytes each for X and
    // Y, and one for the wheel. In the report below, 0x05 sets bits 0 and 2 (buttons 1 and 3), X
    // is 0xFFFB, Y is 0x012C = 300 and the wheel is 0xFF.
    EXPECT_EQ(mouse.Caps().inputReportByteLength, 7);
    EXPECT_EQ(mouse.Caps().numberInputValueCaps, 3);

    // Buttons 1 and 3, X -5, Y 300, wheel -1.
    std::vector<uint8_t> report = {0x00, 0x05, 0xFB, 0xFF, 0x2C, 0x01, 0xFF};
    EXPECT_EQ(Usages(mouse, 0x09, report), (std::vector<uint16_t>{1, 3}));

    uint32_t raw = 0;
    EXPECT_EQ(mouse.GetUsageValue(ReportType::Input, 0x01, 0x30, report, raw), HidpStatus::Success);
    // The unscaled call returns the field's bits as they stand, 0xFFFB, while the scaled call
    // below turns the same field into -5.
    EXPECT_EQ(raw, 0xFFFBu);
    struct Case {
        uint16_t usage;
        int32_t scaled;
    };
    // Each usage is read from its own field of the same report.
    for (Case test : {Case{0x30, -5}, Case{0x31, 300}, Case{0x38, -1}}) {
        int32_t scaled = 0;
        EXPECT_EQ(mouse.GetScaledUsageValue(ReportType::Input, 0x01, test.usage, report, scaled),
                  HidpStatus::Success);
        EXPECT_EQ(scaled, test.scaled) << std::hex << test.usage;
    }
}

TEST(ReportDescriptorTest, PushAndPopScopeThePhysicalRange) {
    std::vector<ParsedDescriptor> c = ParseOk(HeadsetDescriptor());
    ASSERT_EQ(c.size(), 2u);
    const ParsedDescriptor& vendor = c[1];
    // The physical maximum 100 applies to the input value only; after the pop, the output value
    // sees the state from before the push, where the maximum is 0.
    EXPECT_EQ(vendor.Caps().inputReportByteLength, 2);
    EXPECT_EQ(vendor.Caps().outputReportByteLength, 5);
    EXPECT_EQ(vendor.Caps().featureReportByteLength, 17);
    EXPECT_EQ(vendor.ValueCaps(ReportType::Input)[0].physicalMax, 100);
    EXPECT_EQ(vendor.ValueCaps(ReportType::Output)[0].physicalMax, 0);  // popped

    int32_t scaled = 0;
    // Report id 2 comes first and the value byte is 128; 128 * 100 / 255 is about 50.2, which
    // gives 50.
    EXPECT_EQ(vendor.GetScaledUsageValue(ReportType::Input, 0xFFA0, 0x10, Bytes{0x02, 128}, scaled),
              HidpStatus::Success);
    EXPECT_EQ(scaled, 50);  // 128 of 0..255 onto 0..100
}

TEST(ReportDescriptorTest, ExtendedUsageCarriesItsOwnPage) {
    // Button page is current, but the first usage names the consumer page in its high half.
    std::vector<uint8_t> bytes = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x05, 0x09, 0x0B,
                                  0xE9, 0x00, 0x0C, 0x00,  // Usage 0x000C00E9
                                  0x09, 0x01, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95,
                                  0x02, 0x81, 0x02, 0x95, 0x06, 0x81, 0x01, 0xC0};
    std::vector<ParsedDescriptor> c = ParseOk(bytes);
    ASSERT_EQ(c.size(), 1u);
    const std::vector<HidButtonCaps>& caps = c[0].ButtonCaps(ReportType::Input);
    ASSERT_EQ(caps.size(), 2u);
    // The page in the high half of the four-byte usage applies to that usage alone; the next
    // one-byte usage falls back to the current page 0x09.
    EXPECT_EQ(caps[0].usagePage, 0x0C);
    EXPECT_EQ(caps[0].usageMin, 0xE9);
    EXPECT_EQ(caps[1].usagePage, 0x09);
    // Byte 1 = 0x03 sets both data bits: bit 0 is consumer E9 and bit 1 is button 1. Each page
    // query returns only its own usage, and the six padding bits give none.
    EXPECT_EQ(Usages(c[0], 0x0C, {0x00, 0x03}), (std::vector<uint16_t>{0xE9}));
    EXPECT_EQ(Usages(c[0], 0x09, {0x00, 0x03}), (std::vector<uint16_t>{1}));
}

TEST(ReportDescriptorTest, QueriesReportWhyTheyFail) {
    std::vector<ParsedDescriptor> c = ParseOk(KeyboardDescriptor());
    const ParsedDescriptor& keyboard = c[0];
    const std::vector<uint8_t> fourKeys = {0x01, 0x00, 0x00, 0x04, 0x05, 0x06, 0x07, 0x00, 0x00};

    // These calls check only the status. Page 0x0C is absent from the keyboard collection, and
    // report id 3 belongs to the consumer collection. A three-byte report is short of the nine
    // bytes the keyboard needs, and an empty report has no id byte at all.
    Usages(keyboard, 0x0C, fourKeys, HidpStatus::UsageNotFound);
    Usages(keyboard, 0x07, {0x03, 0x00, 0x00}, HidpStatus::IncompatibleReportId);
    Usages(keyboard, 0x07, {0x01, 0x00, 0x00}, HidpStatus::InvalidReportLength);
    Usages(keyboard, 0x07, {}, HidpStatus::InvalidReportLength);

    std::array<uint16_t, 2> two{};
    uint32_t count = 0;
    // With room for two, the first two array keys are still written, and count holds the two
    // stored rather than the four present.
    EXPECT_EQ(keyboard.GetUsages(ReportType::Input, 0x07, fourKeys, two, count),
              HidpStatus::BufferTooSmall);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(two[0], 0x04);
    EXPECT_EQ(two[1], 0x05);

    uint32_t value = 0;
    EXPECT_EQ(keyboard.GetUsageValue(ReportType::Input, 0x07, 0x04, fourKeys, value),
              HidpStatus::UsageNotFound);  // a button, not a value
    // The vendor input report must be 64 bytes, so two bytes fail on length even though they carry
    // the right id 4.
    EXPECT_EQ(c[2].GetUsageValue(ReportType::Input, 0xFF00, 0x02, Bytes{0x04, 0x11}, value),
              HidpStatus::InvalidReportLength);
}

TEST(ReportDescriptorTest, ScalingNeedsUsableRangesAndInRangeValues) {
    // One 8-bit value (Generic Desktop X) with the given logical range and main item flags.
    auto descriptor = [](uint8_t logicalMin, uint8_t logicalMax, uint8_t flags) {
        return std::vector<uint8_t>{0x05, 0x01, 0x09,       0x01,  0xA1,       0x01, 0x09,
                                    0x30, 0x15, logicalMin, 0x25,  logicalMax, 0x75, 0x08,
                                    0x95, 0x01, 0x81,       flags, 0xC0};
    };
    struct Case {
        uint8_t logicalMin, logicalMax, flags, raw;
        HidpStatus status;
        int32_t scaled;
    };
    // Flags 0x02 and 0x42 differ only in bit 6: with it set, raw 15 outside 0..10 reads as Null,
    // and without it as ValueOutOfRange. A logical minimum equal to the maximum leaves no range to
    // scale. 0xF6 is -10 as a signed byte, so raw 0xFB reads as -5. With no physical range given,
    // raw 7 scales to 7.
    const Case cases[] = {
        {0, 10, 0x02, 7, HidpStatus::Success, 7},
        {0, 10, 0x42, 15, HidpStatus::Null, 0},  // null state
        {0, 10, 0x02, 15, HidpStatus::ValueOutOfRange, 0},
        {5, 5, 0x02, 5, HidpStatus::BadLogPhyValues, 0},
        {0xF6, 10, 0x02, 0xFB, HidpStatus::Success, -5},  // -10..10, sign-extended
    };
    for (const Case& test : cases) {
        std::vector<ParsedDescriptor> c =
            ParseOk(descriptor(test.logicalMin, test.logicalMax, test.flags));
        // Starting from 99 shows that each failing case writes 0 to the output instead of leaving
        // it untouched.
        int32_t scaled = 99;
        EXPECT_EQ(
            c[0].GetScaledUsageValue(ReportType::Input, 0x01, 0x30, Bytes{0, test.raw}, scaled),
            test.status);
        EXPECT_EQ(scaled, test.scaled);
    }
}

TEST(ReportDescriptorTest, ScalingFullThirtyTwoBitRangesDoesNotOverflow) {
    std::vector<uint8_t> bytes = {0x05, 0x01, 0x09, 0x01, 0xA1, 0x01, 0x09,
                                  0x30, 0x17, 0x00, 0x00, 0x00, 0x00,  // Logical Minimum 0
                                  0x27, 0xFF, 0xFF, 0xFF, 0x7F,        // Logical Maximum 0x7FFFFFFF
                                  0x37, 0x00, 0x00, 0x00, 0x80,  // Physical Minimum -0x80000000
                                  0x47, 0xFF, 0xFF, 0xFF, 0x7F,  // Physical Maximum 0x7FFFFFFF
                                  0x75, 0x20, 0x95, 0x01, 0x81, 0x02, 0xC0};
    std::vector<ParsedDescriptor> c = ParseOk(bytes);
    int32_t scaled = 0;
    // The raw value is the 32-bit field after the zero id byte. Mapping 0x7FFFFFFF of
    // 0..0x7FFFFFFF onto -2^31..0x7FFFFFFF needs the product 0x7FFFFFFF * (2^32 - 1), near 2^63,
    // which 32-bit arithmetic cannot hold.
    EXPECT_EQ(c[0].GetScaledUsageValue(ReportType::Input, 0x01, 0x30,
                                       Bytes{0, 0xFF, 0xFF, 0xFF, 0x7F}, scaled),
              HidpStatus::Success);
    EXPECT_EQ(scaled, 0x7FFFFFFF);
}

// head is taken by value, so the caller's vector is untouched. item is appended times times, then
// tail once.
std::vector<uint8_t> Repeat(std::vector<uint8_t> head, const std::vector<uint8_t>& item,
                            size_t times, const std::vector<uint8_t>& tail) {
    for (size_t i = 0; i < times; ++i) head.insert(head.end(), item.begin(), item.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(ReportDescriptorTest, MalformedDescriptorsAreRefused) {
    // This opens a top-level collection without closing it; cases add the closing byte as their
    // tail, and "collection left open" uses it alone.
    const std::vector<uint8_t> open = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01};
    // One 8-bit input field, placed after the run of usages so they all attach to it.
    const std::vector<uint8_t> oneByte = {0x75, 0x08, 0x95, 0x01, 0x81, 0x02};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        DescriptorError error;
    };
    // Neighbouring limits are pinned from both sides: 16384 data bytes, id 256 and 17 pushes fail
    // here, while 16383 bytes, id 255 and 16 pushes pass in the next test.
    const Case cases[] = {
        {"empty", {}, DescriptorError::NoCollection},
        {"physical collection only", {0xA1, 0x00, 0xC0}, DescriptorError::NoCollection},
        {"two-byte item cut short", {0xA1, 0x01, 0x26, 0xFF}, DescriptorError::Truncated},
        {"four-byte item cut short", {0x27, 0xFF, 0xFF}, DescriptorError::Truncated},
        {"long item cut short", {0xFE, 0x05, 0x00, 0x01}, DescriptorError::Truncated},
        {"long item header cut short", {0xFE, 0x05}, DescriptorError::Truncated},
        {"report id 0", {0xA1, 0x01, 0x85, 0x00, 0xC0}, DescriptorError::BadReportId},
        {"report id 256", {0xA1, 0x01, 0x86, 0x00, 0x01, 0xC0}, DescriptorError::BadReportId},
        {"report size 257", {0x76, 0x01, 0x01}, DescriptorError::ReportSizeTooLarge},
        {"report count 65536",
         Repeat(open, {0x75, 0x01, 0x97, 0x00, 0x00, 0x01, 0x00, 0x81, 0x02}, 1, {0xC0}),
         DescriptorError::TooManyFields},
        {"report of 16384 data bytes",
         Repeat(open, {0x75, 0x08, 0x96, 0x00, 0x40, 0x81, 0x02}, 1, {0xC0}),
         DescriptorError::ReportTooLong},
        {"three 8192-bit fields",
         Repeat(open, {0x75, 0x01, 0x96, 0x00, 0x20, 0x81, 0x02}, 3, {0xC0}),
         DescriptorError::TooManyFields},
        {"257 usages for one field", Repeat(open, {0x09, 0x30}, 257, oneByte),
         DescriptorError::TooManyUsages},
        {"1025 capabilities",
         Repeat(open, {0x09, 0x30, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02}, 1025, {0xC0}),
         DescriptorError::TooManyCaps},
        {"65 collections", Repeat({}, {0xA1, 0x01, 0xC0}, 65, {}),
         DescriptorError::TooManyCollections},
        {"17 pushes", Repeat({}, {0xA4}, 17, {}), DescriptorError::PushOverflow},
        {"pop without push", {0xB4}, DescriptorError::PopUnderflow},
        {"33 nested collections", Repeat({}, {0xA1, 0x00}, 33, {}),
         DescriptorError::CollectionTooDeep},
        {"end without collection", {0xA1, 0x01, 0xC0, 0xC0}, DescriptorError::UnbalancedCollection},
        {"collection left open", open, DescriptorError::UnbalancedCollection},
    };
    for (const Case& test : cases) {
        // Starting with one element checks that a failed parse empties the output instead of
        // leaving stale or partial collections.
        std::vector<ParsedDescriptor> collections(1);
        EXPECT_EQ(ReportDescriptorParser::Parse(test.bytes, collections), test.error) << test.name;
        EXPECT_TRUE(collections.empty()) << test.name;
    }
}

TEST(ReportDescriptorTest, LimitsThemselvesAreAccepted) {
    const std::vector<uint8_t> open = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"16383 data bytes", Repeat(open, {0x75, 0x08, 0x96, 0xFF, 0x3F, 0x81, 0x02}, 1, {0xC0})},
        {"report id 255",
         Repeat(open, {0x85, 0xFF, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02}, 1, {0xC0})},
        {"16 pushes", Repeat(Repeat({}, {0xA4}, 16, {}), {0xB4}, 16, {0xA1, 0x01, 0xC0})},
        {"long and reserved items skipped", {0xFE, 0x02, 0x10, 0xAA, 0xBB, 0x0C, 0xA1, 0x01, 0xC0}},
        {"reversed usage range",
         Repeat(open, {0x19, 0x05, 0x29, 0x01, 0x75, 0x01, 0x95, 0x01, 0x81, 0x02}, 1, {0xC0})},
    };
    for (const Case& test : cases) {
        std::vector<ParsedDescriptor> collections;
        EXPECT_EQ(ReportDescriptorParser::Parse(test.bytes, collections), DescriptorError::None)
            << test.name;
        EXPECT_EQ(collections.size(), 1u) << test.name;
    }
    std::vector<ParsedDescriptor> widest = ParseOk(cases[0].bytes);
    // 16383 data bytes plus the zero id byte, which is counted even without report ids, give
    // 16384.
    EXPECT_EQ(widest[0].Caps().inputReportByteLength, 16384);
}

TEST(ReportDescriptorTest, EveryPrefixOfARealDescriptorIsHandled) {
    for (const std::vector<uint8_t>& full :
         {KeyboardDescriptor(), MouseDescriptor(), HeadsetDescriptor()}) {
        // The full descriptor must parse, and its collection count bounds what any prefix may
        // yield.
        const size_t expected = ParseOk(full).size();
        for (size_t length = 0; length < full.size(); ++length) {
            std::vector<uint8_t> prefix(full.begin(), full.begin() + length);
            std::vector<ParsedDescriptor> collections;
            // A prefix may fail with any error; the loop stops short of the full length. A prefix
            // that parses must not yield more collections than the whole descriptor.
            if (ReportDescriptorParser::Parse(prefix, collections) == DescriptorError::None) {
                EXPECT_LE(collections.size(), expected);
            }
        }
    }
}

}  // namespace
}  // namespace vestra::hid
