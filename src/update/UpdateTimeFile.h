// SPDX-License-Identifier: GPL-2.0-or-later
// "updatetime.config": the date of the last update check, {"updatelasttime": {"value": "Y-M-D"}}.
#pragma once

#include <filesystem>
#include <string>

namespace vestra::update {

class UpdateTimeFile {
public:
    // The file in folder (the per-user data folder).
    explicit UpdateTimeFile(std::filesystem::path folder);

    // Today's date as the file writes it: year, month and day without leading zeros.
    static std::string TodayText();

    // The stored date; when the file is missing, unreadable or has no date, today's date,
    // written to the file first.
    std::string ReadOrCreate() const;
    // Replaces the file with this date (creating the folder); false when it cannot be written.
    bool Write(const std::string& dateText) const;

    const std::filesystem::path& File() const { return m_file; }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_file;
};

}  // namespace vestra::update
