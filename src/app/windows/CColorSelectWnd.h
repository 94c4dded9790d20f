// SPDX-License-Identifier: GPL-2.0-or-later
// The colour picker: a palette, red/green/blue edits, twenty preset swatches and twenty swatches
// the user collects (kept in the swatch file), and optionally the multi-colour choice.
#pragma once

#include <QPointer>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/windows/WindowContext.h"
#include "profile/ColourSwatches.h"
#include "ui/WindowBase.h"

class QAbstractButton;
class QButtonGroup;

namespace vestra::ui {
class CColorPaletteUI;
}

namespace vestra::app {

enum class MultiColourChoice { Hidden, Offered };

struct PickedColour {
    uint32_t colour = 0xFF000000;  // opaque 0xAARRGGBB
    bool multiColour = false;
};

// Where the swatches are kept: the user's file and the shipped copy read when it is unusable.
struct SwatchFiles {
    std::filesystem::path user;
    std::filesystem::path shipped;
    // The per-user data folder and "DefaultData".
    static SwatchFiles Default();
};

class CColorSelectWnd : public ui::WindowBase {
    Q_OBJECT
public:
    static constexpr char kLayoutId[] = "PalletDialog.xml";
    static constexpr int kResultOk = 1;
    static constexpr int kResultClosed = 0;
    static constexpr int kResultNoPalette = 2;  // OK in a layout without a palette
    static constexpr int kDefaultDpi = 96;
    // A palette drag changes the collected swatch on every move; the file is written once the
    // colour rests.
    static constexpr int kTimerSaveSwatches = 1201;
    static constexpr int kSaveDelayMs = 300;

    explicit CColorSelectWnd(QWidget* owner = nullptr);
    ~CColorSelectWnd() override;

    // Builds the layout, reads the swatches and shows colour; false when the layout cannot be
    // built (Error() says why).
    bool Prepare(const WindowContext& context, const SwatchFiles& files, uint32_t colour,
                 MultiColourChoice choice, bool multiColour, int dpi);
    // A DPI other than 48-192 in steps of 24 writes a debug line and 96 is used.
    void SetDpi(int dpi);

    uint32_t Colour() const { return m_colour; }
    bool MultiColour() const { return m_multiColour; }
    const profile::ColourSwatches& Swatches() const { return m_swatches; }

    // Runs the picker modally over owner; the chosen colour, or none when it was closed.
    static std::optional<PickedColour> Pick(const WindowContext& context, QWidget* owner, int dpi,
                                            uint32_t colour, MultiColourChoice choice,
                                            bool multiColour);

protected:
    void Notify(const ui::Notification& notification) override;

private:
    void ShowSwatches();
    void SetColour(uint32_t colour);
    uint32_t EditColour() const;
    // The collected swatch that is checked takes the current colour and is kept.
    void CollectIfChosen();
    void SaveSwatches();
    QAbstractButton* CollectedSwatch(int n) const;
    QAbstractButton* PresetSwatch(int n) const;

    SwatchFiles m_files;
    profile::ColourSwatches m_swatches;
    bool m_savePending = false;
    uint32_t m_colour = 0xFF000000;
    bool m_multiColour = false;
    int m_dpi = kDefaultDpi;
    QSize m_layoutSize;
    ui::CColorPaletteUI* m_palette = nullptr;
    QButtonGroup* m_swatchGroup = nullptr;
};

}  // namespace vestra::app
