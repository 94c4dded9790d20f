// SPDX-License-Identifier: GPL-2.0-or-later
// The devices service on a private bus: a command line reaches the program and its results come
// back unchanged; malformed calls get D-Bus errors and the service goes on answering.
#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QStringList>
#include <QVariant>

#include "FakeCommandHost.h"
#include "FakeCompanionHost.h"
#include "bus/CommandService.h"
#include "bus/CompanionBus.h"
#include "support/PrivateBus.h"

namespace vestra::test {
namespace {

using bus::CommandService;

// The service and the companion bus share one connection, and the client calls over a second one,
// so the bus carries the calls as it would from another program.
class CommandServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        QtCoreTestApp();
        // An empty address means the private bus did not start.
        ASSERT_FALSE(m_bus.Address().isEmpty()) << m_bus.Error().toStdString();
        ASSERT_TRUE(m_companion.Start());
        ASSERT_TRUE(m_service.Start());
    }

    QDBusMessage Call(const char* path, const char* method, const QVariantList& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(CommandService::kServiceName, path,
                                                           CommandService::kInterfaceName, method);
        call.setArguments(arguments);
        // BlockWithGui runs an event loop while it waits, so the service on this same thread can
        // answer.
        return m_client.call(call, QDBus::BlockWithGui);
    }
    QDBusMessage Run(const QVariantList& arguments) {
        return Call(CommandService::kObjectPath, "RunCommand", arguments);
    }

    PrivateBus m_bus;
    // Members are built in declaration order, so this connection exists before the companion and
    // the service that take it.
    QDBusConnection m_connection = m_bus.Connect("service");
    FakeCompanionHost m_companionHost;
    bus::CompanionBus m_companion{m_companionHost, m_connection};
    FakeCommandHost m_host;
    CommandService m_service{m_host, m_connection};
    QDBusConnection m_client = m_bus.Connect("client");
};

TEST_F(CommandServiceTest, CommandLineReachesTheProgramAndItsResultsComeBack) {
    // Exit code 1, the output, an error stream holding a zero byte and 0xff (length 5 given so the
    // zero is kept), and a trace.
    m_host.reply = bus::CommandReply{1, "out\n", std::string("err\0\xff", 5), "trace\n"};
    const QDBusMessage reply =
        Run({QStringList{"--demo=keyboard", "keymap", "set", "A", "key:B"}, QString("/tmp")});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    ASSERT_EQ(reply.arguments().size(), 4);
    EXPECT_EQ(reply.arguments()[0].toInt(), 1);
    EXPECT_EQ(reply.arguments()[1].toByteArray(), QByteArray("out\n"));
    // Bytes pass as they are, also where they are not text.
    EXPECT_EQ(reply.arguments()[2].toByteArray(), QByteArray("err\0\xff", 5));
    EXPECT_EQ(reply.arguments()[3].toByteArray(), QByteArray("trace\n"));
    // The host received exactly one command line, with its words in order and its folder.
    ASSERT_EQ(m_host.lines.size(), 1u);
    EXPECT_EQ(m_host.lines[0],
              (std::vector<std::string>{"--demo=keyboard", "keymap", "set", "A", "key:B"}));
    EXPECT_EQ(m_host.folders[0], "/tmp");
}

TEST_F(CommandServiceTest, CommandForOtherDevicesIsRefusedWithItsOwnError) {
    // With no reply from the host, the service refuses the call with its own error name.
    m_host.reply.reset();
    const QDBusMessage reply = Run({QStringList{"status"}, QString("/tmp")});
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName(), CommandService::kOtherDevicesError);
}

// One malformed call: where it goes, what it sends and the D-Bus error name expected back.
struct MalformedCase {
    const char* name;
    const char* path;
    const char* method;
    QVariantList arguments;
    const char* error;
};

TEST_F(CommandServiceTest, MalformedCallsGetErrorsAndTheServiceGoesOn) {
    // One byte over kMaxWordBytes; the loop runs to kMaxWords inclusive, so tooMany holds
    // kMaxWords + 1 words.
    const QString tooLong(CommandService::kMaxWordBytes + 1, 'x');
    QStringList tooMany;
    for (int i = 0; i <= CommandService::kMaxWords; ++i) tooMany.append("list");
    // Arguments of the wrong type or count match no method signature and get UnknownMethod;
    // well-typed values that break a rule (relative folder, too many or too long words) get
    // InvalidArgs.
    const MalformedCase cases[] = {
        {"words as one string",
         CommandService::kObjectPath,
         "RunCommand",
         {QString("keymap get A"), QString("/tmp")},
         "org.freedesktop.DBus.Error.UnknownMethod"},
        {"folder as a number",
         CommandService::kObjectPath,
         "RunCommand",
         {QStringList{"list"}, 7},
         "org.freedesktop.DBus.Error.UnknownMethod"},
        {"a missing folder",
         CommandService::kObjectPath,
         "RunCommand",
         {QStringList{"list"}},
         "org.freedesktop.DBus.Error.UnknownMethod"},
        {"a relative folder",
         CommandService::kObjectPath,
         "RunCommand",
         {QStringList{"list"}, QString("tmp")},
         "org.freedesktop.DBus.Error.InvalidArgs"},
        {"too many words",
         CommandService::kObjectPath,
         "RunCommand",
         {tooMany, QString("/tmp")},
         "org.freedesktop.DBus.Error.InvalidArgs"},
        {"a word too long",
         CommandService::kObjectPath,
         "RunCommand",
         {QStringList{"list", tooLong}, QString("/tmp")},
         "org.freedesktop.DBus.Error.InvalidArgs"},
        {"an unknown device path",
         "/org/vestra/Vestra/devices/keyboard_nowhere",
         "RunCommand",
         {QStringList{"list"}, QString("/tmp")},
         "org.freedesktop.DBus.Error.UnknownObject"},
        {"an unknown method",
         CommandService::kObjectPath,
         "Format",
         {},
         "org.freedesktop.DBus.Error.UnknownMethod"},
    };
    for (const MalformedCase& malformed : cases) {
        // Names the case in any failure message.
        SCOPED_TRACE(malformed.name);
        const QDBusMessage reply = Call(malformed.path, malformed.method, malformed.arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName().toStdString(), malformed.error);
    }
    // No malformed call reached the host.
    EXPECT_TRUE(m_host.lines.empty());
    // A valid call after all the errors still reaches the host, exactly once.
    const QDBusMessage valid = Run({QStringList{"list"}, QString("/tmp")});
    EXPECT_EQ(valid.type(), QDBusMessage::ReplyMessage) << valid.errorMessage().toStdString();
    EXPECT_EQ(m_host.lines.size(), 1u);
}

}  // namespace
}  // namespace vestra::test
