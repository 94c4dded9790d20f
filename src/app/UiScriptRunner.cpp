// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/UiScriptRunner.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <optional>
#include <vector>

#include "app/AppOptions.h"
#include "app/CMainWnd.h"
#include "app/DeviceStrip.h"
#include "app/pages/DevicePage.h"
#include "app/pages/InputHook.h"
#include "ui/FileDialogs.h"
#include "ui/controls/CDeviceKeyButtonUI.h"

namespace vestra::app {
namespace {

// Only text that converts wholly to an int counts as a number.
std::optional<int> Number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Only these four spellings count; anything else, such as "yes", is rejected.
std::optional<bool> Truth(const QString& text) {
    if (text == "1" || text == "true") return true;
    if (text == "0" || text == "false") return false;
    return std::nullopt;
}

QString Quoted(const QString& text) {
    return '"' + text + '"';
}

// Why a user could not act on the control; empty when they could.
// Shown to the user: a key drawn by its device picture shows where its panel shows.
bool IsShown(const QWidget* control) {
    // A key drawn on the device picture counts as shown when its parent is visible, whatever its
    // own visibility says.
    if (const auto* key = qobject_cast<const ui::CDeviceKeyButtonUI*>(control);
        key && key->IsDrawnOnPicture()) {
        return key->parentWidget() && key->parentWidget()->isVisible();
    }
    return control->isVisible();
}

// Checked in this order: missing, then hidden, then disabled. Only the first reason found is
// returned.
QString Unreachable(const QWidget* control, const QString& name) {
    if (!control) return "no control " + Quoted(name);
    if (!IsShown(control)) return name + " is not shown";
    if (!control->isEnabled()) return name + " is disabled";
    return {};
}

// The first control of this name below root (or root itself), a shown one before a hidden one.
QWidget* FindIn(QWidget* root, const QString& name, bool shownOnly) {
    // The root, when its name matches, is tried before its descendants. With shownOnly false, the
    // first match is returned even if hidden.
    if (!root) return nullptr;
    QList<QWidget*> found = root->findChildren<QWidget*>(name);
    if (root->objectName() == name) found.prepend(root);
    for (QWidget* widget : found) {
        if (!shownOnly || IsShown(widget)) return widget;
    }
    return nullptr;
}

// The types are tried in order; a control of none of them gives its "text" property, which is
// empty when it has none.
QString TextOf(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    return control->property("text").toString();
}

// Properties expect can compare, as text; none when the control has no such property.
std::optional<QString> PropertyOf(QWidget* control, const QString& property) {
    // Flags are given as "1" or "0", the same form Expect turns the wanted value into.
    const auto flag = [](bool on) { return QString(on ? "1" : "0"); };
    if (property == "text") return TextOf(control);
    if (property == "visible") return flag(IsShown(control));
    if (property == "enabled") return flag(control->isEnabled());
    // "checked" on a control that is not a button, like any unlisted pair, falls through to
    // nullopt.
    if (property == "checked") {
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            return flag(button->isChecked());
    } else if (property == "value") {
        if (auto* slider = qobject_cast<QAbstractSlider*>(control))
            return QString::number(slider->value());
        if (auto* spin = qobject_cast<QSpinBox*>(control)) return QString::number(spin->value());
    } else if (property == "index") {
        if (auto* combo = qobject_cast<QComboBox*>(control))
            return QString::number(combo->currentIndex());
        if (auto* list = qobject_cast<QListWidget*>(control))
            return QString::number(list->currentRow());
        if (auto* stack = qobject_cast<QStackedWidget*>(control))
            return QString::number(stack->currentIndex());
    } else if (property == "count") {
        if (auto* combo = qobject_cast<QComboBox*>(control)) return QString::number(combo->count());
        if (auto* list = qobject_cast<QListWidget*>(control)) return QString::number(list->count());
    }
    return std::nullopt;
}

// "down" or "up" of a key or button stroke; nothing for anything else.
std::optional<bool> Stroke(const QString& word) {
    // Only the exact words "down" and "up" count.
    if (word == QLatin1String("down")) return true;
    if (word == QLatin1String("up")) return false;
    return std::nullopt;
}

}  // namespace

// One row per verb: what it is called, how many operands it takes, and what it does. A new
// verb is a new row and its handler.
const UiScriptRunner::Verb UiScriptRunner::kVerbs[] = {
    {{"tab", 1}, &UiScriptRunner::Tab},       {{"click", 1}, &UiScriptRunner::Click},
    {{"set", 2}, &UiScriptRunner::Set},       {{"key", 2}, &UiScriptRunner::Key},
    {{"wait", 1}, &UiScriptRunner::Wait},     {{"expect", 3}, &UiScriptRunner::Expect},
    {{"shot", 1}, &UiScriptRunner::Shot},     {{"file", 1}, &UiScriptRunner::File},
    {{"quit", 0}, &UiScriptRunner::Quit},     {{"record", 1}, &UiScriptRunner::Record},
    {{"button", 2}, &UiScriptRunner::Button},
};

// Built once from kVerbs, so the parser and the runner use the same names and operand counts. The
// static vector outlives the span returned.
std::span<const UiVerbShape> UiScriptRunner::Verbs() {
    static const std::vector<UiVerbShape> shapes = [] {
        std::vector<UiVerbShape> all;
        for (const Verb& verb : kVerbs) all.push_back(verb.shape);
        return all;
    }();
    return shapes;
}

UiScriptRunner::UiScriptRunner(CMainWnd& window, UiScript script, QObject* parent)
    : QObject(parent), m_window(&window), m_script(std::move(script)) {
    // Single-shot, so each step has to start the timer for the next one.
    m_stepTimer.setSingleShot(true);
    connect(&m_stepTimer, &QTimer::timeout, this, &UiScriptRunner::RunNext);
}

void UiScriptRunner::Start() {
    // The first step runs from the event loop after Start returns.
    m_stepTimer.start(0);
}

void UiScriptRunner::Finish(int exitCode, const QString& error) {
    // Only the first result counts; later calls, such as a failure after quit, are ignored.
    // Stopping the timer cancels the step already scheduled.
    if (m_finished) return;
    m_finished = true;
    m_stepTimer.stop();
    m_exitCode = exitCode;
    m_error = error;
    emit Finished(exitCode);
}

void UiScriptRunner::RunNext() {
    if (m_finished) return;
    // With no window the script fails, since every verb needs one.
    if (!m_window) {
        Finish(1, "the main window is gone");
        return;
    }
    // Running past the last step ends with exit code 0.
    if (m_next >= m_script.steps.size()) {
        Finish(0, QString());
        return;
    }
    // m_next moves on before the step runs, so the step scheduled below is the following one.
    const UiStep& step = m_script.steps[m_next++];
    // The next step is due before this one runs: a step that opens a modal window only returns
    // when that window closes, and the steps that close it must run meanwhile.
    m_stepTimer.start(0);
    for (const Verb& verb : kVerbs) {
        if (step.verb != QLatin1String(verb.shape.name)) continue;
        // A handler returns empty on success; a failure message gets the step's line in front of
        // it.
        const QString failure = (this->*verb.run)(step.operands);
        if (!failure.isEmpty()) Finish(1, QString("line %1: %2").arg(step.line).arg(failure));
        return;
    }
    // Reached only for a step whose verb matches no row.
    Finish(1, QString("line %1: unknown verb %2").arg(step.line).arg(Quoted(step.verb)));
}

// Searches the active modal window, then other visible top-level windows, then the current
// device's page, then the main window. Shown controls are searched in all of them first; hidden
// ones only in a second pass.
QWidget* UiScriptRunner::FindControl(const QString& name) const {
    if (name.isEmpty() || !m_window) return nullptr;
    std::vector<QWidget*> roots;
    if (QWidget* modal = QApplication::activeModalWidget()) roots.push_back(modal);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // The main window and the modal one are left out here, since they are searched elsewhere
        // in the order.
        if (top != m_window && top->isVisible() && top != QApplication::activeModalWidget()) {
            roots.push_back(top);
        }
    }
    // Every device page holds the same names; the one of the current device is meant.
    const DeviceStrip& strip = m_window->Strip();
    if (const int current = strip.CurrentIndex(); current >= 0) {
        roots.push_back(strip.At(current).page);
    }
    roots.push_back(m_window);
    for (bool shownOnly : {true, false}) {
        for (QWidget* root : roots) {
            if (QWidget* found = FindIn(root, name, shownOnly)) return found;
        }
    }
    return nullptr;
}

