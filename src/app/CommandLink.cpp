// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/CommandLink.h"

#include <utility>

#include "app/CMainWnd.h"
#include "cli/CommandLine.h"
#include "cli/ProgramRun.h"
#include "emulator/EmulatedHidBackend.h"
#include "emulator/ProductTable.h"

namespace vestra::app {

CommandLink::CommandLink(CMainWnd& window, const emulator::EmulatedHidBackend* demo,
                         QDBusConnection connection)
    : m_window(window), m_demo(demo), m_service(*this, std::move(connection)) {}

bool CommandLink::Serves(const std::vector<std::string>& words) const {
    cli::CliContext context;
    if (cli::ParseCommandLine(words, context).action != cli::CommandLineAction::Run) return true;
    if (context.options.demo != (m_demo != nullptr)) return false;
    for (const std::string& name : context.options.demoProducts) {
        const std::optional<emulator::Product> product = emulator::ProductFromName(name);
        if (!product || !m_demo->IsPlugged(*product)) return false;
    }
    return true;
}

std::optional<bus::CommandReply> CommandLink::RunCommand(const std::vector<std::string>& words,
                                                         const std::string& folder) {
    if (!Serves(words)) return std::nullopt;
    cli::CommandOutput output = cli::RunInProgram(words, folder, *this);
    return bus::CommandReply{output.exitCode, std::move(output.out), std::move(output.err),
                             std::move(output.trace)};
}

model::CHalvorinUSBDevice* CommandLink::OpenDevice(const cli::SelectedDevice& selected) {
    const protocol::Link link =
        selected.receiver ? protocol::Link::Receiver : protocol::Link::Cable;
    model::DeviceManager& manager = m_window.Manager();
    for (model::CHalvorinUSBDevice* device : manager.Devices()) {
        if (device->Kind() == selected.kind && device->Channel().IsOpen() &&
            manager.LinkOf(*device) == link) {
            return device;
        }
    }
    return nullptr;
}

bool CommandLink::IsLightOwner() const {
    return m_window.IsLightOwner();
}

void CommandLink::RefreshDevices() {
    for (model::CHalvorinUSBDevice* device : m_window.Manager().Devices()) {
        device->RefreshPanels();
    }
}

}  // namespace vestra::app
