// SPDX-License-Identifier: GPL-2.0-or-later
// The lighting panel over the emulated devices: which groups each mode shows, what reaches the
// device, custom key colours by band selection, and synchronised lighting from the tabs.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStackedWidget>
#include <QTimer>
#include <array>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "MainWindowFixture.h"
#include "app/WindowLighting.h"
#include "app/pages/CLightControlUI.h"
#include "app/pages/DevicePage.h"
#include "app/windows/CColorSelectWnd.h"
#include "device/model/CHalvorinMouseDevice.h"
#include "device/protocol/DeviceChannel.h"
#include "emulator/DeviceMemory.h"
#include "support/DebugLogCapture.h"
#include "support/ManualClock.h"
#include "ui/controls/CColorPaletteUI.h"
#include "ui/controls/CDeviceKeyButtonUI.h"
#include "ui/controls/CSelectPanelUI.h"

namespace vestra::test {
namespace {

using emulator::Peripheral;
using emulator::Product;
using emulator::Region;
using hid::DeviceKind;

// Fixture reaching each device kind's page in the strip. Page and Panel assume the kind's tab
// exists; In records a failure naming a missing control and returns null.
class LightPanelTest : public MainWindowFixture {
protected:
    app::DevicePage& Page(DeviceKind kind) { return *Strip().At(TabOf(kind)).page; }
    app::CLightControlUI& Panel(DeviceKind kind) {
        app::CLightControlUI* panel = Page(kind).FindPanel<app::CLightControlUI>();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    template <typename T = QWidget>
    T* In(DeviceKind kind, const char* name) {
        T* control = Page(kind).findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    void SelectTab(DeviceKind kind) {
        // Processing events after showing the tab lets the page's queued updates run before the
        // test reads it.
        Strip().ShowTab(TabOf(kind), true, true);
        QCoreApplication::processEvents();
    }
    void SetEdit(DeviceKind kind, const char* name, int value) {
        auto* edit = In<QLineEdit>(kind, name);
        edit->setText(QString::number(value));
        // editingFinished is emitted by hand because setText alone does not emit it, and the panel
        // acts on finished edits.
        emit edit->editingFinished();
    }
    bool WaitRead(model::CHalvorinUSBDevice& device) {
        // Devices are read kConnectDelayMs after they attach; the read lets go of any hold.
        QTest::qWait(model::DeviceManager::kConnectDelayMs + 300);
        // Returns whether the device's channel is open after the wait; tests assert on it before
        // driving the device.
        return device.Channel().IsOpen();
    }
};

// What each group shows for a mode; hidden groups by visibility, direction and colour by being
// enabled.
struct GroupCase {
    DeviceKind kind;
    int mode;
    // One flag per group, in the order of the table's columns; the table's 0 and 1 convert to
    // these bools.
    bool effect, colour, brightness, speed, direction, colourGroup, custom, area, audio;
    bool sameMode;  // offered while several devices are shown
    const char* leftLabel;
};

TEST_F(LightPanelTest, GroupsFollowTheModeForEveryKind) {
    // All four kinds run at once, so the sameMode column reflects several devices being shown.
    // Each case shows a zeroed record with only the mode set.
    StartWith({Product::Keyboard, Product::Mouse, Product::Pad, Product::Headset});
    ASSERT_TRUE(WaitTabShown(DeviceKind::Headset, true));
    const GroupCase cases[] = {
        // kind, mode, effect colour bright speed dir colourGroup custom area audio, same mode,
        // left label
        {DeviceKind::Keyboard, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, "light_set_right_to_left_text"},
        {DeviceKind::Keyboard, 3, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, "light_set_clockwise_text"},
        {DeviceKind::Keyboard, 12, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, "light_set_up_to_down_text"},
        {DeviceKind::Keyboard, 18, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0,
         "light_set_inside_to_outside_text"},
        {DeviceKind::Keyboard, 11, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, "light_set_right_to_left_text"},
        {DeviceKind::Keyboard, 6, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, "light_set_right_to_left_text"},
        {DeviceKind::Keyboard, 17, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, "light_set_right_to_left_text"},
        {DeviceKind::Keyboard, 20, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, "light_set_right_to_left_text"},
        {DeviceKind::Keyboard, 29, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0, "light_set_right_to_left_text"},
        {DeviceKind::Keyboard, 30, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, "light_set_right_to_left_text"},
        {DeviceKind::Keyboard, 28, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, "light_set_right_to_left_text"},
        {DeviceKind::Keyboard, 40, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, "light_set_right_to_left_text"},
        {DeviceKind::Mouse, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, "light_set_right_to_left_text"},
        {DeviceKind::Mouse, 2, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1, "light_set_right_to_left_text"},
        {DeviceKind::Mouse, 3, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, "light_set_right_to_left_text"},
        {DeviceKind::Mouse, 9, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, "light_set_right_to_left_text"},
        {DeviceKind::MousePad, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, "light_set_right_to_left_text"},
        {DeviceKind::MousePad, 2, 1, 1, 1, 1, 0, 1, 0, 0, 0, 1, "light_set_right_to_left_text"},
        {DeviceKind::MousePad, 6, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, "light_set_right_to_left_text"},
        {DeviceKind::Headset, 3, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1, "light_set_right_to_left_text"},
        {DeviceKind::Headset, 8, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, "light_set_right_to_left_text"},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " mode " << c.mode);
        profile::LightInfoRecord light{};
        light.mode = static_cast<uint8_t>(c.mode);
        Panel(c.kind).ShowLightInfo(light);
        // isHidden is used, not isVisible, because the window is not shown in this test and
        // isVisible would be false for every control.
        const auto shown = [&](const char* name) { return !In(c.kind, name)->isHidden(); };
        EXPECT_EQ(shown("lighteffect_layout"), c.effect);
        EXPECT_EQ(shown("deng_color_layout"), c.colour);
        EXPECT_EQ(shown("colorpallet_layout"), c.colour);
        EXPECT_EQ(shown("deng_light_layout"), c.brightness);
        EXPECT_EQ(shown("deng_speed_layout"), c.speed);
        // The direction and colour groups stay in place and are judged by being enabled, not by
        // being shown.
        EXPECT_EQ(In(c.kind, "deng_fx_layout")->isEnabled(), c.direction);
        EXPECT_EQ(In(c.kind, "light_color_layout")->isEnabled(), c.colourGroup);
        EXPECT_EQ(shown("lightcustom_layout"), c.custom);
        EXPECT_EQ(shown("light_combo_ZZCCmodeSelectLayout"), c.area);
        EXPECT_EQ(shown("light_combo_AudiomodeSelectLayout"), c.audio);
        // The colour stack follows the audio group: page 1 with it, page 0 without it.
        EXPECT_EQ(In<QStackedWidget>(c.kind, "light_color_tablayout")->currentIndex(),
                  c.audio ? 1 : 0);
        // The left-direction option's label id depends on the mode, for example clockwise for
        // keyboard mode 3.
        EXPECT_EQ(In(c.kind, "deng_FXL_check")->property("textid").toString(), c.leftLabel);
        EXPECT_EQ(shown("deng_same_mode"), c.sameMode);
    }
}

TEST_F(LightPanelTest, ShowsALightStateAndHidesInvisibleModes) {
    ASSERT_NE(StartReadKeyboard(), nullptr);
    profile::LightInfoRecord light{};
    light.mode = 20;
    light.brightness = 3;
    light.speed = 2;
    light.direction = 0;
    light.multiColor = 1;
    light.green = 255;
    Panel(DeviceKind::Keyboard).ShowLightInfo(light);

    auto* modes = In<QComboBox>(DeviceKind::Keyboard, "light_combo_modeSelect");
    EXPECT_EQ(modes->currentIndex(), 20);
    EXPECT_EQ(In<QAbstractSlider>(DeviceKind::Keyboard, "deng_light_slider")->value(), 3);
    EXPECT_EQ(In<QAbstractSlider>(DeviceKind::Keyboard, "deng_speed_slider")->value(), 2);
    // Direction 0 checks the right option and clears the left one; multiColor 1 checks the
    // seven-colour option.
    EXPECT_TRUE(In<QAbstractButton>(DeviceKind::Keyboard, "deng_FXR_check")->isChecked());
    EXPECT_FALSE(In<QAbstractButton>(DeviceKind::Keyboard, "deng_FXL_check")->isChecked());
    EXPECT_TRUE(In<QAbstractButton>(DeviceKind::Keyboard, "deng_7color_check")->isChecked());
    EXPECT_EQ(In<QLineEdit>(DeviceKind::Keyboard, "deng_edit_R")->text(), "0");
    EXPECT_EQ(In<QLineEdit>(DeviceKind::Keyboard, "deng_edit_G")->text(), "255");
    EXPECT_EQ(In<QLineEdit>(DeviceKind::Keyboard, "deng_edit_B")->text(), "0");
    // The palette returns ARGB with full alpha, so green 255 alone reads as 0xFF00FF00.
    EXPECT_EQ(In<ui::CColorPaletteUI>(DeviceKind::Keyboard, "deng_Color_Pallet")->GetSelectColor(),
              0xFF00FF00u);
    // Reading the panel back gives the values just shown, so showing and reading a record
    // round-trip.
    const profile::LightInfoRecord read = Panel(DeviceKind::Keyboard).ReadLightInfo();
    EXPECT_EQ(read.mode, 20);
    EXPECT_EQ(read.brightness, 3);
    EXPECT_EQ(read.green, 255);

    // Mode 0 of the keyboard's table is not offered, but keeps its place.
    EXPECT_EQ(modes->count(), 31);
    // Row 0 is only hidden, not removed, so combo indexes equal mode numbers, as with index 20 for
    // mode 20 above.
    EXPECT_TRUE(qobject_cast<QListView*>(modes->view())->isRowHidden(0));
    EXPECT_FALSE(qobject_cast<QListView*>(modes->view())->isRowHidden(1));
}

TEST_F(LightPanelTest, TheLightingTabShowsThePanel) {
    ASSERT_NE(StartReadKeyboard(), nullptr);
    // The window is shown because the checks below use isVisible, which is false while the window
    // is hidden.
    m_window->show();
    In<QAbstractButton>(DeviceKind::Keyboard, "deng_Op_tab")->click();
    EXPECT_TRUE(In(DeviceKind::Keyboard, "light_combo_modeSelect")->isVisible());
    In<QAbstractButton>(DeviceKind::Keyboard, "system_Op_tab")->click();
    // The system tab brings page 2 of the function stack to the front.
    EXPECT_EQ(In<QStackedWidget>(DeviceKind::Keyboard, "device_function_switch")->currentIndex(),
              2);
    In<QAbstractButton>(DeviceKind::Keyboard, "key_Op_tab")->click();
    EXPECT_FALSE(In(DeviceKind::Keyboard, "light_combo_modeSelect")->isVisible());
}

TEST_F(LightPanelTest, WithoutASoundServerTheMusicModeSaysWhy) {
    ASSERT_NE(StartReadKeyboard(), nullptr);
    app::CLightControlUI& panel = Panel(DeviceKind::Keyboard);
    profile::LightInfoRecord light{};
    light.mode = 29;
    panel.ShowLightInfo(light);
    auto* notice = In(DeviceKind::Keyboard, "audio_capture_notice");
    EXPECT_TRUE(notice->isHidden());
    // The notice depends on both the flag on the window's lighting and a music mode being shown:
    // mode 29 shows it, and mode 1 hides it again.
    m_window->Lighting().SetAudioCaptureUnavailable(true);
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(notice->property("textid").toString(), "audio_capture_unavailable_text");
    light.mode = 1;  // not a music mode: nothing to explain
    panel.ShowLightInfo(light);
    EXPECT_TRUE(notice->isHidden());
}

TEST_F(LightPanelTest, ADpiStageSwatchOpensThePickerForThatStage) {
    StartWith({Product::Mouse});
    ASSERT_TRUE(WaitTabShown(DeviceKind::Mouse, true));
    model::CHalvorinMouseDevice* mouse = Strip().At(TabOf(DeviceKind::Mouse)).device->AsMouse();
    ASSERT_NE(mouse, nullptr);
    ASSERT_TRUE(WaitRead(*mouse));
    // Queued before the click. The picker is modal, so the zero-delay timer runs inside its event
    // loop, fills the three edits and presses OK.
    QTimer::singleShot(0, [] {
        auto* picker = qobject_cast<app::CColorSelectWnd*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        // The stage's swatches have no multi-colour.
        EXPECT_TRUE(picker->FindControl("7color_layout")->isHidden());
        const std::pair<const char*, int> edits[] = {
            {"color_edit_r", 1}, {"color_edit_g", 2}, {"color_edit_b", 3}};
        for (const auto& [name, value] : edits) {
            auto* edit = qobject_cast<QLineEdit*>(picker->FindControl(name));
            edit->setText(QString::number(value));
            emit edit->editingFinished();
        }
        qobject_cast<QAbstractButton*>(picker->FindControl("okbtn"))->click();
    });
    // The swatch of option 1 edits the stage at index 1 of the mouse's stages, read back after the
    // picker closes.
    In<QAbstractButton>(DeviceKind::Mouse, "DPI_color_option_1")->click();
    const profile::DpiStage stage = mouse->Stages().at(1);
    EXPECT_EQ(std::tie(stage.colorRed, stage.colorGreen, stage.colorBlue),
              std::make_tuple(uint8_t{1}, uint8_t{2}, uint8_t{3}));
}

// The settings record writes (command 0x06 of 0x1b bytes) of a debug trace, each as its two
// dump lines.
std::vector<std::string> SettingsWrites(const std::vector<std::string>& lines) {
    std::vector<std::string> writes;
    // The line before must be exactly the marker line. The command is at columns 9-10 and the
    // length at 14-15. The loop starts at 1 and stops one line early, so both neighbours of a
    // match exist.
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (lines[i - 1] == "命令" && line.size() > 16 && line.compare(9, 2, "06") == 0 &&
            line.compare(14, 2, "1b") == 0)
            writes.push_back(lines[i] + "\n" + lines[i + 1]);
    }
    return writes;
}

TEST_F(LightPanelTest, ChoicesWriteTheSameRecordAsVestractl) {
    // The capture also covers start-up, so the window's list can hold several writes; only the
    // last, made after every control is set, is compared.
    DebugLogCapture trace;
    model::CHalvorinKeyboardDevice* keyboard = StartReadKeyboard();
    ASSERT_NE(keyboard, nullptr);
    const DeviceKind kind = DeviceKind::Keyboard;
    In<QComboBox>(kind, "light_combo_modeSelect")->setCurrentIndex(3);
    In<QAbstractSlider>(kind, "deng_light_slider")->setValue(2);
    In<QAbstractSlider>(kind, "deng_speed_slider")->setValue(1);
    // Each value set here mirrors one of vestractl's arguments below, including the colour 0xff,
    // 0x80, 0x00 given as ff8000.
    In<QAbstractButton>(kind, "deng_FXR_check")->click();
    In<QAbstractButton>(kind, "deng_7color_check")->setChecked(false);
    SetEdit(kind, "deng_edit_R", 0xff);
    SetEdit(kind, "deng_edit_G", 0x80);
    SetEdit(kind, "deng_edit_B", 0x00);
    trace.Stop();
    const std::vector<std::string> window = SettingsWrites(trace.Lines());
    ASSERT_FALSE(window.empty());

    // vestractl with the same values on an emulated keyboard of its own.
    TempFolder home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", QString::fromStdString((home.Path() / "data").string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((home.Path() / "config").string()));
    // A runtime folder of its own: its emulated device is not the one this window holds.
    const std::filesystem::path run = home.Path() / "run";
    std::filesystem::create_directories(run);
    // Owner-only permissions, as the XDG specification requires for a runtime folder.
    std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(run.string()));
    const std::filesystem::path traceFile = home.Path() / "trace.txt";
    // vestractl's debug log goes to a file, which is read after it exits.
    env.insert("VESTRA_DEBUG_LOG", QString::fromStdString(traceFile.string()));
    QProcess vestractl;
    vestractl.setProcessEnvironment(env);
    vestractl.start(VESTRACTL_PATH, {"--demo=keyboard", "light", "set", "--mode", "3",
                                     "--brightness", "2", "--speed", "1", "--direction", "backward",
                                     "--multicolor", "off", "--color", "ff8000"});
    ASSERT_TRUE(vestractl.waitForFinished(30000));
    ASSERT_EQ(vestractl.exitCode(), 0) << vestractl.readAllStandardError().toStdString();
    std::vector<std::string> lines;
    std::ifstream file(traceFile);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    const std::vector<std::string> cli = SettingsWrites(lines);
    // The command line must make exactly one settings write, the one the window's last write is
    // compared with.
    ASSERT_EQ(cli.size(), 1u);
    EXPECT_EQ(window.back(), cli.front());
}

TEST_F(LightPanelTest, BandSelectedKeysTakeTheColourOnTheKeyboard) {
    model::CHalvorinKeyboardDevice* keyboard = StartReadKeyboard();
    ASSERT_NE(keyboard, nullptr);
    const DeviceKind kind = DeviceKind::Keyboard;
    app::DevicePage& page = Page(kind);
    In<QComboBox>(kind, "light_combo_modeSelect")->setCurrentIndex(20);
    ASSERT_EQ(keyboard->LightInfo().mode, 20);

    // Two neighbouring keys of one row, selected by a band from the middle of one to the other.
    const model::KeyboardKeyMap map = keyboard->KeyMap();
    // kNoSlot marks a light button that has no LED.
    const auto hasLed = [&](int light) { return map.ledOf[light] != model::kNoSlot; };
    int first = -1, second = -1;
    // For each button with an LED, the inner loop finds the nearest button to its right on the
    // same row. The outer loop ends at the first button whose neighbour also has an LED; that
    // button is first.
    for (int a = 0; a < page.LightButtonCount() && second < 0; ++a) {
        const ui::CDeviceKeyButtonUI* left = page.LightButton(a);
        if (!left || !hasLed(a)) continue;
        for (int b = 0; b < page.LightButtonCount(); ++b) {
            const ui::CDeviceKeyButtonUI* right = page.LightButton(b);
            if (!right || right->y() != left->y() || right->x() <= left->x()) continue;
            if (second < 0 || right->x() < page.LightButton(second)->x()) second = b;
        }
        first = a;
        if (second >= 0 && !hasLed(second)) second = -1;
    }
    ASSERT_GE(second, 0);
    // The lowest LED index that is neither selected key; it must keep its colour through the
    // swatch pick below.
    int untouched = 0;
    while (untouched == first || untouched == second || !hasLed(untouched)) ++untouched;
    auto* picture = In<ui::CSelectPanelUI>(kind, "device_key_light");
    const QPoint from = page.LightButton(first)->geometry().center();
    const QPoint to = page.LightButton(second)->geometry().center() + QPoint(0, 1);
    // The colour is set before the band is drawn; the keys the band selects take it, as the checks
    // below show.
    SetEdit(kind, "deng_edit_R", 10);
    SetEdit(kind, "deng_edit_G", 20);
    SetEdit(kind, "deng_edit_B", 30);
    QTest::mousePress(picture, Qt::LeftButton, {}, from);
    QTest::mouseMove(picture, to);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, to);
    ASSERT_TRUE(page.LightButton(first)->IsKeySelected());

