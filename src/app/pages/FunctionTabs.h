// SPDX-License-Identifier: GPL-2.0-or-later
// The function tabs of the device pages by control name, and the function page each selects.
#pragma once

#include <QString>
#include <optional>

#include "device/model/FunctionPage.h"

namespace vestra::app {

struct FunctionTab {
    const char* name;
    model::FunctionPage page;
};

inline constexpr FunctionTab kFunctionTabs[] = {
    {"key_Op_tab", model::FunctionPage::Keys},
    {"deng_Op_tab", model::FunctionPage::Lighting},
    {"macro_Op_tab", model::FunctionPage::Macros},
    {"system_Op_tab", model::FunctionPage::System},
    {"cursor_Op_tab", model::FunctionPage::Pointer},
    {"6533_voice_Op_tab", model::FunctionPage::Voice},
    {"magic_Op_tab", model::FunctionPage::VoiceChanger},
    {"Virtual7.1_Op_tab", model::FunctionPage::Surround},
};

inline std::optional<model::FunctionPage> FunctionPageOfTab(const QString& name) {
    for (const FunctionTab& tab : kFunctionTabs) {
        if (name == QLatin1String(tab.name)) return tab.page;
    }
    return std::nullopt;
}

}  // namespace vestra::app
