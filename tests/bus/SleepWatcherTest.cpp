// SPDX-License-Identifier: GPL-2.0-or-later
// Sleep and wake-up as logind announces them, against a fake logind on a private bus.
#include <gtest/gtest.h>

#include "bus/SleepWatcher.h"
#include "support/FakeLogind.h"
#include "support/PrivateBus.h"

namespace vestra::test {
namespace {

using bus::SleepWatcher;

TEST(SleepWatcherTest, SleepIsHeardOutAndTheInhibitorTakenAgainOnWakeUp) {
    QtCoreTestApp();
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << bus.Error().toStdString();
    FakeLogind logind(bus.Connect("logind"));
    ASSERT_TRUE(logind.IsRegistered());
    SleepWatcher watcher(bus.Connect("vestra"));
    // -1 means Suspending has not been heard yet. The handler stores the inhibitor count at the
    // moment the signal arrives.
    int inhibitorsDuringSuspend = -1;
    int resumes = 0;
    QObject::connect(&watcher, &SleepWatcher::Suspending,
                     [&] { inhibitorsDuringSuspend = logind.InhibitorsHeld(); });
    QObject::connect(&watcher, &SleepWatcher::Resumed, [&] { ++resumes; });

    ASSERT_TRUE(watcher.Start());
    // The inhibitor is taken asynchronously, so the event loop is pumped until the watcher reports
    // holding it.
    ASSERT_TRUE(PumpUntil([&] { return watcher.HoldsInhibitor(); }));
    EXPECT_EQ(logind.InhibitorsHeld(), 1);
    EXPECT_TRUE(watcher.IsAwake());

    logind.PrepareForSleep(true);
    ASSERT_TRUE(PumpUntil([&] { return inhibitorsDuringSuspend >= 0; }));
    // The computer waited for the program, which then let it go.
    EXPECT_EQ(inhibitorsDuringSuspend, 1);
    // The inhibitor was still held (1) when Suspending fired and is released (0) afterwards,
    // letting the computer go to sleep.
    EXPECT_EQ(logind.InhibitorsHeld(), 0);
    EXPECT_FALSE(watcher.IsAwake());

    logind.PrepareForSleep(false);
    ASSERT_TRUE(PumpUntil([&] { return resumes == 1 && watcher.HoldsInhibitor(); }));
    EXPECT_TRUE(watcher.IsAwake());
    // Two inhibitors in all: one taken at Start and one taken again on wake-up.
    EXPECT_EQ(logind.InhibitorsGiven(), 2);
    EXPECT_EQ(logind.InhibitorsHeld(), 1);
}

TEST(SleepWatcherTest, WithoutLogindTheProgramStaysAwake) {
    QtCoreTestApp();
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << bus.Error().toStdString();
    SleepWatcher watcher(bus.Connect("vestra"));
    EXPECT_TRUE(watcher.Start());
    // The inhibitor request fails: nobody answers it.
    PumpUntil([] { return false; }, 200);
    EXPECT_FALSE(watcher.HoldsInhibitor());
    EXPECT_TRUE(watcher.IsAwake());

    // The connection name was never connected, so Start fails, yet the watcher still counts as
    // awake.
    SleepWatcher noBus(QDBusConnection("no such connection"));
    EXPECT_FALSE(noBus.Start());
    EXPECT_TRUE(noBus.IsAwake());
}

}  // namespace
}  // namespace vestra::test
