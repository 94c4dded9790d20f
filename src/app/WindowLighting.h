// SPDX-License-Identifier: GPL-2.0-or-later
// The main window's lighting work outside the device pages: synchronised lighting from the tabs'
// marks and "deng_same_mode", the music lighting styles ("music_setting_btn", "AudioFile.json"),
// and the colour picker of the mouse's DPI stage swatches.
#pragma once

#include <QObject>
#include <filesystem>
#include <functional>

#include "app/windows/WindowContext.h"
#include "profile/AudioStyles.h"

namespace vestra::model {
class DeviceManager;
}
namespace vestra::ui {
struct Notification;
}

namespace vestra::app {

class DeviceStrip;

class WindowLighting : public QObject {
    Q_OBJECT
public:
    // The manager and strip must outlive this; context and dpi are asked at each use.
    WindowLighting(QWidget& owner, model::DeviceManager& manager, DeviceStrip& strip,
                   std::function<WindowContext()> context, std::function<int()> dpi);

    // Reads the styles: the per-user file, or the shipped copy (see AudioStyles::Load).
    void LoadStyles(const std::filesystem::path& file, const std::filesystem::path& shipped);
    const profile::AudioStyles& Styles() const { return m_styles; }

    // Takes the window's notifications that are its own; true when it did.
    bool Notify(const ui::Notification& notification);

    // Synchronised lighting is offered only while more than one tab is visible.
    void SetSyncOffered(bool offered);
    // The devices whose visible tabs are marked take part, when there are two or more of them.
    void ApplySyncMarks();
    // Every lighting panel says so while the built-in audio capture has no sound server.
    void SetAudioCaptureUnavailable(bool unavailable);
    // Raises AudioStyleColour for the selected style.
    void AnnounceStyle();

signals:
    // The selected style's colour (levels 0-9), at start-up and whenever the styles are saved.
    void AudioStyleColour(uint8_t red, uint8_t green, uint8_t blue);

private:
    void StartSameMode();
    void EditStyles();
    void PickStageColour(int stage);

    QWidget& m_owner;
    model::DeviceManager& m_manager;
    DeviceStrip& m_strip;
    std::function<WindowContext()> m_context;
    std::function<int()> m_dpi;
    profile::AudioStyles m_styles;
    std::filesystem::path m_stylesFile;
    std::filesystem::path m_stylesShipped;
};

}  // namespace vestra::app
