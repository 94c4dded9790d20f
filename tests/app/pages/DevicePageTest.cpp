// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QStackedWidget>
#include <memory>
#include <thread>
#include <vector>

#include "PageTestSkin.h"
#include "app/pages/DevicePage.h"
#include "device/model/CHalvorinKeyboardDevice.h"
#include "device/model/CHalvorinMouseDevice.h"
#include "device/model/CHalvorinMousePadDevice.h"
#include "emulator/EmulatedHidBackend.h"
#include "support/TempFolder.h"
#include "ui/controls/CDeviceKeyButtonUI.h"

namespace vestra::app {
namespace {

using ui::CDeviceKeyButtonUI;

// m_app comes first so the application exists before any page or device below creates widgets, and
// the backend is ready before a test builds devices on *m_backend.
class DevicePageTest : public ::testing::Test {
protected:
    QApplication& m_app = test::QtTestApp();  // before any widget
    test::ScopedDataHome m_home;
    std::shared_ptr<emulator::EmulatedHidBackend> m_backend =
        emulator::EmulatedHidBackend::Create();
};

// The page has one slot per key index, and a slot stays null when the picture has no button for
// it, so the count is of bound buttons only. On the keyboard picture that is 132 of 170 slots.
int BoundCount(const DevicePage& page, bool lights) {
    int bound = 0;
    const int count = lights ? page.LightButtonCount() : page.KeyButtonCount();
    for (int n = 0; n < count; ++n)
        bound += (lights ? page.LightButton(n) : page.KeyButton(n)) != nullptr;
    return bound;
}

TEST_F(DevicePageTest, KeyboardPictureBindsEveryGridKeyLitWhite) {
    model::CHalvorinKeyboardDevice keyboard(*m_backend);
    DevicePage page(keyboard);
    ASSERT_TRUE(page.Create(test::ShippedSkin(), "XML/DeviceXml/keyboarddevice.xml"))
        << page.Error().toStdString();
    // 170 slots, yet only 132 keys and 132 lights are bound, so the picture covers fewer keys than
    // the device numbers.
    EXPECT_EQ(page.KeyButtonCount(), 170);
    EXPECT_EQ(BoundCount(page, false), 132);
    EXPECT_EQ(BoundCount(page, true), 132);
    CDeviceKeyButtonUI* a = page.KeyButton(64);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), "A");
    // The same widget is returned both as key 64 and as light 64, so one button shows both the key
    // and its light.
    EXPECT_EQ(page.LightButton(64), a);
    EXPECT_EQ(a->LightTint(), 0xFFFFFFu);
    EXPECT_EQ(a->LightAlpha(), 255);
    // A freshly built picture lights each key plain white at full alpha, with its tint turned on.
    EXPECT_EQ(a->LightTintSwitch(), ui::TintSwitch::kOn);
}

// Each case pairs a device and its layout with a function page, the tab that must end up checked
// and a control on that page's own panel that must become visible.
TEST_F(DevicePageTest, EachFunctionPageShowsItsPanelAndMarksItsTab) {
    model::CHalvorinKeyboardDevice keyboard(*m_backend);
    model::CHalvorinMouseDevice mouse(*m_backend);
    struct Case {
        model::CHalvorinUSBDevice& device;
        const char* layout;
        model::FunctionPage page;
        const char* tab;
        const char* shown;  // a control on the page's own panel
    };
    const char* keyboardLayout = "XML/DeviceXml/keyboarddevice.xml";
    const char* mouseLayout = "XML/DeviceXml/mousedevice.xml";
    const Case cases[] = {
        {keyboard, keyboardLayout, model::FunctionPage::Keys, "key_Op_tab", "KeySetControlItem"},
        {keyboard, keyboardLayout, model::FunctionPage::Lighting, "deng_Op_tab",
         "LightControlItem"},
        {keyboard, keyboardLayout, model::FunctionPage::Macros, "macro_Op_tab", "MacroControlItem"},
        {keyboard, keyboardLayout, model::FunctionPage::System, "system_Op_tab",
         "repeat_rate_slider"},
        {mouse, mouseLayout, model::FunctionPage::Lighting, "deng_Op_tab", "LightControlItem"},
        {mouse, mouseLayout, model::FunctionPage::Pointer, "cursor_Op_tab",
         "pointer_precision_check"},
        {mouse, mouseLayout, model::FunctionPage::VoiceChanger, "magic_Op_tab", "ShootControlItem"},
        {mouse, mouseLayout, model::FunctionPage::Macros, "macro_Op_tab", "MacroControlItem"},
    };
    // A fresh page per case keeps one case's panel from leaking into the next. The page is shown
    // before the switch because isVisible is only true when every ancestor is shown.
    for (const Case& c : cases) {
        DevicePage page(c.device);
        ASSERT_TRUE(page.Create(test::ShippedSkin(), c.layout)) << page.Error().toStdString();
        page.show();
        page.ShowFunctionPage(c.page);
        EXPECT_TRUE(page.findChild<QWidget*>(c.shown)->isVisible()) << c.tab;
        EXPECT_TRUE(page.findChild<QAbstractButton*>(c.tab)->isChecked()) << c.tab;
    }
}

