// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/CLightControlUI.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <algorithm>
#include <cstring>

#include "app/pages/DevicePage.h"
#include "app/windows/CColorSelectWnd.h"
#include "device/model/CHalvorinKeyboardDevice.h"
#include "device/model/CHalvorinUSBDevice.h"
#include "platform/DebugLog.h"
#include "ui/LayoutLoader.h"
#include "ui/controls/CColorPaletteUI.h"
#include "ui/controls/CDeviceKeyButtonUI.h"

namespace vestra::app {
namespace {

// Colours here are packed as 0xAARRGGBB, and this constant sets only the alpha byte. Rgb32 always
// sets that byte, so Rgb32(0x12, 0x34, 0x56) gives 0xFF123456.
constexpr uint32_t kOpaque = 0xFF000000u;

uint32_t Rgb32(uint8_t red, uint8_t green, uint8_t blue) {
    return kOpaque | uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
}

// Each component reader shifts its byte down and lets the cast drop the higher bits, so these work
// the same on colours with or without the alpha byte.
uint8_t RedOf(uint32_t colour) {
    return static_cast<uint8_t>(colour >> 16);
}
uint8_t GreenOf(uint32_t colour) {
    return static_cast<uint8_t>(colour >> 8);
}
uint8_t BlueOf(uint32_t colour) {
    return static_cast<uint8_t>(colour);
}

// The two texts of the direction checks ("deng_FXL_check" first) for a label set.
std::pair<const char*, const char*> DirectionTextIds(DirectionLabels labels) {
    // RightLeft breaks out to the final return, which also serves any value not named in the
    // switch.
    switch (labels) {
        case DirectionLabels::Clockwise:
            return {"light_set_clockwise_text", "light_set_anticlockwise_text"};
        case DirectionLabels::UpDown:
            return {"light_set_up_to_down_text", "light_set_down_to_up_text"};
        case DirectionLabels::InsideOutside:
            return {"light_set_inside_to_outside_text", "light_set_outside_to_inside_text"};
        case DirectionLabels::RightLeft:
            break;
    }
    return {"light_set_right_to_left_text", "light_set_left_to_right_text"};
}

// The keyboard's picture raises "click_select_end" when a band selection ends.
constexpr char kKeyboardPicture[] = "device_key_light";
// Used for the colour picker when the panel context has no dpi callback.
constexpr int kDefaultDpi = 96;

}  // namespace

// On failure the constructor returns early and leaves the reason in m_error. The layout loader
// writes its own failures to m_error too, and a null root there stops the rest of the setup.
CLightControlUI::CLightControlUI(DevicePage& page, QWidget* placeholder, PanelContext context)
    : m_page(page), m_device(page.Device()), m_context(std::move(context)) {
    if (!placeholder || !m_context.window.resources) {
        m_error = "no placeholder for the lighting panel";
        return;
    }
    m_root = ui::LoadLayoutInto(placeholder, *m_context.window.resources, kLayoutId, m_error);
    if (!m_root) return;
    // Either palette may be absent from the layout. Every later use checks the pointer first, or
    // passes it to ShowColour, which tests it.
    m_palette = Find<ui::CColorPaletteUI>("deng_Color_Pallet");
    m_audioPalette = Find<ui::CColorPaletteUI>("deng_audioColor_Pallet");
    // Each preset swatch carries its colour in its "bkcolor" property. Here it is painted as the
    // swatch's background so the button shows the colour it applies.
    ShowSwatchColours("color_option_");
    ShowSwatchColours("audiocolor_option_");
    // Audio visualisations and the light area are keyboard features.
    if (m_device.Kind() != hid::DeviceKind::Keyboard) {
        for (const char* name : {"light_combo_AudiomodeSelectLayout", "lightcustom_layout",
                                 "light_combo_ZZCCmodeSelectLayout"}) {
            if (QWidget* group = Control(name)) group->hide();
        }
    }
}

// Converts a Latin-1 literal name and looks up any widget under the root by that name.
QWidget* CLightControlUI::Control(const char* name) const {
    return Find<QWidget>(QString::fromLatin1(name));
}

template <typename T>
T* CLightControlUI::Find(const QString& name) const {
    // findChild searches all descendants of the root and returns the first match of both type and
    // name. Without a root nothing is found, and callers treat that as a missing control.
    return m_root ? m_root->findChild<T*>(name) : nullptr;
}

// isAncestorOf counts the root itself and walks parents only up to a top-level window. A control
// in a separate window therefore does not count as the panel's own.
bool CLightControlUI::Owns(const QWidget* control) const {
    return m_root && control && m_root->isAncestorOf(control);
}

void CLightControlUI::ShowSwatchColours(const QString& prefix) {
    // Swatches missing from the layout are skipped, so the layout may hold fewer than
    // kPresetSwatches of a kind.
    for (int n = 0; n < kPresetSwatches; ++n) {
        QWidget* swatch = Find<QWidget>(prefix + QString::number(n));
        if (!swatch) continue;
        const QColor colour(swatch->property("bkcolor").toString());
        swatch->setStyleSheet(QString("background-color: %1;").arg(colour.name()));
    }
}

// --- Showing the device's state. ---

void CLightControlUI::Refresh() {
    // The lists are filled before the records are shown, because ShowLightInfo selects combo items
    // by index and needs them to exist.
    if (!m_root) return;
    FillLists();
    ShowLightInfo(m_device.LightInfo());
    ShowAudioLightInfo(m_device.AudioLightInfo());
}

void CLightControlUI::FillLists() {
    if (auto* modes = Find<QComboBox>("light_combo_modeSelect")) {
        // Signals are blocked while the combo is cleared and refilled, so rebuilding it does not
        // emit selection changes.
        const QSignalBlocker block(modes);
        modes->clear();
        const std::vector<std::string>& names = m_device.Modes().Names();
        const std::vector<bool>& visible = m_device.Modes().Visible();
        for (const std::string& name : names) modes->addItem(QString::fromStdString(name));
        // Hidden modes keep their place, so an item's index stays the mode index.
        if (auto* view = qobject_cast<QListView*>(modes->view())) {
            // Visible may be shorter than the name list. Rows past its end stay shown: with three
            // names and two flags {true, false}, row 1 is hidden and row 2 is shown.
            for (size_t i = 0; i < names.size(); ++i) {
                view->setRowHidden(static_cast<int>(i), i < visible.size() && !visible[i]);
            }
        }
    }
    if (auto* groups = Find<QComboBox>("light_combo_custommodeSelect")) {
        const QSignalBlocker block(groups);
        groups->clear();
        // Items are numbered from 1 for the user while the combo index, which becomes customGroup,
        // starts at 0. Item 0 reads "Set 1".
        const QString text = m_context.window.Text("light_custom_group_item_text", "Set %1");
        for (int n = 1; n <= kCustomGroups; ++n) groups->addItem(text.arg(n));
    }
    if (auto* areas = Find<QComboBox>("light_combo_ZZCCmodeSelect")) {
        const QSignalBlocker block(areas);
        areas->clear();
        for (const std::string& name : m_device.Modes().AreaNames())
            areas->addItem(QString::fromStdString(name));
    }
    if (auto* audio = Find<QComboBox>("light_combo_audiomodeSelect")) {
        const QSignalBlocker block(audio);
        audio->clear();
        // Text ids count from 0 and the fallback names count from 1, so audio mode 0 falls back to
        // "Visualisation 1".
        for (int n = 0; n < kAudioModes; ++n) {
            const QString id = QString("audio_mode_%1_text").arg(n);
            audio->addItem(m_context.window.Text(id, QString("Visualisation %1").arg(n + 1)));
        }
    }
    for (const char* name : {"deng_light_slider", "deng_speed_slider"}) {
        if (auto* slider = Find<QAbstractSlider>(name)) {
            const QSignalBlocker block(slider);
            // Both sliders get the same range before ShowLightInfo sets their values, so stored
            // levels up to kMaxLevel are not cut to an older range.
            slider->setRange(0, model::ModeTable::kMaxLevel);
        }
    }
}

void CLightControlUI::ShowLightInfo(const profile::LightInfoRecord& light) {
    if (auto* modes = Find<QComboBox>("light_combo_modeSelect")) {
        const QSignalBlocker block(modes);
        // A mode with no item clears the selection. ReadLightInfo then keeps the stored mode,
        // because it ignores an index below 0.
        modes->setCurrentIndex(light.mode < modes->count() ? light.mode : -1);
    }
    const auto setSlider = [this](const char* name, int value) {
        if (auto* slider = Find<QAbstractSlider>(name)) {
            const QSignalBlocker block(slider);
            slider->setValue(value);
        }
    };
    setSlider("deng_light_slider", light.brightness);
    setSlider("deng_speed_slider", light.speed);
    ShowColour(Rgb32(light.red, light.green, light.blue), "deng_edit_", m_palette);
    const auto setChecked = [this](const char* name, bool checked) {
        if (auto* button = Find<QAbstractButton>(name)) {
            const QSignalBlocker block(button);
            button->setChecked(checked);
        }
    };
    setChecked("deng_7color_check", light.multiColor != 0);
    // The two direction checks are set as opposites, so exactly one is checked for any direction
    // value.
    setChecked("deng_FXL_check", light.direction != 0);
    setChecked("deng_FXR_check", light.direction == 0);
    if (auto* groups = Find<QComboBox>("light_combo_custommodeSelect")) {
        const QSignalBlocker block(groups);
        // An out-of-range custom group falls back to the first set, while the mode and area combos
        // are cleared instead.
        groups->setCurrentIndex(light.customGroup < groups->count() ? light.customGroup : 0);
    }
    if (auto* areas = Find<QComboBox>("light_combo_ZZCCmodeSelect")) {
        const QSignalBlocker block(areas);
        areas->setCurrentIndex(light.zzccLedMode < areas->count() ? light.zzccLedMode : -1);
    }
    // The groups follow the record's mode, even when the mode combo could not select it.
    UpdateGroups(light.mode);
}

profile::LightInfoRecord CLightControlUI::ReadLightInfo() const {
    // Reading starts from the device's stored record. Fields without a control, and fields whose
    // control is missing, keep their stored values.
    profile::LightInfoRecord light = m_device.LightInfo();
    if (auto* modes = Find<QComboBox>("light_combo_modeSelect");
        modes && modes->currentIndex() >= 0)
        light.mode = static_cast<uint8_t>(modes->currentIndex());
    if (auto* slider = Find<QAbstractSlider>("deng_light_slider"))
        light.brightness = static_cast<uint8_t>(slider->value());
    if (auto* slider = Find<QAbstractSlider>("deng_speed_slider"))
        light.speed = static_cast<uint8_t>(slider->value());
    // The colour is always taken from the edits, so a missing edit writes 0 into its component.
    const uint32_t colour = EditColour("deng_edit_");
    light.red = RedOf(colour);
    light.green = GreenOf(colour);
    light.blue = BlueOf(colour);
    if (auto* multi = Find<QAbstractButton>("deng_7color_check"))
        light.multiColor = multi->isChecked() ? 1 : 0;
    // Only the left check is read; the right check is treated as its opposite.
    if (auto* forward = Find<QAbstractButton>("deng_FXL_check"))
        light.direction = forward->isChecked() ? 1 : 0;
    if (auto* groups = Find<QComboBox>("light_combo_custommodeSelect");
        groups && groups->currentIndex() >= 0)
        light.customGroup = static_cast<uint8_t>(groups->currentIndex());
    if (auto* areas = Find<QComboBox>("light_combo_ZZCCmodeSelect");
        areas && areas->currentIndex() >= 0)
        light.zzccLedMode = static_cast<uint8_t>(areas->currentIndex());
    return light;
}

void CLightControlUI::ShowAudioLightInfo(const profile::AudioLightRecord& audio) {
    auto* mode = Find<QComboBox>("light_combo_audiomodeSelect");
    auto* multi = Find<QAbstractButton>("deng_7audiocolor_check");
    auto* back = Find<QAbstractButton>("audio_BkColor_check");
    auto* fore = Find<QAbstractButton>("audio_FgColor_check");
    // All four controls are needed. If any is missing, the function logs and leaves every control
    // unchanged.
    if (!mode || !multi || !back || !fore) {
        DebugLog::Write("SetAudioLightInfo control is NULL");
        return;
    }
    {
        const QSignalBlocker blockMode(mode);
        const QSignalBlocker blockMulti(multi);
        const QSignalBlocker blockBack(back);
        const QSignalBlocker blockFore(fore);
        // An audio mode without an item selects mode 0.
        mode->setCurrentIndex(audio.audioMode < mode->count() ? audio.audioMode : 0);
        multi->setChecked(audio.sevenColors != 0);
        fore->setChecked(audio.colorTypeFlags != 0);
        back->setChecked(audio.colorTypeFlags == 0);
    }
    // This runs after the blockers close. It reads colours from the device's stored record, not
    // from audio, so the device must already hold the record being shown, as ApplyAudio ensures
    // before showing its rollback.
    ShowAudioColourBeingEdited();
}

profile::AudioLightRecord CLightControlUI::ReadAudioLightInfo() const {
    profile::AudioLightRecord audio = m_device.AudioLightInfo();
    auto* mode = Find<QComboBox>("light_combo_audiomodeSelect");
    auto* multi = Find<QAbstractButton>("deng_7audiocolor_check");
    auto* fore = Find<QAbstractButton>("audio_FgColor_check");
    if (!mode || !multi || !fore) {
        DebugLog::Write("GetAudioLightInfo control is NULL");
        return audio;
    }
    // With no selection the index is -1, which is raised to mode 0.
    audio.audioMode = static_cast<uint8_t>(std::max(0, mode->currentIndex()));
    audio.sevenColors = multi->isChecked() ? 1 : 0;
    // Only the foreground check decides the colour type; the background check is taken as its
    // opposite. The colour components are not read here, and ApplyAudioColour fills them.
    audio.colorTypeFlags = fore->isChecked() ? 1 : 0;
    return audio;
}

void CLightControlUI::ShowAudioColourBeingEdited() {
    const profile::AudioLightRecord audio = m_device.AudioLightInfo();
    auto* fore = Find<QAbstractButton>("audio_FgColor_check");
    if (!fore) {
        DebugLog::Write("GetLightAudioColor control is NULL");
        return;
    }
    // The edits show the colour of whichever layer the foreground check selects: foreground when
    // checked, background otherwise.
    const uint32_t colour = fore->isChecked()
                                ? Rgb32(audio.foreRed, audio.foreGreen, audio.foreBlue)
                                : Rgb32(audio.backRed, audio.backGreen, audio.backBlue);
    ShowColour(colour, "deng_audioedit_", m_audioPalette);
}

void CLightControlUI::ShowColour(uint32_t rgb, const char* editPrefix,
                                 ui::CColorPaletteUI* palette) {
    // The edits get the three components of rgb in decimal. Any alpha byte in rgb is ignored.
    const int components[] = {RedOf(rgb), GreenOf(rgb), BlueOf(rgb)};
    const char* suffixes[] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) {
        if (auto* edit = Find<QLineEdit>(QString(editPrefix) + suffixes[i])) {
            const QSignalBlocker block(edit);
            edit->setText(QString::number(components[i]));
        }
    }
    // The palette always gets an opaque colour. Callers pass null to update the edits without
    // telling a palette its own colour back.
    if (palette) palette->SetSelectColor(kOpaque | rgb);
}

