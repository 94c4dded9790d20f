// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include "WindowsTestSkin.h"
#include "app/windows/CSetWnd.h"
#include "app/windows/CUpdateInfoListItemUI.h"
#include "support/QtTestApp.h"
#include "update/UpdateTestServer.h"

namespace vestra::app {
namespace {

using test::ServerAnswer;
using test::ServerCertificate;
using test::UpdateTestServer;

// The longest a check against the loopback server may take before the test gives up on it.
constexpr int kCheckBoundMs = 60000;

class CSetWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_skin.Loaded());
        // The English language is loaded separately from the shipped skin folder, so the texts
        // checked below are English.
        ASSERT_TRUE(m_english.LoadLanguage(test::ShippedSkinFolder() + "/lan_en.xml"));
    }

    // The skin's resources are combined with the English language in place of the skin's own
    // language.
    WindowContext Context() const { return {m_skin.Context().resources, &m_english}; }

    // Opens the window on the keyboard's row (firmware 0x0103) and the program's row, checked
    // against server.
    void Open(CSetWnd& window, const UpdateTestServer& server) {
        // Two languages are offered, and the first is preselected.
        ASSERT_TRUE(window.Prepare(Context(), {"English", "简体中文"}, 0));
        // The keyboard's version 0x0103 is shown as "V0103", and the program's version 100 as
        // "V1.0.0".
        std::vector<update::UpdateModelRow> items = {update::UpdateModels()[1],
                                                     update::UpdateModels()[3]};
        items[0].version = 0x0103;
        items[1].version = 100;
        // The test CA file lets the TLS connection to the loopback server be verified.
        const update::UpdateServer address{server.BaseAddress(),
                                           test::TestCertificates::Get().caFile.string()};
        window.show();
        // The check runs asynchronously; the tests wait for CheckDone, or they close the window
        // during the check.
        window.StartCheck(items, address, m_data.Path());
    }

    static std::vector<CUpdateInfoListItemUI*> Rows(const CSetWnd& window) {
        const QList<CUpdateInfoListItemUI*> rows =
            window.FindControl("device_update_list_info")->findChildren<CUpdateInfoListItemUI*>();
        // The QList is copied into a vector so the tests can index and size it with the standard
        // API.
        return {rows.begin(), rows.end()};
    }

    static QString Text(QWidget* parent, const char* name) {
        return qobject_cast<QLabel*>(ui::WindowBase::FindSubControlByName(parent, name))->text();
    }

    static void Click(const CSetWnd& window, const char* name) {
        qobject_cast<QAbstractButton*>(window.FindControl(name))->click();
    }

    QApplication& m_app = test::QtTestApp();
    test::WindowsTestSkin m_skin;
    ui::Language m_english;
    test::TempFolder m_data;
};

