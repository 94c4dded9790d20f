// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/ResourceIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace vestra::ui {

bool ResourceIndex::Load(const QString& skinFolder) {
    // Kept absolute so the prefix check in PathInSkin compares like with like.
    m_skinFolder = QDir(skinFolder).absolutePath();
    // Cleared before reading so that a failed load leaves the index empty.
    m_files.clear();
    m_error.clear();
    QFile file(QDir(m_skinFolder).filePath("res.xml"));
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QString("cannot open %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    // Entries gather here and replace m_files only once the whole file has parsed, so an error
    // partway keeps none of them.
    QHash<QString, QString> files;
    QXmlStreamReader xml(&file);
    // Stops at the end of the document or at a parse error; hasError below tells the two apart.
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == u"Resource") {
            const QString id = xml.attributes().value("id").toString();
            const QString name = xml.attributes().value("file").toString();
            if (id.isEmpty() || name.isEmpty()) {
                // raiseError makes hasError true, so a Resource missing its id or file is reported
                // with its line like a parse error.
                xml.raiseError("a Resource needs an id and a file");
                break;
            }
            // A repeated id keeps the file of its last occurrence.
            files.insert(id, name);
        }
    }
    if (xml.hasError()) {
        m_error = QString("%1 line %2: %3")
                      .arg(file.fileName())
                      .arg(xml.lineNumber())
                      .arg(xml.errorString());
        return false;
    }
    m_files = std::move(files);
    return true;
}

QString ResourceIndex::Resolve(const QString& idOrFile) const {
    m_error.clear();
    const auto it = m_files.constFind(idOrFile);
    // A known id maps to its file; any other string is tried as a file name in the skin folder.
    const QString path = PathInSkin(it != m_files.constEnd() ? *it : idOrFile);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        m_error = it != m_files.constEnd()
                      ? QString("resource %1: no layout file %2").arg(idOrFile, *it)
                      : QString("unknown resource id or layout file: %1").arg(idOrFile);
        return {};
    }
    return path;
}

QString ResourceIndex::PathInSkin(const QString& file) const {
    // Absolute names are refused, as is any name before a folder has been loaded.
    if (m_skinFolder.isEmpty() || file.isEmpty() || QDir::isAbsolutePath(file)) return {};
    const QString path = QDir::cleanPath(QDir(m_skinFolder).filePath(file));
    // cleanPath resolves "..", so "../x.ui" ends outside the folder and fails this prefix check,
    // as does the skin folder itself.
    if (!path.startsWith(m_skinFolder + '/')) return {};
    return path;
}

}  // namespace vestra::ui
