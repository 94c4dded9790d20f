// SPDX-License-Identifier: GPL-2.0-or-later
// The headset's voice-changer panel: the switch and the four voices.
#pragma once

#include "app/pages/PagePanel.h"

namespace vestra::model {
class CHalvorinHS6533Device;
}

namespace vestra::app {

class CMagicControlUI final : public PagePanel {
public:
    static constexpr char kLayoutId[] = "XML/CustomControlXML/MagicControl.xml";

    // Builds the panel into host (the page's "MagicControlItem"); a layout that cannot be built
    // leaves host as it was and the panel without controls.
    CMagicControlUI(model::CHalvorinHS6533Device& headset, QWidget* host,
                    const PanelContext& context);

    bool Notify(const ui::Notification& notification) override;
    void Refresh() override;

private:
    model::CHalvorinHS6533Device& m_headset;
    PanelContext m_context;
    QWidget* m_content = nullptr;
};

}  // namespace vestra::app
