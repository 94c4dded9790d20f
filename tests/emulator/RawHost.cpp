// SPDX-License-Identifier: GPL-2.0-or-later
#include "RawHost.h"

#include <algorithm>
#include <string>

namespace vestra::emulator::test {

// Builds and checks the raw command packets the emulator tests send, and wraps one opened emulated
// HID collection as a host that exchanges them. Request fills a zeroed 64-byte packet, and Restamp
// writes the Checksum into bytes 1 and 2. RawHost opens the path PathFor finds for a product, and
// Exchange pairs a Send with the next 64-byte Receive. ReadRange and WriteRange repeat Exchange
// once per chunk and stop at the first reply that is missing, echoes another command or has a
// non-zero byte 7. The checksum is the wrapping 16-bit sum of bytes 3 to 63: 0x10 at byte 3 and
// 0x18 at byte 4, with zeros after, give 0x0028.
uint16_t Checksum(const Packet& packet) {
    uint16_t sum = 0;
    for (size_t i = 3; i < packet.size(); ++i) sum = static_cast<uint16_t>(sum + packet[i]);
    return sum;
}

void Restamp(Packet& packet) {
    const uint16_t sum = Checksum(packet);
    // Little-endian, so a sum of 0x0128 gives byte 1 = 0x28 and byte 2 = 0x01; call this again
    // after changing any byte from 3 on.
    packet[1] = static_cast<uint8_t>(sum);
    packet[2] = static_cast<uint8_t>(sum >> 8);
}

Packet Request(uint8_t command, uint8_t length, uint16_t address, std::span<const uint8_t> data) {
    // Value-initialised, so byte 7 and every data byte past the copied ones stay zero.
    Packet packet{};
    packet[0] = 4;
    packet[3] = command;
    // The length byte is stored as given and is not checked against data.size().
    packet[4] = length;
    packet[5] = static_cast<uint8_t>(address);
    packet[6] = static_cast<uint8_t>(address >> 8);
    // Data is cut at 56 bytes, the room from byte 8 to byte 63.
    std::copy_n(data.begin(), std::min<size_t>(data.size(), 56), packet.begin() + 8);
    // Stamped last, so the sum covers every field set above.
    Restamp(packet);
    return packet;
}

std::shared_ptr<EmulatedHidBackend> WithProducts(std::initializer_list<Product> products) {
    auto backend = EmulatedHidBackend::Create();
    for (Product product : products) backend->Plug(product);
    return backend;
}

namespace {
std::string PathFor(EmulatedHidBackend& backend, Product product, int collection) {
    std::vector<std::string> paths;
    backend.Enumerate(paths);
    const std::string prefix = "emu:" + std::string(IdentityOf(product).name) + "#";
    // The collection index is zero-based, so 2 gives the suffix "&col03".
    const std::string suffix = "&col0" + std::to_string(collection + 1);
    for (const std::string& path : paths) {
        if (path.rfind(prefix, 0) != 0) continue;
        // A path with no "&col" marker matches any requested collection, and the first match in
        // enumeration order wins.
        if (path.find("&col") == std::string::npos || path.ends_with(suffix)) return path;
    }
    // With no match the path is empty, and what Open makes of it decides IsOpen.
    return {};
}
}  // namespace

RawHost::RawHost(EmulatedHidBackend& backend, Product product, std::optional<int> collection) {
    const int c = collection.value_or(IdentityOf(product).configCollection);
    m_device = backend.Open(PathFor(backend, product, c), hid::HidAccess::ReadWrite,
                            hid::HidSharing::Shared);
}

bool RawHost::Send(const Packet& packet) {
    size_t written = 0;
    // A missing device fails without writing, and the written count is ignored.
    return m_device && m_device->Write(packet, written, 1000, -1) == hid::TransferResult::Ok;
}

std::optional<std::vector<uint8_t>> RawHost::Receive(int timeoutMs) {
    if (!m_device) return std::nullopt;
    std::vector<uint8_t> report(64);
    size_t read = 0;
    if (m_device->Read(report, read, timeoutMs, -1) != hid::TransferResult::Ok) return std::nullopt;
    // Shrunk to the bytes actually read, so short reports such as notifications keep their true
    // size.
    report.resize(read);
    return report;
}

std::optional<Packet> RawHost::Exchange(const Packet& request, int timeoutMs) {
    if (!Send(request)) return std::nullopt;
    std::optional<std::vector<uint8_t>> report = Receive(timeoutMs);
    // Only a full 64-byte report counts as a reply, and a shorter one read here is consumed, not
    // kept for a later Receive.
    if (!report || report->size() != 64) return std::nullopt;
    Packet reply;
    std::copy(report->begin(), report->end(), reply.begin());
    return reply;
}

std::optional<std::vector<uint8_t>> RawHost::ReadRange(uint8_t command, uint16_t address,
                                                       size_t total, size_t chunk) {
    std::vector<uint8_t> bytes;
    // With total 100 and chunk 56 this makes one exchange at offset 0 for 56 bytes and one at 56
    // for 44; a total of 0 returns an empty vector without sending anything.
    for (size_t at = 0; at < total; at += chunk) {
        const size_t length = std::min(chunk, total - at);
        std::optional<Packet> reply = Exchange(
            Request(command, static_cast<uint8_t>(length), static_cast<uint16_t>(address + at)));
        if (!reply || (*reply)[3] != command || (*reply)[7] != 0) return std::nullopt;
        // Only the requested length is taken, starting at byte 8.
        bytes.insert(bytes.end(), reply->begin() + 8, reply->begin() + 8 + length);
    }
    return bytes;
}

bool RawHost::WriteRange(uint8_t command, uint16_t address, std::span<const uint8_t> bytes,
                         size_t chunk) {
    // Empty bytes return true without any exchange.
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        const size_t length = std::min(chunk, bytes.size() - at);
        std::optional<Packet> reply =
            Exchange(Request(command, static_cast<uint8_t>(length),
                             static_cast<uint16_t>(address + at), bytes.subspan(at, length)));
        if (!reply || (*reply)[3] != command || (*reply)[7] != 0) return false;
    }
    return true;
}

}  // namespace vestra::emulator::test
