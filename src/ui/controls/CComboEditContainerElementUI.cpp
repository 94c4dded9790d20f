// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/controls/CComboEditContainerElementUI.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "ui/controls/ControlNotifier.h"

namespace vestra::ui {

CComboEditContainerElementUI::CComboEditContainerElementUI(QWidget* parent)
    : ListRow(parent),
      m_text1(new QLabel(this)),
      m_text2(new QLabel(this)),
      m_delayEdit(new QLineEdit(this)) {
    m_text1->setObjectName("text1");
    m_text2->setObjectName("text2");
    m_delayEdit->setObjectName("delay_edit");
    // The validator is parented to the edit, so it is freed with it, and it accepts whole numbers
    // from 0 to kMaxDelay.
    m_delayEdit->setValidator(new QIntValidator(0, kMaxDelay, m_delayEdit));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    // The two texts share the spare width equally, and the delay field keeps its natural width.
    layout->addWidget(m_text1, 1);
    layout->addWidget(m_text2, 1);
    layout->addWidget(m_delayEdit);
}

void CComboEditContainerElementUI::SetAttribute(const QString&, const QString&) {}

void CComboEditContainerElementUI::keyPressEvent(QKeyEvent* event) {
    // The delay field passes Enter on after it has taken the value, so the row sees it too.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Other keys, and Enter on a disabled row, go to ListRow unchanged.
    if (!enter || !isEnabled()) {
        ListRow::keyPressEvent(event);
        return;
    }
    // The row is activated and repainted before "return" is raised, so handlers see it already
    // active.
    Activate();
    update();
    emit Notify(kNotifyReturn, 0, 0);
}

}  // namespace vestra::ui
