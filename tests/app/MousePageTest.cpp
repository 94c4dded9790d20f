// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse page's own controls over the emulated mouse: its option pages, the DPI shown while a
// stage's slider is dragged, and the messages of a profile whose macros cannot be written.
#include <QAbstractButton>
#include <QLineEdit>
#include <QSlider>
#include <QStackedWidget>

#include "MainWindowFixture.h"
#include "MessageReader.h"
#include "app/i18n/LanguageSwitch.h"
#include "app/pages/DevicePage.h"
#include "app/pages/MousePageControls.h"
#include "app/pages/ProfileApply.h"
#include "device/model/CHalvorinMouseDevice.h"
#include "profile/MacroLibrary.h"
#include "support/DebugLogCapture.h"

namespace vestra::test {
namespace {

using emulator::Peripheral;
using emulator::Product;
using emulator::Region;
using hid::DeviceKind;

// Requests to write the settings block (command 0x06) in the protocol trace.
bool IsSettingsWrite(std::string_view line) {
    // Matches trace lines that begin with the token 04 and have 06 in characters 9 and 10, which
    // is the fourth two-digit token. In "04 aa bb 06 ..." those characters are "06", and the size
    // check drops lines too short to hold them.
    return line.rfind("04 ", 0) == 0 && line.size() > 11 && line.substr(9, 2) == "06";
}

class MousePageTest : public MainWindowFixture {
protected:
    // Starts the fixture with only the emulated mouse and keeps its page and device. It succeeds
    // only once the tab is shown and the mouse reports its key table within kWaitMs, so each test
    // works on a fully read mouse.
    bool StartMouse() {
        StartWith({Product::Mouse});
        if (!WaitTabShown(DeviceKind::Mouse, true)) return false;
        const app::DeviceStrip::Entry& entry = Strip().At(TabOf(DeviceKind::Mouse));
        m_page = entry.page;
        m_mouse = entry.device->AsMouse();
        return m_mouse && QTest::qWaitFor([this] { return m_mouse->HasKeyTable(); }, kWaitMs);
    }
    template <typename Control>
    Control* Find(const char* name) const {
        // A missing control records a failure that names it, but the null is still returned to the
        // caller.
        Control* control = m_page->findChild<Control*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // The bytes are copied into a vector, so the result no longer refers into the local memory
    // snapshot the span points at.
    std::vector<uint8_t> KeyTable() const {
        const emulator::DeviceMemory memory = m_backend->Memory(Peripheral::Mouse);
        const std::span<const uint8_t> bytes = memory.Bytes(Region::KeyTable);
        return {bytes.begin(), bytes.end()};
    }

    app::DevicePage* m_page = nullptr;
    model::CHalvorinMouseDevice* m_mouse = nullptr;
};

TEST_F(MousePageTest, TheOptionRowShowsItsPageAndAnUnknownPageShowsTheFirst) {
    ASSERT_TRUE(StartMouse());
    auto* pages = Find<QStackedWidget>("mouse_device_seting_layout");
    Find<QAbstractButton>("mouse_device_seting_option_1")->click();
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_FALSE(Find<QAbstractButton>("mouse_device_seting_option_0")->isChecked());

    // Index 7 is no option page, so the panel falls back to page 0: option 0 is checked again and
    // option 1 is unchecked.
    m_page->FindPanel<app::MousePageControls>()->SelectOptionPage(7);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(Find<QAbstractButton>("mouse_device_seting_option_0")->isChecked());
    EXPECT_FALSE(Find<QAbstractButton>("mouse_device_seting_option_1")->isChecked());
}

TEST_F(MousePageTest, ADraggedSliderShowsItsDpiAndOnlyTheReleaseReachesTheMouse) {
    ASSERT_TRUE(StartMouse());
    auto* slider = Find<QSlider>("DPI_slider_1");
    const uint16_t before = m_mouse->Stages()[1].DpiX();
    // The target must differ from the current DPI, or the later check that the drag left the mouse
    // alone would prove nothing.
    ASSERT_NE(before, 5050);

    DebugLogCapture writes(IsSettingsWrite);
    // While the slider is held down, moving it only updates the edit. No settings write is traced
    // and stage 1 keeps its DPI until setSliderDown(false) stands in for the release.
    slider->setSliderDown(true);
    slider->setSliderPosition(100);  // 50 × 100 + 50
    EXPECT_EQ(Find<QLineEdit>("DPI_edit_1")->text(), "5050");
    EXPECT_TRUE(writes.Lines().empty());
    EXPECT_EQ(m_mouse->Stages()[1].DpiX(), before);

    slider->setSliderDown(false);
    EXPECT_EQ(m_mouse->Stages()[1].DpiX(), 5050);
    EXPECT_FALSE(writes.Lines().empty());
}

TEST_F(MousePageTest, MacrosThatCannotBeWrittenAreToldAndKeepTheKeyMapFromTheMouse) {
    ASSERT_TRUE(StartMouse());
    profile::MacroLibrary library(m_mouse->DataFolder());
    // One macro is added and given 251 identical key-down events, which the apply step cannot
    // write; the message it shows carries that count.
    ASSERT_EQ(library.Add(), profile::MacroOutcome::Done);
    const std::vector<profile::MacroEvent> events(
        251, profile::MacroEvent{profile::MacroEvent::Action::Down, 4, 10, 5});
    ASSERT_EQ(library.SaveEvents(0, events), profile::MacroOutcome::Done);
    std::vector<profile::KeyAssignmentPair> keys = m_mouse->KeyList();
    // Key 3 is set to play macro 0 and saved to the profile, so applying the profile has to write
    // that macro.
    keys[3].current.code[0] = static_cast<uint8_t>(protocol::KeyFunctionType::MacroPlay);
    keys[3].current.code[1] = 0;
    m_mouse->SetKeyList(keys);
    ASSERT_TRUE(m_mouse->SaveProfile());
    // The mouse's key table before the apply; it must still match afterwards, because a failed
    // macro write keeps the key map from the mouse.
    const std::vector<uint8_t> keyTable = KeyTable();

    const app::WindowContext window{&m_resources, &m_window->Languages().Language()};
    // Created before the apply because the message window is modal; its timer reads and confirms
    // that window from inside the window's own event loop.
    MessageReader messages;
    app::ApplySelectedProfile(*m_mouse, app::PanelContext{window, m_window.get(), {}});
    // Exactly one message is shown, and its text begins with the failure and the event count.
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].startsWith("The macros could not be written (251)"))
        << messages.Texts()[0].toStdString();
    EXPECT_EQ(KeyTable(), keyTable);

    using Status = model::MacroWriteResult::Status;
    // ChannelError with code -1 yields the connection message, while Written yields an empty text.
    EXPECT_EQ(app::MacroWriteMessage({Status::ChannelError, -1}, window),
              "The macros could not be written to the device. Check the connection and try "
              "again.");
    EXPECT_TRUE(app::MacroWriteMessage({Status::Written, 0}, window).isEmpty());
}

}  // namespace
}  // namespace vestra::test
