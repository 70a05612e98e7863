// The small dialogs' decisions: copy options and their profile values, the
// copy's cancel, and the new-object entries.
#include "reports/reportnav/shell/core/browser_dialogs.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/tests/shell_fixture.h"

namespace reportnav_test {
namespace {

class BrowserDialogsTest : public ShellTest {
 protected:
  // The copy host is a local object of the test. Taking it out here as well covers a test that
  // ends before its own last line, which would leave a pointer to a dead object.
  void TearDown() override {
    SetResultCopyHost(nullptr);
    ShellTest::TearDown();
  }
};

// A copy of 100 rows reporting every 10; the user presses Cancel at 30.
class CancelledCopy final : public NoResultCopy {
 public:
  // The counters belong to the test and are held by reference, so they can be read after the copy
  // has ended.
  CancelledCopy(CCopyState& state, int& reports, int& format)
      : state_(state), reports_(reports), format_(format) {}
  int copyRows(int format, bool, bool, CopyProgressFn progress, void* context) override {
    format_ = format;
    for (LONG done = 0; done <= 100; done += 10) {
      ++reports_;
      if (done == 30) {
        // Cancel answers FALSE while rows are being copied: the dialog must stay open until the
        // copy itself has stopped.
        EXPECT_FALSE(state_.Cancel());
      }
      // Cancel only sets the state. The copy learns of it from the answer of its next progress
      // report, here the one for the same 30 rows.
      if (!progress(done, 100, context)) return 0;
    }
    return 1;
  }

 private:
  CCopyState& state_;
  int& reports_;
  int& format_;
};

// Servers that edit reports, as the New dialog lists them.
class EditingServers final : public NoReportServers {
 public:
  explicit EditingServers(std::vector<NewReportServer> servers) : servers_(std::move(servers)) {}
  std::vector<NewReportServer> newReportServers() override { return servers_; }

 private:
  std::vector<NewReportServer> servers_;
};

// A value that was never stored gives the tabbed format, but a stored text that is not one of the
// three names gives CSV. The names must match exactly, so "tabbed" and "Fixed" both end as CSV.
TEST_F(BrowserDialogsTest, CopyFormatDefaultsAndOddValuesCheckCsv) {
  CopyChoices d = ReadCopyChoices();
  EXPECT_EQ(d.format, kCopyTabbed);
  EXPECT_FALSE(d.selectedOnly);
  EXPECT_TRUE(d.hideDuplicates);
  struct Case {
    const char* stored;
    int format;
  } cases[] = {{"Tabbed", kCopyTabbed}, {"CSV", kCopyCsv}, {"Fixed Column", kCopyFixed},
               {"tabbed", kCopyCsv},    {"", kCopyCsv},    {"Fixed", kCopyCsv}};
  for (const Case& c : cases) {
    BrowserApp().WriteProfileString("copy format", c.stored);
    EXPECT_EQ(ReadCopyChoices().format, c.format) << c.stored;
  }
  // Each of the three choices differs from its default, so a value that was not written or not
  // read back would show.
  CopyChoices w{kCopyFixed, true, false};
  WriteCopyChoices(w);
  EXPECT_EQ(BrowserApp().GetProfileString("copy format"), "Fixed Column");
  EXPECT_EQ(BrowserApp().GetProfileString("copy selection"), "TRUE");
  EXPECT_EQ(BrowserApp().GetProfileString("suppress dups"), "FALSE");
  const CopyChoices back = ReadCopyChoices();
  EXPECT_EQ(back.format, kCopyFixed);
  EXPECT_TRUE(back.selectedOnly);
  EXPECT_FALSE(back.hideDuplicates);
  // The string numbers do not follow the order of the formats tested here: the CSV text is 6426
  // and the fixed one 6425.
  EXPECT_EQ(CopyDescriptionString(kCopyTabbed), 6424u);
  EXPECT_EQ(CopyDescriptionString(kCopyCsv), 6426u);
  EXPECT_EQ(CopyDescriptionString(kCopyFixed), 6425u);
}

TEST_F(BrowserDialogsTest, CancelBeforeOkClosesAfterOkOnlyStopsTheCopy) {
  CCopyState before;
  // TRUE lets the dialog close, as no copy is running.
  EXPECT_TRUE(before.Cancel());

  // Without a frame the copy copies nothing and ends with OK.
  CCopyState none;
  EXPECT_EQ(none.Start(CopyChoices{}), 1);

  CCopyState state;
  int reports = 0;
  int seenFormat = 0;
  CancelledCopy copy(state, reports, seenFormat);
  SetResultCopyHost(&copy);
  // The copy was stopped by the user, so Start passes on the 0 of copyRows.
  EXPECT_EQ(state.Start(CopyChoices{kCopyCsv, false, true}), 0);
  EXPECT_EQ(seenFormat, kCopyCsv);
  // Reports at 0, 10, 20 and 30 rows make four. The position stays at 30, the last one reported.
  EXPECT_EQ(reports, 4);
  EXPECT_EQ(state.RangeMax(), 100);
  EXPECT_EQ(state.Position(), 30);
  EXPECT_FALSE(state.Copying());
  // The choices were stored although the copy was cancelled, so the next dialog starts from them.
  EXPECT_EQ(BrowserApp().GetProfileString("copy format"), "CSV");
  SetResultCopyHost(nullptr);
}

TEST_F(BrowserDialogsTest, NewObjectEntriesWithAndWithoutSession) {
  // Only the addresses matter. They stand for two servers and show that each entry carries the
  // server it came from.
  int serverA = 0, serverB = 0;
  EditingServers servers({{"Writer", &serverA}, {"Charts", &serverB}});
  ReportServersHost* previous = SetReportServersHost(&servers);
  const std::vector<NewObjectEntry> none = NewObjectEntries(false);
  // One folder entry and one for each server. The server's name is followed by "Report", and the
  // order is the one in which the servers were listed.
  ASSERT_EQ(none.size(), 3u);
  EXPECT_EQ(none[0].kind, kNewFolder);
  EXPECT_EQ(none[0].text, "Folder");
  EXPECT_EQ(none[1].kind, kNewServerReport);
  EXPECT_EQ(none[1].text, "Writer Report");
  EXPECT_EQ(none[1].server, &serverA);
  EXPECT_EQ(none[2].text, "Charts Report");
  const std::vector<NewObjectEntry> with = NewObjectEntries(true);
  // A session adds the query entry at index 1, between the folder and the servers, so the server
  // entries move down by one.
  ASSERT_EQ(with.size(), 4u);
  EXPECT_EQ(with[1].kind, kNewQuery);
  EXPECT_EQ(with[1].text, "SQL Query");
  // The local host is taken out before it goes out of scope. With the previous one back, the
  // folder is the only entry left.
  SetReportServersHost(previous);
  EXPECT_EQ(NewObjectEntries(false).size(), 1u);
}

TEST_F(BrowserDialogsTest, ToolBarButtonsOpenTheirHelpContexts) {
  // The help contexts are looked up by command number. Commands 1146 and 0 have none and answer 0.
  const std::pair<UINT, DWORD> cases[] = {{1145, 30294}, {1157, 30280}, {6008, 30627},
                                          {6093, 30388}, {6174, 32191}, {6097, 30126},
                                          {1146, 0},     {0, 0}};
  for (const auto& [command, context] : cases)
    EXPECT_EQ(NumberOf(ToolBarHelpContext(CommandIdOfNumber(command))), context) << command;
}

}  // namespace
}  // namespace reportnav_test
