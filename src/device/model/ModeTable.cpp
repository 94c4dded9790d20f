// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/ModeTable.h"

#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"

namespace vestra::model {

void ModeTable::Load(const Json::Value& document, int modelIndex) {
    *this = {};
    const Json::Value& modes =
        json::Element(json::Member(document, "DefaultLightName"), modelIndex);
    for (int i = 0; i < json::ArraySize(modes); ++i) {
        const Json::Value& mode = json::Element(modes, i);
        m_names.push_back(json::ToString(json::Member(mode, "LightName")));
        m_visible.push_back(json::ToBool(json::Member(mode, "visible")));
        // The three mode lists grow together, so position i in each describes the same mode; a
        // mode with a missing member still gets an entry in all three.
        m_codes.push_back(json::IntMember<uint8_t>(mode, "value"));
    }
    // The area names are read separately, and their count need not match the mode count.
    const Json::Value& areas = json::Element(json::Member(document, "AreaLightName"), modelIndex);
    for (int i = 0; i < json::ArraySize(areas); ++i) {
        m_areaNames.push_back(json::ToString(json::Member(json::Element(areas, i), "LightName")));
    }
}

void ModeTable::LoadFile(const std::filesystem::path& file, int modelIndex) {
    Load(profile::JsonFile::Read(file), modelIndex);
}

uint8_t ModeTable::CodeOfIndex(uint8_t index) const {
    // With no table, the mode index itself is sent as the code.
    if (m_codes.empty()) return index;
    // With 10 codes, index 12 and index 35 both send m_codes[0].
    if (index >= kFirstHostMode || index >= m_codes.size()) return m_codes[0];
    return m_codes[index];
}

uint8_t ModeTable::IndexOfCode(uint8_t code) const {
    // This is a linear search in which the first match wins, so with codes {0, 5, 5} code 5
    // decodes to index 1.
    for (size_t i = 0; i < m_codes.size(); ++i) {
        if (m_codes[i] == code) return static_cast<uint8_t>(i);
    }
    return code;
}

}  // namespace vestra::model
