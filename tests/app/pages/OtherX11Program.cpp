// SPDX-License-Identifier: GPL-2.0-or-later
#include "OtherX11Program.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace vestra::test {

// If the display cannot be opened, m_display stays null and nothing else is done. The window is
// mapped and synced before focusing, because X refuses focus to a window that is not yet viewable;
// the second sync makes sure the focus is in place before the constructor returns.
OtherX11Program::OtherX11Program(const char* displayName) : m_display(XOpenDisplay(displayName)) {
    if (!m_display) return;
    const Window window =
        XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 200, 100, 0, 0, 0);
    XMapWindow(m_display, window);
    XSync(m_display, False);
    XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
    XSync(m_display, False);
}

// Closing the connection also lets the server free the window this connection created.
OtherX11Program::~OtherX11Program() {
    if (m_display) XCloseDisplay(m_display);
}

void OtherX11Program::Key(int x11Code, bool down) {
    // XSync waits until the server has handled the fake event, so the caller can check its effect
    // right away.
    XTestFakeKeyEvent(m_display, static_cast<unsigned int>(x11Code), down, CurrentTime);
    XSync(m_display, False);
}

void OtherX11Program::Button(unsigned int number, bool down) {
    // Button numbers follow X's numbering, and the sync waits as in Key.
    XTestFakeButtonEvent(m_display, number, down, CurrentTime);
    XSync(m_display, False);
}

}  // namespace vestra::test
