// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio/SimulatedAudioLibrary.h"

#include <charconv>
#include <cstring>

#include "audio/AudioProperty.h"

namespace vestra::audio {
namespace {

// The feature property is answered from the endpoint's setup rather than from the stored values,
// so a value stored under this name with SetValue is never read back.
constexpr std::string_view kFeatureProperty = "GetSupportFeature";

// A scalar volume property and the dB property and range that follow it.
struct ScalarVolume {
    std::string_view scalar;
    std::string_view decibels;
    std::string_view max;
    std::string_view min;
};
// ScalarOf matches only the first name of each entry, so a write to a dB name such as
// "VolumeControl" goes through the integer path and moves nothing else.
constexpr ScalarVolume kScalarVolumes[] = {
    {"VolumeScalarControl", "VolumeControl", "GetMaxVol", "GetMinVol"},
    {"AAVolumeScalarControl", "AAVolumeControl", "GetAAMaxVol", "GetAAMinVol"},
};

const ScalarVolume* ScalarOf(std::string_view name) {
    for (const ScalarVolume& volume : kScalarVolumes) {
        if (volume.scalar == name) return &volume;
    }
    return nullptr;
}

// The text ends at the end pointer to_chars returns and has no terminator; for a float it is the
// shortest text that reads back to the same value, so 0.5f gives "0.5".
template <typename Number>
std::string Text(Number value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// A missing name or text that does not start with a number gives nullopt; from_chars takes the
// longest leading number, so "12abc" reads as 12.
std::optional<double> Number(const std::map<std::string, std::string>& values,
                             std::string_view name) {
    const auto found = values.find(std::string(name));
    if (found == values.end()) return std::nullopt;
    double value = 0;
    const std::string& text = found->second;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc()) return std::nullopt;
    return value;
}

}  // namespace

SimulatedAudioSetup SimulatedAudioSetup::Headset() {
    SimulatedAudioSetup setup;
    // The first feature word of the microphone, 131072, is 0x20000, the voice changer bit; the
    // headphones report no feature bits.
    setup.playback.push_back({1, 1, "0,0,0,0,0,0,0"});
    setup.capture.push_back({2, 1, "131072,0,0,0,0,0,0"});
    return setup;
}

SimulatedAudioLibrary::SimulatedAudioLibrary(SimulatedAudioSetup setup)
    : m_setup(std::move(setup)) {
    // The microphone's ranges in dB, as the chip reports them.
    for (int i = 0; i < static_cast<int>(m_setup.capture.size()); ++i) {
        // Only capture endpoints get ranges, so a scalar write on a playback endpoint stores the
        // scalar but moves no dB value until GetMaxVol and GetMinVol are given with SetValue.
        auto& values = m_values[{static_cast<int>(AudioFlow::Capture), i}];
        values["GetMaxVol"] = "12";
        values["GetMinVol"] = "-12";
        values["GetVolStep"] = "0.5";
        values["GetAAMaxVol"] = "0";
        values["GetAAMinVol"] = "-24";
        values["GetAAVolStep"] = "0.5";
    }
}

int SimulatedAudioLibrary::ConfLibInit() {
    std::lock_guard lock(m_mutex);
    return m_setup.initResult;
}

// Until this is called, GetDeviceCount answers zero and GetDeviceById fails with kAudioNoDevice.
int SimulatedAudioLibrary::CreateDeviceList() {
    std::lock_guard lock(m_mutex);
    m_listed = true;
    return kAudioOk;
}

int SimulatedAudioLibrary::GetDeviceCount(AudioFlow flow, int& count) {
    std::lock_guard lock(m_mutex);
    count = 0;
    if (!m_listed) return kAudioNoDevice;
    count = static_cast<int>(flow == AudioFlow::Playback ? m_setup.playback.size()
                                                         : m_setup.capture.size());
    return kAudioOk;
}

int SimulatedAudioLibrary::GetDeviceById(AudioFlow flow, int index, AudioDeviceRecord& record) {
    std::lock_guard lock(m_mutex);
    const SimulatedEndpoint* endpoint =
        m_listed ? EndpointLocked(static_cast<int>(flow), index) : nullptr;
    if (!endpoint) return kAudioNoDevice;
    record = {index, endpoint->type, static_cast<int32_t>(flow), endpoint->state};
    return kAudioOk;
}

const SimulatedEndpoint* SimulatedAudioLibrary::EndpointLocked(int flow, int index) const {
    const std::vector<SimulatedEndpoint>* list = nullptr;
    if (flow == static_cast<int>(AudioFlow::Playback)) list = &m_setup.playback;
    if (flow == static_cast<int>(AudioFlow::Capture)) list = &m_setup.capture;
    // Any flow other than Playback or Capture leaves list null and counts as no endpoint.
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    return &(*list)[static_cast<size_t>(index)];
}

int SimulatedAudioLibrary::PropertyControl(const AudioDeviceRecord& device,
                                           std::u16string_view property, PropertyBuffer& value,
                                           const PropertyBuffer* channel, PropertyAccess access) {
    std::lock_guard lock(m_mutex);
    const std::string name = NarrowPropertyName(property);
    const Key key{device.flow, device.id};
    int result;
    // The checks run in this order, so an unsupported equaliser property answers kAudioUnsupported
    // even while the equaliser is not Playing.
    if (!EndpointLocked(device.flow, device.id)) {
        result = kAudioNoDevice;
    } else if (m_setup.unsupported.contains(name)) {
        result = kAudioUnsupported;
    } else if (m_equaliser != EqualiserState::Playing &&
               (name == "Enable_EQ_GFX" || name.starts_with("EQ_Slider"))) {
        result = kAudioNoDevice;
    } else if (access == PropertyAccess::Read) {
        result = ReadLocked(key, name, value);
    } else {
        result = WriteLocked(key, name, value);
    }

    // Every call is recorded, failed ones included, with the result it returned.
    Call call{
        static_cast<AudioFlow>(device.flow), device.id, name, access, std::nullopt, {}, result};
    if (channel) {
        int32_t first;
        // Only the first four bytes of the channel buffer are kept.
        std::memcpy(&first, channel->data(), sizeof first);
        call.channel = first;
    }
    // A read records its answer only when it succeeded; a write records the buffer whatever the
    // result, as a float for scalar names and as an int32 otherwise, both taken from the same
    // first four bytes.
    if (access == PropertyAccess::Read) {
        if (result == kAudioOk) call.value = GetPropertyText(value);
    } else {
        int32_t raw;
        std::memcpy(&raw, value.data(), sizeof raw);
        float scalar;
        std::memcpy(&scalar, value.data(), sizeof scalar);
        call.value = ScalarOf(name) ? Text(scalar) : Text(raw);
    }
    m_calls.push_back(std::move(call));
    return result;
}

int SimulatedAudioLibrary::ReadLocked(const Key& key, const std::string& name,
                                      PropertyBuffer& value) const {
    if (name == kFeatureProperty) {
        // The endpoint cannot be null here, because PropertyControl checked it before calling.
        const std::string& features = EndpointLocked(key.first, key.second)->features;
        if (features.empty()) return kAudioUnsupported;
        PutPropertyText(value, features);
        return kAudioOk;
    }
    const auto endpoint = m_values.find(key);
    // A property never written nor set reads as kAudioNotSet, not as zero.
    if (endpoint == m_values.end()) return kAudioNotSet;
    const auto found = endpoint->second.find(name);
    if (found == endpoint->second.end()) return kAudioNotSet;
    PutPropertyText(value, found->second);
    return kAudioOk;
}

int SimulatedAudioLibrary::WriteLocked(const Key& key, const std::string& name,
                                       const PropertyBuffer& value) {
    // Range and feature properties cannot be written through the library; SetValue is the only way
    // to change them.
    if (name.starts_with("Get")) return kAudioUnsupported;
    // The endpoint's map is created on its first write.
    std::map<std::string, std::string>& values = m_values[key];
    if (const ScalarVolume* volume = ScalarOf(name)) {
        float scalar;
        std::memcpy(&scalar, value.data(), sizeof scalar);
        // The negated test also refuses NaN, which fails both comparisons.
        if (!(scalar >= 0.0f && scalar <= 1.0f)) return kAudioBadValue;
        values[name] = Text(scalar);
        const std::optional<double> max = Number(values, volume->max);
        const std::optional<double> min = Number(values, volume->min);
        // On capture endpoint 0, a VolumeScalarControl of 0.5 gives -12 + 0.5 * (12 - -12) = 0,
        // stored as "0"; an AAVolumeScalarControl of 0.25 gives -24 + 0.25 * 24 = -18.
        if (max && min) values[std::string(volume->decibels)] = Text(*min + scalar * (*max - *min));
        return kAudioOk;
    }
    int32_t number;
    // Every other write is read as an int32, so a float written to such a name is stored as the
    // decimal of its bit pattern.
    std::memcpy(&number, value.data(), sizeof number);
    values[name] = Text(number);
    return kAudioOk;
}

std::optional<std::string> SimulatedAudioLibrary::Value(AudioFlow flow, int index,
                                                        const std::string& property) const {
    std::lock_guard lock(m_mutex);
    const auto endpoint = m_values.find({static_cast<int>(flow), index});
    if (endpoint == m_values.end()) return std::nullopt;
    const auto found = endpoint->second.find(property);
    if (found == endpoint->second.end()) return std::nullopt;
    return found->second;
}

void SimulatedAudioLibrary::SetValue(AudioFlow flow, int index, const std::string& property,
                                     const std::string& text) {
    std::lock_guard lock(m_mutex);
    // This bypasses the refusals of PropertyControl: "Get" names and unsupported properties can be
    // set here, and no call is recorded.
    m_values[{static_cast<int>(flow), index}][property] = text;
}

std::map<std::string, std::string> SimulatedAudioLibrary::Values(AudioFlow flow, int index) const {
    std::lock_guard lock(m_mutex);
    const auto endpoint = m_values.find({static_cast<int>(flow), index});
    // The map is returned by value, so the caller's copy does not follow later writes.
    return endpoint == m_values.end() ? std::map<std::string, std::string>{} : endpoint->second;
}

EqualiserState SimulatedAudioLibrary::Equaliser() const {
    std::lock_guard lock(m_mutex);
    return m_equaliser;
}

void SimulatedAudioLibrary::SetEqualiser(EqualiserState state) {
    std::lock_guard lock(m_mutex);
    // Only the EQ_Slider and Enable_EQ_GFX properties depend on this.
    m_equaliser = state;
}

void SimulatedAudioLibrary::SetSupported(const std::string& property, bool supported) {
    std::lock_guard lock(m_mutex);
    if (supported) {
        // The set is shared by every endpoint, so refusing a property refuses it on all of them.
        m_setup.unsupported.erase(property);
    } else {
        m_setup.unsupported.insert(property);
    }
}

std::vector<SimulatedAudioLibrary::Call> SimulatedAudioLibrary::Calls() const {
    std::lock_guard lock(m_mutex);
    // A copy is returned under the lock, so it stays consistent while other threads keep calling.
    return m_calls;
}

void SimulatedAudioLibrary::ClearCalls() {
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

}  // namespace vestra::audio
