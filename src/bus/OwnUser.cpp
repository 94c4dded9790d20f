// SPDX-License-Identifier: GPL-2.0-or-later
#include "bus/OwnUser.h"

#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace vestra::bus {

bool IsFromOwnUser(QDBusConnection& connection, const QDBusMessage& call) {
    // The bus reports the user id that owns the sender's connection; when it cannot, the reply is
    // invalid and the call counts as another user's.
    const QDBusReply<uint> uid = connection.interface()->serviceUid(call.service());
    return uid.isValid() && uid.value() == ::getuid();
}

}  // namespace vestra::bus
