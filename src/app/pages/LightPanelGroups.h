// SPDX-License-Identifier: GPL-2.0-or-later
// Which control groups of the lighting panel a mode uses, by device kind, and which mode of the
// synchronised lighting a device mode stands for.
#pragma once

#include <cstdint>
#include <optional>

#include "hid/DeviceKind.h"

namespace vestra::app {

// The texts on the two direction checks ("deng_FXL_check" first).
enum class DirectionLabels { RightLeft, Clockwise, UpDown, InsideOutside };

// true: the group is active. The direction and colour groups are enabled or disabled; the
// others are shown or hidden.
struct LightGroups {
    bool effect = false;      // "lighteffect_layout": the multi-colour choice
    bool colour = false;      // "deng_color_layout": edits, preset swatches, picker button
    bool palette = false;     // "colorpallet_layout"
    bool brightness = false;  // "deng_light_layout"
    bool speed = false;       // "deng_speed_layout"
    bool direction = false;   // "deng_fx_layout"
    bool colourGroup = true;  // "light_color_layout", holding the colour groups
    bool custom = false;      // "lightcustom_layout": custom colour group (keyboard)
    bool area = false;        // "light_combo_ZZCCmodeSelectLayout": light-area mode (keyboard)
    bool audio = false;       // "light_combo_AudiomodeSelectLayout" (keyboard)
    bool syncable = false;    // the mode has a synchronised counterpart: "deng_same_mode" may show
    int colourPage = 0;       // page of "light_color_tablayout": 0 colour, 1 audio colours
    DirectionLabels labels = DirectionLabels::RightLeft;
};

LightGroups LightGroupsFor(hid::DeviceKind kind, int mode);

// The synchronised lighting mode (breathing, steady, blinking, colour cycle, off) that a device
// mode looks like; none for the modes that have no counterpart.
std::optional<uint8_t> SyncModeFor(hid::DeviceKind kind, int mode);

}  // namespace vestra::app
