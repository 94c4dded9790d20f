// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/DeviceManager.h"

#include <chrono>

#include "device/model/CHalvorinHS6533Device.h"
#include "device/model/CHalvorinKeyboardDevice.h"
#include "device/model/CHalvorinMouseDevice.h"
#include "device/model/CHalvorinMousePadDevice.h"
#include "device/model/LinkSwitch.h"
#include "hid/DeviceKind.h"
#include "hid/DiscoveryPass.h"
#include "hid/HidInterface.h"
#include "hid/InterfaceTable.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"

namespace vestra::model {
namespace {

using hid::DeviceKind;
using hid::InterfaceEntry;
using hid::InterfaceRole;
using hid::InterfaceSlots;
using hid::ProductCode;

// This is the default factory. A kind it does not recognise gets the generic base device.
std::unique_ptr<CHalvorinUSBDevice> MakeDevice(DeviceKind kind, hid::HidBackend& backend) {
    if (kind == DeviceKind::Keyboard) return std::make_unique<CHalvorinKeyboardDevice>(backend);
    if (kind == DeviceKind::Mouse) return std::make_unique<CHalvorinMouseDevice>(backend);
    if (kind == DeviceKind::MousePad) return std::make_unique<CHalvorinMousePadDevice>(backend);
    // Without a factory the headset has no audio library: its audio half stays inactive.
    if (kind == DeviceKind::Headset) return std::make_unique<CHalvorinHS6533Device>(backend);
    return std::make_unique<CHalvorinUSBDevice>(kind, backend);
}

// This is a linear search matching the kind cast to a product code. Null means no row, and
// CreateDevice then refuses the kind.
const hid::DeviceKindRow* KindRow(DeviceKind kind) {
    for (const hid::DeviceKindRow& row : hid::DeviceKinds()) {
        if (row.productCode == static_cast<ProductCode>(kind)) return &row;
    }
    return nullptr;
}

// Keyboards and mice are the products that can switch between cable and receiver.
bool IsSwitchableCable(ProductCode code) {
    return code == ProductCode::Keyboard || code == ProductCode::Mouse;
}

// The table row of an entry, or -1.
int RowOf(const InterfaceEntry& entry) {
    // The returned index points into SupportedInterfaces; SwitchLink uses it both there and as a
    // slot index in the slot table.
    const auto rows = hid::SupportedInterfaces();
    for (size_t row = 0; row < rows.size(); ++row) {
        if (hid::SameIdentity(rows[row], entry)) return static_cast<int>(row);
    }
    return -1;
}

void LogArrival(DeviceKind kind, bool added) {
    // A headset arrival or removal writes nothing.
    switch (kind) {
        case DeviceKind::Keyboard:
            DebugLog::Write(added ? "添加一个键盘设备" : "删除一个键盘设备");
            break;
        case DeviceKind::Mouse:
            DebugLog::Write(added ? "添加一个鼠标设备" : "删除一个鼠标设备");
            break;
        case DeviceKind::MousePad:
            DebugLog::Write(added ? "添加一个鼠标垫设备" : "删除一个鼠标垫设备");
            break;
        case DeviceKind::Headset:
            break;
    }
}

}  // namespace

DeviceManager::DeviceManager(DeviceManagerObserver& observer, hid::HidBackend& backend,
                             DeviceFactory factory)
    : m_observer(observer),
      m_backend(backend),
      m_factory(factory ? std::move(factory) : DeviceFactory(MakeDevice)),
      m_sync(*this) {}

DeviceManager::~DeviceManager() {
    // The threads are stopped before any member is destroyed, since both call back into this
    // object.
    Stop();
}

void DeviceManager::CreateInitialDevices() {
    // Mouse and keyboard devices exist before any interface arrives. The DeviceOf check makes
    // repeated calls create nothing new.
    for (DeviceKind kind : {DeviceKind::Mouse, DeviceKind::Keyboard}) {
        if (!DeviceOf(kind)) CreateDevice(kind);
    }
}

void DeviceManager::Start() {
    // Calling Stop first makes Start repeatable: any running thread is joined and the queue
    // emptied.
    Stop();
    m_exiting = false;
    // This clears the stop signal left set by a previous Stop.
    m_stop.Consume();
    // Listening before the first pass, so that nothing arriving during it is missed.
    m_monitor = m_backend.CreateMonitor();
    // The discovery thread starts only once the monitor exists, so its first wait has something to
    // wait on.
    m_discovery = std::thread([this] { RunDiscovery(); });
    m_sync.Start();
}

void DeviceManager::Stop() {
    // m_exiting is the flag handed to WaitForLink in SwitchLink, so setting it lets that wait end.
    m_exiting = true;
    if (m_discovery.joinable()) {
        // The stop signal is set before the join; the monitor wait watches its descriptor, so a
        // blocked wait returns Stopped.
        m_stop.Set();
        m_discovery.join();
        // The monitor is released only after the thread that waits on it has finished.
        m_monitor.reset();
        DebugLog::Write("所有对象处于激发状态");
    }
    if (m_sync.IsRunning()) {
        m_sync.Stop();
        DebugLog::Write("所有对象处于激发状态");
    }
    std::lock_guard lock(m_queueLock);
    // Events still queued are dropped, so nothing from the old run is handled after a restart.
    m_events.clear();
}

void DeviceManager::SetEventsQueuedCallback(std::function<void()> callback) {
    // The callback runs on the discovery thread from Queue, outside the queue lock.
    m_eventsQueued = std::move(callback);
}

bool DeviceManager::WaitForEvents(int timeoutMs) {
    std::unique_lock lock(m_queueLock);
    // The predicate covers spurious wakeups. It returns at once when events are already queued,
    // and returns false only when the timeout passes with the queue still empty.
    return m_queued.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [this] { return !m_events.empty(); });
}

