// SPDX-License-Identifier: GPL-2.0-or-later
// What writing the macros the keys use to a keyboard or mouse came to.
#pragma once

namespace vestra::model {

struct MacroWriteResult {
    enum class Status {
        Written,       // sent, or nothing to send
        OverCapacity,  // the macros do not fit; nothing was sent
        ChannelError,  // no image could be made, the link is gone or the write failed
    };
    Status status = Status::Written;
    // OverCapacity: the kind's measure of the excess (see MacroImageRules); ChannelError: the
    // channel's result code.
    int detail = 0;

    bool Ok() const { return status == Status::Written; }
    bool operator==(const MacroWriteResult&) const = default;
};

}  // namespace vestra::model
