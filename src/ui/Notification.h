// SPDX-License-Identifier: GPL-2.0-or-later
// A notification from a control to its window: (type, sender, wParam, lParam).
#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

namespace vestra::ui {

// Types raised by the standard controls; custom controls raise theirs through their Notify
// signal (ui/controls/ControlNotifier.h).
inline constexpr char kNotifySelectChanged[] = "selectchanged";
inline constexpr char kNotifyItemSelect[] = "itemselect";
inline constexpr char kNotifyValueChanged[] = "valuechanged";
inline constexpr char kNotifyMoveValueChanged[] = "movevaluechanged";
inline constexpr char kNotifyTextChanged[] = "textchanged";
inline constexpr char kNotifyKillFocus[] = "killfocus";
inline constexpr char kNotifySetFocus[] = "setfocus";
inline constexpr char kNotifyCheckClick[] = "checkclick";
inline constexpr char kNotifyTimer[] = "timer";

// What a notification reports. WindowBase maps the toolkit's type strings (the constants above
// and those of ui/controls/ControlNotifier.h) onto it; a string it does not know is Other.
enum class NotifyType {
    Click,
    DoubleClick,
    ClickSelectEnd,
    MouseEnter,
    MouseLeave,
    Menu,
    SelectChanged,
    ItemSelect,
    ItemClick,
    ItemActivate,
    ValueChanged,
    MoveValueChanged,
    TextChanged,
    Return,
    KillFocus,
    SetFocus,
    CheckClick,
    ColorChanged,
    Timer,
    Other,
};

// wParam and lParam by type: "selectchanged" wParam = 1 when checked; "itemselect" wParam = the
// new index, lParam = the previous one (-1 for none); "valuechanged" and "movevaluechanged"
// wParam = the value; "itemclick" and "itemactivate" wParam = the row; "checkclick" (a list
// row's check box) wParam = the row, lParam = 1 when now checked; "colorchanged" wParam = the
// colour as 0xAARRGGBB; "timer" wParam = the timer id. 0 otherwise.
struct Notification {
    NotifyType type = NotifyType::Other;
    QString typeName;  // the toolkit's string, for the debug log
    QWidget* sender = nullptr;
    qintptr wParam = 0;
    qintptr lParam = 0;
};

}  // namespace vestra::ui
