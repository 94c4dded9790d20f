// SPDX-License-Identifier: GPL-2.0-or-later
// A window script (`vestra --ui-script FILE`): one step per line, a verb and its operands.
#pragma once

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

namespace vestra::app {

// A verb the runner knows and how many operands it takes. The last operand is the rest of the
// line, spaces included; written in double quotes it may be empty or keep outer spaces.
struct UiVerbShape {
    const char* name;
    int operands;
};

struct UiStep {
    int line = 0;  // 1-based, for messages
    QString verb;
    QStringList operands;
};

struct UiScript {
    std::vector<UiStep> steps;
    // "line N: ..." for the first line that is wrong; empty when the script is sound.
    QString error;
};

// Blank lines and lines starting with '#' are skipped; a verb that is not among verbs, or a
// step with too few operands, is an error naming its line.
UiScript ParseUiScript(const QString& text, std::span<const UiVerbShape> verbs);

}  // namespace vestra::app
