// SPDX-License-Identifier: GPL-2.0-or-later
// The program's presence on the session D-Bus: what companion programs (lighting sharers, game
// programs, the audio-capture companion, update tools) can ask of it and hear from it.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QString>

#include "bus/CompanionHost.h"

class QDBusServiceWatcher;

namespace vestra::bus {

class CompanionBus : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    static constexpr const char* kServiceName = "org.vestra.Vestra";
    static constexpr const char* kObjectPath = "/org/vestra/Vestra";
    static constexpr const char* kInterfaceName = "org.vestra.Vestra.Companion1";
    static constexpr int kMaxLevelFrame = 500;
    static constexpr int kMaxBandFrame = 6;

    explicit CompanionBus(CompanionHost& host,
                          QDBusConnection connection = QDBusConnection::sessionBus());
    ~CompanionBus() override;

    // Publishes the object, takes the name and announces the lighting owner. False (and the
    // program runs on without the bus) when there is no bus or another program holds the name.
    bool Start();
    // Says goodbye to the audio companion and leaves the bus (the destructor does it too).
    void Stop();
    bool IsStarted() const { return m_started; }

    // The host calls this whenever its lighting owner flag changes.
    void AnnounceLightControl(LightControl control);
    // The selected audio-light style's colour, sent now and again to every companion that
    // greets later.
    void SetAudioStyleColour(uint8_t red, uint8_t green, uint8_t blue);

    // The D-Bus members (org.vestra.Vestra.Companion1.xml); errors go back as D-Bus errors.
public slots:
    void LightOwnerRequest(uint kind, uint owner);
    uint LightOwner();
    QList<uint> DeviceReport();
    void UpdateStatus(uint wparam, uint lparam);
    void GameEvent(const QString& name);
    void AudioCompanionHello();
    void AudioLevels(const QList<int>& frame);
    void AudioBands(const QList<int>& bands);

signals:
    void LightOwnerAnnounce(uint kind, uint owner);
    void AudioHelper(uint code);
    void AudioStyleColour(uint red, uint green, uint blue);

private:
    void RefuseArguments(const QString& why);
    void Watch(const QString& service);
    void OnServiceGone(const QString& service);
    void TakeAudioCompanion();
    void SendAudioStyleColour();

    CompanionHost& m_host;
    QDBusConnection m_connection;
    QDBusServiceWatcher* m_watcher = nullptr;
    bool m_started = false;
    QString m_lightHolder;     // the program the lighting is released for
    QString m_audioCompanion;  // the program whose audio frames arrive
    uint m_styleRed = 0;
    uint m_styleGreen = 0;
    uint m_styleBlue = 0;
};

}  // namespace vestra::bus
