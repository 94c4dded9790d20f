// SPDX-License-Identifier: GPL-2.0-or-later
// The mixer calls of the ALSA audio library made on a real sound card through alsa-lib.
#pragma once

#include <string>

#include "audio/AlsaMixer.h"

struct _snd_mixer;
struct _snd_mixer_elem;

namespace vestra::audio {

class AlsaCardMixer final : public AlsaMixer {
public:
    AlsaCardMixer() = default;
    ~AlsaCardMixer() override { Close(); }
    AlsaCardMixer(const AlsaCardMixer&) = delete;
    AlsaCardMixer& operator=(const AlsaCardMixer&) = delete;

    // The card is the one whose /proc/asound/card<N>/usbid holds usbId.
    bool Open(const std::string& usbId) override;
    void Close() override;
    bool IsOpen() const override { return m_mixer != nullptr; }
    bool Has(Control control) const override { return Element(control) != nullptr; }

    bool HasVolume(Control control) override;
    bool HasSwitch(Control control) override;
    int GetVolumeRange(Control control, long& min, long& max) override;
    int GetDbRange(Control control, long& min, long& max) override;
    int GetVolume(Control control, int channel, long& value) override;
    int GetDb(Control control, int channel, long& value) override;
    int SetVolume(Control control, int channel, long value) override;
    int SetVolumeAll(Control control, long value) override;
    int SetDbAll(Control control, long value) override;
    int GetSwitch(Control control, int channel, int& on) override;
    int SetSwitchAll(Control control, int on) override;

private:
    _snd_mixer_elem* Element(Control control) const {
        return control == Control::Capture ? m_capture : m_monitor;
    }

    _snd_mixer* m_mixer = nullptr;
    _snd_mixer_elem* m_capture = nullptr;  // has a capture volume
    _snd_mixer_elem* m_monitor = nullptr;  // the microphone's playback volume: the side tone
};

}  // namespace vestra::audio
