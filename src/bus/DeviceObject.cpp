// SPDX-License-Identifier: GPL-2.0-or-later
#include "bus/DeviceObject.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QMetaProperty>
#include <QStringList>
#include <optional>
#include <utility>

#include "bus/OwnUser.h"
#include "device1adaptor.h"

namespace vestra::bus {
namespace {

// The standard properties interface; Update sends PropertiesChanged on it itself, with the Device1
// interface name as the signal's first argument.
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";

// Turns numeric D-Bus arguments into command-line words; for example, index 3 becomes the word
// "3".
std::string Number(long long value) {
    return std::to_string(value);
}

// Boolean arguments and boolean light fields reach the command line as "on" or "off".
std::string OnOff(bool on) {
    return on ? "on" : "off";
}

// What a light field takes.
enum class FieldType { Integer, Text, Boolean };

// Pairs a field name that LightSet accepts with the type its value must have.
struct LightField {
    const char* name;
    FieldType type;
};
// LightOption matches names against this table exactly and case-sensitively. A refusal for an
// unknown name lists them in this order.
constexpr LightField kLightFields[] = {
    {"mode", FieldType::Integer},  {"brightness", FieldType::Integer},
    {"speed", FieldType::Integer}, {"direction", FieldType::Text},
    {"color", FieldType::Text},    {"multicolor", FieldType::Boolean},
};

// Wording for the refusal, for example: the light field "speed" takes an integer.
const char* TypeText(FieldType type) {
    switch (type) {
        case FieldType::Integer:
            return "an integer";
        case FieldType::Text:
            return "a string";
        case FieldType::Boolean:
            return "a boolean";
    }
    // Reached only when a value outside the three enumerators is cast in; each named case returns
    // above.
    return "";
}

// Decides on the variant's own type, not on whether it could convert. A string "3" for brightness
// does not fit, and neither does a double, because only the integer types listed below count as
// Integer.
bool Fits(const QVariant& value, FieldType type) {
    switch (value.typeId()) {
        case QMetaType::QString:
            return type == FieldType::Text;
        case QMetaType::Bool:
            return type == FieldType::Boolean;
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return type == FieldType::Integer;
        default:
            return false;
    }
}

// The option for one light field ("--brightness=3"); nothing for an unknown field or a value
// of another type, with why in refusal.
std::optional<std::string> LightOption(const QString& name, const QVariant& value,
                                       QString& refusal) {
    // Only the first matching entry is used. The value's range is not checked here; the command
    // itself judges it.
    for (const LightField& field : kLightFields) {
        if (name != QLatin1String(field.name)) continue;
        if (!Fits(value, field.type)) {
            refusal = QString("the light field \"%1\" takes %2").arg(name, TypeText(field.type));
            return std::nullopt;
        }
        // For example, "multicolor" with true gives "--multicolor=on", brightness 3 gives
        // "--brightness=3", and a color text passes through unchanged.
        const std::string text = field.type == FieldType::Boolean ? OnOff(value.toBool())
                                                                  : value.toString().toStdString();
        return "--" + name.toStdString() + "=" + text;
    }
    // The name matched no field, so the refusal lists every known field to let the caller correct
    // it.
    QStringList names;
    for (const LightField& field : kLightFields) names.append(field.name);
    refusal = "unknown light field \"" + name + "\"; the fields are " + names.join(", ");
    return std::nullopt;
}

}  // namespace

// The adaptor is created as this object's child, so it goes when the object goes. Nothing is on
// the bus until Publish succeeds.
DeviceObject::DeviceObject(CommandHost& host, QDBusConnection connection, DeviceState state)
    : m_host(host), m_connection(std::move(connection)), m_state(std::move(state)) {
    new Device1Adaptor(this);
}

// Only an object that Publish registered has a path to unregister.
DeviceObject::~DeviceObject() {
    if (!m_path.isEmpty()) m_connection.unregisterObject(m_path);
}

// For example, product id 0x1a2b on link "receiver" gives root + "/1a2b_receiver". The digits are
// lowercase and zero-padded to four.
QString DeviceObject::PathOf(const QString& root, const DeviceState& state) {
    return root + '/' + QString("%1").arg(state.productId, 4, 16, QChar('0')) + '_' +
           QString::fromStdString(state.link);
}

// On failure m_path stays empty, so Update sends no signals and the destructor unregisters
// nothing.
bool DeviceObject::Publish(const QString& path) {
    if (!m_connection.registerObject(path, this)) return false;
    m_path = path;
    return true;
}

// Walks only the properties this class declares, from propertyOffset, not those inherited from
// QObject such as objectName. Each is read through its getter.
QVariantMap DeviceObject::Properties() const {
    QVariantMap properties;
    const QMetaObject& meta = staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        properties.insert(meta.property(i).name(), meta.property(i).read(this));
    }
    return properties;
}

