// SPDX-License-Identifier: GPL-2.0-or-later
#include "profile/MacroLibrary.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <system_error>
#include <utility>

#include "device/protocol/KeyFunctionType.h"
#include "platform/DebugLog.h"
#include "platform/FolderLock.h"
#include "profile/BrokenFile.h"
#include "profile/JsonAccess.h"
#include "profile/ProfileList.h"
#include "profile/ProfileNames.h"
#include "profile/SafeFileName.h"
#include "profile/Timestamp.h"

namespace vestra::profile {
namespace fs = std::filesystem;
namespace {

// Each macro's events live in <guid>.mac inside the data folder, as FileOfGuid builds the path.
constexpr const char* kMacroFileExtension = ".mac";

// Null when the library is not an object or has no list, so every lookup built on it reads a
// broken library as empty.
const Json::Value& MacroInfo(const Json::Value& library) {
    return json::Member(library, "MacroInfo");
}

// An index outside the list or an entry without a name gives ""; a numeric name comes back as its
// text.
std::string NameIn(const Json::Value& library, int index) {
    return json::ToString(json::Member(json::Element(MacroInfo(library), index), "MacroName"));
}

std::string GuidIn(const Json::Value& library, int index) {
    return json::ToString(json::Member(json::Element(MacroInfo(library), index), "Guid"));
}

// Linear scan comparing each entry's Guid text with guid.
bool GuidInLibrary(const Json::Value& library, const std::string& guid) {
    for (int i = 0; i < json::ArraySize(MacroInfo(library)); ++i) {
        if (GuidIn(library, i) == guid) return true;
    }
    return false;
}

// "macro_1", "macro_2", ...: the first one not taken.
std::string NextMacroName(const std::vector<std::string>& names) {
    // Tries numbers from 1 upward until IsNameTaken rejects none; with macro_1 and macro_3 taken
    // it returns macro_2.
    for (int n = 1;; ++n) {
        std::string name = "macro_" + std::to_string(n);
        if (!IsNameTaken(name, names)) return name;
    }
}

// The key list of a profile document; every device uses entry 0 of "Device".
const Json::Value& KeyListOf(const Json::Value& profile) {
    // Any missing or wrongly typed level gives null, and so an empty key list.
    return json::Member(json::Element(json::Member(profile, "Device"), 0), "KeyList");
}

// A 3-byte key function code, stored in JSON as (A << 16) | (B << 8) | C.
KeyAssignment KeyFromJson(int index, const Json::Value& code) {
    // The value is cut to 32 bits and its top byte dropped; 66051 (0x010203) gives the bytes 1, 2,
    // 3.
    const auto value = static_cast<uint32_t>(json::ToInt(code));
    return {static_cast<uint16_t>(index),
            {uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)},
            0};
}

int KeyToJson(const KeyAssignment& key) {
    // Inverse of KeyFromJson: the bytes 1, 2, 3 give 66051.
    return (key.code[0] << 16) | (key.code[1] << 8) | key.code[2];
}

// Both halves carry the key's position in the list as their index.
KeyAssignmentPair PairFromJson(int index, const Json::Value& element) {
    return {KeyFromJson(index, json::Member(element, "Assignment")),
            KeyFromJson(index, json::Member(element, "DefaultAssignment"))};
}

// A profile without a key list gives an empty vector.
std::vector<KeyAssignmentPair> KeysOf(const Json::Value& profile) {
    const Json::Value& list = KeyListOf(profile);
    std::vector<KeyAssignmentPair> keys;
    for (int i = 0; i < json::ArraySize(list); ++i) {
        keys.push_back(PairFromJson(i, json::Element(list, i)));
    }
    return keys;
}

// Changes the "Assignment" of each key of a profile document; true when any changed.
bool ChangeProfileKeys(Json::Value& profile,
                       const std::function<bool(std::span<KeyAssignmentPair>)>& change) {
    // A nonzero size proves every level exists with the right type, so the non-const indexing
    // below creates nothing.
    const int size = json::ArraySize(KeyListOf(profile));
    if (size == 0) return false;
    // Device, its entry 0 and the key list all exist with the right types here.
    Json::Value& list = profile["Device"][0]["KeyList"];
    bool changed = false;
    for (int i = 0; i < size; ++i) {
        Json::Value& element = list[static_cast<Json::ArrayIndex>(i)];
        KeyAssignmentPair key = PairFromJson(i, element);
        // The callback sees one key at a time; only "Assignment" is written back, and
        // "DefaultAssignment" stays as stored.
        if (change(std::span(&key, 1))) {
            element["Assignment"] = KeyToJson(key.current);
            changed = true;
        }
    }
    return changed;
}

// A new macro with no events; AddMacro adds its name and guid.
Json::Value EmptyMacroFile() {
    Json::Value file(Json::objectValue);
    file["Events"] = Json::Value(Json::arrayValue);
    file["Version"] = MacroLibrary::kMacroFileVersion;
    return file;
}

}  // namespace