uint32_t CLightControlUI::EditColour(const char* editPrefix) const {
    // Starts opaque and ORs in red at bit 16, green at 8 and blue at 0. Edits reading "300", "abc"
    // and "16" give 0xFFFF0010, since 300 is clamped to 255.
    uint32_t colour = kOpaque;
    const char* suffixes[] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) {
        const auto* edit = Find<QLineEdit>(QString(editPrefix) + suffixes[i]);
        // Text that is not a number gives 0.
        const int value = edit ? std::clamp(edit->text().toInt(), 0, 255) : 0;
        colour |= uint32_t(value) << (16 - 8 * i);
    }
    return colour;
}

void CLightControlUI::UpdateGroups(int mode) {
    // The visible groups depend on the device kind and the given mode. The colour tab page and the
    // direction label set come from the same lookup.
    const LightGroups groups = LightGroupsFor(m_device.Kind(), mode);
    const bool keyboard = m_device.Kind() == hid::DeviceKind::Keyboard;
    const auto show = [this](const char* name, bool shown) {
        if (QWidget* group = Control(name)) group->setVisible(shown);
    };
    show("lighteffect_layout", groups.effect);
    show("deng_color_layout", groups.colour);
    show("colorpallet_layout", groups.palette);
    show("deng_light_layout", groups.brightness);
    show("deng_speed_layout", groups.speed);
    // The custom, area and audio groups appear only on a keyboard, whatever the lookup says.
    show("lightcustom_layout", keyboard && groups.custom);
    show("light_combo_ZZCCmodeSelectLayout", keyboard && groups.area);
    show("light_combo_AudiomodeSelectLayout", keyboard && groups.audio);
    // The sync option needs both the page's offer and a mode that can be synced.
    show("deng_same_mode", m_syncOffered && groups.syncable);
    // These two are switched off rather than hidden, so the panel keeps its shape.
    if (QWidget* direction = Control("deng_fx_layout")) direction->setEnabled(groups.direction);
    if (QWidget* colour = Control("light_color_layout")) colour->setEnabled(groups.colourGroup);
    if (auto* tabs = Find<QStackedWidget>("light_color_tablayout"))
        tabs->setCurrentIndex(std::min(groups.colourPage, tabs->count() - 1));

    const auto [left, right] = DirectionTextIds(groups.labels);
    const std::pair<const char*, const char*> checks[] = {{"deng_FXL_check", left},
                                                          {"deng_FXR_check", right}};
    for (const auto& [name, id] : checks) {
        if (auto* check = Find<QAbstractButton>(name)) {
            // Each check records its text id beside its text. Text is given the id as fallback, so
            // an unknown id shows as itself.
            check->setProperty("textid", id);
            check->setText(m_context.window.Text(id, id));
        }
    }
    if (auto* notice = Find<QLabel>("audio_capture_notice")) {
        // The notice appears only on a keyboard whose audio group is shown while capture is
        // unavailable.
        notice->setVisible(keyboard && groups.audio && m_audioUnavailable);
    }
}

