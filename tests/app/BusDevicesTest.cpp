// SPDX-License-Identifier: GPL-2.0-or-later
// The window's devices on a private session bus: what vestractl or another program changes
// through the running program shows in the window at once, what the user changes in the window
// is announced on the bus, and malformed calls are refused with vestractl's own texts while the
// program goes on.
#include <QDBusArgument>
#include <QDBusMessage>
#include <QProcess>
#include <QProcessEnvironment>

#include "MainWindowFixture.h"
#include "VestractlProcess.h"
#include "app/CommandLink.h"
#include "bus/CommandService.h"
#include "bus/DeviceObject.h"
#include "hid/HidBackend.h"
#include "support/PrivateBus.h"

namespace vestra::test {
namespace {

using bus::DeviceObject;
using emulator::Product;

constexpr const char* kKeyboardPath = "/org/vestra/Vestra/devices/1000_cable";
constexpr const char* kMousePath = "/org/vestra/Vestra/devices/2224_cable";

// Every signal a listening program hears, whole.
class SignalRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QDBusMessage> heard;

public slots:
    void Take(const QDBusMessage& message) { heard.push_back(message); }
};

class BusDevicesTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_FALSE(m_bus.Address().isEmpty()) << m_bus.Error().toStdString();
        // The commands the window carries out find the devices as the window does.
        hid::HidBackend::SetDefault(m_backend.get());
    }
    void TearDown() override {
        m_link.reset();
        MainWindowFixture::TearDown();
        hid::HidBackend::SetDefault(nullptr);
    }

    // The window with the keyboard and the mouse read, and its devices on the bus.
    void StartLink() {
        StartWith({Product::Keyboard, Product::Mouse});
        ASSERT_TRUE(WaitTabShown(hid::DeviceKind::Keyboard, true));
        ASSERT_TRUE(WaitTabShown(hid::DeviceKind::Mouse, true));
        model::CHalvorinKeyboardDevice* keyboard =
            m_window->Manager().DeviceOf(hid::DeviceKind::Keyboard)->AsKeyboard();
        ASSERT_TRUE(
            QTest::qWaitFor([keyboard] { return keyboard->Info().keyCount != 0; }, kWaitMs));
        ASSERT_TRUE(m_connection.registerService(bus::CommandService::kServiceName));
        m_link = std::make_unique<app::CommandLink>(*m_window, m_backend.get(), m_connection);
        ASSERT_TRUE(m_link->Start());
    }

    // vestractl on the test's bus, the window answering meanwhile on this thread.
    CommandRun RunThroughWindow(const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", m_bus.Address());
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(VESTRACTL_PATH, arguments);
        if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kWaitMs))
            return {};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAll().toStdString()};
    }

    QDBusMessage CallDevice(const char* path, const char* method,
                            const QVariantList& arguments = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(bus::CommandService::kServiceName, path,
                                                           DeviceObject::kInterfaceName, method);
        call.setArguments(arguments);
        return m_client.call(call, QDBus::BlockWithGui);
    }

    // The pages are drawn again right after the command's reply has gone.
    bool KeyEditShows(const QString& text) {
        const QString step = "expect keyset_keyboard_text_edit text " + text + "\n";
        return QTest::qWaitFor([&] { return Failure(step).empty(); }, kWaitMs);
    }

    QApplication& m_app = QtTestApp();  // before the bus: it runs a process
    PrivateBus m_bus;
    QDBusConnection m_connection = m_bus.Connect("vestra");
    QDBusConnection m_client = m_bus.Connect("client");
    std::unique_ptr<app::CommandLink> m_link;
};

