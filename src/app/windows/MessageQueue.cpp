// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/windows/MessageQueue.h"

#include <QMetaObject>
#include <algorithm>

#include "app/windows/CMsgWnd.h"

namespace vestra::app {

MessageQueue::MessageQueue(const WindowContext& context, QWidget* owner)
    : QObject(owner), m_context(context), m_owner(owner) {}

void MessageQueue::Post(const QString& text, int dpi) {
    if (std::find(m_waiting.begin(), m_waiting.end(), text) != m_waiting.end()) return;
    m_dpi = dpi;
    m_waiting.push_back(text);
    // The message window is modal: opened from inside a control's notification it would run
    // its own event loop in the middle of the edit that failed.
    if (!m_showing && m_waiting.size() == 1) {
        QMetaObject::invokeMethod(this, &MessageQueue::ShowWaiting, Qt::QueuedConnection);
    }
}

void MessageQueue::ShowWaiting() {
    if (m_showing) return;
    m_showing = true;
    // Messages posted while one is on screen are shown after it, by this loop.
    while (!m_waiting.empty()) {
        CMsgWnd::ShowMessage(m_context, m_owner, QString(), m_waiting.front(), m_dpi,
                             TextKind::Literal, ButtonMode::Confirm);
        m_waiting.pop_front();
    }
    m_showing = false;
}

}  // namespace vestra::app
