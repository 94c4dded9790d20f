// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/DeviceSession.h"

#include <string>

#include "cli/RunningProgram.h"
#include "hid/InterfaceTable.h"

namespace vestra::cli {

// Errors from SelectDevice come back with the exit code it set; a product of another kind is a
// refusal, exit code 1, not bad usage.
std::optional<SelectedDevice> SelectDeviceOf(const CliContext& context, std::string_view what,
                                             std::initializer_list<hid::DeviceKind> kinds,
                                             int& exitCode) {
    std::optional<SelectedDevice> selected = SelectDevice(context, exitCode);
    if (!selected) return std::nullopt;
    for (hid::DeviceKind kind : kinds) {
        if (selected->kind == kind) return selected;
    }
    std::string served;
    for (hid::DeviceKind kind : kinds) {
        // Builds a readable list of kinds: for {Keyboard, Mouse, Headset} served becomes
        // "keyboard, the mouse and the headset", and the message reads "X is available for the
        // keyboard, the mouse and the headset only, not for the pad".
        if (!served.empty()) served += kind == *(kinds.end() - 1) ? " and the " : ", the ";
        served += KindWord(kind);
    }
    context.PrintError(std::string(what) + " is available for the " + served +
                       (kinds.size() == 1 ? " only so far" : " only") + ", not for the " +
                       KindWord(selected->kind));
    exitCode = 1;
    return std::nullopt;
}

bool OpenDeviceObject(const CliContext& context, const SelectedDevice& selected,
                      model::CHalvorinUSBDevice& device) {
    // A copy, so selected keeps the receiver entry: the channel below is still opened on the
    // interface actually selected, while the device object carries the partner entry from the
    // supported-interface table.
    hid::InterfaceEntry identity = selected.entry;
    if (selected.receiver && identity.hasPartner) {
        identity = hid::SupportedInterfaces()[identity.partnerIndex];
    }
    device.SetIdentity(identity);
    return OpenChannel(context, selected, device.Channel());
}

model::CHalvorinUSBDevice* ProgramDevice(const CliContext& context,
                                         const SelectedDevice& selected) {
    if (!context.program) return nullptr;
    model::CHalvorinUSBDevice* device = context.program->OpenDevice(selected);
    if (!device) {
        context.PrintError("vestra has not opened the " + DeviceTitle(selected) +
                           " (yet); try again in a moment");
    }
    return device;
}

protocol::DeviceChannel* CommandChannel(const CliContext& context, const SelectedDevice& selected,
                                        protocol::DeviceChannel& own) {
    // In a running vestra, own is left unopened; a null device means ProgramDevice has already
    // printed the error.
    if (context.program) {
        model::CHalvorinUSBDevice* device = ProgramDevice(context, selected);
        return device ? &device->Channel() : nullptr;
    }
    return OpenChannel(context, selected, own) ? &own : nullptr;
}

bool ReportSaved(const CliContext& context, const model::CHalvorinUSBDevice& device,
                 hid::DeviceKind kind) {
    // An empty failure text is how the device reports that the profile save succeeded.
    if (device.ProfileSaveFailure().empty()) return true;
    context.PrintError("the profile could not be saved (" + device.ProfileSaveFailure() +
                       "); nothing was sent to the " + KindWord(kind));
    return false;
}

bool ReportWrite(const CliContext& context, std::string_view what, int result,
                 hid::DeviceKind kind) {
    // Any code other than RESULT_OK is printed with its ResultText.
    if (result == protocol::RESULT_OK) return true;
    context.PrintError("the profile is saved, but " + std::string(what) +
                       " could not be written to the " + KindWord(kind) + ": " +
                       protocol::ResultText(result));
    return false;
}

}  // namespace vestra::cli
