// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/UiLoader.h"

#include <QWidget>

#include "ui/controls/ControlFactory.h"

namespace vestra::ui {

UiLoader::UiLoader(QObject* parent) : QUiLoader(parent) {}

QWidget* UiLoader::createWidget(const QString& className, QWidget* parent, const QString& name) {
    // The factory is asked first; a class name it does not make falls back to Qt's standard
    // widgets. The object name is set here because the factory is not given it.
    if (QWidget* control = CreateCustomControl(className, parent)) {
        control->setObjectName(name);
        return control;
    }
    return QUiLoader::createWidget(className, parent, name);
}

}  // namespace vestra::ui
