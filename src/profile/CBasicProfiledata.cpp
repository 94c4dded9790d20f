// SPDX-License-Identifier: GPL-2.0-or-later
#include "profile/CBasicProfiledata.h"

#include <cstring>
#include <system_error>

#include "platform/FolderLock.h"
#include "profile/BrokenFile.h"
#include "profile/JsonAccess.h"
#include "profile/JsonMerge.h"
#include "profile/SafeFileName.h"

namespace vestra::profile {
namespace fs = std::filesystem;
using json::BoolMember;
using json::IntMember;
using json::Member;

namespace {

// The deviceIndex-th element of the top-level "Device" array; callers treat anything other than an
// object as no entry.
const Json::Value& EntryOf(const Json::Value& document, int deviceIndex) {
    return json::Element(Member(document, "Device"), deviceIndex);
}

// The 3-byte function code of a key, stored in JSON as (A << 16) | (B << 8) | C.
KeyAssignment KeyFromJson(uint16_t keyIndex, const Json::Value& code) {
    // Stored 66051 (0x010203) becomes the code {1, 2, 3}; bits above the lowest 24 are dropped.
    const auto value = static_cast<uint32_t>(json::ToInt(code));
    return {keyIndex, {uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)}, 0};
}

// The reverse of KeyFromJson: {1, 2, 3} gives 66051.
int KeyToJson(const KeyAssignment& key) {
    return (key.code[0] << 16) | (key.code[1] << 8) | key.code[2];
}

}  // namespace

void CBasicProfiledata::SetProfilePath(const fs::path& path) {
    // An empty path is ignored, so the path set before stays in use.
    if (!path.empty()) m_profilePath = path;
}

void CBasicProfiledata::SetDefaultPath(const fs::path& path) {
    if (!path.empty()) m_defaultPath = path;
}

void CBasicProfiledata::SetDeviceIndex(int index) {
    // An index IsValidIndex rejects is ignored and the earlier index is kept.
    if (json::IsValidIndex(index)) m_deviceIndex = index;
}

// A first read without the lock returns a present entry at once; otherwise the lock is taken, the
// file read again, and a missing entry is filled from the defaults and written back.
Json::Value CBasicProfiledata::LoadInto(Json::Value& entry, const fs::path& path) const {
    Json::Value document;
    entry = EntryOf(JsonFile::Read(path), m_deviceIndex);
    // Reading needs no lock (files are replaced whole); a repair is a read-modify-write. The
    // lock is taken only then, so that reading the shipped defaults leaves their folder alone.
    if (entry.isObject()) return entry;
    const FolderLock lock = FolderLock::ForFile(path);
    // Read again under the lock, because the file may have been written between the first read and
    // the lock.
    const JsonFile::ReadStatus status = JsonFile::Read(path, document);
    entry = EntryOf(document, m_deviceIndex);
    if (!entry.isObject()) {
        // If the defaults hold no entry either, that value is still written at the index and
        // returned.
        entry = EntryOf(JsonFile::Read(m_defaultPath), m_deviceIndex);
        // A file that is there but is not a profile document is about to be replaced; it may
        // hold the user's settings behind a typing error, so it is kept aside, not lost.
        const Json::Value& devices = Member(document, "Device");
        // Wrong means the document is no object, "Device" exists but is no array, or something
        // that is no object sits at the index; {"Device": []} is not wrong and just gains the
        // entry.
        const bool wrongShape = !document.isObject() || (!devices.isNull() && !devices.isArray()) ||
                                !EntryOf(document, m_deviceIndex).isNull();
        if (status == JsonFile::ReadStatus::Invalid || status == JsonFile::ReadStatus::Refused ||
            (status == JsonFile::ReadStatus::Ok && wrongShape)) {
            BrokenFile::KeepAside(
                path,
                status == JsonFile::ReadStatus::Ok ? "is not a profile" : "is not a profile file",
                "the profile starts again from the default settings");
            // Once the file is kept aside, none of its content is written back.
            document = Json::Value();
        }
        if (!document.isObject()) document = Json::Value(Json::objectValue);
        json::ElementForWrite(json::MemberForWrite(document, "Device"), m_deviceIndex) = entry;
        // The write's result is not checked; the entry is returned even when it was not saved.
        JsonFile::Write(path, document);
    }
    return entry;
}

