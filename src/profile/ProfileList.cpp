// SPDX-License-Identifier: GPL-2.0-or-later
#include "profile/ProfileList.h"

#include <utility>

#include "platform/FolderLock.h"
#include "profile/BrokenFile.h"
#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"
#include "profile/ProfileNames.h"
#include "profile/SafeFileName.h"
#include "profile/Timestamp.h"

namespace vestra::profile {
namespace fs = std::filesystem;
namespace {

// Every reader below reaches the entries through this one member, so a list document lacking
// "profilelist" reads as holding no entries.
const Json::Value& Elements(const Json::Value& list) {
    return json::Member(list, "profilelist");
}

// Reads by position through json::Element and json::Member without a range check of its own;
// callers that take an index from outside check it with IsInList first.
std::string NameAt(const Json::Value& list, int index) {
    return json::ToString(json::Member(json::Element(Elements(list), index), "profilename"));
}

std::string UuidAt(const Json::Value& list, int index) {
    return json::ToString(json::Member(json::Element(Elements(list), index), "profileUUID"));
}

// Position i of the result is entry i, which is why RenameProfile can pass its own index to
// IsNameTaken together with these names.
std::vector<std::string> Names(const Json::Value& list) {
    std::vector<std::string> names;
    for (int i = 0; i < json::ArraySize(Elements(list)); ++i) names.push_back(NameAt(list, i));
    return names;
}

// A linear scan over every entry; MakeProfileUuid uses it to avoid a taken identifier, and
// DeleteProfile uses it to keep a file that another entry still names.
bool UuidInList(const Json::Value& list, const std::string& uuid) {
    for (int i = 0; i < json::ArraySize(Elements(list)); ++i) {
        if (UuidAt(list, i) == uuid) return true;
    }
    return false;
}

bool IsInList(const Json::Value& list, int index) {
    return index >= 0 && index < json::ArraySize(Elements(list));
}

// A list element as it is created; the two link fields are kept but never used.
Json::Value NewElement(const std::string& name, const std::string& uuid) {
    Json::Value element(Json::objectValue);
    element["profilename"] = name;
    element["profileUUID"] = uuid;
    element["profileislink"] = 0;
    element["profilelinkmame"] = "";
    return element;
}

// A profile of this kind has no setting the kind's default entry lacks, and as many keys.
bool IsSameKind(const Json::Value& entry, const Json::Value& defaults) {
    // Example: an entry with a member that the default entry lacks gives false. An entry whose
    // "KeyList" has a different count from the default's also gives false. When the default file
    // gave no object, any object entry passes.
    if (!entry.isObject()) return false;
    if (!defaults.isObject()) return true;  // nothing to compare with
    for (const std::string& name : entry.getMemberNames()) {
        if (!defaults.isMember(name)) return false;
    }
    const Json::Value& keys = json::Member(entry, "KeyList");
    // The key count is compared only when the entry has a "KeyList"; an entry without one passes
    // on its member names alone.
    return keys.isNull() || json::ArraySize(keys) == json::ArraySize(defaults["KeyList"]);
}

// The last return covers a NameCheck value outside the four cases and treats it as not text.
ProfileOutcome NameOutcome(std::string_view name) {
    switch (CheckName(name)) {
        case NameCheck::Ok:
            return ProfileOutcome::Done;
        case NameCheck::Blank:
            return ProfileOutcome::NameBlank;
        case NameCheck::TooLong:
            return ProfileOutcome::NameTooLong;
        case NameCheck::NotText:
            return ProfileOutcome::NameNotText;
    }
    return ProfileOutcome::NameNotText;
}

// Sets both names in the document root, so the profile file carries its own copy of what its list
// entry says.
void SetRootNames(Json::Value& document, const std::string& name, const std::string& uuid) {
    json::MemberForWrite(document, "profilename") = name;
    json::MemberForWrite(document, "profileUUID") = uuid;
}

}  // namespace

// The clock is only read by MakeProfileUuid.
ProfileList::ProfileList(fs::path dataFolder, fs::path defaultFile, WallClock clock)
    : m_dataFolder(std::move(dataFolder)),
      m_defaultFile(std::move(defaultFile)),
      m_clock(std::move(clock)) {}

fs::path ProfileList::ListPath() const {
    return m_dataFolder / kListFileName;
}

// An identifier that is not a safe file stem gives an empty path. The callers that take the
// identifier from the list check for this before reading, writing or removing anything.
fs::path ProfileList::FileOf(const std::string& uuid) const {
    return IsSafeFileStem(uuid) ? m_dataFolder / (uuid + ".Json") : fs::path();
}

// Anything that is not an object, whether missing, broken or an array, reads as an empty list, so
// the getters see no entries instead of failing.
Json::Value ProfileList::ReadList() const {
    Json::Value list = JsonFile::Read(ListPath());
    return list.isObject() ? list : Json::Value(Json::objectValue);
}

ProfileOutcome ProfileList::WriteList(const Json::Value& list) const {
    return JsonFile::Write(ListPath(), list) == JsonFile::WriteResult::Ok
               ? ProfileOutcome::Done
               : ProfileOutcome::WriteFailed;
}

// The creation time; when a profile of that millisecond exists already (two created within one
// millisecond), the next free millisecond, so that no two profiles share a file.
std::string ProfileList::MakeProfileUuid(const Json::Value& list) const {
    // Example: when the clock gives …123 ms and that timestamp is already listed or its file
    // exists, …124 is tried, then …125, until one is free on both counts.
    for (auto time = m_clock();; time += std::chrono::milliseconds(1)) {
        std::string uuid = FormatTimestamp(time);
        std::error_code ec;
        if (!UuidInList(list, uuid) && !fs::exists(FileOf(uuid), ec)) return uuid;
    }
}

ProfileOutcome ProfileList::EnsureProfileList() {
    // The lock spans the whole check-and-create, so another program cannot create or replace the
    // list between the read and the writes.
    const FolderLock lock(m_dataFolder);
    std::error_code ec;
    // Errors are ignored here; the writes below report their own failure.
    fs::create_directories(m_dataFolder, ec);
    Json::Value list;
    const JsonFile::ReadStatus status = JsonFile::Read(ListPath(), list);
    const Json::Value& elements = Elements(list);
    // A well-formed list is an object whose "profilelist" is absent or an array, and each of its
    // elements is an object with string "profilename" and "profileUUID". The loop stops at the
    // first element that breaks this.
    bool wellFormed = list.isObject() && (elements.isNull() || elements.isArray());
    for (int i = 0; wellFormed && i < json::ArraySize(elements); ++i) {
        const Json::Value& element = json::Element(elements, i);
        wellFormed = element.isObject() && json::Member(element, "profilename").isString() &&
                     json::Member(element, "profileUUID").isString();
    }
    // A list that is a plain file of a sound size but cannot be read (no permission, an I/O
    // error) is not damaged; replacing it would lose it.
    if (status == JsonFile::ReadStatus::Refused && fs::is_regular_file(ListPath(), ec) &&
        fs::file_size(ListPath(), ec) <= JsonFile::kMaxBytes) {
        return ProfileOutcome::FileUnreadable;
    }
    // A list that exists on disk yet reads as Missing is treated as emptied and set aside as "is
    // empty".
    const bool emptied = status == JsonFile::ReadStatus::Missing && fs::exists(ListPath(), ec);
    if (status == JsonFile::ReadStatus::Invalid || status == JsonFile::ReadStatus::Refused ||
        (status == JsonFile::ReadStatus::Ok && !wellFormed) || emptied) {
        // The profile files stay; the broken list is kept so that their names can be recovered.
        BrokenFile::KeepAside(ListPath(),
                              emptied                              ? "is empty"
                              : status == JsonFile::ReadStatus::Ok ? "is not a profile list"
                                                                   : "does not parse",
                              "a new list with one profile replaces it");
        list = Json::Value(Json::objectValue);
    }
    // After a Missing read, the list may not be an object; this makes it one before members are
    // added.
    if (!list.isObject()) list = Json::Value(Json::objectValue);
    // A list with any entry is left untouched and is not rewritten.
    if (json::ArraySize(Elements(list)) > 0) return ProfileOutcome::Done;

    const std::string uuid = MakeProfileUuid(list);
    const std::string name = "profile1";
    // The default profile's content is used, with its root names replaced by the new profile's
    // name and identifier.
    Json::Value profile = JsonFile::Read(m_defaultFile);
    SetRootNames(profile, name, uuid);
    // The profile file goes first, so that a list never names a file a failure kept from being
    // written (a missing file would be recreated from the default file, but nothing is lost
    // this way either).
    if (JsonFile::Write(FileOf(uuid), profile) != JsonFile::WriteResult::Ok) {
        return ProfileOutcome::WriteFailed;
    }
    // Only "profilelist" and "profileselect" are set; any other members of an existing entry-less
    // list are kept.
    list["profilelist"] = Json::Value(Json::arrayValue);
    list["profilelist"].append(NewElement(name, uuid));
    list["profileselect"] = 0;
    return WriteList(list);
}

// Each call reads the file again, so entries added by another program show up.
std::vector<ProfileEntry> ProfileList::Entries() const {
    const Json::Value list = ReadList();
    std::vector<ProfileEntry> entries;
    for (int i = 0; i < json::ArraySize(Elements(list)); ++i) {
        entries.push_back({NameAt(list, i), UuidAt(list, i)});
    }
    return entries;
}

int ProfileList::SelectedIndex() const {
    const Json::Value list = ReadList();
    const int64_t index = json::ToInt(json::Member(list, "profileselect"));
    // Example: "profileselect" 5 with three entries gives 0, and -1 also gives 0.
    return index >= 0 && index < json::ArraySize(Elements(list)) ? static_cast<int>(index) : 0;
}

int ProfileList::ProfileCount() const {
    return json::ArraySize(Elements(ReadList()));
}

fs::path ProfileList::ProfilePathAt(int index) const {
    const Json::Value list = ReadList();
    return IsInList(list, index) ? FileOf(UuidAt(list, index)) : fs::path();
}

ProfileOutcome ProfileList::SelectProfile(int index) {
    const FolderLock lock(m_dataFolder);
    Json::Value list = ReadList();
    // An index outside the list is refused before anything is written.
    if (!IsInList(list, index)) return ProfileOutcome::NoSuchProfile;
    list["profileselect"] = index;
    return WriteList(list);
}

// Callers hold the folder lock. The list is read here, inside that lock, so the new identifier and
// entry follow the list as it is on disk at that moment.
ProfileOutcome ProfileList::AppendProfile(Json::Value document, const std::string& name,
                                          bool selectNew) {
    Json::Value list = ReadList();
    const std::string uuid = MakeProfileUuid(list);
    SetRootNames(document, name, uuid);
    const fs::path file = FileOf(uuid);
    if (JsonFile::Write(file, document) != JsonFile::WriteResult::Ok) {
        return ProfileOutcome::WriteFailed;
    }
    Json::Value& elements = json::MemberForWrite(list, "profilelist");
    // When "profilelist" is missing or not an array, a fresh array replaces it.
    if (!elements.isArray()) elements = Json::Value(Json::arrayValue);
    elements.append(NewElement(name, uuid));
    // The new entry's position: with three entries before, it is 3.
    if (selectNew) list["profileselect"] = static_cast<int>(elements.size()) - 1;
    const ProfileOutcome outcome = WriteList(list);
    // The list write failed, so the profile file written above is removed and no file is left that
    // no entry names.
    if (outcome != ProfileOutcome::Done) {
        std::error_code ec;
        fs::remove(file, ec);
    }
    return outcome;
}

ProfileOutcome ProfileList::AddProfile() {
    const FolderLock lock(m_dataFolder);
    const Json::Value list = ReadList();
    // The profile limit is checked only here.
    if (json::ArraySize(Elements(list)) >= kMaxProfiles) return ProfileOutcome::TooManyProfiles;
    return AppendProfile(JsonFile::Read(m_defaultFile), NextAddName(Names(list)), true);
}

ProfileOutcome ProfileList::CopyProfile(int source) {
    const FolderLock lock(m_dataFolder);
    const Json::Value list = ReadList();
    if (!IsInList(list, source)) return ProfileOutcome::NoSuchProfile;
    const fs::path sourceFile = FileOf(UuidAt(list, source));
    // A source identifier that is not a usable file name makes the copy from a null document
    // instead of failing.
    Json::Value document = sourceFile.empty() ? Json::Value() : JsonFile::Read(sourceFile);
    const std::string name = NextCopyName(NameAt(list, source), Names(list));
    // The generated name is checked as well, since it is built from the source's name.
    if (const ProfileOutcome check = NameOutcome(name); check != ProfileOutcome::Done) return check;
    return AppendProfile(std::move(document), name, false);
}

ProfileOutcome ProfileList::ImportProfile(const fs::path& file) {
    Json::Value document;
    // The user's file is read and checked before the lock is taken, because these steps touch no
    // file of the data folder. Refused gives FileUnreadable, and any other failed read gives
    // NotAProfileFile.
    const JsonFile::ReadStatus status = JsonFile::Read(file, document);
    if (status == JsonFile::ReadStatus::Refused) return ProfileOutcome::FileUnreadable;
    const Json::Value& devices = json::Member(document, "Device");
    if (status != JsonFile::ReadStatus::Ok || !json::Member(document, "profilename").isString() ||
        !json::Member(document, "profileUUID").isString() ||
        !(devices.isNull() || devices.isArray())) {
        return ProfileOutcome::NotAProfileFile;
    }
    // Only the first device entry is compared, with the default profile's first entry. A file
    // without "Device" skips the kind check.
    const Json::Value& entry = json::Element(devices, 0);
    if (!entry.isNull() &&
        !IsSameKind(entry,
                    json::Element(json::Member(JsonFile::Read(m_defaultFile), "Device"), 0))) {
        return ProfileOutcome::OtherKind;
    }
    const FolderLock lock(m_dataFolder);
    // A file name that breaks the rule gives no name at all: nothing to derive one from.
    if (const ProfileOutcome check = NameOutcome(file.stem().string());
        check != ProfileOutcome::Done) {
        return check;
    }
    const std::string name = NextImportName(file.stem().string(), Names(ReadList()));
    if (const ProfileOutcome check = NameOutcome(name); check != ProfileOutcome::Done) return check;
    const ProfileOutcome outcome = AppendProfile(std::move(document), name, false);
    // A profile file with an empty identifier, which older versions could leave behind.
    std::error_code ec;
    // This removal runs whatever the outcome, and its errors are ignored.
    fs::remove(m_dataFolder / ".Json", ec);
    return outcome;
}

ProfileOutcome ProfileList::DeleteProfile(int index) {
    const FolderLock lock(m_dataFolder);
    Json::Value list = ReadList();
    if (!IsInList(list, index)) return ProfileOutcome::NoSuchProfile;
    if (json::ArraySize(Elements(list)) <= 1) return ProfileOutcome::LastProfile;

    const std::string uuid = UuidAt(list, index);
    Json::Value removed;
    list["profilelist"].removeIndex(static_cast<Json::ArrayIndex>(index), &removed);
    // Example: deleting entry 2 selects entry 1, and deleting entry 0 selects the new entry 0.
    // This holds whatever was selected before.
    list["profileselect"] = index == 0 ? 0 : index - 1;
    // The list goes first: a failure after it leaves an unused file, never a list entry whose
    // settings are gone.
    const ProfileOutcome outcome = WriteList(list);
    if (outcome != ProfileOutcome::Done) return outcome;
    // A hand-edited list may name one file twice; the file stays while anything names it.
    const fs::path file = FileOf(uuid);
    // The search runs on the list without the removed entry, so it finds only other entries that
    // name the same identifier.
    if (!file.empty() && !UuidInList(list, uuid)) {
        std::error_code ec;
        fs::remove(file, ec);
    }
    return ProfileOutcome::Done;
}

ProfileOutcome ProfileList::RenameProfile(int index, std::string_view name) {
    const FolderLock lock(m_dataFolder);
    Json::Value list = ReadList();
    if (!IsInList(list, index)) return ProfileOutcome::NoSuchProfile;
    if (const ProfileOutcome check = NameOutcome(name); check != ProfileOutcome::Done) return check;
    // The name rules are checked before uniqueness, so a blank or overlong name reports its own
    // outcome rather than NameTaken.
    if (IsNameTaken(name, Names(list), index)) return ProfileOutcome::NameTaken;

    const std::string newName(name);
    json::MemberForWrite(list["profilelist"][static_cast<Json::ArrayIndex>(index)], "profilename") =
        newName;
    const ProfileOutcome outcome = WriteList(list);
    if (outcome != ProfileOutcome::Done) return outcome;

    // The file keeps a copy of the name. A missing file is recreated when the device loads it,
    // and a broken one is left for the load to set aside.
    const fs::path file = FileOf(UuidAt(list, index));
    Json::Value document;
    // The file's copy of the name is rewritten only when the file reads as an object.
    if (!file.empty() && JsonFile::Read(file, document) == JsonFile::ReadStatus::Ok &&
        document.isObject()) {
        document["profilename"] = newName;
        if (JsonFile::Write(file, document) != JsonFile::WriteResult::Ok) {
            return ProfileOutcome::WriteFailed;
        }
    }
    return ProfileOutcome::Done;
}

ProfileOutcome ProfileList::ResetProfile(int index, hid::DeviceKind kind) {
    const FolderLock lock(m_dataFolder);
    const Json::Value list = ReadList();
    if (!IsInList(list, index)) return ProfileOutcome::NoSuchProfile;
    const std::string uuid = UuidAt(list, index);
    const fs::path file = FileOf(uuid);
    // An entry whose identifier gives no usable file is treated as absent.
    if (file.empty()) return ProfileOutcome::NoSuchProfile;

    Json::Value document = JsonFile::Read(m_defaultFile);
    // The reset profile keeps the entry's list name and identifier, so the list needs no change.
    SetRootNames(document, NameAt(list, index), uuid);
    if (kind == hid::DeviceKind::Headset) {
        // The user's custom equalisers are not factory settings; they survive a reset.
        const Json::Value current = JsonFile::Read(file);
        const Json::Value& oldEntry = json::Element(json::Member(current, "Device"), 0);
        Json::Value& newEntry = json::ElementForWrite(json::MemberForWrite(document, "Device"), 0);
        // Each of the two equaliser members is copied into the new first device entry only when
        // the current file has it.
        for (const char* key : {"CustomEQNameInfo", "CustomEQHzValueInfo"}) {
            const Json::Value& kept = json::Member(oldEntry, key);
            if (!kept.isNull()) json::MemberForWrite(newEntry, key) = kept;
        }
    }
    return JsonFile::Write(file, document) == JsonFile::WriteResult::Ok
               ? ProfileOutcome::Done
               : ProfileOutcome::WriteFailed;
}

ProfileOutcome ProfileList::ExportProfile(int index, const fs::path& target) const {
    const FolderLock lock(m_dataFolder);
    const Json::Value list = ReadList();
    if (!IsInList(list, index)) return ProfileOutcome::NoSuchProfile;
    const fs::path file = FileOf(UuidAt(list, index));
    Json::Value document;
    // A missing identifier, or a file that does not read as Ok, gives ProfileUnreadable, and
    // target is not written.
    if (file.empty() || JsonFile::Read(file, document) != JsonFile::ReadStatus::Ok) {
        return ProfileOutcome::ProfileUnreadable;
    }
    return JsonFile::Write(target, document) == JsonFile::WriteResult::Ok
               ? ProfileOutcome::Done
               : ProfileOutcome::WriteFailed;
}

}  // namespace vestra::profile
