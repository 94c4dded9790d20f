// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio/AlsaCardMixer.h"

#include <alsa/asoundlib.h>

#include <fstream>
#include <string_view>

namespace vestra::audio {
namespace {

// The operations of one side of a mixer control, so that the capture and the side tone share
// their code.
struct SideOps {
    // Each member takes the element first; the two tables below fill these members by position, so
    // a new member needs an entry at the same place in both tables.
    int (*hasVolume)(snd_mixer_elem_t*);
    int (*hasSwitch)(snd_mixer_elem_t*);
    int (*getRange)(snd_mixer_elem_t*, long*, long*);
    int (*getDbRange)(snd_mixer_elem_t*, long*, long*);
    int (*getVolume)(snd_mixer_elem_t*, snd_mixer_selem_channel_id_t, long*);
    int (*getDb)(snd_mixer_elem_t*, snd_mixer_selem_channel_id_t, long*);
    int (*setVolume)(snd_mixer_elem_t*, snd_mixer_selem_channel_id_t, long);
    int (*setVolumeAll)(snd_mixer_elem_t*, long);
    int (*setDbAll)(snd_mixer_elem_t*, long, int);
    int (*getSwitch)(snd_mixer_elem_t*, snd_mixer_selem_channel_id_t, int*);
    int (*setSwitchAll)(snd_mixer_elem_t*, int);
};

// Bound to alsa-lib's capture-side simple-element calls; kPlaybackOps below lists the
// playback-side calls in the same order.
constexpr SideOps kCaptureOps = {
    snd_mixer_selem_has_capture_volume,       snd_mixer_selem_has_capture_switch,
    snd_mixer_selem_get_capture_volume_range, snd_mixer_selem_get_capture_dB_range,
    snd_mixer_selem_get_capture_volume,       snd_mixer_selem_get_capture_dB,
    snd_mixer_selem_set_capture_volume,       snd_mixer_selem_set_capture_volume_all,
    snd_mixer_selem_set_capture_dB_all,       snd_mixer_selem_get_capture_switch,
    snd_mixer_selem_set_capture_switch_all,
};
constexpr SideOps kPlaybackOps = {
    snd_mixer_selem_has_playback_volume,       snd_mixer_selem_has_playback_switch,
    snd_mixer_selem_get_playback_volume_range, snd_mixer_selem_get_playback_dB_range,
    snd_mixer_selem_get_playback_volume,       snd_mixer_selem_get_playback_dB,
    snd_mixer_selem_set_playback_volume,       snd_mixer_selem_set_playback_volume_all,
    snd_mixer_selem_set_playback_dB_all,       snd_mixer_selem_get_playback_switch,
    snd_mixer_selem_set_playback_switch_all,
};

// Any control other than Capture, that is Monitor, uses the playback side, because the side tone
// is the playback half of the "Mic" element.
const SideOps& Ops(AlsaMixer::Control control) {
    return control == AlsaMixer::Control::Capture ? kCaptureOps : kPlaybackOps;
}

// Only 1 selects front right; 0, the all-channels value -1 and any other number all read or set
// front left.
snd_mixer_selem_channel_id_t ChannelId(int channel) {
    return channel == 1 ? SND_MIXER_SCHN_FRONT_RIGHT : SND_MIXER_SCHN_FRONT_LEFT;
}

// Walks ALSA's card numbers from the first; snd_card_next sets card to -1 after the last one,
// which ends the loop, and so does an error. A card without a readable usbid file is skipped, and
// the first match wins, or -1 when none matches.
int FindCard(const std::string& usbId) {
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0) {
        std::ifstream file("/proc/asound/card" + std::to_string(card) + "/usbid");
        std::string id;
        // Extraction reads the first whitespace-separated word, so a trailing newline in the file
        // does not spoil the comparison.
        if (file >> id && id == usbId) return card;
    }
    return -1;
}

}  // namespace

