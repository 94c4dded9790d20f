// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/DeviceSelection.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "hid/DeviceLock.h"
#include "hid/DiscoveryPass.h"
#include "hid/HidInterface.h"
#include "hid/InterfaceSlots.h"

namespace vestra::cli {
namespace {

using hid::DeviceKind;
using hid::InterfaceRole;

// Right after a receiver handle opens, the wireless device may take a moment to answer: the
// link is asked again every 50 ms for 1.3 s, as the device manager does. A receiver that does
// not answer at all ends the wait after its own time-out.
constexpr auto kLinkRetryPause = std::chrono::milliseconds(50);
// 26 pauses of 50 ms make the 1.3 s; the wait runs until a deadline, so the number of link queries
// depends on how long each one takes.
constexpr auto kLinkWait = std::chrono::milliseconds(26 * 50);

// The words accepted are exactly those KindWord prints, so "Pad" or "keyboards" match no kind.
std::optional<DeviceKind> KindFromWord(const std::string& word) {
    for (DeviceKind kind :
         {DeviceKind::Keyboard, DeviceKind::Mouse, DeviceKind::MousePad, DeviceKind::Headset}) {
        if (word == KindWord(kind)) return kind;
    }
    return std::nullopt;
}

// Up to three decimal digits, 0 to 999; the length limit keeps stoul from overflowing, and "+1",
// "-1", "1a" and "" are refused, while "007" gives 7.
std::optional<size_t> SlotFromWord(const std::string& word) {
    if (word.empty() || word.size() > 3 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return static_cast<size_t>(std::stoul(word));
}

SelectedDevice MakeSelection(const hid::InterfaceSlots& slots, size_t slot) {
    SelectedDevice device;
    device.slot = slot;
    device.entry = slots.At(slot);
    // A product with no known kind would be labelled a keyboard, but CommandableDevices skips such
    // slots before calling this.
    device.kind = hid::KindOf(device.entry.productCode).value_or(DeviceKind::Keyboard);
    device.receiver = hid::IsReceiver(device.entry.productCode);
    return device;
}

// The configuration slots found, a product over its cable before the same product over its
// receiver.
std::vector<SelectedDevice> CommandableDevices(const hid::InterfaceSlots& slots,
                                               const std::vector<size_t>& claimed) {
    // Only configuration interfaces of known products are kept, so notification interfaces never
    // appear as commandable devices.
    std::vector<SelectedDevice> devices;
    for (size_t slot : claimed) {
        const hid::InterfaceEntry& entry = slots.At(slot);
        if (entry.role != InterfaceRole::Configuration || !hid::KindOf(entry.productCode)) {
            continue;
        }
        devices.push_back(MakeSelection(slots, slot));
    }
    // Kinds are ordered by their enum values, and within a kind the cable comes before the
    // receiver; the sort is stable, so among equals the ascending slot order from Discover is
    // kept. A mouse on its receiver at slot 2 and on its cable at slot 7 lists slot 7 first.
    std::stable_sort(devices.begin(), devices.end(), [](const auto& a, const auto& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        return !a.receiver && b.receiver;
    });
    return devices;
}

// One entry per product, with the slot --device would pick for it.
std::string ListOf(const std::vector<SelectedDevice>& devices) {
    std::string text;
    for (size_t i = 0; i < devices.size(); ++i) {
        // Devices of one kind sit together after sorting, so skipping a kind equal to the previous
        // one names each kind once, with its first slot: "keyboard (slot 1), mouse (slot 7)".
        if (i > 0 && devices[i].kind == devices[i - 1].kind) continue;
        if (!text.empty()) text += ", ";
        text += std::string(KindWord(devices[i].kind)) + " (slot " +
                std::to_string(devices[i].slot) + ")";
    }
    return text;
}

}  // namespace

void KeepNamedDemoProducts(const CliContext& context, const hid::InterfaceSlots& slots,
                           std::vector<size_t>& claimed) {
    const std::vector<std::string>& named = context.options.demoProducts;
    // Filtering happens only inside a running vestra in demo mode with products named; otherwise
    // claimed is left untouched.
    if (!context.program || !context.options.demo || named.empty()) return;
    std::erase_if(claimed, [&](size_t slot) {
        const hid::ProductCode code = slots.At(slot).productCode;
        const std::optional<DeviceKind> kind = hid::KindOf(code);
        if (!kind) return true;
        // The names are kind words, with "-receiver" for the receiver product, so
        // --demo=mouse-receiver keeps the receiver mouse only; slots of unknown kind are dropped.
        const std::string product =
            std::string(KindWord(*kind)) + (hid::IsReceiver(code) ? "-receiver" : "");
        return std::find(named.begin(), named.end(), product) == named.end();
    });
}

namespace {

// One discovery pass: the slots of supported interfaces, sorted, the demo products the command
// line names only; nothing (exit 1, said why) when the interfaces cannot be listed.
std::optional<hid::DiscoveryResult> Discover(const CliContext& context, hid::InterfaceSlots& slots,
                                             int& exitCode) {
    // The probe is used only for this one pass.
    hid::HidInterface probe;
    hid::DiscoveryResult found = hid::RunDiscoveryPass(slots, probe);
    if (!found.enumerated) {
        context.PrintError("cannot list the HID interfaces of this machine");
        exitCode = 1;
        return std::nullopt;
    }
    // Sorting gives ascending slots, which the stable sort in CommandableDevices keeps for ties.
    std::sort(found.claimed.begin(), found.claimed.end());
    KeepNamedDemoProducts(context, slots, found.claimed);
    return found;
}

}  // namespace

std::optional<std::vector<SelectedDevice>> ConnectedDevices(const CliContext& context,
                                                            int& exitCode) {
    hid::InterfaceSlots slots;
    const std::optional<hid::DiscoveryResult> found = Discover(context, slots, exitCode);
    if (!found) return std::nullopt;
    return CommandableDevices(slots, found->claimed);
}

const char* KindWord(DeviceKind kind) {
    switch (kind) {
        case DeviceKind::Keyboard:
            return "keyboard";
        case DeviceKind::Mouse:
            return "mouse";
        case DeviceKind::MousePad:
            return "pad";
        case DeviceKind::Headset:
            return "headset";
    }
    return "device";
}

Json::Value DeviceJson(const SelectedDevice& device) {
    Json::Value json(Json::objectValue);
    json["slot"] = static_cast<Json::UInt>(device.slot);
    json["product"] = KindWord(device.kind);
    json["productCode"] = static_cast<int>(device.entry.productCode);
    json["link"] = device.receiver ? "receiver" : "cable";
    json["path"] = device.entry.devicePath;
    return json;
}

std::string DeviceTitle(const SelectedDevice& device) {
    return std::string(KindWord(device.kind)) + (device.receiver ? " (receiver)" : " (cable)");
}

std::string HexText(std::span<const uint8_t> bytes) {
    std::string text;
    char pair[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(pair, sizeof pair, i == 0 ? "%02x" : " %02x", bytes[i]);
        text += pair;
    }
    return text;
}

// The word is checked before any discovery, so a misspelt one exits 2 without touching a device.
// After that come a slot number, then a kind, and with no word the single product connected.
std::optional<SelectedDevice> SelectDevice(const CliContext& context, int& exitCode) {
    const std::string& word = context.options.device;
    const std::optional<DeviceKind> wantedKind = KindFromWord(word);
    const std::optional<size_t> wantedSlot = SlotFromWord(word);
    if (!word.empty() && !wantedKind && !wantedSlot) {
        context.PrintError("unknown device '" + word +
                           "': use keyboard, mouse, pad, headset or a slot number from `list`");
        exitCode = 2;
        return std::nullopt;
    }

    hid::InterfaceSlots slots;
    const std::optional<hid::DiscoveryResult> found = Discover(context, slots, exitCode);
    if (!found) return std::nullopt;
    std::vector<SelectedDevice> devices = CommandableDevices(slots, found->claimed);
    // From here on every refusal but the several-devices one means failure; a found device leaves
    // the value 1 as well, so callers judge success by whether a device came back.
    exitCode = 1;

    if (wantedSlot) {
        // Only slots this pass claimed count, so a slot removed by the demo product list reads as
        // absent.
        if (std::find(found->claimed.begin(), found->claimed.end(), *wantedSlot) ==
            found->claimed.end()) {
            context.PrintError("no supported interface holds slot " + word +
                               "; `vestractl list` shows the slots");
            return std::nullopt;
        }
        // A notification slot stands for its product: take that product's command interface.
        const hid::ProductCode code = slots.At(*wantedSlot).productCode;
        for (const SelectedDevice& device : devices) {
            // The match is on the product code, so a slot that holds a notification interface
            // resolves to that product's configuration interface.
            if (device.entry.productCode == code) return device;
        }
        context.PrintError("slot " + word + " has no command interface connected");
        return std::nullopt;
    }

    if (wantedKind) {
        for (const SelectedDevice& device : devices) {
            // The first of the kind after sorting, which is the cable link before the receiver and
            // then the lowest slot.
            if (device.kind == *wantedKind) return device;
        }
        context.PrintError(std::string("no ") + KindWord(*wantedKind) + " is connected");
        return std::nullopt;
    }

    if (devices.empty()) {
        // When supported devices exist but could not be opened, the message points to `list`
        // instead of saying nothing is connected.
        context.PrintError(found->unopenable.empty()
                               ? "No supported device is connected."
                               : "a supported device is present but cannot be opened; "
                                 "`vestractl list` says how to fix it");
        return std::nullopt;
    }
    // Only the kind is compared, so a mouse on both its cable and its receiver is one product, and
    // the cable entry sorted first is chosen without asking.
    const bool oneProduct = std::all_of(devices.begin(), devices.end(), [&](const auto& d) {
        return d.kind == devices.front().kind;
    });
    if (!oneProduct) {
        context.PrintError("several devices are connected (" + ListOf(devices) +
                           "); choose one with --device keyboard, mouse, pad, headset or a slot");
        // Exit 2: choosing among several devices is a usage matter, fixed with --device.
        exitCode = 2;
        return std::nullopt;
    }
    return devices.front();
}

bool OpenChannel(const CliContext& context, const SelectedDevice& device,
                 protocol::DeviceChannel& channel) {
    const protocol::Link link = device.receiver ? protocol::Link::Receiver : protocol::Link::Cable;
    // The lock is taken before the device is opened and moved into the context, so it stays held
    // until the command ends, even when Attach fails; a local lock would be released on return.
    hid::DeviceLock lock(device.entry.devicePath);
    if (!lock.Held()) {
        context.PrintError("the " + DeviceTitle(device) + " is in use by " + lock.Holder() +
                           "; one program at a time configures a device");
        return false;
    }
    context.deviceLocks.push_back(std::move(lock));
    if (!channel.Attach(link, device.entry.devicePath)) {
        context.PrintError("cannot open " + DeviceTitle(device) + " at " + device.entry.devicePath);
        return false;
    }
    // A cable device answers directly; only a receiver has to wait for its wireless link.
    if (!device.receiver) return true;

    const auto deadline = std::chrono::steady_clock::now() + kLinkWait;
    // Each failed query is followed by a 50 ms pause; once a query fails at or after the deadline
    // the wait gives up, so the last try may start just before the deadline.
    while (!channel.QueryLink()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            context.PrintError("the " + std::string(KindWord(device.kind)) +
                               " does not answer through its receiver (asleep, off or out of "
                               "range)");
            return false;
        }
        std::this_thread::sleep_for(kLinkRetryPause);
    }
    return true;
}

}  // namespace vestra::cli
