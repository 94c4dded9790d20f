// SPDX-License-Identifier: GPL-2.0-or-later
#include "profile/ProfileFolders.h"

#include <string>

#include "platform/Paths.h"

namespace vestra::profile {
namespace {

// Finds the kind's row by comparing its product code with the kind value; a kind with no row in
// DeviceKinds gives an empty name, which both functions below then use as the folder or file name.
std::string KindName(hid::DeviceKind kind) {
    for (const hid::DeviceKindRow& row : hid::DeviceKinds()) {
        if (row.productCode == static_cast<hid::ProductCode>(kind))
            return std::string(row.kindName);
    }
    return {};
}

}  // namespace

std::filesystem::path KindDataFolder(hid::DeviceKind kind) {
    return Paths::DataFolder() / KindName(kind);
}

// The empty check matters: an empty folder joined with the file name would give a bare relative
// "<kind>.Json", which would be read from the working directory.
std::filesystem::path KindDefaultProfile(hid::DeviceKind kind) {
    const std::filesystem::path shipped = Paths::ShippedFolder("DefaultData");
    if (shipped.empty()) return {};
    return shipped / (KindName(kind) + ".Json");
}

}  // namespace vestra::profile
