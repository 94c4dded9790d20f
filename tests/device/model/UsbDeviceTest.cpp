// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "KeyboardDeviceFixture.h"
#include "device/model/CHalvorinUSBDevice.h"
#include "device/model/ModeTable.h"
#include "profile/JsonFile.h"

namespace vestra::test {
using namespace vestra::model;
namespace {

// Checks how a model's mode table is read from a JSON document, and how the USB device base class,
// used through a mouse-pad subclass, reports its kind, data folder, function page and key colours
// to an attached recording view. The mode table maps list indexes to device mode codes and back,
// and each Load replaces the previous table. Key colours reach the view only while host light
// control is on.
constexpr hid::DeviceKind kKeyboard = hid::DeviceKind::Keyboard;
constexpr hid::DeviceKind kMouse = hid::DeviceKind::Mouse;
constexpr hid::DeviceKind kPad = hid::DeviceKind::MousePad;

TEST(UsbDeviceModeTable, CodesAndIndexesOfAModel) {
    Json::Value document;
    ASSERT_TRUE(profile::JsonFile::Parse(R"({"DefaultLightName": [[], [
        {"LightName": "Off", "visible": 1, "value": 9},
        {"LightName": "Wave", "visible": 0, "value": 1},
        {"LightName": "Wave again", "visible": 1, "value": 1}]],
        "AreaLightName": [[], [{"LightName": "Logo"}]]})",
                                         document));
    ModeTable modes;
    // Model 1 takes row 1 of each array; row 0 here is empty.
    modes.Load(document, 1);
    EXPECT_EQ(modes.Names().size(), 3u);
    // Visibility comes from each entry's visible field, 1 meaning shown.
    EXPECT_EQ(modes.Visible(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(modes.AreaNames(), (std::vector<std::string>{"Logo"}));
    EXPECT_EQ(modes.CodeOfIndex(1), 1);
    EXPECT_EQ(modes.CodeOfIndex(2), 1);
    EXPECT_EQ(modes.CodeOfIndex(31), 9);  // host-side modes go out as mode 0
    EXPECT_EQ(modes.IndexOfCode(1), 1);   // the first entry with the code
    // A code that no entry carries comes back unchanged as the index.
    EXPECT_EQ(modes.IndexOfCode(77), 77);

    modes.Load(document, 3);  // no such model
    EXPECT_TRUE(modes.Names().empty());
    // With an empty table an index passes through as its own code.
    EXPECT_EQ(modes.CodeOfIndex(5), 5);
}

// Exposes the protected loader so the test can call it directly.
class PadDevice : public CHalvorinUSBDevice {
public:
    PadDevice() : CHalvorinUSBDevice(hid::DeviceKind::MousePad) {}
    using CHalvorinUSBDevice::LoadModeTableAndLightNames;
};

TEST(UsbDevice, BaseTakesItsKindRowAndShowsPagesThroughTheView) {
    ScopedDataHome home;
    PadDevice pad;
    RecordingView view;
    pad.AttachView(&view);
    EXPECT_EQ(pad.Kind(), kPad);
    EXPECT_EQ(pad.FolderName(), "MousePad");
    EXPECT_EQ(pad.GetFunctionPage(), FunctionPage::Keys);
    EXPECT_EQ(pad.SelectedKey(), -1);
    // The data folder already exists right after construction.
    EXPECT_TRUE(std::filesystem::is_directory(pad.DataFolder()));
    EXPECT_EQ(pad.DefaultProfilePath().filename(), "MousePad.Json");

    pad.ShowFunctionPage(FunctionPage::System);
    EXPECT_EQ(pad.GetFunctionPage(), FunctionPage::System);
    ASSERT_EQ(view.pages.size(), 1u);
    EXPECT_EQ(view.pages[0], FunctionPage::System);

    // The shipped mode table of the pad's model.
    pad.LoadModeTableAndLightNames();
    EXPECT_FALSE(pad.Modes().Names().empty());
    EXPECT_TRUE(pad.LightFileNames().empty());  // no light configuration yet
}

TEST(UsbDevice, KeyColoursAreShownOnlyUnderHostControl) {
    ScopedDataHome home;
    PadDevice pad;
    RecordingView view;
    pad.AttachView(&view);
    pad.SetKeyColour(2, {1, 2, 3, 255});
    // Writes at -1 and at LightButtonCount() fall outside the buttons; index -1 reads back as
    // zero.
    pad.SetKeyColour(-1, {9, 9, 9, 9});
    pad.SetKeyColour(pad.LightButtonCount(), {9, 9, 9, 9});
    EXPECT_EQ(pad.GetKeyColour(2).green, 2);
    EXPECT_EQ(pad.GetKeyColour(-1).red, 0);

    pad.SetHostLightControl(false);
    pad.RefreshKeyColours();
    // No frame reaches the view while host light control is off.
    EXPECT_EQ(view.frames, 0);
    pad.SetHostLightControl(true);
    pad.RefreshKeyColours();
    ASSERT_EQ(view.frames, 1);
    EXPECT_EQ(view.lastColours.size(), static_cast<size_t>(pad.LightButtonCount()));
    // The tint packs red into the low byte, blue into the next and green above it, and drops
    // alpha, so {1, 2, 3, 255} gives 0x020301.
    EXPECT_EQ(CHalvorinUSBDevice::ButtonTint(view.lastColours[2]), 1u | 3u << 8 | 2u << 16);
}

}  // namespace
}  // namespace vestra::test