TEST_F(CSetWndTest, FillsTheRowsFromTheServerAndMarksTheTickedOneForDownload) {
    // The keyboard's answer carries version "0104", and the program gets an empty object, which
    // counts as no usable answer.
    UpdateTestServer server(
        {R"({"name":"x","version":"0104","path":"https://files.example/k"})", "{}"});
    // The picture of the filled window for the documentation, in the program's own style.
    const char* shot = std::getenv("VESTRA_SETWND_SCREENSHOT");
    if (shot) {
        QFile style(test::ShippedSkinFolder() + "/style.qss");
        ASSERT_TRUE(style.open(QIODevice::ReadOnly));
        m_app.setStyleSheet(QString::fromUtf8(style.readAll()));
    }
    CSetWnd window;
    Open(window, server);
    QSignalSpy done(&window, &CSetWnd::CheckDone);
    // The test fails if the check does not finish within the bound.
    ASSERT_TRUE(done.wait(kCheckBoundMs));

    const std::vector<CUpdateInfoListItemUI*> rows = Rows(window);
    ASSERT_EQ(rows.size(), 2u);
    QAbstractButton* keyboardTick = rows[0]->TickBox();
    EXPECT_EQ(keyboardTick->text(), "VKB");
    EXPECT_TRUE(keyboardTick->isChecked());
    EXPECT_TRUE(keyboardTick->isEnabled());
    EXPECT_EQ(Text(rows[0], "OldRev"), "V0103");
    EXPECT_EQ(Text(rows[0], "updateRev"), "V0104");
    EXPECT_EQ(Text(rows[0], "update_status_text"), "Update available");
    // No usable answer: the program's row keeps its first texts and is up to date.
    EXPECT_EQ(rows[1]->TickBox()->text(), "AP");
    EXPECT_FALSE(rows[1]->TickBox()->isEnabled());
    EXPECT_EQ(Text(rows[1], "OldRev"), "V1.0.0");
    EXPECT_FALSE(ui::WindowBase::FindSubControlByName(rows[1], "updateRev")->isVisible());
    EXPECT_EQ(Text(rows[1], "update_status_text"), "Up to date");
    EXPECT_EQ(qobject_cast<QLabel*>(window.FindControl("Update_Status_text"))->text(),
              "Updates are available.");

    if (shot) {
        EXPECT_TRUE(window.grab().save(QString::fromUtf8(shot)));
        m_app.setStyleSheet({});
    }

    // The update button is offered only because a ticked row has a newer version.
    QWidget* update = window.FindControl("update_fw_and_ap");
    ASSERT_TRUE(update->isVisible() && update->isEnabled());
    Click(window, "update_fw_and_ap");
    auto* pages = qobject_cast<QStackedWidget*>(window.FindControl("get_update_tab_layout"));
    // Clicking update switches to the confirmation page; OK returns to the first page and moves
    // the ticked row to the wait for its download.
    EXPECT_EQ(pages->currentIndex(), 1);
    Click(window, "update_OK_btn");
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(window.Rows()[0].state, update::UpdateRowState::DownloadWait);
    EXPECT_EQ(Text(rows[0], "update_status_text"), "Waiting for download");
    // The button stays disabled while a row waits.
    EXPECT_FALSE(update->isEnabled());

    // A row waits for its download: the window stays.
    Click(window, "closebtn");
    EXPECT_TRUE(window.isVisible());
}

TEST_F(CSetWndTest, UntickingTheOnlyRowHidesTheUpdateButton) {
    // The keyboard is again offered version "0104", so its row starts ticked.
    UpdateTestServer server({R"({"name":"x","version":"0104"})", "{}"});
    CSetWnd window;
    Open(window, server);
    QSignalSpy done(&window, &CSetWnd::CheckDone);
    ASSERT_TRUE(done.wait(kCheckBoundMs));

    // With the only updatable row unticked, the button hides, and nothing waits, so closing hides
    // the window.
    Rows(window)[0]->TickBox()->click();
    EXPECT_FALSE(window.FindControl("update_fw_and_ap")->isVisible());
    Click(window, "closebtn");
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CSetWndTest, TheCloseButtonWorksWhileTheServerNeverAnswers) {
    UpdateTestServer server({}, ServerCertificate::Loopback, ServerAnswer::Hang);
    CSetWnd window;
    Open(window, server);
    // A zero wait runs pending events, so the check is under way before its state is read.
    QTest::qWait(0);
    EXPECT_TRUE(window.IsChecking());
    EXPECT_EQ(qobject_cast<QLabel*>(window.FindControl("Update_Status_text"))->text(),
              "Checking for updates...");

    // Closing during a hung request both hides the window and ends the check.
    Click(window, "closebtn");
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.IsChecking());
}

TEST_F(CSetWndTest, ChoosingALanguageTellsTheMainWindow) {
    UpdateTestServer server({"{}"});
    CSetWnd window;
    Open(window, server);
    auto* languages = qobject_cast<QComboBox*>(window.FindControl("Language_combox_info"));
    ASSERT_EQ(languages->count(), 2);
    EXPECT_EQ(languages->currentIndex(), 0);
    QSignalSpy chosen(&window, &CSetWnd::LanguageChosen);

    // The signal is emitted synchronously by the index change, so it is counted without waiting
    // and carries the new index.
    languages->setCurrentIndex(1);

    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
}

}  // namespace
}  // namespace vestra::app
