// SPDX-License-Identifier: GPL-2.0-or-later
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "cli/CommandTable.h"
#include "cli/NumberArgument.h"
#include "cli/ProfileApply.h"
#include "cli/TerminalText.h"
#include "hid/DeviceKind.h"
#include "platform/FolderLock.h"
#include "profile/JsonFile.h"
#include "profile/ProfileFolders.h"
#include "profile/ProfileList.h"
#include "profile/ProfileNames.h"

namespace vestra::cli {
namespace {

// Only these four words are kinds; anything else gives nullopt, which ParseArgs reports as an
// unknown kind.
std::optional<hid::DeviceKind> ParseKind(std::string_view word) {
    if (word == "keyboard") return hid::DeviceKind::Keyboard;
    if (word == "mouse") return hid::DeviceKind::Mouse;
    if (word == "pad") return hid::DeviceKind::MousePad;
    if (word == "headset") return hid::DeviceKind::Headset;
    return std::nullopt;
}

// English for now; the window takes its texts from the language files.
std::string Reason(profile::ProfileOutcome outcome) {
    // FileUnreadable and WriteFailed append the path or reason JsonFile recorded for its last
    // failure; the return after the switch covers a value that none of the cases name.
    switch (outcome) {
        case profile::ProfileOutcome::Done:
            return "done";
        case profile::ProfileOutcome::NoSuchProfile:
            return "there is no profile with that index";
        case profile::ProfileOutcome::NameTaken:
            return "another profile already has that name";
        case profile::ProfileOutcome::NameBlank:
            return "a profile name cannot be blank";
        case profile::ProfileOutcome::NameTooLong:
            return "a profile name has at most " + std::to_string(profile::kMaxNameLength) +
                   " characters";
        case profile::ProfileOutcome::NameNotText:
            return "a profile name must be UTF-8 text without control characters";
        case profile::ProfileOutcome::TooManyProfiles:
            return "a device holds at most " + std::to_string(profile::ProfileList::kMaxProfiles) +
                   " profiles";
        case profile::ProfileOutcome::LastProfile:
            return "the only profile cannot be deleted";
        case profile::ProfileOutcome::NotAProfileFile:
            return "the file is not a profile (not JSON, or without \"profilename\" and "
                   "\"profileUUID\")";
        case profile::ProfileOutcome::OtherKind:
            return "the file is a profile of another kind of device";
        case profile::ProfileOutcome::FileUnreadable:
            return "cannot read " + profile::JsonFile::LastFailure();
        case profile::ProfileOutcome::ProfileUnreadable:
            return "the profile file is missing or does not parse";
        case profile::ProfileOutcome::WriteFailed:
            return "cannot write " + profile::JsonFile::LastFailure();
    }
    return "unknown failure";
}

// JSON holds the kind word as given, the folder, the selected index and each entry with a selected
// flag; text marks the selected entry with "* ", such as "* 0  name  (uuid)" followed by "  1
// name  (uuid)".
int PrintList(const CliContext& context, const std::string& kind,
              const profile::ProfileList& list) {
    const std::vector<profile::ProfileEntry> entries = list.Entries();
    const int selected = list.SelectedIndex();
    if (context.options.json) {
        Json::Value root(Json::objectValue);
        root["kind"] = kind;
        root["folder"] = list.DataFolder().string();
        root["selected"] = selected;
        Json::Value& profiles = root["profiles"] = Json::Value(Json::arrayValue);
        for (size_t i = 0; i < entries.size(); ++i) {
            Json::Value item(Json::objectValue);
            item["index"] = static_cast<int>(i);
            item["name"] = entries[i].name;
            item["uuid"] = entries[i].uuid;
            item["selected"] = static_cast<int>(i) == selected;
            profiles.append(item);
        }
        context.PrintJson(root);
        return 0;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        std::cout << (static_cast<int>(i) == selected ? "* " : "  ") << i << "  "
                  << TerminalText(entries[i].name) << "  (" << entries[i].uuid << ")\n";
    }
    return 0;
}

struct ProfileArgs {
    std::optional<hid::DeviceKind> kind;
    // The kind as typed, so that the JSON list repeats the user's word rather than a name derived
    // from the enum.
    std::string kindWord;            // as given: keyboard, mouse, pad, headset
    std::vector<std::string> words;  // the operation and its operands
};

// --kind may come anywhere after "profile".
bool ParseArgs(CliContext& context, ProfileArgs& parsed) {
    // A later --kind replaces an earlier one; an unknown kind fails at once, and a missing --kind
    // or an empty word list returns false, after which RunProfile prints the usage and returns 2.
    const std::vector<std::string>& args = context.args;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view kindWord;
        // A "--kind" with no word after it is kept as a word and then fails as an operation.
        if (args[i] == "--kind" && i + 1 < args.size()) {
            kindWord = args[++i];
        } else if (args[i].rfind("--kind=", 0) == 0) {
            kindWord = std::string_view(args[i]).substr(7);
        } else {
            parsed.words.push_back(args[i]);
            continue;
        }
        parsed.kind = ParseKind(kindWord);
        parsed.kindWord = kindWord;
        if (!parsed.kind) {
            context.PrintError("unknown kind " + std::string(kindWord));
            return false;
        }
    }
    if (!parsed.kind) {
        context.PrintError("--kind is required");
        return false;
    }
    return !parsed.words.empty();
}

}  // namespace

