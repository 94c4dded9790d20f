// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "update/UpdateCheck.h"
#include "update/UpdateTestServer.h"

namespace vestra::update {
namespace {

using test::ServerAnswer;
using test::ServerCertificate;
using test::TestCertificates;
using test::UpdateTestServer;

// Keeps every report of the check.
class Recorder : public UpdateCheckObserver {
public:
    // Each report replaces the kept rows, counts one more report and wakes WaitForFirstRows; the
    // mutex lets Start's reports come from another thread than the test's.
    void OnRows(const std::vector<UpdateRow>& rows) override {
        std::lock_guard lock(m_mutex);
        m_rows = rows;
        m_rowReports++;
        m_changed.notify_all();
    }
    // Statuses are appended in order; nothing waits on them, so there is no notify here.
    void OnStatus(UpdateStatus status) override {
        std::lock_guard lock(m_mutex);
        m_statuses.push_back(status);
    }

    // Returns a copy taken under the lock.
    std::vector<UpdateRow> Rows() const {
        std::lock_guard lock(m_mutex);
        return m_rows;
    }
    std::vector<UpdateStatus> Statuses() const {
        std::lock_guard lock(m_mutex);
        return m_statuses;
    }
    // The predicate covers a report that came before the wait and any spurious wakeup.
    void WaitForFirstRows() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_rowReports > 0; });
    }

private:
    // Mutable so the const getters can lock it.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<UpdateRow> m_rows;
    // Counts reports, not rows.
    int m_rowReports = 0;
    std::vector<UpdateStatus> m_statuses;
};

// Copies entry index of the UpdateModels() table and overrides its version.
update::UpdateModelRow Row(size_t index, int version) {
    update::UpdateModelRow row = update::UpdateModels()[index];
    row.version = version;
    return row;
}

// The keyboard's row: a hex row.
update::UpdateModelRow KeyboardRow() {
    // Version 0x0103 shows as "V0103" and is posted as version=103.
    return Row(1, 0x0103);
}
// The application's row: a decimal row.
update::UpdateModelRow ApplicationRow() {
    // Version 100 shows as "V1.0.0" until a usable answer comes, and is posted as version=100.
    return Row(3, 100);
}

UpdateServer ServerAt(const std::string& address) {
    return UpdateServer{address, TestCertificates::Get().caFile.string()};
}

// What a check reported last.
struct Reported {
    std::vector<UpdateRow> rows;
    std::vector<UpdateStatus> statuses;
};

class UpdateCheckTest : public testing::Test {
protected:
    // Run blocks until the check ends, so the recorder's snapshot holds its final rows and
    // statuses.
    Reported Run(std::vector<update::UpdateModelRow> items, const std::string& address) {
        UpdateCheck check(std::move(items), ServerAt(address), m_data.Path());
        Recorder recorder;
        check.Run(recorder);
        return {recorder.Rows(), recorder.Statuses()};
    }

    // The check keeps its updatetime.config in this folder.
    test::TempFolder m_data;
};

TEST_F(UpdateCheckTest, PostsTheApplicationKeyAndVersionWithTheTerminatingZeroCounted) {
    UpdateTestServer server({"{}"});
    // The two items are posted in list order, as requests 0 and 1.
    Run({KeyboardRow(), ApplicationRow()}, server.BaseAddress());

    const std::string keyboardBody =
        std::string("app_key=VSTRA_1_VK1000C1_VKB_1&version=103") + '\0';
    const std::string keyboard = server.Request(0);
    EXPECT_TRUE(keyboard.starts_with("POST /api/updates HTTP/1.1\r\n")) << keyboard;
    // 43 = the 42 characters of the body text plus the terminating zero.
    EXPECT_NE(keyboard.find("\r\nContent-Length: 43\r\n"), std::string::npos) << keyboard;
    EXPECT_TRUE(keyboard.ends_with("\r\n\r\n" + keyboardBody)) << keyboard;
    const std::string application = server.Request(1);
    EXPECT_TRUE(application.ends_with(
        std::string("\r\n\r\napp_key=VSTRA_0_ALL_VESTRA_APP_1&version=100") + '\0'))
        << application;
}

