// SPDX-License-Identifier: GPL-2.0-or-later
// Whether discovery listens to udev or looks every pass interval, and how a wait ends.
#include <gtest/gtest.h>

#include "hid/HidrawBackend.h"
#include "hid/UdevHotplugMonitor.h"
#include "platform/StopEvent.h"
#include "support/FakeSysfs.h"
#include "support/TempFolder.h"

namespace vestra::hid {
namespace {

TEST(UdevHotplugMonitorTest, NoUdevDaemonMeansNoMonitor) {
    test::TempFolder run;
    EXPECT_EQ(UdevHotplugMonitor::Create(run.Path() / "udev" / "control"), nullptr);
}

TEST(UdevHotplugMonitorTest, WaitEndsOnStopOrTimeOut) {
    test::TempFolder run;
    const std::filesystem::path control = run.Write("udev/control", "");
    std::unique_ptr<UdevHotplugMonitor> monitor = UdevHotplugMonitor::Create(control);
    if (!monitor) GTEST_SKIP() << "no netlink socket for a udev monitor here";
    StopEvent stop;
    EXPECT_EQ(monitor->Wait(20, stop.Fd()), HotplugMonitor::WaitResult::TimedOut);
    stop.Set();
    EXPECT_EQ(monitor->Wait(-1, stop.Fd()), HotplugMonitor::WaitResult::Stopped);
    // The stop stays for the caller to consume.
    EXPECT_TRUE(stop.Consume());
}

TEST(UdevHotplugMonitorTest, AFakeSysfsIsNotMonitored) {
    test::FakeSysfs sysfs;
    HidrawBackend backend(sysfs.SysfsRoot(), sysfs.DevRoot());
    EXPECT_EQ(backend.CreateMonitor(), nullptr);
}

}  // namespace
}  // namespace vestra::hid
