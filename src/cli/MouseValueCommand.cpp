// SPDX-License-Identifier: GPL-2.0-or-later
// `polling` and `sensor-height`: one small mouse setting each, read or written the same way.
#include <iostream>
#include <optional>
#include <string>

#include "cli/CommandTable.h"
#include "cli/MouseSession.h"
#include "cli/NumberArgument.h"
#include "device/model/MouseDpi.h"

namespace vestra::cli {
namespace {

// One row per command: the word, texts and key it prints, the highest accepted value (the lowest
// is always 0, as RunMouseValue parses it), and the getter and setter; the setter's return value
// is the result code that ReportWrite reports.
struct MouseValue {
    const char* command;
    const char* rangeError;
    const char* written;  // what ReportWrite names
    const char* jsonKey;
    const char* label;
    int maximum;
    int (*get)(const model::CHalvorinMouseDevice&);
    int (*set)(model::CHalvorinMouseDevice&, int);
};

// The maximum follows kMousePollingOptions, but the range in rangeError is written out, so the
// text has to be kept in step with that constant by hand.
const MouseValue kPolling = {
    "polling",
    "the polling-rate option must be 0-4",
    "the polling rate",
    "pollingIndex",
    "polling-rate option",
    model::kMousePollingOptions - 1,
    [](const model::CHalvorinMouseDevice& mouse) { return static_cast<int>(mouse.PollingIndex()); },
    [](model::CHalvorinMouseDevice& mouse, int value) { return mouse.SetPollingIndex(value); },
};

const MouseValue kSensorHeight = {
    "sensor-height",
    "the sensor height must be 0-2",
    "the sensor height",
    "sensorHeight",
    "sensor height",
    model::kMouseSensorHeightItems - 1,
    [](const model::CHalvorinMouseDevice& mouse) { return static_cast<int>(mouse.SensorHeight()); },
    [](model::CHalvorinMouseDevice& mouse, int value) { return mouse.SetSensorHeight(value); },
};

// Prints the value the mouse object holds: in JSON the device block plus one key, such as
// {"pollingIndex": 3}; otherwise the label and the number, such as "polling-rate option 3".
void Print(const CliContext& context, const MouseSession& session, const MouseValue& value) {
    const int current = value.get(*session.mouse);
    if (context.options.json) {
        Json::Value root(Json::objectValue);
        root["device"] = DeviceJson(session.selected);
        root[value.jsonKey] = current;
        context.PrintJson(root);
    } else {
        std::cout << value.label << ' ' << current << '\n';
    }
}

// Exit code 2 is for a wrong operation, word count or value, and these are all checked before the
// mouse is opened, so a bad argument never reaches the device; every failure after opening ends
// with 1.
int RunMouseValue(CliContext& context, const MouseValue& value) {
    const std::vector<std::string>& args = context.args;
    const std::string operation = args.empty() ? "" : args[0];
    if (!(operation == "get" && args.size() == 1) && !(operation == "set" && args.size() == 2)) {
        context.PrintUsage();
        return 2;
    }
    std::optional<int> requested;
    // The assignment inside the condition fills requested only for "set", so "get" leaves it empty
    // and skips the write below; "set 9" with a maximum of 4 fails here.
    if (operation == "set" && !(requested = ParseNumber(args[1], 0, value.maximum))) {
        context.PrintError(value.rangeError);
        return 2;
    }
    int exitCode = 0;
    std::unique_ptr<MouseSession> session = OpenMouse(context, value.command, exitCode);
    if (!session) return exitCode;
    if (requested) {
        // The setter runs first; the save report is checked before the write result, and either
        // failure returns 1 without printing the value.
        const int result = value.set(*session->mouse, *requested);
        if (!ReportSaved(context, *session->mouse, hid::DeviceKind::Mouse)) return 1;
        if (!ReportWrite(context, value.written, result, hid::DeviceKind::Mouse)) return 1;
    }
    // After a set this prints the value read back through the getter, not the argument as typed.
    Print(context, *session, value);
    return 0;
}

}  // namespace

int RunPolling(CliContext& context) {
    return RunMouseValue(context, kPolling);
}

int RunSensorHeight(CliContext& context) {
    return RunMouseValue(context, kSensorHeight);
}

}  // namespace vestra::cli
