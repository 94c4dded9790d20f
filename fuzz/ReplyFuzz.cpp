// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes what the device objects make of their devices' replies. The input is the stream of
// reply payloads: every command a device object sends is answered with its own header echoed
// (so the channel takes the reply as the answer) and the next bytes of the input as the rest,
// or, when a selector byte says so, with a report of another command. Each device kind runs
// its read paths (key tables, settings, power) on that stream; nothing may crash or hang.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "device/model/CHalvorinHS6533Device.h"
#include "device/model/CHalvorinKeyboardDevice.h"
#include "device/model/CHalvorinMouseDevice.h"
#include "device/model/CHalvorinMousePadDevice.h"
#include "device/protocol/ProtocolConstants.h"
#include "emulator/ReportDescriptors.h"
#include "hid/HidBackend.h"

namespace {

using namespace vestra;
namespace fs = std::filesystem;

// The input as a stream of bytes shared by every handle; zeros once it is used up.
class ReplyStream {
public:
    void Reset(const uint8_t* data, size_t size) {
        m_data = data;
        m_size = size;
        m_position = 0;
    }
    bool Empty() const { return m_position >= m_size; }
    uint8_t Next() { return m_position < m_size ? m_data[m_position++] : 0; }

private:
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_position = 0;
};

ReplyStream g_stream;

// A product's configuration interface (its report descriptor is the emulator's) that answers
// every write from the stream.
class StreamDevice : public hid::HidDevice {
public:
    explicit StreamDevice(emulator::Product product) : m_product(product) {}
    hid::HidAttributes Attributes() const override { return {0x320F, 0x1000, 0x0100}; }
    std::vector<uint8_t> ReportDescriptor() const override {
        const std::span<const uint8_t> descriptor = emulator::ReportDescriptorOf(m_product);
        return {descriptor.begin(), descriptor.end()};
    }
    // The vendor collection is the fourth where there are several ("&col04").
    int CollectionIndex() const override {
        return emulator::CollectionCountOf(m_product) > 1 ? 3 : 0;
    }

    hid::TransferResult Read(std::span<uint8_t> buffer, size_t& bytesRead, int, int) override {
        bytesRead = 0;
        // An empty stream is a device that stopped answering.
        if (g_stream.Empty() || !m_pending) return hid::TransferResult::TimedOut;
        m_pending = false;
        std::fill(buffer.begin(), buffer.end(), 0);
        const size_t header = std::min(buffer.size(), protocol::kOffsetCommand + 1);
        std::copy_n(m_lastWrite.begin(), std::min(header, m_lastWrite.size()), buffer.begin());
        // One selector byte in eight makes the reply one to another command.
        if ((g_stream.Next() & 7) == 0 && buffer.size() > protocol::kOffsetCommand) {
            buffer[protocol::kOffsetCommand] = g_stream.Next();
        }
        for (size_t i = header; i < buffer.size(); ++i) buffer[i] = g_stream.Next();
        bytesRead = buffer.size();
        return hid::TransferResult::Ok;
    }
    hid::TransferResult Write(std::span<const uint8_t> report, size_t& bytesWritten, int,
                              int) override {
        m_lastWrite.assign(report.begin(), report.end());
        m_pending = true;
        bytesWritten = report.size();
        return hid::TransferResult::Ok;
    }
    bool SetOutputReport(std::span<const uint8_t> report) override {
        m_lastWrite.assign(report.begin(), report.end());
        m_pending = true;
        return true;
    }
    void Shutdown() override {}

private:
    emulator::Product m_product;
    std::vector<uint8_t> m_lastWrite;
    bool m_pending = false;
};

// Opens the product of the path it is given ("emu:<product>#...").
class StreamBackend : public hid::HidBackend {
public:
    bool Enumerate(std::vector<std::string>& paths) override {
        paths.clear();
        return true;
    }
    std::shared_ptr<hid::HidDevice> Open(const std::string& path, hid::HidAccess,
                                         hid::HidSharing) override {
        for (const auto& [prefix, product] : kProducts) {
            if (path.rfind(prefix, 0) == 0) return std::make_shared<StreamDevice>(product);
        }
        return nullptr;
    }

private:
    static constexpr std::pair<std::string_view, emulator::Product> kProducts[] = {
        {"emu:keyboard#", emulator::Product::Keyboard},
        {"emu:mouse#", emulator::Product::Mouse},
        {"emu:pad#", emulator::Product::Pad},
        {"emu:headset#", emulator::Product::Headset},
    };
};

StreamBackend g_backend;
std::string g_dataFolder;  // removed when the fuzzer exits

// The cable configuration interfaces as the emulator names them.
constexpr const char* kKeyboardPath = "emu:keyboard#vid_320f&pid_1000&mi_01&col04";
constexpr const char* kMousePath = "emu:mouse#vid_320f&pid_2224&mi_01&col04";
constexpr const char* kPadPath = "emu:pad#vid_320f&pid_1004&mi_01&col04";
constexpr const char* kHeadsetPath = "emu:headset#vid_0c76&pid_1630&mi_03";

void OpenCable(model::CHalvorinUSBDevice& device, const char* path) {
    if (!device.Channel().Attach(protocol::Link::Cable, path)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No profile is loaded (decoding the replies is what is fuzzed, and a profile of the
    // keyboard takes longer to read than all its replies), but the device objects may still
    // look into their data folder: one of the fuzzer's own.
    std::string folder = fs::is_directory("/dev/shm") ? "/dev/shm/vestra-reply-fuzz-XXXXXX"
                                                      : "/tmp/vestra-reply-fuzz-XXXXXX";
    if (!mkdtemp(folder.data())) abort();
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    g_dataFolder = folder;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_dataFolder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        g_stream.Reset(data, size);
        model::CHalvorinKeyboardDevice keyboard(g_backend);
        OpenCable(keyboard, kKeyboardPath);
        keyboard.ReadKeyTables();
        keyboard.ReadSettingsFromDevice();
        keyboard.ReadPowerStatus();
    }
    {
        g_stream.Reset(data, size);
        model::CHalvorinMouseDevice mouse(g_backend);
        OpenCable(mouse, kMousePath);
        mouse.ReadSettingsFromDevice();
        mouse.ReadPowerStatus();
    }
    {
        g_stream.Reset(data, size);
        model::CHalvorinMousePadDevice pad(g_backend);
        OpenCable(pad, kPadPath);
        pad.ReadSettingsFromDevice();
    }
    {
        g_stream.Reset(data, size);
        model::CHalvorinHS6533Device headset(g_backend);
        OpenCable(headset, kHeadsetPath);
        headset.ReadSettingsFromDevice();
        headset.ReadPowerStatus();
    }
    return 0;
}