Json::Value CBasicProfiledata::LoadEntry(const fs::path& path) {
    // m_savedEntry holds the entry as loaded, the base SaveEntry merges from.
    m_savedEntry = LoadInto(m_entry, path);
    return m_entry;
}

Json::Value CBasicProfiledata::LoadSideEntry(const fs::path& path) {
    // The side entry keeps no loaded copy, so SaveSideEntryTo writes it whole with no merge.
    return LoadInto(m_sideEntry, path);
}

Json::Value CBasicProfiledata::LoadLightConfig(const fs::path& path) {
    // The light configuration is read as it is, with no repair; an unreadable file gives a value
    // with no members.
    m_lightConfig = JsonFile::Read(path);
    return m_lightConfig;
}

JsonFile::WriteResult CBasicProfiledata::SaveEntry() {
    // With no profile path nothing is locked, read or written.
    if (m_profilePath.empty()) return JsonFile::WriteResult::CreateFailed;
    const FolderLock lock = FolderLock::ForFile(m_profilePath);
    // Another program may have changed the file since it was read; its changes are kept.
    Json::Value document = JsonFile::Read(m_profilePath);
    // The merge gets the entry as loaded, the entry as edited here and the entry in the file now.
    const Json::Value merged =
        json::MergeChanges(m_savedEntry, m_entry, EntryOf(document, m_deviceIndex));
    if (!document.isObject()) document = Json::Value(Json::objectValue);
    json::ElementForWrite(json::MemberForWrite(document, "Device"), m_deviceIndex) = merged;
    const JsonFile::WriteResult result = JsonFile::Write(m_profilePath, document);
    // Only after a successful write do both copies become the merged entry, so the next save
    // merges against what was written; a failed write keeps the edits.
    if (result == JsonFile::WriteResult::Ok) m_entry = m_savedEntry = merged;
    return result;
}

// Replaces the entry at the index whole, with no merge; the other devices and top-level keys of
// the file stay.
JsonFile::WriteResult CBasicProfiledata::WriteEntryTo(const Json::Value& entry,
                                                      const fs::path& path) const {
    const FolderLock lock = FolderLock::ForFile(path);
    Json::Value document = JsonFile::Read(path);
    if (!document.isObject()) document = Json::Value(Json::objectValue);
    json::ElementForWrite(json::MemberForWrite(document, "Device"), m_deviceIndex) = entry;
    return JsonFile::Write(path, document);
}

JsonFile::WriteResult CBasicProfiledata::SaveSideEntryTo(const fs::path& path) const {
    return WriteEntryTo(m_sideEntry, path);
}

JsonFile::WriteResult CBasicProfiledata::WriteDocument(const Json::Value& document,
                                                       const fs::path& path) const {
    // No lock and no read: the file is replaced by document whole.
    return JsonFile::Write(path, document);
}

// The record is also cached in m_lightInfo, whose mode GetCustomLightSteps uses, so this or
// SetLightInfo must run first.
LightInfoRecord CBasicProfiledata::GetLightInfo() {
    const Json::Value& info = Member(m_entry, "LightInfo");
    LightInfoRecord record{};
    record.mode = IntMember<uint8_t>(info, "SelectItem");
    record.brightness = IntMember<uint8_t>(info, "Light");
    record.speed = IntMember<uint8_t>(info, "Speed");
    record.direction = IntMember<uint8_t>(info, "Fx");
    record.multiColor = BoolMember(info, "MultiColor");
    record.red = IntMember<uint8_t>(info, "Red");
    record.green = IntMember<uint8_t>(info, "Green");
    record.blue = IntMember<uint8_t>(info, "Blue");
    record.zzccLedMode = IntMember<uint8_t>(info, "ZZCCLedMode");
    record.customGroup = IntMember<uint8_t>(info, "CustomGroup");
    record.oldLedMode = IntMember<uint8_t>(info, "OldLedmode");
    m_lightInfo = record;
    return record;
}

