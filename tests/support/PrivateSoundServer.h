// SPDX-License-Identifier: GPL-2.0-or-later
// A PulseAudio server of the test's own with one null sink (the default), in a temporary
// folder, ended with the test; and a player that sends raw sound to it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace vestra::test {

class PrivateSoundServer {
public:
    static constexpr int kRate = 48000;

    // Address() is empty and Error() says why when the server does not come up.
    PrivateSoundServer();
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    const std::string& Address() const { return m_address; }
    const std::string& Error() const { return m_error; }

    // Writes mono float samples at kRate to a file and starts playing it into the null sink
    // (pacat); returns the player's process id, or -1.
    pid_t Play(const std::string& name, const std::vector<float>& samples) const;
    // True when the player has ended with status 0.
    static bool Finished(pid_t player, bool& ok);

private:
    TempFolder m_folder;
    pid_t m_server = -1;
    std::string m_address;
    std::string m_error;
};

}  // namespace vestra::test
