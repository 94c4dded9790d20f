// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/CKeySetControlUI.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStackedWidget>

#include "device/model/CKeyMappedDevice.h"
#include "keys/KeyNames.h"
#include "keys/MouseKeyMap.h"
#include "platform/DebugLog.h"
#include "profile/MacroLibrary.h"
#include "ui/LayoutLoader.h"

namespace vestra::app {
namespace {

using protocol::KeyCode;
using protocol::KeyFunctionType;

constexpr char kLayoutId[] = "XML/CustomControlXML/KeySetControl.xml";
// The line edit that captures a key while it has focus; see SetFocus and KillFocus in Notify.
constexpr char kCaptureEdit[] = "keyset_keyboard_text_edit";
// Prefix of the modifier boxes' names; the boxes are numbered from 1 to kModifierBoxes.
constexpr char kModifierBox[] = "key_ComBox_check_";

// A language key and the English text that Text falls back to when the key has no translation.
struct Item {
    const char* id;
    const char* english;
};

// An entry's index is its page number, which is kept as item data in the function combo, because
// on a keyboard two pages are left out and combo rows then no longer match page numbers.
constexpr Item kFunctions[kKeyPageCount] = {
    {"keyset_function_0", "Default"},      {"keyset_function_1", "Mouse button"},
    {"keyset_function_2", "Mouse swing"},  {"keyset_function_3", "Wheel"},
    {"keyset_function_4", "DPI"},          {"keyset_function_5", "Fire"},
    {"keyset_function_6", "Keyboard key"}, {"keyset_function_7", "Media"},
    {"keyset_function_8", "System"},       {"keyset_function_9", "Macro"},
    {"keyset_function_10", "Gun key"},     {"keyset_function_11", "Combination"},
};
// The position of each entry is the option index that ShowState and ReadState exchange with its
// combo, so reordering the entries changes what a stored code means.
constexpr Item kMouseKeys[] = {{"mouse_key_left", "Left button"},
                               {"mouse_key_middle", "Middle button"},
                               {"mouse_key_right", "Right button"},
                               {"mouse_key_forward", "Forward button"},
                               {"mouse_key_back", "Back button"}};
constexpr Item kSwingDirections[] = {{"keyset_swing_direction_0", "Left"},
                                     {"keyset_swing_direction_1", "Right"}};
constexpr Item kWheelDirections[] = {{"keyset_wheel_direction_0", "Up"},
                                     {"keyset_wheel_direction_1", "Down"}};
constexpr Item kDpi[] = {
    {"keyset_dpi_0", "DPI up"}, {"keyset_dpi_1", "DPI down"}, {"keyset_dpi_2", "DPI cycle"}};
constexpr Item kMedia[] = {{"keyset_media_0", "Media player"}, {"keyset_media_1", "Play / pause"},
                           {"keyset_media_2", "Stop"},         {"keyset_media_3", "Previous track"},
                           {"keyset_media_4", "Next track"},   {"keyset_media_5", "Volume down"},
                           {"keyset_media_6", "Volume up"},    {"keyset_media_7", "Mute"},
                           {"keyset_media_8", "Home page"},    {"keyset_media_9", "Refresh"},
                           {"keyset_media_10", "Stop page"},   {"keyset_media_11", "Back"},
                           {"keyset_media_12", "Forward"},     {"keyset_media_13", "Bookmarks"},
                           {"keyset_media_14", "Search"},      {"keyset_media_15", "This computer"},
                           {"keyset_media_16", "Calculator"},  {"keyset_media_17", "E-mail"}};
constexpr Item kSystem[] = {
    {"keyset_system_0", "Power off"}, {"keyset_system_1", "Sleep"}, {"keyset_system_2", "Wake up"}};
// The chosen position is the play mode; the entry at kMacroRepeatEntry also shows the repeat count
// layout.
constexpr Item kPlayModes[] = {{"keyset_macro_over_0", "Play once"},
                               {"keyset_macro_over_1", "Repeat while held"},
                               {"keyset_macro_over_2", "Repeat until pressed again"},
                               {"keyset_macro_over_3", "Repeat until another key"},
                               {"keyset_macro_over_4", "Repeat a number of times"}};
// Sized by kGunKeyEntries, so the table and that count cannot disagree.
constexpr Item kGunKeys[kGunKeyEntries] = {{"keyset_gunkey_0", "Pattern 1"},
                                           {"keyset_gunkey_1", "Pattern 2"},
                                           {"keyset_gunkey_2", "Pattern 3"},
                                           {"keyset_gunkey_3", "Pattern 4"},
                                           {"keyset_gunkey_4", "Pattern 5"}};
constexpr Item kCombinations[] = {
    {"keyset_combokey_0", "Ctrl+O (open)"},       {"keyset_combokey_1", "Ctrl+N (new)"},
    {"keyset_combokey_2", "Ctrl+Z (undo)"},       {"keyset_combokey_3", "Ctrl+S (save)"},
    {"keyset_combokey_4", "Ctrl+C (copy)"},       {"keyset_combokey_5", "Ctrl+X (cut)"},
    {"keyset_combokey_6", "Ctrl+V (paste)"},      {"keyset_combokey_7", "Ctrl+F (find)"},
    {"keyset_combokey_8", "Ctrl+A (select all)"}, {"keyset_combokey_9", "Ctrl+- (zoom out)"},
    {"keyset_combokey_10", "Ctrl+= (zoom in)"}};

// The combo of each page that has one option table.
const char* OptionCombo(KeyPage page) {
    // Returns null for pages that have no single option combo; callers then skip the option.
    switch (page) {
        case KeyPage::MouseKey:
            return "keyset_mousekey_combo";
        case KeyPage::Dpi:
            return "keyset_mousedpi_combo";
        case KeyPage::Media:
            return "keyset_media_combo";
        case KeyPage::System:
            return "keyset_system_combo";
        case KeyPage::GunKey:
            return "keyset_gunkey_combo";
        case KeyPage::Combination:
            return "keyset_combokey_combo";
        default:
            return nullptr;
    }
}

// Swing and wheel share their controls' shape: direction combo and three edits.
struct MotionControls {
    // Object names of the controls; ShowState writes these controls and ReadState reads them back.
    const char* direction;
    const char* delay;
    const char* speed;
    const char* count;
};
constexpr MotionControls kSwing = {"keyset_mouseswing_combo", "keyset_mouseswing_delay_edit",
                                   "keyset_mouseswing_speed_edit", "keyset_mouseswing_num_edit"};
constexpr MotionControls kWheel = {"keyset_mousewheel_combo", "keyset_mousewheel_delay_edit",
                                   "keyset_mousewheel_speed_edit", "keyset_mousewheel_num_edit"};

// The three bytes of a stored code in order: type, value1, value2; Apply writes them back in the
// same order.
KeyCode CodeOf(const profile::KeyAssignment& key) {
    return {key.code[0], key.code[1], key.code[2]};
}

}  // namespace

CKeySetControlUI::CKeySetControlUI(const PanelContext& context, model::CKeyMappedDevice& device,
                                   QWidget* host)
    : m_context(context), m_device(device) {
    QString error;
    m_root = ui::LoadLayoutInto(host, *context.window.resources, kLayoutId, error);
    // A failed load leaves m_root null, so Find returns null and Notify, Refresh and ShowKey do
    // nothing.
    if (!m_root) {
        DebugLog::Write("key assignment panel: " + error.toStdString());
        return;
    }
    m_functions = Find<QComboBox>("keyset_function_combo");
    FillCombos();
    // One modifier box at a time: the code carries a single modifier bit.
    for (int n = 1; n <= kModifierBoxes; ++n) {
        auto* box = Find<QAbstractButton>(kModifierBox + QString::number(n));
        if (!box) continue;
        QObject::connect(box, &QAbstractButton::toggled, box, [this, n](bool checked) {
            // Checking box n makes it the modifier; unchecking it clears the modifier only when n
            // was the one set. For example, with box 3 set, checking box 2 gives m_modifierBox 2
            // and clears box 3.
            m_modifierBox = checked ? n : (m_modifierBox == n ? 0 : m_modifierBox);
            for (int other = 1; checked && other <= kModifierBoxes; ++other) {
                auto* otherBox = Find<QAbstractButton>(kModifierBox + QString::number(other));
                if (other == n || !otherBox) continue;
                // The cleared box raises no toggle, so its own handler does not run.
                const QSignalBlocker block(otherBox);
                otherBox->setChecked(false);
            }
        });
    }
    // No key is chosen yet, so the function controls start disabled.
    ShowKey(-1);
}

CKeySetControlUI::~CKeySetControlUI() {
    // The hook is given this panel when the capture edit gains focus; it is removed here in case
    // the edit still had focus.
    InputHook::Instance().Uninstall(this);
}

template <typename Control>
Control* CKeySetControlUI::Find(const QString& name) const {
    // Null before a layout is loaded or when no child has the name and type.
    return m_root ? m_root->findChild<Control*>(name) : nullptr;
}

QString CKeySetControlUI::Text(const QString& id, const QString& fallback) const {
    return m_context.window.Text(id, fallback);
}

void CKeySetControlUI::FillCombos() {
    // Each combo is refilled in the current language and keeps its selected position, so a
    // language change does not move the choice.
    const auto fill = [this](const char* name, std::span<const Item> items) {
        auto* combo = Find<QComboBox>(name);
        if (!combo) return;
        const QSignalBlocker block(combo);
        const int current = combo->currentIndex();
        combo->clear();
        for (const Item& item : items) combo->addItem(Text(item.id, item.english));
        combo->setCurrentIndex(current);
    };
    fill("keyset_mousekey_combo", kMouseKeys);
    fill("keyset_mouseswing_combo", kSwingDirections);
    fill("keyset_mousewheel_combo", kWheelDirections);
    fill("keyset_mousedpi_combo", kDpi);
    fill("keyset_media_combo", kMedia);
    fill("keyset_system_combo", kSystem);
    fill("keyset_macro_over_combo", kPlayModes);
    fill("keyset_gunkey_combo", kGunKeys);
    fill("keyset_combokey_combo", kCombinations);
    if (m_functions) {
        const QSignalBlocker block(m_functions);
        const int current = m_functions->currentIndex();
        m_functions->clear();
        // Each page number is stored as item data, and the pages a keyboard lacks are left out.
        const bool mouse = m_device.Kind() == hid::DeviceKind::Mouse;
        for (int page = 0; page < kKeyPageCount; ++page) {
            // The keyboard has no DPI and no gun keys.
            const auto kind = static_cast<KeyPage>(page);
            if (!mouse && (kind == KeyPage::Dpi || kind == KeyPage::GunKey)) continue;
            m_functions->addItem(Text(kFunctions[page].id, kFunctions[page].english), page);
        }
        // The row number is restored, not the page.
        m_functions->setCurrentIndex(current);
    }
    ReloadMacros();
}

void CKeySetControlUI::ReloadMacros() {
    auto* combo = Find<QComboBox>("keyset_macro_combo");
    if (!combo) return;
    // The library is read from the device's data folder on every call, so macros added or renamed
    // elsewhere show up.
    profile::MacroLibrary library(m_device.DataFolder());
    library.Load();
    const QSignalBlocker block(combo);
    combo->clear();
    for (const std::string& name : library.Names()) combo->addItem(QString::fromStdString(name));
    // The list starts with no selection; the check below selects the macro again only for a key
    // that plays one.
    combo->setCurrentIndex(-1);
    // A macro key shows its macro again.
    if (m_shown.Type() == KeyFunctionType::MacroPlay ||
        m_shown.Type() == KeyFunctionType::MacroRepeat)
        ShowCode(m_shown);
}

// Passed to PageOfCode and CodeOfPage; it is 0 when the layout has no macro combo.
int CKeySetControlUI::MacroCount() const {
    const auto* combo = Find<QComboBox>("keyset_macro_combo");
    return combo ? combo->count() : 0;
}

bool CKeySetControlUI::Notify(const ui::Notification& notification) {
    if (!m_root || !notification.sender) return false;
    const QString name = notification.sender->objectName();
    using ui::NotifyType;
    switch (notification.type) {
        case NotifyType::Click:
            if (name == "key_butt_keysave") {
                // Save builds a code from the controls, while default applies the key's stored
                // default.
                Apply(BuiltCode());
            } else if (name == "key_butt_keydefalut") {
                Apply(DefaultCode());
            } else if (name == "key_butt_keycancel") {
                // Cancel drops unsaved edits by showing the key's stored code again.
                ShowCode(CurrentCode());
            } else if (name == "key_butt_prosave") {
                // Saves the profile as it is, without building a code from the controls.
                if (!m_device.SaveProfile()) {
                    m_context.ShowMessage(
                        Text("profile_not_saved_text", "The profile could not be saved: %1")
                            .arg(QString::fromStdString(m_device.ProfileSaveFailure())),
                        ButtonMode::Confirm, TextKind::Literal);
                }
            } else {
                return false;
            }
            return true;
        case NotifyType::ItemSelect:
            if (notification.sender == m_functions) {
                // Another function starts from its first choices; the shown one keeps its own.
                const auto page = static_cast<KeyPage>(m_functions->currentData().toInt());
                // For example, when the shown key is a fire key and the user picks Media, the
                // state starts over at option 0; picking Fire again gives back the key's own
                // interval and count.
                KeyPageState state = PageOfCode(m_shown, DefaultCode(), MacroCount());
                if (state.page != page) {
                    state = KeyPageState{};
                    state.page = page;
                    state.option = 0;
                }
                ShowState(state);
                return true;
            }
            if (name == "keyset_macro_over_combo") {
                if (auto* cycle = Find<QWidget>("keyset_macro_cycle_layout")) {
                    // wParam carries the chosen entry, and the repeat count layout is shown only
                    // for the repeat mode.
                    cycle->setVisible(notification.wParam == kMacroRepeatEntry);
                }
                return true;
            }
            // Selections in other keyset_ controls are consumed without action, and their values
            // are read when the key is saved.
            return name.startsWith("keyset_");
        case NotifyType::SetFocus:
            if (name != kCaptureEdit) return false;
            // While the capture edit has focus, the global input hook sends key presses to
            // OnHookKey.
            InputHook::Instance().Install(this);
            return true;
        case NotifyType::KillFocus:
            // Focus changes of other keyset_ controls are consumed, and the hook stays as it was.
            if (name != kCaptureEdit) return name.startsWith("keyset_");
            InputHook::Instance().Uninstall(this);
            return true;
        default:
            return false;
    }
}

void CKeySetControlUI::Refresh() {
    // The profile changed (switched, read, reset): the shown key shows its function again.
    if (!m_root) return;
    // The combos are refilled first so that the macro list and the languages are current before
    // the key is shown.
    FillCombos();
    // ShowKey checks m_key again against the key list, which may now be shorter, and falls back to
    // -1.
    ShowKey(m_key);
}

KeyCode CKeySetControlUI::DefaultCode() const {
    const std::vector<profile::KeyAssignmentPair>& keys = m_device.KeyList();
    // An empty code when no key is chosen or the index lies outside the key list.
    return m_key >= 0 && m_key < static_cast<int>(keys.size()) ? CodeOf(keys[m_key].defaults)
                                                               : KeyCode{};
}

KeyCode CKeySetControlUI::CurrentCode() const {
    const std::vector<profile::KeyAssignmentPair>& keys = m_device.KeyList();
    return m_key >= 0 && m_key < static_cast<int>(keys.size()) ? CodeOf(keys[m_key].current)
                                                               : KeyCode{};
}

void CKeySetControlUI::ShowKey(int key) {
    if (!m_root) return;
    const std::vector<profile::KeyAssignmentPair>& keys = m_device.KeyList();
    // Any index outside the key list means no key: the name is empty and the controls are
    // disabled.
    m_key = key >= 0 && key < static_cast<int>(keys.size()) ? key : -1;
    QString name;
    if (m_key >= 0 && m_device.Kind() == hid::DeviceKind::Mouse) {
        // A mouse key is named from the mouse key table; a key beyond kMouseKeyCount gets no name.
        if (m_key < static_cast<int>(kMouseKeyCount)) {
            const char* id = MouseKeys()[m_key].languageKey;
            name = Text(id, id);
        }
    } else if (m_key >= 0) {
        // A keyboard key is named from its default code: a key usage in value2 when it is not 0,
        // otherwise the modifier in value1; when there is no matching row, its position name from
        // the key list is used.
        const KeyCode defaults = DefaultCode();
        const RecordKey* row = defaults.Type() != KeyFunctionType::KeyboardKey ? nullptr
                               : defaults.value2 != 0
                                   ? FindRecordKeyOfEvent(kMacroKeyType, defaults.value2)
                                   : FindRecordKeyOfEvent(kMacroModifierType, defaults.value1);
        name = row ? Text(row->languageKey, QString(row->languageKey).mid(13))
                   : QString::fromStdString(PositionName(keys, m_key));
    }
    if (auto* label = Find<QLabel>("keyset_key_name")) label->setText(name);
    for (const char* part :
         {"function_switch_tablayout", "keyset_function_combo", "keyset_buttons"}) {
        if (auto* control = Find<QWidget>(part)) control->setEnabled(m_key >= 0);
    }
    ShowCode(CurrentCode());
}

void CKeySetControlUI::ShowPage(KeyPage page) {
    if (auto* pages = Find<QStackedWidget>("function_switch_tablayout")) {
        // The stacked widget's page index is the page number itself, while the function combo row
        // is found through its item data and becomes -1 for a page the device does not offer.
        pages->setCurrentIndex(static_cast<int>(page));
    }
    if (m_functions) {
        const QSignalBlocker block(m_functions);
        m_functions->setCurrentIndex(m_functions->findData(static_cast<int>(page)));
    }
}

void CKeySetControlUI::ShowCode(KeyCode code) {
    // m_shown lets Notify tell whether a newly chosen page belongs to the shown key.
    m_shown = code;
    ShowState(PageOfCode(code, DefaultCode(), MacroCount()));
}

void CKeySetControlUI::ShowState(const KeyPageState& state) {
    const auto setCombo = [this](const char* name, int index) {
        if (auto* combo = Find<QComboBox>(name)) {
            const QSignalBlocker block(combo);
            // An option past the combo's end clears its selection.
            combo->setCurrentIndex(index < combo->count() ? index : -1);
        }
    };
    const auto setEdit = [this](const char* name, int value) {
        if (auto* edit = Find<QLineEdit>(name)) {
            const QSignalBlocker block(edit);
            edit->setText(QString::number(value));
        }
    };
    // Only the controls of the state's page are written; the other pages keep whatever they showed
    // before.
    if (const char* combo = OptionCombo(state.page)) setCombo(combo, state.option);
    if (state.page == KeyPage::Swing || state.page == KeyPage::Wheel) {
        const MotionControls& controls = state.page == KeyPage::Swing ? kSwing : kWheel;
        setCombo(controls.direction, state.direction);
        setEdit(controls.delay, state.delay);
        setEdit(controls.speed, state.speed);
        setEdit(controls.count, state.count);
    }
    if (state.page == KeyPage::Fire) {
        setEdit("keyset_mousefire_interval_edit", state.interval);
        setEdit("keyset_mousefire_num_edit", state.count);
    }
    if (state.page == KeyPage::KeyboardKey) {
        // The captured key lives in members, because the capture edit holds only its name; the
        // boxes are set while blocked so that the toggle handler does not run.
        m_usage = state.usage;
        m_modifierBox = state.modifierBox;
        for (int n = 1; n <= kModifierBoxes; ++n) {
            if (auto* box = Find<QAbstractButton>(kModifierBox + QString::number(n))) {
                const QSignalBlocker block(box);
                box->setChecked(n == state.modifierBox);
            }
        }
        ShowCapturedKey();
    }
    if (state.page == KeyPage::Macro) {
        setCombo("keyset_macro_combo", state.macro);
        setCombo("keyset_macro_over_combo", state.playMode);
        setEdit("keyset_macro_cycle_edit", state.repeat);
        if (auto* cycle = Find<QWidget>("keyset_macro_cycle_layout")) {
            cycle->setVisible(state.playMode == kMacroRepeatEntry);
        }
    }
    ShowPage(state.page);
}

KeyPageState CKeySetControlUI::ReadState() const {
    const auto combo = [this](const char* name) {
        const auto* control = Find<QComboBox>(name);
        // A missing combo reads as -1, the same as no selection.
        return control ? control->currentIndex() : -1;
    };
    // Text that is no number reads as 0.
    const auto number = [this](const char* name) {
        const auto* edit = Find<QLineEdit>(name);
        return edit ? edit->text().toInt() : 0;
    };
    KeyPageState state;
    state.page =
        m_functions ? static_cast<KeyPage>(m_functions->currentData().toInt()) : KeyPage::Default;
    if (const char* name = OptionCombo(state.page)) state.option = combo(name);
    if (state.page == KeyPage::Swing || state.page == KeyPage::Wheel) {
        const MotionControls& controls = state.page == KeyPage::Swing ? kSwing : kWheel;
        // Direction and play mode with nothing selected read as the first entry; option and macro
        // may stay -1.
        state.direction = std::max(combo(controls.direction), 0);
        state.delay = number(controls.delay);
        state.speed = number(controls.speed);
        state.count = number(controls.count);
    }
    if (state.page == KeyPage::Fire) {
        state.interval = number("keyset_mousefire_interval_edit");
        state.count = number("keyset_mousefire_num_edit");
    }
    if (state.page == KeyPage::KeyboardKey) {
        state.modifierBox = m_modifierBox;
        state.usage = m_usage;
    }
    if (state.page == KeyPage::Macro) {
        state.macro = combo("keyset_macro_combo");
        state.playMode = std::max(combo("keyset_macro_over_combo"), 0);
        state.repeat = number("keyset_macro_cycle_edit");
    }
    return state;
}

KeyCode CKeySetControlUI::BuiltCode() const {
    return CodeOfPage(ReadState(), DefaultCode(), MacroCount(), m_shown);
}

void CKeySetControlUI::ShowCapturedKey() {
    auto* edit = Find<QLineEdit>(kCaptureEdit);
    if (!edit) return;
    const RecordKey* key =
        m_usage != 0        ? FindRecordKeyOfEvent(kMacroKeyType, m_usage)
        : m_modifierBox > 0 ? FindRecordKeyOfEvent(kMacroModifierType,
                                                   static_cast<uint8_t>(1 << (m_modifierBox - 1)))
                            : nullptr;
    const QSignalBlocker block(edit);
    if (key) {
        edit->setText(Text(key->languageKey, QString(key->languageKey).mid(13)));
    } else {
        // With no table row, the usage's own name is shown, or nothing when no key was captured.
        edit->setText(m_usage != 0 ? QString::fromUtf8(UsageName(m_usage).data(),
                                                       static_cast<int>(UsageName(m_usage).size()))
                                   : QString());
    }
}

void CKeySetControlUI::OnHookKey(const RecordKey& key, bool down) {
    // Only presses are taken; releases change nothing.
    if (!down) return;
    if (key.modifier != 0) {
        // A modifier alone: its box, and the key it modifies stays.
        const int box = std::countr_zero(key.modifier) + 1;
        if (auto* button = Find<QAbstractButton>(kModifierBox + QString::number(box))) {
            button->setChecked(true);
        }
        m_modifierBox = box;
    } else {
        // A key that is not a modifier replaces the usage, and the chosen modifier stays.
        m_usage = key.usage;
    }
    ShowCapturedKey();
}

void CKeySetControlUI::Apply(KeyCode code) {
    if (m_key < 0) return;
    // The edit works on a copy of the key list, which is then handed back whole through
    // SetKeyList.
    std::vector<profile::KeyAssignmentPair> keys = m_device.KeyList();
    profile::KeyAssignment& current = keys[m_key].current;
    // Computed before the code is overwritten, so replacing a macro key with a plain key still
    // rewrites the macro image.
    const bool macrosInvolved =
        protocol::PlaysMacro(code.type) || protocol::PlaysMacro(CodeOf(current).type);
    current.code[0] = code.type;
    current.code[1] = code.value1;
    current.code[2] = code.value2;
    m_device.SetKeyList(std::move(keys));
    // The profile first: what could not be saved must not reach the device.
    if (!m_device.SaveProfile()) {
        m_context.ShowMessage(Text("profile_not_saved_text", "The profile could not be saved: %1")
                                  .arg(QString::fromStdString(m_device.ProfileSaveFailure())),
                              ButtonMode::Confirm, TextKind::Literal);
        return;
    }
    // The panel shows the new code, and the other panels are refreshed, only after the profile was
    // saved.
    ShowCode(code);
    m_device.RefreshPanels();
    // With the device's main channel closed, the change is kept only in the saved profile.
    if (!m_device.Channel().IsOpen()) return;
    // Macro keys name places in the macro image: the image goes first, and without it the
    // key map would play the wrong macros.
    if (macrosInvolved && !m_device.WriteMacros(m_device.CollectUsedMacros()).Ok()) {
        m_context.ShowMessage("message_text_7", ButtonMode::Confirm);
        return;
    }
    // Any result other than RESULT_OK is shown as a message; the profile keeps the saved change
    // either way.
    if (m_device.WriteCurrentKeyMap() != protocol::RESULT_OK) {
        m_context.ShowMessage("message_text_10", ButtonMode::Confirm);
    }
}

}  // namespace vestra::app
