// SPDX-License-Identifier: GPL-2.0-or-later
// The program's devices on the session D-Bus: vestractl (and other programs of the same user)
// have their device commands carried out by the running program, which holds the devices.
#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>

#include "bus/CommandHost.h"

namespace vestra::bus {

class CommandService : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    static constexpr const char* kServiceName = "org.vestra.Vestra";
    static constexpr const char* kObjectPath = "/org/vestra/Vestra/devices";
    static constexpr const char* kInterfaceName = "org.vestra.Vestra.Devices1";
    static constexpr const char* kOtherDevicesError = "org.vestra.Vestra.Error.OtherDevices";
    static constexpr int kMaxWords = 64;
    static constexpr int kMaxWordBytes = 4096;

    explicit CommandService(CommandHost& host,
                            QDBusConnection connection = QDBusConnection::sessionBus());
    ~CommandService() override;

    // Publishes the object on a connection that already holds the service name (the companion
    // bus takes it). False when there is no bus or the path is taken.
    bool Start();
    void Stop();

    // The D-Bus members (org.vestra.Vestra.Devices1.xml); errors go back as D-Bus errors.
public slots:
    int RunCommand(const QStringList& words, const QString& folder, QByteArray& output,
                   QByteArray& errors, QByteArray& trace);

private:
    // Only the program's own user may use its devices.
    bool CallerIsOwnUser();
    // An error reply to a D-Bus caller (a direct call gets the zero results only).
    void Refuse(const QString& name, const QString& why);

    CommandHost& m_host;
    QDBusConnection m_connection;
    bool m_started = false;
};

}  // namespace vestra::bus
