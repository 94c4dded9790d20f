// SPDX-License-Identifier: GPL-2.0-or-later
// A profile change the device reports on its notification collection, decoded from the usage.
#pragma once

#include <cstdint>
#include <optional>

#include "device/protocol/NotificationUsage.h"

namespace vestra::protocol {

struct ProfileNotification {
    uint8_t slot = 0;              // the slot the device made active
    std::optional<uint8_t> extra;  // 0x11es only: the extra value e
};

// The profile change of a usage; empty for any other usage.
inline std::optional<ProfileNotification> DecodeProfileNotification(uint16_t usage) {
    const uint8_t page = static_cast<uint8_t>(usage >> 8);
    if (page != kProfileSwitchPage && page != kProfileExtraPage) return std::nullopt;
    ProfileNotification change;
    change.slot = static_cast<uint8_t>(usage & 0x0F);
    if (page == kProfileExtraPage) change.extra = static_cast<uint8_t>((usage >> 4) & 0x0F);
    return change;
}

}  // namespace vestra::protocol