// The first code byte tells whether the key plays a macro; the second byte holds the macro's
// index, as KeysUseMacro and the functions below read it.
bool IsMacroBinding(const KeyAssignment& key) {
    return protocol::PlaysMacro(key.code[0]);
}

bool KeysUseMacro(std::span<const KeyAssignmentPair> keys, int macro) {
    for (const KeyAssignmentPair& key : keys) {
        if (IsMacroBinding(key.current) && key.current.code[1] == macro) return true;
    }
    return false;
}

// A macro binding whose index is at or past macroCount goes back to the key's default code: with
// macroCount 3 a key bound to macro 5 is reset, and macroCount 0 resets every macro binding.
bool ValidateMacroKeys(std::span<KeyAssignmentPair> keys, int macroCount) {
    bool changed = false;
    for (KeyAssignmentPair& key : keys) {
        if (IsMacroBinding(key.current) && key.current.code[1] >= macroCount) {
            std::copy(std::begin(key.defaults.code), std::end(key.defaults.code), key.current.code);
            changed = true;
        }
    }
    return changed;
}

// Keeps bindings in step with the list after one entry is removed: deleting 2 resets keys bound to
// 2 to their defaults, moves 4 to 3 and leaves 0 and 1 alone.
bool RenumberKeysAfterMacroDelete(std::span<KeyAssignmentPair> keys, int deleted) {
    bool changed = false;
    for (KeyAssignmentPair& key : keys) {
        if (!IsMacroBinding(key.current)) continue;
        const int macro = key.current.code[1];
        if (macro == deleted) {
            std::copy(std::begin(key.defaults.code), std::end(key.defaults.code), key.current.code);
            changed = true;
        } else if (macro > deleted) {
            key.current.code[1] = static_cast<uint8_t>(macro - 1);
            changed = true;
        }
    }
    return changed;
}

namespace {

MacroOutcome NameOutcome(std::string_view name) {
    switch (CheckName(name)) {
        case NameCheck::Ok:
            return MacroOutcome::Done;
        case NameCheck::Blank:
            return MacroOutcome::NameBlank;
        case NameCheck::TooLong:
            return MacroOutcome::NameTooLong;
        case NameCheck::NotText:
            return MacroOutcome::NameNotText;
    }
    // Reached only for a NameCheck value outside the listed ones.
    return MacroOutcome::NameNotText;
}

}  // namespace

// Nothing is read here; the library is empty until Load.
MacroLibrary::MacroLibrary(fs::path dataFolder, WallClock clock)
    : m_dataFolder(std::move(dataFolder)), m_clock(std::move(clock)) {}

fs::path MacroLibrary::LibraryPath() const {
    return m_dataFolder / kLibraryFileName;
}

// An empty path when the guid is not a safe file stem; callers treat an empty path as no file.
fs::path MacroLibrary::FileOfGuid(const std::string& guid) const {
    return IsSafeFileStem(guid) ? m_dataFolder / (guid + kMacroFileExtension) : fs::path();
}

