// SPDX-License-Identifier: GPL-2.0-or-later
// Whether a bus call comes from the user this program runs as: only that user may use its
// devices.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>

namespace vestra::bus {

// False also when the bus cannot say who sent the call.
bool IsFromOwnUser(QDBusConnection& connection, const QDBusMessage& call);

// The refusal other users get.
inline constexpr const char* kOtherUserRefusal =
    "only the user who runs vestra can use its devices";

}  // namespace vestra::bus
