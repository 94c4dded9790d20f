// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>

#include "WindowsTestSkin.h"
#include "app/windows/CColorSelectWnd.h"
#include "profile/ColourSwatches.h"
#include "support/QtTestApp.h"
#include "support/TempFolder.h"
#include "ui/controls/CColorPaletteUI.h"

namespace vestra::app {
namespace {

namespace fs = std::filesystem;

class ColorSelectWndTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_skin.Loaded()); }

    SwatchFiles Files() const {
        // The shipped file comes from the source tree when VESTRA_SOURCE_DIR is set, and otherwise
        // from a path relative to the working folder.
        const char* source = std::getenv("VESTRA_SOURCE_DIR");
        return {
            m_home.Path() / profile::ColourSwatches::kFileName,
            fs::path(source ? source : ".") / "DefaultData" / profile::ColourSwatches::kFileName};
    }
    std::unique_ptr<CColorSelectWnd> Open(uint32_t colour = 0xFFFF0000) {
        auto window = std::make_unique<CColorSelectWnd>();
        EXPECT_TRUE(window->Prepare(m_skin.Context(), Files(), colour, MultiColourChoice::Offered,
                                    false, 96));
        return window;
    }
    static QAbstractButton* Button(const CColorSelectWnd& window, const QString& name) {
        auto* button = qobject_cast<QAbstractButton*>(window.FindControl(name));
        // EXPECT is used rather than ASSERT, because Google Test's fatal assertions can only be
        // used in functions returning void.
        EXPECT_NE(button, nullptr) << name.toStdString();
        return button;
    }
    // setText alone does not emit editingFinished, so it is emitted by hand, as the window would
    // see after the user finishes typing. The ASSERT only leaves this helper.
    static void SetEdits(const CColorSelectWnd& window, int red, int green, int blue) {
        const std::pair<const char*, int> edits[] = {
            {"color_edit_r", red}, {"color_edit_g", green}, {"color_edit_b", blue}};
        for (const auto& [name, value] : edits) {
            auto* edit = qobject_cast<QLineEdit*>(window.FindControl(name));
            ASSERT_NE(edit, nullptr);
            edit->setText(QString::number(value));
            emit edit->editingFinished();
        }
    }

    QApplication& m_app = test::QtTestApp();
    test::WindowsTestSkin m_skin;
    test::TempFolder m_home;
};

TEST_F(ColorSelectWndTest, ACollectedSwatchSurvivesARestart) {
    {
        std::unique_ptr<CColorSelectWnd> window = Open();
        // Without a chosen collected swatch the colour changes collect nothing.
        SetEdits(*window, 1, 2, 3);
        // No file was written after editing without a collected swatch chosen.
        EXPECT_FALSE(fs::exists(Files().user));
        Button(*window, "collect_color_option_4")->click();
        SetEdits(*window, 12, 34, 56);
        // 12, 34 and 56 are 0x0C, 0x22 and 0x38, under a fully opaque alpha byte.
        EXPECT_EQ(window->Colour(), 0xFF0C2238u);
        // "1" in userdata marks the swatch as holding a colour.
        EXPECT_EQ(Button(*window, "collect_color_option_4")->property("userdata"), "1");
    }  // closing writes what was collected
    ASSERT_TRUE(fs::exists(Files().user));

    std::unique_ptr<CColorSelectWnd> again = Open();
    // The reopened window reads the saved file, so slot 4 holds the colour while slot 3 stays
    // empty.
    EXPECT_EQ(again->Swatches().collected[4].colour, 0xFF0C2238u);
    EXPECT_TRUE(again->Swatches().collected[4].holdsColour);
    EXPECT_EQ(Button(*again, "collect_color_option_4")->property("userdata"), "1");
    EXPECT_FALSE(again->Swatches().collected[3].holdsColour);
    // Choosing it gives its colour.
    Button(*again, "collect_color_option_4")->click();
    EXPECT_EQ(again->Colour(), 0xFF0C2238u);
}

