// SPDX-License-Identifier: GPL-2.0-or-later
// The device objects on a private bus: they come and go with the devices, announce what changed,
// and each method runs vestractl's command line for its device, its refusals coming back as
// D-Bus errors; malformed calls are refused and the service goes on answering.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariant>

#include "FakeCommandHost.h"
#include "FakeCompanionHost.h"
#include "bus/CommandService.h"
#include "bus/CompanionBus.h"
#include "bus/DeviceObject.h"
#include "support/PrivateBus.h"

namespace vestra::test {
namespace {

using bus::CommandService;
using bus::DeviceObject;
using bus::DeviceState;

// A device path is its product id in hex followed by its link, so a change of link changes the
// path.
constexpr const char* kKeyboardPath = "/org/vestra/Vestra/devices/1000_cable";
constexpr const char* kReceiverPath = "/org/vestra/Vestra/devices/1000_receiver";

// The base keyboard state; its selection words come first on every command line the host receives,
// before --json.
DeviceState Keyboard() {
    DeviceState state;
    state.kind = "keyboard";
    state.vendorId = 0x320f;
    state.productId = 0x1000;
    state.link = "cable";
    state.name = "keyboard";
    state.connected = true;
    state.profile = "profile1";
    state.battery = 80;
    state.selection = {"--demo", "--device", "0"};
    return state;
}

// Every signal a listening program hears, whole.
class SignalRecorder : public QObject {
    Q_OBJECT
public:
    // Whole messages, so each test can check the member, path and arguments.
    std::vector<QDBusMessage> signals_;

public slots:
    void Take(const QDBusMessage& message) { signals_.push_back(message); }
};

// Same layout as the command service fixture, plus a recorder; m_app comes first so the Qt
// application exists before the bus.
class DeviceObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_bus.Address().isEmpty()) << m_bus.Error().toStdString();
        ASSERT_TRUE(m_companion.Start());
        ASSERT_TRUE(m_service.Start());
        // ObjectManager signals come from the service's root object path.
        for (const char* name : {"InterfacesAdded", "InterfacesRemoved"}) {
            ASSERT_TRUE(m_client.connect(CommandService::kServiceName, CommandService::kObjectPath,
                                         "org.freedesktop.DBus.ObjectManager", name, &m_recorder,
                                         SLOT(Take(QDBusMessage))));
        }
        // An empty path matches PropertiesChanged from any object of the service, so every device
        // object is heard.
        ASSERT_TRUE(m_client.connect(CommandService::kServiceName, QString(),
                                     "org.freedesktop.DBus.Properties", "PropertiesChanged",
                                     &m_recorder, SLOT(Take(QDBusMessage))));
    }

    QDBusMessage Call(const QString& path, const char* interface, const char* method,
                      const QVariantList& arguments = {}) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(CommandService::kServiceName, path, interface, method);
        call.setArguments(arguments);
        // BlockWithGui runs an event loop while it waits, so the service on this same thread can
        // answer.
        return m_client.call(call, QDBus::BlockWithGui);
    }
    QDBusMessage CallDevice(const char* method, const QVariantList& arguments = {}) {
        return Call(kKeyboardPath, DeviceObject::kInterfaceName, method, arguments);
    }

    // The managed objects as the client reads them: path -> interface -> properties.
    std::map<QString, std::map<QString, QVariantMap>> ManagedObjects() {
        const QDBusMessage reply = Call(CommandService::kObjectPath,
                                        "org.freedesktop.DBus.ObjectManager", "GetManagedObjects");
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        // The first reply argument arrives as a QDBusArgument and is demarshalled into
        // bus::ManagedObjects, then copied into std maps keyed by path text.
        const auto objects =
            qdbus_cast<bus::ManagedObjects>(reply.arguments().value(0).value<QDBusArgument>());
        std::map<QString, std::map<QString, QVariantMap>> result;
        for (auto it = objects.begin(); it != objects.end(); ++it) {
            for (auto interface = it->begin(); interface != it->end(); ++interface)
                result[it.key().path()][interface.key()] = interface.value();
        }
        return result;
    }

    // Waits for the count of signals heard to reach count.
    bool WaitForSignals(size_t count) {
        // Waits for at least count signals, not exactly count; a surplus signal is caught only by
        // the later index checks.
        return PumpUntil([&] { return m_recorder.signals_.size() >= count; });
    }

    QCoreApplication& m_app = QtCoreTestApp();  // before the bus
    PrivateBus m_bus;
    QDBusConnection m_connection = m_bus.Connect("service");
    FakeCompanionHost m_companionHost;
    bus::CompanionBus m_companion{m_companionHost, m_connection};
    FakeCommandHost m_host;
    CommandService m_service{m_host, m_connection};
    QDBusConnection m_client = m_bus.Connect("client");
    SignalRecorder m_recorder;
};

