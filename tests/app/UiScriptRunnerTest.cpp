// SPDX-License-Identifier: GPL-2.0-or-later
// Window scripts run against the live window over the emulator, and by the program itself.
#include <QAbstractButton>
#include <QApplication>
#include <QSlider>
#include <QTimer>
#include <cstdio>
#include <filesystem>

#include "MainWindowFixture.h"
#include "ProgramRun.h"
#include "app/UiScriptRunner.h"
#include "app/windows/CMsgWnd.h"
#include "app/windows/CSetWnd.h"

namespace vestra::test {
namespace {

namespace fs = std::filesystem;
using app::UiScriptRunner;

using UiScriptRunnerTest = MainWindowFixture;

TEST_F(UiScriptRunnerTest, StepsDriveTheCurrentPageAndAFailedExpectationStopsAtItsLine) {
    CHalvorinKeyboardDevice* keyboard = StartReadKeyboard();
    ASSERT_NE(keyboard, nullptr);
    TempFolder folder;
    const fs::path shot = folder.Path() / "keyboard.png";

    UiScriptRunner& passed = Run(QString("tab keyboard\n"
                                         "click system_Op_tab\n"
                                         "set repeat_rate_slider 9\n"
                                         "expect repeat_rate_slider value 9\n"
                                         "set 6flag_option 1\n"
                                         "expect 6flag_option checked true\n"
                                         "key repeat_input_richedit Shift+Q\n"
                                         "key repeat_input_richedit W\n"
                                         "expect repeat_input_richedit text Qw\n"
                                         "shot %1\n")
                                     .arg(QString::fromStdString(shot.string())));
    EXPECT_EQ(passed.ExitCode(), 0) << passed.Error().toStdString();
    EXPECT_EQ(keyboard->SystemSettings().repeat, 9) << "the window took the slider's value";
    EXPECT_EQ(keyboard->SystemSettings().key6Flag, 1);
    EXPECT_GT(fs::file_size(shot), 0u);

    UiScriptRunner& failed =
        Run("set repeat_rate_slider 4\n"
            "# the slider shows 4\n"
            "expect repeat_rate_slider value 5\n"
            "set repeat_rate_slider 11\n");
    EXPECT_EQ(failed.ExitCode(), 1);
    EXPECT_EQ(failed.Error().toStdString(),
              "line 3: expected repeat_rate_slider value \"5\", found \"4\"");
    EXPECT_EQ(keyboard->SystemSettings().repeat, 4) << "no step after the failed one ran";

    for (const auto& [text, error] : {
             std::pair{"click no_such_btn", "line 1: no control \"no_such_btn\""},
             std::pair{"wait 1\nset repeat_rate_slider fast", "line 2: \"fast\" is not a number"},
             std::pair{"expect repeat_rate_slider colour red",
                       "line 1: repeat_rate_slider has no property \"colour\""},
             std::pair{"tab headset", "line 1: no headset tab is shown"},
         }) {
        UiScriptRunner& wrong = Run(text);
        EXPECT_EQ(wrong.ExitCode(), 1) << text;
        EXPECT_EQ(wrong.Error().toStdString(), error);
    }
}

// A modal window runs a loop of its own; the script goes on inside it and clicks its buttons.
TEST_F(UiScriptRunnerTest, ClicksTheButtonsOfAModalMessageAndOfAModalWindow) {
    ASSERT_NE(StartReadKeyboard(), nullptr);
    int closeCode = -1;
    QTimer::singleShot(0, m_window.get(), [this, &closeCode] {
        closeCode = app::CMsgWnd::ShowMessage(
            app::WindowContext{&m_resources, nullptr}, m_window.get(), "", "Go on?", 96,
            app::TextKind::Literal, app::ButtonMode::ConfirmCancel);
    });
    UiScriptRunner& message =
        Run("wait 50\n"
            "expect MessageText text Go on?\n"
            "click confirm_btn\n"
            "wait 50\n"
            "expect MessageText text Go on?\n");
    EXPECT_EQ(closeCode, app::CMsgWnd::kCloseCodeConfirm);
    // The message is gone: its text is found nowhere any more.
    EXPECT_EQ(message.Error().toStdString(), "line 5: no control \"MessageText\"");

    // The settings window has a "closebtn" as the main window has: the open window's is meant.
    setenv("VESTRA_UPDATE_URL", "https://127.0.0.1:1/api/", 1);
    UiScriptRunner& settings =
        Run("click setbtn\n"
            "wait 50\n"
            "expect set_title visible 1\n"
            "click closebtn\n");
    unsetenv("VESTRA_UPDATE_URL");
    EXPECT_EQ(settings.ExitCode(), 0) << settings.Error().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([] { return app::CSetWnd::OpenWindow() == nullptr; }, kWaitMs));
    EXPECT_TRUE(m_window->isVisible());
}

// The program itself: the script runs once the demo keyboard is read, and its status is the
// program's; a script with a wrong line does not start the window.
TEST(UiScriptProgramTest, ExitsWithTheScriptsStatusAndLine) {
    TempFolder home;
    fs::create_directories(home.Path() / "run");
    fs::permissions(home.Path() / "run", fs::perms::owner_all);
    const std::string env =
        "env QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=" + (home.Path() / "data").string() +
        " XDG_CONFIG_HOME=" + (home.Path() / "config").string() +
        " XDG_RUNTIME_DIR=" + (home.Path() / "run").string() + " ";
    const auto runScript = [&](const std::string& name, const std::string& text) {
        const fs::path file = home.Path() / name;
        FILE* out = fopen(file.c_str(), "w");
        fputs(text.c_str(), out);
        fclose(out);
        return RunProgram(env + VESTRA_PATH + " --demo=keyboard --ui-script " + file.string());
    };
    const fs::path shot = home.Path() / "shot.png";

    const ProgramRun failed = runScript("failed.txt", "tab keyboard\nshot " + shot.string() +
                                                          "\nexpect device_function_switch "
                                                          "index 7\nquit\n");
    EXPECT_EQ(failed.exitCode, 1) << failed.out;
    EXPECT_NE(failed.out.find("ui-script: line 3: expected device_function_switch index \"7\""),
              std::string::npos)
        << failed.out;
    EXPECT_TRUE(fs::exists(shot));

    const ProgramRun passed = runScript("passed.txt", "tab keyboard\nquit\nexpect x y z\n");
    EXPECT_EQ(passed.exitCode, 0) << passed.out;

    const ProgramRun wrong = runScript("wrong.txt", "tab keyboard\n\nklick x\n");
    EXPECT_EQ(wrong.exitCode, 2) << wrong.out;
    EXPECT_NE(wrong.out.find("ui-script: line 3: unknown verb \"klick\""), std::string::npos)
        << wrong.out;
}

}  // namespace
}  // namespace vestra::test