TEST_F(ColorSelectWndTest, ABrokenSwatchFileFallsBackAndIsKeptUntilAColourIsCollected) {
    const std::string broken = "{ \"coloroptioninfo\": [ not json";
    m_home.Write(profile::ColourSwatches::kFileName, broken);
    // Loading the shipped path as the first argument, with an empty second path, reports UserFile.
    // This gives the presets the broken file falls back to.
    const profile::ColourSwatches shipped = profile::ColourSwatches::Load(Files().shipped, {});
    ASSERT_EQ(shipped.LoadedFrom(), profile::ColourSwatches::Source::UserFile);
    {
        std::unique_ptr<CColorSelectWnd> window = Open();
        // The broken user file is not usable, so the window loads the shipped copy.
        EXPECT_EQ(window->Swatches().LoadedFrom(), profile::ColourSwatches::Source::ShippedCopy);
        EXPECT_EQ(window->Swatches().presets, shipped.presets);
        Button(*window, "color_option_6")->click();
        // The preset's alpha byte is forced to 0xFF.
        EXPECT_EQ(window->Colour(), shipped.presets[6] | 0xFF000000u);
        SetEdits(*window, 9, 9, 9);
    }
    // A colour change without a collected slot writes nothing, so the broken file stays as it was.
    EXPECT_EQ(m_home.Read(profile::ColourSwatches::kFileName), broken);

    {
        std::unique_ptr<CColorSelectWnd> window = Open();
        Button(*window, "collect_color_option_0")->click();
        // 200, 100 and 50 are 0xC8, 0x64 and 0x32, so the saved swatch is 0xFFC86432.
        SetEdits(*window, 200, 100, 50);
    }
    const profile::ColourSwatches saved = profile::ColourSwatches::Load(Files().user, {});
    EXPECT_EQ(saved.LoadedFrom(), profile::ColourSwatches::Source::UserFile);
    EXPECT_EQ(saved.collected[0].colour, 0xFFC86432u);
    EXPECT_EQ(saved.presets, shipped.presets);
    // The damaged file is kept beside it.
    EXPECT_EQ(m_home.Read(std::string(profile::ColourSwatches::kFileName) + ".broken"), broken);
}

TEST_F(ColorSelectWndTest, PresetColoursRoundTripAsEightHexDigits) {
    profile::ColourSwatches swatches = profile::ColourSwatches::Load(Files().shipped, {});
    // A preset with a zero low byte shows that the saved text keeps all eight digits.
    swatches.presets[2] = 0xFF00FF00;
    ASSERT_TRUE(swatches.Save(Files().user));
    EXPECT_NE(m_home.Read(profile::ColourSwatches::kFileName).find("\"FF00FF00\""),
              std::string::npos);
    std::unique_ptr<CColorSelectWnd> window = Open();
    Button(*window, "color_option_2")->click();
    EXPECT_EQ(window->Colour(), 0xFF00FF00u);
}

TEST_F(ColorSelectWndTest, MultiColourIsOfferedOnlyWhenAskedAndOkReturnsTheColour) {
    CColorSelectWnd hidden;
    ASSERT_TRUE(
        hidden.Prepare(m_skin.Context(), Files(), 0xFF123456, MultiColourChoice::Hidden, true, 96));
    // With MultiColourChoice::Hidden, the multi-colour layout is hidden and MultiColour is false,
    // even though Prepare was given true.
    EXPECT_TRUE(hidden.FindControl("7color_layout")->isHidden());
    EXPECT_FALSE(hidden.MultiColour());

    // Pick blocks in a modal loop; the lambda turns multi-colour on and confirms with OK, leaving
    // the colour unchanged.
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<CColorSelectWnd*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        qobject_cast<QAbstractButton*>(window->FindControl("7color"))->click();
        qobject_cast<QAbstractButton*>(window->FindControl("okbtn"))->click();
    });
    // Pick reads the user's own swatch file, which this test's data folder does not have.
    test::ScopedDataHome home;
    const std::optional<PickedColour> picked = CColorSelectWnd::Pick(
        m_skin.Context(), nullptr, 96, 0xFF123456, MultiColourChoice::Offered, false);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->colour, 0xFF123456u);
    EXPECT_TRUE(picked->multiColour);
}

}  // namespace
}  // namespace vestra::app
