// SPDX-License-Identifier: GPL-2.0-or-later
// What the window tells the user about its data files: a profile it could not save, a damaged
// file it kept aside.
#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <vector>

#include "MainWindowFixture.h"
#include "MessageReader.h"
#include "app/windows/CMsgWnd.h"
#include "device/model/CHalvorinKeyboardDevice.h"
#include "platform/Paths.h"
#include "profile/ProfileList.h"
#include "support/DebugLogCapture.h"

namespace vestra::test {
namespace {

namespace fs = std::filesystem;
using emulator::Peripheral;
using emulator::Product;
using hid::DeviceKind;

// Requests to write the settings record (command 0x06) in the protocol trace.
bool IsSettingsWrite(std::string_view line) {
    return line.rfind("04 ", 0) == 0 && line.size() > 11 && line.substr(9, 2) == "06";
}

std::vector<uint8_t> SettingsArea(emulator::EmulatedHidBackend& backend) {
    const emulator::DeviceMemory memory = backend.Memory(Peripheral::Keyboard);
    const std::span<const uint8_t> bytes = memory.Bytes(emulator::Region::Settings);
    return {bytes.begin(), bytes.end()};
}

using WindowMessagesTest = MainWindowFixture;

TEST_F(WindowMessagesTest, AProfileThatCannotBeSavedIsShownAndNothingReachesTheKeyboard) {
    model::CHalvorinKeyboardDevice* keyboard = StartReadKeyboard();
    ASSERT_NE(keyboard, nullptr);
    auto* slider = qobject_cast<QSlider*>(Control("repeat_rate_slider"));
    ASSERT_NE(slider, nullptr);

    // A folder where the profile file was: no save can replace it, whoever runs the test.
    const fs::path profile = keyboard->GetProfilePath();
    ASSERT_TRUE(fs::remove(profile)) << profile;
    ASSERT_TRUE(fs::create_directory(profile));
    const std::vector<uint8_t> settings = SettingsArea(*m_backend);
    MessageReader messages;
    DebugLogCapture refused(IsSettingsWrite);
    // Two edits before the window can show anything: the same failure twice, one message.
    slider->setValue(slider->value() == 7 ? 8 : 7);
    slider->setValue(slider->value() == 9 ? 10 : 9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.Texts().empty(); }, kWaitMs));
    QTest::qWait(200);
    refused.Stop();
    ASSERT_EQ(messages.Texts().size(), 1u);
    const QString text = messages.Texts().front();
    EXPECT_TRUE(text.contains(QString::fromStdString(profile.string()))) << text.toStdString();
    EXPECT_TRUE(text.contains("is a folder, not a file")) << text.toStdString();
    EXPECT_TRUE(text.contains("not sent to the device")) << text.toStdString();
    EXPECT_TRUE(refused.Lines().empty()) << refused.Lines().front();
    EXPECT_EQ(SettingsArea(*m_backend), settings);

    // Once the profile can be saved, the same control reaches the keyboard (the trace filter
    // does see settings writes) and no message shows.
    ASSERT_TRUE(fs::remove(profile));
    DebugLogCapture sent(IsSettingsWrite);
    slider->setValue(slider->value() == 11 ? 12 : 11);
    sent.Stop();
    EXPECT_FALSE(sent.Lines().empty());
    EXPECT_NE(SettingsArea(*m_backend), settings);
    QTest::qWait(100);
    EXPECT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(fs::is_regular_file(profile));
}

TEST_F(WindowMessagesTest, ADamagedProfileListIsKeptAsideAndShownOnce) {
    const fs::path folder = Paths::DataFolder() / "keyboard";
    fs::create_directories(folder);
    const fs::path list = folder / profile::ProfileList::kListFileName;
    std::ofstream(list) << R"({"profilelist": 5})";
    MessageReader messages;

    StartWith({Product::Keyboard});
    ASSERT_TRUE(WaitTabShown(DeviceKind::Keyboard, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.Texts().empty(); }, kWaitMs));
    QTest::qWait(200);
    ASSERT_EQ(messages.Texts().size(), 1u);
    const std::string text = messages.Texts().front().toStdString();
    const fs::path kept = fs::path(list) += ".broken";
    EXPECT_NE(text.find(list.string() + " is not a profile list"), std::string::npos) << text;
    EXPECT_NE(text.find("kept as " + kept.string()), std::string::npos) << text;
    EXPECT_TRUE(fs::is_regular_file(kept));
    EXPECT_TRUE(fs::is_regular_file(list)) << "a new list replaces it";
}

}  // namespace
}  // namespace vestra::test