size_t DeviceManager::ProcessEvents() {
    std::deque<Event> events;
    {
        std::lock_guard lock(m_queueLock);
        // The swap takes every queued event under the lock; handlers then run without it, so the
        // discovery thread can keep queueing. Events queued meanwhile wait for the next call.
        events.swap(m_events);
    }
    for (const Event& event : events) {
        switch (event.type) {
            case EventType::FirstPassDone:
                m_observer.OnFirstPassDone();
                break;
            case EventType::Added:
                OnInterfaceAdded(event);
                break;
            case EventType::Removed:
                OnInterfaceRemoved(event);
                break;
            case EventType::LockRetry:
                RetryLockWaits();
                break;
        }
    }
    // Returns the number of events handled, which is zero when nothing was queued.
    return events.size();
}

std::vector<CHalvorinUSBDevice*> DeviceManager::Devices() const {
    std::lock_guard lock(m_devicesLock);
    std::vector<CHalvorinUSBDevice*> devices;
    // The pointers stay owned by the manager and remain valid only while their device is in
    // m_devices.
    for (const auto& managed : m_devices) devices.push_back(managed->device.get());
    return devices;
}

CHalvorinUSBDevice* DeviceManager::DeviceOf(DeviceKind kind) const {
    std::lock_guard lock(m_devicesLock);
    for (const auto& managed : m_devices) {
        if (managed->kind == kind) return managed->device.get();
    }
    return nullptr;
}

protocol::Link DeviceManager::LinkOf(const CHalvorinUSBDevice& device) const {
    const ManagedDevice* managed = Find(device);
    // A device this manager does not hold reports the cable link.
    return managed ? managed->link : protocol::Link::Cable;
}

void DeviceManager::SetSyncMember(CHalvorinUSBDevice& device, bool member) {
    ManagedDevice* managed = Find(device);
    if (!managed) return;
    managed->syncMember = member;
    // The device's own lighting steps aside while the shared colour drives it.
    device.Channel().SetLightingHold(member);
    device.WakeLighting();
    // The sync thread is woken so it picks up the new membership.
    m_sync.Wake();
}

bool DeviceManager::IsSyncMember(const CHalvorinUSBDevice& device) const {
    const ManagedDevice* managed = Find(device);
    return managed && managed->syncMember;
}

// --- Discovery thread ---

void DeviceManager::RunDiscovery() {
    // The slot table lives only on this thread; events carry copies of it.
    InterfaceSlots slotTable;
    bool firstPassQueued = false;
    const SteadyClock& clock = SteadyClock::Instance();
    // Unopenable interfaces are polled at the pass interval only within kUnopenableRetryMs of the
    // start or of the last hotplug change.
    uint64_t retryUntilMs = clock.NowMs() + kUnopenableRetryMs;
    // Wait(0) checks the stop signal without blocking.
    while (!m_stop.Wait(0)) {
        const bool unopenable = DiscoveryPass(slotTable, firstPassQueued);
        const NextPass next = WaitForNextPass(unopenable && clock.NowMs() < retryUntilMs);
        if (next == NextPass::Stopped) break;
        // A hotplug change reopens the retry window for unopenable interfaces.
        if (next == NextPass::AfterChange) retryUntilMs = clock.NowMs() + kUnopenableRetryMs;
    }
    DebugLog::Write("抓取设备线程设定退出");
}

