// SPDX-License-Identifier: GPL-2.0-or-later
#include "bus/SleepWatcher.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <utility>

#include "platform/DebugLog.h"
#include "platform/Paths.h"

namespace vestra::bus {

SleepWatcher::SleepWatcher(QDBusConnection connection) : m_connection(std::move(connection)) {}

// The connection is checked first, then PrepareForSleep is subscribed, and only once that succeeds
// is the inhibitor requested, so the program never delays a sleep it would not hear about.
bool SleepWatcher::Start() {
    if (!m_connection.isConnected()) {
        DebugLog::Write("no system bus: sleep and resume are not heard");
        return false;
    }
    if (!m_connection.connect(kLogindService, kLogindPath, kLogindInterface, "PrepareForSleep",
                              this, SLOT(OnPrepareForSleep(bool)))) {
        DebugLog::Write("cannot listen for sleep: " +
                        m_connection.lastError().message().toStdString());
        return false;
    }
    TakeInhibitor();
    return true;
}

void SleepWatcher::TakeInhibitor() {
    // A descriptor already held means this program already delays sleep, so no second request is
    // sent.
    if (m_inhibitor.isValid()) return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kLogindService, kLogindPath, kLogindInterface, "Inhibit");
    // logind's Inhibit takes what, who, why and mode in this order; "delay" only postpones sleep
    // until the returned descriptor is closed, while "block" would stop it outright.
    call << QString("sleep") << QString(Paths::kAppName)
         << QString("Telling the devices that the computer sleeps") << QString("delay");
    // The watcher is parented to this object, so it is freed with it even if no answer ever
    // arrives; otherwise the handler below frees it.
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
                if (reply.isError()) {
                    DebugLog::Write("no sleep inhibitor: " + reply.error().message().toStdString());
                    return;
                }
                // Sleep already began meanwhile: holding it now would only delay the next one.
                if (m_awake) m_inhibitor = reply.value();
            });
}

// logind sends true just before the computer sleeps and false after it has woken.
void SleepWatcher::OnPrepareForSleep(bool sleeping) {
    if (sleeping) {
        m_awake = false;
        DebugLog::Write("the computer goes to sleep");
        emit Suspending();
        // The descriptor is released only after the Suspending handlers have returned, which is
        // what lets them run before the delayed sleep goes ahead.
        m_inhibitor = QDBusUnixFileDescriptor();
    } else {
        m_awake = true;
        DebugLog::Write("the computer woke up");
        emit Resumed();
        // The old inhibitor was given up when sleep began, so each wake asks for a fresh one to
        // delay the next sleep.
        TakeInhibitor();
    }
}

}  // namespace vestra::bus
