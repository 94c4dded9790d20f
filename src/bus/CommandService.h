// SPDX-License-Identifier: GPL-2.0-or-later
// The program's devices on the session D-Bus: vestractl (and other programs of the same user)
// have their device commands carried out by the running program, which holds the devices; each
// connected device is an object of its own below this one, which manages them.
#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <vector>

#include "bus/CommandHost.h"
#include "bus/DeviceState.h"

namespace vestra::bus {

class DeviceObject;

// What org.freedesktop.DBus.ObjectManager carries: properties by interface, by object.
using InterfaceProperties = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceProperties>;

class CommandService : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    static constexpr const char* kServiceName = "org.vestra.Vestra";
    static constexpr const char* kObjectPath = "/org/vestra/Vestra/devices";
    static constexpr const char* kInterfaceName = "org.vestra.Vestra.Devices1";
    static constexpr const char* kOtherDevicesError = bus::kOtherDevicesError;
    static constexpr int kMaxWords = 64;
    static constexpr int kMaxWordBytes = 4096;

    explicit CommandService(CommandHost& host,
                            QDBusConnection connection = QDBusConnection::sessionBus());
    ~CommandService() override;

    // Publishes the object on a connection that already holds the service name (the companion
    // bus takes it). False when there is no bus or the path is taken.
    bool Start();
    void Stop();
    bool IsStarted() const { return m_started; }

    // The devices connected now: objects come for new ones (InterfacesAdded), go for those
    // missing (InterfacesRemoved), and the others announce what changed. Kept until Start.
    void SetDevices(const std::vector<DeviceState>& devices);

    // The D-Bus members (org.vestra.Vestra.Devices1.xml and the object manager); errors go
    // back as D-Bus errors.
public slots:
    int RunCommand(const QStringList& words, const QString& folder, QByteArray& output,
                   QByteArray& errors, QByteArray& trace);
    ManagedObjects GetManagedObjects();

private:
    // Only the program's own user may use its devices.
    bool CallerIsOwnUser();
    // An error reply to a D-Bus caller (a direct call gets the zero results only).
    void Refuse(const QString& name, const QString& why);
    void PublishDevices();
    void Announce(const char* signal, const QString& path, const QVariant& what);

    CommandHost& m_host;
    QDBusConnection m_connection;
    bool m_started = false;
    std::vector<DeviceState> m_states;
    std::vector<std::unique_ptr<DeviceObject>> m_devices;
};

}  // namespace vestra::bus
