// SPDX-License-Identifier: GPL-2.0-or-later
// `update check`: asks the update server about this program and the connected devices.
#include <iomanip>
#include <iostream>
#include <map>

#include "cli/CommandTable.h"

#ifdef VESTRA_UPDATE_CHECK
#include "hid/DiscoveryPass.h"
#include "hid/HidInterface.h"
#include "hid/InterfaceSlots.h"
#include "platform/Paths.h"
#include "update/UpdateCheck.h"
#endif

namespace vestra::cli {

#ifdef VESTRA_UPDATE_CHECK

namespace {

using update::UpdateRow;
using update::UpdateStatus;

// The firmware version of each product connected by cable: its interface's release number.
std::map<hid::DeviceKind, int> FirmwareVersions() {
    std::map<hid::DeviceKind, int> versions;
    hid::InterfaceSlots slots;
    hid::HidInterface probe;
    // Runs one discovery pass over fresh slots and probe; only the slots that pass claims are
    // looked at below.
    const hid::DiscoveryResult result = hid::RunDiscoveryPass(slots, probe);
    for (size_t slot : result.claimed) {
        const hid::InterfaceEntry& entry = slots.At(slot);
        const std::optional<hid::DeviceKind> kind = hid::KindOf(entry.productCode);
        // Unknown products, receivers and every interface other than the configuration one are
        // skipped; if two claimed interfaces have the same kind, the later one's number overwrites
        // the earlier.
        if (!kind || hid::IsReceiver(entry.productCode) ||
            entry.role != hid::InterfaceRole::Configuration) {
            continue;
        }
        hid::HidInterface device;
        // The device is opened read-only in shared mode; a failed open leaves its kind out of the
        // map, which the lambda in RunUpdate turns into 0.
        if (device.Open(entry.devicePath, hid::HidAccess::Read, hid::HidSharing::Shared)) {
            versions[*kind] = device.VersionNumber();
        }
    }
    return versions;
}

// Keeps what the check reports last; the command reads it after the check has run.
class CheckResult : public update::UpdateCheckObserver {
public:
    // Each call replaces what was kept before, so only the last rows and the last status reported
    // survive.
    void OnRows(const std::vector<UpdateRow>& rows) override { m_rows = rows; }
    void OnStatus(UpdateStatus status) override { m_status = status; }

    const std::vector<UpdateRow>& Rows() const { return m_rows; }
    UpdateStatus Status() const { return m_status; }

private:
    std::vector<UpdateRow> m_rows;
    // Stays Checking if the check never calls OnStatus, and that is then what the output shows.
    UpdateStatus m_status = UpdateStatus::Checking;
};

// The status and each row's state are written both as the enum's integer and as its English text.
Json::Value ResultJson(const CheckResult& result) {
    Json::Value root(Json::objectValue);
    root["status"] = static_cast<int>(result.Status());
    root["statusText"] = std::string(update::StatusEnglish(result.Status()));
    // The rows key is always present, as an empty array when the check reported no rows.
    Json::Value& rows = root["rows"] = Json::Value(Json::arrayValue);
    for (const UpdateRow& row : result.Rows()) {
        Json::Value item(Json::objectValue);
        item["name"] = row.name;
        item["installed"] = row.oldRev;
        item["available"] = row.newRev;
        item["state"] = static_cast<int>(row.state);
        item["stateText"] = std::string(update::StateEnglish(row.state));
        item["download"] = row.downloadAddress;
        rows.append(item);
    }
    return root;
}

// Columns are left-aligned and padded with setw, which never cuts a longer value, so a name over 8
// characters pushes the later columns to the right.
void PrintTable(const CheckResult& result) {
    std::cout << std::left << std::setw(8) << "name" << std::setw(12) << "installed"
              << std::setw(12) << "available"
              << "state\n";
    for (const UpdateRow& row : result.Rows()) {
        std::cout << std::setw(8) << row.name << std::setw(12) << row.oldRev << std::setw(12)
                  << row.newRev << static_cast<int>(row.state) << ' '
                  << update::StateEnglish(row.state) << '\n';
    }
    std::cout << update::StatusEnglish(result.Status()) << '\n';
}

}  // namespace

// Exits 0 when the server answered (or there was nothing to ask), 1 when no request got
// through.
int RunUpdate(CliContext& context) {
    // Only the check subcommand is accepted; anything else prints the usage and exits with 2.
    if (context.args[0] != "check") {
        context.PrintUsage();
        return 2;
    }
    const std::map<hid::DeviceKind, int> versions = FirmwareVersions();
    // A kind with no cable-connected configuration interface is reported to the check as version
    // 0.
    const auto firmwareVersion = [&versions](hid::DeviceKind kind) {
        const auto found = versions.find(kind);
        return found == versions.end() ? 0 : found->second;
    };
    const update::UpdateServer server = update::UpdateServer::Configured();
    update::UpdateCheck check(update::UpdateCheck::ListToCheck(firmwareVersion), server,
                              Paths::DataFolder());
    CheckResult result;
    // Run reports to result through the observer calls, and result is read only after Run returns.
    check.Run(result);
    if (context.options.json) {
        context.PrintJson(ResultJson(result));
    } else {
        PrintTable(result);
    }
    // NoInfo with rows means there was something to ask and no answer came; NoInfo with no rows
    // means nothing was asked, which exits 0.
    const bool unreachable = result.Status() == UpdateStatus::NoInfo && !result.Rows().empty();
    if (unreachable)
        context.PrintError("the update server " + server.baseAddress + " did not answer");
    return unreachable ? 1 : 0;
}

#else

int RunUpdate(CliContext& context) {
    context.PrintError("built without update check");
    return 1;
}

#endif

}  // namespace vestra::cli
