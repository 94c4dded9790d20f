// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/ProgramClient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QStringList>
#include <cstdlib>
#include <filesystem>

#include "bus/CommandService.h"

namespace vestra::cli {
namespace {

// A command such as a key map write through the receiver takes a few seconds at most; the
// limit only ends the wait for a program that hangs.
constexpr int kCallTimeoutMs = 120000;

// Without an address in the environment or a bus socket in the runtime folder there is no
// session bus: asking for one would try to start a bus daemon instead.
bool SessionBusAvailable() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime == '/' &&
           std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

}  // namespace

std::optional<CommandOutput> RunThroughProgram(const std::vector<std::string>& arguments) {
    if (!SessionBusAvailable()) return std::nullopt;
    // vestractl's standard error is part of its interface: Qt's own warnings stay out of it.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // QtDBus runs its connections on a thread of the application object's, which stays until
    // the process ends: the bus thread may still be winding down after the reply.
    static int argc = 1;
    static char name[] = "vestractl";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    QDBusConnection connection = QDBusConnection::sessionBus();
    if (!application || !connection.isConnected()) return std::nullopt;

    QStringList words;
    for (const std::string& argument : arguments) words.append(QString::fromStdString(argument));
    QDBusMessage call = QDBusMessage::createMethodCall(
        bus::CommandService::kServiceName, bus::CommandService::kObjectPath,
        bus::CommandService::kInterfaceName, "RunCommand");
    call << words << QDir::currentPath();
    const QDBusMessage reply = connection.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // No program, or one that serves other devices: vestractl does it alone (and its
        // device lock refuses it while another program holds the device).
        const QString error = reply.errorName();
        if (error == bus::CommandService::kOtherDevicesError ||
            error == "org.freedesktop.DBus.Error.ServiceUnknown" ||
            error == "org.freedesktop.DBus.Error.NameHasNoOwner" ||
            error == "org.freedesktop.DBus.Error.UnknownObject" ||
            error == "org.freedesktop.DBus.Error.UnknownMethod") {
            return std::nullopt;
        }
        // It may have carried out part of the command: running it again here could do it twice.
        CommandOutput failed;
        failed.exitCode = 1;
        failed.err = "vestractl: the running vestra did not carry out the command: " +
                     reply.errorMessage().toStdString() + "\n";
        return failed;
    }
    if (reply.arguments().size() != 4) return std::nullopt;
    CommandOutput output;
    output.exitCode = reply.arguments()[0].toInt();
    output.out = reply.arguments()[1].toByteArray().toStdString();
    output.err = reply.arguments()[2].toByteArray().toStdString();
    output.trace = reply.arguments()[3].toByteArray().toStdString();
    return output;
}

}  // namespace vestra::cli
