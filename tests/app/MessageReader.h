// SPDX-License-Identifier: GPL-2.0-or-later
// Reads and answers every message window that opens while it lives, for the window tests.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <vector>

#include "app/windows/CMsgWnd.h"

namespace vestra::test {

// The windows are modal, so this runs from a timer inside their own event loops.
class MessageReader {
public:
    enum class Answer { Confirm, Cancel };

    explicit MessageReader(Answer answer = Answer::Confirm) {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, answer] {
            auto* window = qobject_cast<app::CMsgWnd*>(QApplication::activeModalWidget());
            if (!window) return;
            auto* text = qobject_cast<QLabel*>(window->FindControl("MessageText"));
            m_texts.push_back(text ? text->text() : QString());
            const char* button = answer == Answer::Confirm ? "confirm_btn" : "cancel_btn";
            if (auto* close = qobject_cast<QAbstractButton*>(window->FindControl(button))) {
                close->click();
            } else {
                window->close();
            }
        });
        m_timer.start(10);
    }
    const std::vector<QString>& Texts() const { return m_texts; }

private:
    QTimer m_timer;
    std::vector<QString> m_texts;
};

}  // namespace vestra::test