// --- The verbs. ---

QString UiScriptRunner::Tab(const QStringList& operands) {
    const std::optional<hid::DeviceKind> kind = TabKind(operands[0]);
    if (!kind) return "tab takes keyboard, mouse, pad or headset";
    DeviceStrip& strip = m_window->Strip();
    const int index = strip.ShownIndexOf(*kind);
    // Only tabs currently shown can be selected.
    if (index < 0) return "no " + operands[0] + " tab is shown";
    strip.ShowTab(index, true, true);
    return {};
}

QString UiScriptRunner::Click(const QStringList& operands) {
    QWidget* control = FindControl(operands[0]);
    if (QString why = Unreachable(control, operands[0]); !why.isEmpty()) return why;
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button) return operands[0] + " is not a button";
    // click() emits the same signals as a user's click.
    button->click();
    return {};
}

QString UiScriptRunner::Set(const QStringList& operands) {
    const QString& name = operands[0];
    const QString& value = operands[1];
    QWidget* control = FindControl(name);
    if (QString why = Unreachable(control, name); !why.isEmpty()) return why;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // As if typed and then left: the window takes an edit's value when it loses the focus.
        edit->setText(value);
        emit edit->editingFinished();
        return {};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        const std::optional<bool> checked = Truth(value);
        if (!checked) return "set " + name + " takes 1 or 0";
        // A click is made only when the state differs. The second test catches a click that
        // changed nothing, such as on an exclusive radio button that is already checked.
        if (button->isChecked() != *checked) button->click();
        if (button->isChecked() != *checked)
            return name + " cannot be " + (*checked ? "checked" : "cleared");
        return {};
    }
    // Edits and buttons are handled above, so only the remaining kinds need a number.
    const std::optional<int> number = Number(value);
    if (!number) return Quoted(value) + " is not a number";
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // The combo and the list are range-checked here; sliders and spin boxes keep the value
        // within their own range.
        if (*number < 0 || *number >= combo->count()) {
            return QString("%1 has no item %2 (it has %3)")
                .arg(name)
                .arg(*number)
                .arg(combo->count());
        }
        combo->setCurrentIndex(*number);
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(control)) {
        // setValue keeps the value within the slider's minimum and maximum.
        slider->setValue(*number);
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        spin->setValue(*number);
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        if (*number < 0 || *number >= list->count()) {
            return QString("%1 has no row %2 (it has %3)")
                .arg(name)
                .arg(*number)
                .arg(list->count());
        }
        list->setCurrentRow(*number);
    } else {
        return name + " cannot be set";
    }
    return {};
}