DeviceManager::NextPass DeviceManager::WaitForNextPass(bool retryUnopenable) {
    // Without a monitor, passes run at a fixed interval until stopped.
    if (!m_monitor) return m_stop.Wait(kPassIntervalMs) ? NextPass::Stopped : NextPass::Again;
    using WaitResult = hid::HotplugMonitor::WaitResult;
    // A device waiting for another program's lock is tried on every pass; no event says when
    // that program lets go. The owner's thread may start such a wait while this thread already
    // waits for the monitor, so no wait is longer than kLockCheckMs.
    for (;;) {
        // poll is recomputed on every round because the owner's thread can set m_lockWaiting while
        // this thread waits.
        const bool poll = retryUnopenable || m_lockWaiting;
        // When polling, the wait lasts one pass interval; otherwise it lasts kLockCheckMs, after
        // which m_lockWaiting is checked again.
        switch (m_monitor->Wait(poll ? kPassIntervalMs : kLockCheckMs, m_stop.Fd())) {
            case WaitResult::Stopped:
                return NextPass::Stopped;
            case WaitResult::Changed:
                return NextPass::AfterChange;
            case WaitResult::TimedOut:
                // m_lockWaiting is checked again here because a lock wait may have started during
                // this wait.
                if (poll || m_lockWaiting) return NextPass::Again;
                break;  // nothing came and nothing waits: wait on
        }
    }
}

bool DeviceManager::DiscoveryPass(InterfaceSlots& slotTable, bool& firstPassQueued) {
    std::vector<Event> events;
    bool unopenable = false;
    // Enumerating is only worth it while some slot can still be claimed.
    if (slotTable.AnyFree()) {
        // The table before this pass's claims is kept so each arrival can be replayed in order
        // below.
        const InterfaceSlots before = slotTable;
        hid::HidInterface probe(m_backend);
        // The pass claims newly found interfaces directly in slotTable.
        const hid::DiscoveryResult found = hid::RunDiscoveryPass(slotTable, probe);
        // A failed enumeration is tried again next pass: open devices keep working, and
        // arrivals are seen once the machine lists its interfaces again.
        if (!found.enumerated) DebugLog::Write("HID enumeration failed");
        unopenable = !found.unopenable.empty();
        // Each arrival is handled against the slotTable as they were right after its own claim,
        // so that a cable and a receiver found in one pass attach one after the other.
        InterfaceSlots running = before;
        // Example: a cable claimed in slot 3 and a receiver in slot 7 in one pass give two events.
        // The first table shows only slot 3 claimed, the second shows both.
        for (size_t slot : found.claimed) {
            InterfaceEntry probeEntry = slotTable.At(slot);
            // Each entry is added to running with connected cleared.
            probeEntry.connected = false;
            running.Claim(probeEntry);
            events.push_back({EventType::Added, slot, running});
        }
        // FirstPassDone is queued once, after the Added events of the first pass that ran
        // enumeration.
        if (!firstPassQueued) {
            events.push_back({EventType::FirstPassDone, 0, slotTable});
            firstPassQueued = true;
        }
    }
    // A connected interface is gone once its path no longer opens.
    for (size_t slot = 0; slot < slotTable.Count(); ++slot) {
        const InterfaceEntry& entry = slotTable.At(slot);
        if (!entry.connected) continue;
        // A successful shared read open counts as the interface still being present.
        if (m_backend.Open(entry.devicePath, hid::HidAccess::Read, hid::HidSharing::Shared)) {
            continue;
        }
        // The slot is released before the table is copied, so the Removed event's table already
        // shows the slot as free.
        slotTable.Release(slot);
        events.push_back({EventType::Removed, slot, slotTable});
    }
    // While any lock wait is pending, a LockRetry goes out on every pass, so the owner retries at
    // the pass rate.
    if (m_lockWaiting) events.push_back({EventType::LockRetry, 0, slotTable});
    if (!events.empty()) Queue(std::move(events));
    return unopenable;
}

