// SPDX-License-Identifier: GPL-2.0-or-later
// The headset's audio configuration library: the equaliser properties played by a PipeWire
// filter-chain in front of the headset's sink, every other property by the mixer library.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "audio/AudioConfigLibrary.h"
#include "audio/PipeWireEqualiser.h"

namespace vestra::audio {

// The endpoints are the mixer's. The equaliser starts with the first device list that has a
// playback endpoint, starts again on the next equaliser property after it stopped (no server
// yet, the headset plugged out and in), and goes with the library. "Enable_EQ_GFX" (0/1) and
// "EQ_Slider1" ... "EQ_Slider10" (dB, -20 to 20) on the playback endpoint read back what was
// written (nothing before: kAudioNotSet); while the equaliser is not playing they fail with
// kAudioNoDevice and Equaliser() says why. Used from one thread.
class HeadsetAudioLibrary final : public AudioConfigLibrary {
public:
    static constexpr int32_t kBandLimit = 20;

    HeadsetAudioLibrary(std::unique_ptr<AudioConfigLibrary> mixer, EqualiserTarget target);
    // The ALSA mixer of the headset's USB sound card, the equaliser in front of its sink.
    static std::unique_ptr<HeadsetAudioLibrary> ForHeadset();

    int ConfLibInit() override;
    int CreateDeviceList() override;
    int GetDeviceCount(AudioFlow flow, int& count) override;
    int GetDeviceById(AudioFlow flow, int index, AudioDeviceRecord& record) override;
    int PropertyControl(const AudioDeviceRecord& device, std::u16string_view property,
                        PropertyBuffer& value, const PropertyBuffer* channel,
                        PropertyAccess access) override;
    EqualiserState Equaliser() const override { return m_equaliser.State(); }

    // The sound server's words for the equaliser's last failure.
    const std::string& EqualiserError() const { return m_equaliser.Error(); }
    // The node name of the equaliser's sink while it plays.
    const std::string& EqualiserSinkName() const { return m_equaliser.SinkName(); }

private:
    void StartEqualiser();
    int EqualiserProperty(int band, PropertyBuffer& value, PropertyAccess access);
    bool ApplyGains();

    std::unique_ptr<AudioConfigLibrary> m_mixer;
    EqualiserTarget m_target;
    PipeWireEqualiser m_equaliser;
    std::optional<int32_t> m_enabled;
    std::array<std::optional<int32_t>, kEqualiserBands> m_bands;
};

}  // namespace vestra::audio
