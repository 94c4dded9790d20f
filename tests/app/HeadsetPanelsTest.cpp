// SPDX-License-Identifier: GPL-2.0-or-later
// The headset's voice and voice-changer panels over the emulated headset and the simulated audio
// library: what each control writes to the library and keeps in the profile.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

#include "MainWindowFixture.h"
#include "MessageReader.h"
#include "app/pages/CVoice6533ControlUI.h"
#include "app/pages/DevicePage.h"
#include "audio/SimulatedAudioLibrary.h"
#include "device/model/CHalvorinHS6533Device.h"

namespace vestra::test {
namespace {

using audio::AudioFlow;
using emulator::Product;
using hid::DeviceKind;

// The exact texts of the panel's two refusals. MessageReader compares whole messages, so a change
// of wording in the panel has to be made here too.
const QString kNameInUse = "This name is already used. Choose another one.";
const QString kListFull = "The list is full. Delete an entry before adding a new one.";

// Fixture over the main window with only the emulated headset and the simulated audio library.
// StartHeadset fills m_page and m_headset and they stay null until then, so each test asserts on
// its result first.
class HeadsetPanelsTest : public MainWindowFixture {
protected:
    // The headset connected and its profile loaded; false when that does not happen.
    bool StartHeadset() {
        // The library is set before StartWith so that the window built there talks to it; set
        // afterwards, the panel's writes would not show in m_library.
        m_audio = &m_library;
        StartWith({Product::Headset});
        if (!WaitTabShown(DeviceKind::Headset, true)) return false;
        const app::DeviceStrip::Entry& entry = Strip().At(TabOf(DeviceKind::Headset));
        m_page = entry.page;
        // A device of another model makes the cast null, and the start then reports false instead
        // of failing later on a null pointer.
        m_headset = dynamic_cast<model::CHalvorinHS6533Device*>(entry.device);
        // Success needs three things, tried in this order with short-circuiting: the cast, the
        // voice panel on the page, and the tab's icon refresh timer running within kWaitMs.
        return m_headset && m_page->FindPanel<app::CVoice6533ControlUI>() &&
               QTest::qWaitFor(
                   [&entry] {
                       return entry.tab->IsTimerActive(app::CDeviceOptionUI::kTimerIconRefresh);
                   },
                   kWaitMs);
    }
    // Looks the control up by object name anywhere under the headset's page. A missing name is
    // recorded as a failure naming it, but null is still returned, so a caller that dereferences
    // it stops the test there.
    template <typename Control>
    Control* Find(const QString& name) const {
        Control* control = m_page->findChild<Control*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    // Slider names count bands from 0, while the library's properties count from 1: band 4 is
    // written as EQ_Slider5.
    QSlider* Band(int band) const {
        return Find<QSlider>("6533_eq_hz_slider_" + QString::number(band));
    }
    std::string Playback(const std::string& property) const {
        return m_library.Value(AudioFlow::Playback, 0, property).value_or("<none>");
    }
    std::string Capture(const std::string& property) const {
        return m_library.Value(AudioFlow::Capture, 0, property).value_or("<none>");
    }
    // Types the name and presses save, as a user would. The edit keeps whatever text was set,
    // which the duplicate-name test reads back.
    void SaveName(const QString& name) {
        Find<QLineEdit>("custom_eq_name_edit")->setText(name);
        Find<QAbstractButton>("hs_EQ_btn_save")->click();
    }
    // Keeps only writes, in call order, so after ClearCalls a test can tell exactly which
    // properties one action changed.
    std::vector<std::string> PropertiesWritten() const {
        std::vector<std::string> written;
        for (const auto& call : m_library.Calls()) {
            if (call.access == audio::PropertyAccess::Write) written.push_back(call.property);
        }
        return written;
    }

    audio::SimulatedAudioLibrary m_library;
    app::DevicePage* m_page = nullptr;
    model::CHalvorinHS6533Device* m_headset = nullptr;
};

// After each tab click, every panel's visibility is compared, not only the clicked one: the
// clicked tab's panel must be shown and the other three hidden.
TEST_F(HeadsetPanelsTest, EachFunctionTabShowsItsPanel) {
    ASSERT_TRUE(StartHeadset());
    const std::pair<const char*, const char*> kTabs[] = {
        {"magic_Op_tab", "MagicControlItem"},
        {"Virtual7.1_Op_tab", "VirtualControlItem"},
        {"deng_Op_tab", "LightControlItem"},
        {"6533_voice_Op_tab", "Voice6533ControlItem"},
    };
    for (const auto& [tab, panel] : kTabs) {
        Find<QAbstractButton>(tab)->click();
        for (const auto& [other, otherPanel] : kTabs) {
            EXPECT_EQ(Find<QWidget>(otherPanel)->isVisible(), otherPanel == panel)
                << tab << " shows " << otherPanel;
        }
    }
}

// Preset 2 is chosen first so that its fifth band (-11) proves the library is written. Preset 5 is
// then a flat curve, with all ten bands 0 in the library, on the sliders and in the profile.
TEST_F(HeadsetPanelsTest, APresetPlaysAndIsStoredAndAMovedBandTurnsItIntoACustomCurve) {
    ASSERT_TRUE(StartHeadset());
    Find<QAbstractButton>("6533_eq_option_2")->click();
    EXPECT_EQ(Playback("EQ_Slider5"), "-11");
    Find<QAbstractButton>("6533_eq_option_5")->click();
    EXPECT_EQ(Playback("Enable_EQ_GFX"), "1");
    for (int band = 0; band < 10; ++band) {
        EXPECT_EQ(Playback("EQ_Slider" + std::to_string(band + 1)), "0") << band;
        EXPECT_EQ(Band(band)->value(), 0) << band;
    }
    EXPECT_EQ(m_headset->Profile().GetEq(5), std::vector<int>(10, 0));
    EXPECT_EQ(m_headset->SystemSettings().eqType, 5);
    EXPECT_FALSE(Find<QWidget>("custom_eq_option_layout")->isEnabled());

    // With the call log cleared, PropertiesWritten reports only what moving one slider writes: the
    // single property EQ_Slider5 for band 4.
    m_library.ClearCalls();
    Band(4)->setValue(7);
    EXPECT_EQ(PropertiesWritten(), std::vector<std::string>{"EQ_Slider5"});
    EXPECT_EQ(Playback("EQ_Slider5"), "7");
    // A moved band moves the selection to option 13 and enables the custom-name controls with no
    // name chosen (index -1). The profile's preset 5 stays flat.
    EXPECT_TRUE(Find<QAbstractButton>("6533_eq_option_13")->isChecked());
    EXPECT_FALSE(Find<QAbstractButton>("6533_eq_option_5")->isChecked());
    EXPECT_TRUE(Find<QWidget>("custom_eq_option_layout")->isEnabled());
    EXPECT_EQ(Find<QComboBox>("custom_eq_name_combo")->currentIndex(), -1);
    EXPECT_EQ(m_headset->Profile().GetEq(5), std::vector<int>(10, 0))
        << "the preset keeps its curve";
}

TEST_F(HeadsetPanelsTest, CustomNamesRefuseAnotherCaseOfANameAndATwentyFirstName) {
    ASSERT_TRUE(StartHeadset());
    // A band is moved first so there is a custom curve to save; its value 5 is checked at the end
    // as band 0 of the first saved entry.
    Band(0)->setValue(5);
    MessageReader messages;
    SaveName("Gaming");
    // This name differs from the first only in case and is refused with the name-in-use message.
    SaveName("gAMING");
    EXPECT_EQ(messages.Texts(), std::vector<QString>{kNameInUse});
    EXPECT_EQ(Find<QLineEdit>("custom_eq_name_edit")->text(), "gAMING") << "kept to be corrected";
    // Names 2 to 20 fill the list to twenty entries, with no further message, so the one message
    // so far is the duplicate's.
    for (int n = 2; n <= 20; ++n) SaveName("curve " + QString::number(n));
    ASSERT_EQ(m_headset->Eq().Names().size(), 20u);
    EXPECT_EQ(messages.Texts().size(), 1u);

    // The twenty-first name is refused with the full-list message. Neither the device's list, the
    // profile nor the combo grows, and entry 0 keeps its first spelling "Gaming".
    SaveName("curve 21");
    EXPECT_EQ(messages.Texts().back(), kListFull);
    EXPECT_EQ(m_headset->Eq().Names().size(), 20u);
    EXPECT_EQ(m_headset->Profile().GetCustomEqNames().size(), 20u);
    auto* combo = Find<QComboBox>("custom_eq_name_combo");
    EXPECT_EQ(combo->count(), 20);
    EXPECT_EQ(combo->itemText(0), "Gaming");
    EXPECT_EQ(m_headset->Profile().GetCustomEq(0)[0], 5);
}

TEST_F(HeadsetPanelsTest, DeletingTheLastCustomEqualiserGoesBackToPresetOne) {
    ASSERT_TRUE(StartHeadset());
    Band(3)->setValue(-4);
    SaveName("Only");
    ASSERT_EQ(Find<QComboBox>("custom_eq_name_combo")->count(), 1);

    MessageReader confirm;
    // Deleting asks for confirmation first; the combo being empty afterwards shows the deletion
    // went through.
    Find<QAbstractButton>("hs_EQ_btn_delete")->click();
    ASSERT_EQ(confirm.Texts(), std::vector<QString>{"Delete the selected equaliser preset?"});
    EXPECT_EQ(Find<QComboBox>("custom_eq_name_combo")->count(), 0);
    // With no custom entry left, the selection falls back to preset 1: its button is checked, the
    // custom controls are disabled, the sliders show preset 1's curve from the profile and the
    // settings record eqType 1.
    EXPECT_TRUE(Find<QAbstractButton>("6533_eq_option_1")->isChecked());
    EXPECT_FALSE(Find<QWidget>("custom_eq_option_layout")->isEnabled());
    const std::vector<int> presetOne = m_headset->Profile().GetEq(1);
    for (int band = 0; band < 10; ++band) EXPECT_EQ(Band(band)->value(), presetOne[band]) << band;
    EXPECT_TRUE(m_headset->Profile().GetCustomEqNames().empty());
    EXPECT_EQ(m_headset->SystemSettings().eqType, 1);
}

TEST_F(HeadsetPanelsTest, LevelsAndVoicesReachTheLibraryAndARefusalIsShownAndUndone) {
    ASSERT_TRUE(StartHeadset());
    // A slider value of 37 reaches the library as the text of 0.37, compared within 1e-6 after
    // parsing, and is kept as 37 both in the settings and in the profile's stages.
    Find<QSlider>("6533_MicIn_slider")->setValue(37);
    EXPECT_NEAR(std::stod(Capture("VolumeScalarControl")), 0.37, 1e-6);
    EXPECT_EQ(m_headset->SystemSettings().micInValue, 37);
    EXPECT_EQ(m_headset->Profile().GetSystemSetStages().micInValue, 37);

    auto* voiceChanger = Find<QAbstractButton>("magic_enable_option");
    voiceChanger->click();
    EXPECT_EQ(Capture("Enable_MAGICVOICE"), "1");
    EXPECT_TRUE(Find<QWidget>("magic_option_layout")->isEnabled());
    // Option numbers start at 1 and the library's selection at 0: option 4 is written as 3, while
    // the settings keep 4.
    Find<QAbstractButton>("magic_option_4")->click();
    EXPECT_EQ(Capture("MagicVoice_Selection"), "3");
    EXPECT_EQ(m_headset->SystemSettings().magicType, 4);

    // Without the property (an equaliser without PipeWire, say) the user is told, once per
    // change, and the panel shows what the headset kept.
    m_library.SetSupported("VolumeScalarControl", false);
    // Marking a property unsupported makes the library refuse writes to it, for both the capture
    // level and the first equaliser band.
    m_library.SetSupported("EQ_Slider1", false);
    MessageReader messages;
    Find<QSlider>("6533_MicIn_slider")->setValue(60);
    Find<QAbstractButton>("6533_eq_option_3")->click();
    // One message per refused change, in the order the changes were made, each naming the refused
    // property.
    EXPECT_EQ(messages.Texts(),
              (std::vector<QString>{
                  "The headset's sound chip did not take the setting VolumeScalarControl.",
                  "The headset's sound chip did not take the setting EQ_Slider1."}));
    // The slider goes back to 37, the last value the library took, and the profile keeps 37, so a
    // refused write leaves nothing behind.
    EXPECT_EQ(Find<QSlider>("6533_MicIn_slider")->value(), 37);
    EXPECT_EQ(m_headset->Profile().GetSystemSetStages().micInValue, 37);
}

}  // namespace
}  // namespace vestra::test
