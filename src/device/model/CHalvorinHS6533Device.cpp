// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/CHalvorinHS6533Device.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "device/protocol/HeadsetLedReport.h"
#include "platform/DebugLog.h"

namespace vestra::model {
namespace {

using audio::AudioFlow;
using audio::kAllChannels;
using audio::kChannel0;
using audio::kChannel1;

// User-facing levels run from 0 to 100 and map onto the library's scalar volume of 0.0 to 1.0.
constexpr int kMaxLevel = 100;
// Voice types are numbered 1 to 4 in the settings and stored as 0 to 3 by the library.
constexpr int kMagicTypes = 4;
// Fields 0, 4 and 6 of GetSupportFeature are used, so at least seven comma fields must be present.
constexpr size_t kFeatureFields = 7;
// Playback endpoint types in order of preference, each only while active (state 1).
constexpr int32_t kPlaybackTypes[] = {1, 12, 7, 4};
// The capture endpoint of this type is taken whether or not it is active.
constexpr int32_t kCaptureType = 2;
constexpr int32_t kActiveState = 1;

// A scalar volume 0.0-1.0 as a level 0-100. Rounded: a level written as L / 100 comes back as
// a float a hair below it, which truncation would turn into L - 1.
int LevelOf(double scalar) {
    // Example: 0.4999 * 100 = 49.99 rounds to 50. Values outside 0.0-1.0 are clamped, so 1.2 gives
    // 100.
    return std::clamp(static_cast<int>(std::lround(scalar * kMaxLevel)), 0, kMaxLevel);
}

// Empty fields are kept: "a,,b" gives three fields and "" gives one empty field. The views point
// into text, so the text must outlive them.
std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        fields.push_back(
            text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

// Only leading spaces are skipped. from_chars stops at the first non-digit, so "12abc" gives 12
// and "-3" gives -3.
int32_t FieldValue(std::string_view field) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    int32_t value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value);  // not a number: 0
    return value;
}

}  // namespace

CHalvorinHS6533Device::CHalvorinHS6533Device(hid::HidBackend& backend,
                                             audio::AudioConfigLibrary* library, const Clock& clock)
    : CZoneLightDevice(hid::DeviceKind::Headset, backend, clock),
      m_library(library),
      m_equaliser(m_profile, *this) {
    m_profile.SetDefaultPath(DefaultProfilePath());
    m_profile.SetDeviceIndex(0);
}

CHalvorinHS6533Device::~CHalvorinHS6533Device() {
    // Before the profile goes: the workers call back into the device.
    StopLighting();
    StopListeners();
}

// The equaliser is the source of the EQ type and the selected custom index, so these two fields in
// the copy replace whatever m_system holds.
profile::HeadsetSystemSettings CHalvorinHS6533Device::SystemSettings() const {
    profile::HeadsetSystemSettings system = m_system;
    system.eqType = m_equaliser.Type();
    system.customEqSelectIndex = m_equaliser.SelectedIndex();
    return system;
}

bool CHalvorinHS6533Device::MagicVoiceSupported() const {
    // The voice-changer support bit is taken from the capture endpoint's first feature field,
    // which ReadFeatures fills.
    return (m_capture.features[0] & kMagicVoiceFeature) != 0;
}

// --- Profile ---

void CHalvorinHS6533Device::ApplyProfileEntry() {
    // The view is refreshed before the profile's system settings are copied into m_system and then
    // used to load the equaliser.
    RefreshView();
    m_system = m_profile.GetSystemSetStages();
    m_equaliser.Load(m_system.eqType, m_system.customEqSelectIndex);
}

// --- HID half ---

void CHalvorinHS6533Device::RefreshKeyColours() {
    // Without host light control nothing is sent, not even the base class refresh.
    if (!HostLightControl()) return;
    CHalvorinUSBDevice::RefreshKeyColours();
    // Straight on the wired handle, outside the channel's locks; a failed report is repeated
    // with the next frame, which rewrites every register.
    const std::vector<protocol::KeyColour> leds = ColourBuffer().Snapshot();
    // The LEDs are sent from a snapshot of the colour buffer.
    protocol::SendHeadsetLeds(Channel().WiredHandle(), leds);
}

int CHalvorinHS6533Device::OnConnected() {
    LoadProfile();
    // This runs after LoadProfile, so wherever a read succeeds, the headset's value replaces the
    // one m_system held.
    ReadAudioState();
    RefreshPanels();
    StartLighting();
    return protocol::RESULT_OK;
}

int CHalvorinHS6533Device::ReadPowerStatus() {
    // A closed channel is reported as RESULT_CLOSED without reading.
    if (!Channel().IsOpen()) return protocol::RESULT_CLOSED;
    return ReadAndShowPowerStatus();
}

// --- Audio half ---