QString UiScriptRunner::Key(const QStringList& operands) {
    // "key A down" / "key A up": a key of the keyboard itself, by its name, through the same
    // path as real input (the recorder's hook); otherwise a key press delivered to a control.
    if (const std::optional<bool> down = Stroke(operands[1])) {
        // When the second operand is "down" or "up", the first is a key name for the hook, never a
        // control name.
        if (!InputHook::Instance().FeedKeyNamed(operands[0].toStdString(), *down))
            return "no key is called " + Quoted(operands[0]);
        return {};
    }
    QWidget* control = FindControl(operands[0]);
    if (QString why = Unreachable(control, operands[0]); !why.isEmpty()) return why;
    // Portable text such as "Ctrl+A" or "Shift+F5"; a sequence of more than one key is refused.
    const QKeySequence sequence(operands[1], QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) {
        return Quoted(operands[1]) + " is not one key";
    }
    const QKeyCombination combination = sequence[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    const int key = combination.key();
    // Printable keys carry their character, as a keyboard's would.
    QString text;
    // Letter key codes are upper case: "a" gives Qt::Key_A and text "a", and "Shift+a" gives "A".
    // Ctrl, Alt or Meta leave the text empty.
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde &&
        !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const QChar character(key);
        text = modifiers & Qt::ShiftModifier ? character.toUpper() : character.toLower();
    }
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    // sendEvent is synchronous: the press is handled completely before the release.
    QCoreApplication::sendEvent(control, &press);
    QCoreApplication::sendEvent(control, &release);
    return {};
}