TEST_F(BusDevicesTest, AKeySetThroughTheProgramShowsInTheWindowAtOnce) {
    StartLink();
    // The key panel shows A, which has its own function.
    ASSERT_EQ(Failure("tab keyboard\n"
                      "click key_Op_tab\n"
                      "click key_64\n"
                      "expect keyset_keyboard_text_edit text \"\"\n"),
              "");

    const CommandRun set = RunThroughWindow({"--demo=keyboard", "keymap", "set", "A", "key:B"});
    ASSERT_EQ(set.exitCode, 0) << set.out;
    EXPECT_EQ(set.out, "key 64 (A): key:B\n");
    // Shown without choosing the key again.
    EXPECT_TRUE(KeyEditShows("B"));
    // And through the keyboard's own object, which runs the same command.
    const QDBusMessage reply = CallDevice(kKeyboardPath, "KeymapSet", {"A", "key:C"});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.arguments().value(0).toString(), "key 64 (A): key:C\n");
    EXPECT_TRUE(KeyEditShows("C"));
}

TEST_F(BusDevicesTest, AProfileChosenInTheWindowIsAnnounced) {
    StartLink();
    SignalRecorder recorder;
    ASSERT_TRUE(m_client.connect(bus::CommandService::kServiceName, kKeyboardPath,
                                 "org.freedesktop.DBus.Properties", "PropertiesChanged", &recorder,
                                 SLOT(Take(QDBusMessage))));
    ASSERT_EQ(Failure("tab keyboard\n"
                      "click profile_fun_spread_btn\n"
                      "click device_add_btn\n"
                      "expect device_profile_combo count 2\n"),
              "");
    ASSERT_TRUE(PumpUntil([&] { return !recorder.heard.empty(); }));
    const QVariantMap changed =
        qdbus_cast<QVariantMap>(recorder.heard.back().arguments().value(1).value<QDBusArgument>());
    EXPECT_EQ(changed.value("Profile").toString(), "profile2");
}

struct RefusalCase {
    const char* name;
    const char* path;
    const char* method;
    QVariantList arguments;
    const char* error;
    const char* message;  // empty: any
};

TEST_F(BusDevicesTest, MalformedCallsAreRefusedWithTheCommandLinesTextsAndTheProgramGoesOn) {
    StartLink();
    constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
    const RefusalCase cases[] = {
        {"a DPI stage past the end",
         kMousePath,
         "DpiSet",
         {7u, 1600u},
         kInvalidArgs,
         "vestractl: the stage must be 0-3"},
        {"a profile index past the end",
         kKeyboardPath,
         "ProfileApply",
         {9u},
         DeviceObject::kFailedError,
         "vestractl: there is no profile 9; `vestractl profile --kind keyboard list` shows them"},
        {"a command for another kind",
         kKeyboardPath,
         "DpiGet",
         {},
         DeviceObject::kFailedError,
         "vestractl: dpi is available for the mouse only so far, not for the keyboard"},
        {"an unknown key", kKeyboardPath, "KeymapSet", {"Nothing", "key:B"}, kInvalidArgs, ""},
        {"a stage as a string",
         kMousePath,
         "DpiSet",
         {QString("1"), 1600u},
         "org.freedesktop.DBus.Error.UnknownMethod",
         ""},
        {"a device that is not connected",
         "/org/vestra/Vestra/devices/1004_cable",
         "Info",
         {},
         "org.freedesktop.DBus.Error.UnknownObject",
         ""},
    };
    for (const RefusalCase& refusal : cases) {
        SCOPED_TRACE(refusal.name);
        const QDBusMessage reply = CallDevice(refusal.path, refusal.method, refusal.arguments);
        EXPECT_EQ(reply.errorName().toStdString(), refusal.error);
        if (*refusal.message) {
            EXPECT_EQ(reply.errorMessage().toStdString(), refusal.message);
        }
    }
    const QDBusMessage valid = CallDevice(kMousePath, "DpiSet", {1u, 1600u});
    EXPECT_EQ(valid.type(), QDBusMessage::ReplyMessage) << valid.errorMessage().toStdString();
    EXPECT_EQ(CallDevice(kKeyboardPath, "KeymapGet", {"A"}).type(), QDBusMessage::ReplyMessage);
}

}  // namespace
}  // namespace vestra::test

#include "BusDevicesTest.moc"