std::optional<double> CHalvorinHS6533Device::ReadNumber(const AudioEndpoint& endpoint,
                                                        std::string_view property,
                                                        audio::ChannelSelector channel) {
    // A missing library or endpoint returns nullopt, which is the same answer as a property that
    // holds nothing.
    if (!m_library || !endpoint.found) return std::nullopt;
    return audio::ReadNumberProperty(*m_library, endpoint.record, property, channel);
}

std::optional<int32_t> CHalvorinHS6533Device::ReadInt(const AudioEndpoint& endpoint,
                                                      std::string_view property,
                                                      audio::ChannelSelector channel) {
    if (!m_library || !endpoint.found) return std::nullopt;
    return audio::ReadIntProperty(*m_library, endpoint.record, property, channel);
}

bool CHalvorinHS6533Device::WriteInt(const AudioEndpoint& endpoint, std::string_view property,
                                     int32_t value, audio::ChannelSelector channel) {
    // On refusal, CanWrite has already recorded the reason.
    if (!CanWrite(endpoint, property)) return false;
    const bool written =
        audio::WriteIntProperty(*m_library, endpoint.record, property, value, channel);
    // A refused write records the reason from RefusalReason, which is empty for properties that
    // are not equaliser properties.
    return NoteWrite(property, written, written ? std::string() : RefusalReason(property));
}

bool CHalvorinHS6533Device::WriteFloat(const AudioEndpoint& endpoint, std::string_view property,
                                       float value, audio::ChannelSelector channel) {
    if (!CanWrite(endpoint, property)) return false;
    const bool written =
        audio::WriteFloatProperty(*m_library, endpoint.record, property, value, channel);
    return NoteWrite(property, written, written ? std::string() : RefusalReason(property));
}

std::string CHalvorinHS6533Device::RefusalReason(std::string_view property) const {
    // The equaliser lives in the sound server, not in the headset's mixer; when it cannot run,
    // the library says why.
    const bool equaliser = property == "Enable_EQ_GFX" || property.starts_with("EQ_Slider");
    // The reason is given only for Enable_EQ_GFX and the EQ_Slider properties.
    if (!equaliser) return {};
    switch (EqualiserStatus()) {
        case audio::EqualiserState::Playing:
            return {};
        case audio::EqualiserState::NotStarted:
            return "the equaliser has not started yet";
        case audio::EqualiserState::NoSoundServer:
            return "no PipeWire sound server is running, and the equaliser runs in it";
        case audio::EqualiserState::NoHeadsetOutput:
            return "the sound server has no output of the headset";
        case audio::EqualiserState::FilterFailed:
            return "the sound server refused the equaliser's filters";
    }
    return {};
}

bool CHalvorinHS6533Device::CanWrite(const AudioEndpoint& endpoint, std::string_view property) {
    // Each refusal goes through NoteWrite, so the first reason is kept for TakeAudioFailure.
    if (!m_library) return NoteWrite(property, false, "no audio library is loaded");
    if (!endpoint.found) return NoteWrite(property, false, "the headset's sound device is missing");
    return true;
}

bool CHalvorinHS6533Device::NoteWrite(std::string_view property, bool written, std::string reason) {
    // Only the first failure since the last TakeAudioFailure is kept; later ones are dropped until
    // it clears.
    if (!written && !m_audioFailure) {
        m_audioFailure = AudioFailure{std::string(property), std::move(reason)};
    }
    return written;
}

std::optional<AudioFailure> CHalvorinHS6533Device::TakeAudioFailure() {
    // Hands over the pending failure and leaves none behind.
    return std::exchange(m_audioFailure, std::nullopt);
}

void CHalvorinHS6533Device::AudioInit() {
    if (m_audioInitialised) return;
    // The flag is set before the library checks, so a run without a library or without playback
    // devices is not retried.
    m_audioInitialised = true;
    if (!m_library) return;
    // A failed initialisation is reported and the rest is tried all the same.
    if (m_library->ConfLibInit() != audio::kAudioOk) DebugLog::Write("ConfLibInit called failed!");
    m_library->CreateDeviceList();
    int count = 0;
    // If there are no playback devices, or the count cannot be read, endpoints, defaults and state
    // are left as they were.
    if (m_library->GetDeviceCount(AudioFlow::Playback, count) != audio::kAudioOk || count < 1) {
        return;
    }
    SelectEndpoints();
    WriteDefaults();
    ReadAudioState();
}

