// SPDX-License-Identifier: GPL-2.0-or-later
// Writing the macros the keys of a keyboard or mouse use, with the messages a CLI command prints.
#pragma once

#include "cli/CliContext.h"
#include "device/model/CKeyMappedDevice.h"

namespace vestra::cli {

// Sends the macros the keys use; false (with a message) when they do not fit or the write
// failed. The key map must not be written then: its macro keys would play the wrong macros.
bool WriteUsedMacros(const CliContext& context, model::CKeyMappedDevice& device);
// The message of a macro write that failed; true (and nothing printed) when it went through.
bool ReportMacros(const CliContext& context, const model::CKeyMappedDevice& device,
                  const model::MacroWriteResult& result);

}  // namespace vestra::cli
