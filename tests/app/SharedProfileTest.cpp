// SPDX-License-Identifier: GPL-2.0-or-later
// The window and another program changing the same keyboard profile: neither loses the other's
// change; vestractl does not open a keyboard the window holds, it goes through the window.
#include <QProcess>
#include <QProcessEnvironment>
#include <QSlider>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "MainWindowFixture.h"
#include "VestractlProcess.h"
#include "device/model/CHalvorinKeyboardDevice.h"
#include "profile/JsonFile.h"
#include "support/PrivateBus.h"

namespace vestra::test {
namespace {

namespace fs = std::filesystem;
using emulator::Product;
using hid::DeviceKind;

const QStringList kSetKeyA = {"--demo=keyboard", "keymap", "set", "A", "key:Z"};
const QStringList kGetKeyA = {"--demo=keyboard", "keymap", "get", "A"};

using SharedProfileTest = MainWindowFixture;

// The window holds the profile in memory; another program changes a key in the same file; the
// window's next saves keep that key and add its own change. A direct vestractl is refused the
// keyboard meanwhile: the window holds it.
TEST_F(SharedProfileTest, TheWindowsSavesKeepAKeyAnotherProgramSetMeanwhile) {
    model::CHalvorinKeyboardDevice* keyboard = StartReadKeyboard();
    ASSERT_NE(keyboard, nullptr);
    auto* slider = qobject_cast<QSlider*>(Control("repeat_rate_slider"));
    ASSERT_NE(slider, nullptr);

    const CommandRun direct = RunVestractl(kSetKeyA);
    EXPECT_EQ(direct.exitCode, 1);
    EXPECT_NE(direct.out.find("the keyboard (cable) is in use by"), std::string::npos)
        << direct.out;

    constexpr int kKeyZ = 0x20001d;
    Json::Value profile = profile::JsonFile::Read(keyboard->GetProfilePath());
    profile["Device"][0]["KeyList"][64]["Assignment"] = kKeyZ;
    ASSERT_EQ(profile::JsonFile::Write(keyboard->GetProfilePath(), profile),
              profile::JsonFile::WriteResult::Ok);
    for (int repeat : {7, 9}) {
        slider->setValue(repeat);
        const Json::Value entry = profile::JsonFile::Read(keyboard->GetProfilePath())["Device"][0];
        EXPECT_EQ(entry["SystemStages"]["Repeat"].asInt(), repeat);
        EXPECT_EQ(entry["KeyList"][64]["Assignment"].asInt(), kKeyZ) << "after repeat " << repeat;
    }
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The real program running with the emulated keyboard while vestractl changes a key of the
// same profile and the same emulated keyboard (through the program, on a session bus of the
// test's own): after the window ends, the profile and the keyboard's state both still hold the
// change.
TEST(SharedProfileProcessTest, VestractlsKeyOutlivesARunningWindow) {
    QtTestApp();
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << bus.Error().toStdString();
    TempFolder home;
    fs::create_directories(home.Path() / "run");
    fs::permissions(home.Path() / "run", fs::perms::owner_all);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", QString::fromStdString((home.Path() / "data").string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((home.Path() / "config").string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((home.Path() / "run").string()));
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    const fs::path log = home.Path() / "window.log";
    QProcessEnvironment windowEnv = env;
    windowEnv.insert("VESTRA_DEBUG_LOG", QString::fromStdString(log.string()));

    ASSERT_NE(RunVestractl(kGetKeyA, env).out.find("key:A"), std::string::npos);
    QProcess window;
    window.setProcessEnvironment(windowEnv);
    window.start(VESTRA_PATH, {"--demo=keyboard"});
    ASSERT_TRUE(window.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ReadAll(log).find("main window shown") != std::string::npos; }, 20000));

    const CommandRun set = RunVestractl(kSetKeyA, env);
    EXPECT_EQ(set.exitCode, 0) << set.out;
    window.terminate();
    ASSERT_TRUE(window.waitForFinished(20000));
    EXPECT_EQ(window.exitCode(), 0) << window.readAllStandardError().toStdString();

    // "keyboard has ..." would say the emulated keyboard's state went back to the old key.
    const CommandRun get = RunVestractl(kGetKeyA, env);
    EXPECT_NE(get.out.find("key:Z"), std::string::npos) << get.out;
    EXPECT_EQ(get.out.find("keyboard has"), std::string::npos) << get.out;
}

}  // namespace
}  // namespace vestra::test
