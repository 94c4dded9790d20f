// SPDX-License-Identifier: GPL-2.0-or-later
// One connected device on the session D-Bus: its properties, and vestractl's device commands as
// methods that the program carries out on the device objects its window uses.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <string>
#include <vector>

#include "bus/CommandHost.h"
#include "bus/DeviceState.h"

namespace vestra::bus {

class DeviceObject : public QObject, protected QDBusContext {
    Q_OBJECT
    // The properties of org.vestra.Vestra.Device1.xml, read by its adaptor.
    Q_PROPERTY(QString Kind READ Kind)
    Q_PROPERTY(ushort VendorId READ VendorId)
    Q_PROPERTY(ushort ProductId READ ProductId)
    Q_PROPERTY(QString Link READ Link)
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(bool Connected READ Connected)
    Q_PROPERTY(QString Profile READ Profile)
    Q_PROPERTY(int Battery READ Battery)
public:
    static constexpr const char* kInterfaceName = "org.vestra.Vestra.Device1";
    static constexpr const char* kFailedError = "org.vestra.Vestra.Error.Failed";

    DeviceObject(CommandHost& host, QDBusConnection connection, DeviceState state);
    ~DeviceObject() override;

    // The object's path below root: PRODUCT_LINK, the product id in four hex digits.
    static QString PathOf(const QString& root, const DeviceState& state);

    // Registers the object at path; false when the path is taken.
    bool Publish(const QString& path);
    const QString& Path() const { return m_path; }
    const DeviceState& State() const { return m_state; }
    // Takes the device's state now and announces the properties that changed.
    void Update(const DeviceState& state);
    // Every property by name, as GetManagedObjects and InterfacesAdded carry them.
    QVariantMap Properties() const;

    QString Kind() const { return QString::fromStdString(m_state.kind); }
    ushort VendorId() const { return m_state.vendorId; }
    ushort ProductId() const { return m_state.productId; }
    QString Link() const { return QString::fromStdString(m_state.link); }
    QString Name() const { return QString::fromStdString(m_state.name); }
    bool Connected() const { return m_state.connected; }
    QString Profile() const { return QString::fromStdString(m_state.profile); }
    int Battery() const { return m_state.battery; }

    // The D-Bus methods (org.vestra.Vestra.Device1.xml); refusals go back as D-Bus errors.
public slots:
    QString Info();
    QString Settings();
    QString Power();
    QString ProfileList();
    QString ProfileSelect(uint index);
    QString ProfileApply(uint index);
    QString KeymapGet(const QString& key);
    QString KeymapSet(const QString& key, const QString& function);
    QString KeymapReset(const QString& key);
    QString LightGet();
    QString LightSet(const QVariantMap& fields);
    QString MacroList();
    QString MacroShow(uint index);
    QString MacroAdd(const QString& name);
    QString MacroDelete(uint index, bool force);
    QString MacroRename(uint index, const QString& name);
    QString DpiGet();
    QString DpiSet(uint stage, uint value);
    QString DpiEnable(uint stage, bool enabled);
    QString DpiSelect(uint stage);
    QString DpiColor(uint stage, const QString& color);
    QString PollingGet();
    QString PollingSet(uint option);
    QString SensorHeightGet();
    QString SensorHeightSet(uint height);
    QString ShootGet(uint gun, uint bullet);
    QString ShootSet(uint gun, uint bullet, uint x, uint y, uint delay, const QString& horizontal,
                     const QString& vertical);
    QString ShootRestore(uint gun);
    QString ShootWrite();
    QString HeadsetGet();
    QString EqualiserGet();
    QString EqualiserPreset(uint preset);
    QString EqualiserBand(uint band, int value);
    QString EqualiserCustom(const QString& name);
    QString EqualiserSave(const QString& name, const QList<int>& values);
    QString EqualiserDelete();
    QString MicrophoneLevel(uint level);
    QString MicrophoneMute(bool mute);
    QString MonitorLevel(uint level);
    QString MonitorMute(bool mute);
    QString VoiceChanger(bool on);
    QString VoiceType(uint type);

private:
    // Runs vestractl's command line for this device: options (the command's own, each with
    // its value after '='), then the words, then after "--" the caller's texts, which are thus
    // never taken for options. Gives standard output, or answers with the error.
    QString Run(std::vector<std::string> words, const std::vector<std::string>& options = {},
                const std::vector<QString>& texts = {});
    void Refuse(const QString& name, const QString& why);

    CommandHost& m_host;
    QDBusConnection m_connection;
    DeviceState m_state;
    QString m_path;
};

}  // namespace vestra::bus
