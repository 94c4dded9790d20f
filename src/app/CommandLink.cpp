// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/CommandLink.h"

#include <utility>

#include "app/CMainWnd.h"
#include "app/DeviceStrip.h"
#include "app/pages/CDeviceOptionUI.h"
#include "app/pages/DevicePage.h"
#include "cli/CommandLine.h"
#include "cli/DeviceSelection.h"
#include "cli/ProgramRun.h"
#include "emulator/EmulatedHidBackend.h"
#include "emulator/ProductTable.h"
#include "hid/InterfaceTable.h"
#include "profile/ProfileList.h"

namespace vestra::app {

// Both timers are single-shot with a zero interval, so any number of start() calls made before the
// event loop runs again lead to one timeout.
CommandLink::CommandLink(CMainWnd& window, const emulator::EmulatedHidBackend* demo,
                         QDBusConnection connection)
    : m_window(window), m_demo(demo), m_service(*this, std::move(connection)) {
    m_publish.setSingleShot(true);
    m_publish.setInterval(0);
    // m_publish is restarted by every DevicesChanged signal, so a burst of changes in one
    // event-loop turn ends in a single PublishDevices call.
    QObject::connect(&m_publish, &QTimer::timeout, [this] { PublishDevices(); });
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(0);
    // Each device's panels are drawn again here, because CommandView drops RefreshPanels while a
    // command runs; then the new states go to the bus.
    QObject::connect(&m_refresh, &QTimer::timeout, [this] {
        for (model::CHalvorinUSBDevice* device : m_window.Manager().Devices())
            device->RefreshPanels();
        PublishDevices();
    });
    // qOverload<> picks the argument-less QTimer::start(), so the timer keeps its zero interval.
    QObject::connect(&m_window, &CMainWnd::DevicesChanged, &m_publish, qOverload<>(&QTimer::start));
}

bool CommandLink::Start() {
    // When the service does not start, nothing is published and PublishDevices stays a no-op.
    if (!m_service.Start()) return false;
    PublishDevices();
    return true;
}

void CommandLink::PublishDevices() {
    // DevicesChanged may arrive before Start succeeds; publishing waits until the service is up.
    if (!m_service.IsStarted()) return;
    std::vector<bus::DeviceState> states;
    model::DeviceManager& manager = m_window.Manager();
    for (model::CHalvorinUSBDevice* device : manager.Devices()) {
        // Only devices whose channel is open reach the bus.
        if (device->Channel().IsOpen()) states.push_back(StateOf(*device, manager.LinkOf(*device)));
    }
    m_service.SetDevices(states);
}

bus::DeviceState CommandLink::StateOf(model::CHalvorinUSBDevice& device,
                                      protocol::Link link) const {
    bus::DeviceState state;
    state.kind = cli::KindWord(device.Kind());
    // The kind's value is its cable product code; the receiver's row is its partner.
    const int cableRow = hid::ConfigurationRowOf(static_cast<hid::ProductCode>(device.Kind()));
    // Without a configuration row for the kind, slot stays 0 and the vendor and product ids keep
    // their defaults.
    size_t slot = 0;
    if (cableRow >= 0) {
        const hid::InterfaceEntry& cable = hid::SupportedInterfaces()[cableRow];
        state.vendorId = cable.vendorId;
        state.productId = cable.productId;
        // A device linked through its receiver gets the partner's row only when the cable row has
        // a partner. For example, with cable row 3 and partnerIndex 4, the selection is "--device
        // 4" over the receiver and "--device 3" over the cable.
        const bool receiver = link == protocol::Link::Receiver && cable.hasPartner;
        slot = receiver ? cable.partnerIndex : static_cast<size_t>(cableRow);
    }
    state.link = link == protocol::Link::Receiver ? "receiver" : "cable";
    state.name = device.DeviceName();
    const DeviceStrip& strip = m_window.Strip();
    const int tab = strip.IndexOf(device);
    // A device counts as connected only when it has a tab in the strip and that tab is shown.
    state.connected = tab >= 0 && strip.At(tab).tab->IsShown();
    const profile::ProfileList profiles(device.DataFolder(), device.DefaultProfilePath());
    const std::vector<profile::ProfileEntry> entries = profiles.Entries();
    const int selected = profiles.SelectedIndex();
    // A selected index at or past the end of the list leaves the profile unset.
    if (selected < static_cast<int>(entries.size())) state.profile = entries[selected].name;
    state.battery = device.BatteryPercent();
    // The selection words repeat the command line that picks this device, with "--demo" first when
    // the window runs on the emulator.
    if (m_demo) state.selection.push_back("--demo");
    state.selection.push_back("--device");
    state.selection.push_back(std::to_string(slot));
    return state;
}

bool CommandLink::Serves(const std::vector<std::string>& words) const {
    cli::CliContext context;
    // A command line that does not parse to a Run action is taken here, so RunInProgram gives the
    // reply.
    if (cli::ParseCommandLine(words, context).action != cli::CommandLineAction::Run) return true;
    // A demo command goes only to a demo window, and a real-device command only to a real one.
    // Each emulated product the command names must also be plugged into this emulator.
    if (context.options.demo != (m_demo != nullptr)) return false;
    for (const std::string& name : context.options.demoProducts) {
        const std::optional<emulator::Product> product = emulator::ProductFromName(name);
        if (!product || !m_demo->IsPlugged(*product)) return false;
    }
    return true;
}

std::optional<bus::CommandReply> CommandLink::RunCommand(const std::vector<std::string>& words,
                                                         const std::string& folder) {
    // nullopt tells the bus host that this program does not serve the command.
    if (!Serves(words)) return std::nullopt;
    cli::CommandOutput output = cli::RunInProgram(words, folder, *this);
    // Pages get their own views back right after the run. The full redraw waits for m_refresh,
    // which RefreshDevices starts.
    ReleasePages();
    return bus::CommandReply{output.exitCode, std::move(output.out), std::move(output.err),
                             std::move(output.trace)};
}

model::CHalvorinUSBDevice* CommandLink::OpenDevice(const cli::SelectedDevice& selected) {
    const protocol::Link link =
        selected.receiver ? protocol::Link::Receiver : protocol::Link::Cable;
    model::DeviceManager& manager = m_window.Manager();
    for (model::CHalvorinUSBDevice* device : manager.Devices()) {
        // The first device matching kind, open channel and link wins. Its page refreshes are held
        // before it is handed to the command.
        if (device->Kind() == selected.kind && device->Channel().IsOpen() &&
            manager.LinkOf(*device) == link) {
            HoldPageRefreshes(*device);
            return device;
        }
    }
    return nullptr;
}

void CommandLink::HoldPageRefreshes(model::CHalvorinUSBDevice& device) {
    for (const auto& held : m_heldPages) {
        // A second open of the same device during one command returns here, so m_heldPages records
        // the page only once.
        if (held.first == &device) return;
    }
    const int index = m_window.Strip().IndexOf(device);
    // A device without a tab keeps its current view.
    if (index < 0) return;
    DevicePage* page = m_window.Strip().At(index).page;
    std::unique_ptr<CommandView>& view = m_commandViews[&device];
    // One CommandView per device is created on first use and reused by later commands.
    if (!view) view = std::make_unique<CommandView>(*page);
    device.AttachView(view.get());
    m_heldPages.emplace_back(&device, page);
}

void CommandLink::ReleasePages() {
    // Each held device gets its page back as its view, and the list is emptied for the next
    // command.
    for (const auto& [device, page] : m_heldPages) device->AttachView(page);
    m_heldPages.clear();
}

bool CommandLink::IsLightOwner() const {
    return m_window.IsLightOwner();
}

void CommandLink::RefreshDevices() {
    // Right after the reply: the caller does not wait for every page to be drawn again.
    m_refresh.start();
}

}  // namespace vestra::app