// Reads the list and decides whether it can be used; m_status later tells WriteLibrary whether to
// keep the old file aside.
void MacroLibrary::Load() {
    Json::Value document;
    m_status = JsonFile::Read(LibraryPath(), document);
    std::error_code ec;
    const Json::Value& info = MacroInfo(document);
    // Well formed means an object whose MacroInfo is absent or an array of entries with string
    // MacroName and Guid.
    bool wellFormed = document.isObject() && (info.isNull() || info.isArray());
    for (int i = 0; wellFormed && i < json::ArraySize(info); ++i) {
        const Json::Value& entry = json::Element(info, i);
        wellFormed =
            json::Member(entry, "MacroName").isString() && json::Member(entry, "Guid").isString();
    }
    // An emptied file lost the list as surely as a broken one.
    if ((m_status == JsonFile::ReadStatus::Ok && !wellFormed) ||
        (m_status == JsonFile::ReadStatus::Missing && fs::exists(LibraryPath(), ec))) {
        m_status = JsonFile::ReadStatus::Invalid;
    }
    // Anything but a clean read leaves an empty object, so Count is 0 and every index lies outside
    // the library.
    m_document = m_status == JsonFile::ReadStatus::Ok ? document : Json::Value(Json::objectValue);
}

// Counts the document of the last Load or write; changes made by other processes show only after
// the next Load.
int MacroLibrary::Count() const {
    return json::ArraySize(MacroInfo(m_document));
}

std::vector<std::string> MacroLibrary::Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < Count(); ++i) names.push_back(NameIn(m_document, i));
    return names;
}

std::string MacroLibrary::GuidAt(int index) const {
    return GuidIn(m_document, index);
}

bool MacroLibrary::IsInLibrary(int index) const {
    return index >= 0 && index < Count();
}

fs::path MacroLibrary::MacroFilePath(int index) const {
    return IsInLibrary(index) ? FileOfGuid(GuidAt(index)) : fs::path();
}

// Missing needs no keeping aside, as there is no file to lose. On success the document and status
// follow the write, so a later write does not keep aside again; on failure both stay as they were.
MacroOutcome MacroLibrary::WriteLibrary(const Json::Value& document) {
    // A library file that does not parse may hold the user's macro list behind a typing
    // error; it is kept aside rather than overwritten.
    if (m_status == JsonFile::ReadStatus::Invalid || m_status == JsonFile::ReadStatus::Refused) {
        BrokenFile::KeepAside(LibraryPath(), "is not a macro list",
                              "a new list replaces it (keys bound to its macros get their "
                              "default function)");
    }
    if (JsonFile::Write(LibraryPath(), document) != JsonFile::WriteResult::Ok) {
        return MacroOutcome::WriteFailed;
    }
    m_document = document;
    m_status = JsonFile::ReadStatus::Ok;
    return MacroOutcome::Done;
}

// The creation time; when a macro of that millisecond exists already (two added within one
// millisecond), the next free millisecond, so that no two macros share a file.
std::string MacroLibrary::MakeGuid() const {
    // Checks both the list and the disk, since a .mac file may exist that the list does not name;
    // each clash moves one millisecond on.
    for (auto time = m_clock();; time += std::chrono::milliseconds(1)) {
        std::string guid = FormatTimestamp(time);
        std::error_code ec;
        if (!GuidInLibrary(m_document, guid) && !fs::exists(FileOfGuid(guid), ec)) return guid;
    }
}

// Works under the folder lock and reloads first, so it acts on the current list. Order: limits and
// name, clearing of stale bindings, the macro file, then the list; if the list cannot be written,
// the new macro file is removed again.
MacroOutcome MacroLibrary::AddMacro(Json::Value macroFile, std::string_view wanted) {
    const FolderLock lock(m_dataFolder);
    Load();
    if (Count() >= kMaxMacros) return MacroOutcome::TooManyMacros;
    if (const MacroOutcome check = wanted.empty() ? MacroOutcome::Done : NameOutcome(wanted);
        check != MacroOutcome::Done) {
        return check;
    }
    if (!wanted.empty() && IsNameTaken(wanted, Names())) return MacroOutcome::NameTaken;
    std::error_code ec;
    // Errors are ignored here; a folder that cannot be made shows up as a failed write below.
    fs::create_directories(m_dataFolder, ec);

    // Keys still bound to macros the library no longer has (it was lost or damaged) would
    // play the new macro at that number; they get their default function first.
    const int count = Count();
    std::vector<ChangedProfile> cleared;
    const KeyChange clearLost = [count](std::span<KeyAssignmentPair> keys) {
        return ValidateMacroKeys(keys, count);
    };
    // On failure ChangeEveryProfile has already put back the profiles it changed.
    if (!ChangeEveryProfile(clearLost, cleared)) return MacroOutcome::WriteFailed;

    const std::string name = wanted.empty() ? NextMacroName(Names()) : std::string(wanted);
    const std::string guid = MakeGuid();
    // Turns a non-object into an object first; an imported file keeps its other members, while its
    // own name and guid are replaced.
    json::MemberForWrite(macroFile, "MacroName") = name;
    json::MemberForWrite(macroFile, "Guid") = guid;
    // The macro file goes first, so that the library never names a file a failure kept from
    // being written.
    const fs::path file = FileOfGuid(guid);
    if (JsonFile::Write(file, macroFile) != JsonFile::WriteResult::Ok) {
        return MacroOutcome::WriteFailed;
    }
    Json::Value document = m_document;
    Json::Value& info = json::MemberForWrite(document, "MacroInfo");
    if (!info.isArray()) info = Json::Value(Json::arrayValue);
    Json::Value entry(Json::objectValue);
    entry["MacroName"] = name;
    entry["Guid"] = guid;
    info.append(entry);
    const MacroOutcome outcome = WriteLibrary(document);
    // The list could not be written, so the macro file just written is removed; a failure to
    // remove it is ignored through ec.
    if (outcome != MacroOutcome::Done) fs::remove(file, ec);
    return outcome;
}

