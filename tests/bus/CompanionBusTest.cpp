// SPDX-License-Identifier: GPL-2.0-or-later
// The companion bus as other programs meet it: over a private session bus, from a second
// connection (another program as the bus sees it) and from dbus-send.
#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QDBusReply>
#include <QProcess>
#include <QProcessEnvironment>
#include <memory>

#include "FakeCompanionHost.h"
#include "bus/CompanionBus.h"
#include "support/PrivateBus.h"

namespace vestra::test {
namespace {

using bus::CompanionBus;
using bus::GameEventKind;
using bus::LightControl;

constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";

// What a listening program hears of the bus's signals.
class SignalRecorder : public QObject {
    Q_OBJECT
public:
    // Each LightOwnerAnnounce as (kind, owner), in the order heard.
    std::vector<std::pair<uint, uint>> announces;
    // Each AudioHelper code, in the order heard.
    std::vector<uint> helperCodes;
    // Each AudioStyleColour as red, green, blue.
    std::vector<std::array<uint, 3>> colours;

public slots:
    void OnAnnounce(uint kind, uint owner) { announces.push_back({kind, owner}); }
    void OnAudioHelper(uint code) { helperCodes.push_back(code); }
    void OnColour(uint red, uint green, uint blue) { colours.push_back({red, green, blue}); }
};

class CompanionBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_bus.Address().isEmpty()) << m_bus.Error().toStdString();
        // The service is made here on its own connection, and the fake host is attached to it, so
        // a change the host makes, such as SetLightControl later on, can reach the bus.
        m_service = std::make_unique<CompanionBus>(m_host, m_bus.Connect("service"));
        m_host.Attach(*m_service);
        m_client = m_bus.Connect("client");
        ASSERT_TRUE(m_client.isConnected());
        // The client listens before Start, so the signals sent at start are heard.
        Listen(m_client, m_recorder);
        ASSERT_TRUE(m_service->Start());
    }

    static void Listen(QDBusConnection& connection, SignalRecorder& recorder) {
        // ASSERT_TRUE inside the lambda ends only the lambda, but the failure is still recorded.
        const auto listen = [&](const char* name, const char* slot) {
            ASSERT_TRUE(connection.connect(CompanionBus::kServiceName, CompanionBus::kObjectPath,
                                           CompanionBus::kInterfaceName, name, &recorder, slot));
        };
        // Slot signatures must match the signal arguments, all uint.
        listen("LightOwnerAnnounce", SLOT(OnAnnounce(uint, uint)));
        listen("AudioHelper", SLOT(OnAudioHelper(uint)));
        listen("AudioStyleColour", SLOT(OnColour(uint, uint, uint)));
    }

    // Calls from the client while the service, on this same thread, answers.
    template <typename... Args>
    QDBusMessage Call(const char* method, Args... args) {
        return CallCompanion(m_client, method, args...);
    }

    // Members are built in declaration order, so the Qt application exists before the bus and the
    // connections.
    QCoreApplication& m_app = QtCoreTestApp();  // before the bus
    PrivateBus m_bus;
    FakeCompanionHost m_host;
    std::unique_ptr<CompanionBus> m_service;
    // A placeholder with no name, replaced in SetUp.
    QDBusConnection m_client{QString()};
    SignalRecorder m_recorder;
};

TEST_F(CompanionBusTest, AnotherProgramTakesTheLightingAndGivesItBack) {
    ASSERT_TRUE(PumpUntil([&] { return !m_recorder.announces.empty(); }));
    // The start announcement is kind 1 with owner 1.
    EXPECT_EQ(m_recorder.announces.front(), std::make_pair(1u, 1u)) << "announced at start";

    // Kind 1 with owner 0 hands the lighting to the caller: the host is Released and LightOwner
    // reads 0.
    QDBusMessage reply = Call("LightOwnerRequest", 1u, 0u);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(m_host.light, LightControl::Released);
    EXPECT_EQ(QDBusReply<uint>(Call("LightOwner")).value(), 0u);

    Call("LightOwnerRequest", 1u, 1u);
    EXPECT_EQ(m_host.light, LightControl::Driving);
    // Announcement two is the release (1, 0) and three is the return (1, 1).
    ASSERT_TRUE(PumpUntil([&] { return m_recorder.announces.size() == 3; }));
    EXPECT_EQ(m_recorder.announces[1], std::make_pair(1u, 0u));
    EXPECT_EQ(m_recorder.announces[2], std::make_pair(1u, 1u));

    // The user's own toggle is announced the same way.
    m_host.SetLightControl(LightControl::Released);
    // A toggle by the host gives a fourth announcement.
    EXPECT_TRUE(PumpUntil([&] { return m_recorder.announces.size() == 4; }));
}

