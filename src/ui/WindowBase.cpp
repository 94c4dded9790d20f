// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/WindowBase.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSlider>
#include <QTimerEvent>

#include "ui/LayoutLoader.h"
#include "ui/MenuCommand.h"
#include "ui/NumberEdit.h"
#include "ui/ResourceIndex.h"
#include "ui/controls/ControlNotifier.h"

namespace vestra::ui {
namespace {

// Marks a control whose signals are already connected, so binding a subtree twice is harmless.
constexpr char kBoundProperty[] = "_vestra_bound";

// Controls whose child widgets are their own inner parts (a combo's list, a spin box's edit,
// a view's viewport), never controls of the layout.
bool IsLeafControl(const QWidget* widget) {
    // BindNotifications does not descend into these, so their inner widgets never get bound as
    // controls.
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QLineEdit*>(widget);
}

}  // namespace

WindowBase::WindowBase(QWidget* parent) : QWidget(parent) {}

WindowBase::~WindowBase() = default;

bool WindowBase::Create(const ResourceIndex& resources, const QString& layoutName) {
    // On failure LoadLayoutInto fills m_error; the current content is replaced only after a new
    // layout has loaded.
    QWidget* content = LoadLayoutInto(this, resources, layoutName, m_error);
    if (!content) return false;
    delete m_content;
    m_content = content;
    // The layout's title is taken only when it has one, so a title set before Create survives an
    // untitled layout.
    if (!content->windowTitle().isEmpty()) setWindowTitle(content->windowTitle());
    resize(content->size());
    // Binding comes before InitWindow so notifications raised while the window initialises already
    // reach Notify.
    BindNotifications(content);
    InitWindow();
    return true;
}

QWidget* WindowBase::FindControl(const QString& name) const {
    // findChild treats an empty name as matching any child, so an empty name would return an
    // arbitrary widget.
    if (name.isEmpty()) return nullptr;
    // Searches recursively; when names repeat, which match is returned is not fixed.
    return findChild<QWidget*>(name);
}

QWidget* WindowBase::FindSubControlByName(QWidget* parent, const QString& name) {
    if (!parent || name.isEmpty()) return nullptr;
    return parent->findChild<QWidget*>(name);
}

void WindowBase::BindNotifications(QWidget* subtree) {
    if (!subtree) return;
    // Walks direct children only and recurses itself, so it can stop at leaf controls.
    for (QObject* child : subtree->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget) continue;
        BindControl(widget);
        if (!IsLeafControl(widget)) BindNotifications(widget);
    }
}

