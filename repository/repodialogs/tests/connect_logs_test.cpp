// The event log, log and timing dialogs as a user meets them: the messages
// of an operation on one line each, the figures of an archive file or its
// name alone when it is too short for a header, the archive made by the
// Archive button, and the timing state.
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/core/testing/test_env.h"
#include "repository/repocore/message.h"
#include "repository/repodialogs/log_archive.h"
#include "repository/repodialogs/log_dialogs.h"
#include "repository/repodialogs/tests/connect_fixture.h"

namespace connect_test {
namespace {

// The message box is declared before the app, so it is in place when the app is built and outlives
// it.
class ConnectLogsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    pm::platform::ui::SetDialogDriver(nullptr);
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(box->Errors().empty()) << box->Errors().front();
    pm::repodialogs::ResetBaseApp();
    CMessage::ClearEventLog();
  }
  // DoModal returns only once the dialog has ended, so `drive` does its work from inside the
  // driver. Control texts are read there and copied to locals of the test, to be checked
  // afterwards.
  template <class D>
  void Run(D& dialog, const std::function<void()>& drive) {
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      drive();
      // A `drive` that only looks at the dialog leaves it open; without this DoModal would not
      // come back. After a click on OK the dialog is already hidden and keeps its own result.
      if (q.isVisible()) dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    // The driver refers to `drive` and `dialog`, which belong to the caller, so it must not stay
    // installed.
    pm::platform::ui::SetDialogDriver(nullptr);
  }
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  ConnectApp app;
};

TEST(ConnectEventLogText, SerialsWithoutTextAreLeftOutAndBreaksBecomeBlanks) {
  // Serial 6 is missing and yields null, serial 4 has an empty text; both are skipped without
  // leaving a blank line. Each control character becomes one blank, so "\r\n" gives two.
  const std::map<std::uint32_t, const char*> texts = {
      {3, "first"}, {4, ""}, {5, "two\r\nlines\tand\x7f"}, {7, "last"}};
  const auto lookup = [&](std::uint32_t s) -> const char* {
    const auto it = texts.find(s);
    return it != texts.end() ? it->second : nullptr;
  };
  EXPECT_EQ(pm::repodialogs::EventLogText(1, 2, lookup), "");
  EXPECT_EQ(pm::repodialogs::EventLogText(3, 7, lookup),
            "3: first\r\n5: two  lines and \r\n7: last");
  EXPECT_EQ(pm::repodialogs::EventLogText(7, 3, lookup), "") << "an empty range";
  // A range to the last serial ends, and a wild one is bounded.
  EXPECT_EQ(pm::repodialogs::EventLogText(0xFFFFFFF0u, 0xFFFFFFFFu, lookup), "");
}

TEST_F(ConnectLogsTest, EventLogShowsTheOperationAndItsLoggedMessages) {
  CMessage::ClearEventLog();
  // The serials read before and after the logging bracket the message, whatever number earlier
  // tests have reached.
  const DWORD first = QNNextMessageSerial();
  (new CMessage("A message\nwith a break", 5, kSeverityError))->Log();
  const DWORD last = QNNextMessageSerial();
  CEventLogDlg dialog(first, last, "Save", nullptr, 1);
  std::string caption, headline, text;
  Run(dialog, [&] {
    caption = dialog.GetWindowText();
    headline = dialog.GetDlgItemText(30012);
    text = dialog.GetDlgItemText(30139);
    Grab(&dialog, "connect_event_log");
    Click(dialog, IDOK);
  });
  EXPECT_EQ(caption, "Quillon Messages - Save");
  EXPECT_EQ(headline, "The Save operation failed.\nThe following messages were received:");
  EXPECT_NE(text.find("A message with a break"), std::string::npos) << text;
  EXPECT_EQ(text.find('\n'), std::string::npos) << "one message, one line";
  EXPECT_FALSE(app.Profile().GetProfileString("object manager", "event log position", "").empty())
      << "OK keeps the position";
}

// The position OK stores is restored before the window system frames the
// next one: OK, open again, OK keeps the stored rectangle exactly.
TEST_F(ConnectLogsTest, EventLogReopenedKeepsTheStoredPosition) {
  // The first round stores a position, the next two start from it. A window frame added at each
  // opening would show up as a rectangle that drifts from round to round.
  std::vector<std::string> stored;
  for (int round = 0; round < 3; ++round) {
    CEventLogDlg dialog(QNNextMessageSerial(), QNNextMessageSerial(), "Save", nullptr, 0);
    Run(dialog, [&] { Click(dialog, IDOK); });
    stored.push_back(app.Profile().GetProfileString("object manager", "event log position", ""));
  }
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_NE(stored[0], "");
  EXPECT_EQ(stored[1], stored[0]);
  EXPECT_EQ(stored[2], stored[0]);
}

TEST_F(ConnectLogsTest, LogDialogShowsTheFiguresOrOnlyTheNameOfAShortFile) {
  // 289 bytes are enough for the header to be read; the copy cut to 288 bytes counts as too short
  // and shows its name alone.
  std::string bytes(289, '\0');
  std::memcpy(bytes.data(), "ujm*", 4);
  bytes[265] = 12;
  // The length is stored low byte first: 0x10 + 0x27 * 256 = 16 + 9984 = 10000, shown as 10.0KB.
  bytes[269] = 0x10;  // 10000 = 0x2710
  bytes[270] = 0x27;
  const std::string full = pm::test::WriteTempFile("full.arc", bytes).string();
  const std::string shorter = pm::test::WriteTempFile("short.arc", bytes.substr(0, 288)).string();
  struct Case {
    std::string file;
    std::string name;
    std::string figures;
  };
  const Case cases[] = {
      {full, full, "Size: 10.0KB\r\nEntries: 12\r\nFirst entry: \r\nLast entry: "},
      {shorter, shorter, ""},
      {(pm::test::TempDir() / "missing.arc").string(), "No archive file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The name has to be in the profile before the dialog is built and opened, as the combo box
    // takes it from there.
    app.Profile().WriteProfileString("object manager", "log archive file", c.file.c_str());
    CLogDlg dialog(nullptr);
    std::string name, figures, typed;
    // Starts as true, so the check below fails if the driver did not run.
    bool archive = true;
    Run(dialog, [&] {
      typed = dialog.GetDlgItemText(30125);
      name = dialog.GetDlgItemText(30118);
      figures = dialog.GetDlgItemText(30121);
      archive = Enabled(dialog, 30127);
      if (c.file == full) Grab(&dialog, "connect_log");
    });
    EXPECT_EQ(typed, c.file) << "the remembered name stands in the combo box";
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(figures, c.figures);
    EXPECT_FALSE(archive) << "not connected: no archiving";
  }
}

TEST_F(ConnectLogsTest, TimingDialogTellsTheStateAndTakesTheNote) {
  for (int started : {1, 0}) {
    CTimingDlg dialog(nullptr);
    // The state is set before the dialog opens, since the text is read as soon as it is up.
    dialog.m_bStarted = started;
    std::string state;
    Run(dialog, [&] {
      state = dialog.GetDlgItemText(30107);
      Type(dialog, 30108, "a note");
      Click(dialog, IDOK);
    });
    EXPECT_EQ(state, started ? "UJM timing started" : "UJM timing stopped");
    EXPECT_EQ(dialog.m_strNote, "a note");
  }
}

}  // namespace
}  // namespace connect_test
