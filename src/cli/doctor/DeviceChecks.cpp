// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/doctor/DeviceChecks.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <system_error>

#include "cli/doctor/RuleChecks.h"

namespace vestra::doctor {
namespace fs = std::filesystem;

namespace {

// The headset's USB ids, matched against each node's attributes in CheckSoundCard.
constexpr uint16_t kHeadsetVendor = 0x0C76;
constexpr uint16_t kHeadsetProduct = 0x1630;
// What the window runs as; its own handles are expected.
constexpr const char* kWindowProgram = "vestra";

// machine.openNode replaces open(2) when set; the flags are read-write, non-blocking and
// close-on-exec.
int OpenNode(const DoctorMachine& machine, const std::string& node) {
    const int flags = O_RDWR | O_NONBLOCK | O_CLOEXEC;
    return machine.openNode ? machine.openNode(node, flags) : ::open(node.c_str(), flags);
}

// Only trailing newlines and spaces go, since /proc files end in a newline; "vestra\n" becomes
// "vestra".
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// A rule file changed after the node was made has not been applied to it: udev applies rules
// when a device is added or triggered.
bool RuleNewerThan(const std::vector<fs::path>& rules, const fs::path& node) {
    std::error_code error;
    const fs::file_time_type made = fs::last_write_time(node, error);
    // When the node's time cannot be read the answer is false, so CheckNodeAccess gives the
    // rule-is-installed advice instead.
    if (error) return false;
    return std::any_of(rules.begin(), rules.end(), [&](const fs::path& rule) {
        std::error_code ruleError;
        const fs::file_time_type written = fs::last_write_time(rule, ruleError);
        // A rule whose time cannot be read never counts as newer.
        return !ruleError && written > made;
    });
}

}  // namespace

std::vector<DoctorCheck> CheckDevices(const std::vector<SupportedNode>& nodes,
                                      const std::vector<SupportedUsbDevice>& usbDevices) {
    // One finding per product, naming its nodes.
    std::map<hid::ProductCode, DoctorCheck> products;
    for (const SupportedNode& node : nodes) {
        // operator[] creates an empty check for a new product; its empty topic marks it new, so
        // the id prefix is written once and each further node of that product is appended, e.g.
        // "... present: hidraw3 hidraw4", with the verdict left at Pass.
        DoctorCheck& check = products[node.product];
        if (check.topic.empty()) {
            check.topic = ProductName(node.product);
            check.finding =
                UsbId(node.node.attributes.vendorId, node.node.attributes.productId) + " present:";
        }
        check.finding += " " + node.node.name;
    }
    for (const SupportedUsbDevice& device : usbDevices) {
        // A product already seen through a node is reachable, and a second USB entry of the same
        // product is skipped too; only products with no node at all become an error.
        if (products.count(device.product)) continue;
        products[device.product] = {
            ProductName(device.product), Verdict::Error,
            UsbId(device.vendorId, device.productId) + " is on USB (" + device.name +
                ") without the hidraw node of its configuration interface, so it cannot be "
                "reached",
            "sudo modprobe hidraw usbhid\n# then unplug the device and plug it in again"};
    }
    // Reached only when there is neither a node nor a USB device of a supported product.
    if (products.empty()) {
        return {{"devices", Verdict::Warning,
                 "no supported keyboard, mouse, mouse pad or headset is connected",
                 "# plug the device in (or its receiver); `lsusb` lists what the machine sees"}};
    }
    std::vector<DoctorCheck> checks;
    // The map orders the findings by product code, not by the order the nodes were found.
    for (auto& [product, check] : products) checks.push_back(std::move(check));
    return checks;
}

std::vector<DoctorCheck> CheckNodeAccess(const DoctorMachine& machine,
                                         const std::vector<SupportedNode>& nodes,
                                         const std::vector<fs::path>& rules) {
    std::vector<DoctorCheck> checks;
    for (const SupportedNode& node : nodes) {
        DoctorCheck check{node.node.name, Verdict::Pass, "", ""};
        const std::string shown = "/dev/" + node.node.name;
        const int fd = OpenNode(machine, node.device.string());
        // errno is saved at once, before close or the string building below can change it.
        const int error = errno;
        // An open that works as root says nothing about other users, so the verdict is cannot-tell
        // rather than pass.
        if (fd >= 0 && machine.uid == 0) {
            close(fd);
            // root opens every node; whether the desktop user can is what matters.
            check.verdict = Verdict::CannotTell;
            check.finding = shown + " opens for root, which says nothing of the desktop user";
            check.fix = "vestractl doctor  # as the user who runs vestra";
        } else if (fd >= 0) {
            close(fd);
            check.finding = shown + " opens for reading and writing";
        } else {
            check.verdict = Verdict::Error;
            check.finding =
                "cannot open " + shown + " for reading and writing: " + std::strerror(error);
            // A permission refusal gets one of three fixes: install the rule when none is found,
            // reload and retrigger when a rule is newer than the node, otherwise point at the
            // session finding.
            if (error == EACCES || error == EPERM) {
                if (rules.empty()) {
                    check.fix = RuleInstallFix(machine);
                } else if (RuleNewerThan(rules, node.device)) {
                    check.finding += " (the rule was installed after the device was plugged in)";
                    check.fix = RuleApplyFix();
                } else {
                    check.finding +=
                        " (the rule is installed; the node is given to the active "
                        "local session only)";
                    check.fix =
                        "# see the session finding; or unplug the device and plug it in "
                        "again\n" +
                        RuleApplyFix();
                }
            } else if (error == ENOENT) {
                check.fix = "sudo udevadm trigger --subsystem-match=hidraw --action=add";
            }
        }
        checks.push_back(std::move(check));
    }
    return checks;
}

DoctorCheck CheckHolders(const DoctorMachine& machine, const std::vector<SupportedNode>& nodes) {
    DoctorCheck check{"other programs", Verdict::Pass, "", ""};
    if (nodes.empty()) {
        check.finding = "no device to look for";
        return check;
    }
    std::vector<std::string> held;  // "hidraw3 by 1234 (name)"
    std::vector<std::string> window;
    std::vector<std::string> pids;
    std::error_code error;
    // Each all-digit entry of /proc is a process; a listing error ends the scan and what was found
    // so far is reported.
    for (fs::directory_iterator it(machine.Under("/proc"), error), end; !error && it != end;
         it.increment(error)) {
        const std::string pid = it->path().filename().string();
        if (pid.empty() ||
            !std::all_of(pid.begin(), pid.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        if (std::stoll(pid) == machine.selfPid) continue;
        std::error_code fdError;
        // A process whose fd folder cannot be read, such as another user's without privilege, ends
        // this inner loop and is passed over silently.
        for (fs::directory_iterator fd(it->path() / "fd", fdError), fdEnd; !fdError && fd != fdEnd;
             fd.increment(fdError)) {
            std::error_code linkError;
            const fs::path target = fs::read_symlink(fd->path(), linkError);
            if (linkError) continue;
            for (const SupportedNode& node : nodes) {
                // The link target is the machine's own path, so it is compared with /dev/NAME and
                // not with a path under root.
                if (target != fs::path("/dev") / node.node.name) continue;
                const std::string name =
                    Trimmed(machine.Read("/proc/" + pid + "/comm").value_or("?"));
                const std::string entry = node.node.name + " by " + pid + " (" + name + ")";
                // Processes named like the window are listed apart and never raise the warning.
                if (name == kWindowProgram) {
                    window.push_back(entry);
                } else {
                    held.push_back(entry);
                    // One pid is pushed per held node, so a process holding two nodes appears
                    // twice until the de-duplication below.
                    pids.push_back(pid);
                }
            }
        }
    }
    // With only the window holding nodes the verdict stays Pass and those entries are just named.
    if (held.empty()) {
        check.finding = "no other program holds the devices";
        for (const std::string& entry : window) check.finding += "; held by the window: " + entry;
        return check;
    }
    check.verdict = Verdict::Warning;
    check.finding =
        "held open by another program, which may take the replies or change the "
        "settings meanwhile:";
    for (const std::string& entry : held) check.finding += " " + entry;
    check.fix = "# close that program, or stop it:\nkill";
    // Sorting and unique leave each pid once in the kill line; the order is by string, so "123"
    // comes before "45".
    std::sort(pids.begin(), pids.end());
    pids.erase(std::unique(pids.begin(), pids.end()), pids.end());
    for (const std::string& pid : pids) check.fix += " " + pid;
    return check;
}

std::vector<DoctorCheck> CheckSoundCard(const DoctorMachine& machine,
                                        const std::vector<SupportedNode>& nodes) {
    // A headset is recognised only by its exact vendor and product id.
    const bool headset = std::any_of(nodes.begin(), nodes.end(), [](const SupportedNode& node) {
        return node.node.attributes.vendorId == kHeadsetVendor &&
               node.node.attributes.productId == kHeadsetProduct;
    });
    if (!headset) return {};
    const std::string wanted = UsbId(kHeadsetVendor, kHeadsetProduct);
    std::error_code error;
    for (fs::directory_iterator it(machine.Under("/proc/asound"), error), end; !error && it != end;
         it.increment(error)) {
        const std::string card = it->path().filename().string();
        // Only entries whose names start with card are sound cards; the other entries are skipped.
        if (card.rfind("card", 0) != 0) continue;
        // snd-usb-audio writes the card's USB id as vvvv:pppp.
        const std::optional<std::string> usbId = machine.Read("/proc/asound/" + card + "/usbid");
        if (!usbId || Trimmed(*usbId) != wanted) continue;
        // When the id file cannot be read the finding simply has no parenthesised name.
        const std::string id = Trimmed(machine.Read("/proc/asound/" + card + "/id").value_or(""));
        // The first card with the headset's USB id wins and ends the search.
        return {{"sound card", Verdict::Pass,
                 "the headset is ALSA " + card + (id.empty() ? "" : " (" + id + ")"), ""}};
    }
    // A missing /proc/asound counts like finding no matching card, an error; any other listing
    // failure is cannot-tell.
    if (error && error != std::errc::no_such_file_or_directory) {
        return {{"sound card", Verdict::CannotTell, "cannot list /proc/asound", ""}};
    }
    return {{"sound card", Verdict::Error,
             "the headset has no ALSA sound card, so its microphone, monitoring and equaliser "
             "cannot be set",
             "sudo modprobe snd-usb-audio\n# then unplug the headset and plug it in again"}};
}

}  // namespace vestra::doctor
