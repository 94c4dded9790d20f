// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/Language.h"

#include <QFile>
#include <QVariant>
#include <QWidget>
#include <QXmlStreamReader>

namespace vestra::ui {

bool Language::LoadLanguage(const QString& file) {
    // Cleared first, so Error() only describes this call.
    m_error.clear();
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        m_error = QString("cannot open %1: %2").arg(file, input.errorString());
        return false;
    }
    // Texts are gathered in a local hash and moved in at the end, so a failed load leaves m_texts
    // untouched.
    QHash<QString, QString> texts;
    QXmlStreamReader xml(&input);
    if (xml.readNextStartElement() && xml.name() != u"Language") {
        xml.raiseError("the root element is not Language");
    }
    // Only direct children of the root are read. skipCurrentElement passes over anything nested. A
    // Text without id is ignored, and one without value maps to an empty string.
    while (!xml.hasError() && xml.readNextStartElement()) {
        if (xml.name() == u"Text" && xml.attributes().hasAttribute("id")) {
            texts.insert(xml.attributes().value("id").toString(),
                         xml.attributes().value("value").toString());
        }
        xml.skipCurrentElement();
    }
    if (xml.hasError()) {
        m_error = QString("%1 line %2: %3").arg(file).arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    m_texts = std::move(texts);
    return true;
}

void Language::ApplyLanguage(QWidget* root) const {
    if (!root) return;
    ApplyTo(root);
    // findChildren searches recursively, so every descendant is covered, not just direct children.
    for (QWidget* control : root->findChildren<QWidget*>()) ApplyTo(control);
}

void Language::ApplyTo(QWidget* control) const {
    const QString textId = control->property("textid").toString();
    if (!textId.isEmpty() && m_texts.contains(textId)) {
        // A control with a "text" property gets the text even if it is a window. Other non-window
        // controls keep theirs.
        const QString& text = m_texts[textId];
        // Labels, buttons and edits have a "text" property; a window shows its title.
        if (control->metaObject()->indexOfProperty("text") >= 0) {
            control->setProperty("text", text);
        } else if (control->isWindow()) {
            control->setWindowTitle(text);
        }
    }
    const QString tipId = control->property("tooltipid").toString();
    if (!tipId.isEmpty() && m_texts.contains(tipId)) control->setToolTip(m_texts[tipId]);
}

// An id whose text is empty also yields the fallback, since it cannot be told apart from a missing
// id.
QString TextOr(const Language* language, const QString& id, const QString& fallback) {
    const QString text = language ? language->Text(id) : QString();
    return text.isEmpty() ? fallback : text;
}

}  // namespace vestra::ui
