// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/LayoutLoader.h"

#include <QDir>
#include <QFile>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/ResourceIndex.h"
#include "ui/UiLoader.h"
#include "ui/controls/ImageString.h"

namespace vestra::ui {

QWidget* LoadLayoutInto(QWidget* host, const ResourceIndex& resources, const QString& layoutId,
                        QString& error) {
    error.clear();
    // An empty path means the index could not resolve the id. Its own error message is passed on.
    const QString path = resources.Resolve(layoutId);
    if (path.isEmpty()) {
        error = resources.Error();
        return nullptr;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QString("cannot open %1: %2").arg(path, file.errorString());
        return nullptr;
    }
    UiLoader loader;
    // Image paths in layouts are relative to the skin folder.
    loader.setWorkingDirectory(QDir(resources.SkinFolder()));
    // The content is created as a child of host.
    QWidget* content = loader.load(&file, host);
    if (!content) {
        error = QString("cannot load layout %1: %2").arg(path, loader.errorString());
        return nullptr;
    }
    // The old layout is only removed once loading has succeeded, so every earlier return leaves
    // host as it was. A widget holds one layout, and the new QVBoxLayout installs itself on host.
    delete host->layout();
    auto* box = new QVBoxLayout(host);
    // Zero margins let the content fill host completely.
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(content);
    return content;
}

QPixmap SkinPixmap(const QString& skinFolder, const QString& imageString) {
    const QString file = ImageString::Parse(imageString).file;
    // A null pixmap is returned when the image string names no file or there is no skin folder. An
    // unreadable file also gives a null QPixmap.
    if (file.isEmpty() || skinFolder.isEmpty()) return {};
    return QPixmap(QDir(skinFolder).filePath(file));
}

}  // namespace vestra::ui