void CHalvorinHS6533Device::SelectEndpoints() {
    // The first record of the given type wins (and it must be in the active state when activeOnly
    // is set); records that cannot be read are skipped. Features start empty.
    auto find = [this](AudioFlow flow, int32_t type, AudioEndpoint& endpoint,
                       bool activeOnly) -> bool {
        int count = 0;
        if (m_library->GetDeviceCount(flow, count) != audio::kAudioOk) return false;
        for (int i = 0; i < count; ++i) {
            audio::AudioDeviceRecord record{};
            if (m_library->GetDeviceById(flow, i, record) != audio::kAudioOk) continue;
            if (record.type != type || (activeOnly && record.state != kActiveState)) continue;
            endpoint = {record, {}, true};
            return true;
        }
        return false;
    };
    // Both endpoints are reset so that a type not found leaves found false.
    m_playback = {};
    m_capture = {};
    // The types are tried in kPlaybackTypes order, and the first active match stops the search.
    for (int32_t type : kPlaybackTypes) {
        if (find(AudioFlow::Playback, type, m_playback, true)) break;
    }
    find(AudioFlow::Capture, kCaptureType, m_capture, false);
    if (m_playback.found) ReadFeatures(m_playback);
    if (m_capture.found) ReadFeatures(m_capture);
}

void CHalvorinHS6533Device::ReadFeatures(AudioEndpoint& endpoint) {
    const std::optional<std::string> text =
        audio::ReadTextProperty(*m_library, endpoint.record, "GetSupportFeature");
    const std::vector<std::string_view> fields =
        text ? SplitFields(*text) : std::vector<std::string_view>{};
    // With no text or fewer than seven fields, the endpoint's features stay empty, as
    // SelectEndpoints left them.
    if (fields.size() < kFeatureFields) {
        DebugLog::Write("UpdateAPOAvailable failed!");
        return;
    }
    // Example: "5,0,0,0,2,0,9" gives features {5, 2, 9}.
    endpoint.features = {FieldValue(fields[0]), FieldValue(fields[4]), FieldValue(fields[6])};
}

void CHalvorinHS6533Device::WriteDefaults() {
    struct Default {
        const AudioEndpoint& endpoint;
        std::string_view property;
        audio::ChannelSelector channel;
    };
    const Default defaults[] = {
        {m_playback, "VirtualSurroundEffectControl", audio::kSurroundSelector},
        {m_capture, "Enable_ENC_LFX", {}},
        {m_capture, "VolumeControl", kAllChannels},
        {m_playback, "Enable_EQ_GFX", {}},
        {m_playback, "EQ_Slider1", {}},
        {m_playback, "EQ_Slider2", {}},
        {m_playback, "EQ_Slider3", {}},
        {m_playback, "EQ_Slider4", {}},
        {m_playback, "EQ_Slider5", {}},
        {m_playback, "EQ_Slider6", {}},
        {m_playback, "EQ_Slider7", {}},
        {m_playback, "EQ_Slider8", {}},
        {m_playback, "EQ_Slider9", {}},
        {m_playback, "EQ_Slider10", {}},
        {m_playback, "Enable_RFX_GFX", {}},
        {m_playback, "RFX_ENVIRONMENT", {}},
        {m_playback, "RFX_ROOMSIZE", {}},
        {m_capture, "MuteControl", {}},
        {m_capture, "VolumeScalarControl", kAllChannels},
        {m_capture, "AAVolumeControl", kChannel0},
        {m_capture, "AAMuteControl", {}},
        {m_capture, "AAVolumeScalarControl", kChannel0},
        {m_capture, "Enable_MAGICVOICE", {}},
        {m_capture, "MagicVoice_Selection", {}},
    };
    // Only a property that holds nothing gets its default; the headset keeps what it has.
    for (const Default& entry : defaults) {
        // A successful read counts as "holds a value", so the property is skipped; int properties
        // are also probed with ReadNumber.
        if (ReadNumber(entry.endpoint, entry.property, entry.channel)) continue;
        // Properties with "Scalar" in their name get 0.0f; all others get the integer 0.
        if (entry.property.find("Scalar") != std::string_view::npos) {
            WriteFloat(entry.endpoint, entry.property, 0.0f, entry.channel);
        } else {
            WriteInt(entry.endpoint, entry.property, 0, entry.channel);
        }
    }
    // A default the headset does not take is no change the user asked for.
    m_audioFailure.reset();
}

