// SPDX-License-Identifier: GPL-2.0-or-later
#include "hid/ReportDescriptorParser.h"

#include <algorithm>

namespace vestra::hid {
namespace {

// Item prefix: bits 0-1 data size code (0, 1, 2, 4 bytes), bits 2-3 type, bits 4-7 tag.
constexpr uint8_t kLongItemPrefix = 0xFE;  // followed by data size, tag, then the data
// Maps the two-bit size code to a byte count. Code 3 means four bytes, not three.
constexpr uint8_t kItemSizes[4] = {0, 1, 2, 4};

enum ItemType : uint8_t { kTypeMain = 0, kTypeGlobal = 1, kTypeLocal = 2 };

enum MainTag : uint8_t {
    kInput = 0x8,
    kOutput = 0x9,
    kCollection = 0xA,
    kFeature = 0xB,
    kEndCollection = 0xC,
};

enum GlobalTag : uint8_t {
    kUsagePage = 0x0,
    kLogicalMinimum = 0x1,
    kLogicalMaximum = 0x2,
    kPhysicalMinimum = 0x3,
    kPhysicalMaximum = 0x4,
    kUnitExponent = 0x5,
    kUnit = 0x6,
    kReportSize = 0x7,
    kReportId = 0x8,
    kReportCount = 0x9,
    kPush = 0xA,
    kPop = 0xB,
};

enum LocalTag : uint8_t { kUsage = 0x0, kUsageMinimum = 0x1, kUsageMaximum = 0x2 };

// Compared against only the low byte of a Collection item's data.
constexpr uint8_t kApplicationCollection = 0x01;

// Main item flags of Input, Output and Feature.
constexpr uint32_t kFlagConstant = 1u << 0;
constexpr uint32_t kFlagVariable = 1u << 1;
constexpr uint32_t kFlagRelative = 1u << 2;
constexpr uint32_t kFlagNullState = 1u << 6;

// Logical and physical maxima are read as signed only when their minimum is negative, so that
// a one-byte maximum of 0xFF means 255 beside a minimum of 0.
int64_t RangeMax(int64_t min, uint32_t rawMax, int64_t signedMax) {
    // Example: minimum 0 with a one-byte maximum 0xFF gives 255. Minimum -1 with the same byte
    // gives the signed value, -1.
    return min < 0 ? signedMax : static_cast<int64_t>(rawMax);
}

}  // namespace

// Returns string literals, so the pointer never needs freeing. The text after the switch covers
// values outside the enum.
const char* DescriptorErrorText(DescriptorError error) {
    switch (error) {
        case DescriptorError::None:
            return "no error";
        case DescriptorError::Truncated:
            return "an item runs past the end";
        case DescriptorError::BadReportId:
            return "report id 0 or above 255";
        case DescriptorError::ReportSizeTooLarge:
            return "report size too large";
        case DescriptorError::ReportTooLong:
            return "report too long";
        case DescriptorError::TooManyFields:
            return "too many fields";
        case DescriptorError::TooManyUsages:
            return "too many usages";
        case DescriptorError::TooManyCaps:
            return "too many capabilities";
        case DescriptorError::TooManyCollections:
            return "too many top-level collections";
        case DescriptorError::PushOverflow:
            return "push nested too deep";
        case DescriptorError::PopUnderflow:
            return "pop without push";
        case DescriptorError::CollectionTooDeep:
            return "collections nested too deep";
        case DescriptorError::UnbalancedCollection:
            return "unbalanced collection";
        case DescriptorError::NoCollection:
            return "no top-level collection";
    }
    return "unknown error";
}

// Sign-extends by the count of data bytes. A raw 0xFF is -1 at size 1, but raw 0x00FF at size 2 is
// 255. An item with no data bytes reads as 0.
int64_t ReportDescriptorParser::ItemData::Signed() const {
    switch (size) {
        case 1:
            return static_cast<int8_t>(raw);
        case 2:
            return static_cast<int16_t>(raw);
        case 4:
            return static_cast<int32_t>(raw);
        default:
            return 0;
    }
}

// A fresh parser per call keeps no state between descriptors. Clearing first and moving only on
// success means an error leaves `collections` empty.
DescriptorError ReportDescriptorParser::Parse(std::span<const uint8_t> descriptor,
                                              std::vector<ParsedDescriptor>& collections) {
    collections.clear();
    ReportDescriptorParser parser;
    DescriptorError error = parser.Run(descriptor);
    if (error == DescriptorError::None) collections = std::move(parser.m_collections);
    return error;
}

DescriptorError ReportDescriptorParser::Run(std::span<const uint8_t> bytes) {
    size_t pos = 0;
    while (pos < bytes.size()) {
        const uint8_t prefix = bytes[pos];
        // Counts the bytes after the prefix. It cannot underflow, since pos is below the size.
        const size_t left = bytes.size() - pos - 1;
        if (prefix == kLongItemPrefix) {
            // No long item is defined; skip it whole.
            if (left < 2 || left - 2 < bytes[pos + 1]) return DescriptorError::Truncated;
            pos += 3 + bytes[pos + 1];
            continue;
        }
        ItemData data;
        // Example prefix 0x75: size code 1 gives one data byte, type (0x75 >> 2) & 3 = 1 is
        // global, and tag 7 is kReportSize.
        data.size = kItemSizes[prefix & 0x3];
        if (left < data.size) return DescriptorError::Truncated;
        for (uint8_t i = 0; i < data.size; ++i) {
            // Assembles the bytes little-endian. Data bytes 0x34 0x12 give raw 0x1234.
            data.raw |= static_cast<uint32_t>(bytes[pos + 1 + i]) << (8 * i);
        }
        pos += 1 + data.size;

        const uint8_t type = (prefix >> 2) & 0x3;
        const uint8_t tag = prefix >> 4;
        DescriptorError error = DescriptorError::None;
        if (type == kTypeMain) {
            error = Main(tag, data);
        } else if (type == kTypeGlobal) {
            error = Global(tag, data);
        } else if (type == kTypeLocal) {
            error = Local(tag, data);
        }  // type 3 is reserved: skipped
        // The first failing item stops the parse. Later bytes are not read.
        if (error != DescriptorError::None) return error;
    }
    // Checked only after every byte is consumed. An empty descriptor reaches the NoCollection
    // check, and Finish runs only when parsing succeeded.
    if (m_depth != 0) return DescriptorError::UnbalancedCollection;
    if (m_collections.empty()) return DescriptorError::NoCollection;
    Finish();
    return DescriptorError::None;
}

DescriptorError ReportDescriptorParser::Main(uint8_t tag, ItemData data) {
    // A lone Usage Minimum or Maximum must become a usage before this main item reads m_usages.
    DescriptorError error = FlushUsageBounds();
    if (error != DescriptorError::None) return error;
    switch (tag) {
        case kInput:
            error = AddField(static_cast<size_t>(ReportType::Input), data.raw);
            break;
        case kOutput:
            error = AddField(static_cast<size_t>(ReportType::Output), data.raw);
            break;
        case kFeature:
            error = AddField(static_cast<size_t>(ReportType::Feature), data.raw);
            break;
        case kCollection:
            error = OpenCollection(data);
            break;
        case kEndCollection:
            if (m_depth == 0) return DescriptorError::UnbalancedCollection;
            // Leaving depth 0 ends attribution of fields to the last top-level collection. Later
            // fields still take room in their reports.
            if (--m_depth == 0) m_inCollection = false;
            break;
        default:
            break;
    }
    // Local items apply to one main item only, so every main item, even a Collection or an unknown
    // tag, discards them.
    ClearLocals();
    return error;
}

DescriptorError ReportDescriptorParser::OpenCollection(ItemData data) {
    // The depth is checked before it is incremented. Non-application and nested collections only
    // change the depth and create nothing.
    if (m_depth >= kMaxCollectionDepth) return DescriptorError::CollectionTooDeep;
    if (m_depth++ != 0 || (data.raw & 0xFF) != kApplicationCollection) {
        return DescriptorError::None;
    }
    if (m_collections.size() >= kMaxCollections) return DescriptorError::TooManyCollections;
    ParsedDescriptor& collection = m_collections.emplace_back();
    // Grows in step with m_collections, so index c names the same collection in both, as Finish
    // relies on.
    m_collectionReports.emplace_back();
    if (!m_usages.empty()) {
        // The collection's usage is its first local usage. Its page is the extended page, or else
        // the current Usage Page.
        collection.m_caps.usagePage = PageOf(m_usages.front());
        collection.m_caps.usage = m_usages.front().min;
    }
    m_inCollection = true;
    return DescriptorError::None;
}

DescriptorError ReportDescriptorParser::Global(uint8_t tag, ItemData data) {
    switch (tag) {
        case kUsagePage:
            m_globals.usagePage = static_cast<uint16_t>(data.raw);
            break;
        case kLogicalMinimum:
            // The min/max items are stored whole, with their byte count. Signed reading is
            // deferred until a field needs them, because RangeMax depends on the minimum's sign.
            m_globals.logicalMin = data;
            break;
        case kLogicalMaximum:
            m_globals.logicalMax = data;
            break;
        case kPhysicalMinimum:
            m_globals.physicalMin = data;
            break;
        case kPhysicalMaximum:
            m_globals.physicalMax = data;
            break;
        case kUnitExponent:
            m_globals.unitExponent = static_cast<int32_t>(data.Signed());
            break;
        case kUnit:
            m_globals.unit = data.raw;
            break;
        case kReportSize:
            if (data.raw > kMaxReportSize) return DescriptorError::ReportSizeTooLarge;
            m_globals.reportSize = data.raw;
            break;
        case kReportId:
            // Id 0 is reserved to mean "no report id"; ids are one byte on the wire.
            if (data.raw == 0 || data.raw > 0xFF) return DescriptorError::BadReportId;
            m_globals.reportId = static_cast<uint8_t>(data.raw);
            // Once any Report ID appears, every collection is marked as using ids, including
            // collections parsed earlier.
            m_usesReportIds = true;
            break;
        case kReportCount:
            m_globals.reportCount = data.raw;
            break;
        case kPush:
            if (m_globalStack.size() >= kMaxPushDepth) return DescriptorError::PushOverflow;
            // Saves the whole global state, report id included. A Pop later restores it wholesale.
            m_globalStack.push_back(m_globals);
            break;
        case kPop:
            if (m_globalStack.empty()) return DescriptorError::PopUnderflow;
            m_globals = m_globalStack.back();
            m_globalStack.pop_back();
            break;
        default:
            break;
    }
    return DescriptorError::None;
}

DescriptorError ReportDescriptorParser::Local(uint8_t tag, ItemData data) {
    // Other local items, such as designators and strings, are ignored, but they still reach this
    // point without error.
    if (tag != kUsage && tag != kUsageMinimum && tag != kUsageMaximum) return DescriptorError::None;
    UsageEntry entry;
    // A usage keeps only the low 16 bits of its data.
    entry.min = entry.max = static_cast<uint16_t>(data.raw);
    // A four-byte usage carries its page in the high half.
    if (data.size == 4) {
        entry.page = static_cast<uint16_t>(data.raw >> 16);
        entry.hasPage = true;
    }
    // A minimum and a maximum wait until both have arrived, in either order, before they become a
    // range.
    if (tag == kUsageMinimum) {
        m_usageMin = entry;
        m_hasUsageMin = true;
    } else if (tag == kUsageMaximum) {
        m_usageMax = entry;
        m_hasUsageMax = true;
    } else {
        if (m_usages.size() >= kMaxLocalUsages) return DescriptorError::TooManyUsages;
        m_usages.push_back(entry);
        return DescriptorError::None;
    }
    if (!m_hasUsageMin || !m_hasUsageMax) return DescriptorError::None;
    m_hasUsageMin = m_hasUsageMax = false;
    // A reversed pair names no usage; a range takes the page of its minimum.
    if (m_usageMin.min > m_usageMax.min) return DescriptorError::None;
    if (m_usages.size() >= kMaxLocalUsages) return DescriptorError::TooManyUsages;
    UsageEntry range = m_usageMin;
    // m_usageMax holds its usage in `min`, since a single entry has min equal to max.
    range.max = m_usageMax.min;
    range.isRange = true;
    m_usages.push_back(range);
    return DescriptorError::None;
}

// A minimum or maximum left without its partner stands for a single usage.
DescriptorError ReportDescriptorParser::FlushUsageBounds() {
    // Both flags set at once cannot reach here, because Local pairs them as soon as the second
    // arrives. Example: a lone minimum 5 becomes usage 5.
    if (!m_hasUsageMin && !m_hasUsageMax) return DescriptorError::None;
    if (m_usages.size() >= kMaxLocalUsages) return DescriptorError::TooManyUsages;
    m_usages.push_back(m_hasUsageMin ? m_usageMin : m_usageMax);
    m_hasUsageMin = m_hasUsageMax = false;
    return DescriptorError::None;
}

uint16_t ReportDescriptorParser::PageOf(const UsageEntry& entry) const {
    // Uses the Usage Page current at the main item, not the one current when the usage was
    // declared.
    return entry.hasPage ? entry.page : m_globals.usagePage;
}

void ReportDescriptorParser::ClearLocals() {
    m_usages.clear();
    m_hasUsageMin = m_hasUsageMax = false;
}

DescriptorError ReportDescriptorParser::AddField(size_t type, uint32_t flags) {
    const Globals& g = m_globals;
    // Bounds the report count so later casts of counts to uint16_t keep their value.
    if (g.reportCount > 0xFFFF) return DescriptorError::TooManyFields;
    const uint64_t bits = static_cast<uint64_t>(g.reportSize) * g.reportCount;
    // Bit positions accumulate per report type and id across the whole descriptor. Fields of one
    // id in different collections, or outside any collection, share one report layout.
    uint32_t& reportBits = m_reportBits[type][g.reportId];
    // Leaves 8 bits for the report id byte. With kMaxReportBytes 16384, at most 131064 data bits
    // fit: 131000 + 64 is accepted, 131000 + 65 is refused.
    if (reportBits + bits > kMaxReportBytes * 8 - 8) return DescriptorError::ReportTooLong;
    // The field's offset is where the report ended before it. The id byte is not counted in this
    // offset.
    FieldLayout field{type, flags, reportBits};
    reportBits += static_cast<uint32_t>(bits);

    // Fields outside every application collection take room in their report but belong to no
    // collection; padding (constant fields) belongs to its collection's report but has no usage.
    if (!m_inCollection) return DescriptorError::None;
    // The report is marked before the constant check, so padding still counts toward this
    // collection's report length.
    m_collectionReports.back()[type].set(g.reportId);
    // Padding and empty fields (report size or count 0) add no capabilities. Neither do they count
    // toward kMaxFields.
    if ((flags & kFlagConstant) || bits == 0) return DescriptorError::None;
    m_fields += g.reportCount;
    if (m_fields > kMaxFields) return DescriptorError::TooManyFields;
    // A main item without the Variable flag is an array.
    if (!(flags & kFlagVariable)) return AddArray(field);
    return AddVariables(field);
}

// An array field: reportCount slots, each holding the index of one usage that is on.
DescriptorError ReportDescriptorParser::AddArray(const FieldLayout& field) {
    // Adds one button capability per usage entry. Each covers the whole field, with the same
    // offset, size and count. With no usages the field adds nothing.
    const Globals& g = m_globals;
    ParsedDescriptor& collection = m_collections.back();
    const int64_t logicalMin = g.logicalMin.Signed();
    uint32_t arrayIndex = 0;
    for (const UsageEntry& entry : m_usages) {
        if (++m_caps > kMaxCaps) return DescriptorError::TooManyCaps;
        HidButtonCaps caps;
        caps.usagePage = PageOf(entry);
        caps.reportId = g.reportId;
        caps.bitField = static_cast<uint16_t>(field.flags);
        caps.isRange = entry.isRange;
        caps.isAbsolute = !(field.flags & kFlagRelative);
        caps.isArray = true;
        caps.usageMin = entry.min;
        caps.usageMax = entry.max;
        caps.bitOffset = field.bitOffset;
        caps.reportSize = static_cast<uint16_t>(g.reportSize);
        caps.reportCount = static_cast<uint16_t>(g.reportCount);
        caps.logicalMin = logicalMin;
        caps.logicalMax = RangeMax(logicalMin, g.logicalMax.raw, g.logicalMax.Signed());
        // Indices run on across entries. Example: range 4..7 then usage 9 gives array indices 0
        // and 4.
        caps.arrayIndex = arrayIndex;
        // Never negative, because reversed ranges are dropped in Local.
        arrayIndex += static_cast<uint32_t>(entry.max - entry.min) + 1;
        collection.m_buttonCaps[field.type].push_back(caps);
    }
    return DescriptorError::None;
}

// Variable fields take the usages in order, one field per usage; when the fields outnumber
// the usages, the last usage covers the rest. One-bit fields are buttons, wider ones values.
DescriptorError ReportDescriptorParser::AddVariables(const FieldLayout& field) {
    const Globals& g = m_globals;
    ParsedDescriptor& collection = m_collections.back();
    // With no usages, one default entry of usage 0 covers every field, on the current page.
    if (m_usages.empty()) m_usages.push_back(UsageEntry{});
    const bool isButton = g.reportSize == 1;
    uint32_t firstField = 0;
    // Usages beyond the last field get no capability.
    for (size_t i = 0; i < m_usages.size() && firstField < g.reportCount; ++i) {
        if (++m_caps > kMaxCaps) return DescriptorError::TooManyCaps;
        const UsageEntry& entry = m_usages[i];
        const uint32_t remaining = g.reportCount - firstField;
        const uint32_t span = static_cast<uint32_t>(entry.max - entry.min) + 1;
        const bool last = i + 1 == m_usages.size();
        // Example: report count 5 with usages [1..3, 10]. The first capability takes 3 fields at
        // the field's offset. The second is last, so it takes the remaining 2 at offset + 3 *
        // reportSize.
        const uint32_t count = last ? remaining : std::min(span, remaining);
        // Trims the usage range to the fields it covers. A range 1..8 with report count 2 ends at
        // usage 2. In the example above usage 10 covers two fields but its usageMax stays 10.
        const uint16_t usageMax = static_cast<uint16_t>(entry.min + std::min(span, remaining) - 1);
        const uint32_t bitOffset = field.bitOffset + firstField * g.reportSize;
        firstField += count;

        // Buttons carry no physical range or units. Their reportSize is fixed at 1 and their count
        // is the number of one-bit fields.
        if (isButton) {
            HidButtonCaps caps;
            caps.usagePage = PageOf(entry);
            caps.reportId = g.reportId;
            caps.bitField = static_cast<uint16_t>(field.flags);
            caps.isRange = entry.isRange;
            caps.isAbsolute = !(field.flags & kFlagRelative);
            caps.usageMin = entry.min;
            caps.usageMax = usageMax;
            caps.bitOffset = bitOffset;
            caps.reportSize = 1;
            caps.reportCount = static_cast<uint16_t>(count);
            caps.logicalMin = g.logicalMin.Signed();
            caps.logicalMax = RangeMax(caps.logicalMin, g.logicalMax.raw, g.logicalMax.Signed());
            collection.m_buttonCaps[field.type].push_back(caps);
            continue;
        }
        HidValueCaps caps;
        caps.usagePage = PageOf(entry);
        caps.reportId = g.reportId;
        caps.bitField = static_cast<uint16_t>(field.flags);
        caps.isRange = entry.isRange;
        caps.isAbsolute = !(field.flags & kFlagRelative);
        caps.hasNull = field.flags & kFlagNullState;
        caps.usageMin = entry.min;
        caps.usageMax = usageMax;
        caps.bitOffset = bitOffset;
        caps.bitSize = static_cast<uint16_t>(g.reportSize);
        caps.reportCount = static_cast<uint16_t>(count);
        caps.logicalMin = g.logicalMin.Signed();
        caps.logicalMax = RangeMax(caps.logicalMin, g.logicalMax.raw, g.logicalMax.Signed());
        caps.physicalMin = g.physicalMin.Signed();
        caps.physicalMax = RangeMax(caps.physicalMin, g.physicalMax.raw, g.physicalMax.Signed());
        caps.units = g.unit;
        caps.unitsExp = g.unitExponent;
        collection.m_valueCaps[field.type].push_back(caps);
    }
    return DescriptorError::None;
}

// Report lengths are known only once every field is in: a report's fields may be spread over
// the descriptor.
void ReportDescriptorParser::Finish() {
    // Lengths come from the shared per-id bit totals. A collection's report length therefore
    // includes bits added by other collections using the same id.
    for (size_t c = 0; c < m_collections.size(); ++c) {
        ParsedDescriptor& collection = m_collections[c];
        collection.m_usesReportIds = m_usesReportIds;
        std::array<uint16_t*, kReportTypeCount> lengths = {
            &collection.m_caps.inputReportByteLength, &collection.m_caps.outputReportByteLength,
            &collection.m_caps.featureReportByteLength};
        std::array<uint16_t*, kReportTypeCount> buttonCounts = {
            &collection.m_caps.numberInputButtonCaps, &collection.m_caps.numberOutputButtonCaps,
            &collection.m_caps.numberFeatureButtonCaps};
        std::array<uint16_t*, kReportTypeCount> valueCounts = {
            &collection.m_caps.numberInputValueCaps, &collection.m_caps.numberOutputValueCaps,
            &collection.m_caps.numberFeatureValueCaps};
        for (size_t type = 0; type < kReportTypeCount; ++type) {
            for (size_t id = 0; id < 256; ++id) {
                // Only ids this collection's fields touched become its reports. They are added in
                // increasing id order.
                if (!m_collectionReports[c][type].test(id)) continue;
                // The report id byte is counted even when the descriptor has no ids (it is 0).
                auto length = static_cast<uint16_t>((m_reportBits[type][id] + 7) / 8 + 1);
                // The caps length per type is the longest of the collection's reports of that
                // type.
                collection.m_reports[type].push_back({static_cast<uint8_t>(id), length});
                *lengths[type] = std::max(*lengths[type], length);
            }
            *buttonCounts[type] = static_cast<uint16_t>(collection.m_buttonCaps[type].size());
            *valueCounts[type] = static_cast<uint16_t>(collection.m_valueCaps[type].size());
        }
    }
}

}  // namespace vestra::hid
