// SPDX-License-Identifier: GPL-2.0-or-later
// Window scripts: lines into steps, and the line of the first wrong one.
#include <gtest/gtest.h>

#include "app/UiScript.h"
#include "app/UiScriptRunner.h"

namespace vestra::app {
namespace {

// Passing the runner's verb table lets the parser check each verb's name and how many operands it
// takes.
UiScript Parse(const QString& text) {
    return ParseUiScript(text, UiScriptRunner::Verbs());
}

// The operand count of the verb decides where splitting stops. set takes 2, so "My  game" stays
// whole; expect takes 3, so "Reset this profile?" is the third operand; shot takes 1, so a path
// with a space is one operand. Extra spaces between words and at the ends are dropped.
TEST(UiScriptTest, OneLineIntoItsVerbAndOperands) {
    struct Case {
        const char* line;
        const char* verb;
        QStringList operands;
    };
    for (const Case& c : {
             Case{"tab keyboard", "tab", {"keyboard"}},
             Case{"  click   device_add_btn  ", "click", {"device_add_btn"}},
             // The last operand is the rest of the line, inner spaces kept.
             Case{"set device_profile_name_edit My  game",
                  "set",
                  {"device_profile_name_edit", "My  game"}},
             Case{"expect MessageText text Reset this profile?",
                  "expect",
                  {"MessageText", "text", "Reset this profile?"}},
             // Quotes keep outer spaces, or give an empty operand.
             Case{"set device_profile_name_edit \"  \"", "set", {"device_profile_name_edit", "  "}},
             Case{"set device_profile_name_edit \"\"", "set", {"device_profile_name_edit", ""}},
             Case{"key repeat_input_richedit Ctrl+Shift+A",
                  "key",
                  {"repeat_input_richedit", "Ctrl+Shift+A"}},
             Case{"wait 450", "wait", {"450"}},
             Case{"shot /tmp/a b.png", "shot", {"/tmp/a b.png"}},
             Case{"file /tmp/profile.json", "file", {"/tmp/profile.json"}},
             Case{"quit", "quit", {}},
         }) {
        const UiScript script = Parse(c.line);
        ASSERT_TRUE(script.error.isEmpty()) << c.line << ": " << script.error.toStdString();
        ASSERT_EQ(script.steps.size(), 1u) << c.line;
        EXPECT_EQ(script.steps[0].verb, c.verb) << c.line;
        EXPECT_EQ(script.steps[0].operands, c.operands) << c.line;
    }
}

TEST(UiScriptTest, CommentsAndBlankLinesAreSkippedAndStepsKeepTheirLines) {
    const UiScript script = Parse(
        "# switch the profile\n\ntab keyboard\n   # indented\n"
        "set device_profile_combo 1\r\nwait 450\n");
    ASSERT_TRUE(script.error.isEmpty()) << script.error.toStdString();
    ASSERT_EQ(script.steps.size(), 3u);
    EXPECT_EQ(script.steps[0].line, 3);
    EXPECT_EQ(script.steps[1].line, 5);
    EXPECT_EQ(script.steps[1].operands, QStringList({"device_profile_combo", "1"}));
    EXPECT_EQ(script.steps[2].line, 6);
}

// Any wrong line rejects the whole script, so no steps come back even when earlier lines were
// fine. Verbs are case-sensitive ("Click"), blank lines count towards the reported line, and a
// verb with too few or too many operands names its required count.
TEST(UiScriptTest, AWrongLineNamesItselfAndGivesNoSteps) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {
             Case{"tab keyboard\nclik device_add_btn", "line 2: unknown verb \"clik\""},
             Case{"click", "line 1: click takes 1 operand(s)"},
             Case{"\n\nset device_profile_combo", "line 3: set takes 2 operand(s)"},
             Case{"expect device_profile_combo index", "line 1: expect takes 3 operand(s)"},
             Case{"quit now", "line 1: quit takes no operands"},
             Case{"Click device_add_btn", "line 1: unknown verb \"Click\""},
         }) {
        const UiScript script = Parse(c.text);
        EXPECT_EQ(script.error.toStdString(), c.error) << c.text;
        EXPECT_TRUE(script.steps.empty()) << c.text;
    }
}

}  // namespace
}  // namespace vestra::app
