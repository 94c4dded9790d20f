// SPDX-License-Identifier: GPL-2.0-or-later
// Holds a device's configuration bracket open for one scope: the device applies the writes made
// inside it when the bracket ends, so it ends on every way out of the scope.
#pragma once

#include "device/protocol/DeviceChannel.h"

namespace vestra::protocol {

class ConfigBracket {
public:
    // Begins the bracket when the channel is open; a closed channel gets neither end.
    explicit ConfigBracket(DeviceChannel& channel) : m_channel(channel), m_begun(channel.IsOpen()) {
        if (m_begun) m_channel.BeginConfig();
    }
    ~ConfigBracket() {
        if (m_begun) m_channel.EndConfig();
    }
    ConfigBracket(const ConfigBracket&) = delete;
    ConfigBracket& operator=(const ConfigBracket&) = delete;

private:
    DeviceChannel& m_channel;
    const bool m_begun;
};

}  // namespace vestra::protocol
