// SPDX-License-Identifier: GPL-2.0-or-later
#include "hid/HidrawNode.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

namespace vestra::hid {
namespace fs = std::filesystem;

namespace {

// Report descriptors are at most 4096 bytes; anything much longer is not a descriptor.
constexpr size_t kMaxDescriptorFile = 65536;

// The whole file is read as bytes; nullopt only when it cannot be opened, so an empty file gives
// an empty string.
std::optional<std::string> ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only trailing newlines and spaces are stripped; the rest must be hexadecimal digits alone. For
// example "0103\n" gives 259, while "0x1A" stops at the 'x' and gives nullopt, as does a value
// above 32 bits.
std::optional<uint32_t> ParseHex(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// A missing file and an unparsable one both give nullopt, so callers cannot tell them apart.
std::optional<uint32_t> ReadHexFile(const fs::path& file) {
    std::optional<std::string> text = ReadText(file);
    return text ? ParseHex(*text) : std::nullopt;
}

// HID_ID=<bus>:<vendor>:<product>, each in hexadecimal (0003:0000320F:00001000).
bool ParseHidId(const std::string& uevent, HidAttributes& attributes) {
    std::istringstream lines(uevent);
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 is a prefix test: it only matches "HID_ID=" at the start of the
        // line.
        if (line.rfind("HID_ID=", 0) != 0) continue;
        std::string_view id = std::string_view(line).substr(7);
        size_t first = id.find(':');
        // The bus field before the first colon is skipped; a line with fewer than two colons ends
        // the search as a failure rather than trying later lines.
        size_t second = id.find(':', first + 1);
        if (first == std::string_view::npos || second == std::string_view::npos) return false;
        std::optional<uint32_t> vendor = ParseHex(id.substr(first + 1, second - first - 1));
        std::optional<uint32_t> product = ParseHex(id.substr(second + 1));
        if (!vendor || !product) return false;
        // The text fields are 32-bit; the casts keep the low 16 bits, so 0000320F becomes 0x320F.
        attributes.vendorId = static_cast<uint16_t>(*vendor);
        attributes.productId = static_cast<uint16_t>(*product);
        return true;
    }
    // No HID_ID line at all means the node has no identity, and Read gives nullopt.
    return false;
}

}  // namespace

std::optional<HidrawNode> HidrawNode::Read(const fs::path& sysfsRoot, const std::string& name) {
    std::error_code error;
    // class/hidraw/<name>/device leads to the HID device; its parent is the USB interface,
    // whose parent is the USB device.
    const fs::path hidDevice =
        fs::canonical(sysfsRoot / "class" / "hidraw" / name / "device", error);
    // canonical resolves the class symlinks, so the parent_path steps below walk the real device
    // tree; a node that is gone fails here with an error and gives nullopt.
    if (error) return std::nullopt;

    HidrawNode node;
    node.name = name;
    std::optional<std::string> uevent = ReadText(hidDevice / "uevent");
    if (!uevent || !ParseHidId(*uevent, node.attributes)) return std::nullopt;

    std::ifstream descriptor(hidDevice / "report_descriptor", std::ios::binary);
    if (!descriptor) return std::nullopt;
    char chunk[4096];
    // A short final block makes read fail while gcount still holds its bytes, so the loop keeps
    // them; the pass after it reads 0 bytes and ends.
    while (descriptor.read(chunk, sizeof chunk) || descriptor.gcount() > 0) {
        node.reportDescriptor.insert(node.reportDescriptor.end(), chunk,
                                     chunk + descriptor.gcount());
        // Checked after each chunk, so a too-long file is abandoned at most one chunk past the
        // limit.
        if (node.reportDescriptor.size() > kMaxDescriptorFile) return std::nullopt;
    }

    const fs::path usbInterface = hidDevice.parent_path();
    // Without these files (a node not on USB) interfaceNumber stays -1 and versionNumber is left
    // as it was; the sysfs values are hexadecimal text such as "01".
    if (std::optional<uint32_t> number = ReadHexFile(usbInterface / "bInterfaceNumber")) {
        node.interfaceNumber = static_cast<int>(*number & 0xFF);
    }
    if (std::optional<uint32_t> release = ReadHexFile(usbInterface.parent_path() / "bcdDevice")) {
        node.attributes.versionNumber = static_cast<uint16_t>(*release);
    }
    return node;
}

}  // namespace vestra::hid