struct AnswerCase {
    const char* what;
    update::UpdateModelRow item;
    std::string answer;
    UpdateRowState state;
    std::string oldRev;
    std::string newRev;
    UpdateStatus status;
};

class UpdateAnswerTest : public UpdateCheckTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(UpdateAnswerTest, FillsTheRowFromTheAnswer) {
    const AnswerCase& test = GetParam();
    UpdateTestServer server({test.answer});
    const Reported reported = Run({test.item}, server.BaseAddress());

    const std::vector<UpdateRow>& rows = reported.rows;
    ASSERT_EQ(rows.size(), 1u);
    // The row is named after the item's categoryCode.
    EXPECT_EQ(rows[0].name, test.item.categoryCode);
    EXPECT_EQ(rows[0].state, test.state);
    EXPECT_EQ(rows[0].oldRev, test.oldRev);
    EXPECT_EQ(rows[0].newRev, test.newRev);
    // Only a row that needs an update is ticked, can be unticked and carries a download address.
    const bool needsUpdate = test.state == UpdateRowState::NeedUpdate;
    EXPECT_EQ(rows[0].ticked, needsUpdate);
    EXPECT_EQ(rows[0].tickEnabled, needsUpdate);
    EXPECT_EQ(rows[0].downloadAddress, needsUpdate ? "https://files.example/u.bin" : "");
    // Each check reports Checking first and then exactly one final status.
    EXPECT_EQ(reported.statuses, (std::vector{UpdateStatus::Checking, test.status}));
}

// Version 0104 is newer than the keyboard row's 0103.
const std::string kNewer = R"({"name":"x","version":"0104","version_name":"1.4",)"
                           R"("path":"https://files.example/u.bin","device_id":3})";

// For the hex row newRev is "V" plus the answer's version text, kept even with a 0x prefix; for
// the decimal row it is version_name as given, and oldRev becomes "V100". A version given as a
// number reads as empty, so WrongTypes stays up to date.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateAnswerTest,
    testing::Values(
        AnswerCase{"HexNewer", KeyboardRow(), kNewer, UpdateRowState::NeedUpdate, "V0103", "V0104",
                   UpdateStatus::HaveUpdate},
        AnswerCase{"HexSame", KeyboardRow(), R"({"name":"x","version":"0103"})",
                   UpdateRowState::UpToDate, "V0103", "", UpdateStatus::UpToDate},
        AnswerCase{"HexWithPrefix", KeyboardRow(),
                   R"({"name":"x","version":"0x0104","path":"https://files.example/u.bin"})",
                   UpdateRowState::NeedUpdate, "V0103", "V0x0104", UpdateStatus::HaveUpdate},
        AnswerCase{"DecimalNewer", ApplicationRow(),
                   R"({"name":"x","version":"101","version_name":"V1.0.1",)"
                   R"("path":"https://files.example/u.bin"})",
                   UpdateRowState::NeedUpdate, "V100", "V1.0.1", UpdateStatus::HaveUpdate},
        // Not JSON, or JSON of another shape: no usable answer, the row keeps its first texts.
        AnswerCase{"NotJson", KeyboardRow(), "<html>502 Bad Gateway</html>",
                   UpdateRowState::UpToDate, "V0103", "", UpdateStatus::UpToDate},
        AnswerCase{"NotAnObject", ApplicationRow(), R"(["name","version"])",
                   UpdateRowState::UpToDate, "V1.0.0", "", UpdateStatus::UpToDate},
        // Keys missing or of another type read as empty or 0.
        AnswerCase{"MissingKeys", KeyboardRow(), R"({"name":"x"})", UpdateRowState::UpToDate,
                   "V0103", "", UpdateStatus::UpToDate},
        AnswerCase{"WrongTypes", KeyboardRow(),
                   R"({"name":"x","version":260,"path":7,"device_id":"3"})",
                   UpdateRowState::UpToDate, "V0103", "", UpdateStatus::UpToDate}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.what; });