bool AlsaCardMixer::Open(const std::string& usbId) {
    // Closing first drops the element pointers of an earlier card, so a failed reopen leaves the
    // mixer closed rather than half open on the old card.
    Close();
    const int card = FindCard(usbId);
    if (card < 0) return false;
    // The card's control device by number; for card 2 this is "hw:2".
    const std::string name = "hw:" + std::to_string(card);
    if (snd_mixer_open(&m_mixer, 0) < 0) {
        // The handle is cleared after a failed open so that IsOpen stays false and Close does not
        // pass it to snd_mixer_close.
        m_mixer = nullptr;
        return false;
    }
    if (snd_mixer_attach(m_mixer, name.c_str()) < 0 ||
        snd_mixer_selem_register(m_mixer, nullptr, nullptr) < 0 || snd_mixer_load(m_mixer) < 0) {
        // Close releases the handle opened above, so a failed attach, register or load leaves
        // nothing open.
        Close();
        return false;
    }
    // Keeps the first active element with any capture volume, whatever its name, and the first
    // active element named exactly "Mic" with a playback volume; later matches are ignored. Either
    // may stay null while Open still returns true, and Has then reports it missing.
    for (snd_mixer_elem_t* elem = snd_mixer_first_elem(m_mixer); elem;
         elem = snd_mixer_elem_next(elem)) {
        if (!snd_mixer_selem_is_active(elem)) continue;
        const std::string_view elemName = snd_mixer_selem_get_name(elem);
        if (!m_capture && snd_mixer_selem_has_capture_volume(elem)) m_capture = elem;
        // USB audio cards show the microphone's loop to the headphones as the playback side of
        // the "Mic" control.
        if (!m_monitor && elemName == "Mic" && snd_mixer_selem_has_playback_volume(elem)) {
            m_monitor = elem;
        }
    }
    return true;
}

void AlsaCardMixer::Close() {
    // Close also works on a closed mixer; clearing both elements makes Has false for both
    // controls.
    if (m_mixer) snd_mixer_close(m_mixer);
    m_mixer = nullptr;
    m_capture = nullptr;
    m_monitor = nullptr;
}

// Here and in every call below the element is handed to alsa-lib unchecked, so Has(control) must
// be true first.
bool AlsaCardMixer::HasVolume(Control control) {
    return Ops(control).hasVolume(Element(control)) != 0;
}

bool AlsaCardMixer::HasSwitch(Control control) {
    return Ops(control).hasSwitch(Element(control)) != 0;
}

int AlsaCardMixer::GetVolumeRange(Control control, long& min, long& max) {
    return Ops(control).getRange(Element(control), &min, &max);
}

int AlsaCardMixer::GetDbRange(Control control, long& min, long& max) {
    return Ops(control).getDbRange(Element(control), &min, &max);
}

// Channel -1 reads front left here, through ChannelId.
int AlsaCardMixer::GetVolume(Control control, int channel, long& value) {
    return Ops(control).getVolume(Element(control), ChannelId(channel), &value);
}

int AlsaCardMixer::GetDb(Control control, int channel, long& value) {
    return Ops(control).getDb(Element(control), ChannelId(channel), &value);
}

// Sets one channel only; SetVolumeAll below sets every channel of the side.
int AlsaCardMixer::SetVolume(Control control, int channel, long value) {
    return Ops(control).setVolume(Element(control), ChannelId(channel), value);
}

int AlsaCardMixer::SetVolumeAll(Control control, long value) {
    return Ops(control).setVolumeAll(Element(control), value);
}

int AlsaCardMixer::SetDbAll(Control control, long value) {
    // The value is in hundredths of a dB, so -600 asks for -6 dB.
    return Ops(control).setDbAll(Element(control), value, /*dir=*/0);
}

int AlsaCardMixer::GetSwitch(Control control, int channel, int& on) {
    return Ops(control).getSwitch(Element(control), ChannelId(channel), &on);
}

// Sets the switch of every channel at once; there is no per-channel switch setter.
int AlsaCardMixer::SetSwitchAll(Control control, int on) {
    return Ops(control).setSwitchAll(Element(control), on);
}

}  // namespace vestra::audio
