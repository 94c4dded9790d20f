// SPDX-License-Identifier: GPL-2.0-or-later
// The bullet pattern editor on the mouse page over the emulated mouse: what it writes into the
// pattern files and into the mouse, and the pattern files it refuses.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "MainWindowFixture.h"
#include "MessageReader.h"
#include "VestractlProcess.h"
#include "app/pages/CShootControlUI.h"
#include "app/pages/DevicePage.h"
#include "device/model/CHalvorinMouseDevice.h"
#include "profile/BulletPattern.h"
#include "profile/JsonFile.h"
#include "support/DebugLogCapture.h"
#include "ui/FileDialogs.h"

namespace vestra::test {
namespace {

namespace fs = std::filesystem;
using emulator::Product;
using hid::DeviceKind;

// Requests of the bullet pattern write (command 0x17) in the protocol trace.
bool IsShootWrite(std::string_view line) {
    // Same layout as the settings filter, but looks for 17 in characters 9 and 10, the fourth
    // token of a line that starts with 04.
    return line.rfind("04 ", 0) == 0 && line.size() > 11 && line.substr(9, 2) == "17";
}

// Binary read so pattern files can be compared byte for byte.
std::string FileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class ShootPanelTest : public MainWindowFixture {
protected:
    // The mouse read and its page showing the bullet editor; false when either fails.
    bool StartMouse() {
        StartWith({Product::Mouse});
        if (!WaitTabShown(DeviceKind::Mouse, true)) return false;
        const app::DeviceStrip::Entry& entry = Strip().At(TabOf(DeviceKind::Mouse));
        m_page = entry.page;
        m_mouse = entry.device->AsMouse();
        // A failure is recorded here because callers see only false.
        if (!m_mouse || !QTest::qWaitFor([this] { return m_mouse->HasKeyTable(); }, kWaitMs)) {
            ADD_FAILURE() << "the mouse was not read";
            return false;
        }
        m_panel = m_page->FindPanel<app::CShootControlUI>();
        // The tab is clicked so the bullet editor is showing before any test touches it.
        if (!m_panel || !Find<QAbstractButton>("magic_Op_tab")) {
            ADD_FAILURE() << "the mouse page has no bullet editor";
            return false;
        }
        Find<QAbstractButton>("magic_Op_tab")->click();
        return true;
    }
    template <typename Control>
    Control* Find(const char* name) const {
        // A missing control returns null without a failure; callers assert on it or check it
        // themselves.
        return m_page->findChild<Control*>(name);
    }
    void ClickOn(const char* name) {
        auto* button = Find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    // Types text into an edit and leaves it, as a user does.
    void Type(const char* name, const QString& text) {
        auto* edit = Find<QLineEdit>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(text);
        // setText alone does not emit editingFinished, so the signal is emitted by hand, as
        // leaving the edit would do.
        emit edit->editingFinished();
    }
    // The pattern file of a gun inside the mouse's data folder; gun 0 is the one edited here.
    fs::path GunFile(int gun) const {
        return m_mouse->DataFolder() / profile::BulletPattern::FileName(gun);
    }

    app::DevicePage* m_page = nullptr;
    model::CHalvorinMouseDevice* m_mouse = nullptr;
    app::CShootControlUI* m_panel = nullptr;
};

TEST_F(ShootPanelTest, ABulletEditedInThePanelReachesTheFileAndTheMouseAsVestractlSendsIt) {
    ASSERT_TRUE(StartMouse());
    EXPECT_TRUE(Find<QWidget>("ShootControl")->isVisible());
    // Previous at bullet 0 does not wrap. bullet_op_3 then selects bullet 3, which the label shows
    // as 4.
    ClickOn("bullet_selected_prev");  // bullet 0 stays the first
    EXPECT_EQ(m_panel->SelectedBullet(), 0);
    ClickOn("bullet_op_3");
    EXPECT_EQ(Find<QLabel>("bullet_select_index")->text(), "4");

    auto* left = Find<QAbstractButton>("bullet_x_check");
    auto* up = Find<QAbstractButton>("bullet_y_check");
    // The check boxes' texts follow their state: a checked x box means left, and an unchecked y
    // box means down.
    left->setChecked(true);
    up->setChecked(false);
    EXPECT_EQ(left->text(), "Move left");
    EXPECT_EQ(up->text(), "Move down");
    Type("bullet_x_eidt", "12");
    Type("bullet_y_eidt", "30");
    Type("bullet_delay_eidt", "95");

    // Events 18-23 of gun 0: Action/Button/Delay/Type.
    struct Expected {
        const char* action;
        int button, delay, type;
    };
    // With six events per bullet, as in these rows, bullet 3 begins at event 18 and 180 events
    // hold thirty bullets. The typed values land as x 12 in the third row's Button, y 30 in the
    // fourth row's Button and delay 95 in its Delay.
    const Expected kEvents[] = {{"down", 1, 10, 1}, {"up", 1, 0, 1},   {"down", 12, 5, 4},
                                {"up", 30, 95, 5},  {"down", 0, 0, 4}, {"up", 0, 0, 5}};
    const Json::Value events = profile::JsonFile::Read(GunFile(0))["Events"];
    ASSERT_EQ(events.size(), 180u);
    for (int i = 0; i < 6; ++i) {
        const Json::Value& event = events[18 + i];
        EXPECT_EQ(event["Action"].asString(), kEvents[i].action) << 18 + i;
        EXPECT_EQ(event["Button"].asInt(), kEvents[i].button) << 18 + i;
        EXPECT_EQ(event["Delay"].asInt(), kEvents[i].delay) << 18 + i;
        EXPECT_EQ(event["Type"].asInt(), kEvents[i].type) << 18 + i;
    }

    // The reader confirms the success message. The capture is stopped right after the save click,
    // so it holds only this write.
    MessageReader messages;
    DebugLogCapture windowWrite(IsShootWrite);
    ClickOn("shootdate_save_btn");
    windowWrite.Stop();
    ASSERT_EQ(messages.Texts(),
              std::vector<QString>{"The bullet patterns were written to the mouse."});
    ASSERT_FALSE(windowWrite.Lines().empty());

    // vestractl makes the same edit in a data folder of its own and sends the patterns.
    TempFolder cliHome;
    // vestractl gets data, settings and runtime folders of its own, so neither its files nor its
    // emulated mouse are the ones this window holds.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", QString::fromStdString((cliHome.Path() / "data").string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((cliHome.Path() / "config").string()));
    // A runtime folder of its own: its emulated device is not the one this window holds.
    const std::filesystem::path run = cliHome.Path() / "run";
    std::filesystem::create_directories(run);
    std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(run.string()));
    const CommandRun set = RunVestractl(
        {"--demo=mouse", "shoot", "set", "0", "3", "12", "30", "95", "--left", "--down"}, env);
    ASSERT_EQ(set.exitCode, 0) << set.out;
    const fs::path trace = cliHome.Path() / "trace.txt";
    // The debug log is turned on only for the write run. Its pattern-write lines must equal the
    // window's, and the Shoot part of both emulators' saved states must match.
    env.insert("VESTRA_DEBUG_LOG", QString::fromStdString(trace.string()));
    const CommandRun write = RunVestractl({"--demo=mouse", "shoot", "write"}, env);
    ASSERT_EQ(write.exitCode, 0) << write.out;

    std::vector<std::string> cliWrite;
    std::istringstream lines(FileText(trace));
    for (std::string line; std::getline(lines, line);) {
        if (IsShootWrite(line)) cliWrite.push_back(line);
    }
    EXPECT_EQ(windowWrite.Lines(), cliWrite);
    const Json::Value cliState = profile::JsonFile::Read(
        cliHome.Path() / "data" / "Vestra Zezevava Software" / "demo" / "emulator.json");
    EXPECT_EQ(m_backend->SaveState()["Devices"]["mouse"]["Shoot"],
              cliState["Devices"]["mouse"]["Shoot"]);
}

TEST_F(ShootPanelTest, OnlyPatternFilesAreImportedAndAnExportCarriesAGunToAnother) {
    ASSERT_TRUE(StartMouse());
    TempFolder files;
    const std::string before = FileText(GunFile(0));
    const QString shownX = Find<QLineEdit>("bullet_x_eidt")->text();
    // Three refused contents: text that is not JSON, JSON without Events, and an event whose Type
    // is 300.
    const char* kBroken[] = {
        "not a pattern",
        R"({"Name": "no events"})",
        R"({"Events": [{"Action": "down", "Button": 1, "Delay": 10, "Type": 300}]})",
    };
    for (const char* content : kBroken) {
        // Each content goes to the same file name. A file answer is queued before the click, so
        // the import dialog returns that path.
        const fs::path broken = files.Write("broken.shoot", content);
        MessageReader messages;
        ui::QueueFileAnswers({QString::fromStdString(broken.string())});
        ClickOn("shootdate_import_btn");
        EXPECT_EQ(messages.Texts(), std::vector<QString>{"The file could not be read or is not a "
                                                         "valid file of this kind."})
            << content;
        // A refused import leaves gun 0's file and the shown x value as they were.
        EXPECT_EQ(FileText(GunFile(0)), before) << content;
        EXPECT_EQ(Find<QLineEdit>("bullet_x_eidt")->text(), shownX) << content;
    }

    // One reader collects both messages in order. Gun 1 is exported, then gun 0 is selected and
    // imports that file, so the two files become equal while gun 0 stays selected.
    MessageReader messages;
    const QString exported = QString::fromStdString((files.Path() / "gun1.shoot").string());
    ClickOn("shoot_gun_op_1");
    ui::QueueFileAnswers({exported});
    ClickOn("shootdate_export_btn");
    ClickOn("shoot_gun_op_0");
    ui::QueueFileAnswers({exported});
    ClickOn("shootdate_import_btn");
    EXPECT_EQ(messages.Texts(),
              (std::vector<QString>{"The file was exported.", "The file was imported."}));
    EXPECT_EQ(profile::JsonFile::Read(GunFile(0)), profile::JsonFile::Read(GunFile(1)));
    EXPECT_EQ(m_panel->SelectedGun(), 0);
}

}  // namespace
}  // namespace vestra::test
