// SPDX-License-Identifier: GPL-2.0-or-later
// Two copies of the built program: the second wakes the first and leaves without touching
// devices, unless it only renders a screenshot.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/QtTestApp.h"
#include "support/TempFolder.h"

namespace vestra::test {
namespace {

// Read as text. A log that does not exist yet reads as empty, so the polls can start before the
// program has written anything.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A session folder of its own (data, settings, runtime) and a first copy running in it.
class SingleInstanceTest : public ::testing::Test {
protected:
    // Every copy gets the same XDG folders inside the temporary home, so the copies share one
    // session of their own. The runtime folder is made owner-only, as an XDG runtime directory
    // must be private to its user.
    void SetUp() override {
        QtTestApp();
        std::filesystem::create_directories(home.Path() / "run");
        std::filesystem::permissions(home.Path() / "run", std::filesystem::perms::owner_all);
        env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the windows run without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_DATA_HOME", QString::fromStdString((home.Path() / "data").string()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString((home.Path() / "config").string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString((home.Path() / "run").string()));

        // The first copy logs to its own file. The same env, later pointed at the second log,
        // serves the second copy, while the first keeps the environment it started with.
        env.insert("VESTRA_DEBUG_LOG", QString::fromStdString(firstLog.string()));
        first.setProcessEnvironment(env);
        first.start(VESTRA_PATH, {"--demo=keyboard"});
        ASSERT_TRUE(first.waitForStarted());
        // Waits up to 20 s for the first window and prints the start of its log if the window
        // never appears.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return ReadAll(firstLog).find("main window shown") != std::string::npos; },
            20000))
            << ReadAll(firstLog).substr(0, 2000);
    }

    // A copy stopped with terminate must still exit with code 0.
    void TearDown() override {
        first.terminate();
        EXPECT_TRUE(first.waitForFinished(20000));
        EXPECT_EQ(first.exitCode(), 0) << "a terminated copy still ends cleanly";
    }

    TempFolder home;
    QProcessEnvironment env;
    QProcess first;
    // home is declared before these paths, so it already exists when they are built from it.
    const std::filesystem::path firstLog = home.Path() / "first.log";
    const std::filesystem::path secondLog = home.Path() / "second.log";
};

TEST_F(SingleInstanceTest, SecondCopyWakesTheFirstAndExitsWithoutDeviceAccess) {
    QProcess second;
    env.insert("VESTRA_DEBUG_LOG", QString::fromStdString(secondLog.string()));
    second.setProcessEnvironment(env);
    second.start(VESTRA_PATH, {"--demo=keyboard"});
    // The second copy must end on its own within 20 s, normally and with code 0. Its log must say
    // another copy runs and contain neither the command marker nor a shown window.
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    const std::string secondText = ReadAll(secondLog);
    EXPECT_NE(secondText.find("another copy runs"), std::string::npos) << secondText;
    EXPECT_EQ(secondText.find("命令"), std::string::npos) << "the second copy sent a command";
    EXPECT_EQ(secondText.find("main window shown"), std::string::npos);

    // The first copy must log that it was woken within 10 s.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ReadAll(firstLog).find("woken by another copy") != std::string::npos; },
        10000));
}

TEST_F(SingleInstanceTest, ScreenshotRunRendersItsOwnWindowBesideARunningCopy) {
    const auto picture = home.Path() / "shot.png";
    QProcess second;
    env.insert("VESTRA_DEBUG_LOG", QString::fromStdString(secondLog.string()));
    second.setProcessEnvironment(env);
    // With --screenshot, the second copy renders its own window into a PNG and exits. It neither
    // reports another copy nor wakes the first one.
    second.start(VESTRA_PATH,
                 {"--demo=keyboard", "--screenshot", QString::fromStdString(picture.string())});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    const QImage image(QString::fromStdString(picture.string()), "PNG");
    EXPECT_FALSE(image.isNull()) << "no picture written";
    const std::string secondText = ReadAll(secondLog);
    EXPECT_EQ(secondText.find("another copy runs"), std::string::npos) << secondText;
    EXPECT_EQ(ReadAll(firstLog).find("woken by another copy"), std::string::npos)
        << "the screenshot run woke the running copy";
}

}  // namespace
}  // namespace vestra::test
