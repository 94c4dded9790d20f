// SPDX-License-Identifier: GPL-2.0-or-later
#include <json/writer.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cli/CommandTable.h"
#include "cli/NumberArgument.h"
#include "device/model/CHalvorinKeyboardDevice.h"
#include "device/model/DeviceManager.h"
#include "device/model/DeviceView.h"

namespace vestra::cli {
namespace {

// One week in seconds, the largest value ParseSeconds accepts for --for.
constexpr int kMaxWatchSeconds = 7 * 24 * 3600;

// Written by the signal handler and polled by the loop in RunWatch.
std::atomic<bool> g_interrupted{false};
// The build fails where atomic<bool> would need a lock, which a signal handler must not take.
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnStopSignal(int) {
    g_interrupted = true;
}

// Installs the handler for SIGINT and SIGTERM while it lives.
class StopSignals {
public:
    StopSignals() {
        // sa_flags stays 0, so no SA_RESTART; the previous actions are saved so the destructor can
        // put them back.
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_oldInt);
        sigaction(SIGTERM, &action, &m_oldTerm);
    }
    // Restores the handlers that were in place before, so after RunWatch returns Ctrl-C acts as it
    // did before.
    ~StopSignals() {
        sigaction(SIGINT, &m_oldInt, nullptr);
        sigaction(SIGTERM, &m_oldTerm, nullptr);
    }

private:
    struct sigaction m_oldInt {};
    struct sigaction m_oldTerm {};
};

// One line per event, as text or as a JSON object; the listener threads print too.
class EventPrinter {
public:
    explicit EventPrinter(const CliContext& context) : m_context(context) {}

    void Print(const std::string& event, const std::string& device, const std::string& text,
               Json::Value extra = Json::Value(Json::objectValue)) {
        // One lock shared by the main thread and the listener threads, so their lines never
        // interleave.
        std::lock_guard lock(m_lock);
        if (m_context.options.json) {
            // The event and device keys overwrite any keys of the same name the caller put in
            // extra.
            extra["event"] = event;
            if (!device.empty()) extra["device"] = device;
            Json::StreamWriterBuilder builder;
            // Empty indentation writes each object on a single line, giving one JSON object per
            // line.
            builder["indentation"] = "";
            // std::endl flushes, so each event appears at once even when the output is piped.
            std::cout << Json::writeString(builder, extra) << std::endl;
        } else {
            std::cout << (device.empty() ? "" : device + ": ") << text << std::endl;
        }
    }

private:
    const CliContext& m_context;
    std::mutex m_lock;
};

// Every link other than Cable is shown as receiver.
const char* LinkWord(protocol::Link link) {
    return link == protocol::Link::Cable ? "cable" : "receiver";
}

// What the keyboard's notification listener reports, printed on its thread.
class KeyboardWatchView : public model::DeviceView {
public:
    KeyboardWatchView(EventPrinter& printer, model::CHalvorinKeyboardDevice& keyboard)
        : m_printer(printer), m_keyboard(keyboard) {}

    // The slot argument is ignored; the request is only reported and nothing is read.
    void ScheduleSettingsRead(int) override {
        m_printer.Print("sync-request", "keyboard", "asks for its settings to be read again");
    }
    void RefreshPanels() override {
        // The slot is read from the keyboard at the moment the listener asks for a refresh.
        const int slot = m_keyboard.ActiveProfileSlot();
        Json::Value extra(Json::objectValue);
        extra["slot"] = slot;
        m_printer.Print("profile-slot", "keyboard",
                        "switched to its profile slot " + std::to_string(slot), extra);
    }

private:
    EventPrinter& m_printer;
    model::CHalvorinKeyboardDevice& m_keyboard;
};

class WatchObserver : public model::DeviceManagerObserver {
public:
    explicit WatchObserver(EventPrinter& printer) : m_printer(printer) {}

    void OnFirstPassDone() override {
        // m_connected is attachments minus removals so far, so zero here means nothing was
        // attached during the first pass.
        m_printer.Print("ready", "",
                        m_connected == 0 ? "no device connected; watching" : "watching");
    }
    void OnDeviceAdded(model::CHalvorinUSBDevice& device) override {
        if (model::CHalvorinKeyboardDevice* keyboard = device.AsKeyboard()) {
            // Only keyboards get a view; m_views keeps ownership while the keyboard holds the raw
            // pointer.
            m_views.push_back(std::make_unique<KeyboardWatchView>(m_printer, *keyboard));
            keyboard->AttachView(m_views.back().get());
        }
    }
    void OnDeviceAttached(model::CHalvorinUSBDevice& device, protocol::Link link) override {
        ++m_connected;
        Json::Value extra(Json::objectValue);
        extra["link"] = LinkWord(link);
        extra["open"] = device.Channel().IsOpen();
        m_printer.Print("connected", Name(device),
                        std::string("connected (") + LinkWord(link) + ")" +
                            (device.Channel().IsOpen() ? "" : ", but it cannot be opened"),
                        extra);
    }
    void OnDeviceRemoved(model::CHalvorinUSBDevice& device) override {
        --m_connected;
        m_printer.Print("disconnected", Name(device), "disconnected");
    }
    void OnLinkChanged(model::CHalvorinUSBDevice& device, protocol::Link link) override {
        Json::Value extra(Json::objectValue);
        extra["link"] = LinkWord(link);
        m_printer.Print("link", Name(device), std::string("now on its ") + LinkWord(link), extra);
    }

private:
    // The four known kinds get a short fixed word; any other value falls through to the device's
    // own name.
    static std::string Name(const model::CHalvorinUSBDevice& device) {
        switch (device.Kind()) {
            case hid::DeviceKind::Keyboard:
                return "keyboard";
            case hid::DeviceKind::Mouse:
                return "mouse";
            case hid::DeviceKind::MousePad:
                return "pad";
            case hid::DeviceKind::Headset:
                return "headset";
        }
        return device.DeviceName();
    }

    EventPrinter& m_printer;
    int m_connected = 0;
    // Live longer than the manager's devices, which call them until they are destroyed.
    std::vector<std::unique_ptr<model::DeviceView>> m_views;
};

}  // namespace

int RunWatch(CliContext& context) {
    // -1 means no time limit; -2 below marks a value ParseSeconds rejected.
    double seconds = -1;  // until interrupted
    const std::vector<std::string>& args = context.args;
    if (args.size() == 2 && args[0] == "--for") {
        const std::optional<double> parsed = ParseSeconds(args[1], kMaxWatchSeconds);
        seconds = parsed ? *parsed : -2;
    }
    // Accepted forms are no arguments at all or exactly --for SECONDS; --for alone, a third
    // argument, another first word or a rejected number prints the usage and exits 2.
    if ((!args.empty() && args.size() != 2) || seconds == -2 ||
        (args.size() == 2 && args[0] != "--for")) {
        context.PrintUsage();
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::duration<double>(seconds);
    // Handlers go in before the flag is cleared, so a signal from here on is caught; the flag is
    // reset because an earlier run in the same process may have left it set.
    StopSignals signals;
    g_interrupted = false;
    EventPrinter printer(context);
    WatchObserver observer(printer);
    {
        model::DeviceManager manager(observer);
        manager.Start();
        while (!g_interrupted &&
               (seconds < 0 || std::chrono::steady_clock::now() - start < limit)) {
            // Waiting in short slices lets the loop see the interrupt flag and the time limit
            // between waits.
            manager.WaitForEvents(50);
            manager.ProcessEvents();
        }
        manager.Stop();
    }
    // Stopping by signal and stopping at the time limit both exit 0.
    return 0;
}

}  // namespace vestra::cli
