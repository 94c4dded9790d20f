// SPDX-License-Identifier: GPL-2.0-or-later
#include "FakeFirmware.h"

#include "device/protocol/ProtocolConstants.h"

namespace vestra::test {

using namespace vestra::protocol;

FakeFirmware::FakeFirmware(ScriptedHidDevice& device) {
    // The handler captures this, so this object has to outlive every write the device can still
    // route to it. Only writes whose first byte is kReportId reach Answer.
    device.OnWrite(ScriptedHidDevice::ByteEquals(0, kReportId),
                   [this](std::span<const uint8_t> request) { return Answer(request); });
}

void FakeFirmware::SetMemory(uint8_t command, std::vector<uint8_t> bytes) {
    std::lock_guard lock(m_mutex);
    m_memory[command] = std::move(bytes);
}

void FakeFirmware::SetStatusOfRequest(size_t n, uint8_t status) {
    std::lock_guard lock(m_mutex);
    // Keys are absolute request numbers, so n counts from the requests already seen. For example,
    // after three requests, n = 1 stores the status under key 4, which is the fifth request
    // overall.
    m_status[m_requests + n] = status;
}

void FakeFirmware::SetLinkByte(uint8_t value) {
    std::lock_guard lock(m_mutex);
    m_linkByte = value;
}

void FakeFirmware::SetAnswering(bool on) {
    std::lock_guard lock(m_mutex);
    m_answering = on;
}

void FakeFirmware::SetReplyCommand(uint8_t command) {
    std::lock_guard lock(m_mutex);
    m_replyCommand = command;
}

std::vector<ScriptedHidDevice::Report> FakeFirmware::Answer(std::span<const uint8_t> request) {
    std::lock_guard lock(m_mutex);
    // The number is taken before the checks below, so a request that gets no answer, or is too
    // short, still uses up its place in the status schedule.
    size_t number = m_requests++;
    if (!m_answering || request.size() < kReportSize) return {};

    ScriptedHidDevice::Report reply(kReportSize, 0);
    const uint8_t command = request[kOffsetCommand];
    reply[0] = kReportId;
    reply[kOffsetCommand] = m_replyCommand ? m_replyCommand : command;
    reply[kOffsetLength] = request[kOffsetLength];
    reply[kOffsetAddressLow] = request[kOffsetAddressLow];
    reply[kOffsetAddressHigh] = request[kOffsetAddressHigh];
    // Requests with no scheduled status keep the zero that the reply was filled with.
    if (auto it = m_status.find(number); it != m_status.end()) reply[kOffsetStatus] = it->second;

    if (command == CMD_LINK_QUERY) {
        reply[kOffsetData] = m_linkByte;
    } else if (auto it = m_memory.find(command); it != m_memory.end()) {
        // The address is little-endian: a low byte of 0x10 and a high byte of 0x01 give 272.
        size_t address = request[kOffsetAddressLow] | (request[kOffsetAddressHigh] << 8);
        // The copy stops at the packet's data limit or at the end of the stored bytes, whichever
        // comes first. Bytes past the stored memory stay zero, and a command with no memory gets
        // an all-zero data area.
        size_t length = std::min<size_t>(request[kOffsetLength], kMaxDataPerPacket);
        for (size_t i = 0; i < length && address + i < it->second.size(); ++i) {
            reply[kOffsetData + i] = it->second[address + i];
        }
    }
    return {reply};
}

}  // namespace vestra::test
