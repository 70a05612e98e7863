#pragma once
// A real repository of either backend for the synchronizer's tests, made
// by the shipped scripts and catalogue: the master row, the procedures,
// the builds, the login's user, a library with a model. Tests drive the
// main dialog with the dialog driver and look at the tables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/core/dynlib.h"
#include "platform/core/process.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/app_info.h"
#include "repository/repocore/application_profile.h"
#include "repository/repocore/message.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/reposync/repo_sync_app.h"
#include "repository/reposync/repo_sync_dlg.h"
#include "repository/reposync/tests/sync_model_rows.h"

namespace sync_test {

using pm::dbtest::Backend;

class SyncBackendTest : public repocore_test::RepoCoreTest,
                        public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    folder_ = std::make_unique<repocore_test::ScopedQueryFolder>();
    folder_->CopyConnectFiles();
    CQNObject::SetCurrentClassFactory(&setupFactory_);
    layer_ = repocore_test::LoadLayerLibrary();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    ASSERT_EQ(Make(), "");
    for (WORD i = 0; i < QNGetServerTypeCount(); ++i)
      if (QNGetAppServerDBMS(QNFindServerTypeByNdx(i)) == pm::dbtest::DbmsKindOf(GetParam()))
        typeName_ = ExtGetAppServerName(QNFindServerTypeByNdx(i));
    ASSERT_FALSE(typeName_.empty());
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    CQNObject::SetCurrentClassFactory(nullptr);
  }
  void TearDown() override {
    pm::platform::ui::SetDialogDriver(nullptr);
    CRepoSyncDlg::s_pfnBeforeSelect = nullptr;
    if (app_ != nullptr) {
      app_->SetCurrentRepository(0, 0);
      app_->DropRepositoryList();
    }
    if (QNIsConnected()) QNShutdown();
    app_.reset();
    if (setup_ != nullptr) setup_->Close();
    setup_.reset();
    // A copy of the SQLite repository, closed, for trying the program by hand.
    if (const char* keep = std::getenv("PM_KEEP_SYNC_REPOSITORY");
        keep != nullptr && *keep != '\0' && GetParam() == Backend::kSQLite &&
        !db_.dataSource.empty())
      std::filesystem::copy_file(db_.dataSource, keep,
                                 std::filesystem::copy_options::overwrite_existing);
    repocore_test::UnloadLayerLibrary(layer_, folder_);
    pm::repodialogs::ResetBaseApp();
    RepoCoreTest::TearDown();
  }
  const char* Master() const { return GetParam() == Backend::kSQLite ? "main" : "public"; }
  bool OsLogin() const { return GetParam() == Backend::kSQLite; }

  // The command text the main program gives for this repository.
  std::string Command() const {
    return "-M" + db_.dataSource + "," + Master() + "," + typeName_ + "," +
           (OsLogin() ? "1" : "0") + "," + (OsLogin() ? "" : db_.user) + ",";
  }
  // The password the program must be handed (none for the OS login).
  std::string Password() const { return OsLogin() ? std::string() : db_.password; }

  std::string Make() {
    setup_ = repocore_test::ConnectBackend(GetParam(), db_);
    if (setup_ == nullptr) return "no connection";
    CQNObject::m_CurrentServer = setup_.get();
    if (!Run("CREATE TABLE qnMaster (RepositoryName VARCHAR(128), SchemaName VARCHAR(128), "
             "Version INTEGER, Generation INTEGER, ClientBuild INTEGER)") ||
        !Run("INSERT INTO qnMaster VALUES ('" + std::string(Master()) + "', '" + Master() +
             "', 400, 4415, 1207)"))
      return "master";
    for (const char* script :
         {"QuillonSchema", "QuillonMetaData", "QuillonStoredProc", "QuillonStoredProc1",
          "QuillonSecurity", "QuillonUnits", "QuillonReports"})
      if (CQNObject::ServerExecuteBatchFile(script) != 0) return std::string("script ") + script;
    auto* loader = new repocore_test::TestRepository("Rep");
    loader->SetNoQueryConnection(true);
    const TVRRC loaded = loader->ServerLoadQueries("QuillonQuery");
    loader->Drop();
    if (loaded != 0) return "catalogue " + std::to_string(loaded);
    LONG zero = 0, seventy = 70, user = 0;
    char typed[] = "typed";
    if (CQNObject::ServerCall("qn_User_New", nullptr, 4, 0x1, static_cast<void*>(&zero), 4, 0x1,
                              static_cast<void*>(&seventy), 4, 0x2, static_cast<void*>(typed), 5,
                              0x8001, static_cast<void*>(&user), 4) != 0)
      return "qn_User_New";
    user_ = user;
    // The program is for the database owner (the tests that need another
    // user take the right away).
    if (!Run("UPDATE qnUser SET IsDBO = 1")) return "owner";
    for (int code : {0, 1, 2})
      if (!Run("INSERT INTO qnValidBuild VALUES (" + std::to_string(code) +
               ", 'Test', 4415, 4415, 4415, 4415)"))
        return "builds";
    if (!Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, Version) VALUES (30, 4, "
             "'Users', 1)") ||
        !Run("INSERT INTO qnProfileAssignment VALUES (0, " + std::to_string(user) + ", 30)"))
      return "rows";
    // A data model D and a process model P (its class as the process
    // modeller declares it) in a library L.
    for (const std::string& row : LibraryWithModelsRows())
      if (!Run(row)) return "models";
    setup_->Commit();
    CQNObject::m_CurrentServer = nullptr;
    CQNObject::ServerClearMasterInfo();
    return "";
  }
  bool Run(const std::string& sql) {
    CQNServerProc* was = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = setup_.get();
    const TVRRC rc = setup_->ExecuteCommand(sql.c_str(), 0, 0);
    setup_->FlushResults();
    if (rc == 0) setup_->Commit();
    CQNObject::m_CurrentServer = was;
    return rc == 0;
  }
  std::string Text(const std::string& sql) {
    CQNServerProc* was = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = setup_.get();
    const std::vector<std::string> rows = repocore_test::QueryRows(sql);
    CQNObject::m_CurrentServer = was;
    return rows.size() == 1 ? rows[0] : "<" + std::to_string(rows.size()) + " rows>";
  }
  // Sessions of this program in the repository.
  long SyncSessions() {
    return std::atol(Text("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession WHERE Application = "
                          "'QNXVTVSynchronizer' AND SessionEnd IS NULL")
                         .c_str());
  }

  // Runs the main dialog: `main` is called once it is up (the dialog is
  // closed after it), `other` for every other dialog by its caption (it
  // ends that dialog with Cancel unless it did so itself).
  using OtherDialog = std::function<void(QDialog&, const std::string& caption)>;
  void RunMainDialog(const std::function<void(CRepoSyncDlg&)>& main, OtherDialog other = {}) {
    CRepoSyncDlg dialog;
    app_->m_pMainWnd = &dialog;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      const std::string caption = q.windowTitle().toStdString();
      if (&q == dialog.Dialog()) {
        shown.push_back("main");
        main(dialog);
        if (q.isVisible()) dialog.EndDialog(IDCANCEL);
        return;
      }
      shown.push_back(caption);
      if (other) other(q, caption);
      if (q.isVisible()) q.reject();
    });
    dialog.DoModal();
    pm::platform::ui::SetDialogDriver(nullptr);
    app_->m_pMainWnd = nullptr;
  }
  // Runs `body` while the program is connected (started with this
  // repository's command text and password).
  void Connected(const std::function<void()>& body) {
    const int input = pm::platform::OpenInputPipe(Password() + "\n");
    StartApp(Command(), input);
    pm::platform::CloseInput(input);
    bool ran = false;
    RunMainDialog([&](CRepoSyncDlg& d) {
      ASSERT_EQ(d.m_bConnected, 1) << LastBoxText();
      body();
      ran = true;
    });
    EXPECT_TRUE(ran);
  }
  // Makes the application object, as the program's start-up with this
  // command text and standard input.
  void StartApp(const std::string& command, int inputFd) {
    app_ = std::make_unique<CRepoSyncApp>();
    app_->m_nPasswordFd = inputFd;
    app_->ReadStartupInput(command);
  }

  HMODULE layer_ = nullptr;
  std::unique_ptr<repocore_test::ScopedQueryFolder> folder_;
  CQNClassFactory setupFactory_;
  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> setup_;
  std::string typeName_;
  LONG user_ = 0;
  std::unique_ptr<CRepoSyncApp> app_;
  // The dialogs shown, in order: "main" or the caption.
  std::vector<std::string> shown;
};

// The read end of a pipe that carries the bytes and then ends.
inline int PipeWith(const std::string& bytes) { return pm::platform::OpenInputPipe(bytes); }
// Standard input that is no pipe.
inline constexpr int kNoPipe = -1;

}  // namespace sync_test
