// SPDX-License-Identifier: GPL-2.0-or-later
// The main window's side of vestractl: device commands from the session bus carried out on the
// window's own device objects, so that one program talks to each device and the window shows
// what a command changed; and the window's connected devices as objects on the bus.
#pragma once

#include <QDBusConnection>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandView.h"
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

    // Publishes the devices object and an object per connected device; the companion bus must
    // already hold the service name.
    bool Start();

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
    // Hands the devices with an open channel, as they are now, to the bus.
    void PublishDevices();
    bus::DeviceState StateOf(model::CHalvorinUSBDevice& device, protocol::Link link) const;
    // While the command runs, the device's page is not drawn again at each step.
    void HoldPageRefreshes(model::CHalvorinUSBDevice& device);
    void ReleasePages();

    CMainWnd& m_window;
    const emulator::EmulatedHidBackend* m_demo;
    bus::CommandService m_service;
    // Runs PublishDevices once after a burst of changes.
    QTimer m_publish;
    // Shows every page again, and publishes, once the command's reply has gone.
    QTimer m_refresh;
    // The pages' stand-ins by device, kept for the link's life: a device's worker thread may
    // still be inside one just after its page is back.
    std::map<model::CHalvorinUSBDevice*, std::unique_ptr<CommandView>> m_commandViews;
    // The devices the running command uses, with their pages.
    std::vector<std::pair<model::CHalvorinUSBDevice*, model::DeviceView*>> m_heldPages;
};

}  // namespace vestra::app
