// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the reading of the update server's answer. The input is the answer as it would sit in
// the answer buffer; it is read for a hex row and for a decimal row. A hex row that needs an
// update must show a new version: "V" and the answer's own version text.
#include <stdlib.h>

#include <cstdint>
#include <string_view>

#include "update/UpdateAnswer.h"
#include "update/UpdateModel.h"

namespace {

using namespace vestra;

void Check(bool condition) {
    if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The check reads the buffer as zero-terminated text.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    for (size_t index : {1u, 3u}) {
        update::UpdateModelRow row = update::UpdateModels()[index];
        row.version = 0x0103;
        const update::UpdateAnswer answer =
            update::ParseUpdateAnswer(text, static_cast<int>(size), row);
        if (answer.newer && row.modelType != 0) {
            Check(answer.newVersionText.starts_with("V") && answer.newVersionText.size() > 1);
        }
    }
    return 0;
}
