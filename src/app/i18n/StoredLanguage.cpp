// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/i18n/StoredLanguage.h"

#include <QLocale>

#include "app/i18n/LanguageList.h"
#include "app/i18n/SettingsStore.h"

namespace vestra::app {

// A stored id that no language has gives index 0, the same as having nothing stored.
int ReadStoredLanguage(const LanguageList& list, const SettingsStore& store) {
    const std::optional<int> id = store.Language();
    if (!id) return 0;
    const int index = list.IndexOfId(*id);
    return index < 0 ? 0 : index;
}

int InitialLanguage(const LanguageList& list, const SettingsStore& store, const QLocale& system) {
    // Any stored number decides, even one that no language has (which gives 0); the system locale
    // is used only when nothing is stored.
    if (store.Language()) return ReadStoredLanguage(list, store);
    constexpr int kChinese = 2052;
    constexpr int kEnglish = 1033;
    // QLocale::Chinese covers every Chinese locale, whatever its script or country.
    const int index = list.IndexOfId(system.language() == QLocale::Chinese ? kChinese : kEnglish);
    return index < 0 ? 0 : index;
}

}  // namespace vestra::app
