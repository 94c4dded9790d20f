// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/LearnedSlots.h"

#include <json/value.h>

#include <system_error>

#include "platform/FolderLock.h"
#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"

namespace vestra::model {

bool RememberSlots(const std::filesystem::path& file, size_t keyCount, std::span<uint8_t> slots,
                   uint8_t noSlot) {
    // The lock is held from the read through the possible write, so the check and the store happen
    // under one lock.
    const FolderLock lock = FolderLock::ForFile(file);
    const Json::Value stored = profile::JsonFile::Read(file);
    const Json::Value& known = json::Member(stored, "Slots");
    // The stored map is used only when its key count matches and it has exactly as many entries as
    // slots; otherwise it is overwritten below.
    if (json::ToInt(json::Member(stored, "KeyCount")) == static_cast<int64_t>(keyCount) &&
        json::ArraySize(known) == static_cast<int>(slots.size())) {
        for (size_t i = 0; i < slots.size(); ++i) {
            const int64_t slot = json::ToInt(json::Element(known, static_cast<int>(i)));
            // A stored entry is kept only if it lies in 0 .. keyCount-1 and below noSlot; with
            // keyCount 100, a stored 120 or -1 becomes noSlot.
            const bool valid = slot >= 0 && static_cast<size_t>(slot) < keyCount && slot < noSlot;
            slots[i] = valid ? static_cast<uint8_t>(slot) : noSlot;
        }
        return true;
    }
    Json::Value document(Json::objectValue);
    document["KeyCount"] = static_cast<Json::UInt>(keyCount);
    Json::Value& out = document["Slots"] = Json::Value(Json::arrayValue);
    for (uint8_t slot : slots) out.append(slot);
    std::error_code ec;
    // A failure to create the folder is swallowed through ec; the write is attempted anyway.
    std::filesystem::create_directories(file.parent_path(), ec);
    profile::JsonFile::Write(file, document);
    return false;
}

}  // namespace vestra::model
