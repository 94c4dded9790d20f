// SPDX-License-Identifier: GPL-2.0-or-later
#include "profile/ColourSwatches.h"

#include <json/value.h>

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#include "profile/BrokenFile.h"
#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"

namespace vestra::profile {
namespace {

// Save writes these keys and Parse reads them, so the two must use the same spellings for a saved
// file to load again.
constexpr char kRoot[] = "coloroptioninfo";
constexpr char kPresets[] = "palletDialogcoloroption";
constexpr char kPresetSelection[] = "palletDialogcoloroption_selectitem";
constexpr char kCollected[] = "palletDialogcollectcoloroption";
constexpr char kCollectedSelection[] = "palletDialogcollectcoloroption_selectitem";
constexpr char kColour[] = "color";
constexpr char kUserData[] = "UserData";

// Eight hexadecimal digits of 0xAARRGGBB.
std::optional<uint32_t> ParseColour(const Json::Value& value) {
    if (!value.isString()) return std::nullopt;
    const std::string text = value.asString();
    uint32_t colour = 0;
    // Base-16 from_chars accepts upper or lower case digits but no "0x" prefix or sign. A value
    // above 32 bits fails with out-of-range and is rejected.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), colour, 16);
    // The end check rejects trailing characters. For example, "FF00FF00 " is refused and
    // "FF00FF00" is accepted.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return colour;
}

std::string ColourText(uint32_t colour) {
    char text[9];
    // The text is zero-padded to eight uppercase digits, so 0xFF00 becomes "0000FF00"; the ninth
    // byte holds the terminator. ParseColour reads this format back.
    std::snprintf(text, sizeof text, "%08X", colour);
    return text;
}

int Selection(const Json::Value& root, const char* key) {
    const int index = json::IntMember<int>(root, key);
    // A stored selection outside 0 to kCount-1, such as -1 or kCount, becomes 0.
    return index >= 0 && index < ColourSwatches::kCount ? index : 0;
}

// Both arrays must hold kCount colours: anything less is not a swatch file.
bool Parse(const Json::Value& document, ColourSwatches& swatches) {
    const Json::Value& root = json::Member(document, kRoot);
    const Json::Value& presets = json::Member(root, kPresets);
    const Json::Value& collected = json::Member(root, kCollected);
    // Elements beyond kCount are ignored, so longer arrays still parse.
    if (json::ArraySize(presets) < ColourSwatches::kCount ||
        json::ArraySize(collected) < ColourSwatches::kCount) {
        return false;
    }
    for (int i = 0; i < ColourSwatches::kCount; ++i) {
        const std::optional<uint32_t> preset =
            ParseColour(json::Member(json::Element(presets, i), kColour));
        const Json::Value& element = json::Element(collected, i);
        const std::optional<uint32_t> colour = ParseColour(json::Member(element, kColour));
        // One bad colour in either list rejects the whole file. By then swatches may be partly
        // filled, which is why Load builds a fresh object for the fallback.
        if (!preset || !colour) return false;
        swatches.presets[i] = *preset;
        // holdsColour is true only for the exact text "1", the value Save writes; the empty string
        // means false.
        swatches.collected[i] = {*colour, json::ToString(json::Member(element, kUserData)) == "1"};
    }
    swatches.selectedPreset = Selection(root, kPresetSelection);
    swatches.selectedCollected = Selection(root, kCollectedSelection);
    return true;
}

}  // namespace

ColourSwatches ColourSwatches::Load(const std::filesystem::path& file,
                                    const std::filesystem::path& shipped) {
    ColourSwatches swatches;
    Json::Value document;
    const JsonFile::ReadStatus status = JsonFile::Read(file, document);
    // The user file wins only when it both reads and parses as a swatch file.
    if (status == JsonFile::ReadStatus::Ok && Parse(document, swatches)) {
        swatches.m_source = Source::UserFile;
        return swatches;
    }
    ColourSwatches fallback;
    // A missing file does not count as damaged. A file that exists but fails to read or parse
    // does, and Save acts on that flag.
    fallback.m_userFileDamaged = status != JsonFile::ReadStatus::Missing;
    if (Parse(JsonFile::Read(shipped), fallback)) {
        fallback.m_source = Source::ShippedCopy;
    } else {
        // A failed Parse may have half-filled the fallback. It is therefore reset to defaults, and
        // the damaged flag is set again because the reset cleared it.
        fallback = ColourSwatches{};
        fallback.m_userFileDamaged = status != JsonFile::ReadStatus::Missing;
    }
    return fallback;
}

bool ColourSwatches::Save(const std::filesystem::path& file) const {
    // This runs before the write below, since the write replaces the damaged file's content with
    // the current swatches.
    if (m_userFileDamaged) {
        BrokenFile::KeepAside(file, "is not a swatch file",
                              "the swatches start from the shipped ones");
    }
    Json::Value presetList(Json::arrayValue);
    Json::Value collectedList(Json::arrayValue);
    for (int i = 0; i < kCount; ++i) {
        Json::Value preset(Json::objectValue);
        preset[kColour] = ColourText(presets[i]);
        presetList.append(preset);
        Json::Value swatch(Json::objectValue);
        swatch[kColour] = ColourText(collected[i].colour);
        // holdsColour is stored as "1" or the empty string, the pair Parse distinguishes.
        swatch[kUserData] = collected[i].holdsColour ? "1" : "";
        collectedList.append(swatch);
    }
    Json::Value document(Json::objectValue);
    Json::Value& root = document[kRoot];
    root[kPresets] = presetList;
    root[kPresetSelection] = selectedPreset;
    root[kCollected] = collectedList;
    root[kCollectedSelection] = selectedCollected;
    // Directory creation errors are ignored. A failure to create the directory surfaces through
    // Write's result instead.
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    // Returns true only when Write reports Ok.
    return JsonFile::Write(file, document) == JsonFile::WriteResult::Ok;
}

}  // namespace vestra::profile
