// SPDX-License-Identifier: GPL-2.0-or-later
#include "bus/CompanionBus.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <array>
#include <utility>

#include "companion1adaptor.h"
#include "platform/DebugLog.h"

namespace vestra::bus {

namespace {

// The owner messages carry this first value; any other is not an owner message.
constexpr uint kLightOwnerKind = 1;

// The identity report opens with these four values, then the row count and three per row.
constexpr std::array<uint, 4> kReportHeader = {2, 3, 0, 2};

// What the audio companion is told when it greets (and at start) and when this program ends.
constexpr std::array<uint, 3> kAudioHelperHello = {0, 3, 1};
constexpr std::array<uint, 3> kAudioHelperGoodbye = {2, 4, 5};

struct GameEventName {
    const char* name;
    GameEventKind kind;
};
constexpr GameEventName kGameEvents[] = {
    {"Game_Start", GameEventKind::Start},
    {"Game_End", GameEventKind::End},
    {"Game_Kill", GameEventKind::Kill},
    {"Game_Death", GameEventKind::Death},
};

}  // namespace

CompanionBus::CompanionBus(CompanionHost& host, QDBusConnection connection)
    : m_host(host), m_connection(std::move(connection)) {
    new Companion1Adaptor(this);
}

CompanionBus::~CompanionBus() {
    Stop();
}

void CompanionBus::Stop() {
    if (!m_started) return;
    // Sent directly: the adaptor relays signals through the bus thread, and a relay that runs
    // after the object has left is dropped.
    for (uint code : kAudioHelperGoodbye) {
        QDBusMessage goodbye =
            QDBusMessage::createSignal(kObjectPath, kInterfaceName, "AudioHelper");
        goodbye << code;
        m_connection.send(goodbye);
    }
    m_connection.unregisterObject(kObjectPath);
    m_connection.unregisterService(kServiceName);
    delete m_watcher;
    m_watcher = nullptr;
    m_lightHolder.clear();
    m_audioCompanion.clear();
    m_started = false;
}

bool CompanionBus::Start() {
    if (m_started) return true;
    if (!m_connection.isConnected()) {
        DebugLog::Write("no session bus: companion programs cannot reach this program");
        return false;
    }
    if (!m_connection.registerObject(kObjectPath, this)) {
        DebugLog::Write("companion bus: the object path is taken");
        return false;
    }
    if (!m_connection.registerService(kServiceName)) {
        DebugLog::Write("companion bus: another program holds " + std::string(kServiceName));
        m_connection.unregisterObject(kObjectPath);
        return false;
    }
    m_watcher = new QDBusServiceWatcher(this);
    m_watcher->setConnection(m_connection);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            &CompanionBus::OnServiceGone);
    m_started = true;
    AnnounceLightControl(m_host.CurrentLightControl());
    for (uint code : kAudioHelperHello) emit AudioHelper(code);
    return true;
}

void CompanionBus::AnnounceLightControl(LightControl control) {
    // The user's toggle (or a resume request) ends any release made for another program.
    if (control == LightControl::Driving) m_lightHolder.clear();
    if (m_started) emit LightOwnerAnnounce(kLightOwnerKind, static_cast<uint>(control));
}

void CompanionBus::SetAudioStyleColour(uint8_t red, uint8_t green, uint8_t blue) {
    m_styleRed = red;
    // The companion takes a green of 0 as "no colour".
    m_styleGreen = green == 0 ? 1 : green;
    m_styleBlue = blue;
    SendAudioStyleColour();
}

void CompanionBus::SendAudioStyleColour() {
    if (m_started) emit AudioStyleColour(m_styleRed, m_styleGreen, m_styleBlue);
}

void CompanionBus::RefuseArguments(const QString& why) {
    if (calledFromDBus()) sendErrorReply(QDBusError::InvalidArgs, why);
}

