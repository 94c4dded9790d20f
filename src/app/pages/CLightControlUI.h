// SPDX-License-Identifier: GPL-2.0-or-later
// The lighting panel of a device page: mode, brightness, speed, direction, colour, custom key
// colours, light area and audio lighting, shown from the device's light state and applied to
// the device (stored in its profile, then written) as the user changes them.
#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

#include "app/pages/LightPanelGroups.h"
#include "app/pages/PagePanel.h"
#include "lighting/SyncLighting.h"
#include "profile/ProfileRecords.h"

namespace vestra::model {
class CHalvorinUSBDevice;
}

namespace vestra::ui {
class CColorPaletteUI;
}

namespace vestra::app {

class DevicePage;

class CLightControlUI : public PagePanel {
public:
    static constexpr char kLayoutId[] = "XML/CustomControlXML/LightControl.xml";
    static constexpr int kPresetSwatches = 8;
    static constexpr int kCustomGroups = 4;
    static constexpr int kAudioModes = 7;
    // A palette drag raises a colour on every move; the device gets the colour it rests on.
    static constexpr int kTimerPaletteWrite = 1101;
    static constexpr int kTimerAudioPaletteWrite = 1102;
    static constexpr int kPaletteWriteDelayMs = 150;

    // Builds the panel into placeholder; Error() says why when the layout cannot be built (the
    // panel then takes no notifications). The page holds the picture whose keys the custom
    // colours go to, and reports save failures to the window.
    CLightControlUI(DevicePage& page, QWidget* placeholder, PanelContext context);

    QString Error() const { return m_error; }

    bool Notify(const ui::Notification& notification) override;
    void Refresh() override;

    // The controls from a light state and back; the groups follow the mode.
    void ShowLightInfo(const profile::LightInfoRecord& light);
    profile::LightInfoRecord ReadLightInfo() const;
    void ShowAudioLightInfo(const profile::AudioLightRecord& audio);
    profile::AudioLightRecord ReadAudioLightInfo() const;

    // Whether the window offers synchronised lighting (more than one device tab shown).
    void SetSyncOffered(bool offered);
    // The synchronised lighting the panel's settings stand for; none when the mode has no
    // synchronised counterpart.
    std::optional<SyncLightSettings> SyncSettings() const;
    // Without a sound server the audio modes stay dark; the panel says why.
    void SetAudioCaptureUnavailable(bool unavailable);

private:
    QWidget* Control(const char* name) const;
    template <typename T>
    T* Find(const QString& name) const;
    bool Owns(const QWidget* control) const;
    void FillLists();
    void UpdateGroups(int mode);
    void ShowColour(uint32_t rgb, const char* editPrefix, ui::CColorPaletteUI* palette);
    uint32_t EditColour(const char* editPrefix) const;
    void ShowAudioColourBeingEdited();
    void ShowSwatchColours(const QString& prefix);

    // Store in the profile, then write; a profile that cannot be saved keeps the change from the
    // device and the window says so.
    void ApplyLight(const profile::LightInfoRecord& light);
    void ApplyColour(uint32_t rgb);
    void ApplyAudio(const profile::AudioLightRecord& audio);
    void ApplyAudioColour(uint32_t rgb);
    void PickColour(bool audio);
    // Custom colours of the keys selected on the picture (or all keys) in the custom mode.
    void ColourKeys(bool selectedOnly, std::optional<uint32_t> colour);

    bool OnClick(const QString& name);

    DevicePage& m_page;
    model::CHalvorinUSBDevice& m_device;
    PanelContext m_context;
    QString m_error;
    QPointer<QWidget> m_root;
    ui::CColorPaletteUI* m_palette = nullptr;
    ui::CColorPaletteUI* m_audioPalette = nullptr;
    bool m_syncOffered = false;
    bool m_audioUnavailable = false;
};

}  // namespace vestra::app
