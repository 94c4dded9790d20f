// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/TempFolder.h"
#include "update/UpdateServer.h"

namespace vestra::update {
namespace {

TEST(UpdateServerTest, TheEnvironmentThenTheSettingsThenTheBuiltInAddress) {
    // The settings file sits under the temporary data home, so the test never touches a real
    // settings.ini.
    test::ScopedDataHome home;
    const std::filesystem::path settings =
        home.Path() / "config" / "Vestra Zezevava Software" / "settings.ini";
    // The variable is cleared first so that the first lookup falls through to the built-in
    // address.
    unsetenv("VESTRA_UPDATE_URL");
    const std::string builtIn = UpdateServer::Configured().baseAddress;
    EXPECT_FALSE(builtIn.empty());

    std::filesystem::create_directories(settings.parent_path());
    // Once a settings file exists, its UPDATE_URL outranks the built-in address.
    std::ofstream(settings) << "[General]\nLANGUAGE=1033\nUPDATE_URL=https://mirror.example/api/\n";
    EXPECT_EQ(UpdateServer::Configured().baseAddress, "https://mirror.example/api/");

    // The environment outranks the settings file that is still present.
    setenv("VESTRA_UPDATE_URL", "https://127.0.0.1:8443/api/", 1);
    EXPECT_EQ(UpdateServer::Configured().baseAddress, "https://127.0.0.1:8443/api/");
    unsetenv("VESTRA_UPDATE_URL");
}

TEST(UpdateServerTest, ReadsTheStoredAddressQuotedOrNot) {
    test::TempFolder folder;
    const struct {
        const char* file;
        std::optional<std::string> address;
    } cases[] = {
        {"UPDATE_URL=https://a.example/api/\n", "https://a.example/api/"},
        {"[General]\nUPDATE_URL=\"https://b.example/api/\"\n", "https://b.example/api/"},
        {"UPDATE_URL=\n", std::nullopt},
        {"LANGUAGE=2052\n", std::nullopt},
    };
    // Each case rewrites the same settings.ini, so no line from an earlier case survives.
    for (const auto& c : cases) {
        const auto file = folder.Write("settings.ini", c.file);
        EXPECT_EQ(UpdateServer::StoredAddress(file), c.address) << c.file;
    }
    // A file that does not exist gives nullopt, the same as an empty or absent UPDATE_URL.
    EXPECT_EQ(UpdateServer::StoredAddress(folder.Path() / "missing.ini"), std::nullopt);
}

TEST(UpdateServerTest, TheCheckAddressIsTheBaseWithUpdates) {
    // "updates" is joined with exactly one slash, so a base with or without a trailing slash
    // yields the same address.
    EXPECT_EQ((UpdateServer{"https://a.example/api/", ""}.CheckAddress()),
              "https://a.example/api/updates");
    EXPECT_EQ((UpdateServer{"https://a.example/api", ""}.CheckAddress()),
              "https://a.example/api/updates");
}

}  // namespace
}  // namespace vestra::update
