// SPDX-License-Identifier: GPL-2.0-or-later
// A program as the devices service sees it: records the command lines and gives set answers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bus/CommandHost.h"

namespace vestra::test {

class FakeCommandHost : public bus::CommandHost {
public:
    std::optional<bus::CommandReply> RunCommand(const std::vector<std::string>& words,
                                                const std::string& folder) override {
        lines.push_back(words);
        folders.push_back(folder);
        return reply;
    }

    // Nothing: the command line is for other devices.
    std::optional<bus::CommandReply> reply = bus::CommandReply{0, "done\n", "", ""};
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> folders;
};

}  // namespace vestra::test
