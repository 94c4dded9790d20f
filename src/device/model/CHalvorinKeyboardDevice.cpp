// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/CHalvorinKeyboardDevice.h"

#include <algorithm>
#include <cstring>

#include "device/model/KeyboardSettings.h"
#include "device/model/LearnedSlots.h"
#include "device/protocol/ActiveSettings.h"
#include "device/protocol/ConfigBracket.h"
#include "device/protocol/LightFrame.h"
#include "device/protocol/ProfileNotification.h"
#include "keys/MacroBinding.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "profile/MacroLibrary.h"

namespace vestra::model {
namespace {

using protocol::RESULT_OK;

// The host makes these modes' colours itself, so only they are streamed to the keyboard.
bool IsHostColourMode(uint8_t mode) {
    // True only for the audio mode and the external colour mode; RefreshKeyColours and
    // AreFramesWanted use it to decide whether built frames go out to the keyboard.
    return mode == kModeAudio || mode == kModeExternalColour;
}

// Reads four bytes as a word in host byte order; memcpy avoids an unaligned or type-punned read,
// so bytes may point anywhere inside a record. SetAudioLightInfo uses it to split the audio light
// record into its two leading words.
uint32_t Word(const uint8_t* bytes) {
    uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

}  // namespace

// The lighting thread gets the colour buffer, the effects, the overlay, the game effect and the
// effect lock, so it builds frames from the same state the public methods change under
// m_effectLock; it is started by OnConnected or StartLighting, not here.
CHalvorinKeyboardDevice::CHalvorinKeyboardDevice(hid::HidBackend& backend)
    : CKeyMappedDevice(hid::DeviceKind::Keyboard, backend),
      m_lightingThread(*this, {ColourBuffer(), m_effects, m_overlay, m_game, m_effectLock}) {
    // Device index 0 and the default path hold until SetModelIndex replaces the profile object.
    m_profile.SetDefaultPath(DefaultProfilePath());
    m_profile.SetDeviceIndex(0);
}

CHalvorinKeyboardDevice::~CHalvorinKeyboardDevice() {
    // Stopped first: the thread calls back into this object through LightingHost and must not run
    // while the object is torn down.
    StopLighting();
    StopListeners();
}

void CHalvorinKeyboardDevice::StopLighting() {
    // Returns early when the thread is not running, so a second stop, such as the destructor after
    // an explicit StopLighting, does nothing.
    if (!m_lightingThread.IsRunning()) return;
    m_lightingThread.Stop();
    DebugLog::Write("线程退出：：对象处于激发状态");
}

int CHalvorinKeyboardDevice::ReadKeyTables() {
    // A closed channel returns before any bracket is opened, leaving m_info, the tables and the
    // key map untouched.
    if (!Channel().IsOpen()) return protocol::RESULT_CLOSED;
    // Ended also after a failed step: a bracket left open would hold back later writes.
    protocol::ConfigBracket bracket(Channel());
    protocol::DeviceInfo info{};
    int result = Channel().ReadInfo(info);
    if (result == RESULT_OK) {
        // m_info is kept as soon as the info read succeeds, even if the later block size or table
        // reads fail.
        m_info = info;
        const size_t keyCount = info.KeyCount();
        // If the channel refuses the block size sized from the key count, nothing more is read and
        // the stored tables and map stay as they were.
        if (!Channel().SetBlockSize(static_cast<uint16_t>(protocol::KeyTableSize(keyCount)))) {
            result = protocol::RESULT_WRITE_FAILED;
        } else {
            std::array<uint8_t, protocol::kMaxBlockSize> table{};
            std::array<uint8_t, protocol::kMaxBlockSize> leds{};
            // The LED table starts as all kNoLed, so any byte the LED read leaves unfilled reads
            // as no LED rather than LED 0.
            leds.fill(protocol::kNoLed);
            result = Channel().ReadKeyMap(table);
            // The LED read runs only after the key map read succeeded; result keeps the first
            // failing step's code.
            if (result == RESULT_OK) result = Channel().ReadKeyLeds(leds);
            if (result == RESULT_OK) {
                // Both tables, the map and the count are stored only when both reads succeeded, so
                // a partial read never mixes old and new state.
                m_keyTable = table;
                m_keyLeds = leds;
                // The map is built before m_readLock is taken, so the learned slots file is read
                // without holding the lock the lighting thread and the listener need; only the
                // assignment happens under it.
                const KeyboardKeyMap map = RememberedKeyMap(table, leds, keyCount);
                std::lock_guard lock(m_readLock);
                m_keyMap = map;
                m_keyCount = keyCount;
            }
        }
    }
    return result;
}

KeyboardKeyMap CHalvorinKeyboardDevice::RememberedKeyMap(std::span<const uint8_t> table,
                                                         std::span<const uint8_t> leds,
                                                         size_t keyCount) const {
    // Built first from the tables as read; RememberSlots may then change slotOf from the learned
    // slots file, and when it returns true the map is rebuilt from those slots so the LED order
    // agrees with the new slots.
    KeyboardKeyMap map = KeyboardKeyMap::Build(table, leds, keyCount);
    if (RememberSlots(DataFolder() / kLearnedSlotsFile, keyCount, map.slotOf, kNoSlot)) {
        map = KeyboardKeyMap::FromSlots(map.slotOf, leds, keyCount);
    }
    return map;
}

KeyboardKeyMap CHalvorinKeyboardDevice::KeyMap() const {
    // Returned by copy under m_readLock, so a caller on another thread gets a whole map even while
    // ReadKeyTables replaces it.
    std::lock_guard lock(m_readLock);
    return m_keyMap;
}

uint8_t CHalvorinKeyboardDevice::ActiveProfileSlot() const {
    std::lock_guard lock(m_readLock);
    return m_activeSlot;
}

protocol::KeyboardSettingsRecord CHalvorinKeyboardDevice::RawSettings() const {
    std::lock_guard lock(m_readLock);
    return m_rawSettings;
}

void CHalvorinKeyboardDevice::SetSystemSettings(const profile::KeyboardSystemSettings& system) {
    m_system = system;
    // Each pair of 16-bit values is packed into one word, low half first: repeat 30 and
    // repeatDelay 2 give 30 | 2 << 16 = 131102.
    m_profile.SetSystemStages(system.repeat | uint32_t{system.repeatDelay} << 16,
                              system.key6Flag | uint32_t{system.pollingRate} << 16,
                              system.wFlag | uint32_t{system.winFlag} << 16);
}

// --- Lighting ---

void CHalvorinKeyboardDevice::EnterMode(uint8_t mode) {
    {
        std::lock_guard lock(m_effectLock);
        // The mode switch happens under the effect lock so the lighting thread never builds a
        // frame from half-switched effects; the lock is released before LoadCustomColours, which
        // writes to the keyboard.
        m_effects.SelectMode(mode);
    }
    if (mode == kCustomColourMode) LoadCustomColours();
}

void CHalvorinKeyboardDevice::LoadCustomColours() {
    const uint8_t group = LightInfo().customGroup;
    const std::vector<profile::CustomColor> colours =
        m_profile.GetCustomColors(group, kKeyPositions);
    ColourBuffer().Update([&](std::span<protocol::KeyColour> keys) {
        // Only as many keys as both the buffer and the stored group hold are overwritten; keys
        // past the stored colours keep their current values.
        for (size_t i = 0; i < keys.size() && i < colours.size(); ++i) {
            keys[i] = {colours[i].red, colours[i].green, colours[i].blue, colours[i].alpha};
        }
    });
    // The whole table is rewritten, so the keyboard gets the colours at their brightness.
    WriteCustomColours(protocol::LightScaling::ByBrightness, group);
}

int CHalvorinKeyboardDevice::WriteCustomColours(protocol::LightScaling scaling, uint8_t group) {
    // The map and count are copied under m_readLock and the lock is dropped before the HID write,
    // so a slow write does not block the lighting thread or the listener.
    KeyboardKeyMap map;
    size_t keyCount;
    {
        std::lock_guard lock(m_readLock);
        map = m_keyMap;
        keyCount = m_keyCount;
    }
    // The receiver link is too slow for custom colour tables; the keyboard gets them on the
    // cable.
    if (!Channel().IsOpen() || Channel().IsReceiverMode() || keyCount == 0) {
        // keyCount 0 means the key tables were never read, so there is no LED order to build a
        // frame with.
        return protocol::RESULT_CLOSED;
    }
    const std::vector<protocol::KeyColour> colours = ColourBuffer().Snapshot();
    const std::vector<uint8_t> frame =
        protocol::BuildLightFrame(colours, map.ledOf, keyCount, scaling);
    return Channel().WriteCustomLight(frame, group, protocol::kCustomLightStride);
}

int CHalvorinKeyboardDevice::SetCustomKeyColour(int key) {
    const profile::LightInfoRecord light = LightInfo();
    // The key is wrapped in a one-element span with the light record's current colour, so the
    // single key shares the checks, save and write of SetCustomKeyColours.
    return SetCustomKeyColours(std::span<const int>(&key, 1), {light.red, light.green, light.blue});
}

int CHalvorinKeyboardDevice::SetCustomKeyColours(std::span<const int> keys, Rgb colour) {
    const profile::LightInfoRecord light = LightInfo();
    if (light.mode != kCustomColourMode) return RESULT_OK;
    bool changed = false;
    for (const int key : keys) {
        // Negative keys and keys past the buffer are skipped; if every key is bad, changed stays
        // false and nothing is saved or sent.
        if (key < 0 || static_cast<size_t>(key) >= ColourBuffer().Size()) continue;
        const protocol::KeyColour old = ColourBuffer().Get(key);
        // Only the colour changes; each key keeps its brightness, which the profile stores as the
        // custom colour's alpha and LoadCustomColours reads back into that field.
        ColourBuffer().Set(key, {colour.red, colour.green, colour.blue, old.brightness});
        changed = true;
    }
    if (!changed) return RESULT_OK;

    std::vector<profile::CustomColor> custom;
    // The whole buffer, not just the changed keys, becomes the group's stored colours.
    for (const protocol::KeyColour& key : ColourBuffer().Snapshot()) {
        custom.push_back({key.red, key.green, key.blue, key.brightness});
    }
    m_profile.SetCustomColors(custom, light.customGroup);
    // A failed save stops here with kProfileNotSaved and the keyboard is not written, so it never
    // holds colours the profile lacks.
    if (!SaveProfile()) return kProfileNotSaved;
    // Sent unscaled, unlike LoadCustomColours; the result is the write's, RESULT_CLOSED on the
    // receiver or before the key tables are read.
    return WriteCustomColours(protocol::LightScaling::Unscaled, light.customGroup);
}

void CHalvorinKeyboardDevice::RefreshKeyColours() {
    // While host light control is off even the base class's refresh is skipped.
    if (!HostLightControl()) return;
    CHalvorinUSBDevice::RefreshKeyColours();
    if (!Channel().IsOpen()) return;
    bool gameShown;
    {
        std::lock_guard lock(m_effectLock);
        // Read under the effect lock because ShowGameEvent and EndGameEvent change the game effect
        // from other threads.
        gameShown = m_game.Shown().has_value();
    }
    // Outside a game event and the host colour modes the page is refreshed but nothing is
    // streamed.
    if (!gameShown && !IsHostColourMode(LightInfo().mode)) return;
    KeyboardKeyMap map;
    size_t keyCount;
    {
        std::lock_guard lock(m_readLock);
        map = m_keyMap;
        keyCount = m_keyCount;
    }
    // No stream before the key tables are read: without ledOf there is no LED order for the frame.
    if (keyCount == 0) return;
    const std::vector<protocol::KeyColour> colours = ColourBuffer().Snapshot();
    Channel().StreamLight(protocol::BuildLightFrame(colours, map.ledOf, keyCount,
                                                    protocol::LightScaling::ByBrightness));
}

void CHalvorinKeyboardDevice::SetLightInfo(const profile::LightInfoRecord& light) {
    // Taken before the base class replaces the record, so a change of mode or group can be
    // detected.
    const profile::LightInfoRecord old = LightInfo();
    CHalvorinUSBDevice::SetLightInfo(light);
    m_profile.SetLightInfo(light);
    // A mode change runs EnterMode, which loads the custom colours itself when entering that mode;
    // staying in the custom mode with another group is the only other case that needs fresh
    // colours.
    if (light.mode != old.mode) {
        EnterMode(light.mode);
    } else if (light.mode == kCustomColourMode && light.customGroup != old.customGroup) {
        // Another colour set: its colours go to the keys and the keyboard.
        LoadCustomColours();
    }
}

void CHalvorinKeyboardDevice::SetAudioLightInfo(const profile::AudioLightRecord& audio) {
    CHalvorinUSBDevice::SetAudioLightInfo(audio);
    // The record is read as raw bytes: its first two 32-bit words and byte 8 go to the profile as
    // they lie in memory.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&audio);
    m_profile.SetAudioLightInfo(Word(bytes), Word(bytes + 4), bytes[8]);
    // The effects get the record under the effect lock, after the profile has it, since the
    // lighting thread reads them.
    std::lock_guard lock(m_effectLock);
    m_effects.SetAudioLight(audio);
}

bool CHalvorinKeyboardDevice::AreFramesWanted() const {
    // A shown picture wants frames even with host light control off; otherwise frames are wanted
    // only under host control.
    if (PictureShown()) return true;
    // m_gameShown is an atomic copy of the game effect's state, so this test takes no effect lock.
    return HostLightControl() && (m_gameShown || IsHostColourMode(LightInfo().mode));
}

void CHalvorinKeyboardDevice::ShowGameEvent(GameEvent event) {
    std::lock_guard lock(m_effectLock);
    // The colours are saved only on the first event of a run; a second event while one shows keeps
    // the colours from before the first, which EndGameEvent restores.
    if (!m_game.Shown()) m_coloursBeforeGame = ColourBuffer().Snapshot();
    m_game.Begin(event, SteadyClock::Instance().NowMs());
    m_gameShown = true;
    // Woken so the thread starts on the event's frames at once.
    WakeLighting();
}

void CHalvorinKeyboardDevice::EndGameEvent() {
    {
        std::lock_guard lock(m_effectLock);
        // With no event shown nothing is restored and no refresh follows.
        if (!m_game.Shown()) return;
        m_game.End();
        m_gameShown = false;
        // A mode that draws by itself draws over them again; one that does not keeps them.
        ColourBuffer().Update([this](std::span<protocol::KeyColour> keys) {
            // Copies as many colours as both the buffer and the saved set hold; an empty saved set
            // restores nothing.
            std::copy_n(m_coloursBeforeGame.begin(),
                        std::min(keys.size(), m_coloursBeforeGame.size()), keys.begin());
        });
    }
    // Called after the lock is released, because RefreshKeyColours takes the effect lock itself
    // and the mutex is not recursive.
    RefreshKeyColours();
}

std::optional<GameEvent> CHalvorinKeyboardDevice::GameEventShown() {
    std::lock_guard lock(m_effectLock);
    return m_game.Shown();
}

void CHalvorinKeyboardDevice::FeedAudioLevels(std::span<const int32_t> levels) {
    std::lock_guard lock(m_effectLock);
    // Under the effect lock because the lighting thread reads these levels when it builds audio
    // frames.
    m_effects.FeedAudioLevels(levels);
}

void CHalvorinKeyboardDevice::FeedAudioBands(std::span<const int32_t> bands) {
    std::lock_guard lock(m_effectLock);
    m_effects.FeedAudioBands(bands);
}

// --- Profile ---

void CHalvorinKeyboardDevice::ApplyProfileEntry() {
    TakeKeyListFromProfile();
    RefreshView();
    m_system = m_profile.GetSystemStages();
}

void CHalvorinKeyboardDevice::RefreshView() {
    const profile::LightInfoRecord light = m_profile.GetLightInfo();
    const profile::AudioLightRecord audio = m_profile.GetAudioLightInfo();
    // SwapLightInfo installs the profile's record and hands back the previous one, giving the old
    // mode; nothing is written back to the profile here, unlike SetLightInfo.
    const uint8_t oldMode = SwapLightInfo(light).mode;
    CHalvorinUSBDevice::SetAudioLightInfo(audio);
    {
        std::lock_guard lock(m_effectLock);
        m_effects.SetAudioLight(audio);
    }
    // EnterMode runs only on a real mode change, so a refresh in the same custom mode does not
    // resend the colours.
    if (light.mode != oldMode) EnterMode(light.mode);
    const std::vector<profile::LightListEntry> entries = m_profile.GetLightList();
    {
        std::lock_guard lock(m_effectLock);
        m_overlay.Load(entries, SteadyClock::Instance().NowMs());
    }
    WakeLighting();
    SaveProfile();
}

void CHalvorinKeyboardDevice::SetModelIndex(int index) {
    CHalvorinUSBDevice::SetModelIndex(index);
    // A fresh profile object replaces the old one, so nothing of the previous model's profile data
    // is kept; the defaults are set again as in the constructor, and a path already chosen is
    // reapplied.
    m_profile = profile::CKeyboardProfiledata();
    m_profile.SetDefaultPath(DefaultProfilePath());
    m_profile.SetDeviceIndex(0);
    if (!GetProfilePath().empty()) m_profile.SetProfilePath(GetProfilePath());
}

void CHalvorinKeyboardDevice::LoadDeviceConfig() {
    LoadMacroNames();
    LoadModeTableAndLightNames();
}

void CHalvorinKeyboardDevice::RefreshPanels() {
    LoadDeviceConfig();
    // The device config is reloaded before the view rebuilds, so the panels show the current macro
    // names and mode table.
    if (DeviceView* view = View()) view->RefreshPanels();
}

void CHalvorinKeyboardDevice::SelectKey(int key) {
    CHalvorinUSBDevice::SelectKey(key);
    if (DeviceView* view = View()) view->ShowSelectedKey(key);
}

// --- Device traffic ---

int CHalvorinKeyboardDevice::OnConnected() {
    // The key tables come first so the profile and panels that follow can use the key map; the
    // lighting thread starts even after a failed read, and that read's code is returned.
    const int result = ReadKeyTables();
    LoadProfile();
    RefreshPanels();
    m_lightingThread.Start();
    return result;
}

int CHalvorinKeyboardDevice::ReadSettingsFromDevice() {
    // Whatever held the lighting (synchronised lighting) lets go when the device is read.
    Channel().SetLightingHold(false);
    WakeLighting();
    // Decoding needs the mode codes, so the table is loaded on first need.
    if (Modes().Codes().empty()) LoadDeviceConfig();
    if (!Channel().IsOpen()) return protocol::RESULT_CLOSED;

    uint8_t slot = 0;
    protocol::KeyboardSettingsRecord record{};
    const int result = protocol::ReadActiveSettings(Channel(), slot, record);
    // Decoding a record that did not arrive would put zeros or stale values into the profile.
    if (result != RESULT_OK) return result;

    const DecodedKeyboardSettings decoded = DecodeKeyboardSettings(record, Modes());
    profile::LightInfoRecord light = LightInfo();
    const uint8_t oldMode = light.mode;
    const uint8_t oldLedMode = light.oldLedMode;
    light = decoded.light;
    // The decoded light replaces the whole record except oldLedMode, which is kept from the
    // current light state.
    light.oldLedMode = oldLedMode;
    {
        // Under m_readLock because the notification listener writes the same slot and record.
        std::lock_guard lock(m_readLock);
        m_activeSlot = slot;
        m_rawSettings = record;
    }
    CHalvorinUSBDevice::SetLightInfo(light);
    m_profile.SetLightInfo(light);
    // Only the three flags the record carries change; repeat, delay and polling stay as they were
    // in m_system.
    profile::KeyboardSystemSettings system = m_system;
    system.wFlag = decoded.wFlag;
    system.key6Flag = decoded.key6Flag;
    system.winFlag = decoded.winFlag;
    SetSystemSettings(system);
    SaveProfile();
    // oldMode was taken before the decoded light was set, so EnterMode runs only when the
    // keyboard's mode differs from the one shown before.
    if (light.mode != oldMode) EnterMode(light.mode);
    RefreshPanels();
    return result;
}

int CHalvorinKeyboardDevice::ReadPowerStatus() {
    // Power is not queried while the tab entry has it paused or when QueryLink fails; each case
    // returns RESULT_CLOSED.
    if (!Channel().IsOpen() || m_powerQueryPaused || !Channel().QueryLink()) {
        return protocol::RESULT_CLOSED;
    }
    return ReadAndShowPowerStatus();
}

bool CHalvorinKeyboardDevice::IsLinkUp() {
    return Channel().IsOpen() && Channel().QueryLink();
}

std::optional<uint8_t> CHalvorinKeyboardDevice::SlotOfKey(size_t position) const {
    // Positions past kKeyPositions and positions without a slot give nullopt.
    if (position >= kKeyPositions) return std::nullopt;
    std::lock_guard lock(m_readLock);
    const uint8_t slot = m_keyMap.slotOf[position];
    return slot == kNoSlot ? std::nullopt : std::optional<uint8_t>(slot);
}

int CHalvorinKeyboardDevice::WriteKeyMap(uint32_t page,
                                         std::span<const profile::KeyAssignmentPair> keys) {
    {
        // The keys are laid over the table as read: without it every other slot would be
        // overwritten with zeros.
        std::lock_guard lock(m_readLock);
        // m_keyCount is 0 until ReadKeyTables succeeded, so nothing is written before a table
        // exists to lay the keys over.
        if (m_keyCount == 0) return protocol::RESULT_CLOSED;
    }
    if (Channel().IsOpen()) Channel().ReadInfo(m_info);

    // TableWithKeys lays the pairs over a copy; the stored table changes only after the keyboard
    // accepted the write.
    const std::array<uint8_t, protocol::kMaxBlockSize> image = TableWithKeys(m_keyTable, keys);
    int result;
    {
        protocol::ConfigBracket bracket(Channel());
        result = Channel().WriteKeyMap(image, page);
    }
    // Keeping the sent image makes the next WriteKeyMap build on what the keyboard now holds.
    if (result == RESULT_OK) m_keyTable = image;
    return result;
}

MacroWriteResult CHalvorinKeyboardDevice::WriteMacros(std::span<const int> usedMacros) {
    if (Channel().IsOpen()) Channel().ReadInfo(m_info);
    profile::MacroLibrary library(DataFolder());
    // The library is loaded from the data folder on each call, and the capacity comes from the
    // info just read.
    library.Load();
    const MacroImageBuild build = BuildMacroImage(library, usedMacros, m_info.MacroCapacityBytes(),
                                                  MacroImageRules::Keyboard);
    if (build.result > 0) return {MacroWriteResult::Status::OverCapacity, build.result};
    // A negative build result is reported as a channel error with RESULT_WRITE_FAILED, though
    // nothing was sent.
    if (build.result < 0) {
        return {MacroWriteResult::Status::ChannelError, protocol::RESULT_WRITE_FAILED};
    }

    int result;
    {
        protocol::ConfigBracket bracket(Channel());
        result = Channel().WriteMacros(build.image);
    }
    // A default MacroWriteResult stands for success.
    if (result == RESULT_OK) return {};
    return {MacroWriteResult::Status::ChannelError, result};
}

int CHalvorinKeyboardDevice::WriteSettings(int slot, int activeProfile) {
    if (Modes().Codes().empty()) LoadDeviceConfig();
    // The record is built from the profile, not from the mirror last read, so what goes out is
    // what the profile holds.
    const protocol::KeyboardSettingsRecord record =
        EncodeKeyboardSettings(m_profile.GetLightInfo(), m_profile.GetSystemStages(),
                               static_cast<uint8_t>(activeProfile), Modes());
    protocol::ConfigBracket bracket(Channel());
    // The slot's offset is slot times kSettingsSlotStride; slot 0 writes at offset 0.
    return Channel().WriteSettings(record.Bytes(),
                                   static_cast<uint16_t>(slot * protocol::kSettingsSlotStride));
}

// --- Notifications ---

void CHalvorinKeyboardDevice::OnNotification(uint16_t usage, protocol::Link /*link*/) {
    DebugLog::Write("接收到自动添加设备的同步信息要求  TEST");
    DeviceView* view = View();
    // A sync request only asks the page to read the settings after kSyncReadDelayMs (50 ms);
    // nothing is read on the listener's thread.
    if (usage == protocol::kSyncRequestUsage) {
        DebugLog::Write("接收到自动添加设备的同步信息要求");
        if (view) view->ScheduleSettingsRead(kSyncReadDelayMs);
        return;
    }
    const std::optional<protocol::ProfileNotification> change =
        protocol::DecodeProfileNotification(usage);
    // Usages that do not decode as a profile change, and any arriving while the channel is closed,
    // are ignored.
    if (!change || !Channel().IsOpen()) return;
    {
        std::lock_guard lock(m_readLock);
        m_activeSlot = change->slot;
        // The extra byte, when present, replaces only profileExtra; the rest of the record stays
        // as last read.
        if (change->extra) m_rawSettings.profileExtra = *change->extra;
    }
    // The panels are rebuilt on the page's thread; nothing else of the device is touched here.
    if (view) view->RefreshPanels();
}

}  // namespace vestra::model
