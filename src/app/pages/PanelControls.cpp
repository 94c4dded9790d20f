// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/PanelControls.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace vestra::app {

void ShowChecked(QWidget* root, const QString& name, bool checked) {
    auto* button = FindIn<QAbstractButton>(root, name);
    if (!button) return;
    const QSignalBlocker block(button);
    // An exclusive option cannot be cleared while it is exclusive.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(checked);
    button->setAutoExclusive(exclusive);
}

void ShowOnlyChecked(QWidget* root, const QString& prefix, int first, int last, int chosen) {
    for (int n = first; n <= last; ++n) ShowChecked(root, prefix + QString::number(n), n == chosen);
}

void ShowSliderValue(QWidget* root, const QString& name, int value) {
    if (auto* slider = FindIn<QAbstractSlider>(root, name)) {
        const QSignalBlocker block(slider);
        slider->setValue(value);
    }
}

void ShowText(QWidget* root, const QString& name, const QString& text) {
    if (auto* edit = FindIn<QLineEdit>(root, name)) {
        const QSignalBlocker block(edit);
        edit->setText(text);
    } else if (auto* label = FindIn<QLabel>(root, name)) {
        label->setText(text);
    }
}

}  // namespace vestra::app
