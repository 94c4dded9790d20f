// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/KindLayouts.h"

namespace vestra::app {

KindLayouts LayoutsOf(hid::DeviceKind kind) {
    // Every kind shares this tab layout. String literals have static storage, so the returned
    // views stay valid.
    constexpr std::string_view kTab = "XML/CustomControlXML/DeviceOption.xml";
    switch (kind) {
        case hid::DeviceKind::Keyboard:
            return {kTab, "XML/DeviceXml/keyboarddevice.xml"};
        case hid::DeviceKind::Mouse:
            return {kTab, "XML/DeviceXml/mousedevice.xml"};
        case hid::DeviceKind::MousePad:
            return {kTab, "XML/DeviceXml/mousepaddevice.xml"};
        case hid::DeviceKind::Headset:
            return {kTab, "XML/DeviceXml/hs6533device.xml"};
    }
    // A kind value outside the four listed gets an empty page path.
    return {kTab, {}};
}

}  // namespace vestra::app
