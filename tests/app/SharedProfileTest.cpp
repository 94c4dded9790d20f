// SPDX-License-Identifier: GPL-2.0-or-later
// The window and vestractl changing the same keyboard profile: neither loses the other's change.
#include <QProcessEnvironment>
#include <QSlider>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "MainWindowFixture.h"
#include "VestractlProcess.h"
#include "device/model/CHalvorinKeyboardDevice.h"
#include "profile/JsonFile.h"

namespace vestra::test {
namespace {

namespace fs = std::filesystem;
using emulator::Product;
using hid::DeviceKind;

const QStringList kSetKeyA = {"--demo=keyboard", "keymap", "set", "A", "key:Z"};
const QStringList kGetKeyA = {"--demo=keyboard", "keymap", "get", "A"};

using SharedProfileTest = MainWindowFixture;

// The window holds the profile in memory; vestractl changes a key in the same file; the
// window's next saves keep that key and add its own change.
TEST_F(SharedProfileTest, TheWindowsSavesKeepAKeyVestractlSetMeanwhile) {
    CHalvorinKeyboardDevice* keyboard = StartReadKeyboard();
    ASSERT_NE(keyboard, nullptr);
    auto* slider = qobject_cast<QSlider*>(Control("repeat_rate_slider"));
    ASSERT_NE(slider, nullptr);

    const CommandRun set = RunVestractl(kSetKeyA);
    ASSERT_EQ(set.exitCode, 0) << set.out;
    for (int repeat : {7, 9}) {
        slider->setValue(repeat);
        const Json::Value entry = JsonFile::Read(keyboard->GetProfilePath())["Device"][0];
        EXPECT_EQ(entry["SystemStages"]["Repeat"].asInt(), repeat);
        const CommandRun get = RunVestractl(kGetKeyA);
        EXPECT_NE(get.out.find("key:Z"), std::string::npos) << "after repeat " << repeat << "\n"
                                                            << get.out;
    }
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The real program running with the emulated keyboard while vestractl changes a key of the
// same profile and the same emulated keyboard: after the window ends, the profile and the
// keyboard's state both still hold the change.
TEST(SharedProfileProcessTest, VestractlsKeyOutlivesARunningWindow) {
    TempFolder home;
    fs::create_directories(home.Path() / "run");
    fs::permissions(home.Path() / "run", fs::perms::owner_all);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", QString::fromStdString((home.Path() / "data").string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((home.Path() / "config").string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((home.Path() / "run").string()));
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
