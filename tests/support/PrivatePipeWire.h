// SPDX-License-Identifier: GPL-2.0-or-later
// A PipeWire server of the test's own with one null sink and no session manager, in a temporary
// folder, ended with the test; and what the server holds, as pw-dump lists it.
#pragma once

#include <json/json.h>
#include <sys/types.h>

#include <string>

#include "support/TempFolder.h"

namespace vestra::test {

class PrivatePipeWire {
public:
    static constexpr const char* kSinkName = "vestra_test_sink";

    // Socket() is empty and Error() says why when the server does not come up.
    PrivatePipeWire();
    ~PrivatePipeWire();
    PrivatePipeWire(const PrivatePipeWire&) = delete;
    PrivatePipeWire& operator=(const PrivatePipeWire&) = delete;

    const std::string& Socket() const { return m_socket; }
    const std::string& Error() const { return m_error; }

    // Every object of the server (pw-dump's array); an empty array when pw-dump fails.
    Json::Value Dump() const;
    // Takes the null sink away and makes a new one of the same name, as when a sound card is
    // plugged out and in; false when pw-cli fails.
    bool ReplugSink() const;
    // Ends the server, as when it is stopped under a running program.
    void Stop();

private:
    TempFolder m_folder;
    pid_t m_server = -1;
    std::string m_socket;
    std::string m_error;
};

}  // namespace vestra::test
