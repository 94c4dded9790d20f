// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/doctor/SessionChecks.h"

#include <sstream>

namespace vestra::doctor {

namespace {

// The value of KEY=value in logind's state files and of key=value in .flatpak-info.
std::string Value(const std::string& text, const std::string& key) {
    // Returns the text after the first line that begins with "key=", so "SEAT=seat0" with key
    // "SEAT" gives "seat0"; because the "=" is part of the test, "SEAT" does not match a line such
    // as "SEATS=x".
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    // A missing key and an empty value both come back as an empty string, and the callers treat
    // them alike.
    return "";
}

}  // namespace

// The check stays Pass unless a case below changes it: a missing session record gives CannotTell,
// and a remote, seatless or inactive session gives Warning with a fix.
DoctorCheck CheckSession(const DoctorMachine& machine) {
    DoctorCheck check{"session", Verdict::Pass, "", ""};
    std::string id = machine.sessionId;
    // Without XDG_SESSION_ID (a terminal started outside the session) logind's user record
    // names the session that shows the user's desktop.
    if (id.empty()) {
        // The user's record lives in a file named by the numeric uid; its DISPLAY key names a
        // session id.
        if (const auto user = machine.Read("/run/systemd/users/" + std::to_string(machine.uid))) {
            id = Value(*user, "DISPLAY");
        }
    }
    // An empty id is never looked up, because the path would then name the sessions folder itself.
    const auto session = id.empty() ? std::nullopt : machine.Read("/run/systemd/sessions/" + id);
    if (!session) {
        check.verdict = Verdict::CannotTell;
        check.finding = id.empty() ? "no login session found (XDG_SESSION_ID is not set and logind "
                                     "names no session for this user)"
                                   : "logind has no record of session " + id;
        return check;
    }
    const std::string seat = Value(*session, "SEAT");
    const bool active = Value(*session, "ACTIVE") == "1";
    const bool remote = Value(*session, "REMOTE") == "1";
    // Example: id "2" with SEAT=seat0, ACTIVE=1 and REMOTE=0 gives "session 2 on seat0, active,
    // local".
    check.finding = "session " + id + (seat.empty() ? ", no seat" : " on " + seat) +
                    (active ? ", active" : ", not active") + (remote ? ", remote" : ", local");
    // Remote and seatless sessions are tested first, so a remote session that is also inactive
    // gets the terminal advice rather than loginctl activate.
    if (remote || seat.empty()) {
        check.verdict = Verdict::Warning;
        check.finding +=
            ": the udev rule gives the devices to the user at the machine's seat, "
            "not to this session";
        check.fix = "# run vestractl from a terminal of the desktop session at the machine";
    } else if (!active) {
        check.verdict = Verdict::Warning;
        check.finding += ": the devices belong to the session in front on " + seat;
        check.fix = "loginctl activate " + id;
    }
    return check;
}

DoctorCheck CheckSandbox(const DoctorMachine& machine) {
    const auto info = machine.Read("/.flatpak-info");
    if (!info) return {"sandbox", Verdict::Pass, "not in a Flatpak sandbox", ""};
    std::string application = Value(*info, "name");
    // Without a name key, the fix line names a placeholder for the user to replace.
    if (application.empty()) application = "APPLICATION_ID";
    // This is a substring test, so any devices value that contains "all" passes, for example
    // "dri;all".
    if (Value(*info, "devices").find("all") != std::string::npos) {
        return {"sandbox", Verdict::Pass,
                "inside the Flatpak sandbox of " + application + ", with access to all devices",
                ""};
    }
    return {"sandbox", Verdict::Warning,
            "inside the Flatpak sandbox of " + application +
                ", which shows the hidraw devices only with the \"all\" device permission",
            "flatpak override --user --device=all " + application};
}

}  // namespace vestra::doctor
