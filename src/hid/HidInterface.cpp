// SPDX-License-Identifier: GPL-2.0-or-later
#include "hid/HidInterface.h"

#include <algorithm>
#include <cctype>

#include "hid/ReportDescriptorParser.h"
#include "platform/DebugLog.h"

namespace vestra::hid {
namespace {

// Button capabilities come first, one item each, then one item per usage of each value capability,
// both in capability order.
std::vector<HidDataItem> BuildItems(const ParsedDescriptor& descriptor, ReportType type) {
    const std::vector<HidButtonCaps>& buttons = descriptor.ButtonCaps(type);
    const std::vector<HidValueCaps>& values = descriptor.ValueCaps(type);
    size_t count = buttons.size();
    // The sum sizes the reserve. A value capability covering usages 0x30 to 0x32 adds 3 items.
    for (const HidValueCaps& caps : values) count += caps.usageMax - caps.usageMin + 1u;

    std::vector<HidDataItem> items;
    items.reserve(count);
    for (const HidButtonCaps& caps : buttons) {
        HidDataItem& item = items.emplace_back();
        item.isButtonData = true;
        item.usagePage = caps.usagePage;
        item.reportId = caps.reportId;
        item.usageMin = caps.usageMin;
        item.usageMax = caps.usageMax;
        // The list can hold as many usages as the page can have on at once in this report type, so
        // GetUsages can fill it. The zeros mark unused entries.
        item.maxUsageCount = descriptor.MaxUsageListLength(type, caps.usagePage);
        item.usages.assign(item.maxUsageCount, 0);
    }
    for (const HidValueCaps& caps : values) {
        // The counter is 32 bits wide, so a range ending at 0xFFFF still ends the loop; a 16-bit
        // counter would wrap to 0.
        for (uint32_t usage = caps.usageMin; usage <= caps.usageMax; ++usage) {
            HidDataItem& item = items.emplace_back();
            item.usagePage = caps.usagePage;
            item.reportId = caps.reportId;
            item.usage = static_cast<uint16_t>(usage);
        }
    }
    return items;
}

uint16_t ParseMarker(std::string_view path, std::string_view marker) {
    auto equal = [](char a, char b) {
        // Bytes are cast to unsigned char first, because passing a negative char to tolower is
        // undefined.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    // Only the first occurrence counts. With marker "&mi_", the path text "...&MI_02&col01" gives
    // 2.
    auto found = std::search(path.begin(), path.end(), marker.begin(), marker.end(), equal);
    if (found == path.end()) return 0;
    uint32_t value = 0;
    // Digits start right after the marker and stop at the first non-hex character or the end of
    // the path.
    for (auto it = found + static_cast<ptrdiff_t>(marker.size());
         it != path.end() && std::isxdigit(static_cast<unsigned char>(*it)); ++it) {
        const int c = std::tolower(static_cast<unsigned char>(*it));
        value = value * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    // Only the low 16 bits are kept. "vid_12345" yields 0x2345.
    return static_cast<uint16_t>(value);
}

}  // namespace

HidInterface::HidInterface() : HidInterface(HidBackend::Default()) {}

HidInterface::HidInterface(HidBackend& backend) : m_backend(backend) {}

HidInterface::~HidInterface() {
    Close();
}

bool HidInterface::Enumerate() {
    std::vector<std::string> paths;
    // The cursor is reset before the backend call, so NextPath starts over even if this
    // enumeration fails.
    m_pathCursor = 0;
    if (!m_backend.Enumerate(paths)) {
        // On failure the old list is dropped and the count zeroed, so NextPath returns nothing.
        FreePaths();
        m_pathCount = 0;
        return false;
    }
    m_paths = std::move(paths);
    m_pathCount = static_cast<uint32_t>(m_paths.size());
    return true;
}

std::optional<std::string> HidInterface::NextPath() {
    // The count outlives FreePaths, so the list itself bounds the cursor.
    if (m_pathCursor >= m_paths.size()) return std::nullopt;
    return m_paths[m_pathCursor++];
}

void HidInterface::FreePaths() {
    m_paths.clear();
    // shrink_to_fit also gives back the capacity, not just the elements.
    m_paths.shrink_to_fit();
}

bool HidInterface::Open(const std::string& path, HidAccess access, HidSharing sharing) {
    // An over-long path closes any open handle and clears the stored path, leaving the interface
    // closed.
    if (path.size() > kMaxPathLength) {
        DebugLog::Printf("HidInterface: refused a device path of %zu characters (limit %zu)",
                         path.size(), kMaxPathLength);
        Close();
        m_devicePath.clear();
        return false;
    }
    // Mode and path are stored before opening, so a later Reopen repeats the same open.
    m_access = access;
    m_sharing = sharing;
    m_devicePath = path;
    return Reopen();
}

bool HidInterface::Reopen() {
    // Closing first means a failed reopen leaves the interface closed rather than still holding
    // the old handle.
    Close();
    std::shared_ptr<HidDevice> device = m_backend.Open(m_devicePath, m_access, m_sharing);
    if (!device) return false;
    std::shared_ptr<const ParsedDescriptor> descriptor = ReadLayout(*device);
    if (!descriptor) {
        // ReadLayout may already have set attributes, caps or layouts before refusing. The new
        // handle is shut down and those fields are zeroed again.
        device->Shutdown();
        ReleaseLayout();
        return false;
    }
    // The interface and collection numbers come from the path text, not from the device.
    m_interfaceNumber = ParseInterface(m_devicePath);
    m_collectionNumber = ParseCollection(m_devicePath);
    std::lock_guard lock(m_mutex);
    m_device = std::move(device);
    m_descriptor = std::move(descriptor);
    return true;
}

std::shared_ptr<const ParsedDescriptor> HidInterface::ReadLayout(HidDevice& device) {
    m_attributes = device.Attributes();
    std::vector<ParsedDescriptor> collections;
    // The whole interface's descriptor yields one ParsedDescriptor per top-level collection.
    DescriptorError error = ReportDescriptorParser::Parse(device.ReportDescriptor(), collections);
    if (error != DescriptorError::None) {
        DebugLog::Printf("HidInterface: report descriptor of %s refused: %s", m_devicePath.c_str(),
                         DescriptorErrorText(error));
        return nullptr;
    }
    const int index = device.CollectionIndex();
    if (index < 0 || static_cast<size_t>(index) >= collections.size()) {
        // The log shows index + 1, matching the 1-based collection numbers used in paths, where
        // &col01 is index 0.
        DebugLog::Printf("HidInterface: %s has no top-level collection %d", m_devicePath.c_str(),
                         index + 1);
        return nullptr;
    }
    // Only this collection is kept. It is handed out as a shared const object, so an unpack
    // already holding it keeps it across Close.
    auto descriptor = std::make_shared<const ParsedDescriptor>(std::move(collections[index]));
    m_caps = descriptor->Caps();
    // The order matches the ReportType enumerators Input, Output, Feature, so the loop index casts
    // to the matching type.
    const uint16_t lengths[kReportTypeCount] = {m_caps.inputReportByteLength,
                                                m_caps.outputReportByteLength,
                                                m_caps.featureReportByteLength};
    for (size_t type = 0; type < kReportTypeCount; ++type) {
        m_layouts[type].buffer.assign(lengths[type], 0);
        m_layouts[type].items = BuildItems(*descriptor, static_cast<ReportType>(type));
    }
    return descriptor;
}

void HidInterface::ReleaseLayout() {
    m_attributes = {};
    m_caps = {};
    m_layouts = {};
    m_interfaceNumber = 0;
    m_collectionNumber = 0;
}

void HidInterface::Close() {
    // The handle is moved out under the lock. Shutdown then runs after the lock is released.
    std::shared_ptr<HidDevice> device;
    {
        std::lock_guard lock(m_mutex);
        device = std::move(m_device);
        m_descriptor.reset();
    }
    // Shutdown ends a transfer still waiting on the handle; the handle itself goes when that
    // transfer drops its copy. The stop event is left alone, so no stale signal ends the next
    // transfer after a reopen.
    if (device) device->Shutdown();
    ReleaseLayout();
}

bool HidInterface::IsOpen() const {
    return Device() != nullptr;
}

std::shared_ptr<HidDevice> HidInterface::Device() const {
    std::lock_guard lock(m_mutex);
    return m_device;
}

std::shared_ptr<const ParsedDescriptor> HidInterface::Descriptor() const {
    std::lock_guard lock(m_mutex);
    return m_descriptor;
}

bool HidInterface::Read(uint8_t* buffer, size_t length, size_t* bytesRead, int timeoutMs) {
    // The count is zeroed first, so every false return leaves 0.
    if (bytesRead) *bytesRead = 0;
    // This local copy keeps the handle alive for the whole transfer, even if another thread closes
    // the interface meanwhile.
    std::shared_ptr<HidDevice> device = Device();
    if (!device || !buffer || length == 0) return false;
    size_t moved = 0;
    TransferResult result = device->Read({buffer, length}, moved, timeoutMs, m_stop.Fd());
    // Consume is called only when the stop ended this wait. A time-out or a failure leaves the
    // stop event untouched.
    if (result == TransferResult::Stopped) m_stop.Consume();
    if (result != TransferResult::Ok) return false;
    if (bytesRead) *bytesRead = moved;
    return true;
}

bool HidInterface::Write(const uint8_t* buffer, size_t length, size_t* bytesWritten,
                         int timeoutMs) {
    if (bytesWritten) *bytesWritten = 0;
    std::shared_ptr<HidDevice> device = Device();
    if (!device || !buffer || length == 0) return false;
    size_t moved = 0;
    TransferResult result = device->Write({buffer, length}, moved, timeoutMs, m_stop.Fd());
    if (result == TransferResult::Stopped) m_stop.Consume();
    if (result != TransferResult::Ok) return false;
    if (bytesWritten) *bytesWritten = moved;
    return true;
}

bool HidInterface::SetOutputReport(const uint8_t* buffer, size_t length) {
    std::shared_ptr<HidDevice> device = Device();
    if (!device || !buffer || length == 0) return false;
    // Unlike Read and Write, this takes no time-out and does not watch the stop event.
    return device->SetOutputReport({buffer, length});
}

void HidInterface::SetStop() {
    m_stop.Set();
}

bool HidInterface::UnpackReport(const uint8_t* report, size_t length, ReportType type,
                                std::vector<HidDataItem>& items) const {
    std::shared_ptr<const ParsedDescriptor> descriptor = Descriptor();
    if (!descriptor || !report || length == 0) return false;
    const std::span<const uint8_t> bytes(report, length);
    for (HidDataItem& item : items) {
        // Byte 0 is taken as the report id. Items of other ids keep their earlier values and
        // isDataSet.
        if (item.reportId != report[0]) continue;
        HidpStatus status;
        if (item.isButtonData) {
            // The driver lists every usage of the page that is on; an item keeps its own range,
            // in the driver's order.
            uint32_t count = 0;
            status = descriptor->GetUsages(type, item.usagePage, bytes, item.usages, count);
            size_t kept = 0;
            for (uint32_t i = 0; i < count; ++i) {
                const uint16_t usage = item.usages[i];
                // The list is filtered in place, keeping the driver's order. For an item with
                // range 1 to 8, a driver list {3, 12, 5} becomes {3, 5, 0, ...}.
                if (usage >= item.usageMin && usage <= item.usageMax) item.usages[kept++] = usage;
            }
            std::fill(item.usages.begin() + static_cast<ptrdiff_t>(kept), item.usages.end(), 0);
        } else {
            status = descriptor->GetUsageValue(type, item.usagePage, item.usage, bytes, item.value);
            // A value that cannot be read ends the whole unpack with false. Items already done
            // keep their new data, and later items are untouched.
            if (status != HidpStatus::Success) return false;
            // A failure of the scaled value only shows in the item's status; the raw value read
            // above stays.
            status = descriptor->GetScaledUsageValue(type, item.usagePage, item.usage, bytes,
                                                     item.scaledValue);
        }
        // Button items are marked set even when GetUsages returned an error code; status carries
        // that code.
        item.isDataSet = true;
        item.status = static_cast<uint32_t>(status);
    }
    return true;
}

uint16_t ParseVid(std::string_view path) {
    // These are the markers HidrawBackend::DevicePath writes, as in
    // "#vid_1234&pid_5678&mi_02&col02".
    return ParseMarker(path, "vid_");
}
uint16_t ParsePid(std::string_view path) {
    return ParseMarker(path, "pid_");
}
uint16_t ParseInterface(std::string_view path) {
    return ParseMarker(path, "&mi_");
}
uint16_t ParseCollection(std::string_view path) {
    return ParseMarker(path, "&col");
}

}  // namespace vestra::hid
