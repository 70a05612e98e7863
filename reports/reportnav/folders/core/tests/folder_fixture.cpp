/*
 * Runs the folder tree without a repository or a window. Plain functions answer the repository
 * calls from the one record that Repo returns, and a recording frame answers report runs with
 * made-up results. SetUp installs these and TearDown takes them out again. A test fills Repo after
 * SetUp and before Open, because opening builds the tree from it; afterwards At and Children read
 * the tree back by name.
 */
#include "reports/reportnav/folders/core/tests/folder_fixture.h"

#include <algorithm>

#include "reports/reportnav/folders/core/table_cells.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace folders_test {

// The repository calls are plain function pointers and cannot carry a fixture, so a single static
// record is where they and the tests meet.
RepositoryDouble& Repo() {
  static RepositoryDouble record;
  return record;
}

namespace {

LONG_PTR Login(LONG_PTR, KWBRSESSIONPROC, KWBRSESSION*) { return 1; }
std::string ObjectName(LONG_PTR) { return Repo().objectName; }
HRTM QueryList(LONG_PTR) { return Repo().queryList; }
HRTM QueryExecute(LONG_PTR, const char* name, const char* argument, KWQUERYPARAMPROC, int) {
  RepositoryDouble& r = Repo();
  r.calls.push_back(std::string(name != nullptr ? name : "") +
                    (argument != nullptr ? std::string(" ") + argument : std::string()));
  const std::string query = name != nullptr ? name : "";
  // A query listed in noRows answers 0 without raising messages, while a 0 from elsewhere raises
  // it. NextSerial hands that count out, so comparing it before and after a query tells an empty
  // answer from a failed one.
  if (std::find(r.noRows.begin(), r.noRows.end(), query) != r.noRows.end()) return 0;
  const HRTM table = r.execute ? r.execute(query, argument != nullptr ? argument : "") : 0;
  if (table == 0) ++r.messages;
  return table;
}
LONG NextSerial() { return Repo().messages; }
// These numbers are the ones in headings such as "#2Lib A" or "#38Area". Decode must stay the
// exact reverse, and 0 stands for an unknown name.
WORD Encode(LONG_PTR, const char*, const char* name) {
  const std::string n = name;
  if (n == "Library") return 2;
  if (n == "Diagram") return 5;
  if (n == "Subject Area") return 38;
  return 0;
}
std::string Decode(LONG_PTR, const char*, WORD id) {
  switch (id) {
    case 2:
      return "Library";
    case 5:
      return "Diagram";
    case 38:
      return "Subject Area";
    default:
      return "";
  }
}
int Session(KWBRSESSION* record) {
  if (record != nullptr) record->session = Repo().session;
  return 1;
}

std::vector<std::string> ParameterRows(HRTM table) {
  std::vector<std::string> rows;
  const int name = CellColumn(table, "Parameter Name");
  const int value = CellColumn(table, "Parameter Value");
  // A node without parameters has table 0. The handle is tested before the row count is asked for,
  // and the list stays empty. Otherwise a row reads like "%Diagram_Id=v1".
  for (DWORD i = 0; table != 0 && i < rtm_get_nrows(table); ++i) {
    const HRTMROW row = rtm_nth_row(table, i);
    rows.push_back(CellText(table, row, name) + "=" + CellText(table, row, value));
  }
  return rows;
}

}  // namespace

int RecordingFrame::executeReport(CBrowseNode* node) {
  record_.calls.push_back("execute " + node->Path());
  // The parameters are noted as text during the run, because the node may lose its table
  // afterwards, as it does when a row is dropped on a report.
  record_.runParameters.push_back(ParameterRows(node->GetParameterTable()));
  const HRTM parameters =
      node->GetParameterTable() != 0 ? rtm_append(0, node->GetParameterTable()) : 0;
  // Appending to handle 0 gives the result a table of its own, so runTable can serve several runs.
  const HRTM table = record_.runTable != 0 ? rtm_append(0, record_.runTable) : NumberedRows(3);
  AttachRunResult(node, table, parameters, std::string());
  return 1;
}

bool RecordingDeletion::deleteReportDialog(CBrowseNode* node) {
  record_.calls.push_back("delete dialog " + node->GetName());
  return record_.deleteDialogOk;
}

void FolderTest::SetUp() {
  pm::resulttable::ResetForTests();
  CMessage::DeleteAll();
  DeleteAllReportDefs();
  ResetBrowserStateForTests();
  Repo() = RepositoryDouble();
  // The default is a table with its columns but no rows, so a test that sets nothing opens on a
  // tree without reports.
  Repo().queryList = QueryTable({});
  FlatRepositoryCalls calls;
  calls.login = &Login;
  calls.objectName = &ObjectName;
  calls.queryList = &QueryList;
  calls.queryExecute = &QueryExecute;
  calls.nextMessageSerial = &NextSerial;
  calls.encode = &Encode;
  calls.decode = &Decode;
  SetFlatRepositoryCalls(calls);

  // The frame opens on the built folder tree; the results go at reset.
  struct TreeFrame final : NoBrowserFrame {
    bool openFrame(HWND) override {
      BuildFolderTree();
      return true;
    }
  };
  struct Results final : NoBrowserResults {
    void deleteResults() override { report::DeleteAllReports(); }
  };
  // Only the addresses are handed on and used after SetUp has returned, so these two must be
  // static. They hold no state that could pass from one test to the next.
  static TreeFrame frameHost;
  static Results results;
  SetBrowserFrameHost(&frameHost);
  SetBrowserResultsHost(&results);
  InstallFolderParts();

  SetFolderFrameHost(&frameHost_);
  SetDeleteReportHost(&deletion_);

  dataFolder_ = pm::test::TempDir() / "data";
  // An archive or script left by an earlier test would be replayed at the next Open, so the folder
  // starts empty.
  std::filesystem::remove_all(dataFolder_);
  std::filesystem::create_directories(dataFolder_);
}

