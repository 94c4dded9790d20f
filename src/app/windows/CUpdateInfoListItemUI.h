// SPDX-License-Identifier: GPL-2.0-or-later
// One row of the settings window's update list: the tick box with the row's name, the installed
// and the available version, and the row's state.
#pragma once

#include <QFrame>

#include "update/UpdateRow.h"

class QCheckBox;

namespace vestra::ui {
class Language;
class ResourceIndex;
}  // namespace vestra::ui

namespace vestra::app {

class CUpdateInfoListItemUI : public QFrame {
    Q_OBJECT
public:
    explicit CUpdateInfoListItemUI(QWidget* parent = nullptr);

    // Builds the row's layout; false with error set when it cannot be built.
    bool Build(const ui::ResourceIndex& resources, QString& error);

    // Shows row: its name, versions, tick box and state, the texts from language (may be null).
    void ShowRow(const update::UpdateRow& row, const ui::Language* language);
    // Shows a state 0-8 (its text, progress, done mark and tick box colours); the same state
    // again changes nothing, and a value outside 0-8 is kept without any change on screen.
    void SetState(int state, const ui::Language* language);
    int State() const { return m_state; }

    QCheckBox* TickBox() const;
    bool IsTicked() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetHighlight(bool on);

    int m_state = -1;
};

}  // namespace vestra::app
