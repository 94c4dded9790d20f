// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/PrivateSoundServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "support/SpawnProcess.h"

namespace vestra::test {

PrivateSoundServer::PrivateSoundServer() {
    const std::filesystem::path folder = m_folder.Path();
    const std::filesystem::path socket = folder / "native";
    // Runtime folder and HOME point at the temporary folder, so the socket and server state stay
    // inside it.
    const std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + folder.string(),
                                                  "HOME=" + folder.string()};
    // --daemonize=no keeps the spawned pid as the server itself, -n skips the default script so
    // only the two loaded modules run, --exit-idle-time=-1 keeps it up with no clients, and the
    // sink rate matches the rate Play uses.
    m_server = SpawnProcess(
        {"pulseaudio", "--daemonize=no", "-n", "--use-pid-file=no", "--exit-idle-time=-1",
         "--disallow-exit", "--disable-shm=yes",
         "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket.string(),
         "--load=module-null-sink sink_name=vestra_test rate=" + std::to_string(kRate)},
        environment, folder / "server.log");
    // The socket appears once the server listens.
    for (int i = 0; i < 200 && !std::filesystem::exists(socket); ++i) {
        // The same 50 ms checks, 200 times, as for about 10 s; an early exit is reaped and its log
        // reported.
        int status = 0;
        if (waitpid(m_server, &status, WNOHANG) == m_server) {
            m_server = -1;
            m_error = "pulseaudio ended at start (is the pulseaudio package installed?): " +
                      m_folder.Read("server.log");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!std::filesystem::exists(socket)) {
        m_error = "pulseaudio did not listen within 10 s: " + m_folder.Read("server.log");
        return;
    }
    // The "unix:" prefix turns the socket path into a server address for pacat.
    m_address = "unix:" + socket.string();
}

PrivateSoundServer::~PrivateSoundServer() {
    // A server that never started or ended at start has m_server -1 and is not signalled.
    if (m_server <= 0) return;
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
}

pid_t PrivateSoundServer::Play(const std::string& name, const std::vector<float>& samples) const {
    // Each name gets its own file and log in the temporary folder; playing the same name again
    // overwrites them.
    const std::filesystem::path file = m_folder.Path() / (name + ".raw");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()),
               static_cast<std::streamsize>(samples.size() * sizeof(float)));
    // The player's pid is returned without waiting; Finished reaps it later.
    return SpawnProcess(
        {"pacat", "--server=" + m_address, "--playback", "--raw", "--format=float32le",
         "--rate=" + std::to_string(kRate), "--channels=1", "--latency-msec=20", file.string()},
        {}, m_folder.Path() / (name + ".log"));
}

bool PrivateSoundServer::Finished(pid_t player, bool& ok) {
    int status = 0;
    // WNOHANG returns at once while the player runs, so this is false and ok is left unchanged.
    if (waitpid(player, &status, WNOHANG) != player) return false;
    // A player killed by a signal also counts as finished, with ok false.
    ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return true;
}

}  // namespace vestra::test
