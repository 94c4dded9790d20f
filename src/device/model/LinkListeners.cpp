// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/LinkListeners.h"

namespace vestra::model {

bool LinkListeners::Start(protocol::Link link, const std::string& path,
                          NotificationListener::Handler handler) {
    NotificationListener& listener = Listener(link);
    // The listener is stopped first, so a restart on the same link does not leave it running on
    // its old handle.
    listener.Stop();
    hid::HidInterface* hid = m_channel.OpenListenHandle(link, path);
    // When the handle cannot be opened, the listener stays stopped.
    if (!hid) return false;
    listener.Start(*hid, std::move(handler));
    return true;
}

void LinkListeners::StopAll() {
    m_cable.Stop();
    m_receiver.Stop();
    // Both listeners are stopped before their handles are closed, so neither is left reading a
    // closed handle.
    m_channel.CloseListenHandles();
}

}  // namespace vestra::model