// Both setters rerun the group logic with the mode the controls show. That mode falls back to the
// stored one when the combo has no selection.
void CLightControlUI::SetSyncOffered(bool offered) {
    m_syncOffered = offered;
    UpdateGroups(ReadLightInfo().mode);
}

void CLightControlUI::SetAudioCaptureUnavailable(bool unavailable) {
    m_audioUnavailable = unavailable;
    if (auto* notice = Find<QLabel>("audio_capture_notice")) {
        // The notice text is set whether or not capture is unavailable; UpdateGroups alone decides
        // whether it shows.
        notice->setProperty("textid", "audio_capture_unavailable_text");
        notice->setText(m_context.window.Text(
            "audio_capture_unavailable_text",
            "No sound server answers, so the music lighting has nothing to show."));
    }
    UpdateGroups(ReadLightInfo().mode);
}

std::optional<SyncLightSettings> CLightControlUI::SyncSettings() const {
    const profile::LightInfoRecord light = ReadLightInfo();
    // A mode with no sync counterpart for this device kind yields no settings. The other values
    // come from the controls, not from the stored record.
    const std::optional<uint8_t> mode = SyncModeFor(m_device.Kind(), light.mode);
    if (!mode) return std::nullopt;
    SyncLightSettings settings;
    settings.mode = *mode;
    settings.brightness = light.brightness;
    settings.speed = light.speed;
    settings.direction = light.direction;
    settings.multiColor = light.multiColor;
    settings.colour = {light.red, light.green, light.blue};
    return settings;
}

