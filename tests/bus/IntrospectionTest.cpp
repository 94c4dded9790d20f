// SPDX-License-Identifier: GPL-2.0-or-later
// The interface other programs were promised: what the running object serves must still hold
// every member of the committed copy, unchanged. Members may be added; a removed or changed one
// breaks the programs built against version 1.
#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QFile>
#include <QXmlStreamReader>
#include <map>

#include "FakeCommandHost.h"
#include "FakeCompanionHost.h"
#include "bus/CommandService.h"
#include "bus/CompanionBus.h"
#include "bus/DeviceObject.h"
#include "support/PrivateBus.h"

namespace vestra::test {
namespace {

using bus::CommandService;
using bus::CompanionBus;

// "method LightOwnerRequest" -> "in u, in u", "property Kind" -> "s read": kinds, names and
// argument or property types of one interface.
using Members = std::map<QString, QString>;

Members MembersOf(const QString& xml, const QString& interfaceName) {
    Members members;
    QXmlStreamReader reader(xml);
    bool inInterface = false;
    QString current;
    while (!reader.atEnd()) {
        reader.readNext();
        const QString element = reader.name().toString();
        if (reader.isStartElement()) {
            const auto attributes = reader.attributes();
            if (element == "interface") {
                // Set again at each interface start, so a later interface with another name turns
                // recording off.
                inInterface = attributes.value("name") == interfaceName;
            } else if (inInterface && (element == "method" || element == "signal")) {
                current = element + " " + attributes.value("name").toString();
                // Creates an empty signature, so a member without arguments is still listed.
                members[current];
            } else if (inInterface && element == "property") {
                members["property " + attributes.value("name").toString()] =
                    attributes.value("type").toString() + " " +
                    attributes.value("access").toString();
            } else if (inInterface && element == "arg" && !current.isEmpty()) {
                // Arguments are appended in document order. For example, a method with two "u"
                // arguments and no direction reads "in u, in u".
                QString& signature = members[current];
                if (!signature.isEmpty()) signature += ", ";
                const QString direction = attributes.value("direction").toString();
                signature += (direction.isEmpty() ? "in" : direction) + " " +
                             attributes.value("type").toString();
            }
        } else if (reader.isEndElement()) {
            if (element == "interface") inInterface = false;
            // Clearing the member ends its argument list, so an "arg" outside a method or signal
            // is skipped by the empty check above.
            if (element == "method" || element == "signal") current.clear();
        }
    }
    // A parse error fails the test, but whatever was read before it is still returned.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return members;
}

// Every member of the committed copy of interfaceName is served by the object at path, with the
// same arguments.
void ExpectPromiseKept(const char* interfaceName, const char* path) {
    // The environment variable, when set, takes precedence over the source folder fixed at build
    // time, so the committed XML is still found when the tests run from elsewhere.
    const QString source = qEnvironmentVariable("VESTRA_SOURCE_DIR", VESTRA_SOURCE_DIR_FALLBACK);
    QFile promised(source + "/tests/bus/" + interfaceName + ".xml");
    ASSERT_TRUE(promised.open(QIODevice::ReadOnly)) << promised.fileName().toStdString();
    const Members expected = MembersOf(promised.readAll(), interfaceName);
    // An empty expectation would make the comparison below pass with nothing checked, so an
    // unreadable or misnamed committed copy stops the test here.
    ASSERT_FALSE(expected.empty());

    QtCoreTestApp();
    PrivateBus privateBus;
    ASSERT_FALSE(privateBus.Address().isEmpty()) << privateBus.Error().toStdString();
    FakeCompanionHost host;
    FakeCommandHost commands;
    QDBusConnection connection = privateBus.Connect("service");
    // Both services share the one "service" connection. The device list is set before Start so
    // that the device object at the path checked below is served from the start.
    CompanionBus service(host, connection);
    ASSERT_TRUE(service.Start());
    CommandService devices(commands, connection);
    bus::DeviceState keyboard;
    keyboard.kind = "keyboard";
    keyboard.productId = 0x1000;
    keyboard.link = "cable";
    devices.SetDevices({keyboard});
    ASSERT_TRUE(devices.Start());
    // A second connection, so the introspection call comes from another program as the bus sees
    // it.
    QDBusConnection client = privateBus.Connect("client");
    const QDBusMessage introspect = QDBusMessage::createMethodCall(
        CompanionBus::kServiceName, path, "org.freedesktop.DBus.Introspectable", "Introspect");
    // BlockWithGui waits inside a local event loop, so the services on this same thread can still
    // answer the call.
    const QDBusMessage reply = client.call(introspect, QDBus::BlockWithGui);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const Members served = MembersOf(reply.arguments().value(0).toString(), interfaceName);

    // Only the promised members are looked up. Extra served members pass, while a missing member
    // or any change in argument kinds, order or direction fails.
    for (const auto& [member, signature] : expected) {
        const auto found = served.find(member);
        if (found == served.end()) {
            ADD_FAILURE() << member.toStdString() << " is no longer served";
        } else {
            EXPECT_EQ(found->second.toStdString(), signature.toStdString()) << member.toStdString();
        }
    }
}

TEST(IntrospectionTest, ServedInterfacesKeepEveryPromisedMember) {
    {
        SCOPED_TRACE("companion");
        ExpectPromiseKept(CompanionBus::kInterfaceName, CompanionBus::kObjectPath);
    }
    {
        SCOPED_TRACE("devices");
        ExpectPromiseKept(CommandService::kInterfaceName, CommandService::kObjectPath);
    }
    {
        SCOPED_TRACE("device objects");
        // The object manager is checked at the devices' object path.
        ExpectPromiseKept("org.freedesktop.DBus.ObjectManager", CommandService::kObjectPath);
        ExpectPromiseKept(bus::DeviceObject::kInterfaceName,
                          "/org/vestra/Vestra/devices/1000_cable");
    }
}

}  // namespace
}  // namespace vestra::test
