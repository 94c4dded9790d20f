// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/SettingsRouting.h"

#include <QAbstractSlider>
#include <QLineEdit>
#include <QWidget>
#include <optional>
#include <string>

#include "device/model/CHalvorinKeyboardDevice.h"
#include "device/model/CHalvorinMouseDevice.h"
#include "device/model/MouseDpi.h"
#include "profile/CKeyboardProfiledata.h"
#include "ui/IndexedName.h"
#include "ui/Notification.h"

namespace vestra::app {
namespace {

// A control name split into the text before its trailing index and that index. A name without an
// index gets an empty prefix and -1, so none of the prefix tests below can match it.
struct Indexed {
    std::string prefix;
    int index = -1;
};

// The name is converted to std::string and handed to ui::SplitIndexedName. When that returns
// nothing, the default Indexed comes back.
Indexed Split(const QString& name) {
    std::optional<ui::IndexedName> split = ui::SplitIndexedName(name.toStdString());
    if (!split) return {};
    return {split->prefix, split->index};
}

// Dispatches first on the notification type, then on the name or prefix. Any combination not
// listed returns false before the mouse is touched. Each handled one ends in RefreshPanels.
bool RouteMouse(model::CHalvorinMouseDevice& mouse, const ui::Notification& n,
                const QString& name) {
    const Indexed indexed = Split(name);
    // For check boxes and options, a non-zero wParam means on.
    const bool checked = n.wParam != 0;
    if (n.type == ui::NotifyType::SelectChanged) {
        // The enable box applies both on and off. The select and polling options act only when
        // turned on; an option turned off falls through to the last else and returns false.
        if (indexed.prefix == "DPI_enable_check_") {
            mouse.SetStageEnabled(indexed.index, checked);
        } else if (indexed.prefix == "DPI_select_check_" && checked) {
            mouse.SelectStage(indexed.index);
        } else if (indexed.prefix == "polling_rate_option_" && checked) {
            mouse.SetPollingIndex(indexed.index);
        } else if (name == "pointer_precision_check" || name == "scrolls_page_check") {
            // Read, change one field, write back, so the other pointer settings keep their values;
            // the conditional picks which field gets the flag.
            profile::MouseSystemSettings pointer = mouse.PointerSettings();
            (name == "pointer_precision_check" ? pointer.pointerPrecision : pointer.scrollPage) =
                checked;
            mouse.SetPointerSettings(pointer);
        } else {
            return false;
        }
    } else if (n.type == ui::NotifyType::ValueChanged) {
        // Pointer values are cut to 16 bits here.
        const auto value = static_cast<uint16_t>(n.wParam);
        if (indexed.prefix == "DPI_slider_") {
            // The slider position becomes a DPI number, then text, then goes through
            // ParseStageEdit with the mouse's scale, the same path a typed value takes.
            const std::string text = std::to_string(model::SliderToDpi(static_cast<int>(n.wParam)));
            mouse.SetStageDpi(indexed.index, model::ParseStageEdit(text, mouse.Scale()));
        } else if (name == "pointer_speed_slider" || name == "scroll_speed_slider" ||
                   name == "double_click_slider") {
            profile::MouseSystemSettings pointer = mouse.PointerSettings();
            (name == "pointer_speed_slider"  ? pointer.mouseSpeed
             : name == "scroll_speed_slider" ? pointer.wheelScrollLines
                                             : pointer.doubleClickTime) = value;
            mouse.SetPointerSettings(pointer);
        } else {
            return false;
        }
    } else if (n.type == ui::NotifyType::KillFocus) {
        // Only a line edit with one of the two DPI edit prefixes is taken; its text is read as the
        // focus leaves.
        auto* edit = qobject_cast<QLineEdit*>(n.sender);
        if (!edit || (indexed.prefix != "DPI_edit_" && indexed.prefix != "kavro_DPI_edit_"))
            return false;
        mouse.SetStageDpi(indexed.index,
                          model::ParseStageEdit(edit->text().toStdString(), mouse.Scale()));
    } else if (n.type == ui::NotifyType::ItemSelect && name == "sencer_height_comboselect") {
        // wParam is passed on to SetSensorHeight as an int.
        mouse.SetSensorHeight(static_cast<int>(n.wParam));
    } else {
        return false;
    }
    // Refused values (a locked stage, a value out of range) show as they are.
    mouse.RefreshPanels();
    return true;
}

// The whole system settings block is copied first, one field is changed, and the block is written
// back. Unmatched notifications return false before SetSystemSettings, so nothing changes for
// them.
bool RouteKeyboard(model::CHalvorinKeyboardDevice& keyboard, const ui::Notification& n,
                   const QString& name) {
    profile::KeyboardSystemSettings system = keyboard.SystemSettings();
    const Indexed indexed = Split(name);
    const bool checked = n.wParam != 0;
    if (n.type == ui::NotifyType::SelectChanged) {
        if (name == "winlockflag_option") {
            system.winFlag = checked;
        } else if (name == "wflag_option") {
            system.wFlag = checked;
        } else if (name == "6flag_option") {
            system.key6Flag = checked;
        } else if (indexed.prefix == "repeat_delay_check_" && checked) {
            // The option's index becomes the delay value itself: "repeat_delay_check_2" when
            // checked sets repeatDelay to 2.
            system.repeatDelay = static_cast<uint16_t>(indexed.index);
        } else {
            return false;
        }
    } else if (n.type == ui::NotifyType::ValueChanged && name == "repeat_rate_slider") {
        // The slider value is cut to 16 bits.
        system.repeat = static_cast<uint16_t>(n.wParam);
    } else if (n.type == ui::NotifyType::Click && name == "reset_repeat_btn") {
        // Back to the factory profile's repeat rate and delay.
        profile::CKeyboardProfiledata factory;
        // A fresh profile object is loaded from the device's default profile path. Only repeat and
        // delay are copied from it; the three flags keep their current values.
        factory.SetDefaultPath(keyboard.DefaultProfilePath());
        factory.LoadEntry(keyboard.DefaultProfilePath());
        const profile::KeyboardSystemSettings defaults = factory.GetSystemStages();
        system.repeat = defaults.repeat;
        system.repeatDelay = defaults.repeatDelay;
    } else {
        return false;
    }
    keyboard.SetSystemSettings(system);
    // A change the profile does not hold must not reach the keyboard: the next apply would
    // undo it. The device has told its page why.
    if (keyboard.SaveProfile()) keyboard.WriteSettings();
    // Panels refresh whether or not the save succeeded.
    keyboard.RefreshPanels();
    return true;
}

}  // namespace

// The sender's object name identifies the control; a null sender or an unnamed one is rejected.
// Mouse is tried before keyboard, and a device of neither kind returns false.
bool RouteDeviceSetting(model::CHalvorinUSBDevice& device, const ui::Notification& notification) {
    const QString name = notification.sender ? notification.sender->objectName() : QString();
    if (name.isEmpty()) return false;
    if (model::CHalvorinMouseDevice* mouse = device.AsMouse()) {
        return RouteMouse(*mouse, notification, name);
    }
    if (model::CHalvorinKeyboardDevice* keyboard = device.AsKeyboard()) {
        return RouteKeyboard(*keyboard, notification, name);
    }
    return false;
}

}  // namespace vestra::app
