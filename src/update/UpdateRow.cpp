// SPDX-License-Identifier: GPL-2.0-or-later
#include "update/UpdateRow.h"

#include <algorithm>
#include <array>

namespace vestra::update {

namespace {

struct Text {
    std::string_view id;
    std::string_view english;
};

// Indexed by the UpdateRowState value, so the order must match the enum's 0 to 8; NeedUpdate and
// NeedUpdateAgain share one text id.
constexpr std::array<Text, 9> kStateTexts = {{
    {"LessUpdateText", "older than the server's"},
    {"NeedUpdateText", "update available"},
    {"NeedUpdateText", "update available"},
    {"DownloadWaitText", "waiting for download"},
    {"DownloadIngText", "downloading"},
    {"DownloadOkText", "downloaded"},
    {"UpdateIngText", "updating"},
    {"UpdateOkText", "up to date"},
    {"UpdateFailText", "update failed"},
}};

// Indexed by the UpdateStatus value 0 to 4, in the enum's order.
constexpr std::array<Text, 5> kStatusTexts = {{
    {"GetUpdateInfoText", "checking for updates"},
    {"HaveUpdateInfoText", "updates available"},
    {"NoUpdateInfoText", "no update information"},
    {"ISUpdateINGText", "updating"},
    {"UpdateIsLastText", "everything is up to date"},
}};

bool NeedsUpdate(UpdateRowState state) {
    return state == UpdateRowState::NeedUpdate || state == UpdateRowState::NeedUpdateAgain;
}

}  // namespace

std::string_view StateTextId(UpdateRowState state) {
    // at() throws std::out_of_range for a value past the table instead of reading beyond it.
    return kStateTexts.at(static_cast<size_t>(state)).id;
}

std::string_view StateEnglish(UpdateRowState state) {
    return kStateTexts.at(static_cast<size_t>(state)).english;
}

std::string_view StatusTextId(UpdateStatus status) {
    return kStatusTexts.at(static_cast<size_t>(status)).id;
}

std::string_view StatusEnglish(UpdateStatus status) {
    return kStatusTexts.at(static_cast<size_t>(status)).english;
}

void MarkTickedAsWaiting(std::vector<UpdateRow>& rows) {
    for (UpdateRow& row : rows) {
        // Rows that need no update keep both their state and their tick setting.
        if (!NeedsUpdate(row.state)) continue;
        row.tickEnabled = false;
        // Unticked rows stay in NeedUpdate or NeedUpdateAgain; they only lose the tick box.
        if (row.ticked) row.state = UpdateRowState::DownloadWait;
    }
}

bool CanClose(const std::vector<UpdateRow>& rows) {
    // An empty list gives true, as all_of does; any row that is Older, waiting, downloading,
    // downloaded or updating keeps the window open.
    return std::all_of(rows.begin(), rows.end(), [](const UpdateRow& row) {
        return NeedsUpdate(row.state) || row.state == UpdateRowState::UpToDate ||
               row.state == UpdateRowState::UpdateFailed;
    });
}

}  // namespace vestra::update
