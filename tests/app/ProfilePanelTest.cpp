// SPDX-License-Identifier: GPL-2.0-or-later
// The profile panel of the keyboard page, driven by control name over the emulated keyboard.
#include <QComboBox>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "MainWindowFixture.h"
#include "app/pages/CDeviceProfileUI.h"
#include "app/pages/DevicePage.h"
#include "emulator/DeviceMemory.h"
#include "profile/JsonFile.h"
#include "profile/ProfileList.h"
#include "support/DebugLogCapture.h"

namespace vestra::test {
namespace {

namespace fs = std::filesystem;
using emulator::Peripheral;

// Reads in binary mode so the list file can be compared byte for byte before and after imports.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Profile names in list order, so a whole list can be compared in one check.
std::vector<std::string> Names(const profile::ProfileList& list) {
    std::vector<std::string> names;
    for (const profile::ProfileEntry& entry : list.Entries()) names.push_back(entry.name);
    return names;
}

class ProfilePanelTest : public MainWindowFixture {
protected:
    // Each test starts on a read keyboard with a ProfileList of its own over the same data folder,
    // so it can prepare and inspect the files the panel works on.
    void SetUp() override {
        MainWindowFixture::SetUp();
        m_keyboard = StartReadKeyboard();
        ASSERT_NE(m_keyboard, nullptr);
        m_list = std::make_unique<profile::ProfileList>(m_keyboard->DataFolder(),
                                                        m_keyboard->DefaultProfilePath());
        // The commands sit in the fold-out.
        ASSERT_EQ(Failure("tab keyboard\nclick profile_fun_spread_btn\n"
                          "expect device_add_btn visible 1\n"),
                  "");
    }

    // Looked up through the keyboard's tab on every call instead of being stored.
    app::CDeviceProfileUI* Panel() {
        return Strip()
            .At(TabOf(hid::DeviceKind::Keyboard))
            .page->FindPanel<app::CDeviceProfileUI>();
    }

