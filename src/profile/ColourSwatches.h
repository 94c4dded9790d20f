// SPDX-License-Identifier: GPL-2.0-or-later
// The colour picker's swatch file: twenty preset colours, twenty colours the user collected, and
// the selected one of each.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

namespace vestra::profile {

struct CollectedSwatch {
    uint32_t colour = 0xFF000000;  // 0xAARRGGBB
    bool holdsColour = false;      // "UserData" "1": the user collected a colour here
};

class ColourSwatches {
public:
    static constexpr int kCount = 20;
    static constexpr const char* kFileName = "color_option_info.config";

    // The user's file; when it is missing or not a swatch document, the shipped copy; when
    // neither is usable, black presets and empty collected swatches. Source() says which.
    static ColourSwatches Load(const std::filesystem::path& file,
                               const std::filesystem::path& shipped);
    // Rewrites the whole file. A user file that could not be read when the swatches were loaded
    // is kept aside first, so the user's damaged file is not lost. False when it cannot be
    // written.
    bool Save(const std::filesystem::path& file) const;

    enum class Source { UserFile, ShippedCopy, Defaults };
    Source LoadedFrom() const { return m_source; }

    std::array<uint32_t, kCount> presets{};
    int selectedPreset = 0;
    std::array<CollectedSwatch, kCount> collected{};
    int selectedCollected = 0;

private:
    Source m_source = Source::Defaults;
    bool m_userFileDamaged = false;  // there was a user file, and it could not be used
};

}  // namespace vestra::profile