// --- The user's changes. ---

void CLightControlUI::ApplyLight(const profile::LightInfoRecord& light) {
    // The old record is kept so that a failed profile save can be rolled back on both the device
    // and the panel.
    const profile::LightInfoRecord before = m_device.LightInfo();
    m_device.SetLightInfo(light);
    // The groups switch before the save. On failure, ShowLightInfo(before) runs UpdateGroups again
    // with the old mode.
    UpdateGroups(light.mode);
    if (!m_device.SaveProfile()) {
        // The device keeps what it shows, and so does the panel.
        m_device.SetLightInfo(before);
        ShowLightInfo(before);
        m_page.ShowSaveFailure(m_device.ProfileSaveFailure());
        return;
    }
    // The settings go to the device only after the profile has been saved.
    m_device.WriteSettings(0, 0);
    // The page shows the mode's name beside the picture.
    if (light.mode != before.mode) m_page.RefreshLightModeName();
}

// The colour is shown first because ReadLightInfo takes the colour from the edits.
void CLightControlUI::ApplyColour(uint32_t rgb) {
    ShowColour(rgb, "deng_edit_", m_palette);
    ApplyLight(ReadLightInfo());
}

void CLightControlUI::ApplyAudio(const profile::AudioLightRecord& audio) {
    // Same save-or-rollback pattern as ApplyLight, but no WriteSettings call follows here.
    const profile::AudioLightRecord before = m_device.AudioLightInfo();
    m_device.SetAudioLightInfo(audio);
    if (!m_device.SaveProfile()) {
        m_device.SetAudioLightInfo(before);
        ShowAudioLightInfo(before);
        m_page.ShowSaveFailure(m_device.ProfileSaveFailure());
    }
}

