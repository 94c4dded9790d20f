// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse's key table, macro and bullet-pattern writes against the emulated mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MouseDeviceFixture.h"
#include "device/protocol/ByteOrder.h"
#include "profile/BulletPattern.h"
#include "profile/JsonFile.h"
#include "profile/MacroLibrary.h"

namespace vestra::test {
using namespace vestra::model;
namespace {

using emulator::Region;
using protocol::KeyFunctionType;

// Adds helpers that build a macro library in the device's data folder, bind keys by editing the
// device's own key list, and read the raw key table and macro region back from the emulated mouse.
class MouseKeyMapTest : public MouseDeviceFixture {
protected:
    // A library of count macros; macro i has events[i] events (1 when not given).
    void MakeMacros(int count, const std::vector<size_t>& events = {}) {
        // The library works on the device's data folder, so CollectUsedMacros and WriteMacros see
        // the macros added here.
        profile::MacroLibrary library(device->DataFolder());
        for (int i = 0; i < count; ++i) {
            // SaveEvents below addresses the macro by the loop index, which holds only while the
            // folder starts with no macros, so that the i-th Add creates macro i.
            ASSERT_EQ(library.Add(), profile::MacroOutcome::Done);
            const size_t n = static_cast<size_t>(i) < events.size() ? events[i] : 1;
            // Every event is the same Down event; the tests depend only on how many there are,
            // which sets the macro's size in the image.
            std::vector<profile::MacroEvent> list(
                n, profile::MacroEvent{profile::MacroEvent::Action::Down, 4, 10, 5});
            ASSERT_EQ(library.SaveEvents(i, list), profile::MacroOutcome::Done);
        }
    }
    // Reads the whole list, changes one key and hands the whole list back. Byte 0 is the function
    // type, byte 1 the macro number and byte 2 the repeat count for MacroRepeat.
    void Bind(size_t key, KeyFunctionType type, uint8_t value1, uint8_t value2 = 0) {
        std::vector<profile::KeyAssignmentPair> keys = device->KeyList();
        keys[key].current.code[0] = static_cast<uint8_t>(type);
        keys[key].current.code[1] = value1;
        keys[key].current.code[2] = value2;
        device->SetKeyList(keys);
    }
    // Indexed by slot in the mouse's table, not by key; the slot map can place a key elsewhere, as
    // forward (key 3) in slot 4.
    protocol::KeyCode SlotCode(size_t slot) const {
        return protocol::KeyCodeAt(Memory().Bytes(Region::KeyTable), slot);
    }
    // True only if every byte of the macro region is zero, which lets the tests show that a
    // refused write stored nothing.
    bool MacroMemoryEmpty() const {
        const emulator::DeviceMemory memory = Memory();
        for (uint8_t byte : memory.Bytes(Region::Macros)) {
            if (byte != 0) return false;
        }
        return true;
    }
};

// Six macros with event counts 1, 1, 3, 1, 1, 2. Macro 5 is bound twice and macro 2 once, so the
// used list holds each macro once, in order of first use.
TEST_F(MouseKeyMapTest, MacrosAreRenumberedInOrderOfFirstUse) {
    Connect();
    MakeMacros(6, {1, 1, 3, 1, 1, 2});
    Bind(1, KeyFunctionType::MacroPlay, 5);       // right: macro 5
    Bind(2, KeyFunctionType::MacroPlay, 5);       // middle: macro 5 again
    Bind(3, KeyFunctionType::MacroRepeat, 2, 4);  // forward: macro 2, four times

    const std::vector<int> used = device->CollectUsedMacros();
    EXPECT_EQ(used, (std::vector<int>{5, 2}));
    // The key map is written after the macros, so that the keys use the new numbers: macro 5
    // becomes 0 and macro 2 becomes 1.
    ASSERT_TRUE(device->WriteMacros(used).Ok());
    ASSERT_EQ(device->WriteCurrentKeyMap(), protocol::RESULT_OK);

    // Type 0x70 with macro 0 plays the renumbered macro 5; 0x71 with 1 and 4 repeats the
    // renumbered macro 2 four times.
    EXPECT_EQ(SlotCode(1), (protocol::KeyCode{0x70, 0, 0}));
    EXPECT_EQ(SlotCode(2), (protocol::KeyCode{0x70, 0, 0}));
    EXPECT_EQ(SlotCode(4), (protocol::KeyCode{0x71, 1, 4}));     // forward sits in slot 4
    EXPECT_EQ(SlotCode(0), (protocol::KeyCode{0x10, 0x01, 0}));  // others as they were
    // The image: macro 5 (2 events) then macro 2 (3 events).
    const emulator::DeviceMemory memory = Memory();
    const std::span<const uint8_t> macros = memory.Bytes(Region::Macros);
    // Two macros in the image.
    EXPECT_EQ(protocol::LoadLe16(&macros[4]), 2);
    // The image length: 16 header bytes, 2 bytes per macro (4), then each macro's 4 bytes plus 4
    // per event, 4 + 8 for macro 5 and 4 + 12 for macro 2, 48 in all.
    EXPECT_EQ(protocol::LoadLe16(&macros[2]), 16 + 4 + (4 + 8) + (4 + 12));
    // Byte 20 follows the 16-byte header and the two 2-byte entries and holds the first macro's
    // event count, 2 for macro 5.
    EXPECT_EQ(protocol::LoadLe16(&macros[20]), 2);
    // The key list in the profile keeps the library's numbers.
    EXPECT_EQ(device->KeyList()[1].current.code[1], 5);
}

// A single macro of 251 events is refused, and the result reports that count.
TEST_F(MouseKeyMapTest, MacroOver250EventsIsRefusedWithItsCount) {
    Connect();
    MakeMacros(1, {251});
    Bind(1, KeyFunctionType::MacroPlay, 0);
    // The key table is taken before the write, to show that a refused macro write leaves it
    // unchanged as well.
    const std::string keyTable = Memory().ToJson()["KeyTable"].asString();
    EXPECT_EQ(device->WriteMacros(device->CollectUsedMacros()),
              (MacroWriteResult{MacroWriteResult::Status::OverCapacity, 251}));
    EXPECT_TRUE(MacroMemoryEmpty());
    EXPECT_EQ(Memory().ToJson()["KeyTable"].asString(), keyTable);
}

// The macro capacity is read during Connect, so the info byte is edited before it.
TEST_F(MouseKeyMapTest, ImageBeyondTheMacroMemoryIsRefusedWithItsSize) {
    EditMemory([](emulator::DeviceMemory& memory) {
        memory.Bytes(Region::Info)[6] = 1;  // 128 bytes of macro memory
    });
    Connect();
    MakeMacros(1, {40});
    Bind(0, KeyFunctionType::MacroPlay, 0);
    // The one-macro image would be 16 + 2 + 4 + 40 × 4 = 182 bytes, which is more than 128, and
    // the result reports those 182 bytes.
    EXPECT_EQ(device->WriteMacros(device->CollectUsedMacros()),
              (MacroWriteResult{MacroWriteResult::Status::OverCapacity, 16 + 2 + 4 + 40 * 4}));
    EXPECT_TRUE(MacroMemoryEmpty());
}

// With five buttons reported, keys 0–4 keep slots (back, key 4, in slot 3) and every later key has
// none.
TEST_F(MouseKeyMapTest, KeysWithoutASlotAreNeitherWrittenNorCounted) {
    EditMemory([](emulator::DeviceMemory& memory) {
        memory.Bytes(Region::Info)[5] = 5;  // only the five buttons
    });
    Connect();
    EXPECT_EQ(device->SlotMap()[4], 3);
    for (size_t key = 5; key < kMouseKeyCount; ++key) {
        EXPECT_EQ(device->SlotMap()[key], kMouseNoSlot) << key;
    }
    MakeMacros(2);
    // A macro bound only to a key without a slot is not counted as used and is not written.
    Bind(7, KeyFunctionType::MacroPlay, 1);  // DPI cycle: no slot
    EXPECT_TRUE(device->CollectUsedMacros().empty());
    const std::string before = Memory().ToJson()["KeyTable"].asString();
    ASSERT_EQ(device->WriteCurrentKeyMap(), protocol::RESULT_OK);
    EXPECT_EQ(Memory().ToJson()["KeyTable"].asString(), before);
}

// Only macros 0 and 1 exist; key 0 names macro 9.
TEST_F(MouseKeyMapTest, KeysOfMacrosThatNoLongerExistGetTheirDefault) {
    Connect();
    MakeMacros(2);
    Bind(0, KeyFunctionType::MacroPlay, 9);
    Bind(1, KeyFunctionType::MacroPlay, 1);
    // Written with its default, without changing the list.
    ASSERT_EQ(device->WriteCurrentKeyMap(), protocol::RESULT_OK);
    // Key 0 goes out with its default code while its MacroPlay entry stays in the list.
    EXPECT_EQ(SlotCode(0), (protocol::KeyCode{0x10, 0x01, 0}));
    EXPECT_EQ(device->KeyList()[0].current.code[0],
              static_cast<uint8_t>(KeyFunctionType::MacroPlay));

    // ValidateMacroKeys returns true when it changed a key: key 0 falls back to its default and
    // key 1 keeps its existing macro 1. A second call finds nothing to change and returns false.
    EXPECT_TRUE(device->ValidateMacroKeys());
    EXPECT_EQ(device->KeyList()[0].current.code[0], 0x10);
    EXPECT_EQ(device->KeyList()[1].current.code[1], 1);
    EXPECT_FALSE(device->ValidateMacroKeys());
}

// Without Connect the key table was never read from the mouse, so writing the map is refused with
// RESULT_CLOSED and the mouse's table stays as it was.
TEST_F(MouseKeyMapTest, KeyMapIsNotWrittenBeforeTheTableWasRead) {
    OpenCable();
    device->LoadProfile();
    const std::string before = Memory().ToJson()["KeyTable"].asString();
    EXPECT_EQ(device->WriteCurrentKeyMap(), protocol::RESULT_CLOSED);
    EXPECT_EQ(Memory().ToJson()["KeyTable"].asString(), before);
}

TEST_F(MouseKeyMapTest, ShootPatternsAreRestoredEncodedAndSent) {
    Connect();
    // No pattern files yet: the factory copies are taken.
    ASSERT_EQ(device->WriteShootPatterns(), protocol::RESULT_OK) << device->ShootImageError();
    const emulator::DeviceMemory memory = Memory();
    const std::span<const uint8_t> shoot = memory.Bytes(Region::Shoot);
    EXPECT_EQ(shoot[0], 0xAA);
    EXPECT_EQ(shoot[1], 0x55);
    EXPECT_EQ(protocol::LoadLe16(&shoot[2]), 16 + 8 + 4 * (4 + 180 * 4));
    EXPECT_EQ(protocol::LoadLe16(&shoot[4]), 4);
    // Gun 0, bullet 0: left down (type 1 | 0x80, button 1, 10 ms).
    const size_t gun0 = protocol::LoadLe16(&shoot[16]);
    EXPECT_EQ(protocol::LoadLe16(&shoot[gun0]), 180);
    EXPECT_EQ(protocol::LoadLe16(&shoot[gun0 + 4]), 10);
    EXPECT_EQ(shoot[gun0 + 6], 0x81);
    EXPECT_EQ(shoot[gun0 + 7], 1);
    // The write closes the bracket it opened on the mouse.
    EXPECT_FALSE(backend->BracketOpen(emulator::Peripheral::Mouse));
}

TEST_F(MouseKeyMapTest, PatternWithAnUnencodableEventSendsNothing) {
    Connect();
    ASSERT_EQ(device->WriteShootPatterns(), protocol::RESULT_OK);
    const std::string before = Memory().ToJson()["Shoot"].asString();
    // The earlier write left gun 1's pattern file in the data folder, and it is edited here.
    const std::filesystem::path file = device->DataFolder() / profile::BulletPattern::FileName(1);
    Json::Value document = profile::JsonFile::Read(file);
    // 300 does not fit in the event's one-byte button field.
    document["Events"][2]["Button"] = 300;
    ASSERT_EQ(profile::JsonFile::Write(file, document), profile::JsonFile::WriteResult::Ok);
    // One event that cannot be encoded fails the whole write: the error names the file and the
    // shoot region keeps the previous image.
    EXPECT_EQ(device->WriteShootPatterns(), protocol::RESULT_WRITE_FAILED);
    EXPECT_NE(device->ShootImageError().find("ShootData_1.Shoot"), std::string::npos);
    EXPECT_EQ(Memory().ToJson()["Shoot"].asString(), before);
}

TEST_F(MouseKeyMapTest, SkippedEventsAreSentAsZeros) {
    Connect();
    const std::filesystem::path folder = device->DataFolder();
    // Each gun gets an empty event list, so gun 0 holds nothing but the bullet saved below.
    for (int gun = 0; gun < profile::BulletPattern::kGunCount; ++gun) {
        Json::Value document(Json::objectValue);
        document["Events"] = Json::Value(Json::arrayValue);
        ASSERT_EQ(
            profile::JsonFile::Write(folder / profile::BulletPattern::FileName(gun), document),
            profile::JsonFile::WriteResult::Ok);
    }
    // Bullet 1 of gun 0 alone: events 0-5 are null.
    ASSERT_EQ(profile::BulletPattern::SaveBullet(folder / profile::BulletPattern::FileName(0), 1,
                                                 profile::Bullet{3, 4, 60, true, false}),
              profile::JsonFile::WriteResult::Ok);
    ASSERT_EQ(device->WriteShootPatterns(), protocol::RESULT_OK) << device->ShootImageError();
    const emulator::DeviceMemory memory = Memory();
    const std::span<const uint8_t> shoot = memory.Bytes(Region::Shoot);
    const size_t gun0 = protocol::LoadLe16(&shoot[16]);
    // Twelve events; the first six are the null ones ahead of bullet 1, and each is sent as four
    // zero bytes.
    EXPECT_EQ(protocol::LoadLe16(&shoot[gun0]), 12);
    for (size_t i = 0; i < 6 * 4; ++i) EXPECT_EQ(shoot[gun0 + 4 + i], 0) << i;
    // Event 8: horizontal move to the left by 3, 5 ms.
    const size_t event8 = gun0 + 4 + 8 * 4;
    // Each event is 4 bytes after the gun's 4-byte header, so event 8 starts at +36: time 5, type
    // 0x84, value 3.
    EXPECT_EQ(protocol::LoadLe16(&shoot[event8]), 5);
    EXPECT_EQ(shoot[event8 + 2], 0x84);
    EXPECT_EQ(shoot[event8 + 3], 3);
}

}  // namespace
}  // namespace vestra::test
