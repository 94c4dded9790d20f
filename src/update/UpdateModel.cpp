// SPDX-License-Identifier: GPL-2.0-or-later
#include "update/UpdateModel.h"

#include <array>
#include <string>

#include "platform/Version.h"

namespace vestra::update {

namespace {

// The brand word the update server knows our products by, the same in every row.
constexpr const char* kBrand = "VSTRA";

// Built once by UpdateModels; each product row starts with an empty versionText and only the
// application row carries one, "V" followed by kVersion. BuildUpdateList tells the rows apart by
// product, so the application row must keep std::nullopt there.
std::array<UpdateModelRow, kUpdateModelRowCount> MakeRows() {
    return {{
        {1, 1, 0, kBrand, "VM2224C1", "VMS", "VMS", "", DeviceKind::Mouse},
        {1, 1, 0, kBrand, "VK1000C1", "VKB", "VKB", "", DeviceKind::Keyboard},
        {2, 1, 0, kBrand, "VP1004C1", "VPD", "VPD", "", DeviceKind::MousePad},
        {0, 1, 0, kBrand, "ALL", "VESTRA_APP", "AP", "V" + std::string(kVersion), std::nullopt},
    }};
}

}  // namespace

std::span<const UpdateModelRow, kUpdateModelRowCount> UpdateModels() {
    // A function-local static, so MakeRows runs on the first call only and the returned span stays
    // valid for the rest of the program.
    static const std::array<UpdateModelRow, kUpdateModelRowCount> kRows = MakeRows();
    return kRows;
}

std::vector<UpdateModelRow> BuildUpdateList(const FirmwareVersionProvider& firmwareVersion,
                                            int applicationVersion) {
    const auto rows = UpdateModels();
    std::vector<UpdateModelRow> list(rows.begin(), rows.end());
    for (UpdateModelRow& row : list) {
        if (row.product) {
            // An empty provider leaves every product row at 0, the value that means unknown.
            row.version = firmwareVersion ? firmwareVersion(*row.product) : 0;
        } else {
            row.version = applicationVersion;
        }
    }
    return list;
}

}  // namespace vestra::update
