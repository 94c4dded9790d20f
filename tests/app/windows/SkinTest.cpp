// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <vector>

#include "WindowsTestSkin.h"
#include "app/windows/CSkinFrame.h"
#include "app/windows/SkinBackground.h"
#include "app/windows/SkinNoticeHub.h"
#include "platform/Paths.h"
#include "support/QtTestApp.h"

namespace vestra::app {
namespace {

// Keeps every notice it gets, in arrival order, so a test can count the notices and compare the
// latest one with the expected skin choice.
class RecordingReceiver : public SkinNoticeReceiver {
public:
    // Appended to on each OnSkinChanged call and never cleared by the receiver itself; a test that
    // loops clears it by hand between rounds.
    std::vector<SkinChangedParam> notices;
    void OnSkinChanged(const SkinChangedParam& param) override { notices.push_back(param); }
};

// A frame whose file dialog answers with a fixed choice.
class ScriptedSkinFrame : public CSkinFrame {
public:
    // Every call to AskForImageFile returns the same answer; the tests use an empty answer for the
    // case where no file is chosen.
    ScriptedSkinFrame(const WindowContext& context, QWidget* anchor, QString answer)
        : CSkinFrame(context, anchor), m_answer(std::move(answer)) {}
    int asked = 0;

protected:
    // Counts the calls so a test can check that one click on the custom button asks for a file
    // exactly once.
    QString AskForImageFile() override {
        ++asked;
        return m_answer;
    }

private:
    QString m_answer;
};

// Lets a frame that closed itself finish deleting itself.
void FlushDeletes() {
    // Destroys the objects queued by deleteLater now instead of on a later event-loop pass, so a
    // QPointer to a frame that closed and deleted itself reads null straight afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class SkinTest : public ::testing::Test {
protected:
    // The receiver is registered before any frame opens so no notice is lost; the owner is placed
    // and shown so that mapToGlobal on the anchor gives real screen coordinates. The anchor sits
    // at (300, 10) in the owner, 40 by 30.
    void SetUp() override {
        ASSERT_TRUE(m_skin.Loaded());
        SkinNoticeHub::Instance().Register(&m_receiver);
        m_owner.resize(400, 300);
        m_owner.move(100, 100);
        m_anchor = new QWidget(&m_owner);
        m_anchor->setGeometry(300, 10, 40, 30);
        m_owner.show();
    }
    // The hub is reached through Instance() and outlives the fixture, so the pointer to this
    // fixture's receiver must be removed before the receiver is destroyed; the flush then deletes
    // frames that tests closed.
    void TearDown() override {
        SkinNoticeHub::Instance().Unregister(&m_receiver);
        FlushDeletes();
    }

    // An ASSERT in a void helper returns only from the helper, so after a failed lookup the
    // calling test goes on to its next line.
    void Click(QWidget* frame, const char* name) {
        auto* button = frame->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    // Opens main.ini in the data folder again on every call, so it reads what the frame has
    // written by then; a missing key reads as an empty string.
    QString Ini(const char* key) const {
        const QSettings ini(QString::fromStdString((Paths::DataFolder() / "main.ini").string()),
                            QSettings::IniFormat);
        return ini.value(key).toString();
    }

    // Members are built in declaration order: the application first, then the data home and skin,
    // then the widgets; they are destroyed in reverse order, so the widgets go before the
    // application.
    QApplication& m_app = test::QtTestApp();
    test::ScopedDataHome m_home;
    test::WindowsTestSkin m_skin;
    RecordingReceiver m_receiver;
    QWidget m_owner;
    // Owned by m_owner as a Qt child and destroyed with it.
    QWidget* m_anchor = nullptr;
};

// The anchor's bottom-right corner is owner point (340, 40); QRect::topRight is one pixel inside
// the right edge, so adding (1, 0) means the frame's right edge lines up with the anchor's right
// edge and its top with the anchor's bottom.
TEST_F(SkinTest, FrameHangsBelowItsAnchorAndSwitchesPages) {
    QPointer<CSkinFrame> frame = CSkinFrame::Open(m_skin.Context(), m_anchor);
    const QPoint corner = m_anchor->mapToGlobal(QPoint(m_anchor->width(), m_anchor->height()));
    EXPECT_EQ(frame->geometry().topRight() + QPoint(1, 0), corner);

    // Page 0 holds the images and page 1 the colours; switching pages must not announce anything.
    auto* tab = frame->findChild<QStackedWidget*>("skin_tab");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->currentIndex(), 0);
    Click(frame, "skin_color");
    EXPECT_EQ(tab->currentIndex(), 1);
    Click(frame, "skin_image");
    EXPECT_EQ(tab->currentIndex(), 0);
    EXPECT_TRUE(m_receiver.notices.empty());
    frame->close();
}

// A preset image is announced and stored with FLAGS 1, a colour is only announced, and reset
// announces the default background and stores it with FLAGS 0.
TEST_F(SkinTest, PresetsResetAndColoursAreAnnouncedAndPresetsRemembered) {
    QPointer<CSkinFrame> frame = CSkinFrame::Open(m_skin.Context(), m_anchor);

    Click(frame, "skin_image_btn_2");
    ASSERT_EQ(m_receiver.notices.size(), 1u);
    // The first field is false and the colour is 0 for image notices; only the colour notice below
    // sets it true.
    EXPECT_EQ(m_receiver.notices.back(), (SkinChangedParam{false, 0, "common/skin_preset_2.png"}));
    EXPECT_EQ(Ini("SKINIMAGE/FLAGS"), "1");
    EXPECT_EQ(Ini("SKINIMAGE/IMAGE"), "common/skin_preset_2.png");

    // A colour is announced but not stored.
    Click(frame, "skin_color_btn_2");
    ASSERT_EQ(m_receiver.notices.size(), 2u);
    // The image key still holds the preset from before, which shows the colour click wrote nothing
    // to the file.
    EXPECT_EQ(m_receiver.notices.back(), (SkinChangedParam{true, 0xFF0E2233u, ""}));
    EXPECT_EQ(Ini("SKINIMAGE/IMAGE"), "common/skin_preset_2.png");

    Click(frame, "skin_reset");
    ASSERT_EQ(m_receiver.notices.size(), 3u);
    EXPECT_EQ(m_receiver.notices.back(), (SkinChangedParam{false, 0, "common/background.png"}));
    EXPECT_EQ(Ini("SKINIMAGE/FLAGS"), "0");
    EXPECT_EQ(Ini("SKINIMAGE/IMAGE"), "common/background.png");
    // After a reset the stored pair gives a value, unlike a state where nothing was stored.
    EXPECT_EQ(RestoreSkin(), (SkinChangedParam{false, 0, "common/background.png"}));
    frame->close();
}

// Runs once with a chosen path and once with an empty answer; the frame is created with new rather
// than Open, so it has to be shown by hand, and it must close and delete itself in both rounds.
TEST_F(SkinTest, CustomPictureIsAnnouncedOnlyWhenChosen) {
    for (const QString& answer : {QString("/home/user/pictures/wall.png"), QString()}) {
        m_receiver.notices.clear();
        QPointer<ScriptedSkinFrame> frame =
            new ScriptedSkinFrame(m_skin.Context(), m_anchor, answer);
        frame->show();
        Click(frame, "skin_Custom");
        EXPECT_EQ(frame->asked, 1);
        FlushDeletes();
        EXPECT_TRUE(frame.isNull()) << "the frame closes after the dialog";
        if (answer.isEmpty()) {
            EXPECT_TRUE(m_receiver.notices.empty());
        } else {
            ASSERT_EQ(m_receiver.notices.size(), 1u);
            EXPECT_EQ(m_receiver.notices[0], (SkinChangedParam{false, 0, answer}));
        }
    }
    // Neither round wrote the custom path, so there is still nothing to restore.
    EXPECT_FALSE(RestoreSkin().has_value()) << "a picture of the user's is not stored";
}

TEST_F(SkinTest, ClickingOutsideClosesWithoutAChange) {
    QPointer<CSkinFrame> frame = CSkinFrame::Open(m_skin.Context(), m_anchor);
    ASSERT_TRUE(frame->isVisible());
    // (-20, height + 20) in the frame's own coordinates lies left of and below the frame, so the
    // click lands outside it.
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(-20, frame->height() + 20));
    FlushDeletes();
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(m_receiver.notices.empty());
    EXPECT_FALSE(RestoreSkin().has_value());
}

TEST_F(SkinTest, AFrameWithoutItsLayoutStillCloses) {
    // With an empty resource index and no language the frame has none of its named parts, yet an
    // outside click at (-5, -5) must still close and delete it.
    ui::ResourceIndex empty;
    QPointer<CSkinFrame> frame = CSkinFrame::Open({&empty, nullptr}, m_anchor);
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(-5, -5));
    FlushDeletes();
    EXPECT_TRUE(frame.isNull());
}

