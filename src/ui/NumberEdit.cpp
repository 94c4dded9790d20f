// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/NumberEdit.h"

#include <QLineEdit>
#include <QVariant>
#include <algorithm>
#include <limits>
#include <optional>

namespace vestra::ui {
namespace {

// Reads a dynamic property as a whole number after trimming, e.g. " 42 " gives 42; an absent
// property or text that does not parse, such as "4a", gives nullopt.
std::optional<qint64> NumberProperty(const QLineEdit& edit, const char* name) {
    const QVariant value = edit.property(name);
    if (!value.isValid()) return std::nullopt;
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

}  // namespace

// The maximum is raised to the minimum when given below it, so the range is never empty: (10, 5)
// becomes 10..10.
NumberEdit::NumberEdit(qint64 minimum, qint64 maximum, QObject* parent)
    : QValidator(parent), m_minimum(minimum), m_maximum(std::max(minimum, maximum)) {}

// Empty input is Intermediate so the field can be cleared while typing. With range 10..500, "5" is
// Intermediate, "50" Acceptable and "501" Invalid, so that keystroke is refused.
QValidator::State NumberEdit::validate(QString& input, int&) const {
    if (input.isEmpty()) return Intermediate;
    for (const QChar c : input) {
        // Any non-digit, including a leading minus sign or a space, rejects the whole input.
        if (c < '0' || c > '9') return Invalid;
    }
    bool ok = false;
    const qint64 value = input.toLongLong(&ok);
    // toLongLong fails when the digits overflow a 64-bit number, which also counts as too large.
    if (!ok || value > m_maximum) return Invalid;
    return value < m_minimum ? Intermediate : Acceptable;
}

// Runs when editing ends on input that is not Acceptable: empty or below-minimum text becomes the
// minimum, e.g. "5" with minimum 10 becomes "10".
void NumberEdit::fixup(QString& input) const {
    bool ok = false;
    const qint64 value = input.toLongLong(&ok);
    if (!ok || value < m_minimum) input = QString::number(m_minimum);
}

void ApplyNumberRules(QLineEdit* edit) {
    const std::optional<qint64> maxChar = NumberProperty(*edit, "maxchar");
    // The cap is Qt's default line edit limit and keeps the cast to int in range.
    if (maxChar && *maxChar > 0)
        edit->setMaxLength(static_cast<int>(std::min<qint64>(*maxChar, 32767)));
    // maxchar above applies to every edit; the number rules below only when "numberonly" is "true"
    // in any letter case.
    if (edit->property("numberonly").toString().compare("true", Qt::CaseInsensitive) != 0) return;

    qint64 largest = std::numeric_limits<qint64>::max();
    // maxchar 1..18 gives 10^maxchar - 1, e.g. 3 gives 999; from 19 on the 64-bit maximum stays,
    // since 10^19 does not fit in qint64.
    if (maxChar && *maxChar > 0 && *maxChar < 19) {
        largest = 1;
        for (qint64 i = 0; i < *maxChar; ++i) largest *= 10;
        largest -= 1;
    }
    // A negative minvalue is raised to 0 because the validator refuses a minus sign; a maxvalue
    // above the digit limit is lowered to it.
    const qint64 minimum = std::max<qint64>(0, NumberProperty(*edit, "minvalue").value_or(0));
    const qint64 maximum = std::min(largest, NumberProperty(*edit, "maxvalue").value_or(largest));
    // Parented to the edit, so the validator is deleted with it.
    edit->setValidator(new NumberEdit(minimum, maximum, edit));
}

}  // namespace vestra::ui
