// SPDX-License-Identifier: GPL-2.0-or-later
#include "hid/ParsedDescriptor.h"

#include <algorithm>
#include <limits>

namespace vestra::hid {
namespace {

// The enum's numeric value indexes the per-type arrays m_buttonCaps, m_valueCaps and m_reports.
size_t Index(ReportType type) {
    return static_cast<size_t>(type);
}

// Fields are packed least significant bit first, starting at the byte after the report id.
// Only the low 32 bits of a wider field are returned; bits past the data read as 0.
uint32_t ExtractBits(std::span<const uint8_t> data, uint64_t bitOffset, uint32_t bitCount) {
    // Example: data {0xB4}, bitOffset 2, bitCount 3 takes bits 2, 3 and 4 of 10110100, which are
    // 1, 0 and 1, giving 0b101 = 5.
    uint32_t value = 0;
    for (uint32_t i = 0; i < bitCount && i < 32; ++i) {
        uint64_t bit = bitOffset + i;
        // Once the data runs out the remaining high bits stay 0.
        if (bit / 8 >= data.size()) break;
        value |= static_cast<uint32_t>((data[bit / 8] >> (bit % 8)) & 1) << i;
    }
    return value;
}

int64_t SignExtend(uint32_t value, uint32_t bitCount) {
    if (bitCount == 0) return 0;
    // ExtractBits returns at most 32 bits, so reading them as int32_t already gives the sign.
    if (bitCount >= 32) return static_cast<int32_t>(value);
    uint32_t sign = 1u << (bitCount - 1);
    // The sign bit counts negative. Example: 4-bit 0xE gives (0xE & 7) - 8 = 6 - 8 = -2, while 0x7
    // stays 7.
    return static_cast<int64_t>(value & (sign - 1)) - static_cast<int64_t>(value & sign);
}

// Two array capabilities share one field when they sit at the same bit offset of the same report.
bool SameArrayField(const HidButtonCaps& a, const HidButtonCaps& b) {
    return a.isArray && b.isArray && a.reportId == b.reportId && a.bitOffset == b.bitOffset;
}

// A field's value as the logical range reads it: signed when the range goes below zero.
int64_t LogicalValue(uint32_t raw, uint32_t bitCount, int64_t logicalMin) {
    // Example: an 8-bit raw 0xFF gives -1 when logicalMin is -127, but stays 255 when logicalMin
    // is 0.
    return logicalMin < 0 ? SignExtend(raw, bitCount) : raw;
}

}  // namespace

const std::vector<HidButtonCaps>& ParsedDescriptor::ButtonCaps(ReportType type) const {
    return m_buttonCaps[Index(type)];
}

const std::vector<HidValueCaps>& ParsedDescriptor::ValueCaps(ReportType type) const {
    return m_valueCaps[Index(type)];
}

// An unknown report id gives 0, which makes the length checks in GetUsages and FindValue pass for
// any report size.
uint16_t ParsedDescriptor::ReportLength(ReportType type, uint8_t reportId) const {
    for (const ReportSlot& slot : m_reports[Index(type)]) {
        if (slot.reportId == reportId) return slot.byteLength;
    }
    return 0;
}

// A usagePage of 0 counts every page.
uint32_t ParsedDescriptor::MaxUsageListLength(ReportType type, uint16_t usagePage) const {
    uint32_t total = 0;
    // The capabilities of one array share its field; it holds reportCount usages at most.
    const HidButtonCaps* lastArray = nullptr;
    for (const HidButtonCaps& caps : m_buttonCaps[Index(type)]) {
        if (usagePage != 0 && caps.usagePage != usagePage) continue;
        // Only consecutive array capabilities merge: lastArray is compared with the next array
        // entry, and button capabilities in between do not reset it.
        if (caps.isArray) {
            bool sameField = lastArray && SameArrayField(*lastArray, caps);
            lastArray = &caps;
            if (sameField) continue;
        }
        // Example: two array capabilities on one 6-slot field and a bitmap of 8 buttons give 6 + 8
        // = 14.
        total += caps.reportCount;
    }
    return total;
}

HidpStatus ParsedDescriptor::GetUsages(ReportType type, uint16_t usagePage,
                                       std::span<const uint8_t> report, std::span<uint16_t> usages,
                                       uint32_t& usageCount) const {
    usageCount = 0;
    if (report.empty()) return HidpStatus::InvalidReportLength;
    // Byte 0 is the report id (0 for unnumbered reports); the fields are located in the bytes
    // after it.
    const uint8_t reportId = report[0];
    const std::span<const uint8_t> data = report.subspan(1);
    bool pageFound = false;
    bool reportFound = false;
    bool tooSmall = false;
    auto emit = [&](uint32_t usage) {
        // Usage 0 means "no control" and is never reported as on.
        if (usage == 0) return;
        if (usageCount < usages.size()) {
            usages[usageCount++] = static_cast<uint16_t>(usage);
        } else {
            tooSmall = true;
        }
    };
    const std::vector<HidButtonCaps>& all = m_buttonCaps[Index(type)];
    // Setting first = end jumps to the next group, so each group is decoded once.
    for (size_t first = 0, end = 0; first < all.size(); first = end) {
        // The capabilities of one array are consecutive and share its field: each slot is
        // looked up in all of them, so that usages come in slot order.
        end = first + 1;
        // Only arrays are grouped; each bitmap capability forms a group of one.
        while (all[first].isArray && end < all.size() && SameArrayField(all[first], all[end])) {
            ++end;
        }
        bool matched = false;
        for (size_t i = first; i < end; ++i) {
            if (all[i].usagePage != usagePage) continue;
            pageFound = true;
            // A group is decoded when some capability in it is on the page and some is in this
            // report; capabilities of one array share the report id.
            matched = matched || all[i].reportId == reportId;
        }
        if (!matched) continue;
        // A short report ends the whole call with InvalidReportLength, even after usages have
        // already been written.
        if (report.size() < ReportLength(type, reportId)) return HidpStatus::InvalidReportLength;
        reportFound = true;

        // The field layout (offset, size and slot count) is taken from the group's first
        // capability.
        const HidButtonCaps& field = all[first];
        for (uint32_t slot = 0; slot < field.reportCount; ++slot) {
            // Example: bitOffset 8 and reportSize 1 put slot 3 at bit 11, which is bit 3 of the
            // second data byte.
            uint64_t bit = field.bitOffset + static_cast<uint64_t>(slot) * field.reportSize;
            uint32_t raw = ExtractBits(data, bit, field.reportSize);
            if (!field.isArray) {
                // Fields past the end of the usage range repeat its last usage.
                const uint32_t span = field.usageMax - field.usageMin;
                // Example: usageMin 1, usageMax 5 and 8 slots give span 4, so slots 5 to 7 each
                // report usage 5 when set.
                if (raw & 1) emit(field.usageMin + std::min(slot, span));
                continue;
            }
            int64_t value = LogicalValue(raw, field.reportSize, field.logicalMin);
            // Values outside the logical range mark an empty array slot and are skipped.
            if (value < field.logicalMin || value > field.logicalMax) continue;
            const int64_t index = value - field.logicalMin;
            for (size_t i = first; i < end; ++i) {
                const HidButtonCaps& caps = all[i];
                // arrayIndex is where a capability's usages start among the field's indices.
                // Example: arrayIndex 2 and usageMin 0x10 turn index 3 into usage 0x11.
                const int64_t offset = index - caps.arrayIndex;
                if (caps.usagePage != usagePage || offset < 0 ||
                    offset > caps.usageMax - caps.usageMin) {
                    continue;
                }
                emit(caps.usageMin + static_cast<uint32_t>(offset));
                // The first capability that covers the index wins, so one slot yields at most one
                // usage.
                break;
            }
        }
    }
    // No capability on the page outranks a wrong report id; on BufferTooSmall, usageCount still
    // counts the usages that did fit.
    if (!pageFound) return HidpStatus::UsageNotFound;
    if (!reportFound) return HidpStatus::IncompatibleReportId;
    return tooSmall ? HidpStatus::BufferTooSmall : HidpStatus::Success;
}

HidpStatus ParsedDescriptor::FindValue(ReportType type, uint16_t usagePage, uint16_t usage,
                                       std::span<const uint8_t> report, const HidValueCaps*& found,
                                       uint32_t& raw) const {
    // The outputs are reset first, so any failure leaves found null and raw 0.
    found = nullptr;
    raw = 0;
    if (report.empty()) return HidpStatus::InvalidReportLength;
    const uint8_t reportId = report[0];
    bool usageFound = false;
    for (const HidValueCaps& caps : m_valueCaps[Index(type)]) {
        if (caps.usagePage != usagePage || usage < caps.usageMin || usage > caps.usageMax) {
            continue;
        }
        usageFound = true;
        // A capability for the usage that belongs to another report only sets usageFound, and the
        // search goes on.
        if (caps.reportId != reportId) continue;
        if (report.size() < ReportLength(type, reportId)) return HidpStatus::InvalidReportLength;
        // In a ranged capability each usage has its own bitSize-wide field, in order. Example:
        // bitOffset 16, usageMin 0x30 and bitSize 8 put usage 0x31 at bit 24.
        uint64_t bit = caps.bitOffset + static_cast<uint64_t>(usage - caps.usageMin) * caps.bitSize;
        raw = ExtractBits(report.subspan(1), bit, caps.bitSize);
        found = &caps;
        return HidpStatus::Success;
    }
    return usageFound ? HidpStatus::IncompatibleReportId : HidpStatus::UsageNotFound;
}

HidpStatus ParsedDescriptor::GetUsageValue(ReportType type, uint16_t usagePage, uint16_t usage,
                                           std::span<const uint8_t> report, uint32_t& value) const {
    const HidValueCaps* caps = nullptr;
    // The raw bits come back unsigned, with no sign extension and no scaling.
    return FindValue(type, usagePage, usage, report, caps, value);
}

HidpStatus ParsedDescriptor::GetScaledUsageValue(ReportType type, uint16_t usagePage,
                                                 uint16_t usage, std::span<const uint8_t> report,
                                                 int32_t& value) const {
    value = 0;
    const HidValueCaps* caps = nullptr;
    uint32_t raw = 0;
    HidpStatus status = FindValue(type, usagePage, usage, report, caps, raw);
    if (status != HidpStatus::Success) return status;

    const int64_t logicalMin = caps->logicalMin;
    const int64_t logicalMax = caps->logicalMax;
    int64_t physicalMin = caps->physicalMin;
    int64_t physicalMax = caps->physicalMax;
    // A physical range left at 0..0 means the physical values are the logical ones.
    if (physicalMin == 0 && physicalMax == 0) {
        physicalMin = logicalMin;
        physicalMax = logicalMax;
    }
    // An empty or inverted range would divide by zero or reverse the mapping, so it is refused.
    if (logicalMin >= logicalMax || physicalMin >= physicalMax) {
        return HidpStatus::BadLogPhyValues;
    }
    const int64_t logical = LogicalValue(raw, caps->bitSize, logicalMin);
    if (logical < logicalMin || logical > logicalMax) {
        // For a field with a null state, an out-of-range value means no reading rather than an
        // error.
        return caps->hasNull ? HidpStatus::Null : HidpStatus::ValueOutOfRange;
    }
    // Both ranges come from 32-bit items, so the product needs more than 64 bits.
    __int128 scaled = static_cast<__int128>(logical - logicalMin) * (physicalMax - physicalMin) /
                          (logicalMax - logicalMin) +
                      physicalMin;
    // The division truncates toward zero. Example: logical 0..255 onto physical -100..100 maps 128
    // to 128 * 200 / 255 = 100, then -100 + 100 = 0.
    constexpr int32_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int32_t kHigh = std::numeric_limits<int32_t>::max();
    // The result is clamped to the int32_t range, since wide physical ranges can map outside it.
    value = static_cast<int32_t>(std::clamp<__int128>(scaled, kLow, kHigh));
    return HidpStatus::Success;
}

}  // namespace vestra::hid
