// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/WindowLighting.h"

#include <QAbstractButton>
#include <QColor>

#include "app/DeviceStrip.h"
#include "app/pages/CDeviceOptionUI.h"
#include "app/pages/CLightControlUI.h"
#include "app/pages/DevicePage.h"
#include "app/windows/CColorSelectWnd.h"
#include "app/windows/MusicWnd.h"
#include "device/model/CHalvorinMouseDevice.h"
#include "device/model/DeviceManager.h"
#include "platform/DebugLog.h"
#include "ui/IndexedName.h"
#include "ui/Notification.h"

namespace vestra::app {

// Only keeps the references and the two callbacks; nothing is read or shown until LoadStyles or a
// notification arrives.
WindowLighting::WindowLighting(QWidget& owner, model::DeviceManager& manager, DeviceStrip& strip,
                               std::function<WindowContext()> context, std::function<int()> dpi)
    : m_owner(owner),
      m_manager(manager),
      m_strip(strip),
      m_context(std::move(context)),
      m_dpi(std::move(dpi)) {}

// Both paths are kept because EditStyles saves to file and then reloads from the same pair.
void WindowLighting::LoadStyles(const std::filesystem::path& file,
                                const std::filesystem::path& shipped) {
    m_stylesFile = file;
    m_stylesShipped = shipped;
    // Replaces whatever styles were held before, so calling this again starts from the files.
    m_styles = profile::AudioStyles::Load(file, shipped);
}

// Only raises the signal; the colour is that of whichever style AudioStyles marks as selected.
void WindowLighting::AnnounceStyle() {
    const profile::AudioStyle& style = m_styles.Selected();
    emit AudioStyleColour(style.red, style.green, style.blue);
}

// Routes by the sender's object name. A notification without a sender is never taken, so the
// window's other handlers still see it.
bool WindowLighting::Notify(const ui::Notification& notification) {
    if (!notification.sender) return false;
    const QString name = notification.sender->objectName();
    // The synchro checkbox is the only control taken on a selection change; every other control
    // below must send a click.
    if (notification.type == ui::NotifyType::SelectChanged && name == "synchro_device_select") {
        ApplySyncMarks();
        return true;
    }
    if (notification.type != ui::NotifyType::Click) return false;
    if (name == "deng_same_mode") {
        StartSameMode();
        return true;
    }
    if (name == "music_setting_btn") {
        EditStyles();
        return true;
    }
    // A swatch name splits into the prefix "DPI_color_option_" and an index, and that index is the
    // DPI stage whose colour is picked.
    if (const std::optional<ui::IndexedName> swatch = ui::SplitIndexedName(name.toStdString());
        swatch && swatch->prefix == "DPI_color_option_") {
        PickStageColour(swatch->index);
        return true;
    }
    return false;
}

// Pages without a lighting panel are skipped.
void WindowLighting::SetSyncOffered(bool offered) {
    for (int i = 0; i < m_strip.Count(); ++i) {
        if (auto* light = m_strip.At(i).page->FindPanel<CLightControlUI>())
            light->SetSyncOffered(offered);
    }
    // Withdrawing the offer also takes every device the manager lists out of the sync group, not
    // only those on the strip.
    if (!offered) {
        for (model::CHalvorinUSBDevice* device : m_manager.Devices())
            m_manager.SetSyncMember(*device, false);
    }
}

void WindowLighting::SetAudioCaptureUnavailable(bool unavailable) {
    for (int i = 0; i < m_strip.Count(); ++i) {
        if (auto* light = m_strip.At(i).page->FindPanel<CLightControlUI>())
            light->SetAudioCaptureUnavailable(unavailable);
    }
}

// Works in two passes: first it counts the shown, marked tabs, then it decides each device's
// membership from that count. For example, with two shown and marked tabs both devices join;
// unmark one and the count drops to 1, so the other leaves too.
void WindowLighting::ApplySyncMarks() {
    int marked = 0;
    for (int i = 0; i < m_strip.Count(); ++i) {
        const CDeviceOptionUI* tab = m_strip.At(i).tab;
        if (tab->IsShown() && tab->IsSynchro()) ++marked;
    }
    // One device alone has nothing to keep in step with.
    for (int i = 0; i < m_strip.Count(); ++i) {
        const DeviceStrip::Entry& entry = m_strip.At(i);
        const bool member = marked > 1 && entry.tab->IsShown() && entry.tab->IsSynchro();
        // The manager is only told about devices whose membership actually changes.
        if (member != m_manager.IsSyncMember(*entry.device))
            m_manager.SetSyncMember(*entry.device, member);
    }
}

// Does nothing when no tab is current (index -1), when the page has no lighting panel or when the
// panel gives no settings; the manager's sync settings then stay as they were.
void WindowLighting::StartSameMode() {
    const int current = m_strip.CurrentIndex();
    if (current < 0) return;
    const DeviceStrip::Entry& entry = m_strip.At(current);
    auto* light = entry.page->FindPanel<CLightControlUI>();
    const std::optional<SyncLightSettings> settings = light ? light->SyncSettings() : std::nullopt;
    if (!settings) return;
    // The settings are handed to the manager before any membership changes below.
    m_manager.Sync().SetSettings(*settings);
    // The device whose panel set the effect takes part; the marks raise ApplySyncMarks.
    if (!entry.tab->IsSynchro()) {
        entry.tab->SetSynchro(true);
    } else {
        // The tab is already marked, so checking it would change nothing; the marks are applied
        // here directly.
        ApplySyncMarks();
    }
}

// When the editor gives no result, the held styles stay untouched.
void WindowLighting::EditStyles() {
    const std::optional<profile::AudioStyles> edited =
        MusicWnd::Edit(m_context(), &m_owner, m_dpi(), m_styles);
    if (!edited) return;
    m_styles = *edited;
    // A failed save is only logged. The reload below then gives whatever Load finds in the file or
    // the shipped copy, which may not be the edited styles.
    if (!m_styles.Save(m_stylesFile)) DebugLog::Write("AudioFile.json not written");
    m_styles = profile::AudioStyles::Load(m_stylesFile, m_stylesShipped);
    // The colour is announced from the reloaded styles, after the save.
    AnnounceStyle();
}

// Acts only on a mouse and on a stage inside its list; anything else returns without opening the
// picker.
void WindowLighting::PickStageColour(int stage) {
    model::CHalvorinUSBDevice* device = m_strip.CurrentDevice();
    model::CHalvorinMouseDevice* mouse = device ? device->AsMouse() : nullptr;
    if (!mouse || stage < 0 || stage >= static_cast<int>(mouse->Stages().size())) return;
    const profile::DpiStage old = mouse->Stages()[stage];
    // Packs the stage colour as opaque ARGB for the picker; for example, red 255, green 128, blue
    // 0 gives 0xFFFF8000.
    const uint32_t start =
        0xFF000000u | uint32_t{old.colorRed} << 16 | uint32_t{old.colorGreen} << 8 | old.colorBlue;
    const std::optional<PickedColour> picked = CColorSelectWnd::Pick(
        m_context(), &m_owner, m_dpi(), start, MultiColourChoice::Hidden, false);
    if (!picked) return;
    const QColor colour = QColor::fromRgb(picked->colour);
    mouse->SetStageColour(stage, static_cast<uint8_t>(colour.red()),
                          static_cast<uint8_t>(colour.green()),
                          static_cast<uint8_t>(colour.blue()));
    // The stage is stored first, and then the device's panels are refreshed so that they show the
    // new colour.
    mouse->RefreshPanels();
}

}  // namespace vestra::app
