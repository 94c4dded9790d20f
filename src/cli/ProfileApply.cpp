// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/ProfileApply.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/KeyboardSession.h"
#include "cli/MacroWrite.h"
#include "cli/TerminalText.h"
#include "device/model/ProfileWrite.h"
#include "profile/ProfileList.h"

namespace vestra::cli {

// Skips "--kind" together with the word after it, and every other word starting with "--" (such as
// "--kind=pad"); the first remaining word decides. Example: "--kind keyboard apply 2" gives true,
// while in "--kind apply" the "apply" is taken as the kind and the result is false.
bool IsProfileApply(const CliContext& context) {
    const std::vector<std::string>& args = context.args;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--kind") {
            ++i;
        } else if (args[i].rfind("--", 0) != 0) {
            return args[i] == "apply";
        }
    }
    return false;
}

int RunProfileApply(CliContext& context) {
    std::vector<std::string> words;
    const std::vector<std::string>& args = context.args;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string kind;
        // A "--kind" with no word after it is not an option here and is kept among the words.
        if (args[i] == "--kind" && i + 1 < args.size()) {
            kind = args[++i];
        } else if (args[i].rfind("--kind=", 0) == 0) {
            kind = args[i].substr(7);
        } else {
            words.push_back(args[i]);
            continue;
        }
        // The profile goes to a connected device; --kind names which one.
        if (!context.options.device.empty() && context.options.device != kind) {
            context.PrintError("--kind " + kind + " and --device " + context.options.device +
                               " disagree");
            return 2;
        }
        context.options.device = kind;
    }
    // Exactly two words ("apply" and N) are accepted; index stays -1 unless the second word starts
    // with a number, and a negative or missing number prints the usage.
    int index = -1;
    if (words.size() == 2) {
        const std::string& word = words[1];
        std::from_chars(word.data(), word.data() + word.size(), index);
    }
    if (index < 0) {
        context.PrintUsage();
        return 2;
    }

    int exitCode = 0;
    // OpenKeyboard refuses devices of other kinds, naming "profile apply" in its message.
    std::unique_ptr<KeyboardSession> session = OpenKeyboard(context, "profile apply", exitCode);
    if (!session) return exitCode;
    model::CHalvorinKeyboardDevice& keyboard = *session->keyboard;

    // Selecting the profile in the keyboard's own folder comes first, and LoadProfile then reads
    // that selected profile into the keyboard object, so the write below sends the chosen profile
    // and not the one loaded when the keyboard was opened.
    profile::ProfileList list(keyboard.DataFolder(), keyboard.DefaultProfilePath());
    if (list.SelectProfile(index) != profile::ProfileOutcome::Done) {
        context.PrintError("there is no profile " + std::to_string(index) +
                           "; `vestractl profile --kind keyboard list` shows them");
        return 1;
    }
    keyboard.LoadProfile();
    // The failure field names the step that failed, and each one is reported with its own message
    // and exit code 1.
    const model::ProfileWriteResult written = model::WriteProfileToDevice(keyboard);
    // This note is printed even when a failure follows.
    if (written.keysReset) {
        std::cout << "keys bound to macros that no longer exist got their default function\n";
    }
    using Failure = model::ProfileWriteResult::Failure;
    switch (written.failure) {
        case Failure::None:
            break;
        case Failure::ProfileNotSaved:
            ReportSaved(context, keyboard, hid::DeviceKind::Keyboard);
            return 1;
        case Failure::Settings:
            ReportWrite(context, "the settings", written.result);
            return 1;
        case Failure::Macros:
            ReportMacros(context, keyboard, written.macros);
            return 1;
        case Failure::KeyMap:
            ReportWrite(context, "the key map", written.result);
            return 1;
    }

    // The macro count comes from a second call to CollectUsedMacros on the keyboard after the
    // write.
    const std::vector<profile::ProfileEntry> entries = list.Entries();
    std::cout << "applied profile " << index << " \"" << TerminalText(entries[index].name)
              << "\" to the keyboard: settings, " << keyboard.CollectUsedMacros().size()
              << " macro(s) and key map\n";
    return 0;
}

}  // namespace vestra::cli
