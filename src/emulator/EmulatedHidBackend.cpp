// SPDX-License-Identifier: GPL-2.0-or-later
#include "emulator/EmulatedHidBackend.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "device/protocol/NotificationUsage.h"
#include "device/protocol/ProtocolConstants.h"
#include "emulator/EmulatedEndpoint.h"
#include "emulator/ReportDescriptors.h"
#include "platform/Clock.h"

namespace vestra::emulator {
namespace {

// SaveState writes this number and LoadState rejects any document whose Version differs, so
// changing it makes every earlier saved state unloadable.
constexpr int kStateVersion = 1;
// Flipped in the command byte of a reply sent back for the wrong command.
constexpr uint8_t kWrongCommandBit = 0x40;

// Base time for report delivery: DeliverLocked is handed NowMs() for notifications and NowMs()
// plus the fault delay for command replies.
uint64_t NowMs() {
    return SteadyClock::Instance().NowMs();
}

// Products that are receivers reach the firmware over Link::Receiver and all others over
// Link::Cable. The firmware records this link as the owner of an open bracket, and UnplugLocked
// aborts only a bracket opened over it.
Link LinkOf(Product product) {
    return IdentityOf(product).isReceiver ? Link::Receiver : Link::Cable;
}

// The name is printed by size and data, so it need not be null-terminated. The "&col" suffix is
// appended at the end of the first snprintf's output and is 1-based: collection index 3 of a
// multi-collection product gives "&col04", and a single-collection product gets no suffix.
std::string PathOf(Product product, int collection) {
    const ProductIdentity& id = IdentityOf(product);
    char text[96];
    int n = std::snprintf(text, sizeof text, "emu:%.*s#vid_%04x&pid_%04x&mi_%02x",
                          static_cast<int>(id.name.size()), id.name.data(), id.vendorId,
                          id.productId, id.interfaceNumber);
    if (CollectionCountOf(product) > 1) {
        std::snprintf(text + n, sizeof text - n, "&col%02x", collection + 1);
    }
    return text;
}

// What the receiver sends in place of a reply while its device does not answer: its own link
// report, command byte 0xAA, with byte 8 = 0 (the device is not reachable).
CommandPacket LinkDownReport() {
    CommandPacket report{};
    report.reportId = protocol::kReportId;
    report.command = protocol::CMD_LINK_QUERY;
    report.length = 1;
    // The checksum is stamped last because it covers the command and length set above.
    StoreLe16(report.checksum, PacketChecksum(report));
    return report;
}

// Views the whole packet struct as bytes, so DeliverLocked can queue a reply the same way as a raw
// notification report.
std::span<const uint8_t> BytesOf(const CommandPacket& packet) {
    return {reinterpret_cast<const uint8_t*>(&packet), sizeof packet};
}

// Shares its StopEvent with the backend, which keeps only a weak_ptr in m_monitors. Destroying the
// monitor therefore drops the event, and AnnounceChangeLocked prunes the dead entry.
class EmulatedHotplugMonitor final : public hid::HotplugMonitor {
public:
    explicit EmulatedHotplugMonitor(std::shared_ptr<StopEvent> changed)
        : m_changed(std::move(changed)) {}

protected:
    int Fd() const override { return m_changed->Fd(); }
    void Drain() override { m_changed->Consume(); }

private:
    std::shared_ptr<StopEvent> m_changed;
};

}  // namespace

// Token is private, so construction only goes through here and the backend is always shared-owned,
// which Open's shared_from_this requires.
std::shared_ptr<EmulatedHidBackend> EmulatedHidBackend::Create() {
    return std::make_shared<EmulatedHidBackend>(Token{});
}

EmulatedHidBackend::EmulatedHidBackend(Token) {
    // StateOf indexes this vector by the enum's integer value, so kAllPeripherals must list
    // peripherals in that order; LoadState relies on the same order.
    for (Peripheral peripheral : kAllPeripherals) m_peripherals.push_back({Firmware(peripheral)});
}

EmulatedHidBackend::~EmulatedHidBackend() = default;

bool EmulatedHidBackend::Enumerate(std::vector<std::string>& paths) {
    std::lock_guard lock(m_mutex);
    // The list is replaced, not appended to; an empty result means nothing is plugged, and the
    // call never fails.
    paths.clear();
    for (Product product : kAllProducts) {
        if (!StateOf(product).plugged) continue;
        for (int c = 0; c < CollectionCountOf(product); ++c) paths.push_back(PathOf(product, c));
    }
    return true;
}

std::shared_ptr<hid::HidDevice> EmulatedHidBackend::Open(const std::string& path,
                                                         hid::HidAccess access,
                                                         hid::HidSharing sharing) {
    std::lock_guard lock(m_mutex);
    for (Product product : kAllProducts) {
        ProductState& state = StateOf(product);
        if (!state.plugged) continue;
        for (int c = 0; c < CollectionCountOf(product); ++c) {
            // Paths match case-insensitively, so a host that upper-cases the path still finds the
            // product.
            if (strcasecmp(path.c_str(), PathOf(product, c).c_str()) != 0) continue;

            // Closed endpoints are pruned before the conflict check so a handle the host already
            // dropped cannot block a new open.
            std::erase_if(state.handles, [](const OpenHandle& h) { return h.endpoint.expired(); });
            const bool exclusive = sharing == hid::HidSharing::Exclusive;
            for (const OpenHandle& other : state.handles) {
                // Two opens of the same collection conflict when either one is exclusive: shared
                // then shared succeeds, while shared then exclusive, or exclusive then anything,
                // returns nullptr. Different collections never conflict.
                if (other.collection == c && (exclusive || other.exclusive)) return nullptr;
            }
            // The endpoint holds the backend through shared_from_this, while the backend keeps
            // only a weak_ptr to the endpoint.
            auto endpoint =
                std::make_shared<EmulatedEndpoint>(shared_from_this(), product, c, access);
            state.handles.push_back({endpoint, c, exclusive});
            return endpoint;
        }
    }
    // Reached for an unknown path or one whose product is unplugged.
    return nullptr;
}

std::unique_ptr<hid::HotplugMonitor> EmulatedHidBackend::CreateMonitor() {
    // The event is only set by Plug or Unplug calls made after it is registered below, so a new
    // monitor does not see earlier changes.
    auto changed = std::make_shared<StopEvent>();
    std::lock_guard lock(m_mutex);
    m_monitors.push_back(changed);
    return std::make_unique<EmulatedHotplugMonitor>(std::move(changed));
}

// Caller must hold m_mutex. Sets the event of every monitor still alive.
void EmulatedHidBackend::AnnounceChangeLocked() {
    std::erase_if(m_monitors,
                  [](const std::weak_ptr<StopEvent>& event) { return event.expired(); });
    for (const std::weak_ptr<StopEvent>& event : m_monitors) {
        if (std::shared_ptr<StopEvent> changed = event.lock()) changed->Set();
    }
}

void EmulatedHidBackend::Plug(Product product) {
    std::lock_guard lock(m_mutex);
    StateOf(product).plugged = true;
    // Announced even when the product was already plugged.
    AnnounceChangeLocked();
}

void EmulatedHidBackend::Unplug(Product product) {
    std::lock_guard lock(m_mutex);
    UnplugLocked(product);
}

// Caller must hold m_mutex; Unplug and TakeCommand's disconnect fault both come here. Endpoints
// are marked gone before the list is cleared so handles still held by the host start failing. Only
// a bracket opened over this product's link is aborted: unplugging the receiver leaves a bracket
// opened over the cable intact.
void EmulatedHidBackend::UnplugLocked(Product product) {
    ProductState& state = StateOf(product);
    state.plugged = false;
    for (const OpenHandle& handle : state.handles) {
        if (auto endpoint = handle.endpoint.lock()) endpoint->MarkGone();
    }
    state.handles.clear();
    StateOf(IdentityOf(product).peripheral).firmware.AbortBracket(LinkOf(product));
    AnnounceChangeLocked();
}

bool EmulatedHidBackend::IsPlugged(Product product) const {
    std::lock_guard lock(m_mutex);
    return StateOf(product).plugged;
}

void EmulatedHidBackend::SetAsleep(Peripheral peripheral, bool asleep) {
    std::lock_guard lock(m_mutex);
    PeripheralState& state = StateOf(peripheral);
    state.asleep = asleep;
    // Only a bracket owned by the receiver link is lost; waking restores nothing, and a cable
    // bracket survives sleep.
    if (asleep) state.firmware.AbortBracket(Link::Receiver);
}

bool EmulatedHidBackend::IsAsleep(Peripheral peripheral) const {
    std::lock_guard lock(m_mutex);
    return StateOf(peripheral).asleep;
}

// Caller must hold m_mutex. A cable product is reachable whenever it is plugged; a receiver also
// needs its peripheral awake.
bool EmulatedHidBackend::Reachable(Product product) const {
    const ProductIdentity& identity = IdentityOf(product);
    return StateOf(product).plugged &&
           !(identity.isReceiver && StateOf(identity.peripheral).asleep);
}

bool EmulatedHidBackend::Notify(Peripheral peripheral, uint16_t usage) {
    std::lock_guard lock(m_mutex);
    // The usage is stored low byte first: 0x0401 becomes {kNotifyReportId, 0x01, 0x04}. Any
    // further bytes up to kNotifyReportSize are zero.
    const uint8_t report[kNotifyReportSize] = {kNotifyReportId, static_cast<uint8_t>(usage),
                                               static_cast<uint8_t>(usage >> 8)};
    bool delivered = false;
    for (Product product : kAllProducts) {
        const ProductIdentity& identity = IdentityOf(product);
        if (identity.peripheral != peripheral || !Reachable(product)) continue;
        // Due at once; a peripheral on both cable and receiver gets the report on each.
        DeliverLocked(product, identity.notifyCollection, report, NowMs());
        delivered = true;
    }
    return delivered;
}

bool EmulatedHidBackend::RequestSync(Peripheral peripheral) {
    return Notify(peripheral, protocol::kSyncRequestUsage);
}

bool EmulatedHidBackend::SwitchProfile(Peripheral peripheral, int slot, std::optional<int> extra) {
    {
        // The lock is released before Notify, which takes m_mutex itself; std::mutex is not
        // recursive.
        std::lock_guard lock(m_mutex);
        if (!StateOf(peripheral).firmware.SelectProfile(slot, extra)) return false;
    }
    // 0x10s: profile s; 0x11es: profile s with the extra value e in bits 4-7.
    const uint16_t usage =
        extra ? static_cast<uint16_t>(protocol::kProfileExtraPage << 8 | *extra << 4 | slot)
              : static_cast<uint16_t>(protocol::kProfileSwitchPage << 8 | slot);
    // True is returned even when no product is reachable, because the slot has already changed in
    // memory.
    Notify(peripheral, usage);
    return true;
}

void EmulatedHidBackend::SetPower(Peripheral peripheral, uint8_t batteryPercent, PowerState state) {
    std::lock_guard lock(m_mutex);
    StateOf(peripheral).firmware.SetPower(batteryPercent, static_cast<uint8_t>(state));
}

void EmulatedHidBackend::SetPhoneType(uint8_t phoneType) {
    std::lock_guard lock(m_mutex);
    StateOf(Peripheral::Pad).firmware.SetPhoneType(phoneType);
}

void EmulatedHidBackend::SetFaults(Product product, const FaultPlan& faults) {
    std::lock_guard lock(m_mutex);
    // Replaces the whole plan, counters already used up included.
    StateOf(product).faults = faults;
}

FaultPlan EmulatedHidBackend::Faults(Product product) const {
    std::lock_guard lock(m_mutex);
    return StateOf(product).faults;
}

DeviceMemory EmulatedHidBackend::Memory(Peripheral peripheral) const {
    std::lock_guard lock(m_mutex);
    return StateOf(peripheral).firmware.Memory();
}

void EmulatedHidBackend::SetMemory(Peripheral peripheral, const DeviceMemory& memory) {
    std::lock_guard lock(m_mutex);
    // Staged writes of an open bracket are not touched, so the end bracket still applies them on
    // top of the new memory.
    StateOf(peripheral).firmware.Memory() = memory;
}

bool EmulatedHidBackend::BracketOpen(Peripheral peripheral) const {
    std::lock_guard lock(m_mutex);
    return StateOf(peripheral).firmware.BracketOpen();
}

bool EmulatedHidBackend::TakeOutput(const EmulatedEndpoint& from, std::span<const uint8_t> report) {
    std::lock_guard lock(m_mutex);
    const Product product = from.GetProduct();
    // A report written after the product was unplugged is refused even if it is plugged again,
    // because the handle is marked gone.
    if (from.IsGone() || !StateOf(product).plugged || report.empty()) return false;
    const ProductIdentity& identity = IdentityOf(product);
    const uint8_t reportId = report[0];

    if (reportId == protocol::kReportId && from.CollectionIndex() == identity.configCollection) {
        // TakeCommand copies sizeof(CommandPacket) bytes out of the report, so the size is checked
        // first.
        return report.size() == protocol::kReportSize && TakeCommand(product, report);
    }
    // The host may pad the 17-byte LED report up to the collection's longest output report.
    if (reportId == kLedRegisterReportId && identity.peripheral == Peripheral::Headset &&
        report.size() >= kLedRegisterReportSize && report.size() <= protocol::kReportSize) {
        StateOf(Peripheral::Headset).firmware.WriteLedRegisters(report);
        return true;
    }
    return false;
}

// Caller must hold m_mutex. Faults act in this order: disconnect, unreachable link, error reply,
// execution, drop, wrong command, delay.
bool EmulatedHidBackend::TakeCommand(Product product, std::span<const uint8_t> report) {
    ProductState& state = StateOf(product);
    FaultPlan& faults = state.faults;
    // A counter of 0 means this request finds the product gone. It is reset to -1 so the product
    // behaves normally once plugged again. With disconnectAfterPackets = 2, two requests are
    // handled (2 to 1 to 0), and the third unplugs.
    if (faults.disconnectAfterPackets == 0) {
        faults.disconnectAfterPackets = -1;
        UnplugLocked(product);
        return false;
    }
    if (faults.disconnectAfterPackets > 0) --faults.disconnectAfterPackets;

    CommandPacket request;
    std::memcpy(&request, report.data(), sizeof request);
    const ProductIdentity& identity = IdentityOf(product);
    CommandPacket reply;
    if (!Reachable(product)) {
        // The receiver answers for the sleeping device; errorReplies is not consumed, but drop and
        // wrong-command faults below still apply to this report.
        reply = LinkDownReport();
    } else if (faults.errorReplies > 0) {
        --faults.errorReplies;
        // The firmware is never run, so neither memory nor the bracket changes; the reply echoes
        // the request with the fault's status.
        reply = request;
        reply.status = faults.errorStatus;
        StoreLe16(reply.checksum, PacketChecksum(reply));
    } else {
        reply = StateOf(identity.peripheral).firmware.Execute(request, LinkOf(product));
    }

    // Checked after execution, so the request still takes effect and the write counts as
    // successful; only the reply is lost.
    if (faults.dropReplies > 0) {
        --faults.dropReplies;
        return true;
    }
    if (faults.wrongCommandReplies > 0) {
        --faults.wrongCommandReplies;
        reply.command ^= kWrongCommandBit;
        // The checksum is restamped so the host sees a valid packet that differs only in its
        // command byte.
        StoreLe16(reply.checksum, PacketChecksum(reply));
    }
    // A negative delay is treated as none.
    DeliverLocked(product, identity.configCollection, BytesOf(reply),
                  NowMs() + static_cast<uint64_t>(std::max(faults.replyDelayMs, 0)));
    return true;
}

// Caller must hold m_mutex. Only handles on the given collection that can read get the report;
// dead handles are skipped here and pruned by Open.
void EmulatedHidBackend::DeliverLocked(Product product, int collection,
                                       std::span<const uint8_t> report, uint64_t dueMs) {
    for (const OpenHandle& handle : StateOf(product).handles) {
        if (handle.collection != collection) continue;
        auto endpoint = handle.endpoint.lock();
        if (endpoint && endpoint->CanRead()) endpoint->Deliver(report, dueMs);
    }
}

// Layout: {"Version": kStateVersion, "Devices": {name: memory JSON plus "Asleep": 0 or 1}}. Plug
// state, faults and staged writes are not saved.
Json::Value EmulatedHidBackend::SaveState() const {
    std::lock_guard lock(m_mutex);
    Json::Value root(Json::objectValue);
    root["Version"] = kStateVersion;
    Json::Value& devices = root["Devices"];
    devices = Json::Value(Json::objectValue);
    for (Peripheral peripheral : kAllPeripherals) {
        const PeripheralState& state = StateOf(peripheral);
        Json::Value device = state.firmware.Memory().ToJson();
        device["Asleep"] = state.asleep ? 1 : 0;
        devices[std::string(PeripheralName(peripheral))] = device;
    }
    return root;
}

bool EmulatedHidBackend::LoadState(const Json::Value& state, std::string& error) {
    if (!state.isObject() || !state["Version"].isIntegral() ||
        state["Version"].asInt() != kStateVersion) {
        error = "not an emulator state of version " + std::to_string(kStateVersion);
        return false;
    }
    // A missing or non-object "Devices" hands a null value to every peripheral's FromJson below,
    // which accepts or rejects it.
    const Json::Value& devices = state["Devices"];
    std::lock_guard lock(m_mutex);
    // First pass: everything is parsed into this list and the function returns at the first error,
    // before any state changes.
    std::vector<std::pair<DeviceMemory, bool>> loaded;
    for (Peripheral peripheral : kAllPeripherals) {
        const std::string name(PeripheralName(peripheral));
        const Json::Value& device = devices.isObject() ? devices[name] : Json::Value::null;
        DeviceMemory memory = StateOf(peripheral).firmware.Memory();
        std::string detail;
        if (!memory.FromJson(device, detail)) {
            error = name + ": " + detail;
            return false;
        }
        const Json::Value& asleep = device["Asleep"];
        // "Asleep" is optional: absent means awake, and any non-zero integer means asleep.
        if (!asleep.isNull() && !asleep.isIntegral()) {
            error = name + ": Asleep: expected 0 or 1";
            return false;
        }
        loaded.emplace_back(std::move(memory), asleep.isIntegral() && asleep.asInt() != 0);
    }
    for (Peripheral peripheral : kAllPeripherals) {
        PeripheralState& target = StateOf(peripheral);
        // Indexed by enum value, which matches the push order of the first pass only because
        // kAllPeripherals is in enum order.
        auto& [memory, asleep] = loaded[static_cast<size_t>(peripheral)];
        // A fresh Firmware drops any open bracket and its staged writes before the loaded memory
        // is put in place.
        target.firmware = Firmware(peripheral);
        target.firmware.Memory() = std::move(memory);
        target.asleep = asleep;
    }
    return true;
}

}  // namespace vestra::emulator