    const auto groupColour = [&](int light) {
        // Reads the colours straight from the emulated memory. The active set starts at
        // customGroup times kCustomLightStride, and LED n holds red, green and blue at 3n, 3n+1
        // and 3n+2 of that set.
        const emulator::DeviceMemory memory = m_backend->Memory(Peripheral::Keyboard);
        const uint8_t led = map.ledOf[light];
        const std::span<const uint8_t> group =
            memory.Bytes(Region::CustomLight)
                .subspan(keyboard->LightInfo().customGroup * protocol::kCustomLightStride);
        return std::array<int, 3>{group[3 * led], group[3 * led + 1], group[3 * led + 2]};
    };
    EXPECT_EQ(groupColour(first), (std::array{10, 20, 30}));
    EXPECT_EQ(groupColour(second), (std::array{10, 20, 30}));

    // A preset swatch picked afterwards goes to the same keys, and to no other.
    const std::array<int, 3> other = groupColour(untouched);
    // Swatch 3 is the green the checks expect, (0, 255, 0), and it is applied only to the two
    // selected keys.
    In<QAbstractButton>(kind, "color_option_3")->click();
    EXPECT_EQ(groupColour(first), (std::array{0, 255, 0}));
    EXPECT_EQ(groupColour(second), (std::array{0, 255, 0}));
    EXPECT_EQ(groupColour(untouched), other);

