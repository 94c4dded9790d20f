// A session bus of the test's own: a dbus-daemon started for the test and ended with it.
#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <functional>

namespace vestra::test {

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

class PrivateBus {
public:
    // Starts the daemon; Address() is empty (and Error() says why) when it cannot start.
    PrivateBus() {
        QtCoreTestApp();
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
