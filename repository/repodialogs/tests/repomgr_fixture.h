/*
 * A test fills a ServerState, runs the manager and then reads back what happened from the same
 * object. The factory installed in SetUp builds a FakeServer over that shared state for each
 * server requested, so results outlive the server that wrote them. Inputs and effects sit side by
 * side: the return codes and flags decide an answer, while successful actions change the
 * repositories, the current name and the connection. Run needs SetUp's factory in place, and
 * TearDown puts the former one back.
 */
#pragma once
// What the repository manager's tests share: a server of the test's own
// (install type, databases, repositories, what each action answers), which
// records the actions asked of it, a host whose change of the current
// repository can be refused, and a run of the manager driven by the test.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "repository/repodialogs/repository_manager.h"
#include "repository/repodialogs/tests/connect_fixture.h"

namespace repomgr_test {

using connect_test::Choose;
using connect_test::Click;
using connect_test::Control;
using connect_test::Enabled;

// Fields may be set before Run or from inside its callback, since the fake looks at them at the
// time of each call.
struct ServerState {
  DWORD installType = 0;
  std::string current, previous;
  LONG previousBuild = 500;
  int kind = 7;                                                // SQLite
  std::string defaultDatabase;                                 // of the connection (Informix)
  std::vector<std::pair<std::string, std::string>> databases;  // name, "<n> MB"
  // False makes AutoResize answer no table at all; true with an empty `growing` gives a table
  // whose rows all hold 0.
  bool autoResizeTable = false;
  std::vector<std::string> growing;
  // Handle 0 is kept for "not found", so an entry here needs a nonzero handle, and a different one
  // from its neighbours.
  std::map<std::string, DWORD> repositories;  // database -> handle
  LONG sessions = 0;
  // 0 is success here; any other code is returned as it is and leaves the state alone, except for
  // a failed create with `leavesEntry`.
  TVRRC updateRc = 0, createRc = 0, deleteRc = 0;
  // A failed create leaves its control entry (a repository listed as
  // current); the connection answers; what a new connect answers.
  bool leavesEntry = false;
  bool alive = true;
  TVRRC reconnectRc = 0;
  // Oracle.
  bool rolesTable = true;
  std::vector<std::string> roles;
  std::string owner = "OWNER", user = "OWNER", indexTablespace;
  bool databaseOwner = true;
  // What the dialog asked, in order.
  std::vector<std::string> calls;
  // Counts the reads of the database table, which do not appear in `calls`.
  int fetches = 0;
};

// Owns the two tables it keeps handles for; tables made by RunCommand are new at each call and no
// handle to them is kept.
class FakeServer : public CQNRepositoryServer {
 public:
  explicit FakeServer(std::shared_ptr<ServerState> s) : s_(std::move(s)) {}
  ~FakeServer() override {
    for (HRTM t : {databases_, autoResize_})
      if (t != 0) rtm_delete(t);
  }
  DWORD InstallType() override { return s_->installType; }
  std::string CurrentDatabase() override { return s_->current; }
  std::string PreviousDatabase() override { return s_->previous; }
  LONG PreviousBuild() override { return s_->previousBuild; }
  void Refresh() override { s_->calls.push_back("Refresh"); }
  // Rebuilt from the state at each call, so a test can change the databases between two reads. The
  // former table is deleted first: a handle from an earlier call is dead after the next one.
  HRTM Databases() override {
    ++s_->fetches;
    if (databases_ != 0) rtm_delete(databases_);
    databases_ = rtm_create("Databases", 10, 2);
    rtm_col_add(databases_, RTM_COL_STRING, "name");
    // The column's name depends on the kind, so a reader that looks it up by name has to choose
    // the same way.
    rtm_col_add(databases_, RTM_COL_STRING, s_->kind == 179 ? "size" : "db_size");
    for (const auto& [name, size] : s_->databases) {
      const HRTMROW row = rtm_row_add(databases_);
      rtm_row_set(databases_, row, 0, RtmValue::Text(name.c_str()));
      rtm_row_set(databases_, row, 1, RtmValue::Text(size.c_str()));
    }
    return databases_;
  }
  HRTM AutoResize() override {
    if (autoResize_ != 0) rtm_delete(autoResize_);
    // Cleared before the early return below; otherwise the destructor would delete the same table
    // a second time.
    autoResize_ = 0;
    if (!s_->autoResizeTable) return 0;
    autoResize_ = rtm_create("Growth", 10, 2);
    rtm_col_add(autoResize_, RTM_COL_STRING, "name");
    rtm_col_add(autoResize_, RTM_COL_LONG, "autoextend");
    for (const auto& [name, size] : s_->databases) {
      const HRTMROW row = rtm_row_add(autoResize_);
      // Blanks surround the name here but not in Databases(): "Sales" arrives as " Sales ", so
      // matching the two tables requires trimming.
      const std::string padded = " " + name + " ";
      rtm_row_set(autoResize_, row, 0, RtmValue::Text(padded.c_str()));
      const bool grows =
          std::find(s_->growing.begin(), s_->growing.end(), name) != s_->growing.end();
      rtm_row_set(autoResize_, row, 1, RtmValue::Number(grows ? 1 : 0));
    }
    return autoResize_;
  }
  int DbmsKind() override { return s_->kind; }
  std::string DatabaseLabel() override { return s_->kind == 174 ? "Tablespace" : "Database"; }
  std::string SizeLabel() override { return "Size"; }
  std::string DefaultDatabase() override { return s_->defaultDatabase; }
  std::string MasterDatabase() override { return "master"; }
  // Every command is recorded, also those answered with 0. Command 7 on "Sales" is logged as
  // "Command 7 Sales"; an empty name leaves the blank at the end.
  HRTM RunCommand(int command, const std::string& name) override {
    s_->calls.push_back("Command " + std::to_string(command) + " " + name);
    if (command == 7) {
      HRTM t = rtm_create("Sessions", 1, 1);
      rtm_col_add(t, RTM_COL_LONG, "num_sessions");
      rtm_row_set(t, rtm_row_add(t), 0, RtmValue::Number(s_->sessions));
      return t;
    }
    // No roles table falls through to 0, whereas a table without roles is a valid handle with no
    // rows.
    if (command == 13 && s_->rolesTable) {
      HRTM t = rtm_create("Roles", 10, 1);
      rtm_col_add(t, RTM_COL_STRING, "ROLE");
      for (const std::string& role : s_->roles)
        rtm_row_set(t, rtm_row_add(t), 0, RtmValue::Text(role.c_str()));
      return t;
    }
    return 0;
  }
  bool IsDatabaseOwner() override { return s_->databaseOwner; }
  bool IsConnectionAlive() override { return s_->alive; }
  TVRRC Reconnect() override {
    s_->calls.push_back("Reconnect");
    if (s_->reconnectRc == 0) s_->alive = true;
    return s_->reconnectRc;
  }
  void RefreshRepositoryList() override { s_->calls.push_back("RefreshList"); }
  DWORD FindRepository(const std::string& name) override {
    auto it = s_->repositories.find(name);
    return it != s_->repositories.end() ? it->second : 0;
  }
  // Takes the first match in name order and gives an empty name for an unknown handle.
  std::string RepositoryName(DWORD repository) override {
    for (const auto& [name, handle] : s_->repositories)
      if (handle == repository) return name;
    return {};
  }
  // The call is logged with the whole argument, but on success the key ends before the first
  // semicolon: "Sales;x" is stored as "Sales". Without a semicolon the full name is kept.
  TVRRC Create(const std::string& name, DWORD* repository, BYTE*) override {
    s_->calls.push_back("Create " + name);
    if (s_->createRc == 0) {
      s_->repositories[name.substr(0, name.find(';'))] = 0x5001;
      *repository = 0x5001;
    } else if (s_->leavesEntry) {
      // The failed create still returns its error and does not write `*repository`; only the state
      // shows the entry.
      s_->repositories[name] = 0x5002;
      s_->current = name;
    }
    return s_->createRc;
  }
  TVRRC Update(DWORD repository, BYTE*) override {
    s_->calls.push_back("Update " + RepositoryName(repository));
    return s_->updateRc;
  }
  TVRRC Delete(DWORD repository) override {
    s_->calls.push_back("Delete " + RepositoryName(repository));
    if (s_->deleteRc == 0) {
      // Compared before the erase, because RepositoryName finds the name through the entry about
      // to go.
      if (RepositoryName(repository) == s_->current) s_->current.clear();
      s_->repositories.erase(RepositoryName(repository));
    }
    return s_->deleteRc;
  }
  // Only recorded: the entry stays in `repositories`.
  void CloseAndDrop(DWORD) override { s_->calls.push_back("CloseAndDrop"); }
  TVRRC ConvertTo40(bool, bool) override {
    s_->calls.push_back("Convert");
    return 0;
  }
  TVRRC RemoveObsoleteTables(const char* master) override {
    // A null master is logged as "(none)", as a string cannot be built from a null pointer.
    s_->calls.push_back(std::string("RemoveOld ") + (master != nullptr ? master : "(none)"));
    return 0;
  }
  std::string Owner(DWORD) override { return s_->owner; }
  std::string LoggedUser(DWORD) override { return s_->user; }
  std::string IndexTablespace(DWORD) override { return s_->indexTablespace; }
  void SetRoleName(DWORD, const std::string& role) override { s_->calls.push_back("Role " + role); }
  bool MetadataFileExists(int) override { return false; }