// Equal states return at once. Otherwise the property maps before and after are compared, and only
// the names whose values differ are kept.
void DeviceObject::Update(const DeviceState& state) {
    if (state == m_state) return;
    const QVariantMap before = Properties();
    m_state = state;
    QVariantMap changed = Properties();
    // erase returns the following iterator, so the loop moves on in both branches without skipping
    // an entry.
    for (auto it = changed.begin(); it != changed.end();) {
        it = before.value(it.key()) == it.value() ? changed.erase(it) : std::next(it);
    }
    // A change that touches only selection alters no property and sends nothing, and neither does
    // an unpublished object.
    if (changed.isEmpty() || m_path.isEmpty()) return;
    QDBusMessage signal =
        QDBusMessage::createSignal(m_path, kPropertiesInterface, "PropertiesChanged");
    // The PropertiesChanged arguments: the interface name, the changed values, and an empty list
    // of invalidated properties.
    signal << QString(kInterfaceName) << changed << QStringList();
    m_connection.send(signal);
}

// Calls made from inside the program get no error reply and see only the empty result.
void DeviceObject::Refuse(const QString& name, const QString& why) {
    if (calledFromDBus()) sendErrorReply(name, why);
}

// The line is built as the selection words, "--json", the words, the options, then "--" and the
// texts. For example, KeymapSet("a", "b") with selection {"--device", "2"} gives: --device 2
// --json keymap set -- a b.
QString DeviceObject::Run(std::vector<std::string> words, const std::vector<std::string>& options,
                          const std::vector<QString>& texts) {
    // Bus callers that IsFromOwnUser rejects are refused with AccessDenied; direct calls skip this
    // check.
    if (calledFromDBus() && !IsFromOwnUser(m_connection, message())) {
        Refuse(QDBusError::errorString(QDBusError::AccessDenied), kOtherUserRefusal);
        return {};
    }
    std::vector<std::string> line = m_state.selection;
    line.push_back("--json");
    line.insert(line.end(), words.begin(), words.end());
    line.insert(line.end(), options.begin(), options.end());
    if (!texts.empty()) line.push_back("--");
    for (const QString& text : texts) line.push_back(text.toStdString());
    // The device methods name no files; relative names would be the program's own.
    const std::optional<CommandReply> reply = m_host.RunCommand(line, "/");
    // When there is no reply the host ran nothing, and the caller is told so under its own error
    // name.
    if (!reply) {
        Refuse(kOtherDevicesError, "this vestra serves other devices");
        return {};
    }
    // Exit code 0 hands standard output back as the method's result.
    if (reply->exitCode == 0) return QString::fromStdString(reply->output);
    QString why = QString::fromStdString(reply->errors);
    while (why.endsWith('\n')) why.chop(1);
    // Exit code 2 becomes InvalidArgs, and any other non-zero code becomes the Failed error. In
    // both cases the message is the command's standard error.
    Refuse(reply->exitCode == 2 ? QDBusError::errorString(QDBusError::InvalidArgs)
                                : QString(kFailedError),
           why);
    return {};
}

QString DeviceObject::Info() {
    return Run({"info"});
}

QString DeviceObject::Settings() {
    return Run({"settings"});
}

QString DeviceObject::Power() {
    return Run({"power"});
}

QString DeviceObject::ProfileList() {
    // The state's kind, for example "--kind=mouse", goes with listing and with selecting profiles;
    // applying does not pass it.
    return Run({"profile", "list"}, {"--kind=" + m_state.kind});
}

QString DeviceObject::ProfileSelect(uint index) {
    return Run({"profile", "select", Number(index)}, {"--kind=" + m_state.kind});
}

QString DeviceObject::ProfileApply(uint index) {
    return Run({"profile", "apply", Number(index)});
}

QString DeviceObject::KeymapGet(const QString& key) {
    // An empty key asks for the whole keymap. No "--" is added, because there are no texts.
    if (key.isEmpty()) return Run({"keymap", "get"});
    return Run({"keymap", "get"}, {}, {key});
}

QString DeviceObject::KeymapSet(const QString& key, const QString& function) {
    return Run({"keymap", "set"}, {}, {key, function});
}

QString DeviceObject::KeymapReset(const QString& key) {
    return Run({"keymap", "reset"}, {}, {key});
}

QString DeviceObject::LightGet() {
    return Run({"light", "get"});
}

// Every field is checked before any command runs, and one bad field refuses the whole call. The
// fields arrive in QVariantMap key order, so the options come out in alphabetical order of field
// name.
QString DeviceObject::LightSet(const QVariantMap& fields) {
    std::vector<std::string> options;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        QString refusal;
        const std::optional<std::string> option = LightOption(it.key(), it.value(), refusal);
        if (!option) {
            Refuse(QDBusError::errorString(QDBusError::InvalidArgs), refusal);
            return {};
        }
        options.push_back(*option);
    }
    return Run({"light", "set"}, options);
}

QString DeviceObject::MacroList() {
    return Run({"macro", "list"});
}

QString DeviceObject::MacroShow(uint index) {
    return Run({"macro", "show", Number(index)});
}

