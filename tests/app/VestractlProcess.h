// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the built vestractl beside a window test, as another program would.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>

namespace vestra::test {

struct CommandRun {
    int exitCode = -1;
    std::string out;
};

// vestractl in env (this process's environment when empty), its output and error together.
inline CommandRun RunVestractl(
    const QStringList& arguments,
    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(VESTRACTL_PATH, arguments);
    if (!process.waitForFinished(30000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAll().toStdString()};
}

}  // namespace vestra::test
