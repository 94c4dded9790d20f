// SPDX-License-Identifier: GPL-2.0-or-later
#include "update/UpdateAnswer.h"

#include <json/reader.h>
#include <json/value.h>

#include <cstdlib>
#include <memory>

namespace vestra::update {

namespace {

std::string TextOf(const Json::Value& root, const char* key) {
    const Json::Value& value = root[key];
    return value.isString() ? value.asString() : std::string();
}

}  // namespace

UpdateAnswer ParseUpdateAnswer(std::string_view text, int received,
                               const update::UpdateModelRow& row) {
    UpdateAnswer answer;
    if (received <= 0) {
        answer.name = std::string(text);
        return answer;
    }
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, nullptr)) return answer;
    } catch (const Json::Exception&) {
        return answer;  // nested deeper than the reader's limit
    }
    if (!root.isObject()) return answer;
    answer.downloadAddress = TextOf(root, "path");
    answer.name = TextOf(root, "name");
    answer.versionName = TextOf(root, "version_name");
    const std::string version = TextOf(root, "version");
    const Json::Value& deviceId = root["device_id"];
    answer.deviceId = deviceId.isInt() ? deviceId.asInt() : 0;

    const bool hex = row.modelType != 0;
    // strtoul's reading on purpose: a leading "0x" in base 16, stop at the first non-digit,
    // and a wrap of what does not fit, compared as the signed value the server's number is.
    const unsigned long serverVersion = std::strtoul(version.c_str(), nullptr, hex ? 16 : 10);
    answer.newer = static_cast<int>(static_cast<unsigned>(serverVersion)) > row.version;
    answer.newVersionText = hex ? "V" + version : answer.versionName;
    return answer;
}

}  // namespace vestra::update
