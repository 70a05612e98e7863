// Report servers: registration, menus, report lists, runs and requests,
// driven by a scripted server.
#include <functional>
#include <map>

#include "reports/reportnav/folders/core/tests/folder_fixture.h"
#include "reports/reportnav/frame/core/grid_edit.h"
#include "reports/reportnav/shell/servers/core/external_server.h"

namespace folders_test {
namespace {

// A scripted server: answers by message, records every message.
struct ScriptedServer {
  // In order of arrival, across all servers a test registers, so a test can compare a whole
  // exchange; tests clear it to look at one step alone.
  std::vector<int> messages;
  std::vector<std::string> paths;  // argument 1 of messages with a path
  // Answers stay in force until erased or overwritten; a message without an entry is answered
  // KWBR_OK.
  std::map<int, KWBRRC> answers;
  // The rows of the next report list (name, path); none: no table.
  std::vector<std::pair<std::string, std::string>> reports;
  // When false, message 1 leaves the caller's table handle as it was, whatever the answer.
  bool listTable = true;
  // Leaves out the "Definition" column, which moves the columns after it one place to the left.
  bool dropColumn = false;
  bool withResults = false;
  // Message 14 brings the request entry and the cookie together; the entry is kept as a plain
  // number and cast back before a call.
  LONG_PTR handler = 0;
  DWORD cookie = 0;
  LONG_PTR cell[3] = {};  // the arguments of the last message 17
  // Runs inside message 1 before the table is built, so a change it makes to the reports shows in
  // that same list.
  std::function<void()> onList;
};
// The call-back is a plain function pointer and can hold no state, so it finds its script here. It
// dereferences this without a check: the pointer must be set before a server is registered.
ScriptedServer* g_server = nullptr;

HRTM ListOf(const ScriptedServer& s) {
  const HRTM table = rtm_create("QN Dialog Reports", 8, 5);
  rtm_col_add(table, RTM_COL_STRING, "Name");
  rtm_col_add(table, RTM_COL_STRING, "Path");
  if (!s.dropColumn) rtm_col_add(table, RTM_COL_STRING, "Definition");
  rtm_col_add(table, RTM_COL_SHORT, "Can Edit Report");
  rtm_col_add(table, RTM_COL_SHORT, "Can Edit Object");
  if (s.withResults) {
    rtm_col_add(table, RTM_COL_RTM, "Results");
    rtm_col_add(table, RTM_COL_LONG, "Selected Row");
  }
  // Cells not set below stay null: the definition and both edit flags in each row, and the two
  // result cells of a row named "Plain".
  for (int c = 0; c < rtm_get_ncols(table); ++c) rtm_col_init_null(table, c);
  for (const auto& [name, path] : s.reports) {
    const HRTMROW row = rtm_row_add(table);
    rtm_row_set(table, row, 0, RtmValue::Text(name.c_str()));
    rtm_row_set(table, row, 1, RtmValue::Text(path.c_str()));
    if (s.withResults && name != "Plain") {
      // Cells 5 and 6 are Results and Selected Row only while "Definition" is present as column 2,
      // so withResults does not go together with dropColumn.
      rtm_row_set(table, row, 5, RtmValue::Table(NumberedRows(4)));
      rtm_row_set(table, row, 6, RtmValue::Number(2));
    }
  }
  return table;
}

// Records the message first, then does its side effects, then looks up the answer. A refusal set
// in answers therefore still hands out the list, the cookie or the sort order.
KWBRRC Server(LONG_PTR, LONG_PTR, int message, LONG_PTR a1, LONG_PTR a2, LONG_PTR a3) {
  ScriptedServer& s = *g_server;
  s.messages.push_back(message);
  // Only these messages are read as having a path in a1. Message 9 also comes with 0 there, as a
  // general question, and a string must not be made from null.
  if ((message == KWBR_QUERY_REPORT_SUPPORT || message == KWBR_EXECUTE_REPORT ||
       message == KWBR_RESULT_CLOSED) &&
      a1 != 0)
    s.paths.emplace_back(reinterpret_cast<const char*>(a1));
  if (message == KWBR_CELL_DOUBLE_CLICK) {
    s.cell[0] = a1;
    s.cell[1] = a2;
    s.cell[2] = a3;
  }
  if (message == KWBR_SET_HANDLER) {
    s.handler = a1;
    s.cookie = static_cast<DWORD>(a2);
  }
  // a2 is the column and a3 points to the LONG that takes its sort order: -1 for column 1, 0 for
  // the others.
  if (message == KWBR_REPORT_ITEM_INFO) {
    // Column 1 sorts descending.
    *reinterpret_cast<LONG*>(a3) = a2 == 1 ? -1 : 0;
  }
  if (message == KWBR_LIST_REPORTS) {
    if (s.onList) s.onList();
    if (s.listTable) *reinterpret_cast<HRTM*>(a1) = ListOf(s);
  }
  const auto it = s.answers.find(message);
  return it != s.answers.end() ? it->second : KWBR_OK;
}

class ServerTest : public FolderTest {
 protected:
  // The hosts are installed after the base fixture is up. The command ids restart so that a menu
  // test can expect 6600 whatever ran before it.
  void SetUp() override {
    FolderTest::SetUp();
    InstallServerParts();
    ResetServerCommandIdsForTests();
    g_server = &server_;
    SetFolderFrameHost(&menuFrame_);
  }
  // The base goes first: a message sent while it tears down still needs the script, and Server
  // would dereference null if the pointer were cleared earlier.
  void TearDown() override {
    FolderTest::TearDown();
    g_server = nullptr;
  }
  // The default data 5 is the value UnregisterReportServer must be given later. Every name shares
  // the one call-back and script.
  int Register(const char* name, const char* menu = "", LONG_PTR data = 5, LONG editing = 0) {
    return RegisterReportServer(name, editing, menu, data, &Server);
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& call : box_->Calls()) texts.push_back(call.text);
    return texts;
  }
  ScriptedServer server_;
  using Popups =
      std::vector<std::pair<std::string, std::vector<std::pair<CommandId, std::string>>>>;
  // Declared before menuFrame_, which keeps a reference to it, so it is built first and destroyed
  // last.
  Popups popups_;
  // The recording frame with a menu bar of File, Help and the popups inserted.
  class MenuFrame final : public RecordingFrame {
   public:
    MenuFrame(FrameRecord& record, Popups& popups) : RecordingFrame(record), popups_(popups) {}
    void insertMenuPopup(const std::string& title,
                         const std::vector<std::pair<CommandId, std::string>>& items) override {
      popups_.emplace_back(title, items);
    }
    // Inserted popups count as titles on the bar, which is how a second "Tools" menu comes to be
    // turned down.
    std::vector<std::string> menuBarTitles() override {
      std::vector<std::string> titles = {"&File", "&Help"};
      for (const auto& p : popups_) titles.push_back(p.first);
      return titles;
    }

