// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/CommandTable.h"

namespace vestra::cli {

namespace {

// --kind always takes a value; profile's one to three words are the operation and up to two
// arguments, so "rename N NAME" is three words, with --kind and its value not counted.
constexpr CommandOption kProfileOptions[] = {{"--kind", OptionValue::Required}};
// Both spellings of the colour option are accepted. Each option takes a value, so "light set
// --mode 3 --color ff0000" leaves the single word set, within light's one-word limit, and args
// becomes set, --mode, 3, --color, ff0000.
constexpr CommandOption kLightOptions[] = {
    {"--mode", OptionValue::Required},       {"--brightness", OptionValue::Required},
    {"--speed", OptionValue::Required},      {"--direction", OptionValue::Required},
    {"--color", OptionValue::Required},      {"--colour", OptionValue::Required},
    {"--multicolor", OptionValue::Required},
};
// A flag without a value: "macro delete 3 --force" gives the words delete and 3 followed by
// --force in args, and "--force=yes" is refused as taking no value.
constexpr CommandOption kMacroOptions[] = {{"--force", OptionValue::None}};
// All four are flags, so they may stand anywhere on the line: "shoot set 0 5 10 20 30 --left --up"
// has six words, set, GUN, BULLET, X, Y and DELAY, which is shoot's maximum.
constexpr CommandOption kShootOptions[] = {
    {"--left", OptionValue::None},
    {"--right", OptionValue::None},
    {"--up", OptionValue::None},
    {"--down", OptionValue::None},
};
// --for needs a value, as in "watch --for 30"; watch takes no words, so "watch 30" is refused as
// taking no arguments.
constexpr CommandOption kWatchOptions[] = {{"--for", OptionValue::Required}};

// `headset eq save NAME V0 ... V9` is the longest headset command line.
constexpr size_t kHeadsetMaxWords = 13;

}  // namespace

// The table is a function-local static built on the first call and kept for the rest of the run,
// so the pointers FindCommand hands out into it stay valid.
std::span<const CommandEntry> Commands() {
    // Each entry gives the name, the function, the summary, the usage, the command's own options,
    // and the minimum and maximum word counts. An empty option list means the command accepts only
    // the global options. The word counts leave options out: keymap allows zero words up to "set
    // KEY FUNCTION", dpi's three fit "color STAGE RRGGBB", and headset's thirteen fit "eq save
    // NAME" followed by ten band values.
    static const CommandEntry kCommands[] = {
        {"list",
         RunList,
         "list                  supported devices present, with slot, link and role",
         "usage: vestractl [--demo[=LIST]] [--json] list",
         {},
         0,
         0},
        {"status",
         RunStatus,
         "status                the running vestra: its devices and who drives the lighting",
         "usage: vestractl [--demo[=LIST]] [--json] status",
         {},
         0,
         0},
        {"info",
         RunInfo,
         "info                  a device's information block and power status",
         "usage: vestractl [--device SEL] [--json] info",
         {},
         0,
         0},
        {"settings",
         RunSettings,
         "settings              a device's settings record (mode codes raw)",
         "usage: vestractl [--device SEL] [--json] settings",
         {},
         0,
         0},
        {"profile", RunProfile,
         "profile --kind K OP   a device kind's profiles: list, add, copy N, rename N NAME, delete "
         "N,\n"
         "                        select N, export N FILE, import FILE, reset N (K: keyboard, "
         "mouse,\n"
         "                        pad, headset); apply N writes profile N to the connected "
         "keyboard",
         "usage: vestractl profile --kind keyboard|mouse|pad|headset [--json] list | add | copy N "
         "|\n"
         "       rename N NAME | delete N | select N | export N FILE | import FILE | reset N\n"
         "       vestractl [--device SEL] profile [--kind keyboard] apply N",
         kProfileOptions, 1, 3},
        {"keymap",
         RunKeymap,
         "keymap OP             a keyboard's or mouse's key functions: get [KEY], set KEY "
         "FUNCTION,\n"
         "                        reset KEY\n"
         "                        (`vestractl keymap` lists the FUNCTION forms)",
         "usage: vestractl [--device SEL] [--json] keymap get [KEY] | set KEY FUNCTION | reset "
         "KEY\n"
         "  KEY: a key position number or a key name (A, F1, Esc, LCtrl, KP5, ...); on the mouse\n"
         "       left, right, middle, forward, back, dpi-up, dpi-down, dpi-cycle, gm, m8, fire\n"
         "  FUNCTION: default, key:B, key:LCtrl+C, mouse:left, wheel:up:3, swing:1:3, dpi:2,\n"
         "            fire:INTERVAL:COUNT, media:volume-up, system:1, macro:N[:mode=M|:repeat=R],\n"
         "            gun:N, or three hex bytes such as 20,00,05",
         {},
         0,
         3},
        {"light", RunLight,
         "light OP              the lighting of a keyboard, pad or headset: get, set [--mode N]\n"
         "                        [--brightness 0-4] [--speed 0-4] [--direction forward|backward]\n"
         "                        [--color RRGGBB] [--multicolor on|off]",
         "usage: vestractl [--device SEL] [--json] light get\n"
         "       vestractl [--device SEL] light set [--mode N] [--brightness 0-4] [--speed 0-4]\n"
         "                 [--direction forward|backward] [--color RRGGBB] [--multicolor on|off]",
         kLightOptions, 1, 1},
        {"macro", RunMacro,
         "macro OP              macros: list, add NAME, delete N [--force], rename N NAME, show "
         "N,\n"
         "                        import FILE, export N FILE",
         "usage: vestractl [--device keyboard|mouse] [--json] macro list | add NAME | delete N "
         "[--force]\n"
         "       | rename N NAME | show N | import FILE | export N FILE",
         kMacroOptions, 1, 3},
        {"headset",
         RunHeadset,
         "headset OP            the headset's audio: get; eq get|preset N|band B VALUE|custom "
         "NAME|\n"
         "                        save NAME [V0..V9]|delete; mic level N|mute on|off; monitor "
         "level N|\n"
         "                        mute on|off; voice on|off|type N",
         "usage: vestractl [--device SEL] [--json] headset get\n"
         "       vestractl headset eq get | preset 1-12 | band 0-9 VALUE | custom NAME | delete |\n"
         "                 save NAME [V0 ... V9]\n"
         "       vestractl headset mic level 0-100 | mute on|off\n"
         "       vestractl headset monitor level 0-100 | mute on|off\n"
         "       vestractl headset voice on|off | type 1-4",
         {},
         1,
         kHeadsetMaxWords},
        {"dpi",
         RunDpi,
         "dpi OP                the mouse's DPI stages: get [STAGE], set STAGE VALUE, enable "
         "STAGE,\n"
         "                        disable STAGE, select STAGE, color STAGE RRGGBB",
         "usage: vestractl [--device SEL] [--json] dpi get [STAGE]\n"
         "       vestractl [--device SEL] dpi set STAGE VALUE | enable STAGE | disable STAGE |\n"
         "                 select STAGE | color STAGE RRGGBB\n"
         "  STAGE: 0-3; VALUE: DPI, rounded down to the sensor's steps and kept within its range",
         {},
         1,
         3},
        {"polling",
         RunPolling,
         "polling get|set N     the mouse's polling-rate option (0-4)",
         "usage: vestractl [--device SEL] [--json] polling get | set N\n"
         "  N: the mouse's polling-rate option 0-4",
         {},
         1,
         2},
        {"sensor-height",
         RunSensorHeight,
         "sensor-height get|set N  the mouse's sensor height (0-2)",
         "usage: vestractl [--device SEL] [--json] sensor-height get | set N\n"
         "  N: the sensor height 0-2",
         {},
         1,
         2},
        {"shoot", RunShoot,
         "shoot OP              the mouse's bullet patterns: get GUN BULLET, set GUN BULLET X Y "
         "DELAY\n"
         "                        [--left|--right] [--up|--down], restore GUN, write",
         "usage: vestractl [--json] shoot get GUN BULLET\n"
         "       vestractl [--device SEL] shoot set GUN BULLET X Y DELAY [--left|--right] "
         "[--up|--down]\n"
         "       vestractl [--device SEL] shoot restore GUN | write\n"
         "  GUN: 0-3; BULLET: 0-29; X, Y: the move 0-255; DELAY: milliseconds 0-65535",
         kShootOptions, 1, 6},
        {"power",
         RunPower,
         "power                 the battery and charge state of a keyboard, mouse or headset",
         "usage: vestractl [--device SEL] [--json] power",
         {},
         0,
         0},
        {"watch", RunWatch,
         "watch [--for S]       prints arrivals, departures, link changes and notifications",
         "usage: vestractl [--json] watch [--for SECONDS]", kWatchOptions, 0, 0},
        {"doctor",
         RunDoctor,
         "doctor                why a device does not work on this machine, with the fix for each "
         "problem",
         "usage: vestractl [--json] doctor\n"
         "  exits 0 when every check passes, 1 with warnings, 2 with errors",
         {},
         0,
         0},
        {"autostart",
         RunAutostart,
         "autostart on|off|status  start vestra in the tray with the desktop session",
         "usage: vestractl autostart on | off | status",
         {},
         1,
         1},
        {"update",
         RunUpdate,
         "update check          ask the update server about this program and the connected "
         "devices",
         "usage: vestractl [--demo[=LIST]] [--json] update check\n"
         "  the server: VESTRA_UPDATE_URL, else UPDATE_URL in settings.ini, else the built-in one",
         {},
         1,
         1},
    };
    // The array becomes a span over every entry; its length comes from the initializer, so adding
    // a command needs no count to be updated.
    return kCommands;
}

// A linear, exact and case-sensitive search; an unknown name gives null, which the parser reports
// as an unknown command, and with two entries of the same name the first would be found.
const CommandEntry* FindCommand(std::string_view name) {
    for (const CommandEntry& entry : Commands()) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

}  // namespace vestra::cli
