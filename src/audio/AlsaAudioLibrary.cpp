// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio/AlsaAudioLibrary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "audio/AlsaCardMixer.h"
#include "audio/AudioProperty.h"

namespace vestra::audio {
namespace {

constexpr int kNoChannel = -2;  // no channel buffer: the control as a whole
// These are the device types GetDeviceById reports: playback shows as headphones and capture shows
// as a microphone.
constexpr int kHeadphonesType = 1;
constexpr int kMicrophoneType = 2;

std::string Text(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// ALSA keeps dB values in hundredths.
double Decibels(long hundredths) {
    // For example, -1250 hundredths is -12.5 dB.
    return static_cast<double>(hundredths) / 100.0;
}

// memcpy reads the first four bytes as an int without breaking aliasing rules; FloatValue does the
// same for a float.
int32_t RawValue(const PropertyBuffer& value) {
    int32_t raw;
    std::memcpy(&raw, value.data(), sizeof raw);
    return raw;
}

float FloatValue(const PropertyBuffer& value) {
    float scalar;
    std::memcpy(&scalar, value.data(), sizeof scalar);
    return scalar;
}

// The property names of one side with the prefix ("AA" for the side tone) taken off.
enum class Property { Unknown, Db, Scalar, Mute, MaxDb, MinDb, StepDb };

// Only exact names match; any other name is Unknown, and Control answers unsupported for it.
Property PropertyOf(std::string_view name) {
    if (name == "VolumeControl") return Property::Db;
    if (name == "VolumeScalarControl") return Property::Scalar;
    if (name == "MuteControl") return Property::Mute;
    if (name == "GetMaxVol") return Property::MaxDb;
    if (name == "GetMinVol") return Property::MinDb;
    if (name == "GetVolStep") return Property::StepDb;
    return Property::Unknown;
}

}  // namespace

AlsaAudioLibrary::AlsaAudioLibrary(std::string usbId)
    : AlsaAudioLibrary(std::make_unique<AlsaCardMixer>(), std::move(usbId)) {}

AlsaAudioLibrary::AlsaAudioLibrary(std::unique_ptr<AlsaMixer> mixer, std::string usbId)
    : m_usbId(std::move(usbId)), m_mixer(std::move(mixer)) {}

AlsaAudioLibrary::~AlsaAudioLibrary() = default;

int AlsaAudioLibrary::ConfLibInit() {
    return CreateDeviceList();
}

int AlsaAudioLibrary::CreateDeviceList() {
    // This opens the mixer with m_usbId; the device calls answer kAudioNoDevice until the mixer is
    // open.
    return m_mixer->Open(m_usbId) ? kAudioOk : kAudioNoDevice;
}

int AlsaAudioLibrary::GetDeviceCount(AudioFlow flow, int& count) {
    count = 0;
    if (!m_mixer->IsOpen()) return kAudioNoDevice;
    // Playback always counts one device; capture counts one only when the mixer has a capture
    // control.
    count = flow == AudioFlow::Playback || m_mixer->Has(AlsaMixer::Control::Capture) ? 1 : 0;
    return kAudioOk;
}

int AlsaAudioLibrary::GetDeviceById(AudioFlow flow, int index, AudioDeviceRecord& record) {
    int count = 0;
    // index must be below the count, so 0 is the only index that can succeed.
    if (GetDeviceCount(flow, count) != kAudioOk || index < 0 || index >= count) {
        return kAudioNoDevice;
    }
    record = {index, flow == AudioFlow::Playback ? kHeadphonesType : kMicrophoneType,
              static_cast<int32_t>(flow), 1};
    return kAudioOk;
}

int AlsaAudioLibrary::PropertyControl(const AudioDeviceRecord& device, std::u16string_view property,
                                      PropertyBuffer& value, const PropertyBuffer* channel,
                                      PropertyAccess access) {
    // Only device id 0 exists, which matches the single index that GetDeviceById allows.
    if (!m_mixer->IsOpen() || device.id != 0) return kAudioNoDevice;
    // The headphones' own controls (equaliser, surround, room) are not on the mixer.
    if (device.flow != static_cast<int32_t>(AudioFlow::Capture)) return kAudioUnsupported;
    int channelNumber = kNoChannel;
    if (channel) std::memcpy(&channelNumber, channel->data(), sizeof channelNumber);
    std::string name = NarrowPropertyName(property);
    AlsaMixer::Control control = AlsaMixer::Control::Capture;
    // The AA prefix marks the side tone: AAVolumeControl becomes VolumeControl on the monitor
    // control, and GetAAMaxVol loses the AA after Get, which gives GetMaxVol.
    if (name.starts_with("AA")) {
        control = AlsaMixer::Control::Monitor;
        name.erase(0, 2);
    } else if (name.starts_with("GetAA")) {
        control = AlsaMixer::Control::Monitor;
        name.erase(3, 2);
    }
    return Control(control, name, value, channelNumber, access);
}

int AlsaAudioLibrary::Control(AlsaMixer::Control control, std::string_view name,
                              PropertyBuffer& value, int channel, PropertyAccess access) {
    AlsaMixer& mixer = *m_mixer;
    const Property property = PropertyOf(name);
    if (!mixer.Has(control) || property == Property::Unknown) return kAudioUnsupported;
    const bool write = access == PropertyAccess::Write;
    // Reads use channel 1 for front right and channel 0 for any other number; channel -1 or
    // kNoChannel makes a scalar write use SetVolumeAll.
    const int id = channel == 1 ? 1 : 0;  // front right, or front left for anything else
    const bool allChannels = channel == kNoChannel || channel == -1;

    long min = 0, max = 0, dbMin = 0, dbMax = 0;
    // max > min is required so that the scalar and step divisions below never divide by zero; dB
    // values need the raw range as well.
    const bool haveRange =
        mixer.HasVolume(control) && mixer.GetVolumeRange(control, min, max) == 0 && max > min;
    const bool haveDb = haveRange && mixer.GetDbRange(control, dbMin, dbMax) == 0;
    switch (property) {
        case Property::Scalar: {
            if (!haveRange) return kAudioUnsupported;
            if (write) {
                const float scalar = FloatValue(value);
                // The range test is written in negated form so that a NaN is rejected too.
                if (!(scalar >= 0.0f && scalar <= 1.0f)) return kAudioBadValue;
                // For a raw range of 0-31, a scalar of 0.5 gives 0 + lround(15.5) = 16; reading 16
                // back gives 16/31, about 0.516.
                const long raw = min + std::lround(scalar * static_cast<double>(max - min));
                const int result = allChannels ? mixer.SetVolumeAll(control, raw)
                                               : mixer.SetVolume(control, id, raw);
                return result == 0 ? kAudioOk : kAudioBadValue;
            }
            long raw = 0;
            if (mixer.GetVolume(control, id, raw) != 0) return kAudioNotSet;
            PutPropertyText(value,
                            Text(static_cast<double>(raw - min) / static_cast<double>(max - min)));
            return kAudioOk;
        }
        case Property::Db: {
            if (!haveDb) return kAudioUnsupported;
            if (write) {
                // The value is in whole dB and is scaled to hundredths, so 6 is sent as 600; the
                // call takes no channel, so the channel buffer plays no part in this write.
                return mixer.SetDbAll(control, static_cast<long>(RawValue(value)) * 100) == 0
                           ? kAudioOk
                           : kAudioBadValue;
            }
            long db = 0;
            if (mixer.GetDb(control, id, db) != 0) return kAudioNotSet;
            PutPropertyText(value, Text(Decibels(db)));
            return kAudioOk;
        }
        case Property::Mute: {
            if (!mixer.HasSwitch(control)) return kAudioUnsupported;
            // The switch is on while the sound passes: mute is its inverse.
            if (write) {
                // A non-zero mute value turns the switch off, and a read reports "1" when the
                // switch is off.
                return mixer.SetSwitchAll(control, RawValue(value) ? 0 : 1) == 0 ? kAudioOk
                                                                                 : kAudioBadValue;
            }
            int on = 0;
            if (mixer.GetSwitch(control, id, on) != 0) return kAudioNotSet;
            PutPropertyText(value, on ? "0" : "1");
            return kAudioOk;
        }
        case Property::MaxDb:
        case Property::MinDb:
        case Property::StepDb: {
            // The range and step values are read-only.
            if (write) return kAudioUnsupported;
            if (!haveDb) return kAudioUnsupported;
            // The step is the dB span per raw step: a span of -4500 to 0 over raw 0-45 gives 45 /
            // 45 = 1 dB.
            const double result = property == Property::MaxDb ? Decibels(dbMax)
                                  : property == Property::MinDb
                                      ? Decibels(dbMin)
                                      : Decibels(dbMax - dbMin) / static_cast<double>(max - min);
            PutPropertyText(value, Text(result));
            return kAudioOk;
        }
        case Property::Unknown:
            break;
    }
    // This line is only reached for Unknown, which the check at the top already answers.
    return kAudioUnsupported;
}

}  // namespace vestra::audio