    // Each colour set keeps its own colours: another set shows its own, and back again.
    auto* sets = In<QComboBox>(kind, "light_combo_custommodeSelect");
    // Set 1 has its own colours, so the first key is not green there; back on set 0 it is green
    // again.
    sets->setCurrentIndex(1);
    ASSERT_EQ(keyboard->LightInfo().customGroup, 1);
    EXPECT_NE(keyboard->GetKeyColour(first).green, 255);
    sets->setCurrentIndex(0);
    EXPECT_EQ(keyboard->GetKeyColour(first).green, 255);
    EXPECT_EQ(keyboard->GetKeyColour(first).red, 0);
}

TEST_F(LightPanelTest, MarkedDevicesFollowOneClock) {
    StartWith({Product::Keyboard, Product::Pad});
    ASSERT_TRUE(WaitTabShown(DeviceKind::Keyboard, true));
    ASSERT_TRUE(WaitTabShown(DeviceKind::MousePad, true));
    model::CHalvorinUSBDevice& keyboard = *Strip().At(TabOf(DeviceKind::Keyboard)).device;
    model::CHalvorinUSBDevice& pad = *Strip().At(TabOf(DeviceKind::MousePad)).device;
    ASSERT_TRUE(WaitRead(keyboard));
    ASSERT_TRUE(WaitRead(pad));

    // Breathing on the keyboard's panel, offered to the marked devices.
    SelectTab(DeviceKind::Keyboard);
    // Mode 5 with speed 4 is chosen on the keyboard's panel; this is what the synchronised
    // lighting runs as breathing.
    In<QComboBox>(DeviceKind::Keyboard, "light_combo_modeSelect")->setCurrentIndex(5);
    In<QAbstractSlider>(DeviceKind::Keyboard, "deng_speed_slider")->setValue(4);
    auto* sameMode = In<QAbstractButton>(DeviceKind::Keyboard, "deng_same_mode");
    ASSERT_FALSE(sameMode->isHidden());
    sameMode->click();
    EXPECT_FALSE(m_window->Manager().IsSyncMember(keyboard));  // one mark is not enough
    Strip().At(TabOf(DeviceKind::MousePad)).tab->SetSynchro(true);
    // Marking the pad's tab makes two marked devices, and only then do both become sync members.
    ASSERT_TRUE(m_window->Manager().IsSyncMember(keyboard));
    ASSERT_TRUE(m_window->Manager().IsSyncMember(pad));
    EXPECT_EQ(m_window->Manager().Sync().Settings().mode, kSyncBreathing);

    // The test's clock drives the steps instead of the thread's.
    SyncLighting& sync = m_window->Manager().Sync();
    // Stopping the thread leaves RunPass calls as the only thing that advances the steps.
    sync.Stop();
    ManualClock clock;
    // Until the first step the devices show what they showed before.
    for (int pass = 0; pass < 10; ++pass) {
        clock.Advance(2);
        sync.RunPass(clock.NowMs());
    }
    std::vector<uint32_t> seen;
    // 200 passes of 2 ms each. On every pass the first key of both devices must match in all four
    // values, and each change of brightness is recorded.
    for (int pass = 0; pass < 200; ++pass) {
        clock.Advance(2);
        sync.RunPass(clock.NowMs());
        const protocol::KeyColour a = keyboard.GetKeyColour(0);
        const protocol::KeyColour b = pad.GetKeyColour(0);
        ASSERT_EQ(std::tie(a.red, a.green, a.blue, a.brightness),
                  std::tie(b.red, b.green, b.blue, b.brightness))
            << "pass " << pass;
        if (seen.empty() || seen.back() != a.brightness) seen.push_back(a.brightness);
    }
    // The breath moved: several brightness values, in step on both devices.
    EXPECT_GT(seen.size(), 5u);
    // Both channels hold their lighting while they take part in the synchronised lighting.
    EXPECT_TRUE(keyboard.Channel().LightingHold());
    EXPECT_TRUE(pad.Channel().LightingHold());

    // Clearing a mark leaves one device: neither takes part any more.
    Strip().At(TabOf(DeviceKind::MousePad)).tab->SetSynchro(false);
    EXPECT_FALSE(m_window->Manager().IsSyncMember(keyboard));
    // With the mark cleared, the pad's channel releases its lighting hold.
    EXPECT_FALSE(pad.Channel().LightingHold());
}

}  // namespace
}  // namespace vestra::test
