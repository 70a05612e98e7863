#pragma once
// What the model browser tests share: a real repository of one backend
// with the shipped schema, procedures and query catalogue, a session and a
// logged-in user, the test client of the repository layer (its unit class
// is the model class), libraries and models saved through the layer; the
// test host as the application; and helpers that run the browser and drive
// it as a user does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "repository/repocore/qn_user.h"
#include "repository/repodialogs/model_browser.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/tests/test_host.h"
#include "repository/repomodels/quillon.h"
#include "repository/repomodels/tests/save_fixture.h"
#include "repository/repomodels/unit_opening.h"

namespace modelbrowser_test {

using pm::dbtest::Backend;

inline constexpr SHORT kSubmodelClass = 63;
inline constexpr DWORD kLibrary = 7, kNested = 8008, kEmpty = 8009;

// Reaches the repository's logged-in user, which an open of the
// repository sets.
struct UserAccess : CQNRepository {
  static constexpr CQNUser* CQNRepository::*kUser = &UserAccess::m_pLoggedInUser;
};

inline void Grab(CWnd* window, const std::string& name) {
  window->GetWidget()->grab().save(QString::fromStdString("/tmp/modelbrowser_" + name + ".png"));
}

class BrowserTest : public save_test::SaveTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    app_ = std::make_unique<repodialogs_test::CTestHostApp>();
    // The layer's folder is found by loading it by name; the loader keeps
    // the dependency list of that first load (the loader's, not ours).
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    Start(GetParam());
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    if (repo == nullptr) return;
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    repo->SetNoQueryConnection(true);
    rtm_delete(repo->Queries());
    const std::filesystem::path queries =
        pm::test::DataFile("x").parent_path().parent_path().parent_path().parent_path() /
        "repocore" / "queries" /
        (GetParam() == Backend::kSQLite ? "QuillonQuery.SQ3" : "QuillonQuery.PGS");
    {
      std::ifstream in(queries);
      std::stringstream text;
      text << in.rdbuf();
      catalogue_ = text.str();
    }
    repo->Queries() = unit_tables::QueryCatalogueOf(queries.string());
    const std::string client = std::to_string(repo->ClientId());
    for (const std::string& row :
         {"40, " + client + ", 'Library', 'Library', 1, 0, 1, 1, 0, 1, 0",
          "60, " + client + ", 'Process Model', 'Model', 40, 1, 1, 1, 0, 1, 0",
          "63, " + client + ", '038 Subject Area', 'Subject Area', 60, 0, 1, 0, 0, 1, 0"})
      ASSERT_TRUE(
          Sql("INSERT INTO qnClass (ClassId, ClientId, ClassName, ClassLabel, "
              "ContainerClassId, IsPersistenceUnit, IsContainer, IsLockable, IsPhysical, "
              "IsCountable, IsIgnoreDefault) VALUES (" +
              row + ")"));
    ASSERT_TRUE(AddRow(kLibrary, 40, "Lib", 0));
    userId_ = static_cast<DWORD>(std::atol(One("SELECT MIN(UserId) FROM qnUser").c_str()));
    user_ = new CQNUser("owner", repo, userId_);
    user_->SetMasterId(userId_);
    repo->*UserAccess::kUser = user_;
    // The repository as a connect leaves it: open, with its session.
    repo->MarkOpen(1);
    app_->UseRepository(repo->GetHandle());
    ASSERT_NE(app_->OpenMainWindow(), nullptr);
  }
  void TearDown() override {
    pm::platform::ui::SetDialogDriver(nullptr);
    for (CQNPersistenceUnit* unit : opened_) pm::repomodels::ReleaseUnitObject(unit, true);
    opened_.clear();
    if (repo != nullptr) {
      repo->MarkClosed();
      repo->*UserAccess::kUser = nullptr;
      if (user_ != nullptr) user_->Drop();
      std::erase_if(factory.made_, [](save_test::ClientUnit* u) {
        return !CQNObject::IsValidObject(static_cast<CQNObject*>(u));
      });
    }
    if (app_ != nullptr) app_->CloseMainWindow();
    SaveTest::TearDown();
    app_.reset();
  }

  // Replaces a text in one query of the catalogue the repository uses.
  void UseQueryText(const std::string& name, const std::string& from, const std::string& to) {
    const std::size_t start = catalogue_.find("[||" + name + "|");
    ASSERT_NE(start, std::string::npos) << name;
    std::size_t end = catalogue_.find("\n[", start);
    if (end == std::string::npos) end = catalogue_.size();
    const std::size_t at = catalogue_.find(from, start);
    ASSERT_TRUE(at != std::string::npos && at < end) << from;
    catalogue_.replace(at, from.size(), to);
    const std::filesystem::path file = folder->Folder() / "browser_catalogue.txt";
    std::ofstream(file) << catalogue_;
    rtm_delete(repo->Queries());
    repo->Queries() = unit_tables::QueryCatalogueOf(file.string());
  }
  bool Sql(const std::string& sql) {
    const TVRRC rc = proc->ExecuteCommand(sql.c_str(), 0, 0);
    proc->FlushResults();
    if (rc == 0) proc->Commit();
    return rc == 0;
  }
  // A current object row (no origin id, version 1).
  bool AddRow(DWORD id, int classId, const std::string& name, DWORD container,
              const char* createdBy = nullptr) {
    const std::string by = createdBy != nullptr ? "'" + std::string(createdBy) + "'" : "NULL";
    return Sql(
        "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
        "Version, CreatedBy, MasterId) VALUES (" +
        std::to_string(id) + ", " + std::to_string(classId) + ", '" + name + "', " +
        std::to_string(container) + ", " + std::to_string(container) + ", 1, " + by + ", " +
        std::to_string(id) + ")");
  }
  // A model saved through the layer into the library "Lib"; its id.
  DWORD SaveModel(const char* name) { return FirstSave(name, Model(2)); }
  // A lock of another session (a row of a session that is not ours).
  bool ForeignLock(DWORD object, const char* type, LONG group = 900) {
    return Sql("INSERT INTO qnSession (SessionId, UserId, Login, SessionStart) VALUES (" +
               std::to_string(group) + ", 9, 'other', CURRENT_TIMESTAMP)") &&
           Sql("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, IsolationLevel) "
               "VALUES (" +
               std::to_string(group) + ", " + std::to_string(object) + ", " +
               std::to_string(group) + ", '" + type + "', 'C')");
  }
  // The locks held on an object, "session type isolation" each.
  std::vector<std::string> Locks(DWORD object) {
    return Rows("SELECT SessionId, LockType, IsolationLevel FROM qnLock WHERE ObjectId = " +
                std::to_string(object) + " ORDER BY LockGroup");
  }
  std::string Mine(const char* type) { return std::to_string(session) + "|" + type + "|C"; }

  // Runs the browser; `drive` acts once it is up and may end it. The
  // unit it opened is released at the end of the test.
  INT_PTR Run(CQNModelDialog& dialog, const std::function<void(CQNModelDialog&)>& drive) {
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      q.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&q));
      drive(dialog);
      if (q.isVisible()) dialog.EndDialog(IDCANCEL);
    });
    const INT_PTR result = dialog.DoModal();
    if (dialog.GetPersistenceUnit() != nullptr) opened_.push_back(dialog.GetPersistenceUnit());
    return result;
  }
  // The tree item of a library name (depth first), null when none.
 public:
  static HTREEITEM Item(CTreeCtrl& tree, const std::string& name, HTREEITEM from = nullptr) {
    for (HTREEITEM i = from != nullptr ? from : tree.GetRootItem(); i != nullptr;
         i = tree.GetNextSiblingItem(i)) {
      if (tree.GetItemText(i) == name) return i;
      if (HTREEITEM c = tree.GetChildItem(i)) {
        if (HTREEITEM found = Item(tree, name, c)) return found;
      }
    }
    return nullptr;
  }

 protected:
  // A click in the middle of a control of the dialog.
  static void Click(CDialog& d, int id) {
    CWnd* w = d.GetDlgItem(id);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->GetWidget(), Qt::LeftButton);
  }
  static bool Enabled(CDialog& d, int id) {
    CWnd* w = d.GetDlgItem(id);
    return w != nullptr && w->GetWidget()->isEnabled();
  }
  static bool Checked(CDialog& d, int id) {
    auto* b = dynamic_cast<CButton*>(d.GetDlgItem(id));
    return b != nullptr && b->GetCheck() != 0;
  }
  // The texts of the model list's first column.
  static std::vector<std::string> Lines(CListCtrl& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(list.GetItemText(i, 0));
    return out;
  }
  const pm::platform::AppProfile& Profile() { return app_->Profile(); }

  std::unique_ptr<repodialogs_test::CTestHostApp> app_;
  CQNUser* user_ = nullptr;
  DWORD userId_ = 0;
  std::vector<CQNPersistenceUnit*> opened_;
  std::string catalogue_;
};

}  // namespace modelbrowser_test
