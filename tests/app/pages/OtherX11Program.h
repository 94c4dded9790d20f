// SPDX-License-Identifier: GPL-2.0-or-later
// Another program on an X11 display: a plain window of its own that has the keyboard focus,
// and keys and buttons pressed through XTEST as a user would press them.
#pragma once

struct _XDisplay;

namespace vestra::test {

class OtherX11Program {
public:
    // IsOpen() is false when the display cannot be reached.
    explicit OtherX11Program(const char* displayName);
    ~OtherX11Program();
    OtherX11Program(const OtherX11Program&) = delete;
    OtherX11Program& operator=(const OtherX11Program&) = delete;

    bool IsOpen() const { return m_display != nullptr; }
    // Each returns once the server has made the event. x11Code: the Linux input code + 8.
    void Key(int x11Code, bool down);
    void Button(unsigned int number, bool down);

private:
    _XDisplay* m_display;
};

}  // namespace vestra::test
