// SPDX-License-Identifier: GPL-2.0-or-later
// What `vestractl doctor` looks at: a root folder standing for "/", the caller's session, the
// rule this build generated, and how device nodes are opened.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vestra::doctor {

struct DoctorMachine {
    // Opens a device node with open(2) flags; the descriptor, or -1 with errno set.
    using NodeOpener = std::function<int(const std::string& node, int flags)>;

    std::filesystem::path root = "/";
    std::string sessionId;  // $XDG_SESSION_ID; empty when unset
    uid_t uid = 0;
    pid_t selfPid = 0;                       // not counted among the processes holding a node
    std::filesystem::path expectedRuleFile;  // the rule this build generated; empty when unknown
    NodeOpener openNode;                     // open(2) when not set

    // An absolute path ("/etc/udev") below the root.
    std::filesystem::path Under(std::string_view absolute) const;
    // The whole text of a file below the root; nullopt when it cannot be read.
    std::optional<std::string> Read(std::string_view absolute) const;
    // The machine the program runs on, seen by the calling user.
    static DoctorMachine ThisMachine(std::filesystem::path expectedRuleFile);
};

}  // namespace vestra::doctor