void DeviceManager::Queue(std::vector<Event> events) {
    {
        std::lock_guard lock(m_queueLock);
        for (Event& event : events) m_events.push_back(std::move(event));
    }
    // This wakes any WaitForEvents caller, then invokes the callback.
    m_queued.notify_all();
    if (m_eventsQueued) m_eventsQueued();
}

// --- Owner's thread ---

void DeviceManager::OnInterfaceAdded(const Event& event) {
    // An event slot outside its table is ignored.
    if (event.slot >= event.slotTable.Count()) return;
    const InterfaceEntry& entry = event.slotTable.At(event.slot);
    const std::optional<DeviceKind> kind = hid::KindOf(entry.productCode);
    if (!kind) return;
    LogArrival(*kind, true);
    // A device is created only when no existing device matches the slot's configuration identity.
    if (!Find(event.slotTable, event.slot)) CreateDevice(*kind);
    if (entry.role == InterfaceRole::Configuration) {
        AttachConfiguration(event.slotTable, event.slot);
    } else {
        AttachNotification(event.slotTable, event.slot);
    }
}

void DeviceManager::OnInterfaceRemoved(const Event& event) {
    if (event.slot >= event.slotTable.Count()) return;
    const InterfaceEntry& entry = event.slotTable.At(event.slot);
    const std::optional<DeviceKind> kind = hid::KindOf(entry.productCode);
    if (!kind) return;
    LogArrival(*kind, false);
    // Pending lock waits for the removed slot are dropped, so no retry attaches a gone interface.
    std::erase_if(m_lockWaits, [&](const LockWait& wait) { return wait.slot == event.slot; });
    m_lockWaiting = !m_lockWaits.empty();
    if (entry.role == InterfaceRole::Configuration) {
        DetachConfiguration(event.slotTable, event.slot);
    } else {
        DetachNotification(event.slotTable, event.slot);
    }
}

void DeviceManager::AttachConfiguration(const InterfaceSlots& slotTable, size_t slot) {
    const InterfaceEntry& entry = slotTable.At(slot);
    ManagedDevice* managed = Find(slotTable, slot);
    // The product's other link is already active, so there is no fresh attach.
    if (slotTable.PartnerLinkActive(slot)) {
        // Already reachable over its receiver: a cable arriving takes over. A receiver
        // arriving beside the cable changes nothing.
        if (managed && IsSwitchableCable(entry.productCode)) {
            SwitchLink(*managed, slotTable, protocol::Link::Cable);
        }
        return;
    }
    if (!managed) return;
    CHalvorinUSBDevice& device = *managed->device;
    protocol::DeviceChannel& channel = device.Channel();
    // A device whose channel is already open ignores a further configuration arrival.
    if (channel.IsOpen()) return;

    // If another program holds the lock, LockFor records a wait and this returns; RetryLockWaits
    // later calls back here with the same table copy.
    std::optional<hid::DeviceLock> lock = LockFor(slotTable, slot, entry.devicePath);
    if (!lock) return;
    const bool receiver = hid::IsReceiver(entry.productCode);
    const protocol::Link link = receiver ? protocol::Link::Receiver : protocol::Link::Cable;
    // On a failed attach the lock is not stored and is released when this function returns.
    if (channel.Attach(link, entry.devicePath)) {
        managed->lock = std::move(lock);
        // The lighting threads stand by while the channel is closed.
        device.WakeLighting();
        m_sync.Wake();
        if (std::optional<InterfaceEntry> identity = slotTable.ConfigurationEntryOf(slot)) {
            device.SetIdentity(*identity);
        }
        managed->link = link;
        // The headset has one interface: its notifications come on the configuration path.
        if (device.Kind() == DeviceKind::Headset) {
            // For the headset the listener uses the configuration path itself.
            device.StartListener(entry.devicePath, entry.productCode);
        }
    }
    // Through the receiver the tab waits until the device answers there.
    if (!receiver) m_observer.OnShowTab(device);
    // The attach is reported after the attempt whether or not Attach succeeded; only a cable
    // arrival shows the tab.
    m_observer.OnDeviceAttached(device, link);
}

