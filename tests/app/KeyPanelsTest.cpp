// SPDX-License-Identifier: GPL-2.0-or-later
// The key assignment panel and the macro editor in the window over the emulated keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "MainWindowFixture.h"
#include "app/UiScale.h"
#include "app/pages/CKeySetControlUI.h"
#include "app/pages/CMacroControlUI.h"
#include "app/pages/DevicePage.h"
#include "app/pages/InputHook.h"
#include "app/windows/CMsgWnd.h"
#include "support/DebugLogCapture.h"
#include "ui/FileDialogs.h"
#include "ui/MenuCommand.h"

namespace vestra::test {
namespace {

using app::CKeySetControlUI;
using app::CMacroControlUI;

// X11 key codes (Linux input code + 8) of the keys the tests press.
constexpr int kKeyA = 38;
constexpr int kKeyB = 56;
constexpr int kKeyC = 54;

class KeyPanelsTest : public MainWindowFixture {
protected:
    CHalvorinKeyboardDevice* Start() {
        CHalvorinKeyboardDevice* keyboard = StartReadKeyboard();
        if (keyboard) m_window->show();
        return keyboard;
    }
    app::DevicePage& Page() { return *Strip().At(TabOf(hid::DeviceKind::Keyboard)).page; }
    CKeySetControlUI& KeySet() { return *Page().FindPanel<CKeySetControlUI>(); }
    CMacroControlUI& Macros() { return *Page().FindPanel<CMacroControlUI>(); }
    // Controls of the keyboard's page (the window holds a page for every kind).
    template <typename Widget = QWidget>
    Widget* Find(const char* name) {
        return Page().findChild<Widget*>(name);
    }
    QWidget* Control(const char* name) { return Find(name); }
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

    void Record(std::initializer_list<int> keys) {
        app::InputHook& hook = app::InputHook::Instance();
        for (int key : keys) {
            hook.FeedKey(key, true);
            hook.FeedKey(key, false);
        }
    }
};

[[maybe_unused]] std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(KeyPanelsTest, Screenshots) {
    const char* folder = std::getenv("VESTRA_PANEL_SHOTS");
    if (!folder) GTEST_SKIP() << "set VESTRA_PANEL_SHOTS to a folder to take the pictures";
    // The skin's style, as the application sets it.
    QFile style(m_resources.SkinFolder() + "/style.qss");
    ASSERT_TRUE(style.open(QIODevice::ReadOnly));
    const QString baseStyle = QString::fromUtf8(style.readAll());
    qApp->setStyleSheet(baseStyle);
    CHalvorinKeyboardDevice* keyboard = Start();
    ASSERT_NE(keyboard, nullptr);
    Click("macro_btn_name_add");
    Click("macro_btn_starredio");
    app::InputHook::Instance().FeedKey(50, true);  // LShift
    Record({kKeyA, kKeyB});
    app::InputHook::Instance().FeedKey(50, false);
    Click("macro_btn_stopredio");
    Menu("left_click");
    keyboard->SelectKey(64);
    Page().ShowSelectedKey(64);
    auto* functions = Find<QComboBox>("keyset_function_combo");
    functions->setCurrentIndex(functions->findData(static_cast<int>(app::KeyPage::Macro)));

    for (const double scale : {1.0, 1.5}) {
        const QString suffix = scale > 1 ? "_150.png" : ".png";
        qApp->setStyleSheet(app::ScaleStyleSheet(baseStyle, scale));
        app::ScaleWidgetSizes(m_window.get(), scale);
        m_window->resize(int(1000 * scale), int(720 * scale));
        // The page of each panel; the window's tab numbers are not the device's page types.
        auto* pages = Find<QStackedWidget>("device_function_switch");
        ShowPageOf(pages, "KeySetControlItem");
        QTest::qWait(200);
        m_window->grab();
        QTest::qWait(200);
        Control("KeySetControlItem")->grab().save(QString(folder) + "/keyset" + suffix);
        ShowPageOf(pages, "MacroControlItem");
        QTest::qWait(200);
        m_window->grab().save(QString(folder) + "/window" + suffix);
        QTest::qWait(200);
        Control("MacroControlItem")->grab().save(QString(folder) + "/macro" + suffix);
    }
    qApp->setStyleSheet(QString());
}

}  // namespace
}  // namespace vestra::test
