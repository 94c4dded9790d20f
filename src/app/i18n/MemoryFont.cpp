// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/i18n/MemoryFont.h"

#include <QFontDatabase>
#include <QString>
#include <system_error>

#include "platform/Paths.h"

namespace vestra::app {

MemoryFont::MemoryFont(std::filesystem::path folder) : m_folder(std::move(folder)) {}

MemoryFont::MemoryFont() : MemoryFont(Paths::ShippedFolder("Font")) {}

MemoryFont::~MemoryFont() {
    // Releases the font, so a MemoryFont that goes away leaves nothing registered with Qt.
    Remove();
}

bool MemoryFont::Load(const std::string& relativeName) {
    // Releases any earlier font first, so on failure the object holds no font at all.
    Remove();
    if (m_folder.empty()) return false;
    const std::filesystem::path file = m_folder / relativeName;
    std::error_code ec;
    // A missing font is skipped quietly; the toolkit falls back to another family.
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    // Qt returns -1 when the file holds no font it can use.
    m_fontId = QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
    return m_fontId >= 0;
}

void MemoryFont::Remove() {
    if (m_fontId < 0) return;
    QFontDatabase::removeApplicationFont(m_fontId);
    // Resetting the id makes a second Remove, and the destructor, do nothing.
    m_fontId = -1;
}

}  // namespace vestra::app
