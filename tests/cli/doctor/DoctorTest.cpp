// SPDX-License-Identifier: GPL-2.0-or-later
// `vestractl doctor`'s checks over a made-up machine: sysfs and /dev from FakeSysfs, with the
// udev rule folders, logind's records and /proc written beside them.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli/doctor/Doctor.h"
#include "support/FakeSysfs.h"

namespace vestra::doctor {
namespace {

namespace fs = std::filesystem;
using test::FakeSysfs;

// The same text serves as this build's rule and as each installed copy, so the content check sees
// them as equal unless a test writes other text.
constexpr const char* kRule =
    "# hidraw nodes of the supported products\n"
    "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"320f\", ATTRS{idProduct}==\"1000\", "
    "TAG+=\"uaccess\"\n";
// An active, local seat-0 session. Its UID matches Run's default uid of 1000.
constexpr const char* kActiveSession = "UID=1000\nACTIVE=1\nREMOTE=0\nSEAT=seat0\nTYPE=wayland\n";

FakeSysfs::Node UsbNode(uint16_t vendorId, uint16_t productId, int interfaceNumber) {
    FakeSysfs::Node node;
    node.vendorId = vendorId;
    node.productId = productId;
    node.interfaceNumber = interfaceNumber;
    return node;
}

// First check with this topic, or nullptr when the doctor did not report it.
const DoctorCheck* Find(const std::vector<DoctorCheck>& checks, const std::string& topic) {
    const auto found = std::find_if(checks.begin(), checks.end(),
                                    [&](const DoctorCheck& check) { return check.topic == topic; });
    return found == checks.end() ? nullptr : &*found;
}

// Renders every check for failure messages. The fix text gets its own indented line only when it
// is not empty.
std::string Describe(const std::vector<DoctorCheck>& checks) {
    std::string text;
    for (const DoctorCheck& check : checks) {
        text += std::string(VerdictName(check.verdict)) + "  " + check.topic + ": " +
                check.finding + (check.fix.empty() ? "" : "\n    fix: " + check.fix) + "\n";
    }
    return text;
}

// A machine with a logged-in user at seat 0, this build's rule at hand, and the nodes that
// are told to refuse opening doing so with EACCES.
class Machine {
public:
    // Session 3 is recorded and the build's rule file exists, but nothing is installed under
    // usr/lib or etc. Tests add copies themselves.
    Machine() {
        Write("run/systemd/sessions/3", kActiveSession);
        m_expectedRule = m_sysfs.Root().Write("build/udev/70-vestra.rules", kRule);
    }

    const fs::path& Root() const { return m_sysfs.Root().Path(); }
    // Paths are relative to the fake root; the full path is returned.
    fs::path Write(const std::string& relative, const std::string& text) {
        return m_sysfs.Root().Write(relative, text);
    }
    // Node names hidraw2 and hidraw3 match the numbers passed to Add. hidraw2 always refuses, so
    // only hidraw3 decides the access verdict.
    void AddKeyboard() {
        // Interface 0 is the keyboard's boot interface, which the program never opens.
        m_sysfs.Add(2, UsbNode(0x320F, 0x1000, 0));
        m_sysfs.Add(3, UsbNode(0x320F, 0x1000, 1));
        m_refused.insert("hidraw2");
    }
    void AddHeadset() { m_sysfs.Add(5, UsbNode(0x0C76, 0x1630, 3)); }
    void Refuse(const std::string& node) { m_refused.insert(node); }
    // Backdates the file's modification time by age, to order the rule file against the node.
    void Age(const std::string& relative, std::chrono::minutes age) {
        fs::last_write_time(Root() / relative, fs::file_time_type::clock::now() - age);
    }
    // Fakes a /proc entry whose fd 7 links to /dev/node, with comm ending in a newline.
    void Hold(const std::string& pid, const std::string& name, const std::string& node) {
        Write("proc/" + pid + "/comm", name + "\n");
        fs::create_directories(Root() / "proc" / pid / "fd");
        fs::create_symlink("/dev/" + node, Root() / "proc" / pid / "fd" / "7");
    }

