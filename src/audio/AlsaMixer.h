// SPDX-License-Identifier: GPL-2.0-or-later
// The few mixer calls the ALSA audio library makes on the headset's card, behind an interface so
// that its value mapping can be tested without the card; AlsaCardMixer forwards them to ALSA.
#pragma once

#include <string>

namespace vestra::audio {

class AlsaMixer {
public:
    // The two controls the library uses: the microphone's capture side, and the playback side
    // of the "Mic" control, which is the microphone's loop to the headphones (the side tone).
    enum class Control { Capture, Monitor };

    virtual ~AlsaMixer() = default;

    // Opens the mixer of the card with this USB id ("vvvv:pppp") and finds its controls; false
    // when there is no such card or its mixer cannot be loaded. An open mixer is closed first.
    virtual bool Open(const std::string& usbId) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Whether the open card has the control.
    virtual bool Has(Control control) const = 0;

    // The simple-element calls on the control's side, with ALSA's results (0 is success).
    // Channel 0 is front left, 1 front right; dB values are in hundredths.
    virtual bool HasVolume(Control control) = 0;
    virtual bool HasSwitch(Control control) = 0;
    virtual int GetVolumeRange(Control control, long& min, long& max) = 0;
    virtual int GetDbRange(Control control, long& min, long& max) = 0;
    virtual int GetVolume(Control control, int channel, long& value) = 0;
    virtual int GetDb(Control control, int channel, long& value) = 0;
    virtual int SetVolume(Control control, int channel, long value) = 0;
    virtual int SetVolumeAll(Control control, long value) = 0;
    virtual int SetDbAll(Control control, long value) = 0;
    virtual int GetSwitch(Control control, int channel, int& on) = 0;
    virtual int SetSwitchAll(Control control, int on) = 0;
};

}  // namespace vestra::audio
