// SPDX-License-Identifier: GPL-2.0-or-later
#include "update/UpdateCheck.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Version.h"
#include "update/UpdateAnswer.h"
#include "update/UpdateRequest.h"

namespace vestra::update {

namespace {

// Where a download of this row would go; nothing is downloaded.
std::filesystem::path PlannedFile(const std::string& name) {
    // The error-code form does not throw. On failure the folder is an empty path, leaving the
    // relative "UpdateData/<name>".
    std::error_code error;
    return std::filesystem::temp_directory_path(error) / "UpdateData" / name;
}

// The server's authority file replaces any caFile in settings, even when it is empty, which means
// the system's authorities.
HttpClient::Settings WithAuthorities(HttpClient::Settings settings, const UpdateServer& server) {
    settings.caFile = server.caFile;
    return settings;
}

}  // namespace

UpdateCheck::UpdateCheck(std::vector<update::UpdateModelRow> items, const UpdateServer& server,
                         std::filesystem::path dataFolder, HttpClient::Settings settings)
    : m_items(std::move(items)),
      m_address(server.CheckAddress()),
      m_timeFile(std::move(dataFolder)),
      m_client(WithAuthorities(std::move(settings), server)) {}

int UpdateCheck::ApplicationVersion() {
    // Dropping the dots turns, for example, "2.0.15" into 2015. atoi gives 0 for text with no
    // leading digits.
    std::string digits(kVersion);
    std::erase(digits, '.');
    return std::atoi(digits.c_str());
}

std::vector<update::UpdateModelRow> UpdateCheck::ListToCheck(
    const update::FirmwareVersionProvider& firmwareVersion) {
    std::vector<update::UpdateModelRow> list =
        update::BuildUpdateList(firmwareVersion, ApplicationVersion());
    for (update::UpdateModelRow& row : list) {
        if (!row.product) row.versionText = "V" + std::string(kVersion);
    }
    // Runs after the texts are set, so rows with version 0 never reach the check.
    std::erase_if(list, [](const update::UpdateModelRow& row) { return row.version == 0; });
    return list;
}

UpdateRow UpdateCheck::FirstRow(const update::UpdateModelRow& item) const {
    UpdateRow row;
    // The "ALL" model shows as "AP". Hex rows show VersionText, while decimal rows show their own
    // versionText.
    row.name = item.modelCode == "ALL" ? "AP" : item.categoryCode;
    row.oldRev = item.modelType != 0 ? VersionText(item) : item.versionText;
    row.state = UpdateRowState::UpToDate;
    row.plannedFile = PlannedFile(row.name);
    return row;
}

bool UpdateCheck::CheckRow(const update::UpdateModelRow& item, UpdateRow& row) {
    const std::string body = RequestBody(item);
    // The zero-filled buffer keeps the answer zero-terminated, and the parser reads it only up to
    // its first zero byte.
    std::vector<char> buffer(kAnswerBufferSize, '\0');
    const int received = m_client.SendRequest("POST", m_address, body, buffer);
    UpdateAnswer answer = ParseUpdateAnswer(buffer.data(), received, item);
    // Only kRefused (-1) and the no-link marker count as not sent. An exchange that failed after
    // the request went out returns 0 with an empty buffer, so it counts as sent.
    const bool sent = received >= 0 && answer.name != HttpClient::kNoLinkServer;
    if (!sent) answer.name.clear();

    // Without a usable answer the row keeps its first texts and stays up to date.
    if (!answer.name.empty()) {
        row.oldRev = VersionText(item);
        row.state = answer.newer ? UpdateRowState::NeedUpdate : UpdateRowState::UpToDate;
        row.newRev = answer.newer ? answer.newVersionText : std::string();
    }
    // Overwrites the "AP" of an "ALL" row with its category code. The download address is replaced
    // even when the answer had none.
    row.name = item.categoryCode;
    row.downloadAddress = answer.downloadAddress;
    row.tickEnabled = false;
    row.plannedFile = PlannedFile(row.name);
    // The check time is written after every row, including rows whose request failed.
    m_timeFile.Write(UpdateTimeFile::TodayText());
    return sent;
}

void UpdateCheck::Run(UpdateCheckObserver& observer) {
    observer.OnStatus(UpdateStatus::Checking);
    std::vector<UpdateRow> rows;
    for (const update::UpdateModelRow& item : m_items) rows.push_back(FirstRow(item));
    observer.OnRows(rows);

    size_t failures = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        // Stop is checked before and after each request. Once stopped, the observer hears nothing
        // more, not even a final status.
        if (m_stopped) return;
        if (!CheckRow(m_items[i], rows[i])) ++failures;
        if (m_stopped) return;
        observer.OnRows(rows);
    }

    bool anyTicked = false;
    for (UpdateRow& row : rows) {
        // Any state other than UpToDate or Older leaves the row tickable and ticked.
        const bool settled =
            row.state == UpdateRowState::UpToDate || row.state == UpdateRowState::Older;
        row.tickEnabled = !settled;
        row.ticked = !settled;
        anyTicked = anyTicked || row.ticked;
    }
    observer.OnRows(rows);
    if (anyTicked) {
        observer.OnStatus(UpdateStatus::HaveUpdate);
    } else {
        // With no items, failures equals the size (0), so the status is NoInfo.
        observer.OnStatus(failures == m_items.size() ? UpdateStatus::NoInfo
                                                     : UpdateStatus::UpToDate);
    }
}

void UpdateCheck::Start(UpdateCheckObserver& observer) {
    // A thread stays joinable until Stop joins it, so each object runs at most once, and never
    // after Stop.
    if (m_thread.joinable() || m_stopped) return;
    // The observer is held by reference and must outlive the thread. Its callbacks arrive on the
    // worker thread.
    m_thread = std::thread([this, &observer] { Run(observer); });
}

void UpdateCheck::Stop() {
    // The flag is set first, then the running request is cut, so join waits at most for the
    // current step.
    m_stopped = true;
    m_client.Stop();
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace vestra::update
