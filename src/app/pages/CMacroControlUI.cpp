// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/CMacroControlUI.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCursor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>
#include <algorithm>

#include "device/model/CKeyMappedDevice.h"
#include "platform/DebugLog.h"
#include "ui/FileDialogs.h"
#include "ui/LayoutLoader.h"
#include "ui/MenuBuilder.h"
#include "ui/WindowBase.h"

namespace vestra::app {
namespace {

// The layout is resolved through the window's resources. When it cannot be loaded, the constructor
// stops early and m_root stays null, and Notify and OnMenuCommand then return false at once.
constexpr char kLayoutId[] = "XML/CustomControlXML/MacroControl.xml";
// This menu pops up when a row of the action list is activated. OnMenuCommand matches its item
// names against kMenuRecords and kMenuButtons.
constexpr char kMenuId[] = "XML/Menus/macro_action_menu.xml";
// The import and export file dialogs both use this filter.
constexpr char kMacroFilter[] = "Macro Files(*.mac)";
// Notify handles this timer only when it comes from the action list with this id, so other timers
// pass through unhandled.
constexpr int kScrollTimer = 4101;
// RecordedRow does not scroll to a newly recorded row itself; it waits this many milliseconds
// through kScrollTimer.
constexpr int kScrollDelayMs = 50;
// This is the height of each name-list row, and the minimum height of an action row; action rows
// grow past it when the font needs a taller delay edit.
constexpr int kRowHeight = 30;
constexpr int kRowSpacing = 4;
// This is the minimum height of a row's delay edit. For example, a font height of 22 gives max(25,
// 28) = 28 for the edit and max(30, 38) = 38 for the row.
constexpr int kDelayEditHeight = 25;
// This sets both the delay edit's width in '0' characters and its maximum length; six characters
// hold the largest allowed delay, 65535.
constexpr int kDelayEditChars = 6;

// The controls a recording leaves alone only through the stop button.
constexpr const char* kRecordingLocked[] = {"macro_name_tab", "macro_tab_macroaction_edit",
                                            "macro_tab_macrodelay_edit", "macro_action_list"};

// Maps a menu item name prefix to the button bit that InsertButton writes into the event; the rest
// of the name picks down, up or click.
struct MenuInsert {
    const char* prefix;
    uint8_t bit;
};
// For example, "middle_click" matches "middle_" and leaves "click", so bit 4 is inserted pressed
// and then released.
constexpr MenuInsert kMenuButtons[] = {
    {"left_", 1}, {"right_", 2}, {"middle_", 4}, {"forward_", 16}, {"back_", 8}};

// One menu item that starts a recording: where the new rows go and how their delays are taken.
struct MenuRecord {
    const char* name;
    RecordMode mode;
    DelayMode delay;
};
// The six redio_ items combine before or after the current row with recorded, fixed or no delays.
// macro_action_edit records over the current row in Replace mode.
constexpr MenuRecord kMenuRecords[] = {
    {"redio_previous_record_time", RecordMode::InsertBefore, DelayMode::Recorded},
    {"redio_previous_constant_time", RecordMode::InsertBefore, DelayMode::Fixed},
    {"redio_previous_ignore_time", RecordMode::InsertBefore, DelayMode::None},
    {"redio_later_record_time", RecordMode::InsertAfter, DelayMode::Recorded},
    {"redio_later_constant_time", RecordMode::InsertAfter, DelayMode::Fixed},
    {"redio_later_ignore_time", RecordMode::InsertAfter, DelayMode::None},
    {"macro_action_edit", RecordMode::Replace, DelayMode::None},
};

// Library names are std::string; they are converted both for display and for comparison with the
// list's item text.
QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// The library is opened on the device's data folder, and the recorder takes the clock it
// timestamps with.
CMacroControlUI::CMacroControlUI(const PanelContext& context, model::CKeyMappedDevice& device,
                                 QWidget* host, const Clock& clock)
    : m_context(context), m_device(device), m_library(device.DataFolder()), m_recorder(clock) {
    QString error;
    m_root = ui::LoadLayoutInto(host, *context.window.resources, kLayoutId, error);
    // On failure the error is only logged; the rest of the setup, including filling the macro
    // list, is skipped.
    if (!m_root) {
        DebugLog::Write("macro panel: " + error.toStdString());
        return;
    }
    m_names = Find<QListWidget>("macro_name_list");
    m_actions = Find<QListWidget>("macro_action_list");
    // The layout's own placeholder serves as the fallback when the language has no text for it.
    if (auto* edit = Find<QLineEdit>("macro_edit_macroname")) {
        edit->setPlaceholderText(Text("macro_edit_macroname_text", edit->placeholderText()));
    }
    if (m_actions) {
        m_actions->setSpacing(0);
        m_actions->setSelectionMode(QAbstractItemView::SingleSelection);
        m_actions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_actions->setResizeMode(QListView::Adjust);  // rows follow the list's width
    }
    if (auto* edit = Find<QLineEdit>("macro_fixed_time_edit")) {
        // The edit is parsed on every change, and once now, so m_fixedDelay matches it before any
        // insert or recording.
        QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { ReadFixedDelay(); });
        ReadFixedDelay();
    }
    // Fills the names and selects the first macro, which loads its rows.
    LoadMacroLibrary();
}

CMacroControlUI::~CMacroControlUI() {
    // Releases the input hook that StartRecording installs, in case the panel goes away while
    // recording.
    InputHook::Instance().Uninstall(this);
}

template <typename Control>
Control* CMacroControlUI::Find(const QString& name) const {
    // Returns null before the layout is loaded, or when no child has both the type and the name.
    return m_root ? m_root->findChild<Control*>(name) : nullptr;
}

QString CMacroControlUI::Text(const QString& id, const QString& fallback) const {
    return m_context.window.Text(id, fallback);
}

bool CMacroControlUI::Notify(const ui::Notification& notification) {
    // Returns true only for notifications it handles.
    if (!m_root || !notification.sender) return false;
    const QString name = notification.sender->objectName();
    using ui::NotifyType;
    switch (notification.type) {
        case NotifyType::Click:
            // Any sender whose name starts with "macro_" counts as handled, even a name that
            // OnClick does not act on.
            if (!name.startsWith("macro_")) return false;
            OnClick(name);
            return true;
        case NotifyType::ItemSelect:
            if (notification.sender != m_names) return false;
            // wParam carries the selected row; SelectMacro turns an index outside the library into
            // -1.
            SelectMacro(static_cast<int>(notification.wParam));
            return true;
        case NotifyType::ItemActivate:
            if (notification.sender != m_actions) return false;
            // OnMenuCommand handles the names of this menu's items.
            if (QMenu* menu =
                    ui::MenuBuilder::Build(m_context.window.resources->Resolve(kMenuId),
                                           m_context.owner, nullptr, m_context.window.language)) {
                // Each popup frees itself once closed, so repeated activations do not pile up
                // menus.
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(QCursor::pos());
            }
            return true;
        case NotifyType::Timer:
            if (notification.sender != m_actions || notification.wParam != kScrollTimer) {
                return false;
            }
            // The timer is killed first, so each scheduling scrolls once. The row is range-checked
            // again because rows can be deleted before the timer fires.
            m_context.owner->KillTimer(m_actions, kScrollTimer);
            if (m_scrollRow >= 0 && m_scrollRow < m_actions->count()) {
                m_actions->scrollToItem(m_actions->item(m_scrollRow));
            }
            return true;
        default:
            return false;
    }
}

void CMacroControlUI::OnClick(const QString& name) {
    // Dispatch is by object name; names not listed here do nothing.
    if (name == "macro_btn_starredio") {
        const auto* fixed = Find<QAbstractButton>("macro_check_time");
        // The start button appends to the end of the macro; the "macro_check_time" box picks the
        // fixed delay over recorded ones.
        StartRecording(RecordMode::Append,
                       fixed && fixed->isChecked() ? DelayMode::Fixed : DelayMode::Recorded);
    } else if (name == "macro_btn_stopredio") {
        StopRecording();
    } else if (name == "macro_btn_name_add") {
        AddMacro();
    } else if (name == "macro_btn_name_sub") {
        DeleteMacro();
    } else if (name == "macro_btn_name_edit") {
        RenameMacro();
    } else if (name == "macro_btn_save") {
        SaveMacro();
    } else if (name == "macro_btn_cancel") {
        CancelEdit();
    } else if (name == "macro_btn_up") {
        MoveRow(Move::Up);
    } else if (name == "macro_btn_down") {
        MoveRow(Move::Down);
    } else if (name == "macro_btn_uptop") {
        MoveRow(Move::Top);
    } else if (name == "macro_btn_downbottom") {
        MoveRow(Move::Bottom);
    } else if (name == "macro_btn_delete") {
        DeleteRow();
    } else if (name == "macro_btn_deleteall") {
        DeleteAllRows();
    } else if (name == "macro_btn_export") {
        ExportMacro();
    } else if (name == "macro_btn_import") {
        ImportMacro();
    } else if (name == "macro_inset_moveleftkey_btn") {
        // Move events carry their direction in the action: Down means left or up, and Up means
        // right or down. The distance comes from the named edit (see FillRow).
        InsertMove(kMacroMoveXType, profile::MacroEvent::Action::Down, "mouse_x_left_edit");
    } else if (name == "macro_inset_moverightkey_btn") {
        InsertMove(kMacroMoveXType, profile::MacroEvent::Action::Up, "mouse_x_right_edit");
    } else if (name == "macro_inset_moveupkey_btn") {
        InsertMove(kMacroMoveYType, profile::MacroEvent::Action::Down, "mouse_y_up_edit");
    } else if (name == "macro_inset_movedownkey_btn") {
        InsertMove(kMacroMoveYType, profile::MacroEvent::Action::Up, "mouse_y_down_edit");
    }
}

bool CMacroControlUI::OnMenuCommand(const QString& name) {
    if (!m_root) return false;
    // Returns true for a matching name. A name with a known button prefix but an unknown suffix is
    // also reported handled, though nothing is inserted.
    for (const MenuRecord& record : kMenuRecords) {
        if (name != record.name) continue;
        DelayMode delay = record.delay;
        // A mouse records after a row with the fixed delay when that is chosen.
        const auto* fixed = Find<QAbstractButton>("macro_check_time");
        // Every other item keeps its table delay whatever the check box says.
        if (name == "redio_later_record_time" && m_device.Kind() == hid::DeviceKind::Mouse &&
            fixed && fixed->isChecked()) {
            delay = DelayMode::Fixed;
        }
        StartRecording(record.mode, delay);
        return true;
    }
    for (const MenuInsert& insert : kMenuButtons) {
        const QString prefix = insert.prefix;
        if (!name.startsWith(prefix)) continue;
        // For example, "back_down" leaves the press "down" with bit 8.
        const QString press = name.mid(prefix.size());
        if (press == "down") InsertButton(insert.bit, Press::Down);
        if (press == "up") InsertButton(insert.bit, Press::Up);
        if (press == "click") InsertButton(insert.bit, Press::Click);
        return true;
    }
    return false;
}

void CMacroControlUI::Refresh() {
    // Another program (vestractl) may have changed the library; the names follow it. The open
    // macro keeps its unsaved rows.
    if (!m_names || IsRecording()) return;
    // The names are compared in count and order. Equal lists leave the selection, and any unsaved
    // rows, untouched.
    m_library.Load();
    const std::vector<std::string> names = m_library.Names();
    bool same = static_cast<int>(names.size()) == m_names->count();
    for (int i = 0; same && i < m_names->count(); ++i) {
        same = m_names->item(i)->text() == Utf8(names[i]);
    }
    // Only a difference triggers a full reload, which reselects the first macro.
    if (!same) LoadMacroLibrary();
}

void CMacroControlUI::LoadMacroLibrary() {
    if (!m_names) return;
    // Signals are blocked so clearing and refilling raise no selection changes; the selection is
    // then applied explicitly through SelectMacro, which reloads the rows and drops unsaved edits.
    m_library.Load();
    {
        const QSignalBlocker block(m_names);
        m_names->clear();
        for (const std::string& name : m_library.Names()) {
            auto* item = new QListWidgetItem(Utf8(name), m_names);
            item->setSizeHint(QSize(0, kRowHeight));
        }
        // An empty library leaves no row current, and SelectMacro(-1) then clears the rows.
        m_names->setCurrentRow(m_library.Count() > 0 ? 0 : -1);
    }
    SelectMacro(m_names->currentRow());
}

void CMacroControlUI::ShowLibraryEnabled() {
    // The controls that need a macro follow m_selected.
    const bool selected = m_selected >= 0;
    for (const char* name :
         {"macro_action_layout", "mouse_move_layout", "macro_btn_export", "macro_btn_name_sub",
          "macro_btn_name_edit", "macro_tab_macroaction_edit", "macro_tab_macrodelay_edit"}) {
        if (auto* control = Find<QWidget>(name)) control->setEnabled(selected);
    }
}

void CMacroControlUI::SelectMacro(int index) {
    // An index outside the library gives -1 with no rows, and the row selection is reset each
    // time.
    m_selected = index >= 0 && index < m_library.Count() ? index : -1;
    m_rows.events =
        m_selected >= 0 ? m_library.LoadEvents(m_selected) : std::vector<profile::MacroEvent>{};
    m_rows.selected = -1;
    ShowRows();
    ShowLibraryEnabled();
}

// Writes the open rows into the selected macro and returns whether they were stored. On failure,
// the JSON layer's last failure is logged and a literal text is shown. Inserts, delay edits and
// stopped recordings save at once; moves and deletions wait for this or are undone by Cancel.
bool CMacroControlUI::SaveMacro() {
    if (m_selected < 0) return false;
    const profile::MacroOutcome outcome = m_library.SaveEvents(m_selected, m_rows.events);
    if (outcome != profile::MacroOutcome::Done) {
        DebugLog::Write("macro not saved: " + profile::JsonFile::LastFailure());
        m_context.ShowMessage(Text("macro_not_saved_text", "The macro could not be saved."),
                              ButtonMode::Confirm, TextKind::Literal);
        return false;
    }
    return true;
}

void CMacroControlUI::CancelEdit() {
    // Reloads the selected macro's rows from the library, discarding unsaved row changes.
    SelectMacro(m_selected);
}

void CMacroControlUI::AddMacro() {
    // At kMaxMacros the click does nothing.
    if (m_library.Count() >= profile::MacroLibrary::kMaxMacros) return;
    if (m_library.Add() != profile::MacroOutcome::Done) {
        m_context.ShowMessage(Text("macro_not_saved_text", "The macro could not be saved."),
                              ButtonMode::Confirm, TextKind::Literal);
        return;
    }
    LoadMacroLibrary();
    // The new macro is taken to be the last in the library's order. The device rereads its macro
    // names, and the optional m_libraryChanged callback is then called.
    m_names->setCurrentRow(m_library.Count() - 1);
    m_device.LoadMacroNames();
    if (m_libraryChanged) m_libraryChanged();
}

void CMacroControlUI::RenameMacro() {
    auto* edit = Find<QLineEdit>("macro_edit_macroname");
    if (m_selected < 0 || !edit) return;
    // On success only that item's text is changed rather than the whole list reloaded, and the
    // name edit is cleared.
    const profile::MacroOutcome outcome = m_library.Rename(m_selected, edit->text().toStdString());
    if (outcome != profile::MacroOutcome::Done) {
        m_context.ShowMessage("message_text_5", ButtonMode::Confirm);
        return;
    }
    m_names->item(m_selected)->setText(edit->text());
    edit->clear();
    m_device.LoadMacroNames();
    if (m_libraryChanged) m_libraryChanged();
}

void CMacroControlUI::DeleteMacro() {
    // The index is kept because LoadMacroLibrary later resets m_selected.
    const int macro = m_selected;
    if (macro < 0) return;
    if (m_context.ShowMessage("message_text_4", ButtonMode::ConfirmCancel) !=
        CMsgWnd::kCloseCodeConfirm) {
        return;
    }
    // A second confirmation is asked only when the selected profile uses this macro.
    if (m_library.SelectedProfileUsesMacro(macro) &&
        m_context.ShowMessage("message_text_2", ButtonMode::ConfirmCancel) !=
            CMsgWnd::kCloseCodeConfirm) {
        return;
    }
    const profile::MacroDeleteResult result = m_library.Delete(macro);
    if (result.outcome != profile::MacroOutcome::Done) {
        m_context.ShowMessage(Text("macro_not_saved_text", "The macro could not be saved."),
                              ButtonMode::Confirm, TextKind::Literal);
        return;
    }
    // The profile files are renumbered; the key list in memory follows them.
    std::vector<profile::KeyAssignmentPair> keys = m_device.KeyList();
    // Reports whether any key changed. Only then is the device's key list replaced, its panels
    // refreshed and the device rewritten.
    const bool keysChanged = profile::RenumberKeysAfterMacroDelete(keys, macro);
    if (keysChanged) m_device.SetKeyList(std::move(keys));
    LoadMacroLibrary();
    m_device.LoadMacroNames();
    if (m_libraryChanged) m_libraryChanged();
    if (keysChanged) {
        m_device.RefreshPanels();
        ResendKeys();
    }
}

void CMacroControlUI::ResendKeys() {
    // Macro keys name positions in the macro image: the image and the key map go together.
    if (!m_device.Channel().IsOpen()) return;
    const model::MacroWriteResult written = m_device.WriteMacros(m_device.CollectUsedMacros());
    // The macro image is written first; the key map is written only if that succeeded. Either
    // failure shows the same message.
    if (!written.Ok() || m_device.WriteCurrentKeyMap() != protocol::RESULT_OK) {
        m_context.ShowMessage("message_text_7", ButtonMode::Confirm);
    }
}

void CMacroControlUI::ImportMacro() {
    const QString path = ui::AskForFile(m_root, ui::FileDialogKind::Open,
                                        Text("macro_btn_import_text", "Import"), kMacroFilter);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    if (m_library.Import(path.toStdString()) != profile::MacroOutcome::Done) {
        m_context.ShowMessage("message_text_6", ButtonMode::Confirm);
        return;
    }
    LoadMacroLibrary();
    // The imported macro is taken to be appended last, and becomes the current row.
    m_names->setCurrentRow(m_library.Count() - 1);
    m_device.LoadMacroNames();
    if (m_libraryChanged) m_libraryChanged();
}

void CMacroControlUI::ExportMacro() {
    if (m_selected < 0) return;
    // The suggested file name is the macro's name plus ".mac".
    const QString suggested = m_names->item(m_selected)->text() + ".mac";
    const QString path =
        ui::AskForFile(m_root, ui::FileDialogKind::Save, Text("macro_btn_export_text", "Export"),
                       kMacroFilter, suggested);
    if (path.isEmpty()) return;
    if (m_library.Export(m_selected, path.toStdString()) != profile::MacroOutcome::Done) {
        m_context.ShowMessage(Text("macro_not_exported_text", "The macro could not be exported."),
                              ButtonMode::Confirm, TextKind::Literal);
    }
}

// --- Rows ---

void CMacroControlUI::MoveRow(Move move) {
    // The list's current row, not m_rows.selected, decides which row moves.
    const int row = m_actions ? m_actions->currentRow() : -1;
    const int count = static_cast<int>(m_rows.events.size());
    if (row < 0 || row >= count) return;
    int to = row;
    switch (move) {
        case Move::Up:
            // Up and Down stop at the ends; a move that lands on the same row returns without
            // change.
            to = std::max(row - 1, 0);
            break;
        case Move::Down:
            to = std::min(row + 1, count - 1);
            break;
        case Move::Top:
            to = 0;
            break;
        case Move::Bottom:
            to = count - 1;
            break;
    }
    if (to == row) return;
    auto& events = m_rows.events;
    // The rotation moves one element. Moving row 3 to row 1 turns events 1,2,3 into 3,1,2, and
    // moving row 1 to row 3 turns them into 2,3,1.
    if (to < row) {
        std::rotate(events.begin() + to, events.begin() + row, events.begin() + row + 1);
    } else {
        std::rotate(events.begin() + row, events.begin() + row + 1, events.begin() + to + 1);
    }
    // Only rows between the two positions changed, so their widgets are refilled in place. Nothing
    // is saved here.
    for (int i = std::min(row, to); i <= std::max(row, to); ++i) FillRow(i);
    SelectRow(to);
}

void CMacroControlUI::DeleteRow() {
    const int row = m_actions ? m_actions->currentRow() : -1;
    if (row < 0 || row >= static_cast<int>(m_rows.events.size())) return;
    m_rows.events.erase(m_rows.events.begin() + row);
    // takeItem hands the item over, so it is deleted here.
    delete m_actions->takeItem(row);
    // The selection moves to the row now at the same index, or to the new last row; with no rows
    // left it becomes -1.
    SelectRow(std::min(row, m_actions->count() - 1));
}

void CMacroControlUI::DeleteAllRows() {
    // The clear is shown but not saved until Save.
    if (m_rows.events.empty()) return;
    m_rows.events.clear();
    ShowRows();
}

void CMacroControlUI::InsertButton(uint8_t bit, Press press) {
    profile::MacroEvent event;
    event.type = kMacroMouseButtonType;
    event.button = bit;
    // A click is stored as two rows, Down then Up. The Up lands after the Down because InsertEvent
    // makes its inserted row current.
    event.action =
        press == Press::Up ? profile::MacroEvent::Action::Up : profile::MacroEvent::Action::Down;
    // Nothing is saved when the first insert is refused, either for lack of a macro or because the
    // rows are full.
    if (!InsertEvent(event)) return;
    if (press == Press::Click) {
        event.action = profile::MacroEvent::Action::Up;
        InsertEvent(event);
    }
    SaveMacro();
}

void CMacroControlUI::InsertMove(uint8_t type, profile::MacroEvent::Action action,
                                 const QString& distanceEdit) {
    const auto* edit = Find<QLineEdit>(distanceEdit);
    profile::MacroEvent event;
    event.type = type;
    event.action = action;
    // The distance is a byte; larger numbers keep their low 8 bits.
    event.button = static_cast<uint8_t>(edit ? edit->text().toInt() & 0xFF : 0);
    if (InsertEvent(event)) SaveMacro();
}

bool CMacroControlUI::InsertEvent(profile::MacroEvent event) {
    if (m_selected < 0 || !m_actions) return false;
    const int count = static_cast<int>(m_rows.events.size());
    // A full macro refuses the event with a message.
    if (count >= MacroRecorder::kMaxRows) {
        m_context.ShowMessage("macro_rows_full_text", ButtonMode::Confirm);
        return false;
    }
    const int selected = m_actions->currentRow();
    // An empty macro takes the event at 0. Otherwise it goes after the current row, or after row 0
    // when no row is current; with five rows and row 2 current, it goes to 3.
    const int at = count == 0 ? 0 : (selected >= 0 && selected < count ? selected : 0) + 1;
    // The first row of a macro gets no delay; every other inserted row takes the fixed delay.
    event.delayMs = count == 0 ? 0 : m_fixedDelay;
    m_rows.events.insert(m_rows.events.begin() + at, event);
    InsertRowWidget(at);
    SelectRow(at);
    return true;
}

void CMacroControlUI::ReadFixedDelay() {
    auto* edit = Find<QLineEdit>("macro_fixed_time_edit");
    if (!edit) return;
    const uint16_t delay = profile::ParseMacroDelay(edit->text().toStdString());
    // When the parsed value equals the stored one, the edit is left as typed.
    if (delay == m_fixedDelay) return;
    m_fixedDelay = delay;
    // Signals are blocked so writing back the normalised number does not re-enter this method
    // through textChanged; the cursor is put at the end.
    const QSignalBlocker block(edit);
    edit->setText(QString::number(delay));
    edit->setCursorPosition(static_cast<int>(edit->text().size()));
}

void CMacroControlUI::ShowRows() {
    if (!m_actions) return;
    // Rebuilds every row widget from m_rows.events.
    m_actions->clear();
    for (int row = 0; row < static_cast<int>(m_rows.events.size()); ++row) InsertRowWidget(row);
}

void CMacroControlUI::InsertRowWidget(int row) {
    // Rows and edits grow with the font of the large UI scale.
    const QFontMetrics metrics = m_actions->fontMetrics();
    // For example, a font height of 15 gives an edit of 25 and a row of 35.
    const int editHeight = std::max(kDelayEditHeight, metrics.height() + 6);
    auto* item = new QListWidgetItem;
    // The row's item keeps the style's padding around the edit.
    item->setSizeHint(QSize(0, std::max(kRowHeight, editHeight + 10)));
    m_actions->insertItem(row, item);
    auto* widget = new QWidget;
    widget->setObjectName("macro_action");
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(kRowSpacing);
    auto* name = new QLabel(widget);
    name->setObjectName("macro_name_label");
    auto* action = new QLabel(widget);
    action->setObjectName("macro_action_label");
    auto* delay = new QLineEdit(widget);
    delay->setObjectName("macro_delay");
    delay->setProperty("class", "macro_label_text_style");
    delay->setFixedHeight(editHeight);
    // The width fits six zeros plus 16 pixels.
    delay->setFixedWidth(metrics.horizontalAdvance(QString(kDelayEditChars, '0')) + 16);
    delay->setMaxLength(kDelayEditChars);
    delay->setProperty("numberonly", "true");
    delay->setProperty("minvalue", "0");
    delay->setProperty("maxvalue", "65535");
    // The labels give way to the delay edit in a narrow list.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    action->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(name, 1);
    layout->addWidget(action, 1);
    layout->addWidget(delay);
    m_actions->setItemWidget(item, widget);
    // Only digits 0-65535, as the other number edits of the window.
    if (m_context.owner) m_context.owner->BindNotifications(widget);
    // textEdited fires only for user edits, not setText. The row is looked up on each edit because
    // rows move and are deleted after the widget is made.
    QObject::connect(delay, &QLineEdit::textEdited, delay, [this, delay](const QString& text) {
        const int at = RowOfDelayEdit(delay);
        if (at >= 0) m_rows.events[at].delayMs = profile::ParseMacroDelay(text.toStdString());
    });
    // When editing ends, the edit shows the parsed value and the macro is saved.
    QObject::connect(delay, &QLineEdit::editingFinished, delay, [this, delay] {
        const int at = RowOfDelayEdit(delay);
        if (at < 0) return;
        delay->setText(QString::number(m_rows.events[at].delayMs));
        SaveMacro();
    });
    FillRow(row);
}

void CMacroControlUI::FillRow(int row) {
    QWidget* widget = m_actions->itemWidget(m_actions->item(row));
    // Returns when the row has no widget or lies past the events.
    if (!widget || row >= static_cast<int>(m_rows.events.size())) return;
    const profile::MacroEvent& event = m_rows.events[row];
    auto* name = widget->findChild<QLabel*>("macro_name_label");
    auto* action = widget->findChild<QLabel*>("macro_action_label");
    auto* delay = widget->findChild<QLineEdit*>("macro_delay");
    const bool down = event.action == profile::MacroEvent::Action::Down;
    QString nameText;
    QString nameStyle = "macro_label_mouse_style";
    QString actionText =
        Text(down ? "macro_action_down_text" : "macro_action_up_text", down ? "Press" : "Release");
    QString actionStyle = down ? "macro_label_down_style" : "macro_label_up_style";
    switch (event.type) {
        case kMacroModifierType:
        case kMacroKeyType: {
            nameStyle = "macro_label_keyboard_style";
            const RecordKey* key = FindRecordKeyOfEvent(event.type, event.button);
            // A known key shows its language text, falling back to the key id without its first 13
            // characters. An unknown one shows hex, so button 5 becomes "0x05".
            nameText = key ? Text(key->languageKey, QString(key->languageKey).mid(13))
                           : QString("0x%1").arg(event.button, 2, 16, QChar('0'));
            break;
        }
        case kMacroMouseButtonType: {
            const char* key = MouseButtonLanguageKey(event.button);
            nameText = key ? Text(key, QString(key).mid(10))
                           : QString("0x%1").arg(event.button, 2, 16, QChar('0'));
            break;
        }
        case kMacroMoveXType:
        case kMacroMoveYType: {
            // Move rows take their direction from the type and the action, and show the distance
            // in the action column.
            const bool horizontal = event.type == kMacroMoveXType;
            const char* id = horizontal
                                 ? (down ? "mouse_move_to_left_text" : "mouse_move_to_right_text")
                                 : (down ? "mouse_move_to_up_text" : "mouse_move_to_down_text");
            nameText = Text(id, id);
            actionText = QString::number(event.button);
            actionStyle = "macro_label_text_style";
            break;
        }
        default:
            // An unknown type shows its type and button numbers.
            nameText = QString("%1 / %2").arg(event.type).arg(event.button);
            break;
    }
    name->setText(nameText);
    name->setProperty("class", nameStyle);
    action->setText(actionText);
    action->setProperty("class", actionStyle);
    // Unpolish and polish make the stylesheet apply again for the changed class property.
    for (QWidget* styled : {static_cast<QWidget*>(name), static_cast<QWidget*>(action)}) {
        styled->style()->unpolish(styled);
        styled->style()->polish(styled);
    }
    // Blocked so that refilling raises no signals from the edit.
    const QSignalBlocker block(delay);
    delay->setText(QString::number(event.delayMs));
}

void CMacroControlUI::SelectRow(int row) {
    if (!m_actions) return;
    m_actions->setCurrentRow(row);
    // Read back from the list, so a row that is out of range gives whatever the list reports.
    m_rows.selected = m_actions->currentRow();
}

int CMacroControlUI::RowOfDelayEdit(const QLineEdit* edit) const {
    for (int row = 0; row < m_actions->count(); ++row) {
        // Returns -1 when the edit's row is gone.
        if (m_actions->itemWidget(m_actions->item(row)) == edit->parentWidget()) return row;
    }
    return -1;
}

// --- Recording ---

void CMacroControlUI::StartRecording(RecordMode mode, DelayMode delay) {
    // Needs a selected macro and no recording in progress. The fixed delay is reread so the
    // recorder gets the edit's current value, and the rows-full message is re-armed.
    if (m_selected < 0 || IsRecording()) return;
    ReadFixedDelay();
    m_rowsFullShown = false;
    m_recorder.Start(mode, delay, m_fixedDelay);
    for (const char* name : kRecordingLocked) {
        if (auto* control = Find<QWidget>(name)) control->setEnabled(false);
    }
    if (auto* start = Find<QWidget>("macro_btn_starredio")) start->hide();
    if (auto* stop = Find<QWidget>("macro_btn_stopredio")) stop->show();
    LockWindow(true);
    // The hook is installed last, after the window is locked.
    InputHook::Instance().Install(this);
}

void CMacroControlUI::StopRecording() {
    if (!IsRecording()) return;
    // The hook is removed first, so no input is recorded while the window is restored; the rows
    // are saved at the end.
    InputHook::Instance().Uninstall(this);
    m_recorder.Stop();
    LockWindow(false);
    for (const char* name : kRecordingLocked) {
        if (auto* control = Find<QWidget>(name)) control->setEnabled(true);
    }
    if (auto* stop = Find<QWidget>("macro_btn_stopredio")) stop->hide();
    if (auto* start = Find<QWidget>("macro_btn_starredio")) start->show();
    // Reapplies the selection-dependent state over the controls that were just re-enabled.
    ShowLibraryEnabled();
    SaveMacro();
}

void CMacroControlUI::LockWindow(bool locked) {
    if (!locked) {
        // Widgets are held as QPointer, so any destroyed meanwhile are skipped. Only widgets that
        // were enabled at lock time were disabled, so those already disabled stay that way.
        for (const QPointer<QWidget>& widget : m_lockedWidgets) {
            if (widget) widget->setEnabled(true);
        }
        m_lockedWidgets.clear();
        return;
    }
    // Everything but the way to the stop button: its ancestors stay enabled, their other
    // children do not.
    QWidget* path = Find<QWidget>("macro_btn_stopredio");
    // Walks up from the stop button to the owner, disabling each level's other direct children.
    // Top-level windows are skipped.
    while (path && path != m_context.owner) {
        QWidget* parent = path->parentWidget();
        if (!parent) break;
        for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (sibling == path || sibling->isWindow() || !sibling->isEnabled()) continue;
            sibling->setEnabled(false);
            m_lockedWidgets.emplace_back(sibling);
        }
        path = parent;
    }
}

