// SPDX-License-Identifier: GPL-2.0-or-later
#include <array>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "cli/CommandTable.h"
#include "cli/KeyboardSession.h"
#include "cli/MacroWrite.h"
#include "cli/MouseSession.h"
#include "keys/KeyFunctionText.h"
#include "keys/KeyNames.h"
#include "keys/MouseKeyNames.h"
#include "profile/MacroLibrary.h"

namespace vestra::cli {
namespace {

using protocol::KeyCode;

// The three stored bytes are the type, value1 and value2 of a KeyCode, in that order, matching how
// Set writes them back.
KeyCode CodeOf(const profile::KeyAssignment& key) {
    return {key.code[0], key.code[1], key.code[2]};
}

bool IsMacroCode(KeyCode code) {
    return protocol::PlaysMacro(code.type);
}

struct DeviceTable {
    // The buffer is sized for the largest block, so any device's key map fits.
    std::array<uint8_t, protocol::kMaxBlockSize> bytes{};
    size_t keyCount = 0;
};

// The key table as the device holds it now, to show what its keys really do.
std::optional<DeviceTable> ReadDeviceTable(protocol::DeviceChannel& channel, size_t keyCount) {
    DeviceTable table;
    table.keyCount = keyCount;
    // EndConfig runs even when the read fails; the result is checked only afterwards.
    channel.BeginConfig();
    const int result = channel.ReadKeyMap(table.bytes);
    channel.EndConfig();
    if (result != protocol::RESULT_OK) return std::nullopt;
    return table;
}

// The keyboard and the mouse name their keys and place them in their key tables differently;
// showing and changing a key is the same on both.
model::CHalvorinKeyboardDevice& Device(const KeyboardSession& session) {
    return *session.keyboard;
}
model::CHalvorinMouseDevice& Device(const MouseSession& session) {
    return *session.mouse;
}

std::optional<uint8_t> SlotOf(const KeyboardSession& session, size_t position) {
    // slotOf maps a list position to its slot in the device's key table. kNoSlot marks a key this
    // model lacks.
    const uint8_t slot = session.keyboard->KeyMap().slotOf[position];
    return slot == model::kNoSlot ? std::nullopt : std::optional<uint8_t>(slot);
}
std::optional<uint8_t> SlotOf(const MouseSession& session, size_t position) {
    // The mouse slot map only covers kMouseKeyCount positions, so larger positions are refused
    // before indexing.
    if (position >= kMouseKeyCount) return std::nullopt;
    const uint8_t slot = session.mouse->SlotMap()[position];
    return slot == kMouseNoSlot ? std::nullopt : std::optional<uint8_t>(slot);
}

std::string NameOf(const KeyboardSession& session, size_t position) {
    return PositionName(session.keyboard->KeyList(), position);
}
std::string NameOf(const MouseSession&, size_t position) {
    return std::string(MouseKeyName(position));
}

std::optional<size_t> FindKey(const KeyboardSession& session, std::string_view word) {
    return FindPosition(session.keyboard->KeyList(), word);
}
std::optional<size_t> FindKey(const MouseSession& session, std::string_view word) {
    const std::optional<size_t> key = FindMouseKey(word);
    // A name the mouse table knows can still lie past this mouse's key list. It is refused so that
    // later KeyList()[position] stays in range.
    if (key && *key >= session.mouse->KeyList().size()) return std::nullopt;
    return key;
}

std::string KeyHint(const KeyboardSession& session) {
    return "give a position number below " + std::to_string(session.keyboard->KeyList().size()) +
           " or a key name such as A, F1, Esc or LCtrl";
}
std::string KeyHint(const MouseSession&) {
    return "give left, right, middle, forward, back, dpi-up, dpi-down, dpi-cycle, gm, m8, fire "
           "or their number 0-10";
}

// "function" and "default" come from the profile. "device" is what the device table holds at the
// key's slot. isDefault compares all three code bytes.
template <typename Session>
Json::Value KeyJson(const Session& session, const DeviceTable& table, size_t position) {
    const profile::KeyAssignmentPair& key = Device(session).KeyList()[position];
    const std::optional<uint8_t> slot = SlotOf(session, position);
    Json::Value json(Json::objectValue);
    json["position"] = static_cast<Json::UInt>(position);
    json["name"] = NameOf(session, position);
    json["function"] = KeyFunctionText(CodeOf(key.current));
    json["default"] = KeyFunctionText(CodeOf(key.defaults));
    json["isDefault"] = CodeOf(key.current) == CodeOf(key.defaults);
    if (!slot) {
        json["slot"] = Json::nullValue;
        json["device"] = Json::nullValue;
    } else {
        json["slot"] = *slot;
        json["device"] = KeyFunctionText(protocol::KeyCodeAt(table.bytes, *slot));
    }
    return json;
}

void PrintKey(const Json::Value& key, const char* kind) {
    std::string name = key["name"].asString();
    if (name.empty()) name = "-";
    std::ostringstream line;
    line << std::setw(4) << key["position"].asUInt() << "  " << std::left << std::setw(14) << name
         << ' ' << std::setw(24) << key["function"].asString() << std::right;
    if (key["slot"].isNull()) {
        std::cout << line.str() << "  (no such key on this " << kind << ")\n";
        return;
    }
    line << "  slot " << std::setw(3) << key["slot"].asUInt();
    // The device's function is noted only when it differs from the profile's and the key is not at
    // its default. For example, profile A with device B at slot 12 prints "keyboard has B".
    if (key["device"].asString() != key["function"].asString() && !key["isDefault"].asBool()) {
        line << "  " << kind << " has " << key["device"].asString();
    }
    std::cout << line.str() << '\n';
}

template <typename Session>
int Get(const CliContext& context, Session& session, std::optional<size_t> only) {
    const char* kind = KindWord(session.selected.kind);
    const std::optional<DeviceTable> table =
        ReadDeviceTable(Device(session).Channel(), Device(session).Info().KeyCount());
    if (!table) {
        context.PrintError(std::string("cannot read the ") + kind + "'s key table");
        return 1;
    }
    Json::Value keys(Json::arrayValue);
    const size_t count = Device(session).KeyList().size();
    for (size_t position = 0; position < count; ++position) {
        if (only && position != *only) continue;
        // The whole list shows the keys this device has.
        if (!only && !SlotOf(session, position)) continue;
        keys.append(KeyJson(session, *table, position));
    }
    if (context.options.json) {
        Json::Value root(Json::objectValue);
        root["device"] = DeviceJson(session.selected);
        root["keys"] = keys;
        context.PrintJson(root);
        return 0;
    }
    for (const Json::Value& key : keys) PrintKey(key, kind);
    return 0;
}

// The profile is the source of truth: the key is changed there and saved, then the device
// gets the whole key map (and the macros, when macro keys are involved).
template <typename Session>
int Set(const CliContext& context, Session& session, size_t position,
        std::string_view functionText) {
    auto& device = Device(session);
    const char* kind = KindWord(session.selected.kind);
    // The list is copied, changed, then handed back whole with SetKeyList.
    std::vector<profile::KeyAssignmentPair> keys = device.KeyList();
    profile::KeyAssignmentPair& key = keys[position];
    // The key's default code goes to the parser; reset arrives here with the word "default".
    const KeyFunctionParse parsed = ParseKeyFunction(functionText, CodeOf(key.defaults));
    if (!parsed.code) {
        context.PrintError(parsed.error);
        // An unparsable function is a usage error (2). Device and file failures return 1.
        return 2;
    }
    const KeyCode code = *parsed.code;
    if (IsMacroCode(code)) {
        profile::MacroLibrary library(device.DataFolder());
        library.Load();
        // value1 is the macro index. For example, a library of 3 macros accepts 0 to 2.
        if (code.value1 >= library.Count()) {
            context.PrintError("there is no macro " + std::to_string(code.value1) + " (the " +
                               kind + " has " + std::to_string(library.Count()) +
                               "; `vestractl macro list` shows them)");
            return 1;
        }
    }
    // This is taken before the key is overwritten, so turning a macro key into a plain key also
    // rewrites the macros.
    const bool macrosInvolved = IsMacroCode(code) || IsMacroCode(CodeOf(key.current));
    key.current.code[0] = code.type;
    key.current.code[1] = code.value1;
    key.current.code[2] = code.value2;
    device.SetKeyList(keys);
    // The profile is saved before anything is written. A failed save leaves the device untouched.
    if (!device.SaveProfile()) {
        ReportSaved(context, device, session.selected.kind);
        return 1;
    }

    const std::string name = NameOf(session, position);
    std::cout << "key " << position << (name.empty() ? "" : " (" + name + ")") << ": "
              << KeyFunctionText(code) << '\n';
    // A slotless key is only saved. The whole key map is still written below.
    if (!SlotOf(session, position)) {
        std::cout << "saved in the profile; this " << kind << " has no such key\n";
    }
    if (macrosInvolved && !WriteUsedMacros(context, device)) return 1;
    return ReportWrite(context, "the key map", device.WriteCurrentKeyMap(), session.selected.kind)
               ? 0
               : 1;
}

template <typename Session>
int Run(const CliContext& context, Session& session) {
    const std::vector<std::string>& args = context.args;
    std::optional<size_t> position;
    // args[1] is the key. A bare "get" leaves position empty, which lists every key.
    if (args.size() >= 2) {
        position = FindKey(session, args[1]);
        if (!position) {
            context.PrintError("unknown key '" + args[1] + "': " + KeyHint(session));
            return 2;
        }
    }
    if (args[0] == "get") return Get(context, session, position);
    // RunKeymap's check guarantees three words for set and two for reset, so *position and args[2]
    // exist here.
    if (args[0] == "set") return Set(context, session, *position, args[2]);
    // Reset is a set to the key's default function.
    return Set(context, session, *position, "default");
}

}  // namespace

int RunKeymap(CliContext& context) {
    const std::vector<std::string>& args = context.args;
    const std::string operation = args.empty() ? "" : args[0];
    // Allowed forms: "get" with an optional key, "set KEY FUNCTION" and "reset KEY". Anything else
    // prints usage and returns 2.
    const bool valid = (operation == "get" && args.size() <= 2) ||
                       (operation == "set" && args.size() == 3) ||
                       (operation == "reset" && args.size() == 2);
    if (!valid) {
        context.PrintUsage();
        return 2;
    }
    int exitCode = 0;
    const std::optional<SelectedDevice> selected = SelectDeviceOf(
        context, "keymap", {hid::DeviceKind::Keyboard, hid::DeviceKind::Mouse}, exitCode);
    if (!selected) return exitCode;
    // Only keyboards and mice get this far. Each opens its own session type, and the same Run
    // template serves both.
    if (selected->kind == hid::DeviceKind::Mouse) {
        std::unique_ptr<MouseSession> session = OpenMouse(context, *selected, exitCode);
        return session ? Run(context, *session) : exitCode;
    }
    std::unique_ptr<KeyboardSession> session = OpenKeyboard(context, *selected, exitCode);
    return session ? Run(context, *session) : exitCode;
}

}  // namespace vestra::cli