// The edits are updated for display. The colour then goes into the foreground or background fields
// according to the foreground check, read through ReadAudioLightInfo.
void CLightControlUI::ApplyAudioColour(uint32_t rgb) {
    ShowColour(rgb, "deng_audioedit_", m_audioPalette);
    profile::AudioLightRecord audio = ReadAudioLightInfo();
    if (audio.colorTypeFlags) {
        audio.foreRed = RedOf(rgb);
        audio.foreGreen = GreenOf(rgb);
        audio.foreBlue = BlueOf(rgb);
    } else {
        audio.backRed = RedOf(rgb);
        audio.backGreen = GreenOf(rgb);
        audio.backBlue = BlueOf(rgb);
    }
    ApplyAudio(audio);
}

// The picker starts from the colour in the matching edits and is told whether the multi-colour
// check is set. A cancelled pick changes nothing.
void CLightControlUI::PickColour(bool audio) {
    const uint32_t start = EditColour(audio ? "deng_audioedit_" : "deng_edit_");
    auto* multi = Find<QAbstractButton>(audio ? "deng_7audiocolor_check" : "deng_7color_check");
    const std::optional<PickedColour> picked =
        CColorSelectWnd::Pick(m_context.window, m_root ? m_root->window() : nullptr,
                              m_context.dpi ? m_context.dpi() : kDefaultDpi, start,
                              MultiColourChoice::Offered, multi && multi->isChecked());
    if (!picked) return;
    if (multi) {
        const QSignalBlocker block(multi);
        // The check is set quietly. ApplyColour and ApplyAudioColour then read its new state as
        // multiColor or sevenColors.
        multi->setChecked(picked->multiColour);
    }
    if (audio) {
        ApplyAudioColour(picked->colour);
    } else {
        ApplyColour(picked->colour);
        // A picked main colour also paints the keys selected on the picture.
        ColourKeys(true, picked->colour);
    }
}

