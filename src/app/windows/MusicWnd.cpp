// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/windows/MusicWnd.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

#include "platform/DebugLog.h"

namespace vestra::app {
namespace {

constexpr char kTabPrefix[] = "audio_select_tab";
constexpr char kNamePrefix[] = "audio_edit_name";
constexpr const char* kSliders[] = {"audio_r_slider", "audio_g_slider", "audio_b_slider"};

// A QPointer clears itself when its window is deleted, so IsOpen turns false again once Edit
// deletes the window, or when the window is destroyed in any other way.
QPointer<MusicWnd>& OpenWindow() {
    static QPointer<MusicWnd> window;
    return window;
}

// Component 0 is red, 1 is green and anything else is blue; returning a reference lets Notify
// write a level straight into the style.
uint8_t& Level(profile::AudioStyle& style, int component) {
    return component == 0 ? style.red : component == 1 ? style.green : style.blue;
}

}  // namespace

MusicWnd::MusicWnd(QWidget* owner) : WindowBase(owner) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle("  ");
}

MusicWnd::~MusicWnd() = default;

bool MusicWnd::IsOpen() {
    return !OpenWindow().isNull();
}

bool MusicWnd::Prepare(const WindowContext& context, const profile::AudioStyles& styles, int dpi) {
    if (!context.resources || !Create(*context.resources, kLayoutId)) return false;
    if (context.language) context.language->ApplyLanguage(this);
    m_styles = styles;
    // The layout is sized for 96 DPI, so at 144 DPI the window grows by a factor of 1.5.
    resize(size() * (dpi / 96.0));
    for (const char* name : kSliders) {
        if (auto* slider = qobject_cast<QAbstractSlider*>(FindControl(name))) {
            // Signals are blocked so that setting up the controls sends no notifications that
            // Notify would write back into m_styles.
            const QSignalBlocker block(slider);
            slider->setRange(0, profile::AudioStyles::kMaxLevel);
        }
    }
    for (int i = 0; i < profile::AudioStyles::kCount; ++i) {
        // Controls are numbered from 1: style i uses audio_select_tab(i+1) and
        // audio_edit_name(i+1).
        if (auto* tab =
                qobject_cast<QAbstractButton*>(FindControl(kTabPrefix + QString::number(i + 1)))) {
            const QSignalBlocker block(tab);
            tab->setChecked(i == m_styles.selected);
        } else {
            DebugLog::Write("GetAudioLightInfo control is NULL");
        }
        if (auto* edit =
                qobject_cast<QLineEdit*>(FindControl(kNamePrefix + QString::number(i + 1)))) {
            const QSignalBlocker block(edit);
            edit->setText(QString::fromStdString(m_styles.styles[i].name));
        }
    }
    ShowLevels(m_styles.selected);
    return true;
}

// The first checked tab wins; when no tab is checked, the first style is used.
int MusicWnd::CheckedStyle() const {
    for (int i = 0; i < profile::AudioStyles::kCount; ++i) {
        auto* tab =
            qobject_cast<QAbstractButton*>(FindControl(kTabPrefix + QString::number(i + 1)));
        if (tab && tab->isChecked()) return i;
    }
    return 0;
}

profile::AudioStyles MusicWnd::Styles() const {
    profile::AudioStyles styles = m_styles;
    styles.selected = CheckedStyle();
    return styles;
}

void MusicWnd::ShowLevels(int style) {
    for (int c = 0; c < 3; ++c) {
        if (auto* slider = qobject_cast<QAbstractSlider*>(FindControl(kSliders[c]))) {
            const QSignalBlocker block(slider);
            slider->setValue(Level(m_styles.styles[style], c));
        }
    }
}

void MusicWnd::Notify(const ui::Notification& notification) {
    using ui::NotifyType;
    if (!notification.sender) return;
    const QString name = notification.sender->objectName();
    if (notification.type == NotifyType::Click) {
        if (name == "okbtn") Close(kResultOk);
        if (name == "closebtn") Close(kResultClosed);
    } else if (notification.type == NotifyType::SelectChanged && notification.wParam &&
               name.startsWith(kTabPrefix)) {
        // sizeof counts the terminating zero, hence the minus one: audio_select_tab3 leaves "3",
        // which gives style index 2. A suffix that is not a number gives 0 and so -1, which the
        // range check drops.
        const int style = name.mid(int(sizeof kTabPrefix) - 1).toInt() - 1;
        if (style >= 0 && style < profile::AudioStyles::kCount) ShowLevels(style);
    } else if (notification.type == NotifyType::ValueChanged ||
               notification.type == NotifyType::MoveValueChanged) {
        for (int c = 0; c < 3; ++c) {
            // The slider value arrives in wParam and is stored in the checked style, so moving a
            // slider edits whichever style tab is checked.
            if (name == kSliders[c])
                Level(m_styles.styles[CheckedStyle()], c) =
                    static_cast<uint8_t>(notification.wParam);
        }
    } else if (notification.type == NotifyType::KillFocus && name.startsWith(kNamePrefix)) {
        const int style = name.mid(int(sizeof kNamePrefix) - 1).toInt() - 1;
        auto* edit = qobject_cast<QLineEdit*>(notification.sender);
        if (!edit || style < 0 || style >= profile::AudioStyles::kCount) return;
        std::string text = edit->text().toStdString();
        // A name field left empty falls back to the style's default name, which is put back into
        // the field without a further notification.
        if (text.empty()) {
            text = profile::AudioStyles::DefaultName(style);
            const QSignalBlocker block(edit);
            edit->setText(QString::fromStdString(text));
        }
        m_styles.styles[style].name = text;
    }
}

std::optional<profile::AudioStyles> MusicWnd::Edit(const WindowContext& context, QWidget* owner,
                                                   int dpi, const profile::AudioStyles& styles) {
    // Only one style window can be open at a time.
    if (IsOpen()) return std::nullopt;
    // The window is held in a QPointer, so a window destroyed during the modal loop reads as null
    // afterwards instead of being used.
    QPointer<MusicWnd> window = new MusicWnd(owner);
    if (!window->Prepare(context, styles, dpi)) {
        DebugLog::Write("style window not built: " + window->Error().toStdString());
        delete window.data();
        return std::nullopt;
    }
    // The window is registered before the modal loop so that IsOpen answers true while it is on
    // screen.
    OpenWindow() = window;
    window->CenterWindow();
    const int code = window->ShowModal();
    std::optional<profile::AudioStyles> edited;
    if (window && code == kResultOk) edited = window->Styles();
    // Deleting a null pointer does nothing, so this line also holds when the window was already
    // destroyed.
    delete window.data();
    return edited;
}

}  // namespace vestra::app
