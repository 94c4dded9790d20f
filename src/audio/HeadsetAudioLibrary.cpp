// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio/HeadsetAudioLibrary.h"

#include <cstring>
#include <string_view>

#include "audio/AlsaAudioLibrary.h"
#include "audio/AudioProperty.h"

namespace vestra::audio {
namespace {

constexpr int kSwitch = -1;  // "Enable_EQ_GFX" in the place of a band number
constexpr std::string_view kBandPrefix = "EQ_Slider";

// The band 0-9 of "EQ_Slider1" ... "EQ_Slider10", kSwitch for "Enable_EQ_GFX", or nullopt.
std::optional<int> EqualiserPropertyOf(std::string_view name) {
    if (name == "Enable_EQ_GFX") return kSwitch;
    if (!name.starts_with(kBandPrefix)) return std::nullopt;
    const std::string_view number = name.substr(kBandPrefix.size());
    for (int band = 0; band < kEqualiserBands; ++band) {
        if (number == std::to_string(band + 1)) return band;
    }
    return std::nullopt;
}

}  // namespace

HeadsetAudioLibrary::HeadsetAudioLibrary(std::unique_ptr<AudioConfigLibrary> mixer,
                                         EqualiserTarget target)
    : m_mixer(std::move(mixer)), m_target(std::move(target)) {}

std::unique_ptr<HeadsetAudioLibrary> HeadsetAudioLibrary::ForHeadset() {
    return std::make_unique<HeadsetAudioLibrary>(std::make_unique<AlsaAudioLibrary>(),
                                                 EqualiserTarget{kHeadsetUsbId, {}, {}});
}

int HeadsetAudioLibrary::ConfLibInit() {
    const int result = m_mixer->ConfLibInit();
    StartEqualiser();
    return result;
}

int HeadsetAudioLibrary::CreateDeviceList() {
    const int result = m_mixer->CreateDeviceList();
    StartEqualiser();
    return result;
}

int HeadsetAudioLibrary::GetDeviceCount(AudioFlow flow, int& count) {
    return m_mixer->GetDeviceCount(flow, count);
}

int HeadsetAudioLibrary::GetDeviceById(AudioFlow flow, int index, AudioDeviceRecord& record) {
    return m_mixer->GetDeviceById(flow, index, record);
}

// Without a playback endpoint there is nothing to put the equaliser in front of.
void HeadsetAudioLibrary::StartEqualiser() {
    if (m_equaliser.State() == EqualiserState::Playing) return;
    int count = 0;
    if (m_mixer->GetDeviceCount(AudioFlow::Playback, count) != kAudioOk || count == 0) return;
    if (m_equaliser.Open(m_target) == EqualiserState::Playing) ApplyGains();
}

int HeadsetAudioLibrary::PropertyControl(const AudioDeviceRecord& device,
                                         std::u16string_view property, PropertyBuffer& value,
                                         const PropertyBuffer* channel, PropertyAccess access) {
    const std::optional<int> band = EqualiserPropertyOf(NarrowPropertyName(property));
    if (!band || device.flow != static_cast<int32_t>(AudioFlow::Playback)) {
        return m_mixer->PropertyControl(device, property, value, channel, access);
    }
    AudioDeviceRecord listed{};
    if (m_mixer->GetDeviceById(AudioFlow::Playback, device.id, listed) != kAudioOk) {
        return kAudioNoDevice;
    }
    return EqualiserProperty(*band, value, access);
}

int HeadsetAudioLibrary::EqualiserProperty(int band, PropertyBuffer& value, PropertyAccess access) {
    // The server or the headset's sink may have come since the last try.
    if (m_equaliser.State() != EqualiserState::Playing) StartEqualiser();
    if (m_equaliser.State() != EqualiserState::Playing) return kAudioNoDevice;
    std::optional<int32_t>& stored = band == kSwitch ? m_enabled : m_bands[band];
    if (access == PropertyAccess::Read) {
        if (!stored) return kAudioNotSet;
        PutPropertyText(value, std::to_string(*stored));
        return kAudioOk;
    }
    int32_t written = 0;
    std::memcpy(&written, value.data(), sizeof written);
    const bool valid = band == kSwitch ? written == 0 || written == 1
                                       : written >= -kBandLimit && written <= kBandLimit;
    if (!valid) return kAudioBadValue;
    const std::optional<int32_t> previous = stored;
    stored = written;
    if (ApplyGains()) return kAudioOk;
    // The filters stopped (the headset was plugged out and in, the server restarted): once more
    // from the start, which plays the stored values.
    StartEqualiser();
    if (m_equaliser.State() == EqualiserState::Playing) return kAudioOk;
    stored = previous;
    return kAudioNoDevice;
}

// Switched off, the filters stay in place with no gain, so that switching on is heard at once.
bool HeadsetAudioLibrary::ApplyGains() {
    EqualiserGains gains{};
    if (m_enabled.value_or(0) == 1) {
        for (int band = 0; band < kEqualiserBands; ++band) {
            gains[band] = static_cast<float>(m_bands[band].value_or(0));
        }
    }
    return m_equaliser.SetGains(gains);
}

}  // namespace vestra::audio