void CompanionBus::Watch(const QString& service) {
    if (!m_watcher || service.isEmpty()) return;
    m_watcher->addWatchedService(service);
    // A caller that ended before the watch was in place would never be seen leaving; the bus
    // answers this question after it has taken the watch.
    if (!m_connection.interface()->isServiceRegistered(service)) OnServiceGone(service);
}

void CompanionBus::OnServiceGone(const QString& service) {
    m_watcher->removeWatchedService(service);
    if (service == m_lightHolder) {
        // It left (or crashed) without giving the lighting back.
        m_lightHolder.clear();
        if (m_host.CurrentLightControl() == LightControl::Released)
            m_host.SetLightControl(LightControl::Driving);
    }
    if (service == m_audioCompanion) {
        m_audioCompanion.clear();
        m_host.OnAudioCompanionGone();
    }
}

void CompanionBus::LightOwnerRequest(uint kind, uint owner) {
    if (kind != kLightOwnerKind || owner > static_cast<uint>(LightControl::Driving)) {
        RefuseArguments(QString("a lighting owner request is (1, 0) or (1, 1), not (%1, %2)")
                            .arg(kind)
                            .arg(owner));
        return;
    }
    const auto control = static_cast<LightControl>(owner);
    m_host.SetLightControl(control);
    if (control == LightControl::Released && calledFromDBus()) {
        m_lightHolder = message().service();
        Watch(m_lightHolder);
    }
}

uint CompanionBus::LightOwner() {
    return static_cast<uint>(m_host.CurrentLightControl());
}

QList<uint> CompanionBus::DeviceReport() {
    const std::vector<DeviceIdentity> rows = m_host.DeviceIdentities();
    QList<uint> table(kReportHeader.begin(), kReportHeader.end());
    table.append(static_cast<uint>(rows.size()));
    for (const DeviceIdentity& row : rows) {
        table.append({row.vendorId, row.productId, row.productCode});
    }
    return table;
}

void CompanionBus::UpdateStatus(uint wparam, uint lparam) {
    m_host.OnUpdateStatus(wparam, lparam);
}

void CompanionBus::GameEvent(const QString& name) {
    for (const GameEventName& event : kGameEvents) {
        if (name != QLatin1String(event.name)) continue;
        if (m_host.IsAwake()) m_host.OnGameEvent(event.kind);
        return;
    }
    RefuseArguments("unknown game event \"" + name + "\"");
}

void CompanionBus::TakeAudioCompanion() {
    if (!calledFromDBus()) return;
    const QString caller = message().service();
    if (caller == m_audioCompanion) return;
    m_audioCompanion = caller;
    Watch(caller);
}

void CompanionBus::AudioCompanionHello() {
    TakeAudioCompanion();
    for (uint code : kAudioHelperHello) emit AudioHelper(code);
    SendAudioStyleColour();
}

void CompanionBus::AudioLevels(const QList<int>& frame) {
    if (frame.isEmpty() || frame.size() > kMaxLevelFrame) {
        RefuseArguments(QString("a level frame holds 1 to %1 values, not %2")
                            .arg(kMaxLevelFrame)
                            .arg(frame.size()));
        return;
    }
    m_host.OnAudioLevelFrame(std::span<const int32_t>(frame.constData(), frame.size()));
    // After the frame: a sender that has already gone is then seen leaving.
    TakeAudioCompanion();
}

void CompanionBus::AudioBands(const QList<int>& bands) {
    if (bands.isEmpty() || bands.size() > kMaxBandFrame) {
        RefuseArguments(QString("a band frame holds 1 to %1 values, not %2")
                            .arg(kMaxBandFrame)
                            .arg(bands.size()));
        return;
    }
    m_host.OnAudioBandFrame(std::span<const int32_t>(bands.constData(), bands.size()));
    // After the frame: a sender that has already gone is then seen leaving.
    TakeAudioCompanion();
}

}  // namespace vestra::bus
