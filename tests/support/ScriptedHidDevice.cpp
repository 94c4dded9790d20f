// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/ScriptedHidDevice.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace vestra::test {

// One vendor application collection with report id 4, carrying 63 data bytes in each direction;
// with the id byte in front, each report is 64 bytes.
std::vector<uint8_t> VendorCommandDescriptor() {
    return {
        0x06, 0x1C, 0xFF,  // Usage Page (vendor 0xFF1C)
        0x09, 0x92,        // Usage (0x92)
        0xA1, 0x01,        // Collection (Application)
        0x85, 0x04,        //   Report ID (4)
        0x15, 0x00,        //   Logical Minimum (0)
        0x26, 0xFF, 0x00,  //   Logical Maximum (255)
        0x75, 0x08,        //   Report Size (8)
        0x95, 0x3F,        //   Report Count (63)
        0x09, 0x93,        //   Usage (0x93)
        0x81, 0x02,        //   Input (Data, Variable, Absolute)
        0x95, 0x3F,        //   Report Count (63)
        0x09, 0x94,        //   Usage (0x94)
        0x91, 0x02,        //   Output (Data, Variable, Absolute)
        0xC0,              // End Collection
    };
}

// One open handle: its own shutdown, the device's queue and rules.
class ScriptedHidDevice::Handle final : public hid::HidDevice {
public:
    // The handle keeps only a reference, so the ScriptedHidDevice must outlive every handle opened
    // on it.
    explicit Handle(ScriptedHidDevice& device) : m_device(device) {}

    // These three come straight from the device, so every handle on it reports the same
    // attributes, descriptor and collection index.
    hid::HidAttributes Attributes() const override { return m_device.m_attributes; }
    std::vector<uint8_t> ReportDescriptor() const override { return m_device.m_descriptor; }
    int CollectionIndex() const override { return m_device.m_collectionIndex; }

    hid::TransferResult Read(std::span<uint8_t> buffer, size_t& bytesRead, int timeoutMs,
                             int stopFd) override {
        bytesRead = 0;
        // Once Shutdown has run, this handle's reads fail at once. The handle's own shutdown event
        // is passed down, so a read already blocked wakes and fails too.
        if (m_shutdown) return hid::TransferResult::Failed;
        return m_device.Read(buffer, bytesRead, timeoutMs, stopFd, m_shutdownEvent.Fd());
    }
    hid::TransferResult Write(std::span<const uint8_t> report, size_t& bytesWritten, int timeoutMs,
                              int) override {
        bytesWritten = 0;
        if (m_shutdown) return hid::TransferResult::Failed;
        return m_device.Write(report, bytesWritten, timeoutMs);
    }
    bool SetOutputReport(std::span<const uint8_t> report) override {
        // The short circuit means a shut handle records nothing.
        return !m_shutdown && m_device.SetOutputReport(report);
    }
    // This affects only this handle. The device, its queue and its other handles stay usable. The
    // flag is set before the event, so a call that starts after the wake-up already sees the flag.
    void Shutdown() override {
        m_shutdown = true;
        m_shutdownEvent.Set();
    }

private:
    ScriptedHidDevice& m_device;
    std::atomic<bool> m_shutdown{false};
    StopEvent m_shutdownEvent;
};

ScriptedHidDevice::ScriptedHidDevice(hid::HidAttributes attributes, std::vector<uint8_t> descriptor,
                                     int collectionIndex)
    : m_attributes(attributes),
      m_descriptor(std::move(descriptor)),
      m_collectionIndex(collectionIndex) {}

// Each call makes a new handle with its own shutdown state. All handles share one input queue, one
// rule table and one set of records.
std::shared_ptr<hid::HidDevice> ScriptedHidDevice::OpenHandle() {
    return std::make_shared<Handle>(*this);
}

// This takes the lock Write holds while it walks the rules, so adding a rule during a write waits
// until the write's replies are queued.
void ScriptedHidDevice::OnWrite(Matcher matcher, Responder responder) {
    std::lock_guard lock(m_writeMutex);
    m_rules.emplace_back(std::move(matcher), std::move(responder));
}

// This matches every report, even an empty one. Because the first match wins, any rule added after
// it is never reached.
ScriptedHidDevice::Matcher ScriptedHidDevice::Any() {
    return [](std::span<const uint8_t>) { return true; };
}

// A report too short to have byte `index` does not match. For example, ByteEquals(1, 0x05) accepts
// {0x04, 0x05} and rejects {0x04}.
ScriptedHidDevice::Matcher ScriptedHidDevice::ByteEquals(size_t index, uint8_t value) {
    return [index, value](std::span<const uint8_t> written) {
        return index < written.size() && written[index] == value;
    };
}

// The event is set after the push, under the same lock, so a reader woken by it finds the report.
// Write uses this for its replies too.
void ScriptedHidDevice::QueueInput(Report report) {
    std::lock_guard lock(m_mutex);
    m_input.push_back(std::move(report));
    m_inputQueued.Set();
}

// The count and the records below are returned as copies taken under the lock, so callers get a
// snapshot.
size_t ScriptedHidDevice::PendingInput() const {
    std::lock_guard lock(m_mutex);
    return m_input.size();
}

std::vector<ScriptedHidDevice::Report> ScriptedHidDevice::Written() const {
    std::lock_guard lock(m_mutex);
    return m_written;
}

std::vector<ScriptedHidDevice::Report> ScriptedHidDevice::OutputReports() const {
    std::lock_guard lock(m_mutex);
    return m_outputReports;
}

std::vector<int> ScriptedHidDevice::WriteTimeouts() const {
    std::lock_guard lock(m_mutex);
    return m_writeTimeouts;
}

