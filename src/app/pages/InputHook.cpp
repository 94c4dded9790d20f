// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/InputHook.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <optional>

#include "platform/DebugLog.h"

namespace vestra::app {
namespace {

// Lock keys toggle a state the user sees on the keyboard; withholding them would desynchronise it.
bool IsLockKey(const RecordKey& key) {
    return key.usage == 0x39 || key.usage == 0x47 || key.usage == 0x53;  // Caps, Scroll, Num
}

const RecordKey* KeyOf(int hardwareCode) {
    return FindRecordKeyByEvdev(hardwareCode - kXkbKeycodeOffset);
}

// Every key while the hook is installed but the lock keys: keys the table lacks too.
bool Withholds(const RecordKey* key) {
    return !(key && IsLockKey(*key));
}

std::optional<RecordButton> ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return RecordButton::Left;
        case Qt::RightButton:
            return RecordButton::Right;
        case Qt::MiddleButton:
            return RecordButton::Middle;
        case Qt::BackButton:
            return RecordButton::Back;
        case Qt::ForwardButton:
            return RecordButton::Forward;
        default:
            return std::nullopt;
    }
}

}  // namespace

InputHook& InputHook::Instance() {
    static InputHook* hook = new InputHook;  // lives as long as the process
    return *hook;
}

void InputHook::Install(HookTarget* target) {
    if (!m_target) QCoreApplication::instance()->installEventFilter(this);
    m_target = target;
    if (m_display) m_display->SetWatching(true);
}

void InputHook::Uninstall() {
    if (m_target) QCoreApplication::instance()->removeEventFilter(this);
    m_target = nullptr;
    if (m_display) m_display->SetWatching(false);
}

void InputHook::Uninstall(HookTarget* target) {
    if (m_target == target) Uninstall();
}

bool InputHook::ReachX11Display(const char* displayName) {
    m_display = X11RawInput::Open(displayName);
    if (!m_display) {
        DebugLog::Write(
            "input hook: no X11 display with XInput 2, keys only while the window "
            "has the focus");
        return false;
    }
    connect(m_display.get(), &X11RawInput::Key, this,
            [this](int hardwareCode, bool down, bool autoRepeat) {
                FeedKey(hardwareCode, down, autoRepeat);
            });
    connect(m_display.get(), &X11RawInput::Button, this, &InputHook::FeedButton);
    if (m_target) m_display->SetWatching(true);
    DebugLog::Write("input hook: keys and buttons of the whole X11 display");
    return true;
}

void InputHook::ReachFocusedWindow() {
    m_display.reset();
}

bool InputHook::FeedKey(int hardwareCode, bool down, bool autoRepeat) {
    if (!m_target) return false;
    const RecordKey* key = KeyOf(hardwareCode);
    // An X11 auto-repeat comes as release and press pairs; the release is no release.
    if (key && !(autoRepeat && !down)) m_target->OnHookKey(*key, down);
    return Withholds(key);
}

bool InputHook::FeedKeyNamed(std::string_view name, bool down) {
    const RecordKey* key = FindRecordKeyByName(name);
    if (!key) return false;
    FeedKey(key->evdevCode + kXkbKeycodeOffset, down);
    return true;
}

void InputHook::FeedButton(Qt::MouseButton button, bool down, QPoint globalPos) {
    if (!m_target) return;
    if (const std::optional<RecordButton> known = ButtonOf(button)) {
        m_target->OnHookButton(*known, down, globalPos);
    }
}

bool InputHook::eventFilter(QObject* watched, QEvent* event) {
    // Input reaches the top-level window first and then the widgets; the window's copy is the
    // one taken, so that an event passed on to parent widgets counts once.
    if (!watched->isWindowType()) return false;
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            // The display's copy of the key is the one recorded.
            if (m_display) return Withholds(KeyOf(static_cast<int>(key->nativeScanCode())));
            return FeedKey(static_cast<int>(key->nativeScanCode()),
                           event->type() == QEvent::KeyPress, key->isAutoRepeat());
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            if (m_display) return false;
            auto* mouse = static_cast<QMouseEvent*>(event);
            FeedButton(mouse->button(), event->type() == QEvent::MouseButtonPress,
                       mouse->globalPosition().toPoint());
            return false;
        }
        default:
            return false;
    }
}

}  // namespace vestra::app
