// SPDX-License-Identifier: GPL-2.0-or-later
#include "bus/CommandService.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <algorithm>
#include <optional>
#include <utility>

#include "bus/DeviceObject.h"
#include "bus/OwnUser.h"
#include "devices1adaptor.h"
#include "objectmanageradaptor.h"

namespace vestra::bus {
namespace {

constexpr const char* kObjectManagerInterface = "org.freedesktop.DBus.ObjectManager";

}  // namespace

CommandService::CommandService(CommandHost& host, QDBusConnection connection)
    : m_host(host), m_connection(std::move(connection)) {
    // The types are registered before the adaptors are created, because the adaptors marshal these
    // maps.
    qDBusRegisterMetaType<InterfaceProperties>();
    qDBusRegisterMetaType<ManagedObjects>();
    // The adaptors are children of this object, so they go when it is destroyed.
    new Devices1Adaptor(this);
    new ObjectManagerAdaptor(this);
}

CommandService::~CommandService() {
    Stop();
}

bool CommandService::Start() {
    // Start can be called again; once started it only answers true.
    if (m_started) return true;
    if (!m_connection.isConnected()) return false;
    m_started = m_connection.registerObject(kObjectPath, this);
    // Devices given to SetDevices before Start are published now.
    if (m_started) PublishDevices();
    return m_started;
}

void CommandService::Stop() {
    if (!m_started) return;
    // Devices removed here send no InterfacesRemoved signal.
    m_devices.clear();
    m_connection.unregisterObject(kObjectPath);
    m_started = false;
}

void CommandService::SetDevices(const std::vector<DeviceState>& devices) {
    // The states are kept while stopped, so that Start can publish them.
    m_states = devices;
    if (m_started) PublishDevices();
}

void CommandService::Announce(const char* signal, const QString& path, const QVariant& what) {
    QDBusMessage message = QDBusMessage::createSignal(kObjectPath, kObjectManagerInterface, signal);
    message << QVariant::fromValue(QDBusObjectPath(path)) << what;
    m_connection.send(message);
}

void CommandService::PublishDevices() {
    // Objects still wanted are moved out of m_devices, which leaves null pointers behind; whatever
    // stays non-null afterwards belongs to a device that has gone.
    std::vector<std::unique_ptr<DeviceObject>> published;
    for (const DeviceState& state : m_states) {
        const QString path = DeviceObject::PathOf(kObjectPath, state);
        const auto same = [&path](const auto& device) { return device && device->Path() == path; };
        // When two states map to the same path, the first one wins and the rest are skipped.
        if (std::any_of(published.begin(), published.end(), same)) continue;
        const auto found = std::find_if(m_devices.begin(), m_devices.end(), same);
        if (found != m_devices.end()) {
            (*found)->Update(state);
            published.push_back(std::move(*found));
            continue;
        }
        auto device = std::make_unique<DeviceObject>(m_host, m_connection, state);
        // A device whose path cannot be registered is skipped with no signal; the next SetDevices
        // tries it again.
        if (!device->Publish(path)) continue;
        const InterfaceProperties interfaces = {
            {DeviceObject::kInterfaceName, device->Properties()}};
        published.push_back(std::move(device));
        Announce("InterfacesAdded", path, QVariant::fromValue(interfaces));
    }
    // Removals are announced after all the additions, with each object destroyed before its signal
    // goes out.
    for (std::unique_ptr<DeviceObject>& gone : m_devices) {
        if (!gone) continue;
        const QString path = gone->Path();
        gone.reset();
        Announce("InterfacesRemoved", path, QStringList{DeviceObject::kInterfaceName});
    }
    m_devices = std::move(published);
}

ManagedObjects CommandService::GetManagedObjects() {
    ManagedObjects objects;
    // A caller from another user gets an AccessDenied error, and the empty map is not used.
    if (!CallerIsOwnUser()) return objects;
    for (const auto& device : m_devices) {
        objects.insert(QDBusObjectPath(device->Path()),
                       {{DeviceObject::kInterfaceName, device->Properties()}});
    }
    return objects;
}

bool CommandService::CallerIsOwnUser() {
    // A direct call from within the program is always allowed.
    if (!calledFromDBus() || IsFromOwnUser(m_connection, message())) return true;
    Refuse(QDBusError::errorString(QDBusError::AccessDenied), kOtherUserRefusal);
    return false;
}

void CommandService::Refuse(const QString& name, const QString& why) {
    // A direct caller gets no error, only the zero or empty results.
    if (calledFromDBus()) sendErrorReply(name, why);
}

int CommandService::RunCommand(const QStringList& words, const QString& folder, QByteArray& output,
                               QByteArray& errors, QByteArray& trace) {
    if (!CallerIsOwnUser()) return 0;
    if (words.size() > kMaxWords) {
        Refuse(QDBusError::errorString(QDBusError::InvalidArgs),
               QString("at most %1 words, not %2").arg(kMaxWords).arg(words.size()));
        return 0;
    }
    std::vector<std::string> line;
    for (const QString& word : words) {
        line.push_back(word.toStdString());
        // The limit counts the bytes after UTF-8 conversion: 2048 two-byte characters are 4096
        // bytes and pass, while 2049 are refused.
        if (line.back().size() > kMaxWordBytes) {
            Refuse(QDBusError::errorString(QDBusError::InvalidArgs),
                   QString("a word is at most %1 bytes").arg(kMaxWordBytes));
            return 0;
        }
    }
    // Any folder that does not start with '/' is refused before the host is asked.
    if (!folder.startsWith('/')) {
        Refuse(QDBusError::errorString(QDBusError::InvalidArgs),
               "the folder must be an absolute path");
        return 0;
    }
    const std::optional<CommandReply> reply = m_host.RunCommand(line, folder.toStdString());
    if (!reply) {
        Refuse(kOtherDevicesError, "this vestra serves other devices");
        return 0;
    }
    // The out-arguments are filled only when the host carried out the command.
    output = QByteArray::fromStdString(reply->output);
    errors = QByteArray::fromStdString(reply->errors);
    trace = QByteArray::fromStdString(reply->trace);
    return reply->exitCode;
}

}  // namespace vestra::bus
