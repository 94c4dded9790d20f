// `vestra --version`: answered from the build's version, before (and without) a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "app/AppOptions.h"
#include "platform/Version.h"

namespace vestra::app {
namespace {

TEST(VersionOptionTest, IsParsedAlongsideOtherOptions) {
    EXPECT_TRUE(ParseAppOptions({"vestra", "--version"}).version);
    EXPECT_TRUE(ParseAppOptions({"vestra", "--demo", "--version"}).version);
    EXPECT_FALSE(ParseAppOptions({"vestra", "--tray"}).version);
}

TEST(VersionOptionTest, PrintsTheBuildsVersionWithoutADisplay) {
    const std::string command =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") + VESTRA_PATH +
        " --version";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(out, "vestra " + std::string(kVersion) + "\n");
}

}  // namespace
}  // namespace vestra::app