TEST_F(CompanionBusTest, RefusesMalformedRequestsWithInvalidArgsAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<QDBusMessage()> call;
    };
    // Each list is one entry over its limit: 501 levels and 7 bands.
    const QList<int> tooLong(CompanionBus::kMaxLevelFrame + 1, 7);
    const QList<int> tooManyBands(CompanionBus::kMaxBandFrame + 1, 7);
    const Case cases[] = {
        {"owner request of another kind", [&] { return Call("LightOwnerRequest", 2u, 0u); }},
        {"owner value 2", [&] { return Call("LightOwnerRequest", 1u, 2u); }},
        {"unknown game event", [&] { return Call("GameEvent", QString("Game_Pause")); }},
        {"game event in other case", [&] { return Call("GameEvent", QString("game_death")); }},
        {"empty level frame", [&] { return Call("AudioLevels", QList<int>()); }},
        {"501 levels", [&] { return Call("AudioLevels", tooLong); }},
        {"7 bands", [&] { return Call("AudioBands", tooManyBands); }},
    };
    for (const Case& c : cases) {
        const QDBusMessage reply = c.call();
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << c.what;
        EXPECT_EQ(reply.errorName().toStdString(), kInvalidArgs) << c.what;
    }
    // Driving is the state after Start, so no refused request changed the lighting.
    EXPECT_EQ(m_host.light, LightControl::Driving);
    EXPECT_TRUE(m_host.gameEvents.empty());
    EXPECT_TRUE(m_host.levelFrames.empty());
    EXPECT_TRUE(m_host.bandFrames.empty());
}

TEST_F(CompanionBusTest, IdentityReportHoldsTheHostsRows) {
    // Three rows of three values each.
    m_host.identities = {{0x1A2B, 0x0101, 2}, {0x1A2B, 0x0202, 1}, {0x3C4D, 0x0303, 7}};
    const QDBusReply<QList<uint>> reply = Call("DeviceReport");
    ASSERT_TRUE(reply.isValid()) << reply.error().message().toStdString();
    // Five leading values, then the three rows flattened in order: 5 + 9 = 14 values.
    const QList<uint> expected = {2, 3,      0,      2, 3,      0x1A2B, 0x0101,
                                  2, 0x1A2B, 0x0202, 1, 0x3C4D, 0x0303, 7};
    EXPECT_EQ(reply.value(), expected);
}

TEST_F(CompanionBusTest, GameEventsReachTheHostOnlyWhileAwake) {
    // The four names in exact case map, in the same order, to Start, End, Kill and Death.
    for (const char* name : {"Game_Start", "Game_End", "Game_Kill", "Game_Death"}) {
        const QDBusMessage reply = Call("GameEvent", QString(name));
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << name;
    }
    EXPECT_EQ(m_host.gameEvents,
              (std::vector<GameEventKind>{GameEventKind::Start, GameEventKind::End,
                                          GameEventKind::Kill, GameEventKind::Death}));
    // While the host is not awake, the event is still answered but is not passed on, so the count
    // stays 4.
    m_host.awake = false;
    const QDBusMessage asleep = Call("GameEvent", QString("Game_Death"));
    EXPECT_EQ(asleep.type(), QDBusMessage::ReplyMessage) << "ignored, not refused";
    EXPECT_EQ(m_host.gameEvents.size(), 4u);
}

TEST_F(CompanionBusTest, UpdateStatusIsHandedOnUnchanged) {
    // Both values reach the host as sent, 0xFFFFFFFF included.
    Call("UpdateStatus", 3u, 0xFFFFFFFFu);
    EXPECT_EQ(m_host.updateStatus, (std::vector<std::pair<uint32_t, uint32_t>>{{3, 0xFFFFFFFF}}));
}

