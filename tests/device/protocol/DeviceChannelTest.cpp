// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "ChannelFixture.h"
#include "device/protocol/DeviceChannel.h"
#include "device/protocol/Report.h"
#include "support/DebugLogCapture.h"
#include "support/FailingHidDevice.h"

namespace vestra::test {
namespace {

using namespace vestra::protocol;
using Bytes = std::vector<uint8_t>;

// Checks the device channel's report framing and exchange rules against scripted HID handles. Each
// 64-byte report carries the report ID in byte 0, a little-endian checksum of bytes 3 to 63 in
// bytes 1 and 2, the command in byte 3, the length in byte 4, the address in bytes 5 and 6, a
// status in byte 7 and the payload from byte 8. The tests cover how the attached link picks
// handle, chunk size and timeouts, how foreign, failed or missing replies map to result codes, and
// how the channel recovers once the handle works again.
uint16_t SentChecksum(const Bytes& report) {
    return report[1] | (report[2] << 8);
}
// Sums bytes 3 to 63, truncated to 16 bits: the range that the sent checksum covers.
uint16_t SumOf3To63(const Bytes& report) {
    return static_cast<uint16_t>(std::accumulate(report.begin() + 3, report.begin() + 64, 0));
}
uint16_t Address(const Bytes& report) {
    return report[5] | (report[6] << 8);
}

// Builds a device-side report with the given command and status byte, to queue as input that the
// channel will read.
Bytes Reply(uint8_t command, uint8_t status = 0) {
    Bytes reply(64, 0);
    reply[0] = kReportId;
    reply[3] = command;
    reply[7] = status;
    return reply;
}

using ChannelTest = ChannelFixture;

TEST_F(ChannelTest, ChecksumOfABareCommandIsItsCommandByte) {
    OpenCable();
    ASSERT_EQ(channel.BeginConfig(), RESULT_OK);
    auto written = wired.Written();
    ASSERT_EQ(written.size(), 1u);
    // Only byte 3 is nonzero, so the checksum equals the command byte, 0x01.
    Bytes expected(64, 0);
    expected[0] = 4;
    expected[1] = 0x01;  // checksum low
    expected[2] = 0x00;  // checksum high
    expected[3] = 0x01;
    EXPECT_EQ(written[0], expected);

    // The largest possible sum still fits in 16 bits.
    Report full;
    full.fill(0xFF);
    // Only bytes 3 to 63 count: 61 bytes of 0xFF sum to 15555, well below 65535.
    EXPECT_EQ(ReportChecksum(full), 61 * 255);
}

TEST_F(ChannelTest, RequestsArePaddedOrCutToOneReport) {
    OpenCable();
    Bytes reply(64);
    size_t bytesRead = 0;
    struct Case {
        size_t length;
        size_t expectedNonZeroTail;  // bytes from the request that reach the wire
    };
    // A zero-length request gives an all-zero report, 5 bytes are padded with zeros, and 70 bytes
    // are cut to the first 64.
    for (Case c : {Case{0, 0}, Case{5, 5}, Case{70, 64}}) {
        wired.ClearRecords();
        Bytes request(c.length, 0x11);
        // Transact writes the request as given, with no report ID or checksum filled in, as the
        // 0x11 left in bytes 0 to 2 shows.
        channel.Transact(request, reply, bytesRead);
        auto written = wired.Written();
        ASSERT_EQ(written.size(), 1u) << c.length;
        ASSERT_EQ(written[0].size(), 64u) << c.length;
        Bytes expected(64, 0);
        std::fill_n(expected.begin(), c.expectedNonZeroTail, 0x11);
        EXPECT_EQ(written[0], expected) << c.length;
    }
}

TEST_F(ChannelTest, AttachedLinkSelectsHandleChunkAndTimeouts) {
    EXPECT_EQ(channel.ChunkSize(), 24u);  // before any link
    EXPECT_FALSE(channel.IsReceiverMode());
    EXPECT_FALSE(channel.IsOpen());

    struct Case {
        Link link;
        bool receiver;
        size_t chunk;
        int timeoutMs;
    };
    // Attaching the other link switches the channel over.
    for (Case c : {Case{Link::Cable, false, 56, 1000}, Case{Link::Receiver, true, 24, 5000},
                   Case{Link::Cable, false, 56, 1000}}) {
        // The cable uses 56-byte chunks and 1000 ms timeouts, the receiver 24-byte chunks and 5000
        // ms; the third case switches back to the cable.
        const bool toReceiver = c.link == Link::Receiver;
        ASSERT_TRUE(channel.Attach(c.link, toReceiver ? kReceiverPath : kWiredPath));
        EXPECT_TRUE(channel.IsOpen());
        EXPECT_EQ(channel.IsReceiverMode(), c.receiver) << c.receiver;
        EXPECT_EQ(channel.ChunkSize(), c.chunk) << c.receiver;
        wired.ClearRecords();
        receiver.ClearRecords();
        ASSERT_EQ(channel.BeginConfig(), RESULT_OK) << c.receiver;
        ScriptedHidDevice& used = c.receiver ? receiver : wired;
        ScriptedHidDevice& idle = c.receiver ? wired : receiver;
        // One exchange is exactly one write and one read on the active handle, each using that
        // link's timeout.
        EXPECT_EQ(used.WriteTimeouts(), std::vector<int>{c.timeoutMs}) << c.receiver;
        EXPECT_EQ(used.ReadTimeouts(), std::vector<int>{c.timeoutMs}) << c.receiver;
        EXPECT_TRUE(idle.Written().empty()) << c.receiver;
    }
}

TEST_F(ChannelTest, AFailedAttachOrADetachLeavesTheChannelClosed) {
    OpenCable();
    // A failed attach closes the channel even though the cable was open before it.
    EXPECT_FALSE(channel.Attach(Link::Receiver, "scripted:nothing-here"));
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.BeginConfig(), RESULT_CLOSED);

