// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/HeadsetAudioMessage.h"

#include "device/model/CHalvorinHS6533Device.h"

namespace vestra::app {

void ShowAudioFailure(model::CHalvorinHS6533Device& headset, const PanelContext& context) {
    const std::optional<model::AudioFailure> failure = headset.TakeAudioFailure();
    // There is no message when the headset hands back no failure.
    if (!failure) return;
    const QString property = QString::fromStdString(failure->property);
    // An empty reason picks the text without the second argument, and a present reason fills %2.
    QString text = failure->reason.empty()
                       ? context.window
                             .Text("audio_refused_text",
                                   "The headset's sound chip did not take the setting %1.")
                             .arg(property)
                       : context.window
                             .Text("audio_refused_reason_text",
                                   "The headset's sound chip did not take the setting %1: %2.")
                             .arg(property, QString::fromStdString(failure->reason));
    context.ShowMessage(text, ButtonMode::Confirm, TextKind::Literal);
}

}  // namespace vestra::app