int RunProfile(CliContext& context) {
    // "apply" goes to a command of its own, which opens the keyboard; every other operation works
    // only on the profile files of the kind's folder.
    if (IsProfileApply(context)) return RunProfileApply(context);
    ProfileArgs parsed;
    if (!ParseArgs(context, parsed)) {
        context.PrintUsage();
        return 2;
    }
    const hid::DeviceKind kind = *parsed.kind;
    profile::ProfileList list(profile::KindDataFolder(kind), profile::KindDefaultProfile(kind));
    // The whole command is one change of the folder: what it prints is what it did.
    const FolderLock lock(list.DataFolder());
    // What the window does when it sets a device up: the first profile is made on first use.
    if (const profile::ProfileOutcome outcome = list.EnsureProfileList();
        outcome != profile::ProfileOutcome::Done) {
        context.PrintError(Reason(outcome));
        return 1;
    }

    const std::vector<std::string>& words = parsed.words;
    const std::string& operation = words[0];
    // Parses the word at that position as 0 to INT32_MAX; it gives nullopt when the word is
    // missing or not such a number, so "copy -1" fails the branch test and prints the usage. It is
    // called twice in each branch: once to test, once to use.
    const auto operand = [&](size_t position) -> std::optional<int> {
        return position < words.size() ? ParseNumber(words[position], 0, INT32_MAX) : std::nullopt;
    };
    const size_t count = words.size();

    // The verb to print and the index of the profile acted on (-1: the new last one).
    profile::ProfileOutcome outcome;
    std::string verb;
    int target = -1;
    // Each operation needs its exact word count: "rename 1" lacks the new name and falls through
    // to the usage with exit code 2.
    if (operation == "list" && count == 1) {
        return PrintList(context, parsed.kindWord, list);
    } else if (operation == "add" && count == 1) {
        // Add, copy and import leave target at -1, and the new profile is then taken to be the
        // last entry.
        outcome = list.AddProfile();
        verb = "added";
    } else if (operation == "copy" && count == 2 && operand(1)) {
        outcome = list.CopyProfile(*operand(1));
        verb = "added";
    } else if (operation == "import" && count == 2) {
        outcome = list.ImportProfile(words[1]);
        verb = "added";
    } else if (operation == "rename" && count == 3 && operand(1)) {
        target = *operand(1);
        outcome = list.RenameProfile(target, words[2]);
        verb = "renamed";
    } else if (operation == "delete" && count == 2 && operand(1)) {
        // The entries are read before the delete, because afterwards the index names another
        // profile or none, and the message has to print the deleted profile's name.
        const std::vector<profile::ProfileEntry> before = list.Entries();
        target = *operand(1);
        outcome = list.DeleteProfile(target);
        if (outcome == profile::ProfileOutcome::Done) {
            std::cout << "deleted profile " << target << " \"" << TerminalText(before[target].name)
                      << "\"\n";
            return 0;
        }
    } else if (operation == "select" && count == 2 && operand(1)) {
        target = *operand(1);
        outcome = list.SelectProfile(target);
        verb = "selected";
    } else if (operation == "export" && count == 3 && operand(1)) {
        target = *operand(1);
        outcome = list.ExportProfile(target, words[2]);
        verb = "exported";
    } else if (operation == "reset" && count == 2 && operand(1)) {
        target = *operand(1);
        outcome = list.ResetProfile(target, kind);
        verb = "reset";
    } else {
        context.PrintUsage();
        return 2;
    }

    if (outcome != profile::ProfileOutcome::Done) {
        context.PrintError(Reason(outcome));
        return 1;
    }
    const std::vector<profile::ProfileEntry> entries = list.Entries();
    // Example: an add that leaves three profiles gives target 2, the new last entry, whose name is
    // printed.
    if (target < 0) target = static_cast<int>(entries.size()) - 1;
    std::cout << verb << " profile " << target << " \"" << TerminalText(entries[target].name)
              << "\"\n";
    return 0;
}

}  // namespace vestra::cli