    model::CHalvorinKeyboardDevice* m_keyboard = nullptr;
    std::unique_ptr<profile::ProfileList> m_list;
};

TEST_F(ProfilePanelTest, NewStopsAtFiftyProfilesWithItsMessageWhileCopyStillAdds) {
    // Forty-nine profiles leave room for exactly one more. The first add reaches 50, the second is
    // refused with the full-list message, and the copy button still adds a 51st.
    while (m_list->ProfileCount() < 49)
        ASSERT_EQ(m_list->AddProfile(), profile::ProfileOutcome::Done);

    EXPECT_EQ(Failure("click device_add_btn\n"
                      "expect device_profile_combo count 50\n"
                      "click device_add_btn\n"
                      "expect MessageText text The list is full. Delete an entry before adding a "
                      "new one.\n"
                      "click confirm_btn\n"
                      "expect device_profile_combo count 50\n"
                      "click device_copy_btn\n"
                      "expect device_profile_combo count 51\n"),
              "");
    EXPECT_EQ(m_list->ProfileCount(), 51);
    // The added profile is named profile50, and the copy takes the selected first profile's name
    // plus " copy".
    EXPECT_EQ(Names(*m_list)[49], "profile50");
    EXPECT_EQ(Names(*m_list)[50], Names(*m_list)[0] + " copy");
}

TEST_F(ProfilePanelTest, CopyRenameAndDeleteOfTheSelectedProfile) {
    // Kept so that, after the copy is deleted, the panel can be checked to be back on the first
    // profile by identity and not only by name.
    const std::string firstUuid = m_list->Entries()[0].uuid;
    // The copy is appended while the selection stays at index 0 until it is set to 1. PROFILE1 is
    // refused because names are compared without letter case, and a blank name is refused too. The
    // 450 ms wait outlasts the 400 ms switch delay measured in the last test, so the keyboard has
    // followed the selection before the checks below.
    EXPECT_EQ(Failure("click device_copy_btn\n"
                      "expect device_profile_combo count 2\n"
                      "expect device_profile_combo index 0\n"
                      "set device_profile_combo 1\n"
                      "expect device_profile_name_edit text profile1 copy\n"
                      // Taken (letter case aside) and blank names are refused.
                      "set device_profile_name_edit PROFILE1\n"
                      "click device_profile_edit_save_btn\n"
                      "expect MessageText text This name is already used. Choose another one.\n"
                      "click confirm_btn\n"
                      "set device_profile_name_edit \"  \"\n"
                      "click device_profile_edit_save_btn\n"
                      "expect MessageText text The name cannot be empty.\n"
                      "click confirm_btn\n"
                      "expect device_profile_combo text profile1 copy\n"
                      "set device_profile_name_edit Games\n"
                      "click device_profile_edit_save_btn\n"
                      "expect device_profile_combo text Games\n"
                      "wait 450\n"),
              "");
    EXPECT_EQ(Names(*m_list), (std::vector<std::string>{"profile1", "Games"}));
    // The rename reaches the copy's file as its profilename, and the keyboard now uses that file.
    const fs::path games = m_list->ProfilePathAt(1);
    EXPECT_EQ(profile::JsonFile::Read(games)["profilename"].asString(), "Games");
    EXPECT_EQ(m_keyboard->GetProfilePath(), games) << "the keyboard switched to the copy";

    // Deleting the profile in use asks, then the keyboard takes the list's selection.
    EXPECT_EQ(Failure("click device_sub_btn\n"
                      "expect MessageText text Delete the selected profile?\n"
                      "click confirm_btn\n"
                      "expect device_profile_combo count 1\n"
                      "expect device_profile_combo text profile1\n"
                      "expect device_profile_name_edit text profile1\n"
                      "expect device_sub_btn enabled 0\n"),
              "");
    // After the profile in use is deleted, one profile remains and its file is gone. The list, the
    // panel and the keyboard all point at the first profile again.
    EXPECT_EQ(Names(*m_list), std::vector<std::string>{"profile1"});
    EXPECT_FALSE(fs::exists(games));
    EXPECT_EQ(m_list->SelectedIndex(), 0);
    EXPECT_EQ(Panel()->CurrentUuid(), firstUuid);
    EXPECT_EQ(m_keyboard->GetProfilePath(), m_list->ProfilePathAt(0));
}

TEST_F(ProfilePanelTest, ResetAsksFirstAndThenBringsBackTheFactorySettings) {
    // Repeat 9 is saved into the profile, and RefreshPanels makes the slider show it, so a
    // cancelled reset can be seen to change neither the slider nor the file.
    profile::KeyboardSystemSettings system = m_keyboard->SystemSettings();
    system.repeat = 9;
    m_keyboard->SetSystemSettings(system);
    ASSERT_TRUE(m_keyboard->SaveProfile());
    m_keyboard->RefreshPanels();

    EXPECT_EQ(Failure("click device_reset_btn\n"
                      "expect MessageText text Reset this profile to its default settings?\n"
                      "click cancel_btn\n"
                      "expect repeat_rate_slider value 9\n"),
              "");
    EXPECT_EQ(
        profile::JsonFile::Read(m_list->ProfilePathAt(0))["Device"][0]["SystemStages"]["Repeat"],
        9);

    // Confirming brings repeat back to 20, the factory value, in the device and in the file. The
    // profile keeps its name profile1.
    EXPECT_EQ(Failure("click device_reset_btn\nclick confirm_btn\n"
                      "expect repeat_rate_slider value 20\n"),
              "");
    EXPECT_EQ(m_keyboard->SystemSettings().repeat, 20);  // the factory profile's
    const Json::Value profile = profile::JsonFile::Read(m_list->ProfilePathAt(0));
    EXPECT_EQ(profile["Device"][0]["SystemStages"]["Repeat"], 20);
    EXPECT_EQ(profile["profilename"], "profile1");
}

TEST_F(ProfilePanelTest, ABrokenImportIsRefusedAndChangesNothing) {
    // Two refused inputs: a truncated JSON text, and well-formed JSON that lacks the profilename
    // field the profiles carry.
    TempFolder files;
    const fs::path broken = files.Path() / "broken.json";
    std::ofstream(broken) << "{ \"profilename\": \"x\", ";
    const fs::path notProfile = files.Path() / "settings.json";
    std::ofstream(notProfile) << "{ \"Device\": [] }";
    // The list file's bytes and the number of entries in the data folder are taken beforehand. A
    // refused import that touched the list or left a partial file behind would show up.
    const std::string listBefore =
        ReadAll(m_keyboard->DataFolder() / profile::ProfileList::kListFileName);
    // Counts every entry in the data folder, files and folders alike.
    const auto filesIn = [this] {
        return std::distance(fs::directory_iterator(m_keyboard->DataFolder()),
                             fs::directory_iterator());
    };
    const auto countBefore = filesIn();

    for (const fs::path& file : {broken, notProfile}) {
        EXPECT_EQ(Failure("file " + QString::fromStdString(file.string()) +
                          "\nclick device_import_btn\n"
                          "expect MessageText text The file could not be read or is not a valid "
                          "file of this kind.\n"
                          "click confirm_btn\n"
                          "expect device_profile_combo count 1\n"),
                  "")
            << file;
    }
    EXPECT_EQ(ReadAll(m_keyboard->DataFolder() / profile::ProfileList::kListFileName), listBefore);
    EXPECT_EQ(filesIn(), countBefore);

    // What the panel exports it imports again, named after the file.
    const QString exported = QString::fromStdString((files.Path() / "Mine.json").string());
    // The same path serves both dialogs. The export writes Mine.json, and the import reads it back
    // as a second profile named Mine, while the selection stays at index 0.
    EXPECT_EQ(Failure("file " + exported + "\nclick device_export_btn\n" + "file " + exported +
                      "\nclick device_import_btn\n"
                      "expect device_profile_combo count 2\n"
                      "expect device_profile_combo index 0\n"),
              "");
    EXPECT_EQ(Names(*m_list), (std::vector<std::string>{"profile1", "Mine"}));
}

// Settings reports on the wire: the command byte is byte 3 of a report's hex dump.
bool IsSettingsWrite(std::string_view line) {
    // Worked example: in "04 aa bb 06 cc" characters 9 and 10 are "06"; lines of 11 characters or
    // fewer are skipped.
    return line.rfind("04 ", 0) == 0 && line.size() > 11 && line.substr(9, 2) == "06";
}

TEST_F(ProfilePanelTest, AChosenProfileReachesTheKeyboard400MsLaterOnceForTheLastChoice) {
    // The keyboard's mode codes; at least four are required before any are chosen.
    const std::vector<uint8_t> codes = m_keyboard->Modes().Codes();
    ASSERT_GE(codes.size(), 4u);
    const int current = m_keyboard->LightInfo().mode;
    // Two more profiles whose modes differ from each other and from the current one.
    std::vector<int> modes;
    // Picks the first two modes whose codes differ from the current mode's code and from each
    // other. With codes {a, a, b, c, b} and current 0, mode 1 is skipped and modes 2 and 3 are
    // taken.
    for (int mode = 0; mode < static_cast<int>(codes.size()) && modes.size() < 2; ++mode) {
        if (codes[mode] != codes[current] && (modes.empty() || codes[mode] != codes[modes[0]]))
            modes.push_back(mode);
    }
    ASSERT_EQ(modes.size(), 2u);
    // Two copies of profile 0 become profiles 1 and 2, and each of their files then gets one of
    // the chosen modes.
    ASSERT_EQ(Failure("click device_copy_btn\nclick device_copy_btn\n"), "");
    for (int i = 0; i < 2; ++i) {
        const int mode = modes[i];
        const fs::path file = m_list->ProfilePathAt(i + 1);
        Json::Value profile = profile::JsonFile::Read(file);
        profile["Device"][0]["LightInfo"]["SelectItem"] = mode;
        ASSERT_EQ(profile::JsonFile::Write(file, profile), profile::JsonFile::WriteResult::Ok);
    }
    // One direct settings write gives the number of trace lines that a single switch should
    // produce.
    DebugLogCapture oneWrite(IsSettingsWrite);
    ASSERT_EQ(m_keyboard->WriteSettings(0, 0), protocol::RESULT_OK);
    oneWrite.Stop();
    ASSERT_FALSE(oneWrite.Lines().empty());

    auto* combo = Strip()
                      .At(TabOf(hid::DeviceKind::Keyboard))
                      .page->findChild<QComboBox*>("device_profile_combo");
    ASSERT_NE(combo, nullptr);
    // Two choices are made a moment apart. At 250 ms nothing has been sent and the keyboard still
    // uses profile 0.
    DebugLogCapture writes(IsSettingsWrite);
    combo->setCurrentIndex(1);
    combo->setCurrentIndex(2);
    QTest::qWait(250);
    EXPECT_TRUE(writes.Lines().empty()) << "nothing is sent before the 400 ms";
    EXPECT_EQ(m_keyboard->GetProfilePath(), m_list->ProfilePathAt(0));

    // Once the first write appears, the extra 600 ms would catch a second switch. A line count
    // equal to the single write shows that only the last choice was sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !writes.Lines().empty(); }, kWaitMs));
    QTest::qWait(600);
    EXPECT_EQ(writes.Lines().size(), oneWrite.Lines().size()) << "one switch, one settings write";
    EXPECT_EQ(m_keyboard->GetProfilePath(), m_list->ProfilePathAt(2));
    EXPECT_EQ(m_list->SelectedIndex(), 2);
    // Byte 1 of the emulated keyboard's settings must hold the mode code written into profile 2.
    EXPECT_EQ(m_backend->Memory(Peripheral::Keyboard).Bytes(emulator::Region::Settings)[1],
              codes[modes[1]]);
}

}  // namespace
}  // namespace vestra::test
