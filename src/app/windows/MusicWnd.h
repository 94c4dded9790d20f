// SPDX-License-Identifier: GPL-2.0-or-later
// The music lighting style window: four named colour styles (red, green and blue levels 0-9)
// and which one the audio lighting uses.
#pragma once

#include <optional>

#include "app/windows/WindowContext.h"
#include "profile/AudioStyles.h"
#include "ui/WindowBase.h"

namespace vestra::app {

class MusicWnd : public ui::WindowBase {
    Q_OBJECT
public:
    static constexpr char kLayoutId[] = "music.xml";
    static constexpr int kResultOk = 1;
    static constexpr int kResultClosed = 0;

    explicit MusicWnd(QWidget* owner = nullptr);
    ~MusicWnd() override;

    // Builds the layout and shows styles; false when the layout cannot be built.
    bool Prepare(const WindowContext& context, const profile::AudioStyles& styles, int dpi);
    // The styles as edited; the selected one is the first checked style option.
    profile::AudioStyles Styles() const;

    // Runs the window modally over owner; the edited styles on OK, none when it was closed or
    // when a style window is open already.
    static std::optional<profile::AudioStyles> Edit(const WindowContext& context, QWidget* owner,
                                                    int dpi, const profile::AudioStyles& styles);
    static bool IsOpen();

protected:
    void Notify(const ui::Notification& notification) override;

private:
    int CheckedStyle() const;
    void ShowLevels(int style);

    profile::AudioStyles m_styles;
};

}  // namespace vestra::app
