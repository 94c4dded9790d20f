// SPDX-License-Identifier: GPL-2.0-or-later
// `headset`: the headset's audio half (equaliser, microphone, monitoring, voice changer)
// through its device object and the audio configuration library.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "audio/HeadsetAudioLibrary.h"
#include "audio/SimulatedAudioLibrary.h"
#include "cli/CommandTable.h"
#include "cli/DeviceSelection.h"
#include "cli/DeviceSession.h"
#include "cli/NumberArgument.h"
#include "cli/RecordFields.h"
#include "device/model/CHalvorinHS6533Device.h"
#include "device/model/DemoAudioState.h"
#include "profile/JsonFile.h"
#include "profile/ProfileNames.h"

namespace vestra::cli {
namespace {

// Used as the range for both `eq band` and the band values given to `eq save`.
constexpr int kBandLimit = 20;  // the band sliders run -20 to +20

// Matches only the exact lower-case words; anything else is nullopt, which the callers treat as
// bad usage (2).
std::optional<bool> OnOff(const std::string& text) {
    if (text == "on") return true;
    if (text == "off") return false;
    return std::nullopt;
}

// demoLibrary is a non-owning pointer into library, set only in demo mode so the simulated state
// can be saved after the command. In a running vestra, library and owned stay empty and headset
// points at the window's device.
struct HeadsetSession {
    SelectedDevice selected;
    std::unique_ptr<audio::AudioConfigLibrary> library;
    audio::SimulatedAudioLibrary* demoLibrary = nullptr;
    std::unique_ptr<model::CHalvorinHS6533Device> owned;  // uses library: destroyed first
    model::CHalvorinHS6533Device* headset = nullptr;      // owned, or the running vestra's
};

std::unique_ptr<HeadsetSession> OpenHeadset(const CliContext& context, int& exitCode) {
    std::optional<SelectedDevice> selected = SelectDevice(context, exitCode);
    if (!selected) return nullptr;
    if (selected->kind != hid::DeviceKind::Headset) {
        context.PrintError(std::string("headset is for the headset, not for the ") +
                           KindWord(selected->kind));
        exitCode = 1;
        return nullptr;
    }
    auto session = std::make_unique<HeadsetSession>();
    session->selected = *selected;
    if (context.program) {
        // The window's headset, with the window's audio library.
        session->headset =
            dynamic_cast<model::CHalvorinHS6533Device*>(ProgramDevice(context, *selected));
        if (!session->headset) exitCode = 1;
        return session->headset ? std::move(session) : nullptr;
    }
    if (context.options.demo) {
        // The raw pointer is taken before the move, since simulated is empty once ownership passes
        // to library.
        auto simulated = std::make_unique<audio::SimulatedAudioLibrary>();
        model::DemoAudioState::Load(*simulated);
        session->demoLibrary = simulated.get();
        session->library = std::move(simulated);
    } else {
        session->library = audio::HeadsetAudioLibrary::ForHeadset();
    }
    // The device gets only the library's raw pointer; the session keeps it alive and destroys the
    // device first.
    session->owned = std::make_unique<model::CHalvorinHS6533Device>(hid::HidBackend::Default(),
                                                                    session->library.get());
    session->headset = session->owned.get();
    model::CHalvorinHS6533Device& headset = *session->headset;
    // Uses the selected entry as it stands, with no partner lookup, unlike OpenDeviceObject.
    headset.SetIdentity(selected->entry);
    // The audio half works without the HID channel; a channel that does not open is reported
    // by the lighting commands, not here.
    headset.LoadProfile();
    headset.LoadDeviceConfig();
    headset.AudioInit();
    return session;
}

std::string Bands(const model::EqBands& bands) {
    std::string text;
    // Joins the slider values with single spaces, e.g. {3, -2, 0} gives "3 -2 0".
    for (int value : bands) text += (text.empty() ? "" : " ") + std::to_string(value);
    return text;
}

void PrintEqualiser(const model::CHalvorinHS6533Device& headset, RecordFields& fields) {
    const model::Equaliser& eq = headset.Eq();
    // A negative ChosenName means no custom equaliser is chosen: customEq is JSON null and "-" in
    // text.
    const int chosen = eq.ChosenName();
    fields.Add(
        "eqType", "equaliser", eq.Type(),
        eq.Type() == model::kEqCustomType ? "custom" : "preset " + std::to_string(eq.Type()));
    fields.Add("customEq", "custom equaliser",
               chosen >= 0 ? Json::Value(eq.Names()[chosen]) : Json::Value(),
               chosen >= 0 ? eq.Names()[chosen] : "-");
    Json::Value bands(Json::arrayValue);
    for (int value : eq.Sliders()) bands.append(value);
    fields.Add("bands", "bands", bands, Bands(eq.Sliders()));
    Json::Value names(Json::arrayValue);
    std::string text;
    // Names are joined with ", "; with no custom equalisers the text shows "-".
    for (const std::string& name : eq.Names()) {
        names.append(name);
        text += (text.empty() ? "" : ", ") + name;
    }
    fields.Add("customNames", "custom names", names, text.empty() ? "-" : text);
}

// equaliserOnly is set for the eq command, whose output leaves out the microphone, monitoring and
// voice fields.
void Print(const CliContext& context, const HeadsetSession& session, bool equaliserOnly) {
    const model::CHalvorinHS6533Device& headset = *session.headset;
    const profile::HeadsetSystemSettings system = headset.SystemSettings();
    RecordFields fields;
    if (!equaliserOnly) {
        // Each switch field is true when its setting is nonzero; the raw levels and the voice type
        // are shown as they are stored.
        fields.Add("micOn", "microphone", system.micInSelect != 0,
                   system.micInSelect ? "on" : "muted");
        fields.Add("micLevel", "microphone level", system.micInValue);
        fields.Add("monitorOn", "monitoring", system.micMonitorSelect != 0,
                   system.micMonitorSelect ? "on" : "muted");
        fields.Add("monitorLevel", "monitoring level", system.micMonitorValue);
        fields.Add("voice", "voice changer", system.magicEnable != 0,
                   system.magicEnable ? "on" : "off");
        fields.Add("voiceType", "voice type", system.magicType);
    }
    PrintEqualiser(headset, fields);
    if (context.options.json) {
        Json::Value root(Json::objectValue);
        root["device"] = DeviceJson(session.selected);
        root["headset"] = fields.ToJson();
        context.PrintJson(root);
    } else {
        fields.Print(std::cout, "Audio of the " + DeviceTitle(session.selected));
    }
}

// The equaliser operations; 0, 1 refused, 2 bad usage.
int RunEqualiser(const CliContext& context, model::Equaliser& eq) {
    const std::vector<std::string>& args = context.args;
    const std::string operation = args.size() > 1 ? args[1] : "";
    // `eq get` changes nothing; RunHeadset then prints the equaliser.
    if (operation == "get" && args.size() == 2) return 0;
    if (operation == "delete" && args.size() == 2) {
        if (eq.Delete()) return 0;
        context.PrintError("no custom equaliser is chosen");
        return 1;
    }
    if (operation == "preset" && args.size() == 3) {
        // Presets are numbered from 1 to kEqPresetCount; a number out of range is bad usage.
        const std::optional<int> type = ParseNumber(args[2], 1, model::kEqPresetCount);
        if (!type) return 2;
        eq.Select(*type);
        return 0;
    }
    if (operation == "band" && args.size() == 4) {
        // A band index from 0 to kEqBandCount-1 and a value of ±kBandLimit; if either is invalid,
        // the result is exit code 2.
        const std::optional<int> band = ParseNumber(args[2], 0, model::kEqBandCount - 1);
        const std::optional<int> value = ParseNumber(args[3], -kBandLimit, kBandLimit);
        if (!band || !value) return 2;
        eq.SetBand(*band, *value);
        return 0;
    }
    if (operation == "custom" && args.size() == 3) {
        // An unknown name (negative index) and a custom equaliser that SelectCustom refuses both
        // give the same error.
        const int index = eq.FindName(args[2]);
        if (index < 0 || !eq.SelectCustom(index)) {
            context.PrintError("no custom equaliser is named " + args[2]);
            return 1;
        }
        return 0;
    }
    // A curve moved band by band lives only as long as the command, so save can take it whole.
    if (operation == "save" && (args.size() == 3 || args.size() == 3 + model::kEqBandCount)) {
        // The name is checked before any band is set, so a refused name leaves the sliders as they
        // were.
        switch (profile::CheckName(args[2])) {
            case profile::NameCheck::Ok:
                break;
            case profile::NameCheck::Blank:
                context.PrintError("an equaliser name cannot be blank");
                return 1;
            case profile::NameCheck::TooLong:
                context.PrintError("an equaliser name has at most " +
                                   std::to_string(profile::kMaxNameLength) + " characters");
                return 1;
            case profile::NameCheck::NotText:
                context.PrintError(
                    "an equaliser name must be UTF-8 text without control "
                    "characters");
                return 1;
        }
        for (int band = 0; args.size() > 3 && band < model::kEqBandCount; ++band) {
            const std::optional<int> value = ParseNumber(args[3 + band], -kBandLimit, kBandLimit);
            if (!value) return 2;
            eq.SetBand(band, *value);
        }
        switch (eq.Save(args[2])) {
            case model::EqSaveResult::Saved:
                return 0;
            case model::EqSaveResult::NameInUse:
                context.PrintError("a custom equaliser is already named " + args[2]);
                return 1;
            case model::EqSaveResult::Refused:
                context.PrintError("there are already " +
                                   std::to_string(model::kMaxCustomEqualisers) +
                                   " custom equalisers");
                return 1;
        }
    }
    // Reached for an unknown operation or a wrong number of arguments.
    return 2;
}

// mic, monitor and voice; 0, 1 refused, 2 bad usage.
int RunLevels(const CliContext& context, model::CHalvorinHS6533Device& headset) {
    const std::vector<std::string>& args = context.args;
    // args[0] exists here, because RunHeadset admits only a nonempty command word; `voice on|off`
    // is the one two-argument form.
    if (args.size() != 3 && !(args[0] == "voice" && args.size() == 2)) return 2;
    const std::string& what = args[0];
    if (what == "voice") {
        if (args.size() == 2) {
            const std::optional<bool> on = OnOff(args[1]);
            if (!on) return 2;
            headset.SetMagicVoice(*on);
            return 0;
        }
        // The voice type needs the literal word "type" followed by 1 to 4; anything else is bad
        // usage.
        const std::optional<int> type =
            args[1] == "type" ? ParseNumber(args[2], 1, 4) : std::nullopt;
        if (!type) return 2;
        headset.SetMagicVoiceType(*type);
        return 0;
    }
    bool done;
    if (args[1] == "level") {
        const std::optional<int> level = ParseNumber(args[2], 0, 100);
        if (!level) return 2;
        // what can only be "mic" or "monitor" here, because voice returned above, so every other
        // value means monitoring.
        done = what == "mic" ? headset.SetMicLevel(*level) : headset.SetMonitorLevel(*level);
    } else if (args[1] == "mute") {
        const std::optional<bool> mute = OnOff(args[2]);
        if (!mute) return 2;
        done = what == "mic" ? headset.SetMicMute(*mute) : headset.SetMonitorMute(*mute);
    } else {
        return 2;
    }
    // A setter returning false means the audio library did not take the change, which gives exit
    // code 1.
    if (!done) context.PrintError("the headset's audio library refused the change");
    return done ? 0 : 1;
}

}  // namespace

int RunHeadset(CliContext& context) {
    const std::vector<std::string>& args = context.args;
    const std::string what = args.empty() ? "" : args[0];
    // get is accepted only on its own; the other words have their arguments checked by
    // RunEqualiser or RunLevels.
    if (!(what == "get" && args.size() == 1) && what != "eq" && what != "mic" &&
        what != "monitor" && what != "voice") {
        context.PrintUsage();
        return 2;
    }
    int exitCode = 0;
    std::unique_ptr<HeadsetSession> session = OpenHeadset(context, exitCode);
    if (!session) return exitCode;
    model::CHalvorinHS6533Device& headset = *session->headset;

    // Stays 0 for get, which only prints.
    int result = 0;
    if (what == "eq") {
        result = RunEqualiser(context, headset.Eq());
    } else if (what != "get") {
        result = RunLevels(context, headset);
    }
    // Bad usage is reported only after the headset has been opened, because the subcommand
    // arguments are checked by the handlers.
    if (result == 2) {
        context.PrintUsage();
        return 2;
    }
    // The audio library takes a change before the profile does, so only the profile lags here.
    if (!headset.ProfileSaveFailure().empty()) {
        context.PrintError("the headset took the change, but the profile could not be saved (" +
                           headset.ProfileSaveFailure() + ")");
        result = 1;
    }
    // The demo audio state is saved after every command, get included, but only when vestractl
    // runs in demo mode without a running vestra.
    if (session->demoLibrary && !model::DemoAudioState::Save(*session->demoLibrary)) {
        context.PrintError("demo audio state not saved: " + profile::JsonFile::LastFailure());
        result = 1;
    }
    // Output is printed only when every step succeeded; the eq command shows only the equaliser.
    if (result == 0) Print(context, *session, what == "eq");
    return result;
}

}  // namespace vestra::cli