// A skin in a temporary folder holds three buttons: key_5 lies within the keyboard's slots,
// key_200 lies past its 170 slots, and key_x has no number. Only key_5 gets bound, both as a key
// and as a light.
TEST_F(DevicePageTest, ButtonsNumberedBeyondTheDeviceAreSkipped) {
    test::TempFolder skin;
    skin.Write("res.xml", "<Resources><Resource id=\"page\" file=\"page.ui\"/></Resources>");
    skin.Write("page.ui", R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>page</class><widget class="QWidget" name="page">
 <widget class="SelectPanel" name="device_key_light">
  <widget class="DeviceKeyButton" name="key_5">
   <property name="userdata" stdset="0"><string>light_5</string></property></widget>
  <widget class="DeviceKeyButton" name="key_200">
   <property name="userdata" stdset="0"><string>light_200</string></property></widget>
  <widget class="DeviceKeyButton" name="key_x">
   <property name="userdata" stdset="0"><string>light</string></property></widget>
 </widget></widget></ui>)");
    // Ensures the application exists before the resource index is loaded and the page builds its
    // widgets.
    test::QtTestApp();
    ui::ResourceIndex resources;
    ASSERT_TRUE(resources.Load(QString::fromStdString(skin.Path().string())));

    model::CHalvorinKeyboardDevice keyboard(*m_backend);
    DevicePage page(keyboard);
    ASSERT_TRUE(page.Create(resources, "page")) << page.Error().toStdString();
    EXPECT_EQ(BoundCount(page, false), 1);
    EXPECT_EQ(BoundCount(page, true), 1);
    ASSERT_NE(page.KeyButton(5), nullptr);
    EXPECT_EQ(page.KeyButton(5)->objectName(), "key_5");
    EXPECT_EQ(page.KeyButton(200), nullptr);
}

// Frames sent from another thread only take effect once the page's event loop runs. Of two frames
// sent back to back, the newer one wins.
TEST_F(DevicePageTest, KeyColoursFromAWorkerThreadTintTheLightsOnThePageThread) {
    model::CHalvorinMousePadDevice pad(*m_backend);
    DevicePage page(pad);
    ASSERT_TRUE(page.Create(test::ShippedSkin(), "XML/DeviceXml/mousepaddevice.xml"))
        << page.Error().toStdString();
    ASSERT_EQ(page.LightButtonCount(), 15);
    ASSERT_EQ(BoundCount(page, true), 15);
    page.show();

    // Frame values for light i are red 10*i, green 0x80, blue 0x20 and brightness 100+i; light 3,
    // for example, gets {30, 0x80, 0x20, 103}, so each light can be told apart.
    std::vector<protocol::KeyColour> colours(15);
    for (size_t i = 0; i < colours.size(); ++i) {
        colours[i] = {uint8_t(10 * i), 0x80, 0x20, uint8_t(100 + i)};
    }
    std::thread worker([&] {
        page.ShowKeyColours(std::vector<protocol::KeyColour>(15, {1, 2, 3, 4}));
        page.ShowKeyColours(colours);  // the newer frame replaces the one not yet shown
    });
    worker.join();
    // Once the worker has returned, light 3 still shows the white it was built with, because
    // nothing has run on the page's thread yet.
    EXPECT_EQ(page.LightButton(3)->LightTint(), 0xFFFFFFu) << "nothing touched off the page thread";

    // Handing the queued work to the page thread applies only the newer frame: every light shows
    // its tint from colours, and its alpha is that colour's brightness.
    QCoreApplication::processEvents();
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(page.LightButton(i)->LightTint(),
                  model::CHalvorinUSBDevice::ButtonTint(colours[i]));
        EXPECT_EQ(page.LightButton(i)->LightAlpha(), colours[i].brightness);
    }

    // A hidden page paints nothing and shows the newest frame when it comes back.
    page.hide();
    // A frame sent while the page is hidden is held and not applied, even after events run.
    // Showing the page applies it at once, without another event pass.
    std::thread([&] {
        page.ShowKeyColours(std::vector<protocol::KeyColour>(15, {9, 9, 9, 9}));
    }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(page.LightButton(0)->LightTint(), model::CHalvorinUSBDevice::ButtonTint(colours[0]));
    page.show();
    EXPECT_EQ(page.LightButton(0)->LightTint(),
              model::CHalvorinUSBDevice::ButtonTint({9, 9, 9, 9}));
}

