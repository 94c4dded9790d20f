// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/CKeyMappedDevice.h"

#include "keys/MacroBinding.h"

namespace vestra::model {

CKeyMappedDevice::CKeyMappedDevice(hid::DeviceKind kind, hid::HidBackend& backend)
    : CHalvorinUSBDevice(kind, backend) {}

// The list is moved into the member and the profile then receives that member, so both hold the
// same entries afterwards; nothing is saved to disk or sent to the device here.
void CKeyMappedDevice::SetKeyList(std::vector<profile::KeyAssignmentPair> keys) {
    m_keyList = std::move(keys);
    ProfileData()->SetKeyList(m_keyList);
}

void CKeyMappedDevice::TakeKeyListFromProfile() {
    // Replaces any in-memory edits with the profile's list, so it belongs right after a profile
    // entry has been loaded.
    m_keyList = ProfileData()->GetKeyList();
}

void CKeyMappedDevice::SlottedKeys(std::span<const profile::KeyAssignmentPair> keys,
                                   std::vector<profile::KeyAssignmentPair>& out,
                                   std::vector<uint8_t>& slots) const {
    // Positions are walked in order, so out and slots stay parallel: out[i] lives in table slot
    // slots[i]. Positions SlotOfKey rejects are dropped, so both vectors can be shorter than keys,
    // and both are appended to without being cleared.
    for (size_t position = 0; position < keys.size(); ++position) {
        const std::optional<uint8_t> slot = SlotOfKey(position);
        if (!slot) continue;
        out.push_back(keys[position]);
        slots.push_back(*slot);
    }
}

std::vector<int> CKeyMappedDevice::CollectUsedMacros() {
    std::vector<profile::KeyAssignmentPair> keys;
    std::vector<uint8_t> slots;
    SlottedKeys(m_keyList, keys, slots);
    // Only keys with a table slot count, so a macro bound to a key position the device lacks is
    // not collected.
    return vestra::CollectUsedMacros(keys, MacroCount());
}

bool CKeyMappedDevice::ValidateMacroKeys() {
    // The device config is loaded first so that MacroNames() reflects the current macro library
    // when its size is taken.
    LoadDeviceConfig();
    // On false neither the profile nor the view is touched.
    if (!profile::ValidateMacroKeys(m_keyList, static_cast<int>(MacroNames().size()))) {
        return false;
    }
    ProfileData()->SetKeyList(m_keyList);
    if (DeviceView* view = View()) view->RefreshPanels();
    return true;
}

std::array<uint8_t, protocol::kMaxBlockSize> CKeyMappedDevice::TableWithKeys(
    const std::array<uint8_t, protocol::kMaxBlockSize>& table,
    std::span<const profile::KeyAssignmentPair> keys) const {
    std::vector<profile::KeyAssignmentPair> slotted;
    std::vector<uint8_t> slots;
    SlottedKeys(keys, slotted, slots);
    // The renumbered codes run parallel to slotted, so codes[i] belongs to slots[i] in the loop
    // below.
    const MacroKeyMap renumbered = RenumberMacroKeys(slotted, MacroCount());
    // The image starts as a copy of table, so bytes of slots that no key covers keep their read
    // values.
    std::array<uint8_t, protocol::kMaxBlockSize> image = table;
    for (size_t i = 0; i < slots.size(); ++i) {
        protocol::SetKeyCode(image, slots[i], renumbered.codes[i]);
    }
    return image;
}

bool CKeyMappedDevice::StartListener(const std::string& path, hid::ProductCode type) {
    // A product of another kind is refused before any handle is opened.
    if (hid::KindOf(type) != Kind()) return false;
    const protocol::Link link =
        hid::IsReceiver(type) ? protocol::Link::Receiver : protocol::Link::Cable;
    return m_listeners.Start(link, path,
                             [this, link](uint16_t usage) { OnNotification(usage, link); });
}

void CKeyMappedDevice::StopListeners() {
    m_listeners.StopAll();
}

bool CKeyMappedDevice::IsListening(hid::ProductCode type) const {
    // The product is mapped to its link exactly as StartListener does, so a receiver product asks
    // about the receiver listener.
    return m_listeners.IsListening(hid::IsReceiver(type) ? protocol::Link::Receiver
                                                         : protocol::Link::Cable);
}

}  // namespace vestra::model
