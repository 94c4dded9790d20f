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
#include "app/pages/CDeviceProfileUI.h"
#include "app/pages/DevicePage.h"
#include "app/windows/CMsgWnd.h"
#include "app/windows/CSetWnd.h"

namespace vestra::test {
namespace {

namespace fs = std::filesystem;
using app::UiScriptRunner;

using UiScriptRunnerTest = MainWindowFixture;

// The add button is hidden until the spread button is set, so the two visibility checks show that
// set changes the page's state. Shift+Q types "Q" and a bare W types "w", so the edit ends as
// HelloQw. shot writes the window to the given PNG.
TEST_F(UiScriptRunnerTest, StepsDriveTheCurrentPageAndAFailedExpectationStopsAtItsLine) {
    model::CHalvorinKeyboardDevice* keyboard = StartReadKeyboard();
    ASSERT_NE(keyboard, nullptr);
    TempFolder folder;
    const fs::path shot = folder.Path() / "keyboard.png";

    // The page's own controls: those of the profile panel.
    UiScriptRunner& passed = Run(QString("tab keyboard\n"
                                         "expect device_add_btn visible 0\n"
                                         "set profile_fun_spread_btn 1\n"
                                         "expect profile_fun_spread_btn checked true\n"
                                         "expect device_add_btn visible 1\n"
                                         "set device_profile_name_edit Hello\n"
                                         "key device_profile_name_edit Shift+Q\n"
                                         "key device_profile_name_edit W\n"
                                         "expect device_profile_name_edit text HelloQw\n"
                                         "shot %1\n")
                                     .arg(QString::fromStdString(shot.string())));
    // Streaming Error() into the failure message shows the script's line and reason if the run
    // does not pass.
    EXPECT_EQ(passed.ExitCode(), 0) << passed.Error().toStdString();
    // The panel is reached through the keyboard tab's own page, so IsProfileMenuShown checks the
    // panel's state and not only the button that the script toggled.
    auto* panel =
        Strip().At(TabOf(hid::DeviceKind::Keyboard)).page->FindPanel<app::CDeviceProfileUI>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsProfileMenuShown());
    EXPECT_GT(fs::file_size(shot), 0u);

    UiScriptRunner& failed =
        Run("set device_profile_name_edit Four\n"
            "# the edit shows Four\n"
            "expect device_profile_name_edit text Five\n"
            "set device_profile_name_edit Six\n");
    EXPECT_EQ(failed.ExitCode(), 1);
    EXPECT_EQ(failed.Error().toStdString(),
              "line 3: expected device_profile_name_edit text \"Five\", found \"Four\"");
    EXPECT_EQ(panel->NameEditText(), "Four") << "no step after the failed one ran";

    for (const auto& [text, error] : {
             std::pair{"click no_such_btn", "line 1: no control \"no_such_btn\""},
             std::pair{"wait 1\nset device_profile_combo first",
                       "line 2: \"first\" is not a number"},
             std::pair{"set device_profile_combo 1",
                       "line 1: device_profile_combo has no item 1 (it has 1)"},
             std::pair{"expect device_profile_combo colour red",
                       "line 1: device_profile_combo has no property \"colour\""},
             std::pair{"tab headset", "line 1: no headset tab is shown"},
             // What a user could not reach: a page not shown, the only profile's delete.
             std::pair{"set repeat_rate_slider 4", "line 1: repeat_rate_slider is not shown"},
             std::pair{"click device_sub_btn", "line 1: device_sub_btn is disabled"},
         }) {
        UiScriptRunner& wrong = Run(text);
        // The text is streamed in so that a failing case names its own script.
        EXPECT_EQ(wrong.ExitCode(), 1) << text;
        EXPECT_EQ(wrong.Error().toStdString(), error);
    }
}

// A modal window runs a loop of its own; the script goes on inside it and clicks its buttons.
TEST_F(UiScriptRunnerTest, ClicksTheButtonsOfAModalMessageAndOfAModalWindow) {
    ASSERT_NE(StartReadKeyboard(), nullptr);
    int closeCode = -1;
    // A zero-delay timer opens the message on the next pass of the event loop, after Run has
    // begun. The modal loop of ShowMessage then runs while the script waits, and closeCode records
    // which button closed it.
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
    // closebtn is resolved in the open settings window and not in the main window. The test
    // therefore checks that the settings window closes while the main window stays visible.
    UiScriptRunner& settings =
        Run("click setbtn\n"
            "wait 50\n"
            "expect set_title visible 1\n"
            "click closebtn\n");
    // The variable is removed again so that later tests see the usual environment.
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
    // The runtime folder is restricted to its owner, as the XDG base directory rules require for
    // XDG_RUNTIME_DIR.
    fs::permissions(home.Path() / "run", fs::perms::owner_all);
    // The env prefix runs the program offscreen, with data, config and runtime folders inside the
    // temporary home, so no display is needed and the user's own files are never touched.
    const std::string env =
        "env QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=" + (home.Path() / "data").string() +
        " XDG_CONFIG_HOME=" + (home.Path() / "config").string() +
        " XDG_RUNTIME_DIR=" + (home.Path() / "run").string() + " ";
    // Writes the script text to a file in the temporary home, then runs the program on it with the
    // demo keyboard. The captured output and exit code are returned.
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
