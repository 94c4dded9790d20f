// SPDX-License-Identifier: GPL-2.0-or-later
// Shows the messages that come in while the program runs, one message window at a time.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <deque>

#include "app/windows/WindowContext.h"

namespace vestra::app {

class MessageQueue : public QObject {
public:
    // context's resources and language must outlive the queue.
    MessageQueue(const WindowContext& context, QWidget* owner);

    // Shows text (as given) in the message window once the current event is handled, after the
    // messages before it. A text already waiting or on screen is not queued again, so a failure
    // repeated while its message shows is reported once.
    void Post(const QString& text, int dpi);

private:
    void ShowWaiting();

    WindowContext m_context;
    QPointer<QWidget> m_owner;
    std::deque<QString> m_waiting;  // the front one is on screen while m_showing
    bool m_showing = false;
    int m_dpi = 0;
};

}  // namespace vestra::app
