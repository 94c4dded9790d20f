// SPDX-License-Identifier: GPL-2.0-or-later
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "cli/CommandTable.h"
#include "cli/MouseSession.h"
#include "cli/NumberArgument.h"
#include "device/model/MouseDpi.h"

namespace vestra::cli {
namespace {

// Stages the profile does not hold yet show as off with value 0, as the mouse gets them.
profile::DpiStage StageAt(const model::CHalvorinMouseDevice& mouse, int stage) {
    // Any index at or past the end, including a negative stage that the cast to size_t turns into
    // a huge number, yields a default DpiStage.
    const std::vector<profile::DpiStage> stages = mouse.Stages();
    return static_cast<size_t>(stage) < stages.size() ? stages[stage] : profile::DpiStage{};
}

Json::Value StageJson(const model::CHalvorinMouseDevice& mouse, int stage) {
    const profile::DpiStage value = StageAt(mouse, stage);
    Json::Value json(Json::objectValue);
    json["stage"] = stage;
    // The dpi field is the scaled text a user types back into `dpi set`, while value stays the raw
    // number the mouse stores.
    json["dpi"] = model::StageEditText(value.DpiX(), mouse.Scale());
    json["value"] = value.DpiX();  // what the mouse holds: DPI, or a step index
    json["enabled"] = value.active != 0;
    // Marks the mouse's current stage, which Print shows with a leading "*" in text output.
    json["selected"] = stage == mouse.SelectedStage();
    json["color"] = ColourHex(value.colorRed, value.colorGreen, value.colorBlue);
    return json;
}

int Print(const CliContext& context, const MouseSession& session, std::optional<int> only) {
    const model::CHalvorinMouseDevice& mouse = *session.mouse;
    Json::Value stages(Json::arrayValue);
    // With only set to 2, just stage 2 is listed; selectedStage in the JSON still names the
    // mouse's current stage.
    for (int stage = 0; stage < model::kMouseStageCount; ++stage) {
        if (!only || stage == *only) stages.append(StageJson(mouse, stage));
    }
    if (context.options.json) {
        Json::Value root(Json::objectValue);
        root["device"] = DeviceJson(session.selected);
        root["selectedStage"] = mouse.SelectedStage();
        root["stages"] = stages;
        context.PrintJson(root);
        return 0;
    }
    std::cout << "stage  DPI    enabled  colour\n";
    // The text table is read back from the same JSON items, so both outputs show identical values;
    // setw(4), setw(6) and setw(8) left-align the stage, DPI and enabled columns under the header.
    for (const Json::Value& stage : stages) {
        std::ostringstream line;
        line << (stage["selected"].asBool() ? "*" : " ") << std::left << std::setw(4)
             << stage["stage"].asInt() << "  " << std::setw(6) << stage["dpi"].asString() << ' '
             << std::setw(8) << (stage["enabled"].asBool() ? "yes" : "no") << ' '
             << stage["color"].asString() << '\n';
        std::cout << line.str();
    }
    return 0;
}

// Digits only: the edit rules take an empty value as the minimum, but a typing slip such as
// "16OO" must not quietly become the minimum.
bool DpiWord(std::string_view text) {
    // For "16OO", find_first_not_of returns 2, not npos, so the word is refused; "-800" and "+800"
    // are refused the same way.
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

int Edit(const CliContext& context, MouseSession& session, const std::string& operation,
         int stage) {
    model::CHalvorinMouseDevice& mouse = *session.mouse;
    const std::vector<std::string>& args = context.args;
    int result = protocol::RESULT_OK;
    if (operation == "set") {
        if (!DpiWord(args[2])) {
            context.PrintError("the DPI value must be a number");
            return 2;
        }
        // Parsed with the mouse's scale, so the value is read in the same units that the dpi
        // column prints.
        result = mouse.SetStageDpi(stage, model::ParseStageEdit(args[2], mouse.Scale()));
    } else if (operation == "enable" || operation == "disable") {
        result = mouse.SetStageEnabled(stage, operation == "enable");
        // A locked stage is refused with exit code 1 before the save and write reports are
        // checked.
        if (result == model::CHalvorinMouseDevice::kStageLocked) {
            context.PrintError("stage " + std::to_string(stage) +
                               " is the selected stage or the last one enabled; it stays on");
            return 1;
        }
    } else if (operation == "select") {
        result = mouse.SelectStage(stage);
        if (result == model::CHalvorinMouseDevice::kStageLocked) {
            context.PrintError("stage " + std::to_string(stage) +
                               " is switched off; enable it before selecting it");
            return 1;
        }
    } else {
        // Only "color" reaches this branch, because RunDpi passes just set, color, enable, disable
        // and select to Edit.
        const std::optional<std::array<uint8_t, 3>> colour = ParseColour(args[2]);
        if (!colour) {
            context.PrintError("the colour takes six hexadecimal digits, RRGGBB");
            return 2;
        }
        result = mouse.SetStageColour(stage, (*colour)[0], (*colour)[1], (*colour)[2]);
    }
    // The save failure is checked first: its message says nothing was sent to the device, so it
    // takes priority over the write result.
    if (!ReportSaved(context, mouse, hid::DeviceKind::Mouse)) return 1;
    if (!ReportWrite(context, "the DPI stages", result, hid::DeviceKind::Mouse)) return 1;
    // After a change, only the edited stage is printed again.
    return Print(context, session, stage);
}

}  // namespace

int RunDpi(CliContext& context) {
    const std::vector<std::string>& args = context.args;
    const std::string operation = args.empty() ? "" : args[0];
    const bool oneStage = operation == "enable" || operation == "disable" || operation == "select";
    // get takes an optional stage (one or two arguments), enable, disable and select exactly a
    // stage, and set and color a stage plus a value.
    const bool valid = (operation == "get" && args.size() <= 2) || (oneStage && args.size() == 2) ||
                       ((operation == "set" || operation == "color") && args.size() == 3);
    if (!valid) {
        context.PrintUsage();
        return 2;
    }
    std::optional<int> stage;
    // The stage is parsed before the mouse is opened, so a bad number fails with exit code 2
    // without touching the device.
    if (args.size() >= 2 && !(stage = ParseNumber(args[1], 0, model::kMouseStageCount - 1))) {
        context.PrintError("the stage must be 0-3");
        return 2;
    }
    int exitCode = 0;
    std::unique_ptr<MouseSession> session = OpenMouse(context, "dpi", exitCode);
    if (!session) return exitCode;
    if (operation == "get") return Print(context, *session, stage);
    // stage holds a value here, because every operation other than get needs at least two
    // arguments.
    return Edit(context, *session, operation, *stage);
}

}  // namespace vestra::cli
