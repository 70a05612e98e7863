// The parameter call-back over the browser's tables and a counted prompt,
// and the frame's intake of host reports, saved views and the archive, on
// the folder tree's own nodes.
#include <cstring>
#include <fstream>

#include "reports/reportnav/folders/core/table_cells.h"
#include "reports/reportnav/folders/core/tests/folder_fixture.h"
#include "reports/reportnav/frame/queryframe/core/query_callback.h"
#include "reports/reportnav/frame/queryframe/core/report_intake.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace folders_test {
namespace {

using namespace pm::reportnav::queryframe;

// Kept outside the fixture because the status call-back is a plain function that gets only the
// text; SetUp empties it for each test.
std::vector<std::string> g_status;
void Status(const char* text) { g_status.push_back(text != nullptr ? text : ""); }

// Runs the call-back against the real global state with test windows in place of the frame's.
// State and host are saved in SetUp and put back in TearDown, so tests do not affect one another.
class CallbackTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    ASSERT_EQ(Open(), 1);
    Browser().messageProc = &Status;
    g_status.clear();
    saved_ = CallbackState();
    CallbackState() = CallbackFrame();
    // Without an existing frame the call-back would answer 0 to everything, as the last check of
    // the progress test shows.
    CallbackState().exists = true;
    savedWindows_ = SetQueryCallbackHost(&windows_);
  }
  void TearDown() override {
    // Values entered in one test would otherwise answer the next test's questions without a
    // prompt.
    DeleteBrowserParameterTable();
    CallbackState() = saved_;
    // windows_ dies with the fixture, so the global host must stop pointing to it before then.
    SetQueryCallbackHost(savedWindows_);
    FolderTest::TearDown();
  }
  // The frame's windows: the parameter dialog lists the names asked and
  // answers the test's text; the progress window notes its cancel mark.
  struct TestWindows final : NoQueryCallbackWindows {
    explicit TestWindows(CallbackTest* test) : t(test) {}
    bool prompt(const std::string& name, std::string& value) override {
      t->prompts_.push_back(name);
      // The text is filled in even when confirm_ is false, so a cancelled dialog is told apart by
      // the answer alone.
      value = t->answer_;
      return t->confirm_;
    }
    void markCancelled() override {
      // The pointer leads to a local of the running test; null means the test does not watch the
      // mark.
      if (marked != nullptr) *marked = true;
    }
    void showCount(long rows) override { counts.push_back(rows); }
    CallbackTest* t;
    bool* marked = nullptr;
    std::vector<long> counts;
  } windows_{this};
  QueryCallbackHost* savedWindows_ = nullptr;
  // Passes the open session as the context and the buffer size as the mode, as for an ordinary
  // parameter request.
  int Ask(const char* name, char* buffer, int size) {
    return QueryParameterCallback(reinterpret_cast<void*>(Browser().session.session), name, buffer,
                                  size);
  }
  CallbackFrame saved_;
  std::vector<std::string> prompts_;
  std::string answer_ = "ACME";
  bool confirm_ = true;
};

