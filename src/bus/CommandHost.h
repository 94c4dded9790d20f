// SPDX-License-Identifier: GPL-2.0-or-later
// What the devices service asks of the program: the main window's command link implements it,
// tests fake it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vestra::bus {

// The refusal of a command line for other devices than the program serves.
inline constexpr const char* kOtherDevicesError = "org.vestra.Vestra.Error.OtherDevices";

struct CommandReply {
    int exitCode = 0;
    std::string output;
    std::string errors;
    std::string trace;
};

// Called on the thread the service object lives on.
class CommandHost {
public:
    virtual ~CommandHost() = default;
    // Carries out a vestractl command line in folder; nothing when it is for other devices
    // than the program serves.
    virtual std::optional<CommandReply> RunCommand(const std::vector<std::string>& words,
                                                   const std::string& folder) = 0;
};

}  // namespace vestra::bus
