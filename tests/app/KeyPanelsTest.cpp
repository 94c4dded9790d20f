// SPDX-License-Identifier: GPL-2.0-or-later
// The key assignment panel and the macro editor in the window over the emulated keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "app/UiScale.h"
#include "app/pages/CKeySetControlUI.h"
#include "app/pages/CMacroControlUI.h"
#include "app/pages/DevicePage.h"
#include "app/pages/InputHook.h"
#include "app/pages/MacroRecorder.h"
#include "app/windows/CMsgWnd.h"
#include "device/model/CHalvorinMouseDevice.h"
#include "profile/MacroLibrary.h"
#include "profile/ProfileList.h"
#include "support/DebugLogCapture.h"
#include "support/TempFolder.h"
#include "ui/FileDialogs.h"
#include "ui/MenuCommand.h"

namespace vestra::test {
namespace {

using app::CKeySetControlUI;
using app::CMacroControlUI;
using app::MacroRecorder;

// X11 key codes (Linux input code + 8) of the keys the tests press.
constexpr int kKeyA = 38;
constexpr int kKeyB = 56;
constexpr int kKeyC = 54;

// Fixture for the keyboard's page. Start reads the keyboard through the shared fixture and then
// shows the window, so widgets get real visibility and screen positions.
class KeyPanelsTest : public MainWindowFixture {
protected:
    model::CHalvorinKeyboardDevice* Start() {
        model::CHalvorinKeyboardDevice* keyboard = StartReadKeyboard();
        if (keyboard) m_window->show();
        return keyboard;
    }
    // Page, KeySet and Macros dereference without checking, so they assume the keyboard tab exists
    // and holds these panels. Each test asserts on Start before calling them.
    app::DevicePage& Page() { return *Strip().At(TabOf(hid::DeviceKind::Keyboard)).page; }
    CKeySetControlUI& KeySet() { return *Page().FindPanel<CKeySetControlUI>(); }
    CMacroControlUI& Macros() { return *Page().FindPanel<CMacroControlUI>(); }
    // Controls of the keyboard's page (the window holds a page for every kind).
    template <typename Widget = QWidget>
    Widget* Find(const char* name) {
        // The search covers the keyboard's page only, so same-named controls on other devices'
        // pages are not found. A missing name gives null.
        return Page().findChild<Widget*>(name);
    }
    QWidget* Control(const char* name) { return Find(name); }
    // ASSERT_NE inside a helper only leaves the helper: a missing button skips the click, and the
    // test carries on with the failure recorded.
    void Click(const char* name) {
        auto* button = Find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    // Shows the page of pages that holds the control.
    void ShowPageOf(QStackedWidget* pages, const char* name) {
        QWidget* page = Control(name);
        while (page && page->parentWidget() != pages) page = page->parentWidget();
        if (page) pages->setCurrentWidget(page);
    }
    // Sends the command by name straight to the window, as choosing it from a menu would.
    void Menu(const char* name) {
        ui::MenuCommand command;
        command.name = name;
        m_window->OnMenuCommand(command);
    }

    // Answers the next message window with its confirm or cancel button.
    static void AnswerMessage(bool confirm, QString* text = nullptr) {
        QTimer::singleShot(0, [confirm, text] {
            auto* window = qobject_cast<app::CMsgWnd*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            if (text) {
                for (QLabel* label : window->findChildren<QLabel*>()) *text += label->text();
            }
            auto* button = qobject_cast<QAbstractButton*>(
                window->FindControl(confirm ? "confirm_btn" : "cancel_btn"));
            ASSERT_NE(button, nullptr);
            button->click();
        });
    }

    // Presses and releases each key in turn through the input hook, the same path real key events
    // take to the recorder.
    void Record(std::initializer_list<int> keys) {
        app::InputHook& hook = app::InputHook::Instance();
        for (int key : keys) {
            hook.FeedKey(key, true);
            hook.FeedKey(key, false);
        }
    }
};

// Reads the whole file as bytes; a missing file gives an empty string, which tests catch by
// asserting non-empty content.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The key map writes (command 0x09) of a protocol trace, each as its hexadecimal lines.
std::vector<std::string> Frames(const std::string& trace, const std::string& command) {
    // A frame is the two lines that follow a marker line, joined. The command byte is at columns
    // 9-10 of the first of them. The loop stops two lines short of the end so both following lines
    // exist.
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::vector<std::string> frames;
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
        if (lines[i].find("命令") == std::string::npos) continue;
        if (lines[i + 1].substr(9, 2) == command) frames.push_back(lines[i + 1] + lines[i + 2]);
    }
    return frames;
}

// A newline follows each line, as in a trace file, so Frames parses captured log lines and file
// contents alike.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The trace vestractl prints for a command on a fresh emulated keyboard of its own.
std::string CommandLineTrace(const std::filesystem::path& home, const std::string& arguments,
                             const std::string& product = "keyboard") {
    const std::filesystem::path trace = home / "trace.txt";
    // The shell runs vestractl with a data folder under home and its standard error, where the
    // trace goes, redirected to trace.txt. A nonzero exit is recorded as a failure, but the trace
    // is still read and returned.
    const std::string command = "XDG_DATA_HOME='" + (home / "data").string() + "' " +
                                VESTRACTL_PATH + " --demo=" + product + " --trace " + arguments +
                                " >/dev/null 2>'" + trace.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadFile(trace);
}

profile::MacroEvent KeyEvent(uint8_t usage, profile::MacroEvent::Action action) {
    // The usage fills both the key field and the last field, which the row-order test reads back
    // as delayMs to show that delays move with their rows.
    return {action, usage, kMacroKeyType, usage};
}

std::vector<uint8_t> Buttons(const std::vector<profile::MacroEvent>& events) {
    // Reduces events to their button codes, so row order can be compared without the other fields.
    std::vector<uint8_t> buttons;
    for (const profile::MacroEvent& event : events) buttons.push_back(event.button);
    return buttons;
}

TEST_F(KeyPanelsTest, AKeySetInThePanelWritesTheKeyMapTheCommandLineWrites) {
    // The command line runs first, on an emulated keyboard of its own, to give the expected key
    // map frames; the panel's save must send the same ones.
    TempFolder cliHome;
    const std::vector<std::string> expected =
        Frames(CommandLineTrace(cliHome.Path(), "keymap set A media:volume-up"), "09");
    ASSERT_FALSE(expected.empty());

    model::CHalvorinKeyboardDevice* keyboard = Start();
    ASSERT_NE(keyboard, nullptr);
    keyboard->SelectKey(64);  // A, as a click on its button does
    ASSERT_EQ(KeySet().Key(), 64);
    auto* functions = Find<QComboBox>("keyset_function_combo");
    functions->setCurrentIndex(functions->findData(static_cast<int>(app::KeyPage::Media)));
    Find<QComboBox>("keyset_media_combo")->setCurrentIndex(6);  // volume up
    // Capture starts just before the save, so only the frames the save sends are compared.
    DebugLogCapture trace;
    Click("key_butt_keysave");
    trace.Stop();

    EXPECT_EQ(Frames(Joined(trace.Lines()), "09"), expected);
    EXPECT_EQ(keyboard->KeyList()[64].current.code[1], 0xE9);
    // The key shows its new function again when selected.
    keyboard->SelectKey(0);
    keyboard->SelectKey(64);
    EXPECT_EQ(functions->currentData().toInt(), static_cast<int>(app::KeyPage::Media));
    EXPECT_EQ(Find<QComboBox>("keyset_media_combo")->currentIndex(), 6);
}

TEST_F(KeyPanelsTest, TheKeyEditCapturesAKeyWhileItHasTheFocus) {
    model::CHalvorinKeyboardDevice* keyboard = Start();
    ASSERT_NE(keyboard, nullptr);
    keyboard->SelectKey(64);
    auto* functions = Find<QComboBox>("keyset_function_combo");
    functions->setCurrentIndex(functions->findData(static_cast<int>(app::KeyPage::KeyboardKey)));
    auto* edit = Find<QLineEdit>("keyset_keyboard_text_edit");
    QFocusEvent focusIn(QEvent::FocusIn);
    // Sending FocusIn directly installs the input hook without a shown window; the editingFinished
    // emitted later removes it again.
    QCoreApplication::sendEvent(edit, &focusIn);
    ASSERT_TRUE(app::InputHook::Instance().IsInstalled());
    // The key where a German keyboard has Z and a US one Y, with right Alt.
    app::InputHook::Instance().FeedKey(108, true);  // right Alt
    app::InputHook::Instance().FeedKey(29, true);
    app::InputHook::Instance().FeedKey(29, false);
    app::InputHook::Instance().FeedKey(108, false);
    // The edit shows the captured key's name, and BuiltCode returns the three code bytes a save
    // would send for it with right Alt held.
    EXPECT_EQ(edit->text(), "Y");
    const protocol::KeyCode code = KeySet().BuiltCode();
    EXPECT_EQ(code, (protocol::KeyCode{0x20, 0x40, 0x1C}));
    emit edit->editingFinished();  // the edit loses the focus
    EXPECT_FALSE(app::InputHook::Instance().IsInstalled());
}

TEST_F(KeyPanelsTest, TheMouseOffersItsOwnFunctionsAndWritesAsTheCommandLine) {
    TempFolder cliHome;
    const std::vector<std::string> expected =
        Frames(CommandLineTrace(cliHome.Path(), "keymap set back dpi:3", "mouse"), "09");
    ASSERT_FALSE(expected.empty());

    StartWith({emulator::Product::Mouse});
    ASSERT_TRUE(WaitTabShown(hid::DeviceKind::Mouse, true));
    app::DevicePage& page = *Strip().At(TabOf(hid::DeviceKind::Mouse)).page;
    model::CHalvorinMouseDevice* mouse = page.Device().AsMouse();
    ASSERT_NE(mouse, nullptr);
    // The mouse's key count is only known once its information has been read, so the test waits
    // for it before using the panel.
    ASSERT_TRUE(QTest::qWaitFor([mouse] { return mouse->Info().keyCount != 0; }, kWaitMs));
    auto* functions = page.findChild<QComboBox*>("keyset_function_combo");
    // The mouse's page offers every key page. Find searches the keyboard's page, which the window
    // also holds, and that page has two fewer.
    EXPECT_EQ(functions->count(), app::kKeyPageCount) << "DPI and gun keys are the mouse's";
    EXPECT_EQ(Find<QComboBox>("keyset_function_combo")->count(), app::kKeyPageCount - 2)
        << "the keyboard page has neither";

    mouse->SelectKey(4);  // back
    // Back (key 4) is set to the DPI page's third entry, the same choice as dpi:3 on the command
    // line, so both send the same key map frame.
    functions->setCurrentIndex(functions->findData(static_cast<int>(app::KeyPage::Dpi)));
    page.findChild<QComboBox*>("keyset_mousedpi_combo")->setCurrentIndex(2);
    DebugLogCapture trace;
    page.findChild<QAbstractButton*>("key_butt_keysave")->click();
    trace.Stop();
    EXPECT_EQ(Frames(Joined(trace.Lines()), "09"), expected);
}

TEST_F(KeyPanelsTest, RecordingTakesTheUsersKeysButNotTheStopClick) {
    ASSERT_NE(Start(), nullptr);
    ShowPageOf(Find<QStackedWidget>("device_function_switch"), "MacroControlItem");
    Click("macro_btn_name_add");
    Click("macro_btn_starredio");
    ASSERT_TRUE(Macros().IsRecording());
    // While recording, the name tabs and the other function tabs are disabled, so nothing can
    // change the macro being recorded.
    EXPECT_FALSE(Find("macro_name_tab")->isEnabled()) << "the editor is locked while recording";
    EXPECT_FALSE(Find("key_Op_tab")->isEnabled()) << "and so is the rest of the window";
    app::InputHook& hook = app::InputHook::Instance();
    hook.FeedKey(kKeyA, true);
    for (int repeat = 0; repeat < 3; ++repeat) {  // X11 auto-repeat: release and press pairs
        hook.FeedKey(kKeyA, false, true);
        hook.FeedKey(kKeyA, true, true);
    }
    hook.FeedKey(kKeyA, false);
    QWidget* stop = Find("macro_btn_stopredio");
    const QPoint onStop = stop->mapToGlobal(stop->rect().center());
    // A click on the stop button's centre is fed through the hook in screen coordinates. It must
    // not become a row, so only the A press and release stay recorded.
    hook.FeedButton(Qt::LeftButton, true, onStop);
    hook.FeedButton(Qt::LeftButton, false, onStop);
    // The fed click only reaches the hook; the recording is actually stopped by clicking the
    // button. That also removes the hook and enables the tabs again.
    Click("macro_btn_stopredio");
    EXPECT_FALSE(Macros().IsRecording());
    EXPECT_FALSE(hook.IsInstalled());
    EXPECT_TRUE(Find("key_Op_tab")->isEnabled());

    // The auto-repeat pairs collapse: exactly one Down and one Up remain, both for usage 0x04.
    const std::vector<profile::MacroEvent> recorded = Macros().Rows().events;
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].action, profile::MacroEvent::Action::Down);
    EXPECT_EQ(recorded[1].action, profile::MacroEvent::Action::Up);
    EXPECT_EQ(Buttons(recorded), (std::vector<uint8_t>{0x04, 0x04}));
    // A fresh library read from the data folder shows that stopping wrote the macro to disk.
    profile::MacroLibrary library(Page().Device().DataFolder());
    library.Load();
    EXPECT_EQ(library.LoadEvents(0), recorded) << "stopping saves the macro";
}