   private:
    Popups& popups_;
  } menuFrame_{frame_, popups_};
};

TEST_F(ServerTest, RegistrationNeedsAFrameAndAsksForSupportSetsTheHandlerAndListsTheReports) {
  // With no browser open the registration fails before the server hears anything, not even the
  // support query.
  EXPECT_EQ(Register("Dialog Reports"), 0);
  EXPECT_TRUE(server_.messages.empty());
  ASSERT_EQ(Open(), 1);
  server_.reports = {{"Orders", "1^Dialogs^4^Orders"}};
  ASSERT_EQ(Register("Dialog Reports"), 1);
  EXPECT_EQ(server_.messages, (std::vector<int>{10, 14, 1}));
  EXPECT_NE(server_.cookie, 0u);
  // The names in the path give the place in the tree, without the numbers between them:
  // "1^Dialogs^4^Orders" lands at Dialogs/Orders.
  CBrowseNode* orders = At("Dialogs/Orders");
  ASSERT_NE(orders, nullptr);
  EXPECT_EQ(orders->GetSortGroup(), kGroupServerReport);
  EXPECT_TRUE(At("Dialogs")->Flags() & kNodeAutomatic);

  // A second registration of the name updates the record.
  server_.messages.clear();
  ASSERT_EQ(Register("Dialog Reports", "", 9), 1);
  ASSERT_EQ(ExternalServers().size(), 1u);
  EXPECT_EQ(ExternalServers()[0]->Data(), 9);
  // Unregistering with other server data keeps it.
  EXPECT_EQ(UnregisterReportServer("Dialog Reports", 5), 0);
  EXPECT_EQ(ExternalServers().size(), 1u);
  EXPECT_EQ(UnregisterReportServer("Dialog Reports", 9), 1);
  // Message 11 goes to a server that unregisters too, although the browser itself stays open.
  EXPECT_EQ(server_.messages.back(), KWBR_BROWSER_CLOSED);
  EXPECT_EQ(At("Dialogs"), nullptr) << "its nodes and their automatic folder go";
}

TEST_F(ServerTest, MenuTextsGivePopupsOrTheInvalidMenuMessage) {
  ASSERT_EQ(Open(), 1);
  // The first line is the title and the later ones are items. The empty line becomes a separator
  // with number 0 and uses up no id, so Run B follows Run A directly as 6601.
  ASSERT_EQ(Register("A", "Tools\nRun A\n\nRun B"), 1);
  ASSERT_EQ(popups_.size(), 1u);
  EXPECT_EQ(popups_[0].first, "Tools");
  // The items by their numbers, as the menu bar takes them.
  std::vector<std::pair<UINT, std::string>> items;
  for (const auto& [id, text] : popups_[0].second) items.emplace_back(NumberOf(id), text);
  EXPECT_EQ(items, (decltype(items){{6600, "Run A"}, {0, ""}, {6601, "Run B"}}));
  EXPECT_TRUE(ExternalServers()[0]->OwnsCommand(CommandIdOfNumber(6601)));
  EXPECT_FALSE(ExternalServers()[0]->OwnsCommand(CommandIdOfNumber(6602)));
  // The title is on the bar already: no second popup.
  ASSERT_EQ(Register("A2", "Tools\nOther"), 1);
  EXPECT_EQ(popups_.size(), 1u);
  // Neither text has a command straight after its title; in the second an empty line comes first,
  // and the command behind it does not count. Registration still succeeds, only the popup is
  // missing.
  for (const char* menu : {"Lonely", "Title\n\nCommand"}) {
    box_->Answer(IDOK);
    ASSERT_EQ(Register(menu, menu), 1);
    EXPECT_EQ(popups_.size(), 1u) << menu;
  }
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{"Invalid menu string 'Lonely' presented by server 'Lonely' ",
                                      "Invalid menu string 'Title\n\nCommand' presented by server "
                                      "'Title\n\nCommand' "}));
  // A first empty line adds nothing and says nothing.
  ASSERT_EQ(Register("Quiet", "\nCommand"), 1);
  EXPECT_EQ(box_->Calls().size(), 2u);
}