TEST(ApplySkinTest, ColourAfterImageRemovesTheImage) {
    // Called only so that a QApplication exists before any QWidget is created.
    test::QtTestApp();
    QWidget root;
    root.setObjectName("root");
    root.setStyleSheet("QLabel { color: white; }");

    // A relative image path is joined to the skin folder given as the third argument.
    ApplySkin(&root, {false, 0, "common/skin_preset_1.png"}, "/opt/vestra/skin");
    EXPECT_TRUE(root.styleSheet().contains("url(\"/opt/vestra/skin/common/skin_preset_1.png\")"));

    // A colour replaces the image rule; 0x80102030 splits into alpha 0x80 = 128 and red, green,
    // blue 0x10, 0x20, 0x30 = 16, 32, 48, hence rgba(16, 32, 48, 128). The root's own rules stay
    // at the front.
    ApplySkin(&root, {true, 0x80102030u, ""}, "/opt/vestra/skin");
    EXPECT_FALSE(root.styleSheet().contains("url("));
    EXPECT_TRUE(root.styleSheet().contains("rgba(16, 32, 48, 128)"));
    EXPECT_TRUE(root.styleSheet().startsWith("QLabel { color: white; }"));

    // An absolute path is used as it is; the colour goes.
    ApplySkin(&root, {false, 0xFF000000u, "/home/user/wall.png"}, "/opt/vestra/skin");
    EXPECT_TRUE(root.styleSheet().contains("url(\"/home/user/wall.png\")"));
    EXPECT_FALSE(root.styleSheet().contains("rgba(16"));
    // Three calls leave one #root rule, so each call replaces the rule it added before instead of
    // adding another.
    EXPECT_EQ(root.styleSheet().count("#root"), 1);
}

// The hub calls a receiver that was registered twice only once, and a receiver removed by an
// earlier receiver during Publish is not called in that same Publish. Both locals have left the
// hub before they go out of scope.
TEST(SkinNoticeHubTest, EachReceiverOnceAndUnregisteringDuringPublishIsSafe) {
    struct Unregistering : SkinNoticeReceiver {
        SkinNoticeReceiver* victim = nullptr;
        int calls = 0;
        void OnSkinChanged(const SkinChangedParam&) override {
            ++calls;
            SkinNoticeHub::Instance().Unregister(victim);
        }
    };
    RecordingReceiver later;
    Unregistering first;
    first.victim = &later;
    SkinNoticeHub& hub = SkinNoticeHub::Instance();
    hub.Register(&first);
    hub.Register(&first);
    hub.Register(&later);
    // first runs and removes later from the hub before later's turn, so later gets nothing.
    hub.Publish({true, 1, ""});
    EXPECT_EQ(first.calls, 1);
    EXPECT_TRUE(later.notices.empty());
    hub.Unregister(&first);
    hub.Publish({true, 2, ""});
    EXPECT_EQ(first.calls, 1);
}

}  // namespace
}  // namespace vestra::app
