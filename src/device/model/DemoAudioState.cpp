// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/DemoAudioState.h"

#include <system_error>

#include "platform/Paths.h"
#include "profile/BrokenFile.h"
#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"

namespace vestra::model {
namespace {

using audio::AudioFlow;

const char* FlowKey(AudioFlow flow) {
    // Every flow other than Playback maps to the capture key.
    return flow == AudioFlow::Playback ? "playback" : "capture";
}

}  // namespace

std::filesystem::path DemoAudioState::File() {
    return Paths::DataFolder() / "demo" / "audio.json";
}

void DemoAudioState::Load(audio::SimulatedAudioLibrary& library) {
    Json::Value state;
    const profile::JsonFile::ReadStatus status = profile::JsonFile::Read(File(), state);
    // Invalid, refused, or non-object content is set aside and leaves the library untouched. Any
    // other status, such as a missing file, falls through to the loop, which sets only what it
    // finds.
    if (status == profile::JsonFile::ReadStatus::Invalid ||
        status == profile::JsonFile::ReadStatus::Refused ||
        (status == profile::JsonFile::ReadStatus::Ok && !state.isObject())) {
        profile::BrokenFile::KeepAside(File(), "is not a demo audio state",
                                       "the demo headset starts from its factory values");
        return;
    }
    for (AudioFlow flow : {AudioFlow::Playback, AudioFlow::Capture}) {
        const Json::Value& values = json::Member(state, FlowKey(flow));
        // A flow entry that is not an object is skipped, and so is each value that is not a
        // string, so a partly damaged file still restores what it can.
        if (!values.isObject()) continue;
        for (const std::string& name : values.getMemberNames()) {
            // Values are only ever applied to device index 0.
            if (values[name].isString()) library.SetValue(flow, 0, name, values[name].asString());
        }
    }
}

bool DemoAudioState::Save(const audio::SimulatedAudioLibrary& library) {
    // Both flows are always written as objects, even when a flow holds no values.
    Json::Value state(Json::objectValue);
    for (AudioFlow flow : {AudioFlow::Playback, AudioFlow::Capture}) {
        Json::Value values(Json::objectValue);
        for (const auto& [name, text] : library.Values(flow, 0)) values[name] = text;
        state[FlowKey(flow)] = values;
    }
    std::error_code error;  // a folder that cannot be made shows as a failed write
    // The error from creating the folder is not checked here; a missing folder makes the write
    // below fail, and that result is returned.
    std::filesystem::create_directories(File().parent_path(), error);
    return profile::JsonFile::Write(File(), state) == profile::JsonFile::WriteResult::Ok;
}

}  // namespace vestra::model