void CMacroControlUI::RecordedRow(int row) {
    // A negative row means the recorder added no row.
    if (row < 0) {
        // A full macro takes no more; the recording ends, with the message once.
        if (m_rows.events.size() >= MacroRecorder::kMaxRows && !m_rowsFullShown &&
            m_recorder.Mode() != RecordMode::Replace) {
            m_rowsFullShown = true;
            StopRecording();
            m_context.ShowMessage("macro_rows_full_text", ButtonMode::Confirm);
        }
        return;
    }
    // In Replace mode the current row is redrawn in place.
    if (m_recorder.Mode() == RecordMode::Replace) {
        FillRow(row);
        return;
    }
    InsertRowWidget(row);
    // The row before the new one is redrawn from its event as well.
    if (row > 0) FillRow(row - 1);
    // Outside Append, the row that m_rows.selected names after the recorder's update becomes
    // current again.
    if (m_recorder.Mode() != RecordMode::Append) SelectRow(m_rows.selected);
    m_scrollRow = row;
    m_context.owner->SetTimer(m_actions, kScrollTimer, kScrollDelayMs);
}

void CMacroControlUI::OnHookKey(const RecordKey& key, bool down) {
    if (!IsRecording()) return;
    // The current row is synced before the recorder runs, so inserting before or after follows
    // what the list shows.
    m_rows.selected = m_actions->currentRow();
    RecordedRow(m_recorder.OnKey(key, down, m_rows));
}

void CMacroControlUI::OnHookButton(RecordButton button, bool down, QPoint globalPos) {
    if (!IsRecording()) return;
    // The click that stops the recording is no part of the macro.
    if (button == RecordButton::Left) {
        // Only a left-button event inside the visible stop button is dropped.
        if (auto* stop = Find<QWidget>("macro_btn_stopredio")) {
            const QRect area(stop->mapToGlobal(QPoint(0, 0)), stop->size());
            if (stop->isVisible() && area.contains(globalPos)) return;
        }
    }
    m_rows.selected = m_actions->currentRow();
    RecordedRow(m_recorder.OnButton(button, down, m_rows));
}

}  // namespace vestra::app
