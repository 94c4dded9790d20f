// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/i18n/LanguageList.h"

#include <json/json.h>

#include <fstream>
#include <sstream>

#include "platform/Paths.h"

namespace vestra::app {
namespace {

// A missing or non-string key gives an empty QString.
QString StringField(const Json::Value& element, const char* key) {
    const Json::Value& value = element[key];
    return value.isString() ? QString::fromStdString(value.asString()) : QString();
}

}  // namespace

LanguageList LanguageList::Load(const std::filesystem::path& file) {
    LanguageList list;
    std::ifstream input(file, std::ios::binary);
    // An unopenable file gives an empty list. A parse error or a non-object document does too, and
    // the parser's error text is dropped.
    if (!input) return list;
    Json::CharReaderBuilder builder;
    Json::Value document;
    std::string errors;
    if (!Json::parseFromStream(builder, input, &document, &errors) || !document.isObject()) {
        return list;
    }
    const Json::Value& languages = document["Language"];
    // Without a "Language" array the list stays empty.
    if (!languages.isArray()) return list;
    for (const Json::Value& element : languages) {
        LanguageEntry entry;
        // Non-object elements are still appended as empty entries, so that array positions stay
        // equal to the language indexes.
        if (element.isObject()) {
            entry.name = StringField(element, "Language_name");
            entry.file = StringField(element, "Language_file");
            entry.text = StringField(element, "Language_text");
            const Json::Value& id = element["Language_ID"];
            // A non-integer or missing Language_ID leaves id empty.
            if (id.isInt()) entry.id = id.asInt();
        }
        list.m_entries.push_back(std::move(entry));
    }
    return list;
}

LanguageList LanguageList::LoadShipped() {
    const std::filesystem::path folder = Paths::ShippedFolder("DefaultData");
    // No shipped folder gives an empty list.
    if (folder.empty()) return {};
    return Load(folder / "Language.config");
}

LanguageEntry LanguageList::At(int index) const {
    // Negative or past-the-end indexes give a default-constructed entry.
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size()) return {};
    return m_entries[static_cast<size_t>(index)];
}

// A linear search where the first match wins for duplicate ids. Entries without an id never match.
int LanguageList::IndexOfId(int id) const {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace vestra::app