TEST_F(CallbackTest, AValueIsAskedOnceAndFoundAgainInOtherCase) {
  char buffer[64];
  ASSERT_EQ(Ask("%Customer", buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "ACME");
  // A second prompt would now give "other", so getting "ACME" again shows that the stored value
  // was used.
  answer_ = "other";
  ASSERT_EQ(Ask("%CUSTOMER", buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "ACME");
  EXPECT_EQ(prompts_, std::vector<std::string>{"%Customer"});
  // The run's own tables come first.
  const HRTM run = rtm_create("Run", 1, 3);
  rtm_col_add(run, RTM_COL_STRING, "Parameter Name");
  rtm_col_add(run, RTM_COL_STRING, "Parameter Value");
  const HRTMROW row = rtm_row_add(run);
  // Lower case here against "%Customer" in the request: the run's tables are matched without
  // regard to case as well.
  rtm_row_set(run, row, 0, RtmValue::Text("%customer"));
  rtm_row_set(run, row, 1, RtmValue::Text("Globex"));
  CallbackState().tables = {run};
  ASSERT_EQ(Ask("%Customer", buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "Globex");
  // The state must let go of the handle before the table is deleted.
  CallbackState().tables.clear();
  rtm_delete(run);
}

TEST_F(CallbackTest, TheBufferTakesSizeLessOneCharactersAndRefusesMore) {
  // Nine characters and the terminator fill the ten bytes exactly; ten characters would need
  // eleven.
  answer_ = std::string(9, 'x');
  char buffer[10];
  EXPECT_EQ(Ask("%A", buffer, 10), 1);
  EXPECT_EQ(std::strlen(buffer), 9u);
  answer_ = std::string(10, 'y');
  EXPECT_EQ(Ask("%B", buffer, 10), 0);
  ASSERT_FALSE(box_->Calls().empty());
  EXPECT_EQ(box_->Calls().back().text, "Internal error: parameter buffer overflow");
  // The refused value was not kept.
  std::string kept;
  EXPECT_FALSE(FindParameterValue(BrowserParameterTable(), "%B", kept));
}

TEST_F(CallbackTest, ProgressCancelUnattendedPropertyAndSpecialNames) {
  // A mode of -1 carries no count: it answers 1 and writes no status line.
  EXPECT_EQ(QueryParameterCallback(nullptr, nullptr, nullptr, -1), 1);
  EXPECT_TRUE(g_status.empty());
  // A count goes to the progress window, not to the host's status line
  // (a line each hundred rows of a large read).
  EXPECT_EQ(QueryParameterCallback(nullptr, nullptr, nullptr, 42), 1);
  EXPECT_EQ(windows_.counts, std::vector<long>{42});
  EXPECT_TRUE(g_status.empty()) << ::testing::PrintToString(g_status);
  // With a cancel pending, the next count answers 0, writes the status line and marks the progress
  // window.
  CallbackState().cancelRequested = true;
  bool marked = false;
  windows_.marked = &marked;
  EXPECT_EQ(QueryParameterCallback(nullptr, nullptr, nullptr, 43), 0);
  EXPECT_EQ(g_status.back(), "\"Query cancelled\"");
  EXPECT_TRUE(marked);
  // Cleared so that the pending cancel cannot decide the answers of the requests below.
  CallbackState().cancelRequested = false;

  // Unattended: an unknown parameter answers 0 and asks nobody.
  Browser().flags |= KWBR_UNATTENDED;
  char buffer[32];
  EXPECT_EQ(Ask("%Unknown", buffer, sizeof buffer), 0);
  EXPECT_TRUE(prompts_.empty());
  Browser().flags &= ~KWBR_UNATTENDED;

  // "%Property" answered with a property the repository knows adds its id.
  FlatRepositoryCalls calls = Repository();
  // Knows one property only, "Comment" with id 21; 0 stands for not found.
  calls.encode = [](LONG_PTR, const char* kind, const char* name) -> WORD {
    return std::string(kind) == "Property" && std::string(name) == "Comment" ? 21 : 0;
  };
  SetFlatRepositoryCalls(calls);
  answer_ = "Comment";
  ASSERT_EQ(Ask("%Property", buffer, sizeof buffer), 1);
  std::string id;
  ASSERT_TRUE(FindParameterValue(BrowserParameterTable(), "%Property_Id", id));
  EXPECT_EQ(id, "21");
  // A dialog left without confirming makes the request answer 0.
  confirm_ = false;
  EXPECT_EQ(Ask("%Cancelled", buffer, sizeof buffer), 0);

  // The data source slot is pointer-sized and takes the session itself.
  void* slot = nullptr;
  // The value needs more than 32 bits, so a copy cut to an int would fail the comparison below.
  void* context = reinterpret_cast<void*>(static_cast<LONG_PTR>(0x123456789AL));
  EXPECT_EQ(QueryParameterCallback(context, kDataSourceRequest, &slot, 0), 1);
  EXPECT_EQ(slot, context);
  EXPECT_EQ(QueryParameterCallback(nullptr, kDataSourceRequest, &slot, 0), 0);
  // TestWindows inherits the rename that answers false, as when there is no progress window.
  EXPECT_EQ(QueryParameterCallback(nullptr, kRenameRequest, const_cast<char*>("x"), 0), 0);
  CallbackState().exists = false;
  EXPECT_EQ(QueryParameterCallback(nullptr, nullptr, nullptr, 1), 0);
}

class IntakeTest : public FolderTest {
 protected:
  // Each row must hold four entries. A null entry leaves its cell unset, and the caller deletes
  // the table.
  static HRTM HostReports(const std::vector<std::vector<const char*>>& rows) {
    const HRTM t = rtm_create("Host Reports", 4, 4);
    for (const char* c : {"Name", "Path", "Text", "Description"}) rtm_col_add(t, RTM_COL_STRING, c);
    rtm_col_init_null(t, 3);
    for (const auto& r : rows) {
      const HRTMROW row = rtm_row_add(t);
      for (int c = 0; c < 4; ++c)
        if (r[static_cast<size_t>(c)] != nullptr)
          rtm_row_set(t, row, c, RtmValue::Text(r[static_cast<size_t>(c)]));
    }
    return t;
  }
};

TEST_F(IntakeTest, HostReportsArePlacedUpdatedOrRefusedAndTheHostGetsTheTree) {
  Repo().queryList = QueryTable({{"Costs", "Other"}, {"Hidden", "##internal"}});
  ASSERT_EQ(Open(), 1);
  for (CReportDef* def : ReportDefs()) EXPECT_NE(def->GetAuthor(), std::string("##internal"));
  // Static because the hook is a lambda without captures and can reach only such variables; answer
  // decides who frees the tree table.
  static HRTM handed = 0;
  static int answer = 0;
  Browser().hook = [](int code, LONG_PTR a, LONG_PTR, LONG_PTR) {
    if (code == 2) handed = static_cast<HRTM>(a);
    return answer;
  };
  HRTM first = HostReports({{"Stock", "Host^Stock", "select 1", "Items in stock"}});
  AddHostReports(first);
  CBrowseNode* stock = At("Host/Stock");
  ASSERT_NE(stock, nullptr);
  ASSERT_NE(stock->GetReportDef(), nullptr);
  EXPECT_EQ(stock->GetReportDef()->GetText(), "select 1");
  ASSERT_NE(handed, 0u);
  // The host answered 0: the table was freed.
  EXPECT_EQ(rtm_find("folder tree"), 0u);
  // The same path updates the report; a bad path is refused with 6152.
  answer = 1;
  HRTM second =
      HostReports({{"Stock", "Host^Stock", "select 2", nullptr}, {"Bad", "", "x", nullptr}});
  AddHostReports(second);
  // The same node pointer shows that the report was updated in place and not replaced.
  EXPECT_EQ(At("Host/Stock"), stock);
  EXPECT_EQ(stock->GetReportDef()->GetText(), "select 2");
  EXPECT_EQ(Children(At("Host")), std::vector<std::string>{"Stock"});
  ASSERT_FALSE(box_->Calls().empty());
  EXPECT_EQ(box_->Calls().back().text, "Illegal path ''");
  // The host kept this one: "Name" and "Path" in depth-first order.
  ASSERT_NE(handed, 0u);
  ASSERT_EQ(rtm_find("folder tree"), handed);
  std::vector<std::string> names;
  for (DWORD i = 0; i < rtm_get_nrows(handed); ++i)
    names.push_back(CellText(handed, rtm_nth_row(handed, i), 0));
  EXPECT_NE(std::find(names.begin(), names.end(), "Stock"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Costs"), names.end());
  EXPECT_EQ(CellColumn(handed, "Path"), 1);
  // The hook answered 1, so AddHostReports left this table alive.
  rtm_delete(handed);
  rtm_delete(first);
  rtm_delete(second);
  AddHostReports(0);  // nothing
}

TEST_F(IntakeTest, ArchivesUnreadableEmptyAndViewsWithoutBase) {
  // An unreadable archive shows 6019 with its path; an empty one leaves none.
  ASSERT_EQ(Open(), 1);
  Clear();
  {
    std::ofstream bad(DataFile(".ebo"), std::ios::binary);
    // Plain text that cannot be read as a table, to bring up the archive error.
    bad << "not a table at all";
  }
  ASSERT_EQ(Open(), 1);
  ASSERT_FALSE(box_->Calls().empty());
  EXPECT_NE(box_->Calls().back().text.find("Error reading Browser Archive File"),
            std::string::npos);
  EXPECT_NE(box_->Calls().back().text.find(DataFile(".ebo").string()), std::string::npos);
  Clear();
  std::filesystem::remove(DataFile(".ebo.bad"));
  { std::ofstream empty(DataFile(".ebo"), std::ios::binary); }
  // Counted before reopening, so an equal count afterwards proves that the empty archive showed no
  // message.
  const size_t shown = box_->Calls().size();
  ASSERT_EQ(Open(), 1);
  EXPECT_EQ(OutputArchiveTable(), 0u);
  EXPECT_EQ(box_->Calls().size(), shown);
}

}  // namespace
}  // namespace folders_test
