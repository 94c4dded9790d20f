// SPDX-License-Identifier: GPL-2.0-or-later
// Runs a window script against the live main window: each step on its own turn of the event
// loop, so the steps go on inside the loop of a modal window that a step opened.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <span>

#include "app/UiScript.h"

class QWidget;

namespace vestra::app {

class CMainWnd;

class UiScriptRunner : public QObject {
    Q_OBJECT
public:
    // The verbs of the table below, for ParseUiScript.
    static std::span<const UiVerbShape> Verbs();

    UiScriptRunner(CMainWnd& window, UiScript script, QObject* parent = nullptr);

    // The first step runs on the next turn of the event loop.
    void Start();
    bool IsFinished() const { return m_finished; }
    // 0 when the script ran to its end or to "quit", 1 when a step failed.
    int ExitCode() const { return m_exitCode; }
    // "line N: ..." of the step that failed; empty otherwise.
    QString Error() const { return m_error; }

    // Finds a control by name as a step does: in the modal window, the other open windows, the
    // current device page, then the rest of the main window; a shown match before a hidden one.
    QWidget* FindControl(const QString& name) const;

signals:
    void Finished(int exitCode);

private:
    // A step's work: an empty answer when it passed, otherwise why it failed.
    using Handler = QString (UiScriptRunner::*)(const QStringList& operands);
    struct Verb {
        UiVerbShape shape;
        Handler run;
    };
    static const Verb kVerbs[];

    void RunNext();
    void Finish(int exitCode, const QString& error);

    QString Tab(const QStringList& operands);
    QString Click(const QStringList& operands);
    QString Set(const QStringList& operands);
    QString Key(const QStringList& operands);
    QString Record(const QStringList& operands);
    QString Button(const QStringList& operands);
    QString Wait(const QStringList& operands);
    QString Expect(const QStringList& operands);
    QString Shot(const QStringList& operands);
    QString File(const QStringList& operands);
    QString Quit(const QStringList& operands);

    QPointer<CMainWnd> m_window;
    UiScript m_script;
    size_t m_next = 0;
    QTimer m_stepTimer;
    bool m_finished = false;
    int m_exitCode = 0;
    QString m_error;
};

}  // namespace vestra::app
