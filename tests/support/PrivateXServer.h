// SPDX-License-Identifier: GPL-2.0-or-later
// An X server of the test's own: an Xvfb started for the test and ended with it.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace vestra::test {

class PrivateXServer {
public:
    static bool IsInstalled() { return !QStandardPaths::findExecutable("Xvfb").isEmpty(); }

    // Name() is empty (and Error() says why) when the server cannot start.
    PrivateXServer() {
        // -displayfd: the server picks a free display number and writes it once it listens.
        m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp",
                                "-noreset"});
        if (!m_server.waitForStarted(5000)) {
            m_error = "Xvfb does not start: " + m_server.errorString();
            return;
        }
        while (!m_server.canReadLine() && m_server.waitForReadyRead(10000)) {
        }
        const QString number = QString::fromUtf8(m_server.readLine()).trimmed();
        if (number.isEmpty()) {
            m_error = "Xvfb printed no display number: " +
                      QString::fromLocal8Bit(m_server.readAllStandardError());
        } else {
            m_name = ":" + number;
        }
    }
    ~PrivateXServer() {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) m_server.kill();
        m_server.waitForFinished(5000);
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const QString& Name() const { return m_name; }
    const QString& Error() const { return m_error; }

private:
    QProcess m_server;
    QString m_name;
    QString m_error;
};

}  // namespace vestra::test
