// SPDX-License-Identifier: GPL-2.0-or-later
// The usages the keyboard, mouse, pad and headset report on their notification collection
// (values only, shared with the device emulator).
#pragma once

#include <cstdint>

namespace vestra::protocol {

// The device asks the host to read its settings again.
inline constexpr uint16_t kSyncRequestUsage = 0x0401;
// The mouse reports a button press for the reactive preview (cable only).
inline constexpr uint16_t kReactionUsage = 0x0403;
// High byte of a profile change: 0x10s makes slot s active; 0x11es makes slot s active and
// carries the extra value e (the keyboard's settings byte 18, the mouse's reported DPI stage).
inline constexpr uint8_t kProfileSwitchPage = 0x10;
inline constexpr uint8_t kProfileExtraPage = 0x11;

}  // namespace vestra::protocol
