// SPDX-License-Identifier: GPL-2.0-or-later
// One HTTP request at a time, its whole answer collected into the caller's buffer.
#pragma once

#include <atomic>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace vestra::update {

class HttpClient {
public:
#ifdef VESTRA_UPDATE_CHECK
    static constexpr bool kBuiltIn = true;
#else
    // Built without the update check: every request is refused without traffic.
    static constexpr bool kBuiltIn = false;
#endif
    // Written at the start of the buffer when the request could not be sent at all.
    static constexpr std::string_view kNoLinkServer = "NO_LINK_SERVER";
    // The result for an empty address, a method other than GET or POST, or no client handle.
    static constexpr int kRefused = -1;

    struct Settings {
        std::string userAgent = "WinHTTP Client/1.0";
        // Name resolution, the TCP connection and the TLS handshake; curl counts the resolving
        // in its connect phase, so a dead resolver is bounded here too.
        int connectTimeoutMs = 60000;
        // The longest the transfer may stand still while sending or receiving.
        int stallTimeoutMs = 30000;
        // The whole exchange, redirects included.
        int exchangeTimeoutMs = 120000;
        // Certificate authorities to trust instead of the system's; empty: the system's.
        std::string caFile;
    };

    HttpClient() = default;
    explicit HttpClient(Settings settings) : m_settings(std::move(settings)) {}

    // Sends method ("GET" or "POST", any case) to url with body and reads the answer into
    // response, cut at its size minus one so that it stays zero-terminated. Returns the answer's
    // byte count; kRefused with no traffic for an empty url or another method; 0 with
    // kNoLinkServer at the start of response when nothing could be sent (no such host, no
    // connection, a certificate refused); 0 with response untouched when the exchange failed
    // after the request went out.
    int SendRequest(std::string_view method, const std::string& url, std::span<const char> body,
                    std::span<char> response);

    // Ends a SendRequest running on another thread at its next progress step; later calls end
    // at once until the client is made again.
    void Stop() {
        m_stopped = true;
    }

    const Settings& GetSettings() const {
        return m_settings;
    }

private:
    Settings m_settings;
    std::atomic<bool> m_stopped = false;
};

}  // namespace vestra::update
