// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/FileDialogs.h"

#include <QFileDialog>
#include <deque>

namespace vestra::ui {
namespace {

// Used on the UI thread only, like the dialogs themselves.
std::deque<QString>& QueuedAnswers() {
    // A function-local static, so the queue is built on first use.
    static std::deque<QString> answers;
    return answers;
}

}  // namespace

QString AskForFile(QWidget* parent, FileDialogKind kind, const QString& title,
                   const QString& filter, const QString& suggestedName) {
    std::deque<QString>& queued = QueuedAnswers();
    // Queued answers come before any dialog, oldest first. An empty one is returned exactly as a
    // cancelled dialog would be.
    if (!queued.empty()) {
        QString answer = queued.front();
        queued.pop_front();
        return answer;
    }
    return kind == FileDialogKind::Open
               ? QFileDialog::getOpenFileName(parent, title, suggestedName, filter)
               : QFileDialog::getSaveFileName(parent, title, suggestedName, filter);
}

void QueueFileAnswers(const QStringList& answers) {
    // New answers go behind any still unused ones.
    QueuedAnswers().insert(QueuedAnswers().end(), answers.begin(), answers.end());
}

}  // namespace vestra::ui
