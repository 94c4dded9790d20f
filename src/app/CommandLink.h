// SPDX-License-Identifier: GPL-2.0-or-later
// The main window's side of vestractl: device commands from the session bus carried out on the
// window's own device objects, so that one program talks to each device and the window shows
// what a command changed.
#pragma once

#include <QDBusConnection>
#include <optional>
#include <string>
#include <vector>

#include "bus/CommandHost.h"
#include "bus/CommandService.h"
#include "cli/RunningProgram.h"

namespace vestra::emulator {
class EmulatedHidBackend;
}

namespace vestra::app {

class CMainWnd;

class CommandLink : public bus::CommandHost, private cli::RunningProgram {
public:
    // demo: the emulator the window runs on with --demo, null for the real devices.
    CommandLink(CMainWnd& window, const emulator::EmulatedHidBackend* demo,
                QDBusConnection connection = QDBusConnection::sessionBus());

    // Publishes the devices object; the companion bus must already hold the service name.
    bool Start() { return m_service.Start(); }

    // bus::CommandHost, on the window's thread.
    std::optional<bus::CommandReply> RunCommand(const std::vector<std::string>& words,
                                                const std::string& folder) override;

private:
    // cli::RunningProgram.
    model::CHalvorinUSBDevice* OpenDevice(const cli::SelectedDevice& selected) override;
    bool IsLightOwner() const override;
    void RefreshDevices() override;

    // Whether the command line is for the devices this program serves.
    bool Serves(const std::vector<std::string>& words) const;

    CMainWnd& m_window;
    const emulator::EmulatedHidBackend* m_demo;
    bus::CommandService m_service;
};

}  // namespace vestra::app