void WindowBase::BindControl(QWidget* control) {
    // The marker set on the next line makes a second pass over the same subtree connect nothing
    // twice.
    if (control->property(kBoundProperty).toBool()) return;
    control->setProperty(kBoundProperty, true);

    // A custom control raises all its notifications, "click" included, through Notify.
    const bool custom = ConnectNotify(
        control, [this](QObject* sender, const QString& type, qintptr wParam, qintptr lParam) {
            Send(type, qobject_cast<QWidget*>(sender), wParam, lParam);
        });
    // Returning here keeps a custom control from also getting the standard connections below.
    if (custom) return;

    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { Send(kNotifyClick, button); });
        // Qt emits toggled only for checkable buttons, so a click on one sends "click" and
        // "selectchanged".
        connect(button, &QAbstractButton::toggled, this, [this, button](bool checked) {
            Send(kNotifySelectChanged, button, checked ? 1 : 0);
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, combo, previous = combo->currentIndex()](int index) mutable {
                    Send(kNotifyItemSelect, combo, index, previous);
                    previous = index;
                });
    } else if (auto* slider = qobject_cast<QSlider*>(control)) {
        // While dragging, only the moves notify; the release gives the final value.
        connect(slider, &QSlider::valueChanged, this, [this, slider](int value) {
            // Changes by keyboard, wheel or setValue arrive here with the slider not down and
            // notify at once.
            if (!slider->isSliderDown()) Send(kNotifyValueChanged, slider, value);
        });
        connect(slider, &QSlider::sliderReleased, this,
                [this, slider] { Send(kNotifyValueChanged, slider, slider->value()); });
        connect(slider, &QSlider::sliderMoved, this,
                [this, slider](int value) { Send(kNotifyMoveValueChanged, slider, value); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // The number properties are read once, here; later changes to them are not picked up.
        ApplyNumberRules(edit);
        // textChanged also fires for text set by code, not only for typing.
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit] { Send(kNotifyTextChanged, edit); });
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] { Send(kNotifyReturn, edit); });
        // editingFinished fires on Return as well as on losing focus, so Return is followed by
        // "killfocus".
        connect(edit, &QLineEdit::editingFinished, this,
                [this, edit] { Send(kNotifyKillFocus, edit); });
        // Qt has no focus-in signal; the window watches the edit's events for it.
        edit->installEventFilter(this);
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem* item) {
            Send(kNotifyItemClick, list, list->row(item));
        });
        connect(list, &QListWidget::itemActivated, this, [this, list](QListWidgetItem* item) {
            Send(kNotifyItemActivate, list, list->row(item));
        });
        // Only a change of a row's check box is a "checkclick"; texts, icons and flags are not.
        connect(list->model(), &QAbstractItemModel::dataChanged, this,
                [this, list](const QModelIndex& first, const QModelIndex& last,
                             const QList<int>& roles) {
                    // A change that does not list the check-state role sends nothing.
                    if (!roles.contains(Qt::CheckStateRole)) return;
                    // Each row in the changed range sends its own "checkclick": rows 2..3 give two
                    // notifications with each row's current state.
                    for (int row = first.row(); row <= last.row(); ++row) {
                        const bool checked = list->item(row)->checkState() == Qt::Checked;
                        Send(kNotifyCheckClick, list, row, checked ? 1 : 0);
                    }
                });
        connect(list, &QListWidget::currentRowChanged, this,
                [this, list, previous = list->currentRow()](int row) mutable {
                    Send(kNotifyItemSelect, list, row, previous);
                    previous = row;
                });
    }
}

NotifyType WindowBase::TypeOf(const QString& type) {
    // Looked up linearly in this table; a string missing from it gives Other.
    static const std::pair<const char*, NotifyType> kTypes[] = {
        {kNotifyClick, NotifyType::Click},
        {kNotifyDoubleClick, NotifyType::DoubleClick},
        {kNotifyClickSelectEnd, NotifyType::ClickSelectEnd},
        {kNotifyMouseEnter, NotifyType::MouseEnter},
        {kNotifyMouseLeave, NotifyType::MouseLeave},
        {kNotifyMenu, NotifyType::Menu},
        {kNotifySelectChanged, NotifyType::SelectChanged},
        {kNotifyItemSelect, NotifyType::ItemSelect},
        {kNotifyItemClick, NotifyType::ItemClick},
        {kNotifyItemActivate, NotifyType::ItemActivate},
        {kNotifyValueChanged, NotifyType::ValueChanged},
        {kNotifyMoveValueChanged, NotifyType::MoveValueChanged},
        {kNotifyTextChanged, NotifyType::TextChanged},
        {kNotifyReturn, NotifyType::Return},
        {kNotifyKillFocus, NotifyType::KillFocus},
        {kNotifySetFocus, NotifyType::SetFocus},
        {kNotifyCheckClick, NotifyType::CheckClick},
        {kNotifyColorChanged, NotifyType::ColorChanged},
        {kNotifyTimer, NotifyType::Timer},
    };
    for (const auto& [name, value] : kTypes) {
        if (type == QLatin1String(name)) return value;
    }
    return NotifyType::Other;
}

void WindowBase::Send(const QString& type, QWidget* sender, qintptr wParam, qintptr lParam) {
    // typeName keeps the toolkit string alongside the mapped type.
    Notify(Notification{TypeOf(type), type, sender, wParam, lParam});
}