void DeviceManager::DetachConfiguration(const InterfaceSlots& slotTable, size_t slot) {
    const InterfaceEntry& entry = slotTable.At(slot);
    ManagedDevice* managed = Find(slotTable, slot);
    if (slotTable.PartnerLinkActive(slot)) {
        // The cable went while the receiver stays: carry on over the receiver. A receiver
        // going while the cable stays changes nothing.
        if (managed && IsSwitchableCable(entry.productCode)) {
            // Only keyboards and mice move to the receiver; a partner link going away for other
            // products is ignored.
            SwitchLink(*managed, slotTable, protocol::Link::Receiver);
        }
        return;
    }
    const std::optional<DeviceKind> kind = hid::KindOf(entry.productCode);
    if (kind == DeviceKind::Mouse) DebugLog::Write("鼠标设备丢失");
    if (kind == DeviceKind::Keyboard) DebugLog::Write("键盘设备丢失");
    if (!managed) return;
    CHalvorinUSBDevice& device = *managed->device;
    // The headset's listener runs on its configuration path, so it is stopped before that channel
    // closes.
    if (device.Kind() == DeviceKind::Headset) device.StopListeners();
    device.Channel().Detach();
    // The lock is released only after the channel is detached.
    managed->lock.reset();
    m_observer.OnHideTab(device);
    m_observer.OnDeviceRemoved(device);
}

void DeviceManager::AttachNotification(const InterfaceSlots& slotTable, size_t slot) {
    ManagedDevice* managed = Find(slotTable, slot);
    if (!managed) return;
    const InterfaceEntry& entry = slotTable.At(slot);
    // StartListener itself refuses a product of another kind.
    managed->device->StartListener(entry.devicePath, entry.productCode);
}

void DeviceManager::DetachNotification(const InterfaceSlots& slotTable, size_t slot) {
    ManagedDevice* managed = Find(slotTable, slot);
    if (!managed) return;
    CHalvorinUSBDevice& device = *managed->device;
    // The headset's listener belongs to its configuration interface.
    if (device.Kind() == DeviceKind::Headset) return;
    // A device's listeners stop together; the one on the other link, when its interface is
    // still there, starts again.
    device.StopListeners();
    const InterfaceEntry& entry = slotTable.At(slot);
    // Listening restarts on the partner only if its index is valid, it is connected, and its path
    // is known.
    if (!entry.hasPartner || entry.partnerIndex >= slotTable.Count()) return;
    const InterfaceEntry& partner = slotTable.At(entry.partnerIndex);
    if (!partner.connected || partner.devicePath.empty()) return;
    device.StartListener(partner.devicePath, partner.productCode);
}

void DeviceManager::SwitchLink(ManagedDevice& managed, const InterfaceSlots& slotTable,
                               protocol::Link target) {
    CHalvorinUSBDevice& device = *managed.device;
    // The device's identity must be a supported-interface row; if it is not, nothing is switched.
    const int cableRow = RowOf(device.Identity());
    if (cableRow < 0) return;
    const InterfaceEntry& cable = hid::SupportedInterfaces()[cableRow];
    if (!cable.hasPartner || cable.partnerIndex >= slotTable.Count()) return;
    const bool toCable = target == protocol::Link::Cable;
    const std::string& path =
        slotTable.At(toCable ? static_cast<size_t>(cableRow) : cable.partnerIndex).devicePath;

    protocol::DeviceChannel& channel = device.Channel();
    // A failed open leaves the channel closed until the product's next arrival or removal.
    managed.lock.reset();
    std::optional<hid::DeviceLock> lock(std::in_place, path);
    // If the new path is held elsewhere, the holder is logged and the channel closed.
    if (!lock->Held()) {
        DebugLog::Write("device " + path + " is in use by " + lock->Holder());
        channel.Detach();
        return;
    }
    // On a failed attach the new lock is dropped, and the link and observers stay unchanged.
    if (!channel.Attach(target, path)) return;
    managed.lock = std::move(lock);
    device.WakeLighting();
    m_sync.Wake();
    managed.link = target;
    const hid::DeviceKindRow* row = KindRow(managed.kind);
    // A kind without a row is treated as not wireless.
    const bool wireless = row && row->wireless;
    if (!toCable) {
        // A wireless device switching to the receiver first waits for its link; m_exiting lets
        // Stop cut that wait short.
        if (wireless) WaitForLink(channel, m_exiting);
        DebugLog::Write("获取2");
        device.ReadPowerStatus();
        m_observer.OnLinkChanged(device, protocol::Link::Receiver);
        return;
    }
    // On the cable, the link change and the tab come before any power read.
    m_observer.OnLinkChanged(device, protocol::Link::Cable);
    m_observer.OnShowTab(device);
    if (wireless) device.ReadPowerStatus();
}

