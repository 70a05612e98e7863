/*
 * Builds one repository template per backend on first use, then gives every test its own copy of
 * it, so what a test changes never reaches the next one. LibrariesTest::SetUp copies the template,
 * connects, makes that connection the current server, opens the repository and hands it to the
 * host application; TearDown undoes this in the opposite direction. The connection, the repository
 * and the class factory are shared with the tested code through static CQNObject state, so they
 * must be set before a test body runs and cleared before the members behind them go.
 */
#pragma once
// What the library and session tests share: a real repository per test on
// SQLite (a copied file) and PostgreSQL (a database made from a template in
// the binary's private cluster), made by the shipped scripts with the
// login's user as owner, opened with a session and made current in the
// test host; a scripted message box and helpers that drive the dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/services.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/message.h"
#include "repository/repocore/object_list.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repodialogs/tests/connect_fixture.h"
#include "repository/repodialogs/tests/test_host.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace libraries_test {

using pm::dbtest::Backend;
using repocore_test::TestRepository;
using repodialogs_test::CTestHostApp;

// Template() runs these in this order and stops at the first that fails.
constexpr const char* kScripts[] = {"QuillonSchema",     "QuillonMetaData", "QuillonStoredProc1",
                                    "QuillonStoredProc", "QuillonSecurity", "QuillonLibrary",
                                    "QuillonUnits"};
// The id of the repository's own row in qnObject. Tests add their objects from 100 upwards, clear
// of it.
constexpr DWORD kRepositoryId = 1;

// Ends the transaction either way, so a failed statement leaves nothing pending: PostgreSQL
// refuses further statements in a failed transaction until it is rolled back.
inline bool RunSql(CQNServerProc* proc, const std::string& sql) {
  const TVRRC rc = proc->ExecuteCommand(sql.c_str(), 0, 0);
  proc->FlushResults();
  if (rc == kTvrOk) {
    proc->Commit();
  } else {
    proc->Rollback();
  }
  return rc == kTvrOk;
}