void CBasicProfiledata::SetLightInfo(const LightInfoRecord& record) {
    m_lightInfo = record;
    // A new object: sub-keys of "LightInfo" not named here are dropped.
    Json::Value info(Json::objectValue);
    info["SelectItem"] = record.mode;
    info["Light"] = record.brightness;
    info["Speed"] = record.speed;
    info["Fx"] = record.direction;
    // The flag is stored as 1 or 0, which BoolMember reads back.
    info["MultiColor"] = record.multiColor ? 1 : 0;
    info["Red"] = record.red;
    info["Green"] = record.green;
    info["Blue"] = record.blue;
    info["ZZCCLedMode"] = record.zzccLedMode;
    info["CustomGroup"] = record.customGroup;
    info["OldLedmode"] = record.oldLedMode;
    json::MemberForWrite(m_entry, "LightInfo") = info;
}

// The three words and the half-word are copied over the record's first 14 bytes in the host's byte
// order, and its reserved bytes are then zeroed.
void CBasicProfiledata::SetLightInfo(uint32_t word0, uint32_t word1, uint32_t word2,
                                     uint16_t half) {
    LightInfoRecord record;
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    std::memcpy(bytes + 0, &word0, 4);
    std::memcpy(bytes + 4, &word1, 4);
    std::memcpy(bytes + 8, &word2, 4);
    std::memcpy(bytes + 12, &half, 2);
    std::memset(record.reserved, 0, sizeof record.reserved);
    SetLightInfo(record);
}

// Unlike GetLightInfo, this caches nothing.
AudioLightRecord CBasicProfiledata::GetAudioLightInfo() const {
    const Json::Value& info = Member(m_entry, "AudioLightInfo");
    AudioLightRecord record{};
    record.audioMode = IntMember<uint8_t>(info, "AudioMode");
    record.backRed = IntMember<uint8_t>(info, "BkColorR");
    record.backGreen = IntMember<uint8_t>(info, "BkColorG");
    record.backBlue = IntMember<uint8_t>(info, "BkColorB");
    record.foreRed = IntMember<uint8_t>(info, "FgColorR");
    record.foreGreen = IntMember<uint8_t>(info, "FgColorG");
    record.foreBlue = IntMember<uint8_t>(info, "FgColorB");
    record.sevenColors = BoolMember(info, "7ColorFlags");
    record.colorTypeFlags = BoolMember(info, "ColorTypeFlags");
    return record;
}

// The two words fill the record's first 8 bytes; byte8 sets colorTypeFlags, stored as 1 when not
// zero.
void CBasicProfiledata::SetAudioLightInfo(uint32_t word0, uint32_t word1, uint8_t byte8) {
    AudioLightRecord record;
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    std::memcpy(bytes + 0, &word0, 4);
    std::memcpy(bytes + 4, &word1, 4);
    record.colorTypeFlags = byte8;

    // A new object: sub-keys of "AudioLightInfo" not named here are dropped.
    Json::Value info(Json::objectValue);
    info["AudioMode"] = record.audioMode;
    info["BkColorR"] = record.backRed;
    info["BkColorG"] = record.backGreen;
    info["BkColorB"] = record.backBlue;
    info["FgColorR"] = record.foreRed;
    info["FgColorG"] = record.foreGreen;
    info["FgColorB"] = record.foreBlue;
    info["7ColorFlags"] = record.sevenColors ? 1 : 0;
    info["ColorTypeFlags"] = record.colorTypeFlags ? 1 : 0;
    json::MemberForWrite(m_entry, "AudioLightInfo") = info;
}

