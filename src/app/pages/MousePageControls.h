// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse page's own controls beside its settings: the picture and sensor pages of the
// option row, and the DPI of a stage shown while its slider is dragged.
#pragma once

#include "app/pages/PagePanel.h"

namespace vestra::model {
class CHalvorinMouseDevice;
}

namespace vestra::app {

class MousePageControls final : public PagePanel {
public:
    // content: the page's layout, which holds the controls.
    MousePageControls(model::CHalvorinMouseDevice& mouse, QWidget* content);

    bool Notify(const ui::Notification& notification) override;
    void Refresh() override {}

    // Shows page i of "mouse_device_seting_layout" (page 0 when there is no page i) and checks
    // its option alone.
    void SelectOptionPage(int page);
    // The stage's edit shows the DPI of a slider position; nothing is stored or sent until the
    // slider is let go.
    void ShowDraggedStage(const QString& editPrefix, int stage, int position);

private:
    model::CHalvorinMouseDevice& m_mouse;
    QWidget* m_content;
};

}  // namespace vestra::app