// Does nothing here; windows override it to react to their controls.
void WindowBase::Notify(const Notification&) {}

bool WindowBase::eventFilter(QObject* watched, QEvent* event) {
    // Installed only on line edits; the event is passed on, so the edit still receives its focus.
    if (event->type() == QEvent::FocusIn) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) Send(kNotifySetFocus, edit);
    }
    return QWidget::eventFilter(watched, event);
}

void WindowBase::OnMenuCommand(const MenuCommand&) {}

void WindowBase::OnTrayEvent(QSystemTrayIcon::ActivationReason) {}

int WindowBase::ShowModal() {
    // A nested event loop makes ShowModal block until Close or closeEvent quits it.
    QEventLoop loop;
    m_modalLoop = &loop;
    // Reset before showing so a close without Close returns kCloseCodeCancel.
    m_closeCode = kCloseCodeCancel;
    setWindowModality(Qt::ApplicationModal);
    show();
    loop.exec();
    // Cleared after the loop ends, so a later Close only hides the window.
    m_modalLoop = nullptr;
    return m_closeCode;
}

void WindowBase::Close(int code) {
    m_closeCode = code;
    // Hiding does not run closeEvent, so the code given here is not overwritten with the cancel
    // code.
    hide();
    if (m_modalLoop) m_modalLoop->quit();
}

void WindowBase::closeEvent(QCloseEvent* event) {
    // A close from the title bar or by close() ends a modal run with the cancel code.
    m_closeCode = kCloseCodeCancel;
    if (m_modalLoop) m_modalLoop->quit();
    QWidget::closeEvent(event);
}

void WindowBase::CenterWindow() {
    // Uses the window's screen, else the primary one; with neither the window stays where it is.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // frameGeometry includes the window frame, so the whole frame is centred in the area free of
    // task bars.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void WindowBase::SetTimer(QWidget* control, int id, int ms) {
    if (!control) return;
    // Killing the old entry first keeps at most one timer for each (control, id) pair.
    KillTimer(control, id);
    const int timerId = startTimer(ms);
    // startTimer returns 0 when no timer could be started; nothing is recorded and no notification
    // will come.
    if (timerId != 0) m_timers[timerId] = ControlTimer{control, id};
}

void WindowBase::KillTimer(QWidget* control, int id) {
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->second.control == control && it->second.id == id) {
            killTimer(it->first);
            m_timers.erase(it);
            return;
        }
    }
}

void WindowBase::timerEvent(QTimerEvent* event) {
    // Timers missing from the map, such as those a subclass starts itself, go to the base class.
    const auto it = m_timers.find(event->timerId());
    if (it == m_timers.end()) {
        QWidget::timerEvent(event);
        return;
    }
    // The QPointer reads null once the control is destroyed, so its timer stops at the next tick.
    if (!it->second.control) {
        killTimer(it->first);
        m_timers.erase(it);
        return;
    }
    // wParam carries the caller's id, not Qt's timer id.
    Send(kNotifyTimer, it->second.control, it->second.id);
}

void WindowBase::ShowMaximizedButtons() {
    QWidget* max = FindControl("maxbtn");
    QWidget* restore = FindControl("restorebtn");
    // A layout that hides both (a window of fixed size) offers no maximising at all.
    if (!max || !restore || (max->isHidden() && restore->isHidden())) return;
    // Not maximised shows "maxbtn" and hides "restorebtn"; maximised shows the reverse.
    max->setHidden(isMaximized());
    restore->setHidden(!isMaximized());
}

void WindowBase::changeEvent(QEvent* event) {
    // WindowStateChange covers maximising and restoring by any means, title bar double-click
    // included.
    if (event->type() == QEvent::WindowStateChange) ShowMaximizedButtons();
    QWidget::changeEvent(event);
}

}  // namespace vestra::ui