TEST_F(DeviceObjectTest, DevicesComeAndGoAndAnnounceWhatChanged) {
    // Setting one device adds its object, and InterfacesAdded carries its path.
    m_service.SetDevices({Keyboard()});
    ASSERT_TRUE(WaitForSignals(1));
    const QDBusMessage added = m_recorder.signals_[0];
    EXPECT_EQ(added.member(), "InterfacesAdded");
    EXPECT_EQ(added.arguments().value(0).value<QDBusObjectPath>().path(), kKeyboardPath);
    const auto objects = ManagedObjects();
    ASSERT_EQ(objects.size(), 1u);
    const QVariantMap properties = objects.at(kKeyboardPath).at(DeviceObject::kInterfaceName);
    EXPECT_EQ(properties.value("Kind").toString(), "keyboard");
    EXPECT_EQ(properties.value("ProductId").toUInt(), 0x1000u);
    EXPECT_EQ(properties.value("VendorId").toUInt(), 0x320fu);
    EXPECT_EQ(properties.value("Link").toString(), "cable");
    EXPECT_EQ(properties.value("Connected").toBool(), true);
    EXPECT_EQ(properties.value("Profile").toString(), "profile1");
    EXPECT_EQ(properties.value("Battery").toInt(), 80);

    // Only what changed is announced; the same state again announces nothing.
    DeviceState changed = Keyboard();
    changed.profile = "games";
    changed.battery = 75;
    m_service.SetDevices({changed});
    m_service.SetDevices({changed});
    ASSERT_TRUE(WaitForSignals(2));
    const QDBusMessage propertiesChanged = m_recorder.signals_[1];
    EXPECT_EQ(propertiesChanged.member(), "PropertiesChanged");
    EXPECT_EQ(propertiesChanged.path(), kKeyboardPath);
    EXPECT_EQ(propertiesChanged.arguments().value(0).toString(), DeviceObject::kInterfaceName);
    const QVariantMap announced =
        qdbus_cast<QVariantMap>(propertiesChanged.arguments().value(1).value<QDBusArgument>());
    // Only the two changed properties are announced.
    EXPECT_EQ(announced, (QVariantMap{{"Profile", "games"}, {"Battery", 75}}));

    // The keyboard moves to its receiver: the cable object goes, the receiver's comes.
    DeviceState receiver = changed;
    receiver.link = "receiver";
    // The new receiver path is added first (index 2), then the cable path is removed (index 3)
    // with its interface name.
    m_service.SetDevices({receiver});
    ASSERT_TRUE(WaitForSignals(4));
    EXPECT_EQ(m_recorder.signals_[2].member(), "InterfacesAdded");
    EXPECT_EQ(m_recorder.signals_[2].arguments().value(0).value<QDBusObjectPath>().path(),
              kReceiverPath);
    EXPECT_EQ(m_recorder.signals_[3].member(), "InterfacesRemoved");
    EXPECT_EQ(m_recorder.signals_[3].arguments().value(0).value<QDBusObjectPath>().path(),
              kKeyboardPath);
    EXPECT_EQ(m_recorder.signals_[3].arguments().value(1).toStringList(),
              QStringList{DeviceObject::kInterfaceName});

    // An empty list removes the last object; a call to its old path gets UnknownObject, and no
    // line reached the host.
    m_service.SetDevices({});
    ASSERT_TRUE(WaitForSignals(5));
    EXPECT_EQ(m_recorder.signals_[4].member(), "InterfacesRemoved");
    EXPECT_TRUE(ManagedObjects().empty());
    EXPECT_EQ(CallDevice("Info").errorName(), "org.freedesktop.DBus.Error.UnknownObject");
    EXPECT_TRUE(m_host.lines.empty());
}

