// SPDX-License-Identifier: GPL-2.0-or-later
// The two ways the host reaches a keyboard or mouse: over its cable or through its receiver.
#pragma once

namespace vestra::protocol {

// Mouse pads and headsets are always on the cable.
enum class Link { Cable, Receiver };

}  // namespace vestra::protocol
