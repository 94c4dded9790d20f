// SPDX-License-Identifier: GPL-2.0-or-later
// The four named colour styles of the audio lighting and the selected one, kept in
// "AudioFile.json" under "Device"."AudioLightInfo".
#pragma once

#include <json/value.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vestra::profile {

struct AudioStyle {
    std::string name;
    uint8_t red = 0;  // levels 0-9
    uint8_t green = 0;
    uint8_t blue = 0;
};

class AudioStyles {
public:
    static constexpr int kCount = 4;
    static constexpr int kMaxLevel = 9;
    static constexpr const char* kFileName = "AudioFile.json";

    // The name a style gets when the user leaves it blank.
    static std::string DefaultName(int style);

    // The per-user file's "Device" member. When the file is missing, the shipped copy is read
    // and written to the per-user folder first; when it is damaged, the shipped copy is used and
    // the user's file is left as it is until the styles are saved.
    static AudioStyles Load(const std::filesystem::path& file,
                            const std::filesystem::path& shipped);
    // Writes the styles into the document (its other keys stay) and the document to file.
    bool Save(const std::filesystem::path& file);

    std::array<AudioStyle, kCount> styles;
    int selected = 0;

    const AudioStyle& Selected() const { return styles[selected]; }

private:
    void TakeFrom(const Json::Value& device);
    Json::Value m_device{Json::objectValue};  // the "Device" member as read
};

}  // namespace vestra::profile