// A device method, its D-Bus arguments and the words expected on the command line.
struct MethodCase {
    const char* method;
    QVariantList arguments;
    std::vector<std::string> words;  // after the device's selection and --json
};

TEST_F(DeviceObjectTest, MethodsRunVestractlsCommandLineForTheirDevice) {
    m_service.SetDevices({Keyboard()});
    // Free texts such as keys, values and names follow "--", so "--device" or "-4" cannot be read
    // as options; an empty key or an empty last text adds no word; map fields come out in key
    // order (brightness, color, multicolor); booleans become on, --force, enable or disable.
    const MethodCase cases[] = {
        {"Info", {}, {"info"}},
        {"ProfileList", {}, {"profile", "list", "--kind=keyboard"}},
        {"ProfileApply", {2u}, {"profile", "apply", "2"}},
        {"KeymapGet", {QString()}, {"keymap", "get"}},
        {"KeymapGet", {QString("A")}, {"keymap", "get", "--", "A"}},
        // Texts are arguments, never options that would pick another device.
        {"KeymapSet",
         {QString("--device"), QString("key:B")},
         {"keymap", "set", "--", "--device", "key:B"}},
        {"LightSet",
         {QVariantMap{{"brightness", 3u}, {"multicolor", true}, {"color", QString("ff0000")}}},
         {"light", "set", "--brightness=3", "--color=ff0000", "--multicolor=on"}},
        {"MacroDelete", {1u, true}, {"macro", "delete", "1", "--force"}},
        {"DpiEnable", {2u, false}, {"dpi", "disable", "2"}},
        {"ShootSet",
         {0u, 29u, 5u, 6u, 20u, QString("left"), QString()},
         {"shoot", "set", "0", "29", "5", "6", "20", "--left"}},
        {"EqualiserBand", {3u, -4}, {"headset", "eq", "band", "3", "--", "-4"}},
        {"EqualiserSave",
         {QString("warm"), QVariant::fromValue(QList<int>{1, -2})},
         {"headset", "eq", "save", "--", "warm", "1", "-2"}},
        {"MicrophoneMute", {true}, {"headset", "mic", "mute", "on"}},
    };
    // One reply for every case; its standard output is the method's string result.
    m_host.reply = bus::CommandReply{0, "{ \"done\" : true }\n", "", ""};
    for (const MethodCase& method : cases) {
        SCOPED_TRACE(method.method);
        // Cleared per case, so each case checks only its own line.
        m_host.lines.clear();
        const QDBusMessage reply = CallDevice(method.method, method.arguments);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(reply.arguments().value(0).toString(), "{ \"done\" : true }\n");
        // The device's selection, then --json, then the words of the case.
        std::vector<std::string> expected = {"--demo", "--device", "0", "--json"};
        expected.insert(expected.end(), method.words.begin(), method.words.end());
        ASSERT_EQ(m_host.lines.size(), 1u);
        EXPECT_EQ(m_host.lines[0], expected);
        // Device methods always run in the folder "/".
        EXPECT_EQ(m_host.folders[0], "/");
    }
}

