// SPDX-License-Identifier: GPL-2.0-or-later
// Hears the computer go to sleep and wake up (logind on the system bus), and holds a delay
// inhibitor so that the program is heard out before the computer sleeps.
#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

namespace vestra::bus {

class SleepWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kLogindService = "org.freedesktop.login1";
    static constexpr const char* kLogindPath = "/org/freedesktop/login1";
    static constexpr const char* kLogindInterface = "org.freedesktop.login1.Manager";

    explicit SleepWatcher(QDBusConnection connection = QDBusConnection::systemBus());

    // Listens for sleep and takes the inhibitor. False (and the program never hears of sleep)
    // without a system bus.
    bool Start();
    // False between Suspending and Resumed.
    bool IsAwake() const { return m_awake; }
    // Whether this program currently delays sleep.
    bool HoldsInhibitor() const { return m_inhibitor.isValid(); }

signals:
    // The computer is about to sleep; the sleep waits until the handlers have returned.
    void Suspending();
    void Resumed();

private slots:
    void OnPrepareForSleep(bool sleeping);

private:
    // Asks logind for a delay inhibitor; the answer comes later.
    void TakeInhibitor();

    QDBusConnection m_connection;
    QDBusUnixFileDescriptor m_inhibitor;  // closing it lets a delayed sleep go ahead
    bool m_awake = true;
};

}  // namespace vestra::bus