void FolderTest::TearDown() {
  // This comes first, while the hosts are still installed, because the reports are deleted through
  // the results host.
  ResetBrowser();
  // The folder hosts are members of the fixture, so their addresses must be withdrawn before it is
  // destroyed.
  ResetFolderHosts();
  CMessage::DeleteAll();
  DeleteAllReportDefs();
  ResetBrowserPartHosts();
  InstallFolderParts();
  SetFlatRepositoryCalls({});
  ResetBrowserStateForTests();
  pm::resulttable::ResetForTests();
}

int FolderTest::Open(DWORD flags, LONG_PTR session) {
  // The session callback receives nothing but the record to fill, so the number has to travel
  // through Repo.
  Repo().session = session;
  return OpenBrowser(nullptr, &Session, nullptr, nullptr, 0, flags, dataFolder_.string().c_str());
}

// Ends the session but leaves the data folder and Repo as they are, so another Open behaves like
// the next program start.
void FolderTest::Clear() { ResetBrowser(); }

HRTM FolderTest::QueryTable(const std::vector<std::pair<std::string, std::string>>& rows) {
  const HRTM table = rtm_create("Queries", 8, 5);
  rtm_col_add(table, RTM_COL_STRING, "Name");
  rtm_col_add(table, RTM_COL_STRING, "Text");
  rtm_col_add(table, RTM_COL_STRING, "Description");
  rtm_col_add(table, RTM_COL_STRING, "Author");
  rtm_col_add(table, RTM_COL_LONG, "IsSystem");
  // Rows set only columns 0, 1 and 3; this makes Description and IsSystem null in them. The 5 must
  // follow the number of columns added above.
  for (int c = 0; c < 5; ++c) rtm_col_init_null(table, c);
  for (const auto& [name, author] : rows) {
    const HRTMROW row = rtm_row_add(table);
    rtm_row_set(table, row, 0, RtmValue::Text(name.c_str()));
    rtm_row_set(table, row, 1, RtmValue::Text("select 1"));
    rtm_row_set(table, row, 3, RtmValue::Text(author.c_str()));
  }
  return table;
}

HRTM NumberedRows(int rows) {
  const HRTM table = rtm_create("Result", 8, 2);
  rtm_col_add(table, RTM_COL_LONG, "N");
  rtm_col_add(table, RTM_COL_STRING, "T");
  for (int i = 0; i < rows; ++i) {
    const HRTMROW row = rtm_row_add(table);
    rtm_row_set(table, row, 0, RtmValue::Number(i + 1));
    const std::string text = "row " + std::to_string(i + 1);
    rtm_row_set(table, row, 1, RtmValue::Text(text.c_str()));
  }
  return table;
}

std::vector<std::string> FolderTest::Children(CBrowseNode* node) {
  std::vector<std::string> names;
  for (CBrowseNode* c = node != nullptr ? node->FirstChild() : nullptr; c != nullptr;
       c = c->NextSibling())
    names.push_back(c->GetName());
  return names;
}

// Walks down from the display root, one name per step, and gives null as soon as a name is not
// found.
CBrowseNode* FolderTest::At(const std::string& names) {
  CBrowseNode* node = Folders().display;
  size_t at = 0;
  while (node != nullptr && at <= names.size()) {
    size_t end = names.find('/', at);
    if (end == std::string::npos) end = names.size();
    node = node->FindChild(names.substr(at, end - at));
    // Steps over the slash. For "General/Other/Costs", 19 characters long, the names start at 0, 8
    // and 14; then the position is 20 and the loop ends. A trailing slash would cause one more
    // search, for an empty name.
    at = end + 1;
  }
  return node;
}

std::filesystem::path FolderTest::DataFile(const std::string& extension) const {
  std::string name;
  BuildDataFileName(name, nullptr, extension.c_str());
  return dataFolder_ / name;
}

HRTM ListTable(const std::vector<std::pair<std::string, LONG>>& rows) {
  const HRTM table = rtm_create("List", 8, 2);
  rtm_col_add(table, RTM_COL_STRING, "Name");
  rtm_col_add(table, RTM_COL_LONG, "Id");
  for (const auto& [name, id] : rows) {
    const HRTMROW row = rtm_row_add(table);
    rtm_row_set(table, row, 0, RtmValue::Text(name.c_str()));
    rtm_row_set(table, row, 1, RtmValue::Number(id));
  }
  return table;
}

}  // namespace folders_test