void CHalvorinHS6533Device::ReadAudioState() {
    // Each range value can be nullopt on its own when the read fails.
    m_micRange.max = ReadNumber(m_capture, "GetMaxVol");
    m_micRange.min = ReadNumber(m_capture, "GetMinVol");
    m_micRange.step = ReadNumber(m_capture, "GetVolStep");
    m_micRange.current = ReadNumber(m_capture, "VolumeControl", kAllChannels);
    // MuteControl 0 means unmuted, so micInSelect is true when the mic is on.
    if (const auto mute = ReadInt(m_capture, "MuteControl")) m_system.micInSelect = *mute == 0;
    if (const auto scalar = ReadNumber(m_capture, "VolumeScalarControl", kAllChannels)) {
        m_system.micInValue = LevelOf(*scalar);
    }

    // Without a monitoring range the headset has no side tone to read.
    m_monitorRange.max = ReadNumber(m_capture, "GetAAMaxVol");
    if (m_monitorRange.max) {
        m_monitorRange.min = ReadNumber(m_capture, "GetAAMinVol");
        m_monitorRange.step = ReadNumber(m_capture, "GetAAVolStep");
        m_monitorRange.current = ReadNumber(m_capture, "AAVolumeControl", kChannel0);
        if (const auto mute = ReadInt(m_capture, "AAMuteControl")) {
            m_system.micMonitorSelect = *mute == 0;
        }
        if (const auto scalar = ReadNumber(m_capture, "AAVolumeScalarControl", kChannel0)) {
            m_system.micMonitorValue = LevelOf(*scalar);
        }
    }

    if (const auto magic = ReadInt(m_capture, "Enable_MAGICVOICE")) {
        // magicEnable changes only when the capture endpoint reports voice-changer support;
        // otherwise it keeps its earlier value.
        if (MagicVoiceSupported()) m_system.magicEnable = *magic != 0;
    }
    if (const auto type = ReadInt(m_capture, "MagicVoice_Selection")) {
        // The library's 0-3 becomes 1-4; a value out of range leaves magicType unchanged.
        if (*type >= 0 && *type < kMagicTypes) m_system.magicType = *type + 1;
    }
}

void CHalvorinHS6533Device::StoreSettings() {
    // SystemSettings is used rather than m_system, so the profile gets the equaliser's current
    // type and index.
    m_profile.SetSystemSetStages(SystemSettings());
}

void CHalvorinHS6533Device::StoreAndSave() {
    StoreSettings();
    SaveProfile();
}

bool CHalvorinHS6533Device::SetMicLevel(int level) {
    // Example: 37 is written as 0.37f and comes back through LevelOf as 37; 150 is clamped to 100,
    // giving 1.0f.
    level = std::clamp(level, 0, kMaxLevel);
    if (!WriteFloat(m_capture, "VolumeScalarControl", static_cast<float>(level) / kMaxLevel,
                    kAllChannels)) {
        return false;
    }
    // The raw volume is read back for display; if that read fails, current becomes nullopt, but
    // the call still succeeds.
    m_micRange.current = ReadNumber(m_capture, "VolumeControl", kAllChannels);
    m_system.micInValue = level;
    StoreAndSave();
    return true;
}

bool CHalvorinHS6533Device::SetMonitorLevel(int level) {
    level = std::clamp(level, 0, kMaxLevel);
    if (!WriteFloat(m_capture, "AAVolumeScalarControl", static_cast<float>(level) / kMaxLevel,
                    kChannel0)) {
        return false;
    }
    m_monitorRange.current = ReadNumber(m_capture, "AAVolumeControl", kChannel1);
    m_system.micMonitorValue = level;
    StoreAndSave();
    return true;
}

// A refused mute write changes nothing, so the switch, the flag and the profile still agree.
bool CHalvorinHS6533Device::SetMicMute(bool mute) {
    if (!WriteInt(m_capture, "MuteControl", mute ? 1 : 0)) return false;
    // 1 means the mic is on, matching ReadAudioState's reading of MuteControl 0.
    m_system.micInSelect = mute ? 0 : 1;
    StoreAndSave();
    return true;
}

bool CHalvorinHS6533Device::SetMonitorMute(bool mute) {
    if (!WriteInt(m_capture, "AAMuteControl", mute ? 1 : 0)) return false;
    m_system.micMonitorSelect = mute ? 0 : 1;
    StoreAndSave();
    return true;
}

void CHalvorinHS6533Device::SetMagicVoice(bool on) {
    // The write's result is not checked: the setting and the profile change either way, and a
    // refusal stays in m_audioFailure for TakeAudioFailure.
    WriteInt(m_capture, "Enable_MAGICVOICE", on ? 1 : 0);
    // The echo effect and the voice changer do not run together.
    if (on) WriteInt(m_capture, "Enable_MICECHO", 0);
    m_system.magicEnable = on ? 1 : 0;
    StoreAndSave();
}

bool CHalvorinHS6533Device::SetMagicVoiceType(int type) {
    // Types outside 1-4 are refused before anything is written.
    if (type < 1 || type > kMagicTypes) return false;
    WriteInt(m_capture, "MagicVoice_Selection", type - 1);
    m_system.magicType = type;
    StoreAndSave();
    return true;
}

void CHalvorinHS6533Device::WriteEqualiserProperty(std::string_view property, int value) {
    // Equaliser values go to the playback endpoint; a refusal is recorded with the sound server's
    // reason from RefusalReason.
    WriteInt(m_playback, property, value);
}

}  // namespace vestra::model