TEST_F(ServerTest, ListsPlaceRowsAndRemoveStaleNodesOnlyWhenAllowed) {
  ASSERT_EQ(Open(), 1);
  // The bad row costs one message and is skipped; the rows before and after it still get their
  // nodes.
  server_.reports = {{"One", "1^Served^4^One"}, {"Bad", "Served^4"}, {"Two", "1^Served^4^Two"}};
  box_->Answer(IDOK);
  ASSERT_EQ(Register("S"), 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Illegal path 'Served^4'"}));
  EXPECT_EQ(Children(At("Served")), (std::vector<std::string>{"One", "Two"}));

  // An empty list with message 9 (0) answered 8 keeps the nodes.
  server_.reports.clear();
  server_.answers[KWBR_QUERY_REPORT_SUPPORT] = KWBR_NOT_SUPPORTED;
  CExternalServer* s = ExternalServers()[0];
  s->RefreshReports(nullptr);
  EXPECT_EQ(Children(At("Served")), (std::vector<std::string>{"One", "Two"}));
  // Answered 0, they go (message 9 with each path first).
  server_.answers[KWBR_QUERY_REPORT_SUPPORT] = KWBR_OK;
  server_.paths.clear();
  server_.reports = {{"Two", "1^Served^4^Two"}};
  s->RefreshReports(nullptr);
  EXPECT_EQ(Children(At("Served")), (std::vector<std::string>{"Two"}));
  // Only One is asked about by path, since Two is in the new list. The general question carries 0
  // and so leaves no entry here.
  EXPECT_EQ(server_.paths, (std::vector<std::string>{"1^Served^4^One"}));
  // A list without a needed column is read as a refusal.
  server_.dropColumn = true;
  server_.reports = {{"Three", "1^Served^4^Three"}};
  s->RefreshReports(nullptr);
  // Refused as a whole: Three is not added, and Two stays although the list lacks it.
  EXPECT_EQ(Children(At("Served")), (std::vector<std::string>{"Two"}));
}

TEST_F(ServerTest, RunsRequestsAndCookies) {
  ASSERT_EQ(Open(), 1);
  server_.reports = {{"Orders", "1^Served^4^Orders"}};
  ASSERT_EQ(Register("S"), 1);
  CReportDef* def = At("Served/Orders")->GetReportDef();
  // Message 2 answered 6: message 6090.
  server_.answers[KWBR_EXECUTE_REPORT] = 6;
  box_->Answer(IDOK);
  // The run goes through the installed servers' host to message 2; when the server's RunReport
  // fails, the host returns table 0.
  EXPECT_EQ(def->Execute(0), 0u);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Report 'Orders' was not found."}));
  EXPECT_EQ(server_.paths.back(), "1^Served^4^Orders");

  // A served result's double-clicked cell goes to its server.
  server_.answers.erase(KWBR_EXECUTE_REPORT);
  // Message 2 is answered KWBR_OK again. The script writes no table for it, yet the run leaves a
  // result under the report's node.
  ASSERT_EQ(At("Served/Orders")->Execute(), 1);
  report::CReport* result = At("Served/Orders")->FirstChild()->GetReport();
  EXPECT_TRUE(NotifyCellDoubleClick(result, 1, 0));
  EXPECT_EQ(server_.messages.back(), KWBR_CELL_DOUBLE_CLICK);
  // The grid's double click reaches the server through the installed peer
  // host, with the result's own table, the row and the column.
  server_.messages.clear();
  pm::reportnav::frame::GridServers().serverCellEvent(result, result->RowSet()->Table(), 7, 2);
  ASSERT_EQ(server_.messages, (std::vector<int>{KWBR_CELL_DOUBLE_CLICK}));
  // The host passes on only the result, row and column and drops the table it is given, so this
  // handle was taken from the result itself.
  EXPECT_EQ(server_.cell[0], static_cast<LONG_PTR>(result->RowSet()->Table()));
  EXPECT_EQ(server_.cell[1], 7);
  EXPECT_EQ(server_.cell[2], 2);

  auto handler = reinterpret_cast<KWBRHANDLERPROC>(server_.handler);
  ASSERT_NE(handler, nullptr);
  // Request 1 re-lists; 2 stops the runs; others, and bad cookies, answer 3.
  server_.messages.clear();
  server_.reports.push_back({"New", "1^Served^4^New"});
  EXPECT_EQ(handler(KWBR_REFRESH_SERVER, server_.cookie, nullptr, nullptr, nullptr), KWBR_OK);
  // A refresh sends the list message alone, without a new support query or handler, and the new
  // node is there when the call returns.
  EXPECT_EQ(server_.messages, (std::vector<int>{1}));
  EXPECT_NE(At("Served/New"), nullptr);
  EXPECT_TRUE(At("Served/New")->CanExecute());
  EXPECT_EQ(handler(KWBR_SERVER_GONE, server_.cookie, nullptr, nullptr, nullptr), KWBR_OK);
  // The node stays in the tree; CanExecute reads the server's run flag, so one request turns off
  // the runs of all its reports.
  EXPECT_FALSE(At("Served/New")->CanExecute());
  EXPECT_EQ(handler(99, server_.cookie, nullptr, nullptr, nullptr), KWBR_FAILED);
  EXPECT_EQ(handler(KWBR_REFRESH_SERVER, 0, nullptr, nullptr, nullptr), KWBR_FAILED);
  EXPECT_EQ(handler(KWBR_REFRESH_SERVER, 12345, nullptr, nullptr, nullptr), KWBR_FAILED);
  // Copied because the next registration's message 14 overwrites the script's cookie.
  const DWORD stale = server_.cookie;
  ASSERT_EQ(UnregisterReportServer("S", 5), 1);
  EXPECT_EQ(handler(KWBR_REFRESH_SERVER, stale, nullptr, nullptr, nullptr), KWBR_FAILED);
  // Without a frame every request answers 3.
  server_.reports = {{"Orders", "1^Served^4^Orders"}};
  ASSERT_EQ(Register("S"), 1);
  const DWORD live = server_.cookie;
  Clear();
  EXPECT_EQ(handler(KWBR_REFRESH_SERVER, live, nullptr, nullptr, nullptr), KWBR_FAILED);
}

TEST_F(ServerTest, ServedNodesTellTheirServerAboutRenamesMovesAndDeletes) {
  ASSERT_EQ(Open(), 1);
  server_.reports = {{"Orders", "1^Served^4^Orders"}};
  ASSERT_EQ(Register("S"), 1);
  auto* node = static_cast<CExternalReportBrowseNode*>(At("Served/Orders"));
  DWORD flags = 0;
  // Rename answered 8: the old path stays and the script records the rename.
  server_.answers[KWBR_REPORT_INFO] = KWBR_NOT_SUPPORTED;
  // The hooks are called directly, not through the tree, so they change the node's report path but
  // not its displayed name.
  EXPECT_EQ(node->OnRename("Orders 2", flags), 1);
  EXPECT_EQ(flags, 0u);
  EXPECT_EQ(node->ReportPath(), "1^Served^4^Orders");
  server_.answers[KWBR_REPORT_INFO] = KWBR_OK;
  EXPECT_EQ(node->OnRename("Orders 2", flags), 1);
  EXPECT_EQ(flags, 1u);
  EXPECT_EQ(node->ReportPath(), "1^Served^4^Orders 2");
  EXPECT_EQ(node->OnMove(Folders().general, flags), 1);
  // The last name is "Orders", not "Orders 2": the new path is built from the node's own name,
  // which the direct OnRename call left alone.
  EXPECT_EQ(node->ReportPath(), "1^General^10^Orders");
  server_.answers[KWBR_QUERY_REPORT_SUPPORT] = KWBR_OK;
  EXPECT_TRUE(node->CanDelete());
  EXPECT_EQ(node->Delete(), 1);
}

TEST_F(ServerTest, ListedResultsShowUnderTheirReports) {
  ASSERT_EQ(Open(), 1);
  server_.withResults = true;
  server_.reports = {{"Orders", "1^Served^4^Orders"}, {"Plain", "1^Served^4^Plain"}};
  ASSERT_EQ(Register("S"), 1);
  // The two 15s ask for the column sort orders of Orders' result; Plain has no table to ask about.
  EXPECT_EQ(server_.messages, (std::vector<int>{10, 14, 1, 15, 15}));
  CBrowseNode* orders = At("Served/Orders");
  ASSERT_NE(orders->FirstChild(), nullptr);
  report::CReport* result = orders->FirstChild()->GetReport();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->GetRowCount(), 4u);
  EXPECT_TRUE(result->IsSortedBy(1, 2));  // descending
  EXPECT_EQ(result->GetColumnSort(0), 0);
  // The list's Selected Row cell, 2 for Orders, selects that single row in the result.
  EXPECT_EQ(result->GetSelectedCount(), 1);
  EXPECT_EQ(At("Served/Plain")->FirstChild(), nullptr) << "a null Results cell makes no result";
}

// The folder tree tells the server (message 18 with the report's path) when
// a result it listed goes.
TEST_F(ServerTest, ARemovedServedResultTellsItsServer) {
  ASSERT_EQ(Open(), 1);
  server_.withResults = true;
  server_.reports = {{"Orders", "1^Served^4^Orders"}};
  ASSERT_EQ(Register("S"), 1);
  CBrowseNode* output = At("Served/Orders")->FirstChild();
  ASSERT_NE(output, nullptr);
  server_.messages.clear();
  server_.paths.clear();
  // Removing the output node reaches the servers' folder host, which finds the server from the
  // definition and sends the base definition's path.
  output->Remove();
  EXPECT_EQ(server_.messages, std::vector<int>{KWBR_RESULT_CLOSED});
  EXPECT_EQ(server_.paths, std::vector<std::string>{"1^Served^4^Orders"});
  EXPECT_EQ(At("Served/Orders")->FirstChild(), nullptr);
}

}  // namespace
}  // namespace folders_test
