// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "KeyboardDeviceFixture.h"
#include "device/protocol/KeyTable.h"
#include "profile/MacroLibrary.h"

namespace vestra::test {
using namespace vestra::model;
namespace {

using emulator::Region;
using protocol::KeyCode;
using protocol::KeyFunctionType;

// These constants are key positions: they index KeyboardKeyMap's slotOf and ledOf arrays and
// kDefaultKeyCodes. They are not slot numbers in the device's key table.
constexpr size_t kEscape = 0;
constexpr size_t kKeyA = 64;           // 20 00 04
constexpr size_t kFirstEmptyKey = 18;  // positions 18-20, 104 and 126-169 are 20 00 00
constexpr size_t kLastEmptyKey = 169;

// Writes one three-byte code into a slot of the emulated key table. A failed SetKeyCode is fatal
// only for this helper, so the calling lambda still runs its remaining edits.
void PutCode(emulator::DeviceMemory& memory, size_t slot, KeyCode code) {
    ASSERT_TRUE(protocol::SetKeyCode(memory.Bytes(Region::KeyTable), slot, code));
}

using KeyboardKeyTableTest = KeyboardDeviceFixture;

// In factory memory, every mapped position must find its own default code in its slot and take
// that slot's LED byte. Every unmapped position has no LED either.
TEST_F(KeyboardKeyTableTest, FactoryBoardMapsItsKeysToTheirSlotsAndLeds) {
    Connect();
    const KeyboardKeyMap map = device->KeyMap();
    const emulator::DeviceMemory memory = Memory();
    // Info byte 5 is the keyboard's slot count. Every mapped slot must lie below it, and the
    // number of mapped positions must equal it.
    const size_t keyCount = memory.Bytes(Region::Info)[5];
    int mapped = 0;
    for (size_t position = 0; position < kKeyPositions; ++position) {
        if (map.slotOf[position] == kNoSlot) {
            EXPECT_EQ(map.ledOf[position], kNoSlot) << position;
            continue;
        }
        ++mapped;
        const size_t slot = map.slotOf[position];
        ASSERT_LT(slot, keyCount);
        EXPECT_EQ(protocol::KeyCodeAt(memory.Bytes(Region::KeyTable), slot),
                  kDefaultKeyCodes[position]);
        EXPECT_EQ(map.ledOf[position], memory.Bytes(Region::KeyLeds)[slot]) << position;
    }
    // Counting mapped positions also catches a position that was left unmapped while its code is
    // in the table.
    EXPECT_EQ(mapped, static_cast<int>(keyCount));
}

// After the edit, slot 0 and A's own slot both hold A's code, and the lower slot wins, so Escape's
// code is found nowhere. Slots 9 and 30 both hold the empty code, and every empty position, from
// 18 through 169, takes slot 9, the first of them.
TEST_F(KeyboardKeyTableTest, DuplicateCodeMapsToTheFirstSlotAndEmptyPositionsShareTheFirstGap) {
    EditMemory([](emulator::DeviceMemory& memory) {
        PutCode(memory, 0, kDefaultKeyCodes[kKeyA]);  // Escape's slot now also types A
        PutCode(memory, 9, {0x20, 0x00, 0x00});
        PutCode(memory, 30, {0x20, 0x00, 0x00});
        // A distinct LED byte on slot 0 shows that A's LED follows the slot it was given, not its
        // factory slot.
        memory.Bytes(Region::KeyLeds)[0] = 77;
    });
    Connect();
    const KeyboardKeyMap map = device->KeyMap();
    EXPECT_EQ(map.slotOf[kKeyA], 0);
    EXPECT_EQ(map.ledOf[kKeyA], 77);
    EXPECT_EQ(map.slotOf[kEscape], kNoSlot);
    EXPECT_EQ(map.slotOf[kFirstEmptyKey], 9);
    EXPECT_EQ(map.slotOf[kLastEmptyKey], 9);
}

// A fresh search of the edited table would find B's code twice and A's nowhere. The second
// ReadKeyTables still leaves both slotOf and ledOf exactly as learned on the first read.
TEST_F(KeyboardKeyTableTest, RemappedKeysKeepTheSlotsLearnedOnFirstContact) {
    constexpr size_t kKeyB = 89;  // 20 00 05
    Connect();
    const KeyboardKeyMap learned = device->KeyMap();
    ASSERT_NE(learned.slotOf[kKeyA], kNoSlot);
    ASSERT_NE(learned.slotOf[kKeyB], kNoSlot);

    // A now types B: the table holds B's code twice and A's nowhere.
    EditMemory([&](emulator::DeviceMemory& memory) {
        PutCode(memory, learned.slotOf[kKeyA], kDefaultKeyCodes[kKeyB]);
    });
    // This is the same device object read again, not a new connection.
    ASSERT_EQ(device->ReadKeyTables(), protocol::RESULT_OK);
    EXPECT_EQ(device->KeyMap().slotOf, learned.slotOf);
    EXPECT_EQ(device->KeyMap().ledOf, learned.ledOf);
}

// No slot in the factory table holds the empty code 20 00 00, so there is no gap for the empty
// positions to share.
TEST_F(KeyboardKeyTableTest, WithoutAnEmptySlotTheEmptyPositionsHaveNoSlot) {
    Connect();
    EXPECT_EQ(device->KeyMap().slotOf[kFirstEmptyKey], kNoSlot);
}

// A key count of 171 in Info byte 5 makes the read fail. The map stays empty, and the emulator
// reports no bracket left open on the keyboard afterwards.
TEST_F(KeyboardKeyTableTest, KeyCountBeyondAKeyTableReadsNothing) {
    EditMemory([](emulator::DeviceMemory& memory) { memory.Bytes(Region::Info)[5] = 171; });
    // OpenCable alone is used because Connect asserts that ReadKeyTables succeeds.
    OpenCable();
    EXPECT_NE(device->ReadKeyTables(), protocol::RESULT_OK);
    EXPECT_EQ(device->KeyMap().slotOf[kEscape], kNoSlot);
    EXPECT_FALSE(backend->BracketOpen(emulator::Peripheral::Keyboard));
}

// Macro keys: the device stores a macro's place among the used macros, not its library number.
class KeyboardMacroWriteTest : public KeyboardDeviceFixture {
protected:
    // Each Add must report Done, and the library lives in the device's own data folder.
    void AddMacros(int count) {
        profile::MacroLibrary library(device->DataFolder());
        library.Load();
        for (int i = 0; i < count; ++i) ASSERT_EQ(library.Add(), profile::MacroOutcome::Done);
    }
    // Puts a MacroPlay code into a key's current assignment: the library number goes in byte 1 and
    // 1 goes in byte 2. Nothing reaches the device until SetKeyList and WriteCurrentKeyMap.
    void Bind(std::vector<profile::KeyAssignmentPair>& keys, size_t position, uint8_t macro) {
        keys[position].current.code[0] = static_cast<uint8_t>(KeyFunctionType::MacroPlay);
        keys[position].current.code[1] = macro;
        keys[position].current.code[2] = 1;
    }
    // Reads back from emulated memory the code at the slot the current map gives this position.
    KeyCode SlotCode(size_t position) {
        const size_t slot = device->KeyMap().slotOf[position];
        return protocol::KeyCodeAt(Memory().Bytes(Region::KeyTable), slot);
    }
};

// Positions 3, 10 and 12 bind macros 2, 5 and 5. Walking the positions in order gives the used
// list {2, 5}. Each key is then written with its macro's place in that list: macro 2 becomes 0,
// and macro 5 becomes 1 for both keys 10 and 12.
TEST_F(KeyboardMacroWriteTest, UsedMacrosFollowPositionOrderAndKeysCarryTheirPlace) {
    Connect();
    AddMacros(6);
    std::vector<profile::KeyAssignmentPair> keys = device->KeyList();
    ASSERT_EQ(keys.size(), kKeyPositions);
    Bind(keys, 10, 5);
    Bind(keys, 3, 2);
    Bind(keys, 12, 5);
    Bind(keys, kKeyA, 9);  // no macro 9: the key gets its own code back
    device->SetKeyList(keys);
    const emulator::DeviceMemory before = Memory();

    // Macro 5 appears once although two keys use it, and 9 is absent because no such macro exists.
    EXPECT_EQ(device->CollectUsedMacros(), (std::vector<int>{2, 5}));
    ASSERT_EQ(device->WriteCurrentKeyMap(), protocol::RESULT_OK);

    EXPECT_EQ(SlotCode(3), KeyCode::Of(KeyFunctionType::MacroPlay, 0, 1));
    EXPECT_EQ(SlotCode(10), KeyCode::Of(KeyFunctionType::MacroPlay, 1, 1));
    EXPECT_EQ(SlotCode(12), KeyCode::Of(KeyFunctionType::MacroPlay, 1, 1));
    EXPECT_EQ(SlotCode(kKeyA), kDefaultKeyCodes[kKeyA]);
    // Every slot of another key is as it was.
    const emulator::DeviceMemory after = Memory();
    const KeyboardKeyMap map = device->KeyMap();
    const size_t keyCount = after.Bytes(Region::Info)[5];
    // A's slot is not skipped, so this loop also confirms that the key bound to the missing macro
    // kept its old code.
    for (size_t slot = 0; slot < keyCount; ++slot) {
        if (slot == map.slotOf[3] || slot == map.slotOf[10] || slot == map.slotOf[12]) continue;
        EXPECT_EQ(protocol::KeyCodeAt(after.Bytes(Region::KeyTable), slot),
                  protocol::KeyCodeAt(before.Bytes(Region::KeyTable), slot))
            << slot;
    }
}

// Without ReadKeyTables the write reports RESULT_CLOSED, and the emulated memory is left exactly
// as it was.
TEST_F(KeyboardMacroWriteTest, KeyMapIsNotWrittenBeforeTheTablesWereRead) {
    OpenCable();
    device->LoadProfile();
    const emulator::DeviceMemory before = Memory();
    EXPECT_EQ(device->WriteCurrentKeyMap(), protocol::RESULT_CLOSED);
    EXPECT_EQ(Memory(), before);
}

// Info byte 6 set to 0 gives a capacity of 0. The 28-byte image is over by 28 / 4 + 1 = 8, the
// number the result must carry.
TEST_F(KeyboardMacroWriteTest, ImageOverCapacityReportsTheEventsTooManyAndSendsNothing) {
    EditMemory([](emulator::DeviceMemory& memory) { memory.Bytes(Region::Info)[6] = 0; });
    Connect();
    AddMacros(2);
    const emulator::DeviceMemory before = Memory();
    // Two empty macros: 16 + 2 * 2 + 2 * 4 = 28 bytes against a capacity of 0.
    const std::vector<int> used{0, 1};
    EXPECT_EQ(device->WriteMacros(used),
              (MacroWriteResult{MacroWriteResult::Status::OverCapacity, 28 / 4 + 1}));
    EXPECT_EQ(Memory(), before);
}

// The written image begins with 0xAA 0x55, and byte 4 holds the number of macros, one here.
TEST_F(KeyboardMacroWriteTest, MacrosThatFitAreWrittenAndAClosedChannelIsNoSuccess) {
    Connect();
    AddMacros(2);
    const std::vector<int> used{1};
    EXPECT_TRUE(device->WriteMacros(used).Ok());
    const emulator::DeviceMemory memory = Memory();
    const std::span<const uint8_t> image = memory.Bytes(Region::Macros);
    EXPECT_EQ(image[0], 0xAA);
    EXPECT_EQ(image[1], 0x55);
    EXPECT_EQ(image[4], 1);  // one macro

    // Only the open flag is cleared; the link stays attached. WriteMacros must then report
    // ChannelError instead of Ok.
    device->Channel().SetOpen(false);
    EXPECT_EQ(device->WriteMacros(used).status, MacroWriteResult::Status::ChannelError);
}

}  // namespace
}  // namespace vestra::test
