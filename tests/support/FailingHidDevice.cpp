// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/FailingHidDevice.h"

namespace vestra::test {

FailingHidDevice::FailingHidDevice(std::shared_ptr<hid::HidDevice> inner,
                                   size_t transfersBeforeFailure, hid::TransferResult failure,
                                   FailingTransfer which)
    : m_inner(std::move(inner)),
      m_left(transfersBeforeFailure),
      m_failure(failure),
      m_which(which) {}

bool FailingHidDevice::Pass(FailingTransfer kind) {
    // Transfers of a kind that is not counted pass without touching m_left, so a Reads-only device
    // lets every write through however many reads failed.
    if (m_which != FailingTransfer::Any && m_which != kind) return true;
    size_t left = m_left.load();
    // compare_exchange_weak reloads left when it loses a race, so each passing transfer takes
    // exactly one unit; with left at 1 and two racing reads, one swaps it to 0 and passes, the
    // other then sees 0 and fails. kNever is never decremented, so a healed handle passes forever.
    while (left > 0) {
        if (left == kNever || m_left.compare_exchange_weak(left, left - 1)) return true;
    }
    ++m_failed;
    return false;
}

hid::TransferResult FailingHidDevice::Read(std::span<uint8_t> buffer, size_t& bytesRead,
                                           int timeoutMs, int stopFd) {
    // bytesRead is cleared before the check so a refused read reports no data.
    bytesRead = 0;
    if (!Pass(FailingTransfer::Reads)) return m_failure;
    return m_inner->Read(buffer, bytesRead, timeoutMs, stopFd);
}

hid::TransferResult FailingHidDevice::Write(std::span<const uint8_t> report, size_t& bytesWritten,
                                            int timeoutMs, int stopFd) {
    bytesWritten = 0;
    if (!Pass(FailingTransfer::Writes)) return m_failure;
    return m_inner->Write(report, bytesWritten, timeoutMs, stopFd);
}

bool FailingHidDevice::SetOutputReport(std::span<const uint8_t> report) {
    // SetOutputReport counts as a write; when refused, && stops before the inner handle is reached
    // and false is returned.
    return Pass(FailingTransfer::Writes) && m_inner->SetOutputReport(report);
}

}  // namespace vestra::test
