// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include "platform/DebugLog.h"
#include "platform/Paths.h"

namespace vestra::app {
namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr char kWake[] = "wake\n";

// Falls back to the temporary folder when the platform has no runtime location.
QString RuntimeFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder;
}

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() {
    // Only the server is closed here; the lock file is released when m_lock is destroyed.
    if (m_server) m_server->close();
}

QString SingleInstance::ServerName() {
    // A full path keeps copies of different users and test folders apart.
    return QDir(RuntimeFolder()).filePath(QString(Paths::kAppName) + ".socket");
}

SingleInstance::Role SingleInstance::Claim() {
    m_lock = std::make_unique<QLockFile>(
        QDir(RuntimeFolder()).filePath(QString(Paths::kAppName) + ".lock"));
    // A lock whose owner process is gone is stale at once.
    m_lock->setStaleLockTime(0);
    // tryLock(0) does not wait, so a lock held by a live copy fails at once.
    if (!m_lock->tryLock(0)) {
        QLocalSocket socket;
        socket.connectToServer(ServerName());
        // Connecting and writing each wait at most kConnectTimeoutMs.
        if (socket.waitForConnected(kConnectTimeoutMs)) {
            socket.write(kWake);
            socket.waitForBytesWritten(kConnectTimeoutMs);
            socket.disconnectFromServer();
        } else {
            DebugLog::Write("running copy not reachable: " + socket.errorString().toStdString());
        }
        // Second even when the running copy was not reached, since it still holds the lock.
        return Role::Second;
    }
    m_server = new QLocalServer(this);
    // Clears a socket file that would make listen fail.
    QLocalServer::removeServer(ServerName());  // left behind by a copy that died
    // A failed listen is only logged; this copy still owns the lock and returns First.
    if (!m_server->listen(ServerName())) {
        DebugLog::Write("single-instance socket: " + m_server->errorString().toStdString());
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // Takes every pending connection, not just one, since several may queue before the signal
        // is handled.
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Any read containing "wake" wakes the window; other text is ignored.
                if (socket->readAll().contains("wake")) emit Woken();
            });
            // Each client socket is freed once its peer disconnects.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return Role::First;
}

}  // namespace vestra::app
