// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/MacroWrite.h"

#include "cli/DeviceSelection.h"
#include "device/protocol/ResultCode.h"

namespace vestra::cli {

bool WriteUsedMacros(const CliContext& context, model::CKeyMappedDevice& device) {
    return ReportMacros(context, device, device.WriteMacros(device.CollectUsedMacros()));
}

bool ReportMacros(const CliContext& context, const model::CKeyMappedDevice& device,
                  const model::MacroWriteResult& result) {
    if (result.Ok()) return true;
    const std::string word = KindWord(device.Kind());
    if (result.status == model::MacroWriteResult::Status::OverCapacity) {
        // The keyboard reports how many events are too many; the mouse the event count of a
        // macro over its 250-event limit, or the size of an image its memory cannot hold.
        const std::string reason =
            device.Kind() == hid::DeviceKind::Mouse
                ? "a macro of more than 250 events, or more bytes than the memory holds: " +
                      std::to_string(result.detail)
                : std::to_string(result.detail) + " events too many";
        context.PrintError("the macros the keys use do not fit into the " + word +
                           "'s macro memory (" + reason +
                           "); shorten or unbind some macros. Nothing was written to the " + word +
                           "'s macros or key map");
    } else {
        context.PrintError("the macros could not be written to the " + word + " (" +
                           std::string(protocol::ResultText(result.detail)) +
                           "); the key map was not written either");
    }
    return false;
}

}  // namespace vestra::cli
