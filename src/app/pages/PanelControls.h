// SPDX-License-Identifier: GPL-2.0-or-later
// Showing a device's state in a panel's controls without raising their notifications: the main
// window would take them for the user's edits and write them back to the device.
#pragma once

#include <QString>
#include <QWidget>

namespace vestra::app {

// The control of this name below root, or null.
template <typename Control>
Control* FindIn(QWidget* root, const QString& name) {
    return root ? root->findChild<Control*>(name) : nullptr;
}

void ShowChecked(QWidget* root, const QString& name, bool checked);
// Of the options prefix + first .. prefix + last, only prefix + chosen is checked; a chosen
// number outside the range leaves none checked, exclusive groups included.
void ShowOnlyChecked(QWidget* root, const QString& prefix, int first, int last, int chosen);
void ShowSliderValue(QWidget* root, const QString& name, int value);
void ShowText(QWidget* root, const QString& name, const QString& text);

}  // namespace vestra::app