    OpenCable();
    channel.Detach();
    EXPECT_FALSE(channel.IsOpen());
    // Detach closes the wired handle itself as well, not only the channel.
    EXPECT_FALSE(channel.WiredHandle().IsOpen());
    EXPECT_EQ(channel.BeginConfig(), RESULT_CLOSED);
    EXPECT_TRUE(wired.Written().empty());
}

TEST_F(ChannelTest, BlockSizeAcceptsAtMost512) {
    EXPECT_EQ(channel.BlockSize(), 512);
    EXPECT_TRUE(channel.SetBlockSize(312));
    // 513 is refused and leaves the previous 312 in place.
    EXPECT_FALSE(channel.SetBlockSize(513));
    EXPECT_EQ(channel.BlockSize(), 312);
    EXPECT_TRUE(channel.SetBlockSize(512));
    EXPECT_EQ(channel.BlockSize(), 512);
}

TEST_F(ChannelTest, ClosedChannelSendsNothingAndTracesNothing) {
    test::DebugLogCapture log;
    // Before any attach, every command returns RESULT_CLOSED.
    EXPECT_EQ(channel.BeginConfig(), RESULT_CLOSED);
    DeviceInfo info{};
    EXPECT_EQ(channel.ReadInfo(info), RESULT_CLOSED);

    OpenCable();
    // With the handle still open but the channel marked closed, commands still send nothing.
    channel.SetOpen(false);
    EXPECT_EQ(channel.WriteMacros(Counting(100)), RESULT_CLOSED);
    EXPECT_EQ(channel.StreamLight(Counting(100)), RESULT_CLOSED);
    log.Stop();
    EXPECT_TRUE(wired.Written().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ChannelTest, TraceShowsRequestAndReplyInTwoLinesOf32) {
    OpenCable();
    test::DebugLogCapture log;
    wiredFirmware.SetMemory(CMD_READ_STATUS, Counting(6, 0xA0));
    std::array<uint8_t, 6> status{};
    ASSERT_EQ(channel.ReadStatus(status, 0), RESULT_OK);
    log.Stop();
    // Each report is traced as a label line followed by two lines of 32 bytes in hex, grouped in
    // fours.
    const std::vector<std::string> lines = log.Lines();

    const std::string zeros32 =
        "00 00 00 00   00 00 00 00   00 00 00 00   00 00 00 00  "
        "00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00";
    // The request checksum 0x20 is the command 0x1a plus the length 0x06; the reply's six bytes a0
    // to a5 sit at offsets 8 to 13.
    std::vector<std::string> expected = {
        "命令",
        "04 20 00 1a   06 00 00 00   00 00 00 00   00 00 00 00  "
        "00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00",
        zeros32,
        "返回",
        "04 00 00 1a   06 00 00 00   a0 a1 a2 a3   a4 a5 00 00  "
        "00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00",
        zeros32,
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(ChannelTest, ForeignReportIsSkippedOnce) {
    OpenCable();
    // A notification already waiting when the command goes out.
    wired.QueueInput(Reply(0x40));
    // One foreign report ahead of the reply is read and skipped, which leaves the queue empty.
    EXPECT_EQ(channel.BeginConfig(), RESULT_OK);
    EXPECT_EQ(wired.PendingInput(), 0u);

    // Two foreign reports: the request got no answer, and the foreign bytes are not data.
    wired.QueueInput(Reply(0x40));
    wired.QueueInput(Reply(0x41));
    EXPECT_EQ(channel.BeginConfig(), RESULT_CLOSED);
    // The first exchange read the notification and then its reply; the second read both foreign
    // reports and gave up.
    EXPECT_EQ(wired.ReadTimeouts().size(), 4u);  // two reads per exchange, no more

    // The late reply is still queued; the next exchange of the same command takes it.
    EXPECT_EQ(channel.BeginConfig(), RESULT_OK);
}

TEST_F(ChannelTest, LinkReportMeansNoLinkOnlyThroughTheReceiver) {
    OpenReceiver();
    receiverFirmware.SetReplyCommand(CMD_LINK_QUERY);
    // Through the receiver, a reply that carries the link-query command instead of the request's
    // command means no link.
    EXPECT_EQ(channel.BeginConfig(), RESULT_NO_LINK);
    // The link query itself is answered with 0xAA: that is its reply.
    EXPECT_TRUE(channel.QueryLink());
    receiverFirmware.SetReplyCommand(0);

    OpenCable();
    wired.QueueInput(Reply(CMD_LINK_QUERY));
    EXPECT_EQ(channel.BeginConfig(), RESULT_OK);  // on the cable 0xAA is just a foreign report
}

TEST_F(ChannelTest, DeviceStatusFailuresAreReported) {
    OpenCable();
    // Statuses are set per request in order: 0xFF, then 0xFE, then 0x01 for the third BeginConfig.
    wiredFirmware.SetStatusOfRequest(0, 0xFF);
    wiredFirmware.SetStatusOfRequest(1, 0xFE);
    wiredFirmware.SetStatusOfRequest(2, 0x01);  // any other status is success
    EXPECT_EQ(channel.BeginConfig(), RESULT_DEVICE_ERROR_FF);
    EXPECT_EQ(channel.BeginConfig(), RESULT_DEVICE_ERROR_FE);
    EXPECT_EQ(channel.BeginConfig(), RESULT_OK);
}

TEST_F(ChannelTest, MissingReplyTimesOutAsClosedAndChannelRecovers) {
    OpenReceiver();
    receiverFirmware.SetAnswering(false);
    // A missing reply returns RESULT_CLOSED, the same code as a closed channel.
    EXPECT_EQ(channel.BeginConfig(), RESULT_CLOSED);
    EXPECT_EQ(receiver.ReadTimeouts(), std::vector<int>{5000});  // a failed read is not retried
    // The in-progress flag is cleared after the failure, so later light frames are not dropped
    // because of it.
    EXPECT_FALSE(channel.ExchangeInProgress());

    receiverFirmware.SetAnswering(true);
    EXPECT_EQ(channel.BeginConfig(), RESULT_OK);
}

// Faults of the handle itself: the channel reports them and is usable once the handle is.
class FailingChannelTest : public ChannelFixture {
protected:
    // Registers a path whose opened handle wraps a fresh handle of the scripted cable device,
    // letting the given number of transfers through before failing the chosen kind with the given
    // result; the wrapper is kept so a test can change the count later.
    void OpenFailing(size_t transfers, hid::TransferResult failure, FailingTransfer which) {
        backend.Add("scripted:failing#vid_320f&pid_1000&mi_01", [&, transfers, failure, which] {
            failing =
                std::make_shared<FailingHidDevice>(wired.OpenHandle(), transfers, failure, which);
            return failing;
        });
        ASSERT_TRUE(channel.Attach(Link::Cable, "scripted:failing#vid_320f&pid_1000&mi_01"));
    }
    std::shared_ptr<FailingHidDevice> failing;
};

TEST_F(FailingChannelTest, WriteFailureStopsBeforeReading) {
    OpenFailing(0, hid::TransferResult::TimedOut, FailingTransfer::Writes);
    EXPECT_EQ(channel.BeginConfig(), RESULT_WRITE_FAILED);
    // No read follows a failed write.
    EXPECT_TRUE(wired.ReadTimeouts().empty());
    EXPECT_FALSE(channel.ExchangeInProgress());
    // Once failures stop, the same handle works again without reattaching.
    failing->SetTransfersBeforeFailure(FailingHidDevice::kNever);
    EXPECT_EQ(channel.BeginConfig(), RESULT_OK);
}

TEST_F(FailingChannelTest, UnplugMidTransferStopsAtThatChunk) {
    // Three chunks pass (write + read each), then the device is gone.
    OpenFailing(6, hid::TransferResult::Failed, FailingTransfer::Any);
    // 400 bytes make eight 56-byte cable chunks; the fourth chunk's write fails and never reaches
    // the device.
    EXPECT_EQ(channel.WriteMacros(Counting(400)), RESULT_WRITE_FAILED);
    EXPECT_EQ(wired.Written().size(), 3u);
    failing->SetTransfersBeforeFailure(FailingHidDevice::kNever);
    EXPECT_EQ(channel.WriteMacros(Counting(100)), RESULT_OK);

    failing->SetTransfersBeforeFailure(1);  // the write passes, the read fails
    // A failed read returns RESULT_CLOSED, unlike a failed write.
    EXPECT_EQ(channel.EndConfig(), RESULT_CLOSED);
    failing->SetTransfersBeforeFailure(FailingHidDevice::kNever);
    EXPECT_EQ(channel.EndConfig(), RESULT_OK);
}

TEST_F(ChannelTest, ChunkedWriteSplitsByTransportAndCarriesTheTail) {
    const Bytes data = Counting(100);
    struct Case {
        bool receiver;
        std::vector<size_t> lengths;
        std::vector<uint16_t> addresses;
    };
    for (Case c :
         {Case{false, {56, 44}, {0, 56}}, Case{true, {24, 24, 24, 24, 4}, {0, 24, 48, 72, 96}}}) {
        if (c.receiver) {
            OpenReceiver();
        } else {
            OpenCable();
        }
        ScriptedHidDevice& device = c.receiver ? receiver : wired;
        device.ClearRecords();
        ASSERT_EQ(channel.WriteSettings(data, 0), RESULT_OK);
        auto written = device.Written();
        ASSERT_EQ(written.size(), c.lengths.size());
        // The first chunk is always full, so its length is the link's chunk size.
        size_t chunk = c.lengths[0];
        for (size_t i = 0; i < written.size(); ++i) {
            const Bytes& packet = written[i];
            EXPECT_EQ(packet[3], CMD_WRITE_SETTINGS);
            EXPECT_EQ(packet[4], c.lengths[i]);
            EXPECT_EQ(Address(packet), c.addresses[i]);
            EXPECT_EQ(packet[7], 0);
            EXPECT_TRUE(std::equal(packet.begin() + 8, packet.begin() + 8 + c.lengths[i],
                                   data.begin() + c.addresses[i]));
            // The checksum covers all of bytes 3 to 63, including the stale tail bytes.
            EXPECT_EQ(SentChecksum(packet), SumOf3To63(packet)) << i;
        }
        // The short last chunk still carries the previous chunk's bytes after its own.
        const Bytes& last = written.back();
        const Bytes& before = written[written.size() - 2];
        size_t own = c.lengths.back();
        // On the cable, bytes 52 to 63 of the last packet repeat the first packet's, which hold
        // data values 45 to 56; through the receiver, bytes 12 to 31 repeat the fourth packet's.
        EXPECT_TRUE(
            std::equal(last.begin() + 8 + own, last.begin() + 8 + chunk, before.begin() + 8 + own));
        // Counting(100) holds no zero, so a nonzero byte here rules out a cleared tail.
        EXPECT_NE(last[8 + own], 0);
    }
}

TEST_F(ChannelTest, EmptyTransferSendsNothing) {
    OpenCable();
    // Empty transfers succeed without writing a packet.
    EXPECT_EQ(channel.WriteMacros({}), RESULT_OK);
    EXPECT_EQ(channel.ReadSettings({}, 0), RESULT_OK);
    EXPECT_EQ(channel.StreamLight({}), RESULT_OK);
    EXPECT_TRUE(wired.Written().empty());
}

TEST_F(ChannelTest, ChunkedWriteStopsAtAFailedStatus) {
    OpenCable();
    for (uint8_t status : {uint8_t{0xFF}, uint8_t{0xFE}}) {
        wired.ClearRecords();
        wiredFirmware.SetStatusOfRequest(1, status);
        int expected = status == 0xFF ? RESULT_DEVICE_ERROR_FF : RESULT_DEVICE_ERROR_FE;
        // 200 bytes make four cable chunks (56, 56, 56, 32); a failing status on request 1 ends
        // the transfer after the second chunk.
        EXPECT_EQ(channel.WriteMacros(Counting(200)), expected);
        EXPECT_EQ(wired.Written().size(), 2u);  // of four chunks
    }
}

}  // namespace
}  // namespace vestra::test
