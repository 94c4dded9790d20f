// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/protocol/Report.h"

#include "device/protocol/ByteOrder.h"

namespace vestra::protocol {

// Report{} zeroes all 64 bytes, so every field the caller does not set reads as 0, including the
// checksum bytes until StampChecksum.
Report NewRequest(uint8_t command) {
    Report report{};
    report[0] = kReportId;
    report[kOffsetCommand] = command;
    return report;
}

uint16_t ReportChecksum(const Report& report) {
    uint16_t sum = 0;
    // The sum starts at the command byte, so the report id and the checksum bytes are never
    // counted. Stamping the checksum afterwards therefore leaves the sum unchanged.
    for (size_t i = kOffsetCommand; i < kReportSize; ++i) sum += report[i];
    return sum;
}

void AddressChunk(Report& request, size_t length, uint32_t address) {
    request[kOffsetLength] = static_cast<uint8_t>(length);
    // Only the low 16 bits of the address are kept: 0x12345 is stored as 45 23. A length above 255
    // keeps only its low byte.
    StoreLe16(&request[kOffsetAddressLow], static_cast<uint16_t>(address & 0xFFFF));
}

void StampChecksum(Report& report) {
    StoreLe16(&report[kOffsetChecksumLow], ReportChecksum(report));
}

}  // namespace vestra::protocol