// Works only on a keyboard whose stored mode is the custom colour mode. ApplyLight has already
// stored any new mode before the callers get here.
void CLightControlUI::ColourKeys(bool selectedOnly, std::optional<uint32_t> colour) {
    model::CHalvorinKeyboardDevice* keyboard = m_device.AsKeyboard();
    if (!keyboard ||
        keyboard->LightInfo().mode != model::CHalvorinKeyboardDevice::kCustomColourMode)
        return;
    std::vector<int> keys;
    // The button index is the key index handed to the keyboard. Null buttons are skipped, and with
    // selectedOnly false every present button is included.
    for (int n = 0; n < m_page.LightButtonCount(); ++n) {
        const ui::CDeviceKeyButtonUI* light = m_page.LightButton(n);
        if (light && (!selectedOnly || light->IsKeySelected())) keys.push_back(n);
    }
    // With no colour given, the colour in the main edits is used. kOpaque as the colour gives
    // components 0, 0, 0.
    const uint32_t rgb = colour.value_or(EditColour("deng_edit_"));
    const int result = keyboard->SetCustomKeyColours(keys, {RedOf(rgb), GreenOf(rgb), BlueOf(rgb)});
    // Only the unsaved-profile result brings up a message.
    if (result == model::CHalvorinUSBDevice::kProfileNotSaved)
        m_page.ShowSaveFailure(keyboard->ProfileSaveFailure());
}

