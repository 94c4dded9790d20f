// SPDX-License-Identifier: GPL-2.0-or-later
// Making the selected profile a device's own: loaded, shown, and written to the device whole,
// with a message when the macros its keys use cannot be written.
#pragma once

#include <QString>

#include "app/pages/PagePanel.h"
#include "device/model/MacroWriteResult.h"

namespace vestra::model {
class CHalvorinUSBDevice;
}

namespace vestra::app {

// Loads the device's selected profile, shows it and writes it to the device whole
// (WriteProfileToDevice): the settings, then on a keyboard or mouse the macros its keys use and
// its key map. A connected device that does not take it gets a message saying why; when the
// macros cannot be written the key map is not written: its macro keys would play the wrong ones.
void ApplySelectedProfile(model::CHalvorinUSBDevice& device, const PanelContext& context);

// The message for a failed macro write ("message_text_7", "message_text_16" with the number);
// empty for a write that went through.
QString MacroWriteMessage(const model::MacroWriteResult& result, const WindowContext& window);

}  // namespace vestra::app
