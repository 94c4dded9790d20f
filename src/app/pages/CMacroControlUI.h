// SPDX-License-Identifier: GPL-2.0-or-later
// The macro page of a keyboard or mouse: the device's macro library (names, import, export,
// rename, delete), the action list of the selected macro with its edits, and recording.
#pragma once

#include <QPointer>
#include <QString>
#include <functional>

#include "app/pages/InputHook.h"
#include "app/pages/MacroRecorder.h"
#include "app/pages/PagePanel.h"
#include "profile/MacroLibrary.h"

class QLineEdit;
class QListWidget;
class QWidget;

namespace vestra::model {
class CKeyMappedDevice;
}

namespace vestra::app {

class CMacroControlUI final : public PagePanel, public HookTarget {
public:
    // Builds the panel into host (the page's "MacroControlItem").
    CMacroControlUI(const PanelContext& context, model::CKeyMappedDevice& device, QWidget* host,
                    const Clock& clock = SteadyClock::Instance());
    ~CMacroControlUI() override;

    bool Notify(const ui::Notification& notification) override;
    void Refresh() override;
    bool OnMenuCommand(const QString& name) override;

    // Called after the library's names changed (added, renamed, deleted, imported).
    void SetLibraryChanged(std::function<void()> changed) { m_libraryChanged = std::move(changed); }

    void LoadMacroLibrary();
    void SelectMacro(int index);
    int SelectedMacro() const { return m_selected; }
    bool SaveMacro();
    void StartRecording(RecordMode mode, DelayMode delay);
    void StopRecording();
    bool IsRecording() const { return m_recorder.IsRecording(); }
    const MacroRows& Rows() const { return m_rows; }
    QWidget* Root() const { return m_root; }

    // HookTarget
    void OnHookKey(const RecordKey& key, bool down) override;
    void OnHookButton(RecordButton button, bool down, QPoint globalPos) override;

private:
    enum class Move { Up, Down, Top, Bottom };
    enum class Press { Down, Up, Click };

    template <typename Control>
    Control* Find(const QString& name) const;
    QString Text(const QString& id, const QString& fallback) const;

    void OnClick(const QString& name);
    void AddMacro();
    void DeleteMacro();
    void RenameMacro();
    void ImportMacro();
    void ExportMacro();
    void CancelEdit();
    void MoveRow(Move move);
    void DeleteRow();
    void DeleteAllRows();
    void InsertButton(uint8_t bit, Press press);
    void InsertMove(uint8_t type, profile::MacroEvent::Action action, const QString& distanceEdit);
    bool InsertEvent(profile::MacroEvent event);
    void ReadFixedDelay();
    void RecordedRow(int row);
    void ShowLibraryEnabled();
    void LockWindow(bool locked);
    void ResendKeys();

    // The action list's widgets, one row per event.
    void ShowRows();
    void InsertRowWidget(int row);
    void FillRow(int row);
    void SelectRow(int row);
    int RowOfDelayEdit(const QLineEdit* edit) const;

    PanelContext m_context;
    model::CKeyMappedDevice& m_device;
    QWidget* m_root = nullptr;
    QListWidget* m_names = nullptr;
    QListWidget* m_actions = nullptr;
    profile::MacroLibrary m_library;
    MacroRecorder m_recorder;
    MacroRows m_rows;
    int m_selected = -1;
    uint16_t m_fixedDelay = 50;
    int m_scrollRow = -1;
    bool m_rowsFullShown = false;
    std::vector<QPointer<QWidget>> m_lockedWidgets;
    std::function<void()> m_libraryChanged;
};

}  // namespace vestra::app
