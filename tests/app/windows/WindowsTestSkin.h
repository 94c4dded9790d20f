// SPDX-License-Identifier: GPL-2.0-or-later
// The shipped skin for the small windows' tests, and a language with a few of their texts.
#pragma once

#include <QString>
#include <cstdlib>

#include "app/windows/WindowContext.h"
#include "support/TempFolder.h"
#include "ui/Language.h"
#include "ui/ResourceIndex.h"

namespace vestra::test {

// Takes the source tree from VESTRA_SOURCE_DIR, falls back to the working directory when the
// variable is unset, and appends /skin.
inline QString ShippedSkinFolder() {
    const char* source = std::getenv("VESTRA_SOURCE_DIR");
    return QString::fromUtf8(source ? source : ".") + "/skin";
}

class WindowsTestSkin {
public:
    // Both loads report failure through their flags instead of throwing, so callers check Loaded()
    // before they use the context.
    WindowsTestSkin() {
        m_resourcesLoaded = m_resources.Load(ShippedSkinFolder());
        const auto file = m_folder.Write("lan_test.xml", R"(<Language name="test">
  <Text id="message_text_5" value="Delete this profile?"/>
  <Text id="software_rev_text" value="版本 "/>
  <Text id="msgwnd_confirm" value="Yes"/>
  <Text id="msgwnd_title" value="Attention"/>
</Language>)");
        // The text file lives in m_folder, which is built before this constructor body runs, and
        // the language is loaded from it at once.
        m_languageLoaded = m_language.LoadLanguage(QString::fromStdString(file.string()));
    }

    bool Loaded() const { return m_resourcesLoaded && m_languageLoaded; }
    // Passing false gives a null language pointer, for windows tested without texts; both pointers
    // refer into this object, so a context must not outlive it.
    app::WindowContext Context(bool withLanguage = true) const {
        return {&m_resources, withLanguage ? &m_language : nullptr};
    }

private:
    // Declared first, so the temporary folder is destroyed after the resources and the language.
    TempFolder m_folder;
    ui::ResourceIndex m_resources;
    ui::Language m_language;
    bool m_resourcesLoaded = false;
    bool m_languageLoaded = false;
};

}  // namespace vestra::test
