// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/ShootImage.h"

#include <json/value.h>

#include <optional>

#include "device/protocol/MacroImage.h"
#include "profile/BulletPattern.h"
#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"
#include "profile/MacroEvent.h"

namespace vestra::model {
namespace {

// A null slot becomes an Up event with every field zero. Otherwise a Down action stays Down, any
// other action is sent as Up, and a parse failure gives nullopt.
std::optional<protocol::MacroImageEvent> ShootEvent(const Json::Value& value) {
    if (value.isNull()) return protocol::MacroImageEvent{protocol::MacroAction::Up, 0, 0, 0};
    const std::optional<profile::MacroEvent> event = profile::MacroEventFromJson(value);
    if (!event) return std::nullopt;
    return protocol::MacroImageEvent{event->action == profile::MacroEvent::Action::Down
                                         ? protocol::MacroAction::Down
                                         : protocol::MacroAction::Up,
                                     event->type, event->button, event->delayMs};
}

}  // namespace

// Reads the files in gun order, so macro i of the image is gun i. The first unreadable file or bad
// event returns an empty image with a message naming the file.
ShootImageBuild BuildShootImage(const std::filesystem::path& dataFolder) {
    std::vector<protocol::MacroImageMacro> guns;
    for (int gun = 0; gun < profile::BulletPattern::kGunCount; ++gun) {
        const std::string name = profile::BulletPattern::FileName(gun);
        Json::Value document;
        if (profile::JsonFile::Read(dataFolder / name, document) !=
            profile::JsonFile::ReadStatus::Ok) {
            return {{}, name + " cannot be read"};
        }
        const Json::Value& events = json::Member(document, "Events");
        // The macro is appended before its events are checked; on a bad event the whole list is
        // discarded, so no partial gun is encoded.
        protocol::MacroImageMacro& macro = guns.emplace_back();
        for (int i = 0; i < json::ArraySize(events); ++i) {
            const std::optional<protocol::MacroImageEvent> event =
                ShootEvent(json::Element(events, i));
            if (!event) {
                return {{},
                        name + ": event " + std::to_string(i) +
                            " is not an event with a type and distance of 0-255"};
            }
            macro.push_back(*event);
        }
    }
    // Encoding happens only once every gun has parsed; nullopt from the encoder means the combined
    // patterns exceed one image.
    std::optional<std::vector<uint8_t>> image = protocol::EncodeMacroImage(guns);
    if (!image) return {{}, "the bullet patterns are too long for one image"};
    return {std::move(*image), {}};
}

}  // namespace vestra::model
