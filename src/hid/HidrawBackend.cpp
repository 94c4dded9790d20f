// SPDX-License-Identifier: GPL-2.0-or-later
#include "hid/HidrawBackend.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>

#include "hid/HidInterface.h"
#include "hid/HidrawDevice.h"
#include "hid/HidrawNode.h"
#include "hid/ReportDescriptorParser.h"
#include "hid/UdevHotplugMonitor.h"
#include "platform/DebugLog.h"

namespace vestra::hid {
namespace fs = std::filesystem;

namespace {

// Bit values for access and sharing. A read-write request holds both bits, 3.
constexpr unsigned kRead = 1;
constexpr unsigned kWrite = 2;

unsigned AccessBits(HidAccess access) {
    switch (access) {
        case HidAccess::Read:
            return kRead;
        case HidAccess::Write:
            return kWrite;
        case HidAccess::ReadWrite:
            return kRead | kWrite;
    }
    return 0;
}

// An exclusive handle shares read access only, a shared one read and write.
unsigned ShareBits(HidSharing sharing) {
    return sharing == HidSharing::Exclusive ? kRead : kRead | kWrite;
}

// Read-write requests open the node with O_RDWR.
int OpenFlags(HidAccess access) {
    switch (access) {
        case HidAccess::Read:
            return O_RDONLY;
        case HidAccess::Write:
            return O_WRONLY;
        case HidAccess::ReadWrite:
            return O_RDWR;
    }
    return O_RDONLY;
}

// hidraw<N>, with N decimal; the number orders the listing.
int NodeNumber(const std::string& name) {
    // Accepts "hidraw" followed by 1 to 6 characters, each a decimal digit, so the number cannot
    // overflow an int. "hidraw12" gives 12, while "hidraw" and "hidrawX" give -1.
    if (name.rfind("hidraw", 0) != 0 || name.size() == 6 || name.size() > 12) return -1;
    int number = 0;
    for (char c : name.substr(6)) {
        if (c < '0' || c > '9') return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

}  // namespace

// The handles this backend has open, per path, with the access they hold and share, so that
// an open that conflicts with them is refused the way a share mode refuses it.
class HidrawBackend::ShareTable {
public:
    struct Handle {
        unsigned access;
        unsigned share;
    };

    bool Acquire(const std::string& path, Handle handle, uint64_t& id) {
        std::lock_guard lock(m_mutex);
        for (const auto& [key, held] : m_handles) {
            if (key.first != path) continue;
            // Refused when the new handle wants access a held one does not share, or a held one
            // has access the new one does not share. With a held exclusive read (access 1, share
            // 1), a new shared read (access 1, share 3) passes, but a write (access 2) fails
            // because 2 & ~1 = 2.
            if ((handle.access & ~held.share) || (held.access & ~handle.share)) return false;
        }
        // A fresh id per handle lets one path be held several times and each handle be released on
        // its own.
        id = ++m_lastId;
        m_handles.emplace(std::pair{path, id}, handle);
        return true;
    }
    void Release(const std::string& path, uint64_t id) {
        std::lock_guard lock(m_mutex);
        m_handles.erase({path, id});
    }

private:
    std::mutex m_mutex;
    std::map<std::pair<std::string, uint64_t>, Handle> m_handles;
    uint64_t m_lastId = 0;
};

HidrawBackend::HidrawBackend(fs::path sysfsRoot, fs::path devRoot)
    : m_sysfsRoot(std::move(sysfsRoot)),
      // Without a trailing separator, so that a node's parent compares equal to it.
      m_devRoot((devRoot / "node").parent_path()),
      m_opener([](const std::string& node, int flags) {
          // O_CLOEXEC keeps the descriptor out of child processes, and O_NONBLOCK makes reads on
          // it return rather than block.
          return ::open(node.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
      }),
      m_shares(std::make_shared<ShareTable>()) {}

HidrawBackend::~HidrawBackend() = default;

void HidrawBackend::SetNodeOpener(NodeOpener opener) {
    m_opener = std::move(opener);
}

std::string HidrawBackend::DevicePath(const std::string& node, const HidAttributes& attributes,
                                      int interfaceNumber, int collectionNumber) {
    // The identity part is at most 30 characters. Node "/dev/hidraw3" with vid 0x1234, pid 0x5678,
    // interface 2 and collection 2 gives "/dev/hidraw3#vid_1234&pid_5678&mi_02&col02".
    char identity[64];
    int n = std::snprintf(identity, sizeof identity, "#vid_%04x&pid_%04x", attributes.vendorId,
                          attributes.productId);
    // A negative interface number leaves out "&mi_", and collection 0 leaves out "&col".
    if (interfaceNumber >= 0) {
        n += std::snprintf(identity + n, sizeof identity - n, "&mi_%02x", interfaceNumber);
    }
    if (collectionNumber > 0) {
        std::snprintf(identity + n, sizeof identity - n, "&col%02x", collectionNumber);
    }
    return node + identity;
}

bool HidrawBackend::Enumerate(std::vector<std::string>& paths) {
    paths.clear();
    const fs::path classDir = m_sysfsRoot / "class" / "hidraw";
    std::error_code error;
    // Without the hidraw class there are no HID interfaces, which is not a failure.
    if (!fs::exists(classDir, error)) return true;

    std::vector<std::pair<int, std::string>> names;
    // The listing stops at the first error, which then fails the whole enumeration.
    for (fs::directory_iterator it(classDir, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        if (int number = NodeNumber(name); number >= 0) names.emplace_back(number, name);
    }
    if (error) {
        DebugLog::Printf("hidraw: cannot list %s: %s", classDir.c_str(), error.message().c_str());
        return false;
    }
    // Numeric sort puts hidraw2 before hidraw10, which plain name order would reverse.
    std::sort(names.begin(), names.end());

    for (const auto& [number, name] : names) {
        std::optional<HidrawNode> node = HidrawNode::Read(m_sysfsRoot, name);
        if (!node) continue;  // unplugged while listing
        std::vector<ParsedDescriptor> collections;
        DescriptorError parse = ReportDescriptorParser::Parse(node->reportDescriptor, collections);
        if (parse != DescriptorError::None) {
            DebugLog::Printf("hidraw: %s skipped, report descriptor refused: %s", name.c_str(),
                             DescriptorErrorText(parse));
            continue;
        }
        const std::string nodePath = (m_devRoot / name).string();
        const int count = static_cast<int>(collections.size());
        for (int i = 0; i < count; ++i) {
            // A single-collection node gets no "&col"; collections of other nodes are numbered
            // from 01.
            paths.push_back(DevicePath(nodePath, node->attributes, node->interfaceNumber,
                                       count == 1 ? 0 : i + 1));
        }
    }
    return true;
}

std::shared_ptr<HidDevice> HidrawBackend::Open(const std::string& path, HidAccess access,
                                               HidSharing sharing) {
    // The text before '#' is the node path; the part after it is the identity that Enumerate
    // appended.
    const size_t hash = path.find('#');
    if (hash == std::string::npos) return nullptr;
    const fs::path nodePath = path.substr(0, hash);
    const std::string name = nodePath.filename().string();
    // Only nodes of the device folder, by the names Enumerate gives them.
    if (nodePath.parent_path() != m_devRoot || NodeNumber(name) < 0) return nullptr;

    std::optional<HidrawNode> node = HidrawNode::Read(m_sysfsRoot, name);
    if (!node) return nullptr;
    // A node number is reused by the next device plugged in; the identity must still match.
    if (ParseVid(path) != node->attributes.vendorId ||
        ParsePid(path) != node->attributes.productId ||
        (node->interfaceNumber >= 0 && ParseInterface(path) != node->interfaceNumber)) {
        DebugLog::Printf("hidraw: %s now holds another device", name.c_str());
        return nullptr;
    }
    std::vector<ParsedDescriptor> collections;
    if (ReportDescriptorParser::Parse(node->reportDescriptor, collections) !=
        DescriptorError::None) {
        return nullptr;
    }
    const int collection = ParseCollection(path);
    // A missing "&col" is valid only for a single-collection node, which in turn must not carry
    // one. For two collections, "&col02" picks index 1, while no "&col" or "&col03" is refused.
    if ((collection == 0) != (collections.size() == 1) ||
        collection > static_cast<int>(collections.size())) {
        return nullptr;
    }
    const int index = collection == 0 ? 0 : collection - 1;

    HidrawDevice::Identity identity;
    identity.attributes = node->attributes;
    identity.reportDescriptor = std::move(node->reportDescriptor);
    identity.collectionIndex = index;
    identity.usesReportIds = collections[index].UsesReportIds();
    // This records, for each of the 256 report ids, whether the chosen collection has an input
    // report with that id.
    for (unsigned id = 0; id < 256; ++id) {
        identity.inputReportIds[id] =
            collections[index].ReportLength(ReportType::Input, static_cast<uint8_t>(id)) != 0;
    }

    uint64_t shareId = 0;
    // The share check comes before the node is opened, so a conflicting request never touches the
    // node. If the open then fails, the entry is removed again.
    if (!m_shares->Acquire(path, {AccessBits(access), ShareBits(sharing)}, shareId)) {
        DebugLog::Printf("hidraw: %s is in use", path.c_str());
        return nullptr;
    }
    const int fd = m_opener(nodePath.string(), OpenFlags(access));
    if (fd < 0) {
        DebugLog::Printf("hidraw: cannot open %s: %s", nodePath.c_str(), std::strerror(errno));
        m_shares->Release(path, shareId);
        return nullptr;
    }
    // HidrawDevice gets a callback that removes this handle's entry from the share table. The
    // callback holds its own copy of the table pointer.
    return std::make_shared<HidrawDevice>(
        fd, std::move(identity),
        [shares = m_shares, path, shareId] { shares->Release(path, shareId); });
}

std::unique_ptr<HotplugMonitor> HidrawBackend::CreateMonitor() {
    // Only the real /sys root gets a udev monitor. Any other root returns null, so the caller
    // falls back to enumerating again.
    if (m_sysfsRoot != "/sys") return nullptr;
    return UdevHotplugMonitor::Create();
}

}  // namespace vestra::hid