// Records the regions a widget paints.
struct PaintLog : QObject {
    // Returning false lets the paint event go through to the widget, so recording a region does
    // not change what gets drawn.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
    std::vector<QRegion> regions;
};

// After a full first frame, a second frame that changes one light must repaint only that light's
// rectangle on the key area: nothing on the picture beneath it and nothing on the buttons
// themselves.
TEST_F(DevicePageTest, AChangedLightRepaintsOnlyItsPlaceOnThePicture) {
    model::CHalvorinKeyboardDevice keyboard(*m_backend);
    DevicePage page(keyboard);
    ASSERT_TRUE(page.Create(test::ShippedSkin(), "XML/DeviceXml/keyboarddevice.xml"))
        << page.Error().toStdString();
    // A fixed size keeps the picture's layout, and so the button geometries compared below, the
    // same from run to run.
    page.resize(1000, 600);
    page.show();
    std::vector<protocol::KeyColour> frame(page.LightButtonCount(), {0x10, 0x20, 0x30, 200});
    // The first frame and its paint run before any log is installed, so the logs record only the
    // repaint caused by the change below.
    page.ShowKeyColours(frame);
    QCoreApplication::processEvents();

    QWidget* picture = page.findChild<QWidget*>("device_picture_body");
    ASSERT_NE(picture, nullptr);
    QWidget* keyArea = picture->findChild<QWidget*>("device_picture_keys");
    ASSERT_NE(keyArea, nullptr);
    ASSERT_TRUE(keyArea->isVisible()) << "the keyboard's keys all lie on its opaque body";
    PaintLog pictureLog;
    picture->installEventFilter(&pictureLog);
    PaintLog keyAreaLog;
    keyArea->installEventFilter(&keyAreaLog);
    PaintLog keyLog;
    for (int n = 0; n < page.LightButtonCount(); ++n) {
        if (page.LightButton(n)) page.LightButton(n)->installEventFilter(&keyLog);
    }

    frame[64] = {0xFF, 0, 0, 255};  // "A" turns red; the rest stay as they were
    page.ShowKeyColours(frame);
    QCoreApplication::processEvents();

    // Light geometry is in the picture's coordinates, so it is shifted by the key area's position
    // to compare with the region the key area painted.
    const QRect a = page.LightButton(64)->geometry();
    ASSERT_EQ(keyAreaLog.regions.size(), 1u);
    EXPECT_EQ(keyAreaLog.regions[0], QRegion(a.translated(-keyArea->pos())));
    EXPECT_TRUE(pictureLog.regions.empty()) << "the window repaints nothing beneath the keys";
    EXPECT_TRUE(keyLog.regions.empty()) << "the keys are drawn by the picture, not by themselves";
    EXPECT_EQ(page.LightButton(64)->LightTint(), model::CHalvorinUSBDevice::ButtonTint(frame[64]));

    // What the window shows now, repainted piece by piece: "A" lit red, its neighbour not.
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(page.winId()).toImage();
    // The point sampled is the middle of A horizontally, 4 px below its top edge, mapped into
    // window coordinates for the screen grab.
    const QPoint inA = picture->mapTo(&page, a.topLeft()) + QPoint(a.width() / 2, 4);
    const QRgb lit = shown.pixel(inA);
    EXPECT_GT(qRed(lit), 120);
    EXPECT_LT(qGreen(lit), 60);
    // The neighbour is sampled on the same row, moved right by the distance between the left edges
    // of buttons 65 and 64.
    const QRgb neighbour = shown.pixel(inA + QPoint(page.LightButton(65)->x() - a.x(), 0));
    EXPECT_LT(qRed(neighbour), 60);
}

}  // namespace
}  // namespace vestra::app