QString DeviceObject::MacroAdd(const QString& name) {
    return Run({"macro", "add"}, {}, {name});
}

QString DeviceObject::MacroDelete(uint index, bool force) {
    std::vector<std::string> options;
    // The "--force" option is passed only when the caller sets force.
    if (force) options.push_back("--force");
    return Run({"macro", "delete", Number(index)}, options);
}

QString DeviceObject::MacroRename(uint index, const QString& name) {
    return Run({"macro", "rename", Number(index)}, {}, {name});
}

QString DeviceObject::DpiGet() {
    return Run({"dpi", "get"});
}

QString DeviceObject::DpiSet(uint stage, uint value) {
    return Run({"dpi", "set", Number(stage), Number(value)});
}

QString DeviceObject::DpiEnable(uint stage, bool enabled) {
    // The flag picks the command word, giving for example "dpi enable 2" or "dpi disable 2".
    return Run({"dpi", enabled ? "enable" : "disable", Number(stage)});
}

QString DeviceObject::DpiSelect(uint stage) {
    return Run({"dpi", "select", Number(stage)});
}

QString DeviceObject::DpiColor(uint stage, const QString& color) {
    return Run({"dpi", "color", Number(stage)}, {}, {color});
}

QString DeviceObject::PollingGet() {
    return Run({"polling", "get"});
}

QString DeviceObject::PollingSet(uint option) {
    return Run({"polling", "set", Number(option)});
}

QString DeviceObject::SensorHeightGet() {
    return Run({"sensor-height", "get"});
}

QString DeviceObject::SensorHeightSet(uint height) {
    return Run({"sensor-height", "set", Number(height)});
}

QString DeviceObject::ShootGet(uint gun, uint bullet) {
    return Run({"shoot", "get", Number(gun), Number(bullet)});
}

QString DeviceObject::ShootSet(uint gun, uint bullet, uint x, uint y, uint delay,
                               const QString& horizontal, const QString& vertical) {
    std::vector<std::string> options;
    // Each direction is checked against its own pair. Horizontal "left" adds "--left", an empty
    // vertical adds nothing, and horizontal "up" is refused.
    for (const auto& [given, first, second] :
         {std::tuple{horizontal, "left", "right"}, std::tuple{vertical, "up", "down"}}) {
        if (given.isEmpty()) continue;
        if (given != first && given != second) {
            Refuse(QDBusError::errorString(QDBusError::InvalidArgs),
                   QString("a direction is \"%1\", \"%2\" or \"\", not \"%3\"")
                       .arg(first, second, given));
            // A bad direction stops the call before any command runs, even when the other
            // direction was valid.
            return {};
        }
        options.push_back("--" + given.toStdString());
    }
    return Run({"shoot", "set", Number(gun), Number(bullet), Number(x), Number(y), Number(delay)},
               options);
}

QString DeviceObject::ShootRestore(uint gun) {
    return Run({"shoot", "restore", Number(gun)});
}

QString DeviceObject::ShootWrite() {
    return Run({"shoot", "write"});
}

QString DeviceObject::HeadsetGet() {
    return Run({"headset", "get"});
}

QString DeviceObject::EqualiserGet() {
    return Run({"headset", "eq", "get"});
}

QString DeviceObject::EqualiserPreset(uint preset) {
    return Run({"headset", "eq", "preset", Number(preset)});
}

QString DeviceObject::EqualiserBand(uint band, int value) {
    // The band value can be negative, so it goes after "--" as a text, where "-3" cannot be taken
    // for an option.
    return Run({"headset", "eq", "band", Number(band)}, {}, {QString::number(value)});
}

QString DeviceObject::EqualiserCustom(const QString& name) {
    return Run({"headset", "eq", "custom"}, {}, {name});
}

QString DeviceObject::EqualiserSave(const QString& name, const QList<int>& values) {
    std::vector<QString> texts = {name};
    // Each value becomes its own text after the name; for example, "rock" with {2, -1} gives: --
    // rock 2 -1.
    for (int value : values) texts.push_back(QString::number(value));
    return Run({"headset", "eq", "save"}, {}, texts);
}

QString DeviceObject::EqualiserDelete() {
    return Run({"headset", "eq", "delete"});
}

QString DeviceObject::MicrophoneLevel(uint level) {
    return Run({"headset", "mic", "level", Number(level)});
}

QString DeviceObject::MicrophoneMute(bool mute) {
    // The mute flag becomes the last word, "on" or "off".
    return Run({"headset", "mic", "mute", OnOff(mute)});
}

QString DeviceObject::MonitorLevel(uint level) {
    return Run({"headset", "monitor", "level", Number(level)});
}

QString DeviceObject::MonitorMute(bool mute) {
    return Run({"headset", "monitor", "mute", OnOff(mute)});
}

QString DeviceObject::VoiceChanger(bool on) {
    return Run({"headset", "voice", OnOff(on)});
}

QString DeviceObject::VoiceType(uint type) {
    return Run({"headset", "voice", "type", Number(type)});
}

}  // namespace vestra::bus
