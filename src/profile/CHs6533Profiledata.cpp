// SPDX-License-Identifier: GPL-2.0-or-later
#include "profile/CHs6533Profiledata.h"

#include "profile/JsonAccess.h"

namespace vestra::profile {
using json::IntMember;
using json::Member;
using json::MemberForWrite;

namespace {

// Preset curves sit under kEqKey, one slot per equaliser type; the custom curves sit under
// kCustomEqKey, indexed by their position instead of by type.
constexpr const char* kEqKey = "EQHzValueInfo";
constexpr const char* kCustomEqKey = "CustomEQHzValueInfo";

// The stored slot of an equaliser type; -1 for the custom type, which has none.
int EqSlot(int eqType) {
    // The custom type gets -1, so GetEq returns an empty list and SetEq writes nothing for it.
    if (eqType == CHs6533Profiledata::kCustomEqType) return -1;
    // Types 1-12 keep their own number as the slot. Zero, negatives and anything above 13 fall
    // back to slot 1, so type 0 and type 20 both read and write slot 1.
    return eqType >= 1 && eqType <= 12 ? eqType : 1;
}

}  // namespace

// The getter reads the same key spellings that SetSystemSetStages writes, such as
// "CustomEqSeletIndex" and "MicMoniterValue". Changing a spelling on one side alone would lose the
// value.
HeadsetSystemSettings CHs6533Profiledata::GetSystemSetStages() const {
    const Json::Value& stages = Member(m_entry, "SystemSetStages");
    return {IntMember<int32_t>(stages, "MagicEnable"),
            IntMember<int32_t>(stages, "MagicType"),
            IntMember<int32_t>(stages, "EqType"),
            IntMember<int32_t>(stages, "CustomEqSeletIndex"),
            IntMember<int32_t>(stages, "MicInSelect"),
            IntMember<int32_t>(stages, "MicInValue"),
            IntMember<int32_t>(stages, "MicMoniterSelect"),
            IntMember<int32_t>(stages, "MicMoniterValue")};
}

// Keys are set one by one, so any other keys under "SystemSetStages" stay as they were.
void CHs6533Profiledata::SetSystemSetStages(const HeadsetSystemSettings& settings) {
    Json::Value& stages = MemberForWrite(m_entry, "SystemSetStages");
    MemberForWrite(stages, "MagicEnable") = settings.magicEnable;
    MemberForWrite(stages, "MagicType") = settings.magicType;
    MemberForWrite(stages, "EqType") = settings.eqType;
    MemberForWrite(stages, "CustomEqSeletIndex") = settings.customEqSelectIndex;
    MemberForWrite(stages, "MicInSelect") = settings.micInSelect;
    MemberForWrite(stages, "MicInValue") = settings.micInValue;
    MemberForWrite(stages, "MicMoniterSelect") = settings.micMonitorSelect;
    MemberForWrite(stages, "MicMoniterValue") = settings.micMonitorValue;
}

// This is not const because a missing slot gets written into the entry, and the next SaveEntry
// then stores those zeros.
std::vector<int> CHs6533Profiledata::ReadBands(const char* key, int slot) {
    const Json::Value& bands = json::Element(Member(m_entry, key), slot);
    // For a missing slot, the value-initialised EqBands{} (ten zeros) is written and ten zeros are
    // returned directly, without reading them back.
    if (bands.isNull()) {
        WriteBands(key, slot, EqBands{});
        return std::vector<int>(kEqBands, 0);
    }
    std::vector<int> values;
    // Exactly kEqBands values are read, each from the "value" key of its band element. Extra band
    // elements in the file are ignored.
    for (int band = 0; band < kEqBands; ++band) {
        values.push_back(IntMember<int32_t>(json::Element(bands, band), "value"));
    }
    return values;
}

void CHs6533Profiledata::WriteBands(const char* key, int slot, const EqBands& bands) {
    // Bands are written key by key into the slot's elements, so any other keys of a band element
    // survive.
    Json::Value& slotValue = json::ElementForWrite(MemberForWrite(m_entry, key), slot);
    for (int band = 0; band < kEqBands; ++band) {
        MemberForWrite(json::ElementForWrite(slotValue, band), "value") = bands[band];
    }
}

std::vector<int> CHs6533Profiledata::GetEq(int eqType) {
    const int slot = EqSlot(eqType);
    // Custom type 13 yields an empty list rather than ten zeros, which callers can use to tell it
    // apart.
    return slot < 0 ? std::vector<int>() : ReadBands(kEqKey, slot);
}

void CHs6533Profiledata::SetEq(int eqType, const EqBands& bands) {
    const int slot = EqSlot(eqType);
    if (slot >= 0) WriteBands(kEqKey, slot, bands);
}

std::vector<std::string> CHs6533Profiledata::GetCustomEqNames() const {
    const Json::Value& list = Member(m_entry, "CustomEQNameInfo");
    std::vector<std::string> names;
    // Names come out in the stored array order, one per element.
    for (int i = 0; i < json::ArraySize(list); ++i) {
        names.push_back(json::ToString(Member(json::Element(list, i), "Name")));
    }
    return names;
}

void CHs6533Profiledata::SetCustomEqNames(const std::vector<std::string>& names) {
    // A new array: keys of the old elements other than "Name" are dropped.
    Json::Value list(Json::arrayValue);
    for (const std::string& name : names) {
        Json::Value element(Json::objectValue);
        element["Name"] = name;
        list.append(element);
    }
    // The whole array is replaced, so stored names beyond names.size() are removed.
    MemberForWrite(m_entry, "CustomEQNameInfo") = list;
}

std::vector<int> CHs6533Profiledata::GetCustomEq(int index) {
    // An index that IsValidIndex rejects returns ten zeros without touching the entry. A missing
    // but valid slot, by contrast, is written by ReadBands.
    if (!json::IsValidIndex(index)) return std::vector<int>(kEqBands, 0);
    return ReadBands(kCustomEqKey, index);
}

void CHs6533Profiledata::SetCustomEq(int index, const EqBands& bands) {
    // An invalid index writes nothing.
    if (json::IsValidIndex(index)) WriteBands(kCustomEqKey, index, bands);
}

}  // namespace vestra::profile
