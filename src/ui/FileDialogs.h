// SPDX-License-Identifier: GPL-2.0-or-later
// Asks the user for a file to open or save through Qt's file dialog; window automation and tests
// answer in the dialog's place.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vestra::ui {

enum class FileDialogKind { Open, Save };

// The chosen file, or empty when the user cancelled. filter is in Qt's form, for example
// "Macro files (*.mac)"; suggestedName is where a save dialog starts.
QString AskForFile(QWidget* parent, FileDialogKind kind, const QString& title,
                   const QString& filter, const QString& suggestedName = {});

// The next AskForFile calls take these answers in order instead of showing a dialog; an empty
// answer is a cancel. Dialogs show again once the answers are used up.
void QueueFileAnswers(const QStringList& answers);

}  // namespace vestra::ui
