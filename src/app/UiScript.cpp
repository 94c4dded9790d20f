// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/UiScript.h"

#include <tuple>
#include <utility>

namespace vestra::app {
namespace {

// Linear search with an exact, case-sensitive match; null when no verb matches.
const UiVerbShape* FindVerb(const QString& word, std::span<const UiVerbShape> verbs) {
    for (const UiVerbShape& verb : verbs) {
        if (word == QLatin1String(verb.name)) return &verb;
    }
    return nullptr;
}

// The first word of text and what follows it, without the spaces between.
std::pair<QString, QString> SplitWord(const QString& text) {
    // For "  set  a  b ", this returns "set" and "a  b": outer spaces are trimmed, inner ones in
    // the rest are kept.
    const QString trimmed = text.trimmed();
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        if (trimmed[i].isSpace()) return {trimmed.left(i), trimmed.mid(i).trimmed()};
    }
    return {trimmed, QString()};
}

QString Unquoted(const QString& text) {
    // Only one pair of outer quotes is removed; a lone '"' stays as it is.
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"')) {
        return text.mid(1, text.size() - 2);
    }
    return text;
}

}  // namespace

UiScript ParseUiScript(const QString& text, std::span<const UiVerbShape> verbs) {
    UiScript script;
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        const QString line = lines[i].trimmed();
        // The line is trimmed first, so indented comments are skipped too.
        if (line.isEmpty() || line.startsWith('#')) continue;
        QString word;
        QString rest;
        std::tie(word, rest) = SplitWord(line);
        const UiVerbShape* verb = FindVerb(word, verbs);
        // A failure clears the steps, so a script with an error never carries partial steps.
        const auto fail = [&](const QString& why) {
            script.steps.clear();
            script.error = QString("line %1: %2").arg(lineNumber).arg(why);
            return script;
        };
        if (!verb) return fail("unknown verb \"" + word + "\"");
        UiStep step{lineNumber, word, {}};
        // Every operand but the last is one word; the last takes all that remains. "expect name
        // text hello world" gives name, text and "hello world".
        for (int n = 0; n < verb->operands; ++n) {
            // Stopping early leaves too few operands, which the count check below reports.
            if (rest.isEmpty()) break;
            if (n == verb->operands - 1) {
                step.operands << Unquoted(rest);
                rest.clear();
            } else {
                QString operand;
                std::tie(operand, rest) = SplitWord(rest);
                step.operands << operand;
            }
        }
        if (step.operands.size() < verb->operands) {
            return fail(QString("%1 takes %2 operand(s)").arg(word).arg(verb->operands));
        }
        // For verbs with operands, extra text is absorbed into the last one, so only a verb with
        // no operands can have text left over.
        if (verb->operands == 0 && !rest.isEmpty()) {
            return fail(word + " takes no operands");
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

}  // namespace vestra::app
