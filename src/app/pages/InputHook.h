// SPDX-License-Identifier: GPL-2.0-or-later
// The application's input hook for macro recording and key capture: hands every key (by its
// hardware key code, whatever the keyboard layout) and mouse button to the panel that installed
// it, and keeps the keys from the window. It sees input through an event filter on the whole
// application, or, on an X11 display with XInput 2, the input of the whole display.
#pragma once

#include <QObject>
#include <QPoint>
#include <memory>
#include <string_view>

#include "app/pages/X11RawInput.h"
#include "keys/RecordKeyTable.h"

namespace vestra::app {

// The panel that takes the hooked input.
class HookTarget {
public:
    virtual ~HookTarget() = default;
    virtual void OnHookKey(const RecordKey& key, bool down) = 0;
    virtual void OnHookButton(RecordButton button, bool down, QPoint globalPos) = 0;
};

class InputHook : public QObject {
    Q_OBJECT
public:
    // One hook for the application, as there is one keyboard.
    static InputHook& Instance();

    // Installing again replaces the target.
    void Install(HookTarget* target);
    void Uninstall();
    // Removes the hook only when target installed it.
    void Uninstall(HookTarget* target);
    bool IsInstalled() const { return m_target != nullptr; }
    HookTarget* Target() const { return m_target; }

    enum class Reach {
        FocusedWindow,  // input reaches the hook only while a window of ours has the focus
        WholeDisplay,   // every key and button of the X11 display, whichever window has it
    };
    // Takes the input of a whole X11 display (displayName null: the one Qt's window runs on).
    // Where that display has no XInput 2, or Qt runs on no X11 display, the reach stays the
    // focused window and this returns false.
    bool ReachX11Display(const char* displayName);
    // Back to the focused window only.
    void ReachFocusedWindow();
    Reach CurrentReach() const { return m_display ? Reach::WholeDisplay : Reach::FocusedWindow; }

    // The entry of input that arrives as Qt events, from the X11 display and from elsewhere
    // (window automation): hardwareCode is the X11 / Wayland key code (Linux input code + 8). True
    // when the key is withheld from the window: every key while the hook is installed, except Caps
    // Lock, Num Lock and Scroll Lock, whose lock state must follow the user.
    bool FeedKey(int hardwareCode, bool down, bool autoRepeat = false);
    // The same for a key named as the language keys name it without "keyboard_key_" ("A",
    // "LCtrl", "Num 1", "F5"; letter case aside). False when no key has that name.
    bool FeedKeyNamed(std::string_view name, bool down);
    // Buttons reach the window still (the stop button must be clickable). Buttons other than
    // the five a macro knows are ignored.
    void FeedButton(Qt::MouseButton button, bool down, QPoint globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InputHook() = default;

    HookTarget* m_target = nullptr;
    // While set, the window's own input arrives through it as well as through the event filter,
    // which then only keeps the keys from the window.
    std::unique_ptr<X11RawInput> m_display;
};

}  // namespace vestra::app