 private:
  std::shared_ptr<ServerState> s_;
  HRTM databases_ = 0;
  HRTM autoResize_ = 0;
};

// The host: records its changes of the current repository and refuses
// them while `refuse` is set.
class ManagerApp : public repodialogs_test::CTestHostApp {
 public:
  TVRRC SetCurrentRepository(DWORD repository, DWORD sessionId) override {
    // Recorded before the refusal, so `changes` also holds the attempts that failed and left the
    // current repository as it was.
    changes.push_back(repository);
    if (refuse) return 20;
    m_hCurrentRepository = repository;
    (void)sessionId;
    return 0;
  }
  std::vector<DWORD> changes;
  bool refuse = false;
};

class RepositoryManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state = std::make_shared<ServerState>();
    // The factory holds its own copy of the pointer: change the fields of `state`, since a new
    // object assigned to it would not reach the servers.
    previousFactory = pm::repodialogs::SetRepositoryServerFactory(
        [s = state] { return std::make_unique<FakeServer>(s); });
  }
  void TearDown() override {
    pm::repodialogs::SetRepositoryServerFactory(previousFactory);
    // The driver set by Run refers to that call's locals, so it must not stay installed.
    pm::platform::ui::SetDialogDriver(nullptr);
    // front() is evaluated only when the expectation fails, that is, when there is an error to
    // show.
    EXPECT_TRUE(box->Errors().empty()) << box->Errors().front();
    pm::repodialogs::ResetBaseApp();
    CMessage::ClearEventLog();
  }
  // Runs the manager through the entry with `drive` once it is up; what
  // the entry answered.
  TVRRC Run(const std::function<void(CQNRepositoryMgrDlg&)>& drive) {
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      auto* dialog = dynamic_cast<CQNRepositoryMgrDlg*>(CWnd::FromWidget(&q));
      ASSERT_NE(dialog, nullptr);
      drive(*dialog);
      // Ends the modal loop if `drive` left the dialog open; one that it closed keeps its own
      // result.
      if (q.isVisible()) dialog->EndDialog(IDCANCEL);
    });
    return pm::repodialogs::RunRepositoryManager(nullptr, 1);
  }
  // The texts of the boxes shown so far.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& call : box->Calls()) texts.push_back(call.text);
    return texts;
  }
  static std::string Status(CDialog& d) { return d.GetDlgItemText(30031); }

  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  ManagerApp app;
  std::shared_ptr<ServerState> state;
  pm::repodialogs::RepositoryServerFactory previousFactory;
};

}  // namespace repomgr_test
