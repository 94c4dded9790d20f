// SPDX-License-Identifier: GPL-2.0-or-later
#include "hid/HidBackend.h"

#include <atomic>

#include "hid/HidrawBackend.h"

namespace vestra::hid {
namespace {
// Not owned. It is atomic so that SetDefault and Default can run on different threads.
std::atomic<HidBackend*> g_installed{nullptr};
}  // namespace

HidBackend& HidBackend::Default() {
    if (HidBackend* backend = g_installed.load()) return *backend;
    // Built on first use, and only if nothing was installed by then.
    static HidrawBackend hidraw;
    return hidraw;
}

void HidBackend::SetDefault(HidBackend* backend) {
    g_installed.store(backend);
}

}  // namespace vestra::hid
