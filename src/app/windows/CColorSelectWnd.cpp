// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/windows/CColorSelectWnd.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QColor>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <array>

#include "platform/DebugLog.h"
#include "platform/Paths.h"
#include "ui/controls/CColorPaletteUI.h"

namespace vestra::app {
namespace {

constexpr std::array kSupportedDpis = {48, 72, 96, 120, 144, 168, 192};
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr char kCollectedPrefix[] = "collect_color_option_";
constexpr char kPresetPrefix[] = "color_option_";
// The preview of the multi-colour choice: the colour wheel rather than one colour.
constexpr char kMultiColourPreview[] =
    "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #ff0000, stop:0.2 #ffff00, "
    "stop:0.4 #00ff00, stop:0.6 #00ffff, stop:0.8 #0000ff, stop:1 #ff00ff);";

QString Background(uint32_t colour) {
    return QString("background-color: %1;").arg(QColor::fromRgb(colour | kOpaque).name());
}

}  // namespace

SwatchFiles SwatchFiles::Default() {
    return {Paths::DataFolder() / profile::ColourSwatches::kFileName,
            Paths::ShippedFolder("DefaultData") / profile::ColourSwatches::kFileName};
}

CColorSelectWnd::CColorSelectWnd(QWidget* owner) : WindowBase(owner) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}

CColorSelectWnd::~CColorSelectWnd() {
    // A colour collected just before the window closed is kept all the same.
    if (m_savePending) SaveSwatches();
}

bool CColorSelectWnd::Prepare(const WindowContext& context, const SwatchFiles& files,
                              uint32_t colour, MultiColourChoice choice, bool multiColour,
                              int dpi) {
    if (!context.resources || !Create(*context.resources, kLayoutId)) return false;
    m_layoutSize = size();
    if (context.language) context.language->ApplyLanguage(this);
    m_files = files;
    m_palette = qobject_cast<ui::CColorPaletteUI*>(FindControl("Pallet"));

    // Presets and collected swatches are one choice: picking a preset leaves the collected
    // swatches alone, so a later colour change does not overwrite one of them.
    m_swatchGroup = new QButtonGroup(this);
    m_swatchGroup->setExclusive(true);
    for (int n = 0; n < profile::ColourSwatches::kCount; ++n) {
        if (QAbstractButton* preset = PresetSwatch(n)) m_swatchGroup->addButton(preset);
        if (QAbstractButton* collected = CollectedSwatch(n)) m_swatchGroup->addButton(collected);
    }
    m_swatches = profile::ColourSwatches::Load(m_files.user, m_files.shipped);
    ShowSwatches();

    QWidget* multiLayout = FindControl("7color_layout");
    if (multiLayout) multiLayout->setVisible(choice == MultiColourChoice::Offered);
    m_multiColour = choice == MultiColourChoice::Offered && multiColour;
    if (auto* multi = qobject_cast<QAbstractButton*>(FindControl("7color"))) {
        const QSignalBlocker block(multi);
        multi->setChecked(m_multiColour);
    }
    SetColour(colour);
    SetDpi(dpi);
    return true;
}

void CColorSelectWnd::SetDpi(int dpi) {
    if (std::find(kSupportedDpis.begin(), kSupportedDpis.end(), dpi) == kSupportedDpis.end()) {
        DebugLog::Write("SET_WND DPI SET ERROR");
        dpi = kDefaultDpi;
    }
    m_dpi = dpi;
    if (m_layoutSize.isValid()) resize(m_layoutSize * (m_dpi / double(kDefaultDpi)));
}

QAbstractButton* CColorSelectWnd::PresetSwatch(int n) const {
    return qobject_cast<QAbstractButton*>(FindControl(kPresetPrefix + QString::number(n)));
}

QAbstractButton* CColorSelectWnd::CollectedSwatch(int n) const {
    return qobject_cast<QAbstractButton*>(FindControl(kCollectedPrefix + QString::number(n)));
}

void CColorSelectWnd::ShowSwatches() {
    const bool read = m_swatches.LoadedFrom() != profile::ColourSwatches::Source::Defaults;
    for (int n = 0; n < profile::ColourSwatches::kCount; ++n) {
        if (QAbstractButton* preset = PresetSwatch(n)) {
            // Without a usable file the layout's colours stay.
            if (read)
                preset->setProperty("bkcolor",
                                    QColor::fromRgba(m_swatches.presets[n]).name(QColor::HexArgb));
            preset->setStyleSheet(Background(QColor(preset->property("bkcolor").toString()).rgb()));
        }
        if (QAbstractButton* collected = CollectedSwatch(n)) {
            const profile::CollectedSwatch& swatch = m_swatches.collected[n];
            collected->setProperty("userdata", swatch.holdsColour ? "1" : "");
            collected->setStyleSheet(swatch.holdsColour ? Background(swatch.colour) : QString());
        }
    }
    if (QAbstractButton* preset = PresetSwatch(m_swatches.selectedPreset)) {
        const QSignalBlocker block(preset);
        preset->setChecked(true);
    }
}