std::optional<hid::DeviceLock> DeviceManager::LockFor(const InterfaceSlots& slotTable, size_t slot,
                                                      const std::string& path) {
    hid::DeviceLock lock(path);
    // A free lock is returned at once and no wait is recorded.
    if (lock.Held()) return lock;
    // Said once per wait, not on every retry.
    if (!m_retryingLocks) {
        DebugLog::Write("device " + path + " is in use by " + lock.Holder() +
                        "; opened when it is free");
    }
    // A copy of the slot table is kept, so the retry sees the table as it was at the event.
    m_lockWaits.push_back({slotTable, slot});
    m_lockWaiting = true;
    return std::nullopt;
}

void DeviceManager::RetryLockWaits() {
    std::vector<LockWait> waits;
    // The list is swapped out first, so waits that fail again are appended by LockFor to a fresh
    // m_lockWaits rather than to the list being walked.
    waits.swap(m_lockWaits);
    m_retryingLocks = true;
    for (const LockWait& wait : waits) AttachConfiguration(wait.slotTable, wait.slot);
    m_retryingLocks = false;
    // The flag ends false only when every retried wait attached or was dropped.
    m_lockWaiting = !m_lockWaits.empty();
}

DeviceManager::ManagedDevice* DeviceManager::CreateDevice(DeviceKind kind) {
    const hid::DeviceKindRow* row = KindRow(kind);
    if (!row) return nullptr;
    std::unique_ptr<CHalvorinUSBDevice> device = m_factory(kind, m_backend);
    if (!device) return nullptr;
    // A product with no configuration row keeps its default identity.
    const int configurationRow = hid::ConfigurationRowOf(row->productCode);
    if (configurationRow >= 0) {
        device->SetIdentity(hid::SupportedInterfaces()[configurationRow]);
    }
    device->SetModelIndex(row->modelIndex);

    auto managed = std::make_unique<ManagedDevice>();
    managed->device = std::move(device);
    managed->kind = kind;
    // The raw pointer is taken before the move; the object's address stays stable inside its
    // unique_ptr.
    ManagedDevice* created = managed.get();
    {
        // The lock covers only the push, and the observer is called outside it.
        std::lock_guard lock(m_devicesLock);
        m_devices.push_back(std::move(managed));
    }
    m_observer.OnDeviceAdded(*created->device);
    return created;
}

DeviceManager::ManagedDevice* DeviceManager::Find(const InterfaceSlots& slotTable, size_t slot) {
    // Matching goes through the slot's configuration entry rather than the slot's own entry. A
    // slot without one matches no device.
    const std::optional<InterfaceEntry> identity = slotTable.ConfigurationEntryOf(slot);
    if (!identity) return nullptr;
    std::lock_guard lock(m_devicesLock);
    for (const auto& managed : m_devices) {
        if (hid::SameIdentity(managed->device->Identity(), *identity)) return managed.get();
    }
    return nullptr;
}

DeviceManager::ManagedDevice* DeviceManager::Find(const CHalvorinUSBDevice& device) const {
    std::lock_guard lock(m_devicesLock);
    for (const auto& managed : m_devices) {
        if (managed->device.get() == &device) return managed.get();
    }
    return nullptr;
}

// --- Synchronised lighting thread ---

bool DeviceManager::IsSyncActive() {
    std::lock_guard lock(m_devicesLock);
    for (const auto& managed : m_devices) {
        // Sync counts as active only while some member's channel is open.
        if (managed->syncMember && managed->device->Channel().IsOpen()) return true;
    }
    return false;
}

void DeviceManager::SendSyncColour(uint32_t colour) {
    // The lowest byte comes first: 0xAABBCCDD gives {0xDD, 0xCC, 0xBB, 0xAA}.
    const protocol::KeyColour key{static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                                  static_cast<uint8_t>(colour >> 16),
                                  static_cast<uint8_t>(colour >> 24)};
    // Members are gathered under the lock and coloured outside it, so device traffic does not hold
    // m_devicesLock.
    std::vector<CHalvorinUSBDevice*> members;
    {
        std::lock_guard lock(m_devicesLock);
        for (const auto& managed : m_devices) {
            if (managed->syncMember) members.push_back(managed->device.get());
        }
    }
    for (CHalvorinUSBDevice* device : members) {
        // Every light button gets the same colour, followed by one refresh per device.
        for (int i = 0; i < device->LightButtonCount(); ++i) device->SetKeyColour(i, key);
        device->RefreshKeyColours();
    }
}

}  // namespace vestra::model
