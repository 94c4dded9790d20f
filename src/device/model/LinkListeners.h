// SPDX-License-Identifier: GPL-2.0-or-later
// A keyboard's or mouse's notification listeners, one per link, on the handles of its listen
// channel.
#pragma once

#include <string>

#include "device/model/NotificationListener.h"
#include "device/protocol/DeviceChannel.h"
#include "device/protocol/Link.h"

namespace vestra::model {

class LinkListeners {
public:
    explicit LinkListeners(protocol::DeviceChannel& listenChannel) : m_channel(listenChannel) {}
    ~LinkListeners() { StopAll(); }
    LinkListeners(const LinkListeners&) = delete;
    LinkListeners& operator=(const LinkListeners&) = delete;

    // Opens path on the link's handle (the cable's under the I/O lock, the receiver's under the
    // receiver listen lock) and listens on it; false when it cannot be opened.
    bool Start(protocol::Link link, const std::string& path, NotificationListener::Handler handler);
    // Stops both listeners and closes their handles.
    void StopAll();
    bool IsListening(protocol::Link link) const { return Listener(link).IsRunning(); }

private:
    NotificationListener& Listener(protocol::Link link) {
        return link == protocol::Link::Receiver ? m_receiver : m_cable;
    }
    const NotificationListener& Listener(protocol::Link link) const {
        return link == protocol::Link::Receiver ? m_receiver : m_cable;
    }

    protocol::DeviceChannel& m_channel;
    NotificationListener m_cable;
    NotificationListener m_receiver;
};

}  // namespace vestra::model
