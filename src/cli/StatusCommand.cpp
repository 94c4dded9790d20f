// SPDX-License-Identifier: GPL-2.0-or-later
#include <unistd.h>

#include <iostream>

#include "cli/CommandTable.h"
#include "cli/DeviceSelection.h"
#include "cli/RunningProgram.h"

namespace vestra::cli {

// Carried out by the running vestra (vestractl hands it over); run in vestractl itself it only
// says that none runs.
int RunStatus(CliContext& context) {
    // program is null when this runs in vestractl itself. The message names the emulated or the
    // real devices, following --demo.
    if (!context.program) {
        context.PrintError(std::string("no vestra runs on this session bus for the ") +
                           (context.options.demo ? "emulated devices" : "devices of this machine"));
        return 1;
    }
    int exitCode = 0;
    // When listing fails, ConnectedDevices sets exitCode and nothing is returned.
    const std::optional<std::vector<SelectedDevice>> devices = ConnectedDevices(context, exitCode);
    if (!devices) return exitCode;
    const bool owner = context.program->IsLightOwner();

    if (context.options.json) {
        Json::Value root(Json::objectValue);
        // The pid is the running vestra's own, since the command runs inside it.
        root["pid"] = static_cast<Json::Int>(::getpid());
        root["demo"] = context.options.demo;
        root["lightOwner"] = owner ? "vestra" : "another program";
        Json::Value& list = root["devices"] = Json::Value(Json::arrayValue);
        for (const SelectedDevice& device : *devices) {
            Json::Value item = DeviceJson(device);
            // inUse is true only when the program has that product open over that link.
            item["inUse"] = context.program->OpenDevice(device) != nullptr;
            list.append(item);
        }
        context.PrintJson(root);
        return 0;
    }
    std::cout << "vestra (pid " << ::getpid() << ") runs with the "
              << (context.options.demo ? "emulated devices" : "devices of this machine") << '\n'
              << "lighting: " << (owner ? "driven by vestra" : "released to another program")
              << '\n';
    // An empty device list is not an error: it prints a line and exits 0.
    if (devices->empty()) {
        std::cout << "No supported device is connected.\n";
        return 0;
    }
    for (const SelectedDevice& device : *devices) {
        std::cout << "  " << DeviceTitle(device) << ", slot " << device.slot << ": "
                  << (context.program->OpenDevice(device) ? "in use" : "not in use") << '\n';
    }
    return 0;
}

}  // namespace vestra::cli