MacroOutcome MacroLibrary::Add() {
    return AddMacro(EmptyMacroFile(), {});
}

MacroOutcome MacroLibrary::Add(std::string_view name) {
    // Refused here because AddMacro takes an empty name to mean that it should choose one.
    if (name.empty()) return MacroOutcome::NameBlank;
    return AddMacro(EmptyMacroFile(), name);
}

// Validates before taking the lock: a refused file is unreadable; a missing or invalid file, one
// without an Events array, or any malformed event is not a macro file; more than kMaxEvents events
// is too many.
MacroOutcome MacroLibrary::Import(const fs::path& file) {
    Json::Value content;
    const JsonFile::ReadStatus status = JsonFile::Read(file, content);
    if (status == JsonFile::ReadStatus::Refused) return MacroOutcome::FileUnreadable;
    const Json::Value& events = json::Member(content, "Events");
    if (status != JsonFile::ReadStatus::Ok || !events.isArray()) return MacroOutcome::NotAMacroFile;
    if (json::ArraySize(events) > kMaxEvents) return MacroOutcome::TooManyEvents;
    for (int i = 0; i < json::ArraySize(events); ++i) {
        if (!MacroEventFromJson(json::Element(events, i))) return MacroOutcome::NotAMacroFile;
    }
    return AddMacro(std::move(content), {});
}

MacroOutcome MacroLibrary::Rename(int index, std::string_view name) {
    const FolderLock lock(m_dataFolder);
    Load();
    if (!IsInLibrary(index)) return MacroOutcome::NoSuchMacro;
    if (const MacroOutcome check = NameOutcome(name); check != MacroOutcome::Done) return check;
    if (IsNameTaken(name, Names(), index)) return MacroOutcome::NameTaken;
    Json::Value document = m_document;
    // The entry exists because IsInLibrary passed, and Load checked that it is an object with
    // string members.
    json::MemberForWrite(document["MacroInfo"][static_cast<Json::ArrayIndex>(index)], "MacroName") =
        std::string(name);
    return WriteLibrary(document);
}

// Profiles that do not read cleanly, or whose keys do not change, are left untouched. On the first
// failed write every profile changed so far is put back and false returned; on success changed
// holds each path with its original so the caller can restore it.
bool MacroLibrary::ChangeEveryProfile(const KeyChange& change,
                                      std::vector<ChangedProfile>& changed) const {
    const ProfileList profiles(m_dataFolder, fs::path());
    std::set<fs::path> visited;  // a hand-edited list may name one file twice
    const int profileCount = profiles.ProfileCount();
    for (int i = 0; i < profileCount; ++i) {
        const fs::path path = profiles.ProfilePathAt(i);
        if (path.empty() || !visited.insert(path).second) continue;
        Json::Value original;
        if (JsonFile::Read(path, original) != JsonFile::ReadStatus::Ok) continue;
        Json::Value edited = original;
        if (!ChangeProfileKeys(edited, change)) continue;
        if (JsonFile::Write(path, edited) != JsonFile::WriteResult::Ok) {
            PutBack(changed);
            return false;
        }
        changed.push_back({path, std::move(original)});
    }
    return true;
}