void CColorSelectWnd::SetColour(uint32_t colour) {
    m_colour = colour | kOpaque;
    if (m_palette) m_palette->SetSelectColor(m_colour);
    if (QWidget* preview = FindControl("color_show_btn"))
        preview->setStyleSheet(m_multiColour ? kMultiColourPreview : Background(m_colour));
    const QColor shown = QColor::fromRgb(m_colour);
    const std::pair<const char*, int> edits[] = {{"color_edit_r", shown.red()},
                                                 {"color_edit_g", shown.green()},
                                                 {"color_edit_b", shown.blue()}};
    for (const auto& [name, value] : edits) {
        if (auto* edit = qobject_cast<QLineEdit*>(FindControl(name))) {
            const QSignalBlocker block(edit);
            edit->setText(QString::number(value));
        }
    }
}

uint32_t CColorSelectWnd::EditColour() const {
    uint32_t colour = kOpaque;
    const char* names[] = {"color_edit_r", "color_edit_g", "color_edit_b"};
    for (int i = 0; i < 3; ++i) {
        const auto* edit = qobject_cast<QLineEdit*>(FindControl(names[i]));
        // Text that is not a number gives 0.
        const int value = edit ? std::clamp(edit->text().toInt(), 0, 255) : 0;
        colour |= uint32_t(value) << (16 - 8 * i);
    }
    return colour;
}

void CColorSelectWnd::CollectIfChosen() {
    const int n = m_swatches.selectedCollected;
    QAbstractButton* swatch = CollectedSwatch(n);
    if (!swatch || !swatch->isChecked()) return;
    m_swatches.collected[n] = {m_colour, true};
    swatch->setProperty("userdata", "1");
    swatch->setStyleSheet(Background(m_colour));
    m_savePending = true;
    SetTimer(this, kTimerSaveSwatches, kSaveDelayMs);
}

void CColorSelectWnd::SaveSwatches() {
    m_savePending = false;
    if (!m_swatches.Save(m_files.user)) DebugLog::Write("swatch file not written");
}

void CColorSelectWnd::Notify(const ui::Notification& notification) {
    using ui::NotifyType;
    if (notification.type == NotifyType::Timer && notification.sender == this) {
        KillTimer(this, static_cast<int>(notification.wParam));
        if (m_savePending) SaveSwatches();
        return;
    }
    if (!notification.sender) return;
    const QString name = notification.sender->objectName();
    switch (notification.type) {
        case NotifyType::Click:
            if (name == "okbtn") {
                if (!m_palette) {
                    Close(kResultNoPalette);
                    return;
                }
                Close(kResultOk);
            } else if (name == "closebtn" || name == "laterbtn") {
                Close(kResultClosed);
            } else if (name == "minbtn") {
                showMinimized();
            } else if (name == "maxbtn") {
                showMaximized();
            } else if (name == "restorebtn") {
                showNormal();
            }
            return;
        case NotifyType::SelectChanged: {
            if (name == "7color") {
                m_multiColour = notification.wParam != 0;
                SetColour(m_colour);
                return;
            }
            if (!notification.wParam) return;
            bool ok = false;
            if (name.startsWith(kCollectedPrefix)) {
                const int n = name.mid(int(sizeof kCollectedPrefix) - 1).toInt(&ok);
                if (!ok || n < 0 || n >= profile::ColourSwatches::kCount) return;
                m_swatches.selectedCollected = n;
                if (m_swatches.collected[n].holdsColour) {
                    m_multiColour = false;
                    if (auto* multi = qobject_cast<QAbstractButton*>(FindControl("7color"))) {
                        const QSignalBlocker block(multi);
                        multi->setChecked(false);
                    }
                    SetColour(m_swatches.collected[n].colour);
                }
            } else if (name.startsWith(kPresetPrefix)) {
                const int n = name.mid(int(sizeof kPresetPrefix) - 1).toInt(&ok);
                if (!ok || n < 0 || n >= profile::ColourSwatches::kCount) return;
                m_swatches.selectedPreset = n;
                SetColour(QColor(notification.sender->property("bkcolor").toString()).rgb());
            }
            return;
        }
        case NotifyType::ColorChanged:
            if (notification.sender == m_palette) {
                SetColour(static_cast<uint32_t>(notification.wParam));
                CollectIfChosen();
            }
            return;
        case NotifyType::KillFocus:
            if (name.startsWith("color_edit_") && EditColour() != m_colour) {
                SetColour(EditColour());
                CollectIfChosen();
            }
            return;
        default:
            return;
    }
}

std::optional<PickedColour> CColorSelectWnd::Pick(const WindowContext& context, QWidget* owner,
                                                  int dpi, uint32_t colour,
                                                  MultiColourChoice choice, bool multiColour) {
    QPointer<CColorSelectWnd> window = new CColorSelectWnd(owner);
    if (!window->Prepare(context, SwatchFiles::Default(), colour, choice, multiColour, dpi)) {
        DebugLog::Write("colour picker not built: " + window->Error().toStdString());
        delete window.data();
        return std::nullopt;
    }
    window->CenterWindow();
    const int code = window->ShowModal();
    std::optional<PickedColour> picked;
    if (window && code == kResultOk) picked = PickedColour{window->Colour(), window->MultiColour()};
    delete window.data();
    return picked;
}

}  // namespace vestra::app
