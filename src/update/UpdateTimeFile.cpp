// SPDX-License-Identifier: GPL-2.0-or-later
#include "update/UpdateTimeFile.h"

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <ctime>
#include <fstream>
#include <system_error>

namespace vestra::update {

namespace {

constexpr const char* kFileName = "updatetime.config";

}  // namespace

UpdateTimeFile::UpdateTimeFile(std::filesystem::path folder)
    : m_folder(std::move(folder)), m_file(m_folder / kFileName) {}

std::string UpdateTimeFile::TodayText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The POSIX reentrant form writes into local rather than a shared static buffer, which matters
    // when the check runs on its own thread.
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, and nothing is zero-padded, so month 3 and day 5
    // end the text in "-3-5".
    return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
           std::to_string(local.tm_mday);
}

std::string UpdateTimeFile::ReadOrCreate() const {
    std::ifstream in(m_file);
    Json::CharReaderBuilder builder;
    Json::Value root;
    bool parsed = false;
    try {
        // A file that won't open skips parsing; a parse failure and a thrown Json::Exception both
        // fall through to writing today's date.
        parsed = in && Json::parseFromStream(builder, in, &root, nullptr);
    } catch (const Json::Exception&) {
        parsed = false;
    }
    if (parsed && root.isObject()) {
        const Json::Value& last = root["updatelasttime"];
        // A missing key or a value of any other type counts as no date.
        if (last.isObject() && last["value"].isString()) return last["value"].asString();
    }
    const std::string today = TodayText();
    // Write's result is ignored, so today's date is returned even when the file can't be saved.
    Write(today);
    return today;
}

bool UpdateTimeFile::Write(const std::string& dateText) const {
    std::error_code error;
    // Errors from create_directories are dropped; a folder that still can't be used shows up as a
    // failed stream below.
    std::filesystem::create_directories(m_folder, error);
    Json::Value root(Json::objectValue);
    root["updatelasttime"]["value"] = dateText;
    std::ofstream out(m_file, std::ios::trunc);
    out << Json::writeString(Json::StreamWriterBuilder(), root);
    // flush returns the stream, whose bool is true only if opening, writing and flushing all
    // succeeded.
    return static_cast<bool>(out.flush());
}

}  // namespace vestra::update
