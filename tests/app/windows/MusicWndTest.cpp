// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>

#include "WindowsTestSkin.h"
#include "app/windows/MusicWnd.h"
#include "profile/JsonFile.h"
#include "support/QtTestApp.h"
#include "support/TempFolder.h"

namespace vestra::app {
namespace {

namespace fs = std::filesystem;

class MusicWndTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_skin.Loaded()); }

    fs::path Shipped() const {
        const char* source = std::getenv("VESTRA_SOURCE_DIR");
        // As with the swatches, the shipped file comes from the source tree or from the working
        // folder.
        return fs::path(source ? source : ".") / "DefaultData" / profile::AudioStyles::kFileName;
    }
    fs::path User() const { return m_home.Path() / profile::AudioStyles::kFileName; }

    QApplication& m_app = test::QtTestApp();
    test::WindowsTestSkin m_skin;
    test::TempFolder m_home;
};

TEST_F(MusicWndTest, AMissingFileIsCopiedFromTheShippedOne) {
    // The user file does not exist yet, so Load creates it with the same JSON content as the
    // shipped file.
    const profile::AudioStyles styles = profile::AudioStyles::Load(User(), Shipped());
    EXPECT_EQ(profile::JsonFile::Read(User()), profile::JsonFile::Read(Shipped()));
    EXPECT_EQ(styles.styles[2].name, "第三组");
    EXPECT_EQ(styles.styles[0].red, 9);
}

TEST_F(MusicWndTest, ASliderChangesOnlyTheSelectedStylesComponent) {
    const profile::AudioStyles before = profile::AudioStyles::Load(User(), Shipped());
    MusicWnd window;
    ASSERT_TRUE(window.Prepare(m_skin.Context(), before, 96));
    // The tabs are numbered from 1 and the styles from 0, so the second tab selects styles[1].
    qobject_cast<QAbstractButton*>(window.FindControl("audio_select_tab2"))->click();
    auto* green = qobject_cast<QAbstractSlider*>(window.FindControl("audio_g_slider"));
    EXPECT_EQ(green->value(), before.styles[1].green);
    EXPECT_EQ(green->maximum(), 9);
    green->setValue(9);

    profile::AudioStyles after = window.Styles();
    EXPECT_EQ(after.selected, 1);
    ASSERT_TRUE(after.Save(User()));
    // Every shipped key is compared, so a slider that changed any other component or style would
    // fail here.
    const Json::Value saved = profile::JsonFile::Read(User())["Device"]["AudioLightInfo"];
    const Json::Value shipped = profile::JsonFile::Read(Shipped())["Device"]["AudioLightInfo"];
    for (const std::string& key : shipped.getMemberNames()) {
        // Only the green component of style 1 and the selected style are expected to differ from
        // the shipped values.
        if (key == "nStyleG1") {
            EXPECT_EQ(saved[key].asInt(), 9);
        } else if (key == "nAudioStyle") {
            EXPECT_EQ(saved[key].asInt(), 1);
        } else {
            EXPECT_EQ(saved[key], shipped[key]) << key;
        }
    }
}

TEST_F(MusicWndTest, AClearedNameGetsItsDefault) {
    MusicWnd window;
    profile::AudioStyles styles = profile::AudioStyles::Load(User(), Shipped());
    styles.styles[2].name = "Party";
    ASSERT_TRUE(window.Prepare(m_skin.Context(), styles, 96));
    auto* name = qobject_cast<QLineEdit*>(window.FindControl("audio_edit_name3"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Party");
    name->clear();
    // As in the colour window, editingFinished is emitted by hand, because clear does not emit it.
    emit name->editingFinished();
    // The cleared third name reverts to "第三组", the name the loaded data gave before it was
    // overwritten.
    EXPECT_EQ(name->text(), "第三组");
    EXPECT_EQ(window.Styles().styles[2].name, "第三组");
}

TEST_F(MusicWndTest, EditReturnsTheStylesOnOkOnly) {
    const profile::AudioStyles styles = profile::AudioStyles::Load(User(), Shipped());
    for (const char* button : {"closebtn", "okbtn"}) {
        // The lambda runs inside Edit's modal loop, where the window is reported open. It selects
        // the fourth tab, which makes `selected` equal 3, and then presses the button being
        // tested.
        QTimer::singleShot(0, [button] {
            auto* window = qobject_cast<MusicWnd*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(MusicWnd::IsOpen());
            qobject_cast<QAbstractButton*>(window->FindControl("audio_select_tab4"))->click();
            qobject_cast<QAbstractButton*>(window->FindControl(button))->click();
        });
        const std::optional<profile::AudioStyles> edited =
            MusicWnd::Edit(m_skin.Context(), nullptr, 96, styles);
        // The close button gives nullopt and OK gives the edited styles.
        EXPECT_EQ(edited.has_value(), std::string(button) == "okbtn") << button;
        if (edited) {
            EXPECT_EQ(edited->selected, 3);
        }
    }
    // After both runs, no MusicWnd is left open.
    EXPECT_FALSE(MusicWnd::IsOpen());
}

}  // namespace
}  // namespace vestra::app