bool CLightControlUI::OnClick(const QString& name) {
    // A swatch click counts as handled even when the swatch or its colour is missing. QColor::rgb
    // gives an opaque 0xAARRGGBB value.
    if (name.startsWith("color_option_") || name.startsWith("audiocolor_option_")) {
        auto* swatch = Find<QWidget>(name);
        const QColor colour(swatch ? swatch->property("bkcolor").toString() : QString());
        if (!colour.isValid()) return true;
        // Only the audio swatch names begin with "audio".
        if (name.startsWith("audio")) {
            ApplyAudioColour(colour.rgb());
        } else {
            ApplyColour(colour.rgb());
            ColourKeys(true, colour.rgb());
        }
    } else if (name == "deng_colordp_btn") {
        PickColour(false);
    } else if (name == "deng_audiocolordp_btn") {
        PickColour(true);
    } else if (name == "default_btn") {
        // The factory record is shown first so that the controls match it, and then it is stored
        // and written like a user change.
        const profile::LightInfoRecord factory = m_device.FactoryLightInfo();
        ShowLightInfo(factory);
        ApplyLight(factory);
    } else if (name == "custom_bright_color_btn") {
        // The bright button paints every key with the edit colour. The off button clears the
        // selected keys and the close button clears every key, both with components 0.
        ColourKeys(false, std::nullopt);
    } else if (name == "custom_off_color_btn") {
        ColourKeys(true, kOpaque);
    } else if (name == "Close_bkColor_btn") {
        ColourKeys(false, kOpaque);
    } else {
        // Unknown names return false so the caller may handle them elsewhere.
        return false;
    }
    return true;
}