TEST_F(KeyPanelsTest, RowsMoveAndGoInTheOrderTheButtonsSay) {
    ASSERT_NE(Start(), nullptr);
    Click("macro_btn_name_add");
    profile::MacroLibrary library(Page().Device().DataFolder());
    library.Load();
    using Action = profile::MacroEvent::Action;
    const std::vector<profile::MacroEvent> events = {
        KeyEvent(0x04, Action::Down), KeyEvent(0x05, Action::Down), KeyEvent(0x06, Action::Down),
        KeyEvent(0x07, Action::Down)};
    // The events are written straight to the library and the panel is reloaded, which gives four
    // rows with usages 0x04-0x07 without recording.
    ASSERT_EQ(library.SaveEvents(0, events), profile::MacroOutcome::Done);
    Macros().LoadMacroLibrary();
    auto* list = Find<QListWidget>("macro_action_list");
    ASSERT_EQ(list->count(), 4);

    // Each step selects a row first unless select is -1, clicks a button, then checks the usages
    // in row order and the selected row.
    struct Step {
        int select;  // -1: keep the selection
        const char* button;
        std::vector<uint8_t> order;
        int selected;
    };
    // Traced: row 3 (0x07) to the top and selected at 0. Down moves it to 1. Downbottom moves it
    // to 3. Down at the bottom changes nothing. Up moves it to 2. Delete removes it and leaves row
    // 2 (0x06) selected. Up on row 0 changes nothing.
    const Step steps[] = {
        {3, "macro_btn_uptop", {0x07, 0x04, 0x05, 0x06}, 0},
        {-1, "macro_btn_down", {0x04, 0x07, 0x05, 0x06}, 1},
        {-1, "macro_btn_downbottom", {0x04, 0x05, 0x06, 0x07}, 3},
        {-1, "macro_btn_down", {0x04, 0x05, 0x06, 0x07}, 3},
        {-1, "macro_btn_up", {0x04, 0x05, 0x07, 0x06}, 2},
        {-1, "macro_btn_delete", {0x04, 0x05, 0x06}, 2},
        {0, "macro_btn_up", {0x04, 0x05, 0x06}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        if (step.select >= 0) list->setCurrentRow(step.select);
        Click(step.button);
        EXPECT_EQ(Buttons(Macros().Rows().events), step.order);
        EXPECT_EQ(list->currentRow(), step.selected);
    }
    // The delays travel with their rows.
    EXPECT_EQ(Macros().Rows().events[2].delayMs, 0x06);
    // Cancel goes back to the saved macro, so the list shows the four rows saved before the steps.
    Click("macro_btn_cancel");
    EXPECT_EQ(Buttons(Macros().Rows().events), Buttons(events)) << "cancel drops unsaved rows";
}

TEST_F(KeyPanelsTest, TheRowAfterTheFourThousandthIsRefusedWithItsMessage) {
    ASSERT_NE(Start(), nullptr);
    Click("macro_btn_name_add");
    profile::MacroLibrary library(Page().Device().DataFolder());
    library.Load();
    // The macro is filled to exactly kMaxRows rows straight through the library; the message names
    // this limit as 4000.
    std::vector<profile::MacroEvent> full(MacroRecorder::kMaxRows,
                                          KeyEvent(0x04, profile::MacroEvent::Action::Down));
    ASSERT_EQ(library.SaveEvents(0, full), profile::MacroOutcome::Done);
    Macros().LoadMacroLibrary();
    ASSERT_EQ(Macros().Rows().events.size(), full.size());

    QString message;
    AnswerMessage(true, &message);
    // The "left_click" command adds a row. With the macro full it is refused with the message, and
    // the row count stays the same.
    Menu("left_click");
    EXPECT_TRUE(message.contains("4000")) << message.toStdString();
    EXPECT_EQ(Macros().Rows().events.size(), full.size());

    // A recording stops at the limit, with the message.
    message.clear();
    Click("macro_btn_starredio");
    // Starting a recording opens no message, so the answer is queued only afterwards. The first
    // recorded key reaches the limit, the recording stops, and the saved macro keeps its rows.
    AnswerMessage(true, &message);
    Record({kKeyB});
    EXPECT_FALSE(Macros().IsRecording());
    EXPECT_TRUE(message.contains("4000")) << message.toStdString();
    library.Load();
    EXPECT_EQ(library.LoadEvents(0).size(), full.size());
}

TEST_F(KeyPanelsTest, AnExportedMacroImportsAsTheSameFile) {
    ASSERT_NE(Start(), nullptr);
    Click("macro_btn_name_add");
    Click("macro_btn_starredio");
    Record({kKeyA, kKeyB, kKeyC});
    Click("macro_btn_stopredio");
    profile::MacroLibrary library(Page().Device().DataFolder());
    library.Load();
    const std::filesystem::path exported = m_home.Path() / "first.mac";
    // The file dialog is answered in advance with the export path; the import below is given the
    // same path.
    ui::QueueFileAnswers({QString::fromStdString(exported.string())});
    Click("macro_btn_export");
    // The library's own file for macro 0 is the reference: the export must be a byte-for-byte copy
    // of it.
    const std::string original = ReadFile(library.MacroFilePath(0));
    ASSERT_FALSE(original.empty());
    EXPECT_EQ(ReadFile(exported), original);

    ui::QueueFileAnswers({QString::fromStdString(exported.string())});
    Click("macro_btn_import");
    library.Load();
    // Importing adds a second macro and selects it at index 1. Its rows equal macro 0's.
    ASSERT_EQ(library.Count(), 2);
    EXPECT_EQ(Macros().SelectedMacro(), 1);
    EXPECT_EQ(Macros().Rows().events, library.LoadEvents(0));
    // The imported macro's file is the exported one but for its own name and file name.
    std::string imported = ReadFile(library.MacroFilePath(1));
    const std::vector<std::string> names = library.Names();
    const std::string guid = library.MacroFilePath(1).stem().string();
    const std::string firstGuid = library.MacroFilePath(0).stem().string();
    // Only the first occurrence of each is replaced: macro 1's name and its file stem are swapped
    // for macro 0's. After that the file must equal the export, so these are its only differences.
    imported.replace(imported.find(names[1]), names[1].size(), names[0]);
    imported.replace(imported.find(guid), guid.size(), firstGuid);
    EXPECT_EQ(imported, original);
}

TEST_F(KeyPanelsTest, DeletingAMacroRenumbersTheKeysOfEveryProfileAndResendsThem) {
    model::CHalvorinKeyboardDevice* keyboard = Start();
    ASSERT_NE(keyboard, nullptr);
    // Three macros are added so that deleting the second (row 1) leaves one macro before it and
    // one after it.
    for (int i = 0; i < 3; ++i) Click("macro_btn_name_add");
    // A plays macro 2, B macro 1, in this profile and in a copy of it.
    std::vector<profile::KeyAssignmentPair> keys = keyboard->KeyList();
    const auto bind = [&keys](size_t position, uint8_t macro) {
        // A key plays a macro when code byte 0 is MacroPlay and byte 1 is the macro's number. bind
        // writes that into the copy of the key list, which SetKeyList then applies.
        keys[position].current.code[0] = static_cast<uint8_t>(protocol::KeyFunctionType::MacroPlay);
        keys[position].current.code[1] = macro;
        keys[position].current.code[2] = 0;
    };
    bind(64, 2);
    bind(65, 1);
    keyboard->SetKeyList(keys);
    ASSERT_TRUE(keyboard->SaveProfile());
    profile::ProfileList profiles(keyboard->DataFolder(), keyboard->DefaultProfilePath());
    // The copy is made after saving, so it holds the same bindings. Its file shows whether
    // deleting a macro also rewrites profiles that are not loaded.
    ASSERT_EQ(profiles.CopyProfile(profiles.SelectedIndex()), profile::ProfileOutcome::Done);
    const std::filesystem::path copy = profiles.ProfilePathAt(profiles.ProfileCount() - 1);

    Find<QListWidget>("macro_name_list")->setCurrentRow(1);
    // "Delete the macro?", then "keys of this profile use it".
    QTimer::singleShot(0, [] {
        QApplication::activeModalWidget()->findChild<QAbstractButton*>("confirm_btn")->click();
        AnswerMessage(true);
    });
    DebugLogCapture trace;
    Click("macro_btn_name_sub");
    trace.Stop();

    profile::MacroLibrary library(keyboard->DataFolder());
    library.Load();
    EXPECT_EQ(library.Count(), 2);
    const profile::KeyAssignmentPair& a = keyboard->KeyList()[64];
    const profile::KeyAssignmentPair& b = keyboard->KeyList()[65];
    EXPECT_EQ(a.current.code[1], 1) << "macro 2 is macro 1 now";
    // The key bound to the deleted macro is back at its default code, all three bytes.
    EXPECT_EQ(std::memcmp(b.current.code, b.defaults.code, 3), 0) << "B played the deleted one";
    const std::string copied = ReadFile(copy);
    // The copied profile's file is searched as text for the decimal form of each value: the first
    // must appear and the second must not.
    EXPECT_NE(copied.find(std::to_string(0x700100)), std::string::npos) << copied.substr(0, 400);
    EXPECT_EQ(copied.find(std::to_string(0x700200)), std::string::npos);
    // The device gets the macros its keys play and the key map again.
    const std::string lines = Joined(trace.Lines());
    // The trace taken around the deletion must hold command 15 frames as well as key map (09)
    // frames.
    EXPECT_FALSE(Frames(lines, "15").empty());
    EXPECT_FALSE(Frames(lines, "09").empty());
}

TEST_F(KeyPanelsTest, Screenshots) {
    const char* folder = std::getenv("VESTRA_PANEL_SHOTS");
    // The test is skipped unless the variable names a folder. It only saves pictures and checks no
    // more than the style file opening and the keyboard starting.
    if (!folder) GTEST_SKIP() << "set VESTRA_PANEL_SHOTS to a folder to take the pictures";
    // The skin's style, as the application sets it.
    QFile style(m_resources.SkinFolder() + "/style.qss");
    ASSERT_TRUE(style.open(QIODevice::ReadOnly));
    const QString baseStyle = QString::fromUtf8(style.readAll());
    // The skin's stylesheet is applied before the window starts, so the widgets are built with it.
    qApp->setStyleSheet(baseStyle);
    model::CHalvorinKeyboardDevice* keyboard = Start();
    ASSERT_NE(keyboard, nullptr);
    Click("macro_btn_name_add");
    Click("macro_btn_starredio");
    // LShift is held across the recording, so the rows include its press and release around A and
    // B.
    app::InputHook::Instance().FeedKey(50, true);  // LShift
    Record({kKeyA, kKeyB});
    app::InputHook::Instance().FeedKey(50, false);
    Click("macro_btn_stopredio");
    Menu("left_click");
    keyboard->SelectKey(64);
    Page().ShowSelectedKey(64);
    auto* functions = Find<QComboBox>("keyset_function_combo");
    functions->setCurrentIndex(functions->findData(static_cast<int>(app::KeyPage::Macro)));
    Find<QComboBox>("keyset_macro_combo")->setCurrentIndex(0);

    // Each pass scales the stylesheet from baseStyle. The 1.5 pass gives a 1500 by 720*1.5 window
    // and files ending in _150.png.
    for (const double scale : {1.0, 1.5}) {
        const QString suffix = scale > 1 ? "_150.png" : ".png";
        qApp->setStyleSheet(app::ScaleStyleSheet(baseStyle, scale));
        app::ScaleWidgetSizes(m_window.get(), scale);
        m_window->resize(int(1000 * scale), int(720 * scale));
        Macros().SelectMacro(0);  // rows are built in the font of their time, as at start-up
        // The page of each panel; the window's tab numbers are not the device's page types.
        auto* pages = Find<QStackedWidget>("device_function_switch");
        ShowPageOf(pages, "KeySetControlItem");
        QTest::qWait(200);
        // This first grab, with waits around it, is not saved; only the grabs after it are written
        // to files.
        m_window->grab();
        QTest::qWait(200);
        Control("KeySetControlItem")->grab().save(QString(folder) + "/keyset" + suffix);
        ShowPageOf(pages, "MacroControlItem");
        QTest::qWait(200);
        m_window->grab().save(QString(folder) + "/window" + suffix);
        QTest::qWait(200);
        Control("MacroControlItem")->grab().save(QString(folder) + "/macro" + suffix);
    }
    // Clearing the application-wide stylesheet keeps it from reaching later tests in the same
    // process.
    qApp->setStyleSheet(QString());
}

}  // namespace
}  // namespace vestra::test