void MacroLibrary::PutBack(const std::vector<ChangedProfile>& changed) {
    // Write results are not checked; each original is written back as far as it can be.
    for (const ChangedProfile& profile : changed) JsonFile::Write(profile.path, profile.original);
}

// Profiles are renumbered first, then the list is written, and if that fails the profiles are
// restored. The macro file goes last, once the list no longer names it. The count returned is the
// number of profiles changed.
MacroDeleteResult MacroLibrary::Delete(int index) {
    const FolderLock lock(m_dataFolder);
    Load();
    if (!IsInLibrary(index)) return {MacroOutcome::NoSuchMacro, 0};

    std::vector<ChangedProfile> changed;
    const KeyChange renumber = [index](std::span<KeyAssignmentPair> keys) {
        return RenumberKeysAfterMacroDelete(keys, index);
    };
    if (!ChangeEveryProfile(renumber, changed)) return {MacroOutcome::WriteFailed, 0};

    const std::string guid = GuidAt(index);
    Json::Value document = m_document;
    Json::Value removed;
    // removeIndex shifts later entries down by one, which matches the renumbering of key bindings.
    document["MacroInfo"].removeIndex(static_cast<Json::ArrayIndex>(index), &removed);
    if (WriteLibrary(document) != MacroOutcome::Done) {
        PutBack(changed);
        return {MacroOutcome::WriteFailed, 0};
    }
    // A hand-edited library may name one file twice; the file stays while anything names it.
    const fs::path file = FileOfGuid(guid);
    // m_document here is the written list, as WriteLibrary updated it.
    if (!file.empty() && !GuidInLibrary(m_document, guid)) {
        std::error_code ec;
        fs::remove(file, ec);
    }
    return {MacroOutcome::Done, static_cast<int>(changed.size())};
}

// Uses neither the lock nor Load; an unreadable profile gives no keys and so false.
bool MacroLibrary::SelectedProfileUsesMacro(int index) const {
    const ProfileList profiles(m_dataFolder, fs::path());
    const fs::path path = profiles.ProfilePathAt(profiles.SelectedIndex());
    if (path.empty()) return false;
    return KeysUseMacro(KeysOf(JsonFile::Read(path)), index);
}

// Relies on the list as last loaded; a missing or unreadable file gives no events.
std::vector<MacroEvent> MacroLibrary::LoadEvents(int index) const {
    const fs::path file = MacroFilePath(index);
    if (file.empty()) return {};
    return MacroEventsFromJson(json::Member(JsonFile::Read(file), "Events"));
}

MacroOutcome MacroLibrary::SaveEvents(int index, std::span<const MacroEvent> events) {
    const FolderLock lock(m_dataFolder);
    Load();
    const fs::path file = MacroFilePath(index);
    if (file.empty()) return MacroOutcome::NoSuchMacro;
    // Other members of an existing macro file are kept; name and guid are rewritten from the list
    // so that the file agrees with it.
    Json::Value document = JsonFile::Read(file);
    if (!document.isObject()) document = Json::Value(Json::objectValue);
    document["MacroName"] = NameIn(m_document, index);
    document["Guid"] = GuidAt(index);
    document["Events"] = MacroEventsToJson(events);
    document["Version"] = kMacroFileVersion;
    return JsonFile::Write(file, document) == JsonFile::WriteResult::Ok ? MacroOutcome::Done
                                                                        : MacroOutcome::WriteFailed;
}

// Holds the lock but does not reload, so the index refers to the list as last loaded; only a
// readable object is copied, unchanged, to target.
MacroOutcome MacroLibrary::Export(int index, const fs::path& target) const {
    const FolderLock lock(m_dataFolder);
    const fs::path file = MacroFilePath(index);
    if (file.empty()) return MacroOutcome::NoSuchMacro;
    Json::Value document;
    if (JsonFile::Read(file, document) != JsonFile::ReadStatus::Ok || !document.isObject()) {
        return MacroOutcome::MacroUnreadable;
    }
    return JsonFile::Write(target, document) == JsonFile::WriteResult::Ok
               ? MacroOutcome::Done
               : MacroOutcome::WriteFailed;
}

}  // namespace vestra::profile