TEST_F(CompanionBusTest, AudioCompanionHandshakeFramesAndStyleColour) {
    // The colour is set before the greeting.
    m_service->SetAudioStyleColour(9, 0, 4);
    Call("AudioCompanionHello");
    // Waits for the second colour signal, the one sent for the greeting.
    ASSERT_TRUE(PumpUntil([&] { return m_recorder.colours.size() == 2; }));
    // 0, 3, 1 at start and again for the greeting.
    EXPECT_EQ(m_recorder.helperCodes, (std::vector<uint>{0, 3, 1, 0, 3, 1}));
    EXPECT_EQ(m_recorder.colours.back(), (std::array<uint, 3>{9, 1, 4})) << "green 0 sent as 1";

    // A frame of exactly kMaxLevelFrame entries is accepted, negative values included.
    const QList<int> frame(CompanionBus::kMaxLevelFrame, -1000);
    Call("AudioLevels", frame);
    Call("AudioBands", QList<int>{1, 2, 3, 4, 5, 2000});
    ASSERT_EQ(m_host.levelFrames.size(), 1u);
    EXPECT_EQ(m_host.levelFrames[0], std::vector<int32_t>(500, -1000));
    ASSERT_EQ(m_host.bandFrames.size(), 1u);
    EXPECT_EQ(m_host.bandFrames[0], (std::vector<int32_t>{1, 2, 3, 4, 5, 2000}));

    // The goodbye when the program ends.
    m_service->Stop();
    EXPECT_TRUE(PumpUntil([&] { return m_recorder.helperCodes.size() == 9; }));
    EXPECT_EQ(std::vector<uint>(m_recorder.helperCodes.begin() + 6, m_recorder.helperCodes.end()),
              (std::vector<uint>{2, 4, 5}));
}

TEST_F(CompanionBusTest, AProgramThatLeavesMidWayLeavesNothingBehind) {
    {
        // A third connection stands for another program: it takes the lighting and sends a frame,
        // then goes out of scope.
        QDBusConnection other = m_bus.Connect("other");
        CallCompanion(other, "LightOwnerRequest", 1u, 0u);
        CallCompanion(other, "AudioLevels", QList<int>{5, 6});
        ASSERT_EQ(m_host.light, LightControl::Released);
    }
    // A crash looks the same to the bus: the connection goes away.
    QDBusConnection::disconnectFromBus("other");
    EXPECT_TRUE(PumpUntil([&] { return m_host.light == LightControl::Driving; }))
        << "the lighting comes back when the program that took it is gone";
    EXPECT_TRUE(PumpUntil([&] { return m_host.companionGone == 1; }));

    // A program that stays keeps the lighting until it gives it back.
    Call("LightOwnerRequest", 1u, 0u);
    // The condition never holds, so this only pumps events for the whole limit.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(m_host.light, LightControl::Released);
}

TEST_F(CompanionBusTest, ADbusSendThatReleasesTheLightingOrSendsAFrameAndEndsLeavesNothing) {
    // dbus-send ends right after its call, often before the bus object has watched it.
    const auto send = [&](const QString& member, const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", m_bus.Address());
        process.setProcessEnvironment(environment);
        process.start("dbus-send",
                      QStringList{"--session", "--print-reply", "--dest=org.vestra.Vestra",
                                  "/org/vestra/Vestra", "org.vestra.Vestra.Companion1." + member} +
                          arguments);
        ASSERT_TRUE(process.waitForStarted(5000)) << process.errorString().toStdString();
        ASSERT_TRUE(PumpUntil([&] { return process.state() == QProcess::NotRunning; }));
        // An exit code of 0 means dbus-send received a reply, not an error.
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    };
    // Announcements: one at start, the release to dbus-send, and the return once it has gone.
    send("LightOwnerRequest", {"uint32:1", "uint32:0"});
    // Released for dbus-send, then back once it has gone.
    EXPECT_TRUE(PumpUntil([&] { return m_recorder.announces.size() == 3; }));
    EXPECT_EQ(m_host.light, LightControl::Driving);

    // The frame reaches the host, and the counter of departed companions reaches 1.
    send("AudioLevels", {"array:int32:5,6"});
    EXPECT_EQ(m_host.levelFrames.size(), 1u);
    EXPECT_TRUE(PumpUntil([&] { return m_host.companionGone == 1; }));
}

// Start reports failure without a bus and when the name is already owned, and in both cases the
// objects stay usable.
TEST(CompanionBusStartTest, NoBusOrATakenNameLeavesTheProgramRunning) {
    QtCoreTestApp();
    FakeCompanionHost host;
    // The path does not exist, so the connection named "none" is not connected and Start returns
    // false.
    CompanionBus absent(host, QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none"));
    EXPECT_FALSE(absent.Start());
    absent.AnnounceLightControl(LightControl::Released);  // harmless without a bus
    // Removes the named connection, so the name can be used again.
    QDBusConnection::disconnectFromBus("none");

    PrivateBus privateBus;
    ASSERT_FALSE(privateBus.Address().isEmpty()) << privateBus.Error().toStdString();
    CompanionBus first(host, privateBus.Connect("first"));
    CompanionBus second(host, privateBus.Connect("second"));
    EXPECT_TRUE(first.Start());
    // The first object owns the service name on this bus, so the second one's Start fails.
    EXPECT_FALSE(second.Start());
}

}  // namespace
}  // namespace vestra::test

#include "CompanionBusTest.moc"
