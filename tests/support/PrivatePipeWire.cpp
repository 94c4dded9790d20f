// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/PrivatePipeWire.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>

#include "support/SpawnProcess.h"

namespace vestra::test {
namespace {

// A stereo null sink that drives the graph as a sound card would; it stays when the client
// that made it goes.
std::string SinkArguments() {
    // The constructor's config and ReplugSink both use these arguments, so the replugged sink has
    // the same name and layout as the first.
    return std::string("{ factory.name = support.null-audio-sink node.name = ") +
           PrivatePipeWire::kSinkName +
           " media.class = Audio/Sink audio.position = [ FL FR ] node.driver = true"
           " object.linger = true"
           " adapter.auto-port-config = { mode = dsp monitor = true position = preserve } }";
}

// The modules a client needs to add streams and links, and the sink.
std::string Config() {
    // core.name pipewire-0 names the socket the constructor waits for, support.dbus = false keeps
    // the server off any bus, and context.objects makes the sink through the adapter factory at
    // start.
    return R"(
context.properties = { core.daemon = true core.name = pipewire-0 support.dbus = false }
context.spa-libs = { audio.convert.* = audioconvert/libspa-audioconvert
                     support.* = support/libspa-support }
context.modules = [
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-spa-node-factory }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-access }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-link-factory }
]
context.objects = [ { factory = adapter args = )" +
           SinkArguments() + " } ]\n";
}

}  // namespace

PrivatePipeWire::PrivatePipeWire() {
    const std::filesystem::path folder = m_folder.Path();
    const std::filesystem::path config = m_folder.Write("pipewire.conf", Config());
    const std::filesystem::path socket = folder / "pipewire-0";
    // Runtime folders and HOME all point at the temporary folder, so the socket and any state the
    // server writes stay inside it.
    const std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + folder.string(),
                                                  "PIPEWIRE_RUNTIME_DIR=" + folder.string(),
                                                  "HOME=" + folder.string()};
    m_server =
        SpawnProcess({"pipewire", "-c", config.string()}, environment, folder / "server.log");
    // The socket appears once the server listens.
    for (int i = 0; i < 200 && !std::filesystem::exists(socket); ++i) {
        // The loop checks every 50 ms, 200 times, so about 10 s in all; waitpid with WNOHANG reaps
        // a server that already ended, and its log gives the reason.
        int status = 0;
        if (waitpid(m_server, &status, WNOHANG) == m_server) {
            // Clearing the pid makes Stop skip a process that is already reaped.
            m_server = -1;
            m_error = "pipewire ended at start (is the pipewire package installed?): " +
                      m_folder.Read("server.log");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // On a timeout the server is left running; the destructor ends it through Stop.
    if (!std::filesystem::exists(socket)) {
        m_error = "pipewire did not listen within 10 s: " + m_folder.Read("server.log");
        return;
    }
    // m_socket is set only here, so an empty Socket() always comes with an Error().
    m_socket = socket.string();
}

PrivatePipeWire::~PrivatePipeWire() {
    Stop();
}

void PrivatePipeWire::Stop() {
    // Once m_server is -1, later calls and the destructor do nothing; SIGTERM is followed by a
    // blocking wait so the server is gone when Stop returns.
    if (m_server <= 0) return;
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
    m_server = -1;
}

bool PrivatePipeWire::ReplugSink() const {
    const Json::Value dump = Dump();
    std::string id;
    // Every dumped object is checked and the last with the sink's name wins; with no match id
    // stays empty and false is returned before pw-cli runs.
    for (const Json::Value& object : dump) {
        if (object["info"]["props"]["node.name"].asString() == kSinkName)
            id = object["id"].asString();
    }
    const std::string cli = "pw-cli -r '" + m_socket + "' ";
    // The new sink is made only if destroying the old one succeeded; std::system returns 0 when
    // the shell command exits with 0.
    return !id.empty() && std::system((cli + "destroy " + id + " >/dev/null").c_str()) == 0 &&
           std::system(
               (cli + "create-node adapter '" + SinkArguments() + "' >/dev/null").c_str()) == 0;
}

Json::Value PrivatePipeWire::Dump() const {
    Json::Value objects(Json::arrayValue);
    const std::string command = "pw-dump -N -r '" + m_socket + "' 2>/dev/null";
    // pclose as deleter closes the pipe and waits for pw-dump on every return path.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return objects;
    std::string text;
    char chunk[4096];
    // The whole output is read first; fread returns 0 at its end.
    while (const size_t count = std::fread(chunk, 1, sizeof chunk, pipe.get())) {
        text.append(chunk, count);
    }
    std::istringstream in(text);
    Json::CharReaderBuilder builder;
    std::string errors;
    Json::Value parsed;
    // Output that does not parse, or is not a JSON array, gives the empty array.
    if (Json::parseFromStream(builder, in, &parsed, &errors) && parsed.isArray()) return parsed;
    return objects;
}

}  // namespace vestra::test
