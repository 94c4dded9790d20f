// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/RecordFields.h"

#include <iomanip>

namespace vestra::cli {

void RecordFields::Add(std::string key, std::string label, Json::Value value, std::string text) {
    // An empty text takes the value's string form; for example, a value of 5 shows as "5".
    if (text.empty()) text = value.asString();
    m_fields.push_back({std::move(key), std::move(label), std::move(value), std::move(text)});
}

Json::Value RecordFields::ToJson() const {
    Json::Value object(Json::objectValue);
    // A repeated key keeps only the last value in the JSON object, while Print shows every row.
    for (const Field& field : m_fields) object[field.key] = field.value;
    return object;
}

void RecordFields::Print(std::ostream& out, std::string_view title) const {
    out << title << '\n';
    for (const Field& field : m_fields) {
        // Labels are padded to 22 columns, so texts line up. A label of 22 characters or more runs
        // straight into its text.
        out << "  " << std::left << std::setw(22) << field.label << field.text << '\n';
    }
}

}  // namespace vestra::cli