// The repository of each backend, made at its first test: the master row,
// the tables and procedures, the login's user (the owner) and the
// repository's own object. Null (the reason in *why) when it cannot be made.
inline const pm::dbtest::FreshDatabase* Template(Backend backend, std::string* why) {
  // Map nodes do not move, so the pointer returned for one backend stays valid when the other is
  // added. Failures are kept too: later tests get the same reason at once instead of repeating a
  // slow setup.
  static std::map<Backend, pm::dbtest::FreshDatabase> made;
  static std::map<Backend, std::string> failed;
  if (auto it = made.find(backend); it != made.end()) return &it->second;
  if (auto it = failed.find(backend); it != failed.end()) {
    *why = it->second;
    return nullptr;
  }
  pm::dbtest::FreshDatabase db;
  auto fail = [&](const std::string& reason) -> const pm::dbtest::FreshDatabase* {
    failed[backend] = *why = reason;
    return nullptr;
  };
  if (!pm::dbtest::MakeFreshDatabase(backend, &db, why)) return fail(*why);
  if (backend == Backend::kSQLite) {
    // The file outlives each test's own folder.
    static const std::filesystem::path file =
        std::filesystem::path("/tmp") /
        ("repodialogs-libraries-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    // Registered after the static path is constructed, so it runs before that path is destroyed.
    std::atexit([] { std::filesystem::remove(file); });
    db.dataSource = file.string();
  }
  std::unique_ptr<CQNServerProc> proc = repocore_test::ConnectBackend(backend, db);
  if (proc == nullptr) return fail("no connection");
  // The static calls below take no connection argument; they need this one to be current. It is
  // cleared again before the local proc is destroyed.
  CQNObject::m_CurrentServer = proc.get();
  bool ok = RunSql(proc.get(),
                   "CREATE TABLE qnMaster (RepositoryName VARCHAR(128), SchemaName VARCHAR(128), "
                   "Version INTEGER, Generation INTEGER, ClientBuild INTEGER)") &&
            RunSql(proc.get(), "INSERT INTO qnMaster VALUES ('Rep', 'rep', 400, 4415, 1207)");
  // qnMaster is created before the schema is opened, so it stays in the default schema, the
  // "public" that Master() names, while the scripts fill Rep.
  if (ok && backend == Backend::kPostgreSQL)
    ok = RunSql(proc.get(), "CREATE SCHEMA Rep") && proc->OpenDatabase("Rep") == 0;
  for (const char* script : kScripts) ok = ok && CQNObject::ServerExecuteBatchFile(script) == 0;
  // Login 70 becomes the repository's owner: at this point qnUser holds only what the setup put
  // there, so the update needs no WHERE.
  LONG zero = 0, login = 70, user = 0;
  char typed[] = "owner";
  ok = ok &&
       CQNObject::ServerCall("qn_User_New", nullptr, 4, pm::repocore::kParamInteger,
                             static_cast<void*>(&zero), 4, pm::repocore::kParamInteger,
                             static_cast<void*>(&login), 4, 0x2, static_cast<void*>(typed), 5,
                             pm::repocore::kParamInteger | pm::repocore::kParamOutput,
                             static_cast<void*>(&user), 4) == 0 &&
       RunSql(proc.get(), "UPDATE qnUser SET IsDBO = 1") &&
       RunSql(proc.get(), "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, Version) VALUES (" +
                              std::to_string(kRepositoryId) + ", 1, 'Rep', 1)");
  // Closed on failure as well. PostgreSQL will not copy a template database while a session is
  // connected to it.
  proc->Close();
  CQNObject::m_CurrentServer = nullptr;
  if (!ok) return fail("the repository could not be made");
  return &(made[backend] = db);
}

// A skip or fatal failure in SetUp returns from that function only, so a derived SetUp must check
// IsSkipped() and HasFatalFailure() before it uses the repository.
class LibrariesTest : public repocore_test::RepoCoreTest,
                      public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    // The scripts and the query catalogue as shipped beside the library.
    QNSetAppInstance(pm::platform::GetOrCreateModule("repoobjects"));
    CQNObject::SetCurrentClassFactory(&factory_);
    std::string why;
    const pm::dbtest::FreshDatabase* source = Template(GetParam(), &why);
    if (source == nullptr) {
      // Only a PostgreSQL cluster that is not running skips the test. A template that fails on a
      // running cluster, or on SQLite, is a failure.
      if (GetParam() == Backend::kPostgreSQL && !pm::dbtest::ClusterRunning()) GTEST_SKIP() << why;
      FAIL() << why;
    }
    ASSERT_TRUE(pm::dbtest::MakeDatabaseFrom(GetParam(), *source, &db_, &why)) << why;
    proc_ = repocore_test::ConnectBackend(GetParam(), db_);
    ASSERT_NE(proc_, nullptr);
    CQNObject::m_CurrentServer = proc_.get();
    if (GetParam() == Backend::kPostgreSQL) {
      ASSERT_EQ(proc_->OpenDatabase("Rep"), 0);
    }
    repo_ = new TestRepository("Rep");
    repo_->SetNoQueryConnection(true);
    ASSERT_EQ(repo_->ServerLoadQueries("QuillonQuery"), 0);
    ASSERT_EQ(repo_->Open(2, false, nullptr, nullptr, nullptr, nullptr, Master()), 0);
    CQNObject::SetCurrentRepository(repo_);
    app_ = std::make_unique<CTestHostApp>();
    app_->UseRepository(repo_->GetHandle());
    libraryClass_ = ClassId("Library");
    modelClass_ = ClassId("002 Model");
  }
  // GoogleTest calls this after a skipped or failed SetUp too, hence the null checks. The
  // application and the repository go first, while the connection is still open.
  void TearDown() override {
    app_.reset();
    if (repo_ != nullptr) {
      if (CQNObject::GetCurrentRepository() == repo_) repo_->Close(0);
      CQNObject::SetCurrentRepository(nullptr);
      repo_->SetSessionId(0);
      repo_->Drop();
    }
    CQNObject::ServerClearMasterInfo();
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    // An empty path means SetUp ended before a copy was made. The error code keeps a failed copy
    // or removal from throwing.
    if (GetParam() == Backend::kSQLite && !db_.dataSource.empty()) {
      std::error_code ec;
      // A copy of the repository, closed, for trying the programs by hand.
      if (const char* keep = std::getenv("PM_KEEP_LIBRARIES_REPOSITORY");
          keep != nullptr && *keep != '\0')
        std::filesystem::copy_file(db_.dataSource, keep,
                                   std::filesystem::copy_options::overwrite_existing, ec);
      std::filesystem::remove(db_.dataSource, ec);
    }
    QNSetAppInstance(nullptr);
    CQNObject::SetCurrentClassFactory(nullptr);
    CQNRepository::ResetStatics();
    pm::repodialogs::ResetBaseApp();
    RepoCoreTest::TearDown();
  }
  const char* Master() const { return GetParam() == Backend::kSQLite ? "main" : "public"; }
  bool Sql(const std::string& sql) { return RunSql(proc_.get(), sql); }
  // Reads through the current server, whereas Sql() writes through proc_; a test that swaps
  // m_CurrentServer redirects only the reads.
  std::vector<std::string> Rows(const std::string& sql) { return repocore_test::QueryRows(sql); }
  SHORT ClassId(const std::string& name) {
    const std::vector<std::string> rows =
        Rows("SELECT ClassId FROM qnClass WHERE ClassName = '" + name + "'");
    // Gives 0 when the name matches no class or more than one.
    return rows.size() == 1 ? static_cast<SHORT>(std::stoi(rows[0])) : 0;
  }
  // A current object row of the class under the container.
  DWORD AddObject(DWORD id, SHORT classId, const std::string& name, DWORD container) {
    std::string quoted;
    // Doubles single quotes for the SQL literal: O'Neil becomes O''Neil.
    for (char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    // The container serves as context as well, and 0 makes a top-level object. EndVersion stays
    // unset, which is what the tests' queries take as current.
    EXPECT_TRUE(
        Sql("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
            "Version) VALUES (" +
            std::to_string(id) + ", " + std::to_string(classId) + ", '" + quoted + "', " +
            std::to_string(container) + ", " + std::to_string(container) + ", 1)"))
        << name;
    return id;
  }
  DWORD Handle(DWORD objectId) {
    DWORD handle = 0;
    EXPECT_EQ(QNObjectAllocateClosed(objectId, repo_->GetHandle(), &handle), 0);
    return handle;
  }
  DWORD Session() const { return QNSessionId(repo_->GetHandle()); }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> proc_;
  CQNClassFactory factory_;
  // Released with Drop() in TearDown, not deleted; null until SetUp has connected.
  TestRepository* repo_ = nullptr;
  std::unique_ptr<CTestHostApp> app_;
  SHORT libraryClass_ = 0, modelClass_ = 0;
};

// Finding, clicking and typing into the controls of a dialog, as the
// connect tests do.
using connect_test::Click;
using connect_test::Control;
using connect_test::Enabled;
using connect_test::Grab;
using connect_test::Type;

}  // namespace libraries_test
