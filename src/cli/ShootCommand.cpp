// SPDX-License-Identifier: GPL-2.0-or-later
#include <iostream>
#include <optional>
#include <string>

#include "cli/CommandTable.h"
#include "cli/MouseSession.h"
#include "cli/NumberArgument.h"
#include "platform/FolderLock.h"
#include "platform/Paths.h"
#include "profile/BulletPattern.h"
#include "profile/JsonFile.h"

namespace vestra::cli {
namespace {

// Upper bounds that match the uint8_t move and uint16_t delay fields, so the casts in ApplyBullet
// never cut off a parsed value.
constexpr int kMaxMove = 255;
constexpr int kMaxDelay = 65535;

// The shipped folder with the factory patterns, used by RestoreBroken and Restore.
std::filesystem::path DefaultFolder() {
    return Paths::ShippedFolder("DefaultData");
}

Json::Value BulletJson(int gun, int bullet, const profile::Bullet& value) {
    Json::Value json(Json::objectValue);
    json["gun"] = gun;
    json["bullet"] = bullet;
    json["x"] = value.x;
    json["y"] = value.y;
    json["delay"] = value.delayMs;
    // The booleans become words: left false gives "right", up false gives "down".
    json["horizontal"] = value.left ? "left" : "right";
    json["vertical"] = value.up ? "up" : "down";
    return json;
}

void Print(const CliContext& context, int gun, int bullet, const profile::Bullet& value) {
    const Json::Value json = BulletJson(gun, bullet, value);
    if (context.options.json) {
        context.PrintJson(json);
        return;
    }
    // The text form reuses the JSON direction words, so both outputs name directions alike. The
    // int casts print the uint8_t values as numbers.
    std::cout << "gun " << gun << " bullet " << bullet << ": x " << int(value.x) << ' '
              << json["horizontal"].asString() << ", y " << int(value.y) << ' '
              << json["vertical"].asString() << ", delay " << value.delayMs << " ms\n";
}

// The four patterns go to the mouse as one image.
int WritePatterns(const CliContext& context, model::CHalvorinMouseDevice& mouse) {
    // The image error is checked before the write result, so a failure to build the image gets its
    // own message.
    const int result = mouse.WriteShootPatterns();
    if (!mouse.ShootImageError().empty()) {
        context.PrintError("the bullet patterns cannot be sent: " + mouse.ShootImageError());
        return 1;
    }
    if (!ReportWrite(context, "the bullet patterns", result, hid::DeviceKind::Mouse)) return 1;
    if (!context.options.json) std::cout << "bullet patterns written to the mouse\n";
    return 0;
}

// Applies X Y DELAY and the direction options to value; false with a message for a bad one.
bool ApplyBullet(const CliContext& context, profile::Bullet& value) {
    const std::vector<std::string>& args = context.args;
    // Indices 3-5 exist because RunShoot only calls this for "set" with 6 to 8 arguments, for
    // example "set 1 4 10 20 30 --left".
    const std::optional<int> x = ParseNumber(args[3], 0, kMaxMove);
    const std::optional<int> y = ParseNumber(args[4], 0, kMaxMove);
    const std::optional<int> delay = ParseNumber(args[5], 0, kMaxDelay);
    if (!x || !y || !delay) {
        context.PrintError("X and Y must be 0-255 and DELAY 0-65535");
        return false;
    }
    value.x = static_cast<uint8_t>(*x);
    value.y = static_cast<uint8_t>(*y);
    value.delayMs = static_cast<uint16_t>(*delay);
    // Directions not given stay as the bullet has them.
    for (size_t i = 6; i < args.size(); ++i) {
        if (args[i] == "--left" || args[i] == "--right") {
            value.left = args[i] == "--left";
        } else if (args[i] == "--up" || args[i] == "--down") {
            value.up = args[i] == "--up";
        } else {
            context.PrintError("unknown option " + args[i]);
            return false;
        }
    }
    return true;
}

}  // namespace

int RunShoot(CliContext& context) {
    const std::vector<std::string>& args = context.args;
    const std::string operation = args.empty() ? "" : args[0];
    // The counts are: get GUN BULLET is 3; set GUN BULLET X Y DELAY is 6, plus up to two
    // directions; restore GUN is 2; write alone is 1.
    const bool valid = (operation == "get" && args.size() == 3) ||
                       (operation == "set" && args.size() >= 6 && args.size() <= 8) ||
                       (operation == "restore" && args.size() == 2) ||
                       (operation == "write" && args.size() == 1);
    if (!valid) {
        context.PrintUsage();
        return 2;
    }
    std::optional<int> gun;
    // The gun is present for get, set and restore. A value outside 0 to kGunCount - 1 ends with
    // exit code 2.
    if (args.size() >= 2 &&
        !(gun = ParseNumber(args[1], 0, profile::BulletPattern::kGunCount - 1))) {
        context.PrintError("the gun must be 0-3");
        return 2;
    }
    std::optional<int> bullet;
    // Only get and set have a bullet, bounded by kBulletCount - 1.
    if (args.size() >= 3 &&
        !(bullet = ParseNumber(args[2], 0, profile::BulletPattern::kBulletCount - 1))) {
        context.PrintError("the bullet must be 0-29");
        return 2;
    }

    if (operation == "get") {
        // The files live in the mouse's data folder; reading them needs no mouse.
        const std::filesystem::path folder = model::CHalvorinMouseDevice().DataFolder();
        profile::BulletPattern::RestoreBroken(folder, DefaultFolder());
        Print(context, *gun, *bullet,
              profile::BulletPattern::LoadBullet(folder / profile::BulletPattern::FileName(*gun),
                                                 *bullet));
        return 0;
    }

    int exitCode = 0;
    // When no mouse is opened, OpenMouse sets exitCode and returns null.
    std::unique_ptr<MouseSession> session = OpenMouse(context, "shoot", exitCode);
    if (!session) return exitCode;
    model::CHalvorinMouseDevice& mouse = *session->mouse;
    const std::filesystem::path folder = mouse.DataFolder();

    // The files are the source of truth: they are changed first, then the mouse gets all four.
    const FolderLock lock(folder);
    // The folder lock taken just above is held until return, covering both the file change and the
    // write to the mouse.
    if (operation == "set") {
        profile::BulletPattern::RestoreBroken(folder, DefaultFolder());
        const std::filesystem::path file = folder / profile::BulletPattern::FileName(*gun);
        profile::Bullet value = profile::BulletPattern::LoadBullet(file, *bullet);
        // A bad value stops before the file is saved, with the usage text and exit code 2.
        if (!ApplyBullet(context, value)) {
            context.PrintUsage();
            return 2;
        }
        // If saving fails, the mouse keeps its old patterns and the command ends with exit code 1.
        if (profile::BulletPattern::SaveBullet(file, *bullet, value) !=
            profile::JsonFile::WriteResult::Ok) {
            context.PrintError("cannot save " + profile::JsonFile::LastFailure() +
                               "; nothing was sent to the mouse");
            return 1;
        }
        Print(context, *gun, *bullet, value);
    } else if (operation == "restore") {
        // On failure the gun's file stays as it was, and nothing is sent to the mouse.
        if (!profile::BulletPattern::Restore(folder, DefaultFolder(), *gun)) {
            context.PrintError("the factory pattern of gun " + std::to_string(*gun) +
                               " cannot be read; the gun's file is kept as it was");
            return 1;
        }
        std::cout << "gun " << *gun << " restored to its factory pattern\n";
    }
    // set, restore and write all end here, and all four patterns are sent. write sends the files
    // as they currently stand.
    return WritePatterns(context, mouse);
}

}  // namespace vestra::cli
