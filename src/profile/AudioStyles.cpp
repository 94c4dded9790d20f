// SPDX-License-Identifier: GPL-2.0-or-later
#include "profile/AudioStyles.h"

#include <algorithm>
#include <array>

#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"

namespace vestra::profile {
namespace {

constexpr char kDevice[] = "Device";
constexpr char kInfo[] = "AudioLightInfo";

// Key("nStyleR", 0) gives "nStyleR0".
std::string Key(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

// Any stored level is forced into 0..kMaxLevel: 12 reads as 9 and -3 as 0.
uint8_t Level(const Json::Value& info, const std::string& key) {
    return static_cast<uint8_t>(std::clamp<int64_t>(json::ToInt(json::Member(info, key.c_str())), 0,
                                                    AudioStyles::kMaxLevel));
}

}  // namespace

std::string AudioStyles::DefaultName(int style) {
    static const std::array<const char*, kCount> kNames = {"第一组", "第二组", "第三组", "第四组"};
    // A style outside 0..kCount-1 gets an empty name.
    return style >= 0 && style < kCount ? kNames[style] : "";
}

void AudioStyles::TakeFrom(const Json::Value& device) {
    // A non-object argument keeps the member read before, so the styles are read again from that
    // one.
    if (device.isObject()) m_device = device;
    const Json::Value& info = json::Member(m_device, kInfo);
    for (int i = 0; i < kCount; ++i) {
        AudioStyle& style = styles[i];
        // Name keys count from 1 while colour keys count from 0: style 0 uses "nStyleName1" with
        // "nStyleR0", "nStyleG0" and "nStyleB0".
        style.name = json::ToString(json::Member(info, Key("nStyleName", i + 1).c_str()));
        if (style.name.empty()) style.name = DefaultName(i);
        style.red = Level(info, Key("nStyleR", i));
        style.green = Level(info, Key("nStyleG", i));
        style.blue = Level(info, Key("nStyleB", i));
    }
    const int chosen = json::IntMember<int>(info, "nAudioStyle");
    // An out-of-range choice falls back to style 0, so Selected() always indexes inside the array.
    selected = chosen >= 0 && chosen < kCount ? chosen : 0;
}

AudioStyles AudioStyles::Load(const std::filesystem::path& file,
                              const std::filesystem::path& shipped) {
    AudioStyles styles;
    Json::Value document;
    const JsonFile::ReadStatus status = JsonFile::Read(file, document);
    // The user's file is taken only when it reads Ok and its "Device" is an object; any other
    // status goes on to the shipped copy.
    if (status == JsonFile::ReadStatus::Ok && json::Member(document, kDevice).isObject()) {
        styles.TakeFrom(json::Member(document, kDevice));
        return styles;
    }
    const Json::Value copy = JsonFile::Read(shipped);
    // If the shipped copy is unreadable too, m_device stays an empty object and each style gets
    // its default name and zero levels.
    styles.TakeFrom(json::Member(copy, kDevice));
    // Only a missing file is replaced by the shipped copy; a damaged one stays on disk untouched
    // until Save writes over it.
    if (status == JsonFile::ReadStatus::Missing && copy.isObject()) {
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        JsonFile::Write(file, copy);
    }
    return styles;
}

bool AudioStyles::Save(const std::filesystem::path& file) {
    // The styles are written into the "Device" member as read, so its keys not named here survive
    // the save.
    Json::Value& info = json::MemberForWrite(m_device, kInfo);
    json::MemberForWrite(info, "nAudioStyle") = selected;
    for (int i = 0; i < kCount; ++i) {
        const AudioStyle& style = styles[i];
        json::MemberForWrite(info, Key("nStyleName", i + 1).c_str()) =
            style.name.empty() ? DefaultName(i) : style.name;
        json::MemberForWrite(info, Key("nStyleR", i).c_str()) = style.red;
        json::MemberForWrite(info, Key("nStyleG", i).c_str()) = style.green;
        json::MemberForWrite(info, Key("nStyleB", i).c_str()) = style.blue;
    }
    // The file is read again so that its other top-level keys are kept; when it is missing or not
    // an object, the new document holds "Device" alone.
    Json::Value document = JsonFile::Read(file);
    if (!document.isObject()) document = Json::Value(Json::objectValue);
    document[kDevice] = m_device;
    std::error_code ignored;
    // A folder that cannot be created is not reported here; the failed Write reports it.
    std::filesystem::create_directories(file.parent_path(), ignored);
    return JsonFile::Write(file, document) == JsonFile::WriteResult::Ok;
}

}  // namespace vestra::profile
