// SPDX-License-Identifier: GPL-2.0-or-later
// The keys and mouse buttons of a whole X11 display, whichever window has the focus: XInput 2
// raw events of the root window, read on a display connection of its own.
#pragma once

#include <QObject>
#include <QPoint>
#include <memory>

class QSocketNotifier;
struct _XDisplay;

namespace vestra::app {

class X11RawInput : public QObject {
    Q_OBJECT
public:
    // displayName null: the display Qt's window runs on (null when Qt runs on no X11 display,
    // as on Wayland or the offscreen platform). Null as well when the display cannot be opened
    // or its server has no XInput 2.
    static std::unique_ptr<X11RawInput> Open(const char* displayName);
    ~X11RawInput() override;

    // The server sends the events only while watched, so that no key of the desktop wakes the
    // program otherwise.
    void SetWatching(bool watching);
    bool IsWatching() const { return m_watching; }

signals:
    // hardwareCode is the X11 key code (Linux input code + 8).
    void Key(int hardwareCode, bool down, bool autoRepeat);
    // Only the five buttons a macro knows; globalPos is where the pointer is, in Qt's
    // coordinates when the display is Qt's own.
    void Button(Qt::MouseButton button, bool down, QPoint globalPos);

private:
    X11RawInput(_XDisplay* display, int opcode, bool qtDisplay);
    void ReadEvents();
    QPoint PointerPosition() const;

    _XDisplay* m_display;
    int m_opcode;  // XInput's major opcode: its events are generic events carrying it
    bool m_qtDisplay;
    bool m_watching = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace vestra::app
