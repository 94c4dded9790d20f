// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdlib>

#include "cli/VestractlRun.h"
#include "update/UpdateTestServer.h"

namespace vestra::test {
namespace {

// Points the update check at the test server for one test.
class ScopedUpdateServer {
public:
    // Both variables are overwritten (last argument 1) so any value already in the environment is
    // replaced, and the CA file is the authority that signed the server's loopback certificate.
    explicit ScopedUpdateServer(const UpdateTestServer& server) {
        setenv("VESTRA_UPDATE_URL", server.BaseAddress().c_str(), 1);
        setenv("VESTRA_UPDATE_CA_FILE", TestCertificates::Get().caFile.c_str(), 1);
    }
    // Unsetting in the destructor runs even when an ASSERT returns early, so no later test sees
    // this server's address.
    ~ScopedUpdateServer() {
        unsetenv("VESTRA_UPDATE_URL");
        unsetenv("VESTRA_UPDATE_CA_FILE");
    }
};

TEST(UpdateCommandTest, ChecksTheDemoDevicesAndTheProgram) {
    // The mouse, keyboard, pad and program rows are asked in that order.
    UpdateTestServer server({R"({"name":"x","version":"0108","version_name":"1.8","path":"p"})",
                             R"({"name":"x","version":"0105"})", "not json",
                             R"({"name":"x","version":"101","version_name":"V1.0.1"})"});
    ScopedUpdateServer scoped(server);
    VestractlHome home;

    // --demo supplies the mouse, keyboard and pad versions, so four rows are asked for with no
    // real devices attached.
    const Json::Value result = home.RunJson("--demo --json update check");

    // Stopping here keeps the loop below from indexing rows that are not there.
    ASSERT_EQ(result["rows"].size(), 4u) << result.toStyledString();
    // Mouse V0107 against 0108 gives "V0108" and state 1. The device's available text is "V" plus
    // the answered version, not its version_name, while the program row shows version_name as it
    // is. State 7 covers both the keyboard, whose answer equals its installed 0105, and the pad,
    // whose answer is not JSON.
    const struct {
        const char* name;
        const char* installed;
        const char* available;
        int state;
    } expected[] = {{"VMS", "V0107", "V0108", 1},
                    {"VKB", "V0105", "", 7},
                    {"VPD", "V0101", "", 7},
                    {"AP", "V100", "V1.0.1", 1}};
    for (Json::ArrayIndex i = 0; i < 4; ++i) {
        const Json::Value& row = result["rows"][i];
        EXPECT_EQ(row["name"], expected[i].name);
        EXPECT_EQ(row["installed"], expected[i].installed);
        EXPECT_EQ(row["available"], expected[i].available);
        EXPECT_EQ(row["state"], expected[i].state);
    }
    // Two rows are in state 1, so the whole check reports status 1.
    EXPECT_EQ(result["status"], 1);
    EXPECT_EQ(result["statusText"], "updates available");
    // The request for installed V0105 carries "105", with no leading zero, and the recorded bytes
    // end with a NUL byte.
    EXPECT_TRUE(server.Request(1).ends_with(std::string("&version=105") + '\0'));
}

TEST(UpdateCommandTest, AnUnreachableServerFailsWithItsAddress) {
    // Nothing listens on port 1 of the loopback address, so the connection fails at once.
    setenv("VESTRA_UPDATE_URL", "https://127.0.0.1:1/api/", 1);
    VestractlHome home;
    const VestractlRun run = home.Run("update check");
    // The variable is cleared before the checks so that it cannot reach later tests.
    unsetenv("VESTRA_UPDATE_URL");
    EXPECT_EQ(run.exitCode, 1);
    // Even with no answer the program row still lists its installed version, and the run exits
    // with 1.
    EXPECT_NE(run.out.find("AP      V1.0.0"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("no update information"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("https://127.0.0.1:1/api/ did not answer"), std::string::npos);
}

}  // namespace
}  // namespace vestra::test
