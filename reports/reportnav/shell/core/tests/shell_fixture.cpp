/*
 * Gives each shell test a fresh browser whose repository and parts are doubles. SetUp clears the
 * global tables, messages and browser state, then installs the flat calls below and one
 * RecordingParts object as five hosts. The flat calls share a single RepositoryRecord: a test
 * scripts answers in it beforehand and reads back what was asked. Part calls go to a separate log,
 * so order can be checked within either log but not between them. TearDown detaches the doubles
 * before clearing the state again.
 */
#include "reports/reportnav/shell/core/tests/shell_fixture.h"

namespace reportnav_test {

RepositoryRecord& Repo() {
  static RepositoryRecord record;
  return record;
}

namespace {

LONG_PTR Login(LONG_PTR, KWBRSESSIONPROC, KWBRSESSION* record) {
  Repo().calls.push_back(std::string("QNLogin ") +
                         (record && record->connection ? record->connection : ""));
  return Repo().loginAnswer;
}
int Logout(LONG_PTR) {
  Repo().calls.push_back("QNLogout");
  return 0;
}
std::string ObjectName(LONG_PTR session) {
  Repo().calls.push_back("QNObjectName " + std::to_string(session));
  return Repo().objectName;
}
HRTM QueryList(LONG_PTR) {
  Repo().calls.push_back("QNQueryList");
  return Repo().queryList;
}
HRTM QueryExecute(LONG_PTR, const char* name, const char* argument, KWQUERYPARAMPROC callback,
                  int fetch) {
  RepositoryRecord& r = Repo();
  r.calls.push_back(std::string("QNQueryExecute ") + (name ? name : ""));
  // A null and an empty argument both end up as an empty lastArgument; argumentNull is what tells
  // them apart.
  r.lastName = name ? name : "";
  r.argumentNull = argument == nullptr;
  r.lastArgument = argument ? argument : "";
  r.lastCallback = callback;
  r.lastFetch = fetch;
  return r.executeAnswer;
}
HRTM QueryExecuteText(LONG_PTR, const char* title, const char* text, KWQUERYPARAMPROC callback) {
  RepositoryRecord& r = Repo();
  r.calls.push_back(std::string("QNQueryExecuteText ") + (title ? title : ""));
  r.lastText = text ? text : "";
  r.lastCallback = callback;
  // With this switch on, executeAnswer is ignored and the result comes from the current
  // connection.
  if (r.textThroughConnection) return RunQueryTextOnCurrentConnection(title, text);
  return r.executeAnswer;
}
LONG NextSerial() { return Repo().serial; }
std::string MessageText(LONG serial) { return "repository message " + std::to_string(serial); }
int ServerCall(LONG_PTR, const char* name, HRTM) {
  RepositoryRecord& r = Repo();
  r.calls.push_back(std::string("QNServerCall ") + (name ? name : ""));
  // Only the number of scripted messages counts here. With serial at 1 and two messages, a failing
  // call moves it to 3, and MessageText builds its text from whichever serial it is asked for.
  if (r.serverAnswer == 0) r.serial += static_cast<LONG>(r.repositoryMessages.size());
  return r.serverAnswer;
}
WORD Encode(LONG_PTR, const char*, const char* name) {
  return std::string(name) == "Data Object" ? 42 : 0;
}
std::string Decode(LONG_PTR, const char*, WORD id) { return id == 42 ? "Data Object" : ""; }

}  // namespace

bool RecordingParts::openFrame(HWND) {
  // Logged before answering, so a refused opening still shows up in the log.
  step_("openFrame");
  return frameOpens_;
}

void RecordingParts::saveArchive(const std::string& path) {
  // Only the file name is logged, which keeps the varying temporary folder out of the expected
  // text.
  step_("saveArchive " + std::filesystem::path(path).filename().string());
}

void RecordingParts::saveFolderScript(const std::string& path) {
  step_("saveFolderScript " + std::filesystem::path(path).filename().string());
}

void ShellTest::SetUp() {
  pm::resulttable::ResetForTests();
  CMessage::DeleteAll();
  DeleteAllReportDefs();
  ResetBrowserStateForTests();
  Repo() = RepositoryRecord();
  FlatRepositoryCalls calls;
  calls.login = &Login;
  calls.logout = &Logout;
  calls.objectName = &ObjectName;
  calls.queryList = &QueryList;
  calls.queryExecute = &QueryExecute;
  calls.queryExecuteText = &QueryExecuteText;
  calls.nextMessageSerial = &NextSerial;
  calls.messageText = &MessageText;
  calls.serverCall = &ServerCall;
  calls.encode = &Encode;
  calls.decode = &Decode;
  SetFlatRepositoryCalls(calls);

  auto step = [this](const std::string& name) {
    // The name is logged before the check runs, so onStep_ finds the current step at the end of
    // the log.
    partLog_.push_back(name);
    if (onStep_) onStep_(name);
  };
  // RecordingParts keeps a reference to frameOpens_, so a test can still change it after SetUp.
  parts_ = std::make_unique<RecordingParts>(step, frameOpens_);
  SetBrowserFrameHost(parts_.get());
  SetBrowserResultsHost(parts_.get());
  SetBrowserFoldersHost(parts_.get());
  SetReportServersHost(parts_.get());
  SetExportTargetsHost(parts_.get());

  dataFolder_ = pm::test::TempDir() / "data";
  std::filesystem::create_directories(dataFolder_);
  BrowserApp().SetDataFolder(dataFolder_.string());
}

void ShellTest::TearDown() {
  // Cleared first because a check may refer to locals of the test body, which are gone by now.
  onStep_ = nullptr;
  CMessage::DeleteAll();
  DeleteAllReportDefs();
  // The hosts hold a raw pointer to parts_, so they are detached before it is destroyed.
  ResetBrowserPartHosts();
  parts_.reset();
  SetFlatRepositoryCalls({});
  ResetBrowserStateForTests();
  pm::resulttable::ResetForTests();
}

HRTM ShellTest::MakeQueryTable() {
  const HRTM table = rtm_create("Queries", 8, 5);
  rtm_col_add(table, RTM_COL_STRING, "Name");
  rtm_col_add(table, RTM_COL_STRING, "Text");
  rtm_col_add(table, RTM_COL_STRING, "Description");
  rtm_col_add(table, RTM_COL_STRING, "Author");
  rtm_col_add(table, RTM_COL_LONG, "IsSystem");
  // AddQuery leaves Description unset, and Author too when authorNull is true, so those cells rely
  // on this initial null.
  for (int c = 0; c < 5; ++c) rtm_col_init_null(table, c);
  return table;
}

HRTMROW ShellTest::AddQuery(HRTM table, const char* name, const char* text, const char* author,
                            LONG isSystem, bool authorNull) {
  const HRTMROW row = rtm_row_add(table);
  rtm_row_set(table, row, 0, RtmValue::Text(name));
  rtm_row_set(table, row, 1, RtmValue::Text(text));
  if (!authorNull) rtm_row_set(table, row, 3, RtmValue::Text(author));
  rtm_row_set(table, row, 4, RtmValue::Number(isSystem));
  return row;
}

HRTM ShellTest::MakeViewTable(const char* name, const char* baseQuery) {
  const HRTM table = rtm_create("View", 1, 5);
  // The order fixes the indexes used below; Author is column 2 here but column 3 in the query
  // table.
  const char* columns[] = {"Name", "Base Query", "Author", "Description", "Parameter List"};
  for (const char* c : columns) rtm_col_add(table, RTM_COL_STRING, c);
  const HRTMROW row = rtm_row_add(table);
  rtm_row_set(table, row, 0, RtmValue::Text(name));
  rtm_row_set(table, row, 1, RtmValue::Text(baseQuery));
  rtm_row_set(table, row, 2, RtmValue::Text("Me"));
  rtm_row_set(table, row, 3, RtmValue::Text("Saved view"));
  rtm_row_set(table, row, 4, RtmValue::Text("%Id=3"));
  return table;
}

}  // namespace reportnav_test
