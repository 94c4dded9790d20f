// SPDX-License-Identifier: GPL-2.0-or-later
#include "bus/CommandService.h"

#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <optional>
#include <utility>

#include "devices1adaptor.h"

namespace vestra::bus {

CommandService::CommandService(CommandHost& host, QDBusConnection connection)
    : m_host(host), m_connection(std::move(connection)) {
    new Devices1Adaptor(this);
}

CommandService::~CommandService() {
    Stop();
}

bool CommandService::Start() {
    if (m_started) return true;
    if (!m_connection.isConnected()) return false;
    m_started = m_connection.registerObject(kObjectPath, this);
    return m_started;
}

void CommandService::Stop() {
    if (!m_started) return;
    m_connection.unregisterObject(kObjectPath);
    m_started = false;
}

bool CommandService::CallerIsOwnUser() {
    if (!calledFromDBus()) return true;
    const QDBusReply<uint> uid = m_connection.interface()->serviceUid(message().service());
    if (uid.isValid() && uid.value() == ::getuid()) return true;
    Refuse(QDBusError::errorString(QDBusError::AccessDenied),
           "only the user who runs vestra can use its devices");
    return false;
}

void CommandService::Refuse(const QString& name, const QString& why) {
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
        if (line.back().size() > kMaxWordBytes) {
            Refuse(QDBusError::errorString(QDBusError::InvalidArgs),
                   QString("a word is at most %1 bytes").arg(kMaxWordBytes));
            return 0;
        }
    }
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
    output = QByteArray::fromStdString(reply->output);
    errors = QByteArray::fromStdString(reply->errors);
    trace = QByteArray::fromStdString(reply->trace);
    return reply->exitCode;
}

}  // namespace vestra::bus
