// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "emulator/DeviceMemory.h"

namespace vestra::emulator {
namespace {

// Two programs began from the same memory and each wrote some bytes: the merge holds both, and
// where both wrote the same byte, ours.
TEST(DeviceMemory, MergeKeepsTheBytesEachSideChanged) {
    const DeviceMemory base = DeviceMemory::Factory(Peripheral::Keyboard);
    DeviceMemory ours = base;
    DeviceMemory theirs = base;
    ours.Bytes(Region::KeyTable)[3] = 0x11;
    ours.Bytes(Region::Settings)[1] ^= 0xFF;
    ours.SetHostLightControl(!base.HostLightControl());
    theirs.Bytes(Region::KeyTable)[4] = 0x22;
    theirs.Bytes(Region::KeyTable)[3] = 0x33;
    theirs.Bytes(Region::Macros)[0] = 0x44;

    const DeviceMemory merged = DeviceMemory::MergeChanges(base, ours, theirs);
    EXPECT_EQ(merged.Bytes(Region::KeyTable)[3], 0x11);
    EXPECT_EQ(merged.Bytes(Region::KeyTable)[4], 0x22);
    EXPECT_EQ(merged.Bytes(Region::Macros)[0], 0x44);
    EXPECT_EQ(merged.Bytes(Region::Settings)[1], ours.Bytes(Region::Settings)[1]);
    EXPECT_EQ(merged.HostLightControl(), ours.HostLightControl());
    // Nothing changed here: theirs whole.
    EXPECT_EQ(DeviceMemory::MergeChanges(base, base, theirs), theirs);
}

}  // namespace
}  // namespace vestra::emulator