    // selfPid 1 makes the faked pid 4242 count as another process. openNode refuses the chosen
    // nodes with EACCES. Other files in the fake tree open with O_RDWR cleared, which leaves them
    // read-only.
    std::vector<DoctorCheck> Run(const std::string& sessionId = "3", uid_t uid = 1000) const {
        DoctorMachine machine;
        machine.root = Root();
        machine.sessionId = sessionId;
        machine.uid = uid;
        machine.selfPid = 1;
        machine.expectedRuleFile = m_expectedRule;
        machine.openNode = [this](const std::string& node, int flags) {
            // Matching is by file name only, so the fake root's prefix does not matter.
            if (m_refused.count(fs::path(node).filename().string())) {
                errno = EACCES;
                return -1;
            }
            return ::open(node.c_str(), flags & ~O_RDWR);
        };
        return RunDoctor(machine);
    }

private:
    FakeSysfs m_sysfs;
    fs::path m_expectedRule;
    std::set<std::string> m_refused;
};

struct MachineCase {
    const char* name;
    bool keyboard;
    bool refuseOpen;     // the keyboard's command node refuses this user
    int ruleCopies;      // 0, 1 (/usr/lib), 2 (/usr/lib and a copy in /etc)
    bool ruleAfterPlug;  // the rule file is newer than the node
    const char* holder;  // the name of another process holding the node; null: none
    // What the doctor must say.
    const char* topic;
    Verdict verdict;
    const char* finding;
    const char* fix;  // a line of the fix; "" when there is none
    int exitCode;
};

class DoctorMachineTest : public testing::TestWithParam<MachineCase> {};

TEST_P(DoctorMachineTest, GivesTheVerdictAndTheFix) {
    const MachineCase& c = GetParam();
    Machine machine;
    if (c.keyboard) machine.AddKeyboard();
    if (c.refuseOpen) machine.Refuse("hidraw3");
    const char* copies[] = {"usr/lib/udev/rules.d/70-vestra.rules",
                            "etc/udev/rules.d/70-vestra.rules"};
    // The first ruleCopies entries are installed, usr/lib before etc. A rule 1 minute old is newer
    // than the 60-minute-old node; one 120 minutes old is older.
    for (int i = 0; i < c.ruleCopies; ++i) {
        machine.Write(copies[i], kRule);
        machine.Age(copies[i], std::chrono::minutes(c.ruleAfterPlug ? 1 : 120));
    }
    if (c.keyboard) machine.Age("dev/hidraw3", std::chrono::minutes(60));
    if (c.holder) machine.Hold("4242", c.holder, "hidraw3");

    const std::vector<DoctorCheck> checks = machine.Run();
    const DoctorCheck* check = Find(checks, c.topic);
    ASSERT_NE(check, nullptr) << Describe(checks);
    EXPECT_EQ(check->verdict, c.verdict) << Describe(checks);
    EXPECT_NE(check->finding.find(c.finding), std::string::npos) << Describe(checks);
    // An empty expected fix means the check must carry no fix text at all.
    if (*c.fix) {
        EXPECT_NE(check->fix.find(c.fix), std::string::npos) << Describe(checks);
    } else {
        EXPECT_EQ(check->fix, "") << Describe(checks);
    }
    // In these cases the exit code is 0 when nothing is worse than Pass, 1 for a Warning and 2 for
    // an Error.
    EXPECT_EQ(DoctorExitCode(checks), c.exitCode) << Describe(checks);
}

// Test names come from each case's name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, DoctorMachineTest,
    testing::Values(
        MachineCase{"AllGood", true, false, 1, false, nullptr, "hidraw3", Verdict::Pass,
                    "opens for reading and writing", "", 0},
        MachineCase{"NoDevice", false, false, 1, false, nullptr, "devices", Verdict::Warning,
                    "no supported", "plug the device in", 1},
        MachineCase{"NodeNotOpenableRuleMissing", true, true, 0, false, nullptr, "hidraw3",
                    Verdict::Error, "Permission denied",
                    "/etc/udev/rules.d/70-vestra.rules\nsudo udevadm control --reload-rules", 2},
        MachineCase{"RuleMissing", true, false, 0, false, nullptr, "udev rule", Verdict::Error,
                    "not installed", "sudo install -m 0644 '", 2},
        MachineCase{"RuleDuplicated", true, false, 2, false, nullptr, "udev rule", Verdict::Warning,
                    "installed 2 times: /etc/udev/rules.d/70-vestra.rules "
                    "/usr/lib/udev/rules.d/70-vestra.rules",
                    "sudo rm '/etc/udev/rules.d/70-vestra.rules'\n", 1},
        MachineCase{"NodeOlderThanRule", true, true, 1, true, nullptr, "hidraw3", Verdict::Error,
                    "installed after the device was plugged in",
                    "sudo udevadm trigger --subsystem-match=hidraw", 2},
        MachineCase{"NodeNewerThanRuleStillRefused", true, true, 1, false, nullptr, "hidraw3",
                    Verdict::Error, "active local session only", "see the session finding", 2},
        MachineCase{"HeldByAnotherProcess", true, false, 1, false, "otherapp", "other programs",
                    Verdict::Warning, "hidraw3 by 4242 (otherapp)", "kill 4242", 1},
        MachineCase{"HeldByTheWindow", true, false, 1, false, "vestra", "other programs",
                    Verdict::Pass, "held by the window: hidraw3 by 4242 (vestra)", "", 0}),
    [](const testing::TestParamInfo<MachineCase>& info) { return std::string(info.param.name); });

// On USB, but the interface the program talks to has no hidraw node: nothing can reach it.
TEST(DoctorDeviceTest, AProductWithoutItsConfigurationNodeIsAnError) {
    // Product 320f:2224 has a USB device 1-9 and interface 0 in sysfs but no hidraw node. Its
    // check is an Error naming the bus position. Because a product was found, no "devices" check
    // appears.
    Machine machine;
    machine.Write("usr/lib/udev/rules.d/70-vestra.rules", kRule);
    machine.Write("sys/bus/usb/devices/1-9/idVendor", "320f\n");
    machine.Write("sys/bus/usb/devices/1-9/idProduct", "2224\n");
    machine.Write("sys/bus/usb/devices/1-9:1.0/bInterfaceNumber", "00\n");
    machine.AddKeyboard();
    const std::vector<DoctorCheck> checks = machine.Run();
    const DoctorCheck* mouse = Find(checks, "mouse");
    ASSERT_NE(mouse, nullptr) << Describe(checks);
    EXPECT_EQ(mouse->verdict, Verdict::Error);
    EXPECT_NE(mouse->finding.find("320f:2224 is on USB (1-9)"), std::string::npos)
        << mouse->finding;
    EXPECT_NE(mouse->fix.find("modprobe hidraw"), std::string::npos);
    EXPECT_EQ(Find(checks, "keyboard")->verdict, Verdict::Pass) << Describe(checks);
    EXPECT_EQ(Find(checks, "devices"), nullptr);
}

// Root opens any node, so with uid 0 the verdict is CannotTell, and that verdict alone gives exit
// 0.
TEST(DoctorAccessTest, RootOpeningANodeProvesNothingForTheUser) {
    Machine machine;
    machine.Write("usr/lib/udev/rules.d/70-vestra.rules", kRule);
    machine.AddKeyboard();
    const std::vector<DoctorCheck> checks = machine.Run("3", 0);
    EXPECT_EQ(Find(checks, "hidraw3")->verdict, Verdict::CannotTell) << Describe(checks);
    EXPECT_EQ(DoctorExitCode(checks), 0) << Describe(checks);
}

// The only installed copy is in /etc and its text differs from kRule. The content warning's fix
// text names that same path to replace.
TEST(DoctorRuleTest, AnInstalledRuleThatDiffersFromThisBuildsIsReplacedInPlace) {
    Machine machine;
    machine.AddKeyboard();
    machine.Write("etc/udev/rules.d/70-vestra.rules",
                  "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"320f\", MODE=\"0666\"\n");
    const std::vector<DoctorCheck> checks = machine.Run();
    const DoctorCheck* content = Find(checks, "udev rule content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->verdict, Verdict::Warning) << Describe(checks);
    EXPECT_NE(content->fix.find("'/etc/udev/rules.d/70-vestra.rules'"), std::string::npos);
}

// With lib linked to usr/lib, the file seen under both paths counts once, so there is no duplicate
// warning.
TEST(DoctorRuleTest, TheSameFileSeenThroughALinkedLibFolderCountsOnce) {
    Machine machine;
    machine.Write("usr/lib/udev/rules.d/70-vestra.rules", kRule);
    fs::create_directory_symlink("usr/lib", machine.Root() / "lib");
    const std::vector<DoctorCheck> checks = machine.Run();
    EXPECT_EQ(Find(checks, "udev rule")->verdict, Verdict::Pass) << Describe(checks);
    EXPECT_EQ(Find(checks, "udev rule content")->verdict, Verdict::Pass) << Describe(checks);
}

// A null sessionFile means logind has no record for session 3. A null flatpakInfo means no sandbox
// file is written.
struct SessionCase {
    const char* name;
    const char* sessionId;
    const char* sessionFile;  // null: logind has no record
    const char* flatpakInfo;  // null: not sandboxed
    const char* topic;
    Verdict verdict;
    const char* fix;
};

class DoctorSessionTest : public testing::TestWithParam<SessionCase> {};

// The user record names session 3 as DISPLAY, which lets an empty session id still resolve to it.
TEST_P(DoctorSessionTest, SaysWhetherTheSessionGetsTheDevices) {
    const SessionCase& c = GetParam();
    Machine machine;
    machine.Write("run/systemd/users/1000", "NAME=user\nDISPLAY=3\n");
    if (c.sessionFile) machine.Write("run/systemd/sessions/3", c.sessionFile);
    if (c.flatpakInfo) machine.Write(".flatpak-info", c.flatpakInfo);
    const std::vector<DoctorCheck> checks = machine.Run(c.sessionId);
    const DoctorCheck* check = Find(checks, c.topic);
    ASSERT_NE(check, nullptr) << Describe(checks);
    EXPECT_EQ(check->verdict, c.verdict) << Describe(checks);
    EXPECT_NE(check->fix.find(c.fix), std::string::npos) << Describe(checks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoctorSessionTest,
    testing::Values(
        SessionCase{"ActiveLocal", "3", kActiveSession, nullptr, "session", Verdict::Pass, ""},
        // A terminal started outside the session: logind's user record names it.
        SessionCase{"FoundThroughTheUserRecord", "", kActiveSession, nullptr, "session",
                    Verdict::Pass, ""},
        SessionCase{"Remote", "3", "ACTIVE=1\nREMOTE=1\n", nullptr, "session", Verdict::Warning,
                    "desktop session"},
        SessionCase{"Inactive", "3", "ACTIVE=0\nREMOTE=0\nSEAT=seat0\n", nullptr, "session",
                    Verdict::Warning, "loginctl activate 3"},
        SessionCase{"NoRecord", "9", nullptr, nullptr, "session", Verdict::CannotTell, ""},
        SessionCase{"Flatpak", "3", kActiveSession, "[Application]\nname=org.example.Vestra\n",
                    "sandbox", Verdict::Warning,
                    "flatpak override --user --device=all org.example.Vestra"},
        SessionCase{"FlatpakWithDevices", "3", kActiveSession,
                    "[Application]\nname=org.example.Vestra\n[Context]\ndevices=all;\n", "sandbox",
                    Verdict::Pass, ""}),
    [](const testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

// With no USB sound card matching the headset the check is an Error. Among the cards written
// later, only card2's usbid matches the headset, and its id is reported.
TEST(DoctorSoundCardTest, TheHeadsetNeedsItsUsbSoundCard) {
    Machine machine;
    machine.Write("usr/lib/udev/rules.d/70-vestra.rules", kRule);
    machine.AddHeadset();
    std::vector<DoctorCheck> checks = machine.Run();
    ASSERT_NE(Find(checks, "sound card"), nullptr) << Describe(checks);
    EXPECT_EQ(Find(checks, "sound card")->verdict, Verdict::Error);
    EXPECT_NE(Find(checks, "sound card")->fix.find("modprobe snd-usb-audio"), std::string::npos);

    machine.Write("proc/asound/card0/usbid", "046d:0825\n");
    machine.Write("proc/asound/card2/usbid", "0c76:1630\n");
    machine.Write("proc/asound/card2/id", "Headset\n");
    checks = machine.Run();
    EXPECT_EQ(Find(checks, "sound card")->verdict, Verdict::Pass) << Describe(checks);
    EXPECT_NE(Find(checks, "sound card")->finding.find("card2 (Headset)"), std::string::npos);
}

// Without a headset the doctor reports no sound card check at all.
TEST(DoctorSoundCardTest, NoHeadsetNoSoundCardCheck) {
    Machine machine;
    machine.AddKeyboard();
    EXPECT_EQ(Find(machine.Run(), "sound card"), nullptr);
}

}  // namespace
}  // namespace vestra::doctor
