// SPDX-License-Identifier: GPL-2.0-or-later
// Tells the user when the headset's audio library refused a setting, and why where it can.
#pragma once

#include "app/pages/PagePanel.h"

namespace vestra::model {
class CHalvorinHS6533Device;
}

namespace vestra::app {

// Shows the message of the first property write the headset saw refused since the last call;
// nothing when every write went through.
void ShowAudioFailure(model::CHalvorinHS6533Device& headset, const PanelContext& context);

}  // namespace vestra::app
