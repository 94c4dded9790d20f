// SPDX-License-Identifier: GPL-2.0-or-later
// A loopback HTTPS server for one test (update_server.py) and the certificates it serves.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace vestra::test {

// A throw-away certificate authority and two server certificates it signed, made once per
// test program with the openssl tool.
class TestCertificates {
public:
    static const TestCertificates& Get();

    std::filesystem::path caFile;  // the authority's certificate
    // For 127.0.0.1, the address the tests connect to.
    std::filesystem::path serverCert, serverKey;
    // For another host name only.
    std::filesystem::path otherHostCert, otherHostKey;

private:
    TestCertificates();
    TempFolder m_folder;
};

// The certificate the server shows; None: plain HTTP.
enum class ServerCertificate { Loopback, OtherHost, None };
// Hang: reads the request and never answers. Redirect: answers every request with a redirect.
enum class ServerAnswer { Answer, Hang, Redirect };

class UpdateTestServer {
public:
    // Answers the n-th request with the n-th of answers (the last one again after them); with
    // ServerAnswer::Redirect, answers[0] is the address every request is sent on to.
    explicit UpdateTestServer(std::vector<std::string> answers,
                              ServerCertificate certificate = ServerCertificate::Loopback,
                              ServerAnswer mode = ServerAnswer::Answer);
    ~UpdateTestServer();
    UpdateTestServer(const UpdateTestServer&) = delete;
    UpdateTestServer& operator=(const UpdateTestServer&) = delete;

    // "https://127.0.0.1:PORT/api/" (http for a plain server), the update server's base address.
    std::string BaseAddress() const;
    // The raw bytes of the n-th request received; empty when there was none.
    std::string Request(int n) const;

private:
    TempFolder m_folder;
    pid_t m_pid = -1;
    int m_port = 0;
    bool m_plain = false;
};

}  // namespace vestra::test