bool CLightControlUI::Notify(const ui::Notification& notification) {
    if (!m_root || !notification.sender) return false;
    const QString name = notification.sender->objectName();
    using ui::NotifyType;
    // This test comes before the Owns check, so it works wherever the picture sits in the widget
    // tree.
    if (notification.type == NotifyType::ClickSelectEnd && name == kKeyboardPicture) {
        // The keys just selected on the picture take the panel's colour.
        ColourKeys(true, std::nullopt);
        return false;  // the picture's selection may matter to other panels too
    }
    // ColorChanged below arms this timer, and the palette's colour is written only here when it
    // fires. The timer id arrives in wParam and is killed first, so one arming gives one write.
    if (notification.type == NotifyType::Timer &&
        (notification.sender == m_palette || notification.sender == m_audioPalette)) {
        if (m_context.owner)
            m_context.owner->KillTimer(notification.sender, static_cast<int>(notification.wParam));
        if (notification.sender == m_palette) {
            ApplyLight(ReadLightInfo());
            ColourKeys(true, std::nullopt);
        } else {
            // The audio palette's colour is already in its edits, so it is written from there.
            ApplyAudioColour(EditColour("deng_audioedit_"));
        }
        return true;
    }
    // Every later notification must come from a control under the panel's root.
    if (!Owns(notification.sender)) return false;

    switch (notification.type) {
        case NotifyType::Click:
            return OnClick(name);
        case NotifyType::ItemSelect:
            // The audio combo changes the audio record; any other combo changes the light record.
            if (name == "light_combo_audiomodeSelect") {
                ApplyAudio(ReadAudioLightInfo());
            } else {
                ApplyLight(ReadLightInfo());
            }
            return true;
        case NotifyType::ValueChanged:
            ApplyLight(ReadLightInfo());
            return true;
        case NotifyType::SelectChanged:
            if (name == "deng_FXL_check" || name == "deng_FXR_check") {
                // A direction check writes only when wParam is nonzero.
                if (notification.wParam) ApplyLight(ReadLightInfo());
            } else if (name == "deng_7color_check") {
                ApplyLight(ReadLightInfo());
            } else if (name == "deng_7audiocolor_check") {
                ApplyAudio(ReadAudioLightInfo());
            } else if ((name == "audio_BkColor_check" || name == "audio_FgColor_check") &&
                       notification.wParam) {
                ApplyAudio(ReadAudioLightInfo());
                ShowAudioColourBeingEdited();
            }
            return true;
        case NotifyType::TextChanged:
            // The palette follows the edits as they are typed; the device when editing ends.
            if (name.startsWith("deng_edit_") && m_palette) {
                m_palette->SetSelectColor(EditColour("deng_edit_"));
            } else if (name.startsWith("deng_audioedit_") && m_audioPalette) {
                m_audioPalette->SetSelectColor(EditColour("deng_audioedit_"));
            }
            return true;
        case NotifyType::KillFocus:
            if (name.startsWith("deng_edit_")) {
                const profile::LightInfoRecord shown = m_device.LightInfo();
                // Both sides carry the opaque byte, so the values are equal exactly when the edits
                // match the stored colour. Only a real change writes and paints the selected keys.
                if (EditColour("deng_edit_") != Rgb32(shown.red, shown.green, shown.blue)) {
                    ApplyLight(ReadLightInfo());
                    ColourKeys(true, std::nullopt);
                }
            } else if (name.startsWith("deng_audioedit_")) {
                // The audio edits write on every loss of focus, with no comparison.
                ApplyAudioColour(EditColour("deng_audioedit_"));
            }
            return true;
        case NotifyType::ColorChanged: {
            // The palette's colour arrives in wParam. It is shown in the edits only, with no
            // palette passed, so it is not sent back to the palette.
            const auto colour = static_cast<uint32_t>(notification.wParam);
            const bool audio = notification.sender == m_audioPalette;
            ShowColour(colour, audio ? "deng_audioedit_" : "deng_edit_", nullptr);
            // Without an owner no timer is set, so a palette change is shown but never written.
            if (!m_context.owner) return true;
            m_context.owner->SetTimer(notification.sender,
                                      audio ? kTimerAudioPaletteWrite : kTimerPaletteWrite,
                                      kPaletteWriteDelayMs);
            return true;
        }
        default:
            // Any other notification type is left to other handlers.
            return false;
    }
}

}  // namespace vestra::app
