// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/MousePageControls.h"

#include <QAbstractButton>
#include <QStackedWidget>
#include <string>

#include "app/pages/PanelControls.h"
#include "device/model/CHalvorinMouseDevice.h"
#include "device/model/MouseDpi.h"
#include "ui/IndexedName.h"

namespace vestra::app {
namespace {

// Option buttons are named with this prefix plus their page number.
const QString kOptionPrefix = "mouse_device_seting_option_";

}  // namespace

MousePageControls::MousePageControls(model::CHalvorinMouseDevice& mouse, QWidget* content)
    : m_mouse(mouse), m_content(content) {}

// Returns true when the notification is handled here, and false for the rest.
bool MousePageControls::Notify(const ui::Notification& notification) {
    QWidget* sender = notification.sender;
    if (!ComesFromWithin(m_content, notification)) return false;
    const std::optional<ui::IndexedName> indexed =
        ui::SplitIndexedName(sender->objectName().toStdString());
    if (!indexed) return false;
    if (notification.type == ui::NotifyType::SelectChanged &&
        indexed->prefix == kOptionPrefix.toStdString()) {
        // Only a selection with a nonzero wParam switches the page, but both cases count as
        // handled.
        if (notification.wParam != 0) SelectOptionPage(indexed->index);
        return true;
    }
    // Both namings of a stage's slider have an edit of the same naming.
    if (notification.type == ui::NotifyType::MoveValueChanged &&
        (indexed->prefix == "DPI_slider_" || indexed->prefix == "kavro_DPI_slider_")) {
        // Replaces the trailing "slider_" with "edit_": "kavro_DPI_slider_" gives
        // "kavro_DPI_edit_".
        const std::string editPrefix =
            indexed->prefix.substr(0, indexed->prefix.size() - std::string("slider_").size()) +
            "edit_";
        ShowDraggedStage(QString::fromStdString(editPrefix), indexed->index,
                         static_cast<int>(notification.wParam));
        return true;
    }
    return false;
}

void MousePageControls::SelectOptionPage(int page) {
    auto* pages = FindIn<QStackedWidget>(m_content, "mouse_device_seting_layout");
    if (!pages) return;
    // An out-of-range page falls back to page 0.
    if (page < 0 || page >= pages->count()) page = 0;
    pages->setCurrentIndex(page);
    QWidget* options = FindIn<QWidget>(m_content, "mouse_option_layout");
    if (!options) return;
    // Checks the option whose number equals page and unchecks every other option with the prefix.
    for (QAbstractButton* option : options->findChildren<QAbstractButton*>()) {
        if (option->objectName().startsWith(kOptionPrefix)) {
            ShowChecked(options, option->objectName(),
                        option->objectName() == kOptionPrefix + QString::number(page));
        }
    }
}

void MousePageControls::ShowDraggedStage(const QString& editPrefix, int stage, int position) {
    // What the release will store: the slider's DPI as the stage's edit would take it.
    const model::DpiScale scale = m_mouse.Scale();
    const uint16_t value =
        model::ParseStageEdit(std::to_string(model::SliderToDpi(position)), scale);
    ShowText(m_content, editPrefix + QString::number(stage),
             QString::fromStdString(model::StageEditText(value, scale)));
}

}  // namespace vestra::app
