// SPDX-License-Identifier: GPL-2.0-or-later
// The device object of a product with programmable keys (the keyboard, the mouse): its profile's
// key list, which keys have a slot in its key table, the macros those keys play, and the
// notification listeners on its two links.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/model/CHalvorinUSBDevice.h"
#include "device/model/LinkListeners.h"
#include "device/model/MacroWriteResult.h"
#include "device/protocol/Link.h"

namespace vestra::model {

// The kinds call StopListeners first thing in their destructors, so no listener runs into a
// kind that is going.
class CKeyMappedDevice : public CHalvorinUSBDevice {
public:
    CKeyMappedDevice* AsKeyMapped() override { return this; }
    // The key assignment list of the loaded profile, one entry per key position.
    const std::vector<profile::KeyAssignmentPair>& KeyList() const { return m_keyList; }
    // Replaces the list in memory and in the profile (not saved, not sent).
    void SetKeyList(std::vector<profile::KeyAssignmentPair> keys);

    // The profile's cable product opens the cable handle of the listen channel, its receiver
    // the receiver handle; another product is refused.
    bool StartListener(const std::string& path, hid::ProductCode type) override;
    void StopListeners() override;
    bool IsListening(hid::ProductCode type) const;

    // Gives keys playing a macro that no longer exists their default function (in the profile,
    // not saved); true when any key changed.
    bool ValidateMacroKeys();
    // The macros the keys with a slot use, in position order, without repeats.
    std::vector<int> CollectUsedMacros();
    // Writes the key table with keys laid over the table last read (see TableWithKeys).
    // RESULT_CLOSED, with nothing sent, until the key table has been read.
    virtual int WriteKeyMap(uint32_t page, std::span<const profile::KeyAssignmentPair> keys) = 0;
    int WriteCurrentKeyMap() { return WriteKeyMap(0, m_keyList); }
    // The library's macros usedMacros, as one image into the device's macro memory.
    virtual MacroWriteResult WriteMacros(std::span<const int> usedMacros) = 0;

protected:
    CKeyMappedDevice(hid::DeviceKind kind, hid::HidBackend& backend);

    // The slot of a key position in the device's key table; none for a key the table lacks.
    virtual std::optional<uint8_t> SlotOfKey(size_t position) const = 0;
    // Called on a listener's thread.
    virtual void OnNotification(uint16_t usage, protocol::Link link) = 0;

    // The table with keys laid over it: macro keys carry their macro's place among the used
    // macros, keys of a macro that no longer exists their default code.
    std::array<uint8_t, protocol::kMaxBlockSize> TableWithKeys(
        const std::array<uint8_t, protocol::kMaxBlockSize>& table,
        std::span<const profile::KeyAssignmentPair> keys) const;
    // Takes the key list from the profile entry just loaded.
    void TakeKeyListFromProfile();

private:
    // Keys with a device slot, in position order, with their slots.
    void SlottedKeys(std::span<const profile::KeyAssignmentPair> keys,
                     std::vector<profile::KeyAssignmentPair>& out,
                     std::vector<uint8_t>& slots) const;

    std::vector<profile::KeyAssignmentPair> m_keyList;
    LinkListeners m_listeners{ListenChannel()};
};

}  // namespace vestra::model