std::vector<LightListEntry> CBasicProfiledata::GetLightList() const {
    const Json::Value& list = Member(m_entry, "LightList");
    // One entry per array position: a list of 3 with null in the middle gives three entries, the
    // middle one all zero with present 0.
    std::vector<LightListEntry> entries(json::ArraySize(list), LightListEntry{});
    for (size_t i = 0; i < entries.size(); ++i) {
        const Json::Value& element = json::Element(list, static_cast<int>(i));
        if (!element.isObject()) continue;  // a null element: all zero, not present
        LightListEntry& entry = entries[i];
        entry.mode = IntMember<uint8_t>(element, "LEDREGMode");
        entry.brightness = IntMember<uint8_t>(element, "LEDBrightness");
        entry.speed = IntMember<uint8_t>(element, "LEDSpeed");
        entry.direction = BoolMember(element, "LEDDirection");
        entry.multiColor = BoolMember(element, "LEDMultiColor");
        entry.red = IntMember<uint8_t>(element, "red");
        entry.green = IntMember<uint8_t>(element, "green");
        entry.blue = IntMember<uint8_t>(element, "blue");
        entry.present = 1;
    }
    return entries;
}

std::vector<LightStep> CBasicProfiledata::GetCustomLightSteps() const {
    const Json::Value& effects = json::Element(Member(m_lightConfig, "LightInfo"), m_deviceIndex);
    // The mode picks the effect from this device's list in the light configuration, and that
    // effect's "Guid" names the file.
    const std::string guid =
        json::ToString(Member(json::Element(effects, m_lightInfo.mode), "Guid"));
    // A guid that IsSafeFileStem rejects, including one missing, yields no steps and no file is
    // opened.
    if (!IsSafeFileStem(guid)) return {};
    // Effect files live beside the light configuration that names them.
    const Json::Value effect = JsonFile::Read(m_lightConfigPath.parent_path() / (guid + ".light"));
    const Json::Value& list = Member(effect, "LEDEffectList");
    std::vector<LightStep> steps(json::ArraySize(list), LightStep{});
    for (size_t i = 0; i < steps.size(); ++i) {
        const Json::Value& element = json::Element(list, static_cast<int>(i));
        LightStep& step = steps[i];
        step.mode = IntMember<uint8_t>(element, "LEDREGMode");
        step.brightness = IntMember<uint8_t>(element, "LEDBrightness");
        step.speed = IntMember<uint8_t>(element, "LEDSpeed");
        step.direction = IntMember<uint8_t>(element, "LEDDirection");
        step.multiColor = IntMember<uint8_t>(element, "LEDMultiColor");
        step.red = IntMember<uint8_t>(element, "red");
        step.green = IntMember<uint8_t>(element, "green");
        step.blue = IntMember<uint8_t>(element, "blue");
        step.time = IntMember<int32_t>(element, "Time");
        step.cycle = IntMember<int32_t>(element, "Cyle");
    }
    return steps;
}

std::vector<KeyAssignmentPair> CBasicProfiledata::ReadKeyList(const Json::Value& entry) {
    // Each key's index is its position in "KeyList"; both the current and the default code are
    // decoded.
    const Json::Value& list = Member(entry, "KeyList");
    std::vector<KeyAssignmentPair> keys;
    for (int i = 0; i < json::ArraySize(list); ++i) {
        const Json::Value& element = json::Element(list, i);
        const auto index = static_cast<uint16_t>(i);
        keys.push_back({KeyFromJson(index, Member(element, "Assignment")),
                        KeyFromJson(index, Member(element, "DefaultAssignment"))});
    }
    return keys;
}

void CBasicProfiledata::WriteKeyList(Json::Value& entry,
                                     const std::vector<KeyAssignmentPair>& keys) {
    // An empty list leaves the entry untouched and creates no "KeyList".
    if (keys.empty()) return;
    Json::Value& list = json::MemberForWrite(entry, "KeyList");
    // Only "Assignment" is written; each element's "DefaultAssignment", other members and the
    // elements past keys.size() stay as they were.
    for (size_t i = 0; i < keys.size() && json::IsValidIndex(static_cast<int>(i)); ++i) {
        Json::Value& element = json::ElementForWrite(list, static_cast<int>(i));
        json::MemberForWrite(element, "Assignment") = KeyToJson(keys[i].current);
    }
}

}  // namespace vestra::profile
