// SPDX-License-Identifier: GPL-2.0-or-later
#include <iostream>
#include <optional>
#include <string>

#include "cli/CommandTable.h"
#include "cli/DeviceSelection.h"
#include "cli/KeyboardSession.h"
#include "cli/MacroWrite.h"
#include "cli/MouseSession.h"
#include "cli/NumberArgument.h"
#include "cli/TerminalText.h"
#include "keys/KeyNames.h"
#include "platform/FolderLock.h"
#include "profile/JsonFile.h"
#include "profile/MacroLibrary.h"
#include "profile/ProfileFolders.h"
#include "profile/ProfileNames.h"

namespace vestra::cli {
namespace {

// The limits in the messages come from the library's constants, so the text follows them.
std::string Reason(profile::MacroOutcome outcome) {
    switch (outcome) {
        case profile::MacroOutcome::Done:
            return "done";
        case profile::MacroOutcome::NoSuchMacro:
            return "there is no macro with that number";
        case profile::MacroOutcome::NameTaken:
            return "another macro already has that name";
        case profile::MacroOutcome::NameBlank:
            return "a macro name cannot be blank";
        case profile::MacroOutcome::NameTooLong:
            return "a macro name has at most " + std::to_string(profile::kMaxNameLength) +
                   " characters";
        case profile::MacroOutcome::NameNotText:
            return "a macro name must be UTF-8 text without control characters";
        case profile::MacroOutcome::TooManyMacros:
            return "a device holds at most " + std::to_string(profile::MacroLibrary::kMaxMacros) +
                   " macros";
        case profile::MacroOutcome::NotAMacroFile:
            return "the file is not a macro file (not JSON, or without an \"Events\" array of "
                   "events)";
        case profile::MacroOutcome::TooManyEvents:
            return "a macro holds at most " + std::to_string(profile::MacroLibrary::kMaxEvents) +
                   " events";
        case profile::MacroOutcome::FileUnreadable:
            // The message names whatever JsonFile recorded as its last failure.
            return "cannot read " + profile::JsonFile::LastFailure();
        case profile::MacroOutcome::MacroUnreadable:
            return "the macro file is missing or does not parse";
        case profile::MacroOutcome::WriteFailed:
            return "cannot write " + profile::JsonFile::LastFailure();
    }
    // Reached only for a value none of the cases list.
    return "unknown failure";
}

// Macros belong to the keyboard and the mouse: the keyboard's library unless --device selects
// the mouse. Any other selection (a slot, a path) is looked up and its kind decides; a kind
// without a library is refused with the error printed.
std::optional<hid::DeviceKind> MacroKind(const CliContext& context, int& exitCode) {
    // No --device means the keyboard.
    const std::string& device = context.options.device;
    if (device.empty() || device == KindWord(hid::DeviceKind::Keyboard)) {
        return hid::DeviceKind::Keyboard;
    }
    if (device == KindWord(hid::DeviceKind::Mouse)) return hid::DeviceKind::Mouse;
    // The pad and headset words are refused without opening anything, even when no such device is
    // connected.
    hid::DeviceKind kind;
    if (device == KindWord(hid::DeviceKind::MousePad)) {
        kind = hid::DeviceKind::MousePad;
    } else if (device == KindWord(hid::DeviceKind::Headset)) {
        kind = hid::DeviceKind::Headset;
    } else {
        // Slots, paths and other words go through normal selection, which prints its own errors
        // and sets exitCode.
        const std::optional<SelectedDevice> selected = SelectDevice(context, exitCode);
        if (!selected) return std::nullopt;
        kind = selected->kind;
    }
    if (kind == hid::DeviceKind::Keyboard || kind == hid::DeviceKind::Mouse) return kind;
    context.PrintError(std::string("the ") + KindWord(kind) +
                       " has no macros; macros belong to the keyboard and the mouse");
    exitCode = 1;
    return std::nullopt;
}

// Types 1, 4, 5, 9 and 10 are described; any other type is shown raw. Each event ends with its
// delay, for example "key <name> down, then 20 ms".
std::string EventText(const profile::MacroEvent& event) {
    const bool down = event.action == profile::MacroEvent::Action::Down;
    std::string what;
    switch (event.type) {
        case 1: {
            static const char* kButtons[] = {"left", "right", "middle", "back", "forward"};
            what = "mouse button " + std::to_string(event.button);
            // button is a bit mask. It is named only when it equals one of the low five bits: 4
            // gives "mouse middle", while 6 stays "mouse button 6".
            for (int bit = 0; bit < 5; ++bit) {
                if (event.button == 1 << bit) what = std::string("mouse ") + kButtons[bit];
            }
            what += down ? " down" : " up";
            break;
        }
        // For moves, the Down/Up action picks the direction and button is printed as the amount.
        case 4:
            what = "move " + std::string(down ? "left " : "right ") + std::to_string(event.button);
            break;
        case 5:
            what = "move " + std::string(down ? "up " : "down ") + std::to_string(event.button);
            break;
        case 9:
        case 10: {
            // Type 9 is looked up as a modifier and type 10 as a usage. An empty name falls back
            // to the number.
            const std::string_view name =
                event.type == 9 ? ModifierName(event.button) : UsageName(event.button);
            what = "key " + (name.empty() ? std::to_string(event.button) : std::string(name)) +
                   (down ? " down" : " up");
            break;
        }
        default:
            what = "type " + std::to_string(event.type) + " button " +
                   std::to_string(event.button) + (down ? " down" : " up");
    }
    return what + ", then " + std::to_string(event.delayMs) + " ms";
}

int List(const CliContext& context, const profile::MacroLibrary& library) {
    const std::vector<std::string> names = library.Names();
    if (context.options.json) {
        Json::Value root(Json::objectValue);
        root["folder"] = library.DataFolder().string();
        Json::Value& macros = root["macros"] = Json::Value(Json::arrayValue);
        for (size_t i = 0; i < names.size(); ++i) {
            Json::Value macro(Json::objectValue);
            macro["index"] = static_cast<int>(i);
            macro["name"] = names[i];
            // The event count loads each macro's file in turn.
            macro["events"] =
                static_cast<Json::UInt>(library.LoadEvents(static_cast<int>(i)).size());
            macros.append(macro);
        }
        context.PrintJson(root);
        return 0;
    }
    // Text mode says "no macros" for an empty library. JSON just has an empty array.
    if (names.empty()) std::cout << "no macros\n";
    for (size_t i = 0; i < names.size(); ++i) {
        std::cout << i << "  " << TerminalText(names[i]) << "  ("
                  << library.LoadEvents(static_cast<int>(i)).size() << " events)\n";
    }
    return 0;
}

int Show(const CliContext& context, const profile::MacroLibrary& library, int index) {
    const std::vector<std::string> names = library.Names();
    // RunMacro only passes a non-negative index, so only the upper bound needs checking.
    if (index >= static_cast<int>(names.size())) {
        context.PrintError(Reason(profile::MacroOutcome::NoSuchMacro));
        return 1;
    }
    const std::vector<profile::MacroEvent> events = library.LoadEvents(index);
    if (context.options.json) {
        Json::Value root(Json::objectValue);
        root["index"] = index;
        root["name"] = names[index];
        root["events"] = profile::MacroEventsToJson(events);
        context.PrintJson(root);
        return 0;
    }
    std::cout << index << "  " << TerminalText(names[index]) << '\n';
    for (const profile::MacroEvent& event : events) std::cout << "  " << EventText(event) << '\n';
    return 0;
}

// The device's keys lost a macro: its macro memory and key map follow the profile again, or
// the device would go on playing the deleted macro.
void UpdateDevice(CliContext& context, hid::DeviceKind kind) {
    // A fresh session is opened through the same --device selection. Failure prints a note but
    // leaves the delete's exit code at 0.
    int exitCode = 0;
    std::unique_ptr<KeyboardSession> keyboard;
    std::unique_ptr<MouseSession> mouse;
    // device points into whichever session was opened. Both sessions live in this scope, so it
    // stays valid until return.
    model::CKeyMappedDevice* device = nullptr;
    if (kind == hid::DeviceKind::Keyboard) {
        keyboard = OpenKeyboard(context, "macro", exitCode);
        if (keyboard) device = keyboard->keyboard;
    } else {
        mouse = OpenMouse(context, "macro", exitCode);
        if (mouse) device = mouse->mouse;
    }
    if (!device) {
        if (kind == hid::DeviceKind::Keyboard) {
            std::cout << "the keyboard was not updated; `vestractl profile apply` does it later\n";
        } else {
            std::cout << "the mouse was not updated; its next `keymap set` or `keymap reset` "
                         "does it\n";
        }
        return;
    }
    // The key map is written only after the macros were written successfully.
    if (WriteUsedMacros(context, *device)) {
        ReportWrite(context, "the key map", device->WriteCurrentKeyMap(), kind);
    }
}

int Delete(CliContext& context, profile::MacroLibrary& library, hid::DeviceKind kind, int index,
           bool force) {
    // Only the selected profile is checked for the macro.
    const bool inUse = library.SelectedProfileUsesMacro(index);
    if (inUse && !force) {
        context.PrintError("keys of the selected profile play macro " + std::to_string(index) +
                           "; they would get their default function. Repeat with --force to "
                           "delete it all the same");
        return 1;
    }
    // The names are copied before deletion, so the message can show the deleted macro's name.
    const std::vector<std::string> names = library.Names();
    const profile::MacroDeleteResult result = library.Delete(index);
    if (result.outcome != profile::MacroOutcome::Done) {
        context.PrintError(Reason(result.outcome));
        return 1;
    }
    std::cout << "deleted macro " << index << " \"" << TerminalText(names[index]) << "\"";
    if (result.profilesChanged > 0) {
        std::cout << "; key bindings renumbered in " << result.profilesChanged << " profile(s)";
    }
    std::cout << '\n';
    // The device is touched only when the selected profile played this macro.
    if (inUse) UpdateDevice(context, kind);
    return 0;
}

}  // namespace

int RunMacro(CliContext& context) {
    std::vector<std::string> words;
    bool force = false;
    // --force may appear anywhere. It is removed so that word positions do not count it.
    for (const std::string& arg : context.args) {
        if (arg == "--force") {
            force = true;
        } else {
            words.push_back(arg);
        }
    }
    const std::string operation = words.empty() ? "" : words[0];
    const size_t count = words.size();
    // words[1] becomes a non-negative number, or -1 when absent or not a number. Operations that
    // need an index test number >= 0, so "show x" prints usage.
    const int number = count >= 2 ? ParseNumber(words[1], 0, INT32_MAX).value_or(-1) : -1;

    int exitCode = 0;
    // The kind is settled before the operation is checked, so a bad --device is reported even with
    // bad usage.
    const std::optional<hid::DeviceKind> kind = MacroKind(context, exitCode);
    if (!kind) return exitCode;
    profile::MacroLibrary library(profile::KindDataFolder(*kind));
    // The whole command is one change of the folder: what it prints is what it did.
    const FolderLock lock(library.DataFolder());
    // The library is loaded only after the lock exists.
    library.Load();
    profile::MacroOutcome outcome = profile::MacroOutcome::Done;
    if (operation == "list" && count == 1) {
        return List(context, library);
    } else if (operation == "show" && count == 2 && number >= 0) {
        return Show(context, library, number);
    } else if (operation == "delete" && count == 2 && number >= 0) {
        return Delete(context, library, *kind, number, force);
    } else if (operation == "add" && count == 2) {
        outcome = library.Add(words[1]);
    } else if (operation == "rename" && count == 3 && number >= 0) {
        outcome = library.Rename(number, words[2]);
    } else if (operation == "import" && count == 2) {
        outcome = library.Import(words[1]);
    } else if (operation == "export" && count == 3 && number >= 0) {
        outcome = library.Export(number, words[2]);
        // The exported macro is named by the word given, as typed.
        if (outcome == profile::MacroOutcome::Done)
            std::cout << "exported macro " << words[1] << '\n';
    } else {
        context.PrintUsage();
        return 2;
    }
    if (outcome != profile::MacroOutcome::Done) {
        context.PrintError(Reason(outcome));
        return 1;
    }
    // Export has printed its own line; the shared message below is for rename, add and import.
    if (operation == "export") return 0;
    // Add and import are reported as the last macro. For example, 5 macros after an add report
    // index 4.
    const int index = operation == "rename" ? number : library.Count() - 1;
    std::cout << (operation == "rename" ? "renamed" : "added") << " macro " << index << " \""
              << TerminalText(library.Names()[index]) << "\"\n";
    return 0;
}

}  // namespace vestra::cli