QString UiScriptRunner::Record(const QStringList& operands) {
    // What the macro editor's record and stop buttons do, with the modes the editor shows.
    const char* button = operands[0] == "start"  ? "macro_btn_starredio"
                         : operands[0] == "stop" ? "macro_btn_stopredio"
                                                 : nullptr;
    // Any word other than start or stop is refused before any click.
    if (!button) return "record takes start or stop";
    // Going through Click means the button must be found, shown and enabled.
    return Click({QString::fromLatin1(button)});
}

QString UiScriptRunner::Button(const QStringList& operands) {
    static const std::pair<const char*, Qt::MouseButton> kButtons[] = {
        {"left", Qt::LeftButton}, {"right", Qt::RightButton},     {"middle", Qt::MiddleButton},
        {"back", Qt::BackButton}, {"forward", Qt::ForwardButton},
    };
    // The stroke word is checked before the button's name.
    const std::optional<bool> down = Stroke(operands[1]);
    if (!down) return "button takes down or up after the button's name";
    for (const auto& [name, button] : kButtons) {
        if (operands[0] != QLatin1String(name)) continue;
        // The stroke is fed at the cursor's current position.
        InputHook::Instance().FeedButton(button, *down, QCursor::pos());
        return {};
    }
    return "button takes left, right, middle, back or forward";
}

QString UiScriptRunner::Wait(const QStringList& operands) {
    const std::optional<int> ms = Number(operands[0]);
    // Negative or non-numeric delays are refused.
    if (!ms || *ms < 0) return "wait takes milliseconds";
    // Restarts the timer that RunNext already set to 0, so the next step waits this long.
    m_stepTimer.start(*ms);
    return {};
}

QString UiScriptRunner::Expect(const QStringList& operands) {
    const QString& name = operands[0];
    const QString& property = operands[1];
    QWidget* control = FindControl(name);
    // Unlike the acting verbs, this does not demand a shown, enabled control, so hidden or
    // disabled state can be checked.
    if (!control) return "no control " + Quoted(name);
    const std::optional<QString> actual = PropertyOf(control, property);
    if (!actual) return name + " has no property " + Quoted(property);
    QString wanted = operands[2];
    // Flags may be written either way.
    if (property == "checked" || property == "visible" || property == "enabled") {
        const std::optional<bool> truth = Truth(wanted);
        if (!truth) return property + " is 1 or 0";
        wanted = *truth ? "1" : "0";
    }
    // An exact text comparison: "5" and "05" differ.
    if (*actual == wanted) return {};
    return QString("expected %1 %2 %3, found %4")
        .arg(name, property, Quoted(wanted), Quoted(*actual));
}

QString UiScriptRunner::Shot(const QStringList& operands) {
    // A modal window is what the user looks at while it is open.
    QWidget* shown = QApplication::activeModalWidget();
    // With no modal window open, the main window is grabbed.
    if (!shown) shown = m_window;
    // The image is written as PNG whatever the file name's extension.
    if (!shown->grab().save(operands[0], "PNG")) return "cannot write " + operands[0];
    return {};
}

QString UiScriptRunner::File(const QStringList& operands) {
    // The path is handed to ui::QueueFileAnswers; this step itself never fails.
    ui::QueueFileAnswers({operands[0]});
    return {};
}

QString UiScriptRunner::Quit(const QStringList& /*operands*/) {
    // Finish stops the timer, so the step RunNext scheduled never runs.
    Finish(0, QString());
    return {};
}

}  // namespace vestra::app
