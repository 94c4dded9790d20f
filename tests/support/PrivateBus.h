// SPDX-License-Identifier: GPL-2.0-or-later
// A session bus of the test's own: a dbus-daemon started for the test and ended with it.
#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <functional>

namespace vestra::test {

// For test programs without widgets; one application object per program.
inline QCoreApplication& QtCoreTestApp() {
    static int argc = 1;
    static char name[] = "vestra-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

// Runs the event loop until done() holds or the time is up; returns done().
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

// A call from connection to the program's bus object, the reply awaited with the event loop
// running (the object may live on this same thread).
template <typename... Args>
QDBusMessage CallCompanion(QDBusConnection& connection, const char* method, Args... args) {
    QDBusMessage call = QDBusMessage::createMethodCall("org.vestra.Vestra", "/org/vestra/Vestra",
                                                       "org.vestra.Vestra.Companion1", method);
    call.setArguments({QVariant::fromValue(args)...});
    return connection.call(call, QDBus::BlockWithGui);
}

class PrivateBus {
public:
    // Starts the daemon (the program's application object must exist); Address() is empty (and
    // Error() says why) when it cannot start.
    PrivateBus() {
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        if (!m_daemon.waitForStarted(5000)) {
            m_error = "dbus-daemon does not start (is the dbus package installed?): " +
                      m_daemon.errorString();
            return;
        }
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (m_address.isEmpty()) m_error = "dbus-daemon printed no address";
    }
    ~PrivateBus() {
        for (const QString& name : m_connections) QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& Address() const { return m_address; }
    const QString& Error() const { return m_error; }

    // A new connection to this bus: each is a separate program as the bus sees it.
    QDBusConnection Connect(const QString& name) {
        m_connections.append(name);
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    QStringList m_connections;
};

}  // namespace vestra::test
