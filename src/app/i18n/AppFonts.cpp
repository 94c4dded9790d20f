// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/i18n/AppFonts.h"

#include "platform/Paths.h"

namespace vestra::app {

// Every MemoryFont shares the folder; font i is loaded from kFiles[i], so Font(i) matches that
// file.
AppFonts::AppFonts(const std::filesystem::path& folder)
    : m_fonts{MemoryFont(folder), MemoryFont(folder), MemoryFont(folder), MemoryFont(folder)} {
    for (size_t i = 0; i < m_fonts.size(); ++i) m_fonts[i].Load(kFiles[i]);
}

AppFonts::AppFonts() : AppFonts(Paths::ShippedFolder("Font")) {}

AppFonts::~AppFonts() {
    // Releases the fonts last-loaded first: the loop visits 3, 2, 1, 0. The members' own
    // destructors then find nothing left to release.
    for (size_t i = m_fonts.size(); i-- > 0;) m_fonts[i].Remove();
}

}  // namespace vestra::app
