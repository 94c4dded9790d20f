// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "hid/DeviceKind.h"
#include "hid/InterfaceSlots.h"
#include "hid/InterfaceTable.h"

namespace vestra::hid {
namespace {

using enum ProductCode;
// Short names for the two roles used in the case tables.
constexpr auto kConfig = InterfaceRole::Configuration;
constexpr auto kNotify = InterfaceRole::Notification;

// A probe as it stands after its open: path values plus the collection's usage.
InterfaceEntry Opened(const std::string& path, uint16_t usagePage, uint16_t usage) {
    // ProbeFromPath takes only what the path names. The usage page and usage are known only after
    // the collection is opened, so this helper sets them.
    InterfaceEntry probe = ProbeFromPath(path);
    probe.usagePage = usagePage;
    probe.usage = usage;
    return probe;
}

// This usage pair is the one the col04 rows accept in the claim tests.
InterfaceEntry OpenedCommand(const std::string& path) {
    return Opened(path, 0xFF1C, 0x92);
}
// This usage pair is accepted by row 3 and by the headset row in the claim tests, but refused for
// a col04 keyboard path.
InterfaceEntry OpenedConsumer(const std::string& path) {
    return Opened(path, 0x000C, 0x01);
}

// A slot counts as free when it is not connected and holds no path.
bool AllFree(const InterfaceSlots& slots) {
    for (size_t slot = 0; slot < slots.Count(); ++slot) {
        if (slots.At(slot).connected || !slots.At(slot).devicePath.empty()) return false;
    }
    return true;
}

// Every row starts disconnected and without a path. For each row with a partner, the partner
// points back and shares role, collection number and device kind, exactly one of the pair is a
// receiver, and their product ids differ.
TEST(InterfaceTable, PartnersLinkBackAcrossTheOtherLinkWithTheSameRole) {
    const auto table = SupportedInterfaces();
    for (size_t row = 0; row < table.size(); ++row) {
        SCOPED_TRACE(row);
        const InterfaceEntry& entry = table[row];
        EXPECT_FALSE(entry.connected);
        EXPECT_TRUE(entry.devicePath.empty());
        if (!entry.hasPartner) continue;
        ASSERT_LT(entry.partnerIndex, table.size());
        const InterfaceEntry& partner = table[entry.partnerIndex];
        EXPECT_TRUE(partner.hasPartner);
        EXPECT_EQ(partner.partnerIndex, row);
        EXPECT_EQ(partner.role, entry.role);
        EXPECT_EQ(partner.collectionNumber, entry.collectionNumber);
        EXPECT_EQ(KindOf(partner.productCode), KindOf(entry.productCode));
        EXPECT_NE(IsReceiver(partner.productCode), IsReceiver(entry.productCode));
        EXPECT_NE(partner.productId, entry.productId);
    }
}

// A row matches only if vendor, product, product code and role all agree; -1 means no row.
TEST(InterfaceTable, FindInterfaceRowMatchesAllFourFields) {
    struct Case {
        uint16_t vendor, product;
        ProductCode code;
        InterfaceRole role;
        int row;
    };
    const Case cases[] = {
        {0x320F, 0x1000, Keyboard, kConfig, 0},
        {0x320F, 0x1000, Keyboard, kNotify, 1},
        {0x320F, 0x223E, MouseReceiver, kNotify, 7},
        {0x320F, 0x1004, MousePad, kConfig, 8},
        {0x0C76, 0x1630, Headset, kConfig, 10},
        {0x0C76, 0x1630, Headset, kNotify, -1},           // the headset has no notification row
        {0x320F, 0x1000, KeyboardReceiver, kConfig, -1},  // code of the other link
        {0x320F, 0x2224, Keyboard, kConfig, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindInterfaceRow(c.vendor, c.product, c.code, c.role), c.row)
            << std::hex << c.vendor << ":" << c.product;
    }
}

TEST(InterfaceTable, PathsNameRowsByTheirFourValues) {
    struct Case {
        const char* path;
        int row;
    };
    // Matching ignores letter case and the text after the identity, so the uppercase Windows-style
    // path and the hidraw path both name row 0. A path without "&col" has collection number 0.
    const Case cases[] = {
        {"\\\\?\\HID#VID_320F&PID_1000&MI_01&COL04#7&2f1a&0&0003#{4d1e55b2-f16f-11cf-88cb}", 0},
        {"/dev/hidraw3#vid_320f&pid_1000&mi_01&col04", 0},
        {"/dev/hidraw3#vid_320f&pid_1000&mi_01&col03", 1},
        {"/dev/hidraw7#vid_320f&pid_223e&mi_01&col03", 7},
        {"/dev/hidraw5#vid_0c76&pid_1630&mi_03", 10},        // single collection: number 0
        {"/dev/hidraw5#vid_0c76&pid_1630&mi_03&col01", -1},  // not the headset's layout
        {"/dev/hidraw2#vid_320f&pid_1000&mi_00", -1},        // the keyboard's boot interface
        {"/dev/hidraw3#vid_320f&pid_1000&mi_01&col02", -1},
        {"/dev/hidraw9#vid_046d&pid_c52b&mi_02&col04", -1},
        {"", -1},
    };
    // In an empty InterfaceSlots every slot is free, so IsCandidate is true exactly when the path
    // names a row.
    const InterfaceSlots slots;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const InterfaceEntry probe = ProbeFromPath(c.path);
        EXPECT_EQ(probe.devicePath, c.path);
        EXPECT_EQ(FindPathRow(probe), c.row);
        EXPECT_EQ(slots.IsCandidate(probe), c.row >= 0);
    }
}

TEST(InterfaceTable, SameIdentityIgnoresRuntimeStateAndPartnerButNotUsage) {
    // Row 4 still matches after its connection state, path and partner fields are changed. A
    // different usage breaks the match, and rows 4 and 6 never match each other.
    InterfaceEntry a = SupportedInterfaces()[4];
    InterfaceEntry b = a;
    b.connected = true;
    b.devicePath = "/dev/hidraw1#vid_320f&pid_2224&mi_01&col04";
    b.hasPartner = false;
    b.partnerIndex = 0;
    EXPECT_TRUE(SameIdentity(a, b));
    b.usage = 0x93;
    EXPECT_FALSE(SameIdentity(a, b));
    EXPECT_FALSE(SameIdentity(SupportedInterfaces()[4], SupportedInterfaces()[6]));
}

TEST(InterfaceSlots, ClaimStoresThePathAndGivesTheProbeItsCodeAndRole) {
    // Claim finds the row for the opened probe and marks that slot connected with the probe's
    // path. It also writes the row's product code and role back into the probe; here pid 0x1100
    // col03 lands in slot 3.
    InterfaceSlots slots;
    InterfaceEntry probe = OpenedConsumer("/dev/hidraw4#vid_320f&pid_1100&mi_01&col03");
    EXPECT_EQ(slots.Claim(probe), 3u);
    EXPECT_EQ(probe.productCode, KeyboardReceiver);
    EXPECT_EQ(probe.role, kNotify);
    EXPECT_TRUE(slots.At(3).connected);
    EXPECT_EQ(slots.At(3).devicePath, probe.devicePath);
    EXPECT_TRUE(SameIdentity(slots.At(3), probe));

    InterfaceEntry headset = OpenedConsumer("/dev/hidraw8#vid_0c76&pid_1630&mi_03");
    EXPECT_EQ(slots.Claim(headset), 10u);
    EXPECT_EQ(headset.productCode, Headset);
}

TEST(InterfaceSlots, CollectionWithTheRightNumberButAnotherUsageLeavesEverySlotFree) {
    // The path alone matches a row, so IsCandidate says yes. Claim also checks the opened usage
    // page and usage, and refuses both mismatches without touching any slot.
    InterfaceSlots slots;
    const std::string path = "/dev/hidraw3#vid_320f&pid_1000&mi_01&col04";
    InterfaceEntry probe = OpenedConsumer(path);
    EXPECT_TRUE(slots.IsCandidate(probe));
    EXPECT_EQ(slots.Claim(probe), std::nullopt);
    EXPECT_TRUE(AllFree(slots));

    InterfaceEntry vendorOther = Opened(path, 0xFF1C, 0x93);
    EXPECT_EQ(slots.Claim(vendorOther), std::nullopt);
    EXPECT_TRUE(AllFree(slots));
}

TEST(InterfaceSlots, EachSlotHoldsOneInterfaceUntilReleased) {
    // Two keyboards of the same model map to the same row, so only the first claim gets the slot.
    InterfaceSlots slots;
    InterfaceEntry first = OpenedCommand("/dev/hidraw3#vid_320f&pid_1000&mi_01&col04");
    InterfaceEntry second = OpenedCommand("/dev/hidraw9#vid_320f&pid_1000&mi_01&col04");
    ASSERT_EQ(slots.Claim(first), 0u);

    // A second keyboard of the same model finds no slot and is not even worth opening.
    EXPECT_FALSE(slots.IsCandidate(second));
    EXPECT_EQ(slots.Claim(second), std::nullopt);
    EXPECT_EQ(slots.At(0).devicePath, first.devicePath);

    slots.Release(0);
    EXPECT_FALSE(slots.At(0).connected);
    EXPECT_TRUE(slots.At(0).devicePath.empty());
    EXPECT_TRUE(slots.IsCandidate(second));
    EXPECT_EQ(slots.Claim(second), 0u);
    EXPECT_EQ(slots.At(0).devicePath, second.devicePath);

    slots.Release(slots.Count());  // out of range: ignored
}

TEST(InterfaceSlots, ProbeWithoutPathIsNotClaimed) {
    // Claim refuses a probe whose path was cleared, even though its usages match.
    InterfaceSlots slots;
    InterfaceEntry probe = OpenedCommand("/dev/hidraw3#vid_320f&pid_1000&mi_01&col04");
    probe.devicePath.clear();
    EXPECT_EQ(slots.Claim(probe), std::nullopt);
    EXPECT_TRUE(AllFree(slots));
}

TEST(InterfaceSlots, EverySlotIsIdentifiedByItsProductsCableConfigurationEntry) {
    // Maps each slot to its product's configuration row on the cable, so slots 4 to 7 all give row
    // 4. An index past the end gives std::nullopt.
    const int expected[kInterfaceRowCount] = {0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 10};
    const InterfaceSlots slots;
    for (size_t slot = 0; slot < slots.Count(); ++slot) {
        SCOPED_TRACE(slot);
        const std::optional<InterfaceEntry> entry = slots.ConfigurationEntryOf(slot);
        ASSERT_TRUE(entry.has_value());
        EXPECT_TRUE(SameIdentity(*entry, SupportedInterfaces()[expected[slot]]));
    }
    EXPECT_EQ(slots.ConfigurationEntryOf(slots.Count()), std::nullopt);
}

TEST(InterfaceSlots, MouseReceiverAndCableIdentifyTheSameDevice) {
    // The receiver takes slot 6 and the cable takes slot 4, and both map to the mouse's
    // configuration row. PartnerLinkActive on either slot becomes true only once the other is
    // connected.
    InterfaceSlots slots;
    InterfaceEntry receiver = OpenedCommand("/dev/hidraw6#vid_320f&pid_223e&mi_01&col04");
    InterfaceEntry cable = OpenedCommand("/dev/hidraw2#vid_320f&pid_2224&mi_01&col04");
    const std::optional<size_t> receiverSlot = slots.Claim(receiver);
    ASSERT_EQ(receiverSlot, 6u);
    EXPECT_FALSE(slots.PartnerLinkActive(6));

    const std::optional<size_t> cableSlot = slots.Claim(cable);
    ASSERT_EQ(cableSlot, 4u);
    EXPECT_TRUE(SameIdentity(*slots.ConfigurationEntryOf(6), *slots.ConfigurationEntryOf(4)));
    EXPECT_EQ(slots.ConfigurationEntryOf(6)->productCode, Mouse);
    EXPECT_TRUE(slots.PartnerLinkActive(6));
    EXPECT_TRUE(slots.PartnerLinkActive(4));

    // The notification slots pair independently of the configuration slots.
    EXPECT_FALSE(slots.PartnerLinkActive(5));
    EXPECT_FALSE(slots.PartnerLinkActive(7));

    // After the cable's slot is released, the receiver sees no active partner. Slot 4 still
    // reports one because its partner slot 6 stays connected.
    slots.Release(4);
    EXPECT_FALSE(slots.PartnerLinkActive(6));
    EXPECT_TRUE(slots.PartnerLinkActive(4));  // the receiver still holds its slot
}

TEST(InterfaceSlots, ProductsWithoutPartnerNeverHaveAnotherLink) {
    // The pad's rows have no partner. Claiming slot 0 checks that PartnerLinkActive ignores the
    // partner index of such rows, and an out-of-range slot also gives false.
    InterfaceSlots slots;
    InterfaceEntry pad = OpenedCommand("/dev/hidraw2#vid_320f&pid_1004&mi_01&col04");
    // Slot 0 is the partner index the table leaves in rows without partner.
    InterfaceEntry keyboard = OpenedCommand("/dev/hidraw3#vid_320f&pid_1000&mi_01&col04");
    ASSERT_EQ(slots.Claim(pad), 8u);
    ASSERT_EQ(slots.Claim(keyboard), 0u);
    for (size_t slot : {8u, 9u, 10u}) EXPECT_FALSE(slots.PartnerLinkActive(slot)) << slot;
    EXPECT_FALSE(slots.PartnerLinkActive(slots.Count()));
}

}  // namespace
}  // namespace vestra::hid
