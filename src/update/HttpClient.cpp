// SPDX-License-Identifier: GPL-2.0-or-later
#include "update/HttpClient.h"

#ifdef VESTRA_UPDATE_CHECK
#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace vestra::update {

namespace {

// A redirect may lead to at most this many further addresses.
constexpr long kMaxRedirects = 3;

// The header block of every request after its "Content-Length"; "Expect:" keeps curl from
// waiting for a 100 Continue before a larger body.
constexpr const char* kHeaders[] = {
    "Content-Type: application/x-www-form-urlencoded",
    "Accept:application/prs.Kavro.v1+json",
    "Expect:",
};

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The answer as it arrives, never more than capacity bytes.
struct AnswerSink {
    std::string data;
    size_t capacity = 0;
    bool cut = false;
};

size_t OnAnswerBytes(char* bytes, size_t size, size_t count, void* context) {
    auto* sink = static_cast<AnswerSink*>(context);
    const size_t offered = size * count;
    const size_t taken = std::min(offered, sink->capacity - sink->data.size());
    sink->data.append(bytes, taken);
    // Taking less than offered makes curl end the exchange here.
    if (taken < offered) sink->cut = true;
    return taken;
}

int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(context)->load() ? 1 : 0;
}

bool IsHttps(const std::string& url) {
    return strncasecmp(url.c_str(), "https:", 6) == 0;
}

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

int HttpClient::SendRequest(std::string_view method, const std::string& url,
                            std::span<const char> body, std::span<char> response) {
    const std::string word(method);
    const bool post = strcasecmp(word.c_str(), "POST") == 0;
    const bool get = strcasecmp(word.c_str(), "GET") == 0;
    if (url.empty() || (!post && !get) || response.empty()) return kRefused;

    InitialiseCurlOnce();
    std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (!handle) return kRefused;
    // Given here, the length leads the block as the server expects, and curl adds no other.
    const std::string length = "Content-Length: " + std::to_string(body.size());
    curl_slist* headers = curl_slist_append(nullptr, length.c_str());
    for (const char* header : kHeaders) headers = curl_slist_append(headers, header);
    std::unique_ptr<curl_slist, ListDeleter> headerList(headers);

    AnswerSink sink;
    sink.capacity = response.size() - 1;
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, post ? "POST" : "GET");
    // Never null: a null body would make curl read the body from standard input.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.empty() ? "" : body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, m_settings.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    // An answer that came over TLS may not send the request on in the clear.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(url) ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_settings.caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, m_settings.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(m_settings.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(m_settings.exchangeTimeoutMs));
    // Less than one byte a second for the stall time-out ends a send or receive that hangs.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME,
                     std::max(1L, static_cast<long>(m_settings.stallTimeoutMs / 1000)));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnAnswerBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_stopped);
    // The proxy comes from https_proxy, http_proxy and no_proxy, which curl reads itself.

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK || sink.cut) {
        std::memcpy(response.data(), sink.data.data(), sink.data.size());
        response[sink.data.size()] = '\0';
        return static_cast<int>(sink.data.size());
    }
    long sentHeaderBytes = 0;
    curl_easy_getinfo(curl, CURLINFO_REQUEST_SIZE, &sentHeaderBytes);
    if (sentHeaderBytes == 0) {
        const size_t length = std::min(kNoLinkServer.size(), response.size() - 1);
        std::memcpy(response.data(), kNoLinkServer.data(), length);
        response[length] = '\0';
    }
    return 0;
}

}  // namespace vestra::update

#else

namespace vestra::update {

int HttpClient::SendRequest(std::string_view, const std::string&, std::span<const char>,
                            std::span<char>) {
    return kRefused;
}

}  // namespace vestra::update

#endif
