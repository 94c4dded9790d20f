// SPDX-License-Identifier: GPL-2.0-or-later
// One row of the update list as the settings window and `vestractl update check` show it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vestra::update {

enum class UpdateRowState : int {
    Older = 0,
    NeedUpdate = 1,
    NeedUpdateAgain = 2,
    DownloadWait = 3,
    Downloading = 4,
    Downloaded = 5,
    Updating = 6,
    UpToDate = 7,
    UpdateFailed = 8,
};

// The overall status line of the check.
enum class UpdateStatus : int {
    Checking = 0,
    HaveUpdate = 1,
    NoInfo = 2,  // every request failed
    Updating = 3,
    UpToDate = 4,
};

struct UpdateRow {
    std::string name;    // "AP" for the application, else the product's category code
    std::string oldRev;  // the installed version text
    std::string newRev;  // the server's version text; empty when there is none
    UpdateRowState state = UpdateRowState::UpToDate;
    bool tickEnabled = false;
    bool ticked = false;
    std::string downloadAddress;
    std::filesystem::path plannedFile;  // where a download would go; nothing is downloaded
};

// The language file's text id of a state, and the same text in plain English for the CLI.
std::string_view StateTextId(UpdateRowState state);
std::string_view StateEnglish(UpdateRowState state);
std::string_view StatusTextId(UpdateStatus status);
std::string_view StatusEnglish(UpdateStatus status);

// "update_OK_btn": every ticked row that needs an update waits for its download; the other
// rows that need one can no longer be ticked.
void MarkTickedAsWaiting(std::vector<UpdateRow>& rows);

// The window may close while every row needs an update, is up to date or failed.
bool CanClose(const std::vector<UpdateRow>& rows);

}  // namespace vestra::update
