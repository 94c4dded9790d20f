// SPDX-License-Identifier: GPL-2.0-or-later
#include "keys/MacroBinding.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>

#include "device/protocol/MacroImage.h"

namespace vestra {
namespace {

// Packs the key's three code bytes, in order, into a protocol key code.
protocol::KeyCode CodeOf(const profile::KeyAssignment& key) {
    return {key.code[0], key.code[1], key.code[2]};
}

// The macro a key plays if that macro exists.
std::optional<int> PlayedMacro(const profile::KeyAssignment& key, int macroCount) {
    // A key counts as playing a macro only if it is a macro binding whose macro number, kept in
    // code[1], is below macroCount; a number at or past it is treated as a macro that does not
    // exist.
    if (!profile::IsMacroBinding(key) || key.code[1] >= macroCount) return std::nullopt;
    return key.code[1];
}

// Only Down stays Down; every other action becomes Up. Type, button and delay are carried over as
// they are.
protocol::MacroImageEvent ToImageEvent(const profile::MacroEvent& event) {
    return {event.action == profile::MacroEvent::Action::Down ? protocol::MacroAction::Down
                                                              : protocol::MacroAction::Up,
            event.type, event.button, event.delayMs};
}

// Results are ints; a count that large is refused all the same.
int ClampToInt(size_t value) {
    // A count past the int range becomes INT_MAX, so it is still positive and still read as a
    // refusal; for example 3,000,000,000 gives 2,147,483,647.
    return static_cast<int>(std::min<size_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace

// A linear search keeps usedMacros in order of first use. Keys playing macros 5, 2, 5 give
// usedMacros {5, 2} and positions 0, 1, 0 in their codes.
MacroKeyMap RenumberMacroKeys(std::span<const profile::KeyAssignmentPair> keys, int macroCount) {
    MacroKeyMap map;
    for (const profile::KeyAssignmentPair& key : keys) {
        protocol::KeyCode code = CodeOf(key.current);
        if (const std::optional<int> macro = PlayedMacro(key.current, macroCount)) {
            auto used = std::find(map.usedMacros.begin(), map.usedMacros.end(), *macro);
            // Inserting at end() appends, and the returned iterator points at the new entry, so
            // its offset is the macro's position.
            if (used == map.usedMacros.end()) used = map.usedMacros.insert(used, *macro);
            // Only value1 changes: the library number is swapped for the image position, and the
            // key's other code bytes stay as they are.
            code.value1 = static_cast<uint8_t>(used - map.usedMacros.begin());
        } else if (profile::IsMacroBinding(key.current)) {
            // A binding to a missing macro falls back to the key's default code, so no code names
            // an image position that was never built.
            code = CodeOf(key.defaults);
        }
        // One code is pushed per input key, in input order, whether or not the key plays a macro.
        map.codes.push_back(code);
    }
    return map;
}

std::vector<int> CollectUsedMacros(std::span<const profile::KeyAssignmentPair> keys,
                                   int macroCount) {
    // The same pass that numbers the key codes gives this list, so image positions and key codes
    // cannot disagree.
    return RenumberMacroKeys(keys, macroCount).usedMacros;
}

MacroImageBuild BuildMacroImage(const profile::MacroLibrary& library,
                                std::span<const int> usedMacros, size_t capacityBytes,
                                MacroImageRules rules) {
    std::vector<protocol::MacroImageMacro> macros;
    for (int index : usedMacros) {
        // Macros are loaded in usedMacros order, and that order fixes their positions in the
        // image.
        const std::vector<profile::MacroEvent> events = library.LoadEvents(index);
        // The mouse check comes before any conversion. A macro with 300 events returns result 300
        // and no image, and the macros already converted are dropped.
        if (rules == MacroImageRules::Mouse && events.size() > kMaxMouseMacroEvents) {
            return {ClampToInt(events.size()), {}};
        }
        protocol::MacroImageMacro& macro = macros.emplace_back();
        std::transform(events.begin(), events.end(), std::back_inserter(macro), ToImageEvent);
    }

    // The excess is measured on the size of the whole image; rules only picks how an overflow is
    // reported.
    const size_t excess = protocol::MacroCapacityExcess(
        protocol::MacroImageSize(macros), capacityBytes,
        rules == MacroImageRules::Mouse ? protocol::MacroOverflowReport::ImageSize
                                        : protocol::MacroOverflowReport::EventsOver);
    // Any excess stops the build before encoding, so a result that is not 0 never carries image
    // bytes.
    if (excess > 0) return {ClampToInt(excess), {}};

    std::optional<std::vector<uint8_t>> image = protocol::EncodeMacroImage(macros);
    // A failed encoding is reported as -1, apart from the positive overflow results.
    if (!image) return {-1, {}};
    return {0, std::move(*image)};
}

}  // namespace vestra
