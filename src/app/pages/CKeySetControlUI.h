// SPDX-License-Identifier: GPL-2.0-or-later
// The key assignment panel of a keyboard or mouse: shows the function of the key selected on
// the device picture on its function page, and writes the function the user builds there.
#pragma once

#include <QString>

#include "app/pages/InputHook.h"
#include "app/pages/KeyFunctionPage.h"
#include "app/pages/PagePanel.h"

class QComboBox;
class QWidget;

namespace vestra::model {
class CKeyMappedDevice;
}

namespace vestra::app {

class CKeySetControlUI final : public PagePanel, public HookTarget {
public:
    // Builds the panel into host (the page's "KeySetControlItem").
    CKeySetControlUI(const PanelContext& context, model::CKeyMappedDevice& device, QWidget* host);
    ~CKeySetControlUI() override;

    bool Notify(const ui::Notification& notification) override;
    void Refresh() override;

    // The key position whose function the panel shows; -1 for none.
    void ShowKey(int key);
    int Key() const { return m_key; }
    // Shows a code on its page, as for a selected key.
    void ShowCode(protocol::KeyCode code);
    // The code the controls make now.
    protocol::KeyCode BuiltCode() const;
    // Fills the macro combo from the device's library again.
    void ReloadMacros();
    QWidget* Root() const { return m_root; }

    // HookTarget: a key pressed while the capture edit has the focus.
    void OnHookKey(const RecordKey& key, bool down) override;
    void OnHookButton(RecordButton, bool, QPoint) override {}

private:
    template <typename Control>
    Control* Find(const QString& name) const;
    QString Text(const QString& id, const QString& fallback) const;

    void FillCombos();
    void ShowPage(KeyPage page);
    void ShowState(const KeyPageState& state);
    KeyPageState ReadState() const;
    void ShowCapturedKey();
    // Gives the shown key this code: in the profile (saved), then on the device.
    void Apply(protocol::KeyCode code);
    protocol::KeyCode DefaultCode() const;
    protocol::KeyCode CurrentCode() const;
    int MacroCount() const;

    PanelContext m_context;
    model::CKeyMappedDevice& m_device;
    QWidget* m_root = nullptr;
    QComboBox* m_functions = nullptr;
    int m_key = -1;
    protocol::KeyCode m_shown{};  // the code the page was filled from
    int m_modifierBox = 0;        // keyboard key page
    uint8_t m_usage = 0;
};

}  // namespace vestra::app