std::vector<int> ScriptedHidDevice::ReadTimeouts() const {
    std::lock_guard lock(m_mutex);
    return m_readTimeouts;
}

// The input queue and the rule table are left as they are.
void ScriptedHidDevice::ClearRecords() {
    std::lock_guard lock(m_mutex);
    m_written.clear();
    m_outputReports.clear();
    m_writeTimeouts.clear();
    m_readTimeouts.clear();
}

hid::TransferResult ScriptedHidDevice::Read(std::span<uint8_t> buffer, size_t& bytesRead,
                                            int timeoutMs, int stopFd, int shutdownFd) {
    using Clock = std::chrono::steady_clock;
    // A negative time-out gives a deadline of now, but that deadline is never consulted (see
    // below), so such a read waits without limit.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    {
        std::lock_guard lock(m_mutex);
        // The time-out is recorded even when a report is already queued.
        m_readTimeouts.push_back(timeoutMs);
    }
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (!m_input.empty()) {
                const Report& report = m_input.front();
                // A report longer than the buffer is cut short and the rest is dropped with it.
                // For example, a 64-byte report read into a 10-byte buffer gives bytesRead 10.
                bytesRead = std::min(buffer.size(), report.size());
                std::copy_n(report.begin(), bytesRead, buffer.begin());
                m_input.pop_front();
                return hid::TransferResult::Ok;
            }
            // Nothing queued: a signal left by a report another reader took must not wake us.
            m_inputQueued.Consume();
        }
        // This is checked after the queue, so queued reports are still delivered in this mode.
        if (m_immediateTimeouts) return hid::TransferResult::TimedOut;

        int waitMs = -1;
        if (timeoutMs >= 0) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // With timeoutMs 0, a read that finds the queue empty returns TimedOut here without
            // polling.
            if (left.count() <= 0) return hid::TransferResult::TimedOut;
            waitMs = static_cast<int>(left.count());
        }
        // The stop descriptor comes last so it can be left out: with stopFd negative, only the
        // first two entries are polled.
        pollfd fds[3] = {
            {m_inputQueued.Fd(), POLLIN, 0}, {shutdownFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        int r = poll(fds, stopFd >= 0 ? 3 : 2, waitMs);
        // On EINTR the loop goes round again and recomputes the time left. A readable input event
        // also loops back to take the report, and if another reader got it first, the event is
        // consumed and the wait starts over.
        if (r < 0 && errno != EINTR) return hid::TransferResult::Failed;
        // Shutdown is checked before stop, so a read woken by both returns Failed.
        if (fds[1].revents & POLLIN) return hid::TransferResult::Failed;
        if (stopFd >= 0 && (fds[2].revents & POLLIN)) return hid::TransferResult::Stopped;
    }
}

hid::TransferResult ScriptedHidDevice::Write(std::span<const uint8_t> report, size_t& bytesWritten,
                                             int timeoutMs) {
    // The write lock is taken before m_mutex, and QueueInput takes m_mutex by itself. So m_mutex
    // must not be held while the rules run, and replies from concurrent writes cannot interleave.
    std::lock_guard order(m_writeMutex);
    {
        std::lock_guard lock(m_mutex);
        m_written.emplace_back(report.begin(), report.end());
        m_writeTimeouts.push_back(timeoutMs);
    }
    // Each write is taken whole and always succeeds.
    bytesWritten = report.size();
    for (const auto& [matcher, responder] : m_rules) {
        if (!matcher(report)) continue;
        for (Report& reply : responder(report)) QueueInput(std::move(reply));
        // Only the first matching rule answers. An empty reply list still ends the search, so
        // later rules never answer that report.
        break;
    }
    return hid::TransferResult::Ok;
}

// This is only recorded: it never runs the rules or queues input.
bool ScriptedHidDevice::SetOutputReport(std::span<const uint8_t> report) {
    std::lock_guard lock(m_mutex);
    m_outputReports.emplace_back(report.begin(), report.end());
    return true;
}

void ScriptedHidBackend::Add(const std::string& path, ScriptedHidDevice& device) {
    // The device is captured by reference and must outlive this backend entry.
    Add(path, [&device] { return device.OpenHandle(); });
}

void ScriptedHidBackend::Add(const std::string& path, OpenFunction open) {
    std::lock_guard lock(m_mutex);
    // Duplicate paths are kept. Enumerate lists each of them, Open uses the first, and Remove
    // drops them all.
    m_devices.emplace_back(path, std::move(open));
}

void ScriptedHidBackend::Remove(const std::string& path) {
    std::lock_guard lock(m_mutex);
    // Handles already opened on a removed path stay valid.
    std::erase_if(m_devices, [&](const auto& entry) { return entry.first == path; });
}

bool ScriptedHidBackend::Enumerate(std::vector<std::string>& paths) {
    std::lock_guard lock(m_mutex);
    paths.clear();
    // Paths come back in the order they were added, and enumeration never fails.
    for (const auto& entry : m_devices) paths.push_back(entry.first);
    return true;
}

// Access and sharing are ignored. The open function is copied under the lock and called outside
// it, so it may call back into this backend without deadlocking on the non-recursive mutex.
std::shared_ptr<hid::HidDevice> ScriptedHidBackend::Open(const std::string& path, hid::HidAccess,
                                                         hid::HidSharing) {
    OpenFunction open;
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_devices.begin(), m_devices.end(),
                               [&](const auto& entry) { return entry.first == path; });
        if (it == m_devices.end()) return nullptr;
        open = it->second;
    }
    // Any path found is counted before the open function runs, even if that function then returns
    // null.
    ++m_openCount;
    return open();
}

}  // namespace vestra::test
