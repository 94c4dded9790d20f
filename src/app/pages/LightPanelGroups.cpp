// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/LightPanelGroups.h"

#include <algorithm>
#include <initializer_list>

#include "lighting/SyncLighting.h"

namespace vestra::app {
namespace {

bool In(int mode, std::initializer_list<int> modes) {
    // True when mode is one of modes, found by a linear scan of the braced list.
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

// A mode with its own colour: the colour groups, brightness and speed; direction as given.
LightGroups Coloured(bool direction, bool speed = true) {
    // colourGroup keeps its default of true, so the holding layout stays enabled.
    LightGroups groups;
    groups.effect = groups.colour = groups.palette = true;
    groups.brightness = true;
    groups.speed = speed;
    groups.direction = direction;
    return groups;
}

// A mode whose colours the device makes: brightness and speed only.
LightGroups Uncoloured(bool direction) {
    LightGroups groups;
    // Setting colourGroup to false disables the whole colour holder, while effect, colour and
    // palette stay off.
    groups.brightness = groups.speed = true;
    groups.direction = direction;
    groups.colourGroup = false;
    return groups;
}

LightGroups KeyboardGroups(int mode) {
    LightGroups groups;
    // The modes listed here keep the default right/left direction labels.
    if (In(mode, {1, 2, 7, 8, 9, 10, 13, 14, 15, 16, 22, 25})) return Coloured(true);
    if (In(mode, {3, 24})) {
        groups = Coloured(true);
        groups.labels = DirectionLabels::Clockwise;
    } else if (In(mode, {12, 21})) {
        groups = Coloured(true);
        groups.labels = DirectionLabels::UpDown;
    } else if (mode == 18) {
        // Only the direction group is active, with new labels. Brightness, speed and the colour
        // groups stay inactive, while the colour holder keeps its default enabled state.
        groups.direction = true;
        groups.labels = DirectionLabels::InsideOutside;
    } else if (In(mode, {4, 11, 26})) {
        groups = Uncoloured(false);
    } else if (In(mode, {5, 23})) {
        groups = Coloured(false);
    } else if (mode == 6) {
        // Colour without brightness or speed.
        groups = Coloured(false);
        groups.brightness = groups.speed = false;
    } else if (mode == 17) {
        // Light-area mode with brightness and direction, and no colour holder.
        groups.brightness = true;
        groups.direction = true;
        groups.area = true;
        groups.colourGroup = false;
    } else if (mode == 20) {
        // Colours plus the custom group; the multi-colour effect choice stays hidden.
        groups.colour = groups.palette = true;
        groups.custom = true;
    } else if (mode == 27) {
        // Uncoloured turns the colour holder off. It is then turned back on with its groups
        // hidden, so it is enabled but empty.
        groups = Uncoloured(true);
        groups.colourGroup = true;
        groups.effect = groups.colour = groups.palette = false;
    } else if (mode == 29) {
        // Audio mode: colourPage 1 switches the colour tab layout to the audio colours page.
        groups.effect = groups.colour = groups.palette = true;
        groups.direction = true;
        groups.audio = true;
        groups.colourPage = 1;
    } else if (mode == 30) {
        // Direction only, with the colour holder disabled.
        groups.direction = true;
        groups.colourGroup = false;
    }
    // 28 (off) and every mode outside the table keep everything inactive.
    return groups;
}

// Spectrum, breathing, static, wave, blink, breathing cycle, reactive, trail, blink cycle, off.
LightGroups MouseGroups(int mode) {
    // Modes 0, 5 and 8 (spectrum, breathing cycle, blink cycle) have colours made by the device.
    // Mode 2 (static) has no speed, and modes 3 and 7 (wave, trail) add direction.
    switch (mode) {
        case 0:
        case 5:
        case 8:
            return Uncoloured(false);
        case 1:
        case 4:
        case 6:
            return Coloured(false);
        case 2:
            return Coloured(false, false);
        case 3:
        case 7:
            return Coloured(true);
        // Off (9) and unknown modes get the default groups.
        default:
            return {};
    }
}

// Wave, spectrum, breathing, static, blink, light file, marquee, mirror marquee, off.
LightGroups ZoneGroups(int mode) {
    // Wave (0) has colours made by the device plus direction, and spectrum (1) has them without
    // direction. Static (3) has no speed. Light file (5), off (8) and unknown modes get the
    // defaults.
    switch (mode) {
        case 0:
            return Uncoloured(true);
        case 1:
            return Uncoloured(false);
        case 2:
        case 4:
            return Coloured(false);
        case 3:
            return Coloured(false, false);
        case 6:
        case 7:
            return Coloured(true);
        default:
            return {};
    }
}

}  // namespace

LightGroups LightGroupsFor(hid::DeviceKind kind, int mode) {
    LightGroups groups;
    // Picks the kind's table first, then sets syncable separately, so syncable is filled in for
    // every kind and mode, including those whose groups are defaults.
    switch (kind) {
        case hid::DeviceKind::Keyboard:
            groups = KeyboardGroups(mode);
            break;
        case hid::DeviceKind::Mouse:
            groups = MouseGroups(mode);
            break;
        case hid::DeviceKind::MousePad:
        case hid::DeviceKind::Headset:
            groups = ZoneGroups(mode);
            break;
    }
    groups.syncable = SyncModeFor(kind, mode).has_value();
    return groups;
}

// Checks the kind's counterpart modes in a fixed order and returns the first match. Keyboard mode
// 23 gives kSyncBlinking, and mouse mode 9 gives kSyncOff.
std::optional<uint8_t> SyncModeFor(hid::DeviceKind kind, int mode) {
    struct Counterparts {
        int breathing, steady, blinking, cycle, off;
    };
    Counterparts modes{};
    switch (kind) {
        case hid::DeviceKind::Keyboard:
            modes = {5, 6, 23, 4, 28};
            break;
        case hid::DeviceKind::Mouse:
            modes = {1, 2, 4, 0, 9};
            break;
        case hid::DeviceKind::MousePad:
        case hid::DeviceKind::Headset:
            modes = {2, 3, 4, 1, 8};
            break;
    }
    if (mode == modes.breathing) return kSyncBreathing;
    if (mode == modes.steady) return kSyncSteady;
    if (mode == modes.blinking) return kSyncBlinking;
    if (mode == modes.cycle) return kSyncColourCycle;
    if (mode == modes.off) return kSyncOff;
    return std::nullopt;
}

}  // namespace vestra::app
