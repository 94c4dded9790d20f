// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/i18n/FontTable.h"

#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace vestra::app {
namespace {

// One font of the table; pixelSize is scaled by Rebuild.
struct FontRow {
    int id;
    int pixelSize;  // at 96 dpi
    bool underline;
    bool bold;
};

// Ids must be unique: emplace keeps the first row of an id.
constexpr FontRow kFontRows[] = {
    {FontTable::kDefaultId, 12, false, false},
    {0, 15, false, false},
    {1, 14, true, false},
    {2, 18, false, false},
    {3, 30, false, false},
    {4, 16, false, false},
    {5, 20, false, false},
    {6, 22, false, false},
    {7, 14, false, false},
    {8, 12, false, false},
    {9, 11, false, false},
    {10, 10, false, false},
    {11, 28, false, false},
    {50, 18, false, true},
};

}  // namespace

void FontTable::Rebuild(const QString& family, int dpi) {
    m_family = family;
    m_fonts.clear();
    for (const FontRow& row : kFontRows) {
        QFont font(family);
        // Scales by dpi/96 and rounds, with 1 pixel as the minimum. For example, 15 px at 144 dpi
        // is 22.5, which rounds to 23.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(row.pixelSize * dpi / 96.0))));
        font.setUnderline(row.underline);
        font.setBold(row.bold);
        m_fonts.emplace(row.id, font);
    }
    // Goes up on each Rebuild, even when the family and dpi are the same as before.
    ++m_generation;
}

QFont FontTable::Font(int id) const {
    auto it = m_fonts.find(id);
    // An unknown id falls back to the default row. Only an empty table gives a plain QFont.
    if (it == m_fonts.end()) it = m_fonts.find(kDefaultId);
    return it == m_fonts.end() ? QFont() : it->second;
}

void FontTable::ApplyTo(QWidget* root) const {
    if (!root || m_fonts.empty()) return;
    // Children without a "fontid" keep no font of their own, so they take this one through Qt's
    // font inheritance.
    root->setFont(Font(kDefaultId));
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // Root is visited too, so its own "fontid" overrides the default just set on it.
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        const QVariant fontId = widget->property("fontid");
        if (!fontId.isValid()) continue;
        bool ok = false;
        const int id = fontId.toInt(&ok);
        // A value that is not a number, such as "default", fails toInt and gets the default font.
        widget->setFont(Font(ok ? id : kDefaultId));
    }
}

}  // namespace vestra::app
