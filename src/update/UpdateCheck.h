// SPDX-License-Identifier: GPL-2.0-or-later
// The update check of the update list: one request per row, the rows' states and the status.
#pragma once

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "update/HttpClient.h"
#include "update/UpdateModel.h"
#include "update/UpdateRow.h"
#include "update/UpdateServer.h"
#include "update/UpdateTimeFile.h"

namespace vestra::update {

// Told of the check's progress, on the thread that runs the check.
class UpdateCheckObserver {
public:
    virtual ~UpdateCheckObserver() = default;
    // The whole list, after it was first filled, after each row's answer and at the end.
    virtual void OnRows(const std::vector<UpdateRow>& rows) = 0;
    virtual void OnStatus(UpdateStatus status) = 0;
};

class UpdateCheck {
public:
    // The answer buffer of one request; an answer is cut at its size minus one.
    static constexpr size_t kAnswerBufferSize = 102400;

    // items: rows with their installed versions (see ListToCheck); the date of the last check
    // is kept in dataFolder.
    UpdateCheck(std::vector<update::UpdateModelRow> items, const UpdateServer& server,
                std::filesystem::path dataFolder, HttpClient::Settings settings = {});
    ~UpdateCheck() { Stop(); }
    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;

    // The update list of the connected devices (firmwareVersion) and this program, without the
    // rows whose version is unknown.
    static std::vector<update::UpdateModelRow> ListToCheck(
        const update::FirmwareVersionProvider& firmwareVersion);
    // This program's version as the server compares it: its version text without the dots.
    static int ApplicationVersion();

    // Runs the check on this thread.
    void Run(UpdateCheckObserver& observer);
    // Runs the check on its own thread; a check runs once, and not again after Stop.
    void Start(UpdateCheckObserver& observer);
    // Ends the request in flight at its next progress step and joins the thread; the observer
    // hears nothing more.
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

private:
    UpdateRow FirstRow(const update::UpdateModelRow& item) const;
    // Asks the server about one item; false when nothing could be sent.
    bool CheckRow(const update::UpdateModelRow& item, UpdateRow& row);

    std::vector<update::UpdateModelRow> m_items;
    std::string m_address;
    UpdateTimeFile m_timeFile;
    HttpClient m_client;
    std::atomic<bool> m_stopped = false;
    std::thread m_thread;
};

}  // namespace vestra::update