TEST_F(UpdateCheckTest, AnUnreachableServerLeavesEveryRowAsFirstFilled) {
    // Port 1 on the loopback address has no listener.
    const Reported reported = Run({KeyboardRow(), ApplicationRow()}, "https://127.0.0.1:1/api/");
    const std::vector<UpdateRow>& rows = reported.rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].oldRev, "V0103");
    EXPECT_EQ(rows[1].oldRev, "V1.0.0");
    for (const UpdateRow& row : rows) {
        EXPECT_EQ(row.state, UpdateRowState::UpToDate);
        EXPECT_EQ(row.newRev, "");
    }
    // With no answer at all, the final status is NoInfo rather than UpToDate.
    EXPECT_EQ(reported.statuses.back(), UpdateStatus::NoInfo);
}

TEST_F(UpdateCheckTest, AnEmptyListEndsWithNoUpdateInformation) {
    // With no items there is nothing to ask, and the check still ends with NoInfo.
    EXPECT_EQ(Run({}, "https://127.0.0.1:1/api/").statuses.back(), UpdateStatus::NoInfo);
}

TEST_F(UpdateCheckTest, StopEndsACheckWhoseServerNeverAnswers) {
    UpdateTestServer server({}, ServerCertificate::Loopback, ServerAnswer::Hang);
    UpdateCheck check({KeyboardRow()}, ServerAt(server.BaseAddress()), m_data.Path());
    Recorder recorder;
    // Start runs the check in the background; the first rows show it has begun before Stop is
    // called.
    check.Start(recorder);
    recorder.WaitForFirstRows();
    // Stop ends the hung request, and the check is no longer running when it returns.
    check.Stop();
    EXPECT_FALSE(check.IsRunning());
    // Stopped before its end: no final status.
    EXPECT_EQ(recorder.Statuses(), std::vector{UpdateStatus::Checking});
}

TEST_F(UpdateCheckTest, EachAnswerRecordsTodayAsTheLastCheck) {
    UpdateTestServer server({"{}"});
    const UpdateTimeFile file(m_data.Path());
    // The file is written after the object is built; ReadOrCreate reads it on each call.
    m_data.Write("updatetime.config", R"({"updatelasttime":{"value":"2020-1-2"}})");
    EXPECT_EQ(file.ReadOrCreate(), "2020-1-2");

    // Any answer, even "{}", updates the recorded date.
    Run({KeyboardRow()}, server.BaseAddress());
    EXPECT_EQ(file.ReadOrCreate(), UpdateTimeFile::TodayText());
}

TEST_F(UpdateCheckTest, AnUnreadableDateFileIsRecreatedWithToday) {
    const UpdateTimeFile file(m_data.Path());
    // Not JSON, a top level that is not an object, and a value that is not a string are each
    // replaced by today's date, which is also written to the file.
    for (const char* text : {"not json", "[]", R"({"updatelasttime":{"value":5}})"}) {
        m_data.Write("updatetime.config", text);
        EXPECT_EQ(file.ReadOrCreate(), UpdateTimeFile::TodayText()) << text;
        EXPECT_NE(m_data.Read("updatetime.config").find(UpdateTimeFile::TodayText()),
                  std::string::npos);
    }
}

// Row 0 is ticked, row 1 can be ticked but is not, and row 2 is already up to date.
TEST(UpdateRowTest, StartingTheUpdateKeepsTheWindowOpenWhileRowsWait) {
    std::vector<UpdateRow> rows(3);
    rows[0].state = UpdateRowState::NeedUpdate;
    rows[0].ticked = rows[0].tickEnabled = true;
    rows[1].state = UpdateRowState::NeedUpdate;
    rows[1].tickEnabled = true;
    rows[2].state = UpdateRowState::UpToDate;
    EXPECT_TRUE(CanClose(rows));

    // Only ticked rows move to DownloadWait; an unticked row keeps its state but can no longer be
    // ticked.
    MarkTickedAsWaiting(rows);

    EXPECT_EQ(rows[0].state, UpdateRowState::DownloadWait);
    EXPECT_EQ(rows[1].state, UpdateRowState::NeedUpdate);
    EXPECT_FALSE(rows[1].tickEnabled);
    EXPECT_EQ(rows[2].state, UpdateRowState::UpToDate);
    // Once any row waits for its download, the window cannot be closed.
    EXPECT_FALSE(CanClose(rows));
}

}  // namespace
}  // namespace vestra::update
