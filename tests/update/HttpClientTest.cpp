// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "update/HttpClient.h"
#include "update/UpdateTestServer.h"

namespace vestra::update {
namespace {

using test::ServerAnswer;
using test::ServerCertificate;
using test::TestCertificates;
using test::UpdateTestServer;

// Large enough for the usual answers; a longer answer is cut to 102399 bytes so the terminating
// zero still fits.
constexpr size_t kBufferSize = 102400;

// The test servers use certificates from the test authority, so a client must be given its CA file
// to reach them.
HttpClient TrustingTestAuthority() {
    HttpClient::Settings settings;
    settings.caFile = TestCertificates::Get().caFile.string();
    return HttpClient(settings);
}

// Reads up to the first zero byte; every buffer passed here is zero-filled, so a terminator is
// there.
std::string Text(const std::vector<char>& buffer) {
    return std::string(buffer.data());
}

TEST(HttpClientTest, SendsMethodInUpperCaseWithTheHeaderBlockAndTheWholeBody) {
    UpdateTestServer server({R"({"name":"VKB"})"});
    HttpClient client = TrustingTestAuthority();
    // Sent with size() + 1, so the zero goes out too and Content-Length is 31.
    const std::string body = "app_key=VSTRA_1_VK1000C1_VKB_1";  // 30 bytes and a zero
    std::vector<char> buffer(kBufferSize, '\0');

    // The lowercase method is sent in upper case, and "updates" is appended to the base address,
    // whose path is /api/.
    const int received =
        client.SendRequest("post", server.BaseAddress() + "updates",
                           std::span<const char>(body.data(), body.size() + 1), buffer);

    // 14 is the length of the answer {"name":"VKB"}, with no zero counted.
    EXPECT_EQ(received, 14);
    EXPECT_EQ(Text(buffer), R"({"name":"VKB"})");
    const std::string request = server.Request(0);
    EXPECT_TRUE(request.starts_with("POST /api/updates HTTP/1.1\r\n")) << request;
    // Each entry is found as one substring, so the first three header lines must come in this
    // order with nothing between them.
    for (const char* line : {"\r\nContent-Length: 31\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\n"
                             "Accept:application/prs.Kavro.v1+json\r\n",
                             "\r\nUser-Agent: WinHTTP Client/1.0\r\n"}) {
        EXPECT_NE(request.find(line), std::string::npos) << line << " missing in\n" << request;
    }
    // The header block ends with a blank line and the body follows byte for byte, its zero
    // included.
    EXPECT_TRUE(request.ends_with(std::string("\r\n\r\n") + body + '\0')) << request;
}

TEST(HttpClientTest, RefusesOtherMethodsAndAnEmptyAddressWithoutTraffic) {
    UpdateTestServer server({"{}"});
    HttpClient client = TrustingTestAuthority();
    // Filled with 'x' so that any write by a refused call would show.
    std::vector<char> buffer(16, 'x');
    // PUT and an empty address both return kRefused and leave the buffer as it was.
    EXPECT_EQ(client.SendRequest("PUT", server.BaseAddress(), {}, buffer), HttpClient::kRefused);
    EXPECT_EQ(client.SendRequest("POST", "", {}, buffer), HttpClient::kRefused);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(16, 'x'));
    // GET goes out: the server's first request is that one.
    EXPECT_EQ(client.SendRequest("Get", server.BaseAddress(), {}, buffer), 2);
    // It is request 0, so the refused calls above sent nothing.
    EXPECT_TRUE(server.Request(0).starts_with("GET /api/ HTTP/1.1\r\n"));
    // A GET with no body still sends Content-Length: 0.
    EXPECT_NE(server.Request(0).find("\r\nContent-Length: 0\r\n"), std::string::npos);
}

TEST(HttpClientTest, CutsALongAnswerAtTheBufferSizeMinusOne) {
    std::string answer(1024 * 1024, 'a');
    // A digit every 7 bytes makes a shifted or repeated chunk change the compared text.
    for (size_t i = 0; i < answer.size(); i += 7) answer[i] = static_cast<char>('0' + i % 10);
    UpdateTestServer server({answer});
    HttpClient client = TrustingTestAuthority();
    std::vector<char> buffer(kBufferSize, '\0');

    // 102399 = kBufferSize - 1; the last byte is left for the zero.
    EXPECT_EQ(client.SendRequest("POST", server.BaseAddress(), {}, buffer), 102399);
    EXPECT_EQ(buffer[102399], '\0');
    EXPECT_EQ(std::string(buffer.data(), 102399), answer.substr(0, 102399));
}

TEST(HttpClientTest, AServerThatNeverAnswersEndsTheExchangeAndLeavesTheBuffer) {
    // The server reads the request and never answers.
    UpdateTestServer server({}, ServerCertificate::Loopback, ServerAnswer::Hang);
    HttpClient::Settings settings;
    settings.caFile = TestCertificates::Get().caFile.string();
    // Kept short so the test ends within a few seconds.
    settings.stallTimeoutMs = 1000;
    settings.exchangeTimeoutMs = 3000;
    HttpClient client(settings);
    std::vector<char> buffer(kBufferSize, '\0');

    // A timed-out exchange returns 0 and, unlike a failed connection, writes no NO_LINK_SERVER
    // text.
    EXPECT_EQ(client.SendRequest("POST", server.BaseAddress(), {}, buffer), 0);
    EXPECT_EQ(Text(buffer), "");
    // The request did reach the server before it stalled.
    EXPECT_TRUE(server.Request(0).starts_with("POST /api/ HTTP/1.1"));
}

TEST(HttpClientTest, NothingSentWritesNoLinkServer) {
    // Port 1 on the loopback address: nothing listens there.
    HttpClient client;
    std::vector<char> buffer(kBufferSize, '\0');
    EXPECT_EQ(client.SendRequest("POST", "https://127.0.0.1:1/api/updates", {}, buffer), 0);
    // A failed connection returns 0 and writes NO_LINK_SERVER into the buffer.
    EXPECT_EQ(Text(buffer), "NO_LINK_SERVER");
}

TEST(HttpClientTest, FollowsAtMostThreeRedirects) {
    // Every request is answered with a redirect to /api/next.
    UpdateTestServer server({"/api/next"}, ServerCertificate::Loopback, ServerAnswer::Redirect);
    HttpClient client = TrustingTestAuthority();
    std::vector<char> buffer(kBufferSize, '\0');

    EXPECT_EQ(client.SendRequest("POST", server.BaseAddress(), {}, buffer), 0);
    // Requests 0 to 3 arrive, the first and three redirects; a fifth (index 4) never comes, and
    // the call returns 0.
    EXPECT_TRUE(server.Request(3).starts_with("POST /api/next HTTP/1.1"));
    EXPECT_EQ(server.Request(4), "");
}

TEST(HttpClientTest, NeverFollowsARedirectFromHttpsToHttp) {
    UpdateTestServer plain({R"({"name":"AP"})"}, ServerCertificate::None);
    // The https server redirects to the plain http server's address.
    UpdateTestServer server({plain.BaseAddress()}, ServerCertificate::Loopback,
                            ServerAnswer::Redirect);
    HttpClient client = TrustingTestAuthority();
    std::vector<char> buffer(kBufferSize, '\0');

    EXPECT_EQ(client.SendRequest("POST", server.BaseAddress(), {}, buffer), 0);
    EXPECT_EQ(Text(buffer), "");
    // The plain server never received a request.
    EXPECT_EQ(plain.Request(0), "");
    // The plain server itself answers: only the step down from https was refused.
    EXPECT_EQ(client.SendRequest("POST", plain.BaseAddress(), {}, buffer), 13);
}

// One certificate case: what names the test, trustTestAuthority decides whether the CA file is
// given, and accepted is the expected outcome.
struct CertificateCase {
    const char* what;
    ServerCertificate certificate;
    bool trustTestAuthority;
    bool accepted;
};

class HttpClientCertificateTest : public testing::TestWithParam<CertificateCase> {};

TEST_P(HttpClientCertificateTest, OnlyAnAuthorityWeTrustForThisHostIsAccepted) {
    const CertificateCase& test = GetParam();
    UpdateTestServer server({R"({"name":"AP"})"}, test.certificate);
    HttpClient::Settings settings;
    // Without the CA file the client falls back to its default trust, which does not include the
    // test authority.
    if (test.trustTestAuthority) settings.caFile = TestCertificates::Get().caFile.string();
    HttpClient client(settings);
    std::vector<char> buffer(kBufferSize, '\0');

    const int received = client.SendRequest("POST", server.BaseAddress(), {}, buffer);

    EXPECT_EQ(received, test.accepted ? 13 : 0);
    // A refused certificate looks the same to the caller as an unreachable server: 0 and
    // NO_LINK_SERVER.
    EXPECT_EQ(Text(buffer), test.accepted ? R"({"name":"AP"})" : "NO_LINK_SERVER");
    // A refused certificate ends the exchange before the request goes out.
    EXPECT_EQ(server.Request(0).empty(), !test.accepted);
}

// The name generator uses each case's what field as the test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpClientCertificateTest,
    testing::Values(CertificateCase{"TheAuthorityIsGiven", ServerCertificate::Loopback, true, true},
                    CertificateCase{"UnknownAuthority", ServerCertificate::Loopback, false, false},
                    CertificateCase{"CertificateForAnotherHost", ServerCertificate::OtherHost, true,
                                    false}),
    [](const testing::TestParamInfo<CertificateCase>& info) { return info.param.what; });

}  // namespace
}  // namespace vestra::update
