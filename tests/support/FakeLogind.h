// SPDX-License-Identifier: GPL-2.0-or-later
// logind as the program meets it, on a test's private bus: hands out delay inhibitors (pipes
// whose far end shows when they are let go) and announces sleep and wake-up.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <mutex>
#include <vector>

namespace vestra::test {

class FakeLogind : public QDBusVirtualObject {
public:
    static constexpr const char* kService = "org.freedesktop.login1";
    static constexpr const char* kPath = "/org/freedesktop/login1";
    static constexpr const char* kInterface = "org.freedesktop.login1.Manager";

    explicit FakeLogind(QDBusConnection connection) : m_connection(connection) {
        m_registered = m_connection.registerVirtualObject(kPath, this) &&
                       m_connection.registerService(kService);
    }
    ~FakeLogind() override {
        m_connection.unregisterService(kService);
        m_connection.unregisterObject(kPath);
        for (int fd : m_farEnds) close(fd);
    }
    FakeLogind(const FakeLogind&) = delete;
    FakeLogind& operator=(const FakeLogind&) = delete;

    bool IsRegistered() const { return m_registered; }

    void PrepareForSleep(bool sleeping) {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, "PrepareForSleep");
        signal << sleeping;
        m_connection.send(signal);
    }

    int InhibitorsGiven() const {
        std::lock_guard lock(m_lock);
        return static_cast<int>(m_farEnds.size());
    }
    // Inhibitors whose holder has not closed them yet.
    int InhibitorsHeld() const {
        std::lock_guard lock(m_lock);
        int held = 0;
        for (int fd : m_farEnds) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 0) == 0) ++held;  // no hang-up: the other end is still open
        }
        return held;
    }

    QString introspect(const QString& /*path*/) const override { return {}; }
    // Called on the bus's own thread.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != "Inhibit") return false;
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return false;
        const QDBusUnixFileDescriptor handed(ends[1]);  // a copy goes out
        close(ends[1]);
        {
            std::lock_guard lock(m_lock);
            m_farEnds.push_back(ends[0]);
        }
        connection.send(message.createReply(QVariant::fromValue(handed)));
        return true;
    }

private:
    QDBusConnection m_connection;
    bool m_registered = false;
    mutable std::mutex m_lock;
    std::vector<int> m_farEnds;
};

}  // namespace vestra::test
