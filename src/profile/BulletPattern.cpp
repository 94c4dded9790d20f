// SPDX-License-Identifier: GPL-2.0-or-later
#include "profile/BulletPattern.h"

#include <json/value.h>
#include <strings.h>

#include <algorithm>

#include "platform/DebugLog.h"
#include "platform/FolderLock.h"
#include "profile/BrokenFile.h"
#include "profile/JsonAccess.h"
#include "profile/MacroEvent.h"

namespace vestra::profile {
namespace fs = std::filesystem;
namespace {

// Event types of a bullet: 1 mouse button, 4 horizontal move, 5 vertical move.
constexpr int kTypeButton = 1;
constexpr int kTypeHorizontal = 4;
constexpr int kTypeVertical = 5;
constexpr int kLeftButton = 1;
constexpr int kClickHoldMs = 10;
constexpr int kHorizontalMoveMs = 5;

// One event object; for move events the "down"/"up" Action carries the direction and Button the
// distance.
Json::Value Event(bool down, int button, int delay, int type) {
    Json::Value event(Json::objectValue);
    event["Action"] = down ? "down" : "up";
    event["Button"] = button;
    event["Delay"] = delay;
    event["Type"] = type;
    return event;
}

// The comparison ignores case, so "Down" counts; any other text, or no Action, reads as false.
bool IsDown(const Json::Value& event) {
    return strcasecmp(json::ToString(json::Member(event, "Action")).c_str(), "down") == 0;
}

// Values outside 0..maximum are forced into it: a Button of 300 read as uint8_t gives 255.
template <typename T>
T Clamped(const Json::Value& event, const char* key, int64_t maximum) {
    return static_cast<T>(std::clamp<int64_t>(json::ToInt(json::Member(event, key)), 0, maximum));
}

}  // namespace

// FileName(2) gives "ShootData_2.Shoot".
std::string BulletPattern::FileName(int gun) {
    return "ShootData_" + std::to_string(gun) + ".Shoot";
}

// Only the two move events of the bullet are read; bullet 3 reads events 20 and 21 (3*6+2 and
// 3*6+3), and its click and zero moves are ignored.
Bullet BulletPattern::LoadBullet(const fs::path& file, int bullet) {
    const Json::Value events = json::Member(JsonFile::Read(file), "Events");
    const Json::Value& horizontal = json::Element(events, bullet * kEventsPerBullet + 2);
    const Json::Value& vertical = json::Element(events, bullet * kEventsPerBullet + 3);
    Bullet value;
    value.x = Clamped<uint8_t>(horizontal, "Button", UINT8_MAX);
    value.left = IsDown(horizontal);
    value.y = Clamped<uint8_t>(vertical, "Button", UINT8_MAX);
    value.up = IsDown(vertical);
    // The editor reads the delay as a number; the encoder also takes text.
    const Json::Value& delay = json::Member(vertical, "Delay");
    // Text such as "250" reads as 250; text that is no number reads as 0, and "70000" is held at
    // 65535.
    value.delayMs = delay.isString()
                        ? static_cast<uint16_t>(std::clamp(std::atoi(delay.asCString()), 0, 0xFFFF))
                        : Clamped<uint16_t>(vertical, "Delay", UINT16_MAX);
    return value;
}

JsonFile::WriteResult BulletPattern::SaveBullet(const fs::path& file, int bullet,
                                                const Bullet& value) {
    // The range check comes before the lock, so a refused bullet neither locks nor touches the
    // folder.
    if (bullet < 0 || bullet >= kBulletCount) return JsonFile::WriteResult::CreateFailed;
    // The lock spans the read, the change and the write, so the events go into the document as it
    // is at that time.
    const FolderLock lock = FolderLock::ForFile(file);
    Json::Value document = JsonFile::Read(file);
    Json::Value& events = json::MemberForWrite(document, "Events");
    // Bullet 29 fills events 174..179, the last six of the 180 a pattern can hold.
    const int first = bullet * kEventsPerBullet;
    // The order matters: positions 2 and 3 must be the moves LoadBullet reads back.
    const Json::Value bulletEvents[kEventsPerBullet] = {
        Event(true, kLeftButton, kClickHoldMs, kTypeButton),
        Event(false, kLeftButton, 0, kTypeButton),
        Event(value.left, value.x, kHorizontalMoveMs, kTypeHorizontal),
        Event(value.up, value.y, value.delayMs, kTypeVertical),
        Event(value.left, 0, 0, kTypeHorizontal),
        Event(value.up, 0, 0, kTypeVertical),
    };
    for (int i = 0; i < kEventsPerBullet; ++i) {
        // Writing past the end of a short array grows it.
        json::ElementForWrite(events, first + i) = bulletEvents[i];
    }
    return JsonFile::Write(file, document);
}

// The factory file is read before the lock is taken, so a missing one leaves the data folder
// unlocked and its file as it was.
bool BulletPattern::Restore(const fs::path& dataFolder, const fs::path& defaultFolder, int gun) {
    Json::Value factory;
    if (JsonFile::Read(defaultFolder / FileName(gun), factory) != JsonFile::ReadStatus::Ok) {
        DebugLog::Printf("factory bullet pattern %d is missing", gun);
        return false;
    }
    const FolderLock lock(dataFolder);
    return JsonFile::Write(dataFolder / FileName(gun), factory) == JsonFile::WriteResult::Ok;
}

// Only files that read Ok with an array "Events" are left alone; every other gun is restored.
int BulletPattern::RestoreBroken(const fs::path& dataFolder, const fs::path& defaultFolder) {
    const FolderLock lock(dataFolder);
    int restored = 0;
    for (int gun = 0; gun < kGunCount; ++gun) {
        const fs::path file = dataFolder / FileName(gun);
        Json::Value document;
        const JsonFile::ReadStatus status = JsonFile::Read(file, document);
        if (status == JsonFile::ReadStatus::Ok && json::Member(document, "Events").isArray()) {
            continue;
        }
        // The user's bullets may still be read out of a damaged file by hand.
        if (status != JsonFile::ReadStatus::Missing) {
            BrokenFile::KeepAside(file, "is not a bullet pattern",
                                  "gun " + std::to_string(gun) + " gets its factory pattern");
        }
        // Only successful writes are counted; a gun kept aside whose factory file is also missing
        // ends with no file.
        if (Restore(dataFolder, defaultFolder, gun)) ++restored;
    }
    return restored;
}

PatternFileOutcome BulletPattern::Import(const fs::path& dataFolder, int gun,
                                         const fs::path& source) {
    // An unknown gun is WriteFailed here but Unreadable in Export.
    if (gun < 0 || gun >= kGunCount) return PatternFileOutcome::WriteFailed;
    Json::Value document;
    const JsonFile::ReadStatus status = JsonFile::Read(source, document);
    // A file that cannot be opened is Unreadable; one that opens but is not JSON fails the status
    // check below as NotAPattern.
    if (status == JsonFile::ReadStatus::Refused || status == JsonFile::ReadStatus::Missing) {
        return PatternFileOutcome::Unreadable;
    }
    const Json::Value& events = json::Member(document, "Events");
    if (status != JsonFile::ReadStatus::Ok || !events.isArray() ||
        json::ArraySize(events) > kBulletCount * kEventsPerBullet) {
        return PatternFileOutcome::NotAPattern;
    }
    for (int i = 0; i < json::ArraySize(events); ++i) {
        const Json::Value& event = json::Element(events, i);
        // Null positions are allowed because SaveBullet leaves them in a short file; any other
        // event must decode as a macro event.
        if (!event.isNull() && !MacroEventFromJson(event)) return PatternFileOutcome::NotAPattern;
    }
    // The document is written as read, with every member it has, not only "Events".
    const FolderLock lock(dataFolder);
    return JsonFile::Write(dataFolder / FileName(gun), document) == JsonFile::WriteResult::Ok
               ? PatternFileOutcome::Done
               : PatternFileOutcome::WriteFailed;
}

PatternFileOutcome BulletPattern::Export(const fs::path& dataFolder, int gun,
                                         const fs::path& target) {
    // The source is read under the data folder's lock; the target is written outside it.
    if (gun < 0 || gun >= kGunCount) return PatternFileOutcome::Unreadable;
    const FolderLock lock(dataFolder);
    Json::Value document;
    if (JsonFile::Read(dataFolder / FileName(gun), document) != JsonFile::ReadStatus::Ok) {
        return PatternFileOutcome::Unreadable;
    }
    return JsonFile::Write(target, document) == JsonFile::WriteResult::Ok
               ? PatternFileOutcome::Done
               : PatternFileOutcome::WriteFailed;
}

}  // namespace vestra::profile