TEST_F(DeviceObjectTest, RefusalsComeBackAsErrorsWithVestractlsText) {
    m_service.SetDevices({Keyboard()});
    // Exit code 2 becomes InvalidArgs, with the error text, without its trailing newline, as the
    // message.
    m_host.reply = bus::CommandReply{2, "", "vestractl: the stage must be 0-3\n", ""};
    QDBusMessage reply = CallDevice("DpiSet", {7u, 1600u});
    EXPECT_EQ(reply.errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(reply.errorMessage(), "vestractl: the stage must be 0-3");

    // Exit code 1 becomes kFailedError even when some output came back; the error text is the
    // message.
    m_host.reply = bus::CommandReply{1, "partial\n", "vestractl: there is no profile 9\n", ""};
    reply = CallDevice("ProfileApply", {9u});
    EXPECT_EQ(reply.errorName(), DeviceObject::kFailedError);
    EXPECT_EQ(reply.errorMessage(), "vestractl: there is no profile 9");

    // With no reply from the host, the call is refused with the service's error for other devices.
    m_host.reply.reset();
    EXPECT_EQ(CallDevice("Info").errorName(), CommandService::kOtherDevicesError);
}

// One malformed device call and the D-Bus error name expected back.
struct MalformedCase {
    const char* name;
    const char* path;
    const char* method;
    QVariantList arguments;
    const char* error;
};

TEST_F(DeviceObjectTest, MalformedCallsGetErrorsAndTheServiceGoesOn) {
    m_service.SetDevices({Keyboard()});
    constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
    constexpr const char* kUnknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";
    // Arguments of the wrong type or count match no signature and get UnknownMethod; a well-typed
    // map with an unknown field or a wrongly typed value, or a direction on the wrong axis, gets
    // InvalidArgs.
    const MalformedCase cases[] = {
        {"a stage as a string", kKeyboardPath, "DpiSet", {QString("1"), 1600u}, kUnknownMethod},
        {"a signed stage", kKeyboardPath, "DpiSet", {-1, 1600u}, kUnknownMethod},
        {"a missing value", kKeyboardPath, "DpiSet", {1u}, kUnknownMethod},
        {"a key as a number", kKeyboardPath, "KeymapSet", {64u, QString("key:B")}, kUnknownMethod},
        {"light fields as a list",
         kKeyboardPath,
         "LightSet",
         {QStringList{"brightness"}},
         kUnknownMethod},
        {"an unknown light field",
         kKeyboardPath,
         "LightSet",
         {QVariantMap{{"glow", 1u}}},
         kInvalidArgs},
        {"a brightness as text",
         kKeyboardPath,
         "LightSet",
         {QVariantMap{{"brightness", QString("3")}}},
         kInvalidArgs},
        {"a colour as a number",
         kKeyboardPath,
         "LightSet",
         {QVariantMap{{"color", 0xff0000u}}},
         kInvalidArgs},
        {"a direction on the wrong axis",
         kKeyboardPath,
         "ShootSet",
         {0u, 0u, 1u, 1u, 10u, QString("up"), QString()},
         kInvalidArgs},
        {"an unknown device path",
         "/org/vestra/Vestra/devices/ffff_cable",
         "Info",
         {},
         "org.freedesktop.DBus.Error.UnknownObject"},
        {"an unknown method", kKeyboardPath, "Format", {}, kUnknownMethod},
    };
    for (const MalformedCase& malformed : cases) {
        SCOPED_TRACE(malformed.name);
        const QDBusMessage reply = Call(malformed.path, DeviceObject::kInterfaceName,
                                        malformed.method, malformed.arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName().toStdString(), malformed.error);
    }
    // No malformed call reached the host.
    EXPECT_TRUE(m_host.lines.empty());
    // A valid call after all the errors still reaches the host, exactly once.
    const QDBusMessage valid = CallDevice("DpiSet", {1u, 1600u});
    EXPECT_EQ(valid.type(), QDBusMessage::ReplyMessage) << valid.errorMessage().toStdString();
    EXPECT_EQ(m_host.lines.size(), 1u);
}

}  // namespace
}  // namespace vestra::test

#include "DeviceObjectTest.moc"
