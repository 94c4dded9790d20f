// SPDX-License-Identifier: GPL-2.0-or-later
// The headset's voice panel: equaliser presets, the ten bands, the custom equalisers, and the
// microphone and monitoring switches and levels. It shows the headset's state and hands the
// user's edits to the headset's audio operations.
#pragma once

#include "app/pages/PagePanel.h"

namespace vestra::model {
class CHalvorinHS6533Device;
}

namespace vestra::app {

class CVoice6533ControlUI final : public PagePanel {
public:
    static constexpr char kLayoutId[] = "XML/CustomControlXML/Voice6533Control.xml";

    // Builds the panel into host (the page's "Voice6533ControlItem"); a layout that cannot be
    // built leaves host as it was and the panel without controls.
    CVoice6533ControlUI(model::CHalvorinHS6533Device& headset, QWidget* host,
                        const PanelContext& context);

    bool Notify(const ui::Notification& notification) override;
    void Refresh() override;

private:
    void SaveCustomEqualiser();
    void DeleteCustomEqualiser();
    enum class NameEdit { Clear, Keep };
    void ShowEqualiser(NameEdit nameEdit = NameEdit::Clear);
    void ShowLevels();

    model::CHalvorinHS6533Device& m_headset;
    PanelContext m_context;
    QWidget* m_content = nullptr;
};

}  // namespace vestra::app
