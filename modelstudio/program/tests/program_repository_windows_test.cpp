// What the repository's windows say in the started program. On PostgreSQL
// with plain logins: a Viewer (a login that is neither superuser nor the
// repository's owner, with the "Viewer" profile) chooses Quillon >
// Versions..., types a description of the model and Updates it, then
// Purges a kept version and marks it; each refusal is said once, with the server's
// reason, nothing is stored, and the Viewer's program ends clean (the
// sanitizers' leak check runs at its exit); at psql, its lock take under
// another login's live session is refused as that. On either backend: the model
// browser's columns of a saved model, and the library a kept version's
// windows name, the current model opened beside a kept version (and
// the locks their windows leave), and the question before a kept file
// overwrites a model with versions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QProcess>
#include <QTest>

#include <string>
#include <vector>

#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/program/tests/two_programs.h"
#include "modelstudio/repository/tests/version_picks.h"
#include "modelstudio/shell/core/model_utils.h"
#include "procdata/core/model_create.h"
#include "repository/dbaccess/dbclient/dbclient.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/server_road.h"
#include "repository/repodialogs/model_browser.h"
#include "repository/repodialogs/save_as_dialog.h"
#include "repository/repodialogs/save_dialogs.h"
#include "repository/repodialogs/std_controls.h"
#include "repository/repodialogs/version_dialogs.h"
#include "repository/repodialogs/version_manager.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/persistence_unit.h"

namespace {

using pm::dbtest::Backend;
using two_programs::kModelName;
using two_programs::LastLogged;

constexpr const char* kRefused = "your profile does not allow changing this object";
constexpr const char* kOtherUserBlamed = "being accessed by another user";
constexpr const char* kTyped = "viewer was here";

// How often `part` occurs in `text`.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class RepositoryWindowsTest : public two_programs::TwoProgramsTest {
 protected:
  // SQL on the program's own connection (the repository's owner), committed.
  void Run(const std::string& sql) {
    EXPECT_EQ(proc_->ExecuteCommand(sql.c_str(), 0, 0), 0) << sql << " " << LastLogged();
    proc_->FlushResults();
    if (proc_->isTransaction() == 0) proc_->Commit();
  }
  // A plain login made a user of the repository with the "Viewer" profile,
  // as the Security Manager makes one; its password.
  std::string NewViewer(const std::string& login) { return NewUser(login, "Viewer"); }
  // The same with the profile named `profile`.
  std::string NewUser(const std::string& login, const std::string& profile) {
    const std::string password = "pm-" + login + "-pw";
    Run("CREATE ROLE " + login + " LOGIN PASSWORD '" + password + "'");
    EXPECT_EQ(One("SELECT CAST(CAST(rolsuper AS INTEGER) AS VARCHAR(4)) FROM pg_roles WHERE "
                  "rolname = '" +
                  login + "'"),
              "0");
    LONG zero = 0, none = 0, id = 0;
    std::string name = login;
    EXPECT_EQ(CQNObject::ServerCall("qn_User_New", nullptr, 4, 0x1, static_cast<void*>(&zero), 4,
                                    0x1, static_cast<void*>(&none), 4, 0x2,
                                    static_cast<void*>(name.data()), static_cast<int>(name.size()),
                                    static_cast<int>(0xFFFF8001u), static_cast<void*>(&id), 4),
              0)
        << LastLogged();
    LONG profileId = std::stol(
        One("SELECT CAST(ProfileId AS VARCHAR(12)) FROM qnPermissionProfile WHERE ProfileName = '" +
            profile + "'"));
    LONG on = 0;
    EXPECT_EQ(CQNObject::ServerCall("qn_User_AssignProfile", nullptr, 3, 0x1,
                                    static_cast<void*>(&id), 4, 0x1, static_cast<void*>(&on), 4,
                                    0x1, static_cast<void*>(&profileId), 4),
              0)
        << LastLogged();
    return password;
  }
  // The rich sample stored in Sales, a box renamed and saved again (a
  // library that keeps versions then keeps "Version 1"), and closed.
  void StoreTheModelAndSaveAgain() {
    sModel* stored = SaveTheRichSampleAs();
    ASSERT_NE(stored, nullptr);
    // The activity of the first box of a page.
    int renamed = -1;
    for (int i = 0; i < stored->dgrslots && renamed < 0; ++i)
      if ((stored->dgrs[i].inuse & kDiagInUse) != 0 && stored->dgrs[i].page != nullptr &&
          stored->dgrs[i].page->ndabs > 0)
        renamed = stored->dgrs[i].page->dabs[0].actid;
    ASSERT_GE(renamed, 0);
    ASSERT_NE(stored->acts[renamed].name, nullptr);
    const std::string name = std::string(stored->acts[renamed].name) + " fast";
    pm::shell::set_activity_name(renamed, pm::procdata::DupText(name.c_str()));
    stored->mflags |= kModelChanged;
    SaveByTheMenu();
    if (keepsVersions()) {
      ASSERT_EQ(One("SELECT CAST(COUNT(*) AS VARCHAR(8)) FROM qnObject WHERE ObjectName = "
                    "'Version 1'"),
                "1")
          << Boxes() << LastLogged();
    }
    Current()->mflags &= ~kModelChanged;
    while (gp_modelhead) pm::shell::close_model(gp_modelhead, 0);
    QApplication::processEvents();
  }
  // What psql as that login answers to the statement (its output and its
  // errors), the repository's schema first on the search path.
  std::string PsqlAs(const std::string& login, const std::string& password,
                     const std::string& sql) {
    pm::dbtest::FreshDatabase as = db_;
    as.user = login;
    as.password = password;
    std::string program, why;
    std::vector<std::string> args;
    if (!pm::dbtest::PsqlCommand(as, &program, &args, &why)) return "no psql: " + why;
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    list << "-c"
         << "SELECT set_config('search_path', 'rep, \"Rep\", public', false)"
         << "-c" << QString::fromStdString(sql);
    QProcess psql;
    psql.start(QString::fromStdString(program), list);
    if (!psql.waitForFinished(30000)) return "psql did not end";
    return psql.readAllStandardOutput().toStdString() + psql.readAllStandardError().toStdString();
  }
  // Quillon > Open...: the model chosen in "Sales" and opened with the
  // lock button `button`; answers the buttons offered, each "1" enabled or
  // "0" (Unlocked, Locked, Read Only).
  std::string OpenByTheDialog(int button) {
    std::string offered;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      auto* d = dynamic_cast<CQNModelDialog*>(CWnd::FromWidget(&q));
      if (d == nullptr) return q.reject();
      QApplication::processEvents();
      ChooseInSales(*d, true);
      for (int id :
           {CQNModelDialog::kUnlocked, CQNModelDialog::kLocked, CQNModelDialog::kReadOnly}) {
        CWnd* w = d->GetDlgItem(id);
        offered += w != nullptr && w->GetWidget()->isEnabled() ? "1" : "0";
      }
      QTest::mouseClick(d->GetDlgItem(button)->GetWidget(), Qt::LeftButton, Qt::NoModifier,
                        QPoint(4, 4));
      QTest::mouseClick(d->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    });
    EXPECT_TRUE(Quillon(Qt::Key_O)) << Boxes();
    QApplication::processEvents();
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    return offered;
  }
  // The first box of a page of the model renamed kTyped, the model changed.
  static void RenameAFirstBox(sModel* model) {
    int renamed = -1;
    for (int i = 0; i < model->dgrslots && renamed < 0; ++i)
      if ((model->dgrs[i].inuse & kDiagInUse) != 0 && model->dgrs[i].page != nullptr &&
          model->dgrs[i].page->ndabs > 0)
        renamed = model->dgrs[i].page->dabs[0].actid;
    ASSERT_GE(renamed, 0);
    pm::shell::set_activity_name(renamed, pm::procdata::DupText(kTyped));
    model->mflags |= kModelChanged;
  }
  // Quillon > Versions..., "Version 1" picked and Open: its window is the
  // current one.
  void OpenVersionOne() {
    sModel* before = Current();
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      auto* d = dynamic_cast<CQNSelectDiffDlg*>(CWnd::FromWidget(&q));
      if (d == nullptr) return q.reject();
      d->Tree().OpenAll();
      xvflow::PickLine(*d, "Version 1");
      for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDOK);
      xvflow::ClickButton(*d, IDC_STD_OPEN);
      QApplication::processEvents();
      (*boxes_)->DropPending();
      if (q.isVisible()) d->EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(Quillon(Qt::Key_V)) << Boxes();
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    ASSERT_NE(Current(), nullptr);
    ASSERT_NE(Current(), before) << "no version opened: " << Boxes() << LastLogged();
  }
  // File > Exit by its keys (Alt+F, then X), every message box answered
  // OK; answers the boxes' texts.
  std::string ExitByTheFileMenu() {
    const std::size_t asked = (*boxes_)->Calls().size();
    for (int i = 0; i < 6; ++i) (*boxes_)->Answer(IDOK);
    main_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(main_));
    QTest::keyClick(main_->windowHandle(), Qt::Key_F, Qt::AltModifier);
    QApplication::processEvents();
    QPointer<QMenu> file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (file.isNull()) {
      ADD_FAILURE() << "Alt+F opened no menu";
      return "";
    }
    QTest::keyClick(file->windowHandle(), Qt::Key_X, Qt::NoModifier);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    (*boxes_)->DropPending();
    return SaidSince(asked);
  }
  // A Close Model dialog as its user sees it: its status, then its
  // choices ("0" not offered, "1" offered, "X" proposed: the repository, a
  // file, closing without saving).
  static std::string Offered(CDispositionDlg& d) {
    std::string offered;
    for (int id : {CDispositionDlg::kRepository, CDispositionDlg::kFile, CDispositionDlg::kDiscard})
      offered += d.GetDlgItem(id)->GetWidget()->isEnabled()
                     ? (d.IsDlgButtonChecked(id) != 0 ? "X" : "1")
                     : "0";
    return std::string(d.GetDlgItem(CDispositionDlg::kStatus)->GetWindowText()) + " " + offered;
  }
  // File > Exit with the model changed and its version open, answered as
  // its user would to save the change: every dialog OK as it proposes (the
  // version's Close Model dialog closes it, the model's saves it to the
  // repository), a review of the save applied. No box blames another user
  // or says a refusal, each window was asked about and the program ended;
  // answers the boxes' texts.
  std::string ExitSavingAsProposed() {
    std::vector<std::string> dialogs;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      QAbstractButton* ok = pm::test::ButtonOf(q, "OK");
      if (ok == nullptr) return q.reject();
      if (auto* d = dynamic_cast<CDispositionDlg*>(CWnd::FromWidget(&q)))
        dialogs.push_back(Offered(*d));
      pm::test::Click(ok);
    });
    pm::repochanges::SetReviewDriverForTests([](CUpdateFrame* frame) {
      pm::repochanges::ReviewGuard(frame, 60000);
      pm::repochanges::ReviewSettle(50);
      pm::repochanges::ReviewClick(frame, pm::repochanges::kCmdApply);
    });
    const std::string said = ExitByTheFileMenu();
    pm::repochanges::SetReviewDriverForTests(nullptr);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    EXPECT_EQ(said.find(kOtherUserBlamed), std::string::npos) << said;
    EXPECT_EQ(said.find("locked by user"), std::string::npos) << said;
    EXPECT_EQ(said.find(kRefused), std::string::npos) << said;
    EXPECT_EQ(dialogs.size(), 2u) << ::testing::PrintToString(dialogs) << " " << said;
    if (dialogs.size() == 2) {
      EXPECT_NE(dialogs[1].find("There are unsaved changes. X11"), std::string::npos) << dialogs[1];
    }
    EXPECT_FALSE(::IsWindow(frame_->m_hWnd)) << "File > Exit ended the program: " << said;
    EXPECT_EQ(gp_modelhead, nullptr);
    return said;
  }
  // Another started program as that login runs DISABLED_<body>.
  std::string AsLogin(const std::string& login, const std::string& password,
                      const std::string& body) {
    const pm::dbtest::FreshDatabase kept = db_;
    db_.user = login;
    db_.password = password;
    const std::string output = OtherUser(body);
    db_ = kept;
    return output;
  }
};

// The Viewer's Update of a description, Purge and Mark version of a version
// in the Versions dialog: one refusal each, the server's, and no second box that
// blames another user (no other session holds a lock); the description and
// the versions stay as stored; the Viewer's program exits 0 with no leak of
// the object the refused update took.
TEST_P(RepositoryWindowsTest,
       AViewersRefusedUpdatePurgeAndLockTakeSayTheirTrueReasonAndLeakNothing) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AViewersRefusedUpdateAndPurgeBody");
}

TEST_P(RepositoryWindowsTest, DISABLED_AViewersRefusedUpdateAndPurgeBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  ASSERT_NO_FATAL_FAILURE(StoreTheModelAndSaveAgain());
  const std::string login = "pmviewer" + std::to_string(std::rand() % 100000);
  const std::string password = NewViewer(login);
  const std::string objects =
      "SELECT CAST(ObjectId AS VARCHAR(12)) || ' ' || ObjectName FROM "
      "qnObject ORDER BY ObjectId";
  const std::vector<std::string> before = Rows(objects);
  const std::string output = AsLogin(login, password, "ViewerUpdatesAndPurges");
  EXPECT_EQ(output.find("LeakSanitizer"), std::string::npos) << output;
  EXPECT_EQ(Rows(objects), before) << "nothing purged";
  EXPECT_EQ(One(std::string("SELECT CAST(COUNT(*) AS VARCHAR(8)) FROM qnObjectProperty WHERE "
                            "StringValue LIKE '%") +
                kTyped + "%'"),
            "0")
      << "no description stored";

  // The Viewer at psql takes a lock under a session not its own: this
  // program's live one is refused as another login's, the Viewer's own
  // program's ended one as ended.
  const std::string model =
      One("SELECT CAST(MIN(ObjectId) AS VARCHAR(12)) FROM qnObject WHERE "
          "ObjectName = '" +
          std::string(kModelName) + "'");
  const std::string ended =
      One("SELECT CAST(MAX(SessionId) AS VARCHAR(12)) FROM qnSession WHERE Login = '" + login +
          "' AND SessionEnd IS NOT NULL");
  ASSERT_NE(ended, "none");
  const struct {
    const char* what;
    std::string session;
    const char* said;
    const char* notSaid;
  } takes[] = {
      {"another login's live session", std::to_string(QNSessionId(repo_->GetHandle())),
       "Refused: this session is another login's, not yours", "was ended"},
      {"an ended session", ended, "Refused: this session was ended; connect again",
       "another login"},
  };
  const std::string locks = "SELECT CAST(COUNT(*) AS VARCHAR(8)) FROM qnLock";
  const std::string locksBefore = One(locks);
  for (const auto& take : takes) {
    SCOPED_TRACE(take.what);
    const std::string said = PsqlAs(
        login, password, "SELECT * FROM qnLockTake(" + take.session + ", " + model + ", 'E', 'C')");
    EXPECT_NE(said.find(take.said), std::string::npos) << said;
    EXPECT_EQ(said.find(take.notSaid), std::string::npos) << said;
  }
  EXPECT_EQ(One(locks), locksBefore) << "no lock taken";
}

TEST_P(RepositoryWindowsTest, DISABLED_ViewerUpdatesAndPurges) {
  if (!other_) GTEST_SKIP() << "run by the Viewer's test";
  ASSERT_EQ(One("SELECT CAST(session_user AS VARCHAR(64))").rfind("pmviewer", 0), 0u);
  // The program's own handler of the server's errors and refusals on the
  // connection, as the program's connect installs it.
  serverSetErrorProc(proc_->GetConnection(), &ServerErrorHandler);
  bool shown = false;
  std::string updateSaid, purgeSaid, markSaid;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    // Mark version's label dialog: OK to the name it offers.
    if (auto* label = dynamic_cast<QNUILabelVersionDlg*>(CWnd::FromWidget(&q))) {
      q.activateWindow();
      (void)QTest::qWaitForWindowActive(&q);
      return xvflow::ClickButton(*label, IDOK);
    }
    auto* d = dynamic_cast<CQNSelectDiffDlg*>(CWnd::FromWidget(&q));
    if (d == nullptr) return q.reject();
    shown = true;
    q.activateWindow();
    (void)QTest::qWaitForWindowActive(&q);
    d->Tree().OpenAll();
    xvflow::PickLine(*d, kModelName);
    QWidget* edit = d->m_editDescription.GetWidget();
    edit->setFocus();
    QTest::keyClicks(edit, kTyped);
    QApplication::processEvents();
    // Yes to the question; OK to whatever the program says after it.
    std::size_t asked = (*boxes_)->Calls().size();
    (*boxes_)->Answer(IDYES);
    for (int i = 0; i < 3; ++i) (*boxes_)->Answer(IDOK);
    xvflow::ClickButton(*d, IDC_STD_UPDATE);
    QApplication::processEvents();
    (*boxes_)->DropPending();
    updateSaid = SaidSince(asked);

    d->Tree().OpenAll();
    xvflow::PickLine(*d, "Version 1");
    asked = (*boxes_)->Calls().size();
    (*boxes_)->Answer(IDYES);
    for (int i = 0; i < 3; ++i) (*boxes_)->Answer(IDOK);
    xvflow::ClickButton(*d, IDC_STD_DELETE);
    QApplication::processEvents();
    (*boxes_)->DropPending();
    purgeSaid = SaidSince(asked);

    d->Tree().OpenAll();
    xvflow::PickLine(*d, "Version 1");
    asked = (*boxes_)->Calls().size();
    for (int i = 0; i < 3; ++i) (*boxes_)->Answer(IDOK);
    xvflow::ClickButton(*d, IDC_STD_VERSION);
    QApplication::processEvents();
    (*boxes_)->DropPending();
    markSaid = SaidSince(asked);
    if (q.isVisible()) d->EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(Quillon(Qt::Key_V)) << Boxes();
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  ASSERT_TRUE(shown) << "Quillon > Versions... showed no Versions dialog: " << Boxes();
  for (const auto& [what, said] : {std::pair{"Update", updateSaid}, {"Purge", purgeSaid}}) {
    SCOPED_TRACE(what);
    EXPECT_EQ(Count(said, kRefused), 1u) << said;
    EXPECT_EQ(said.find(kOtherUserBlamed), std::string::npos) << said;
    // The question and the refusal, nothing more.
    EXPECT_EQ(Count(said, " | "), 2u) << said;
  }
  // Mark version asks nothing: the server's refusal of the rights alone,
  // with no second box of the procedure's failure.
  EXPECT_NE(markSaid.find("its rights on the server do not allow it"), std::string::npos)
      << markSaid;
  EXPECT_EQ(markSaid.find("Error executing stored procedure"), std::string::npos) << markSaid;
  EXPECT_EQ(markSaid.find(kOtherUserBlamed), std::string::npos) << markSaid;
  EXPECT_EQ(Count(markSaid, " | "), 1u) << markSaid;
}

// The Viewer's own locks on its way out: the Viewer opens the model (Read
// Only, the one way offered), changes it, opens its kept Version 1 by
// Quillon > Versions..., and Quillon > Save on the version's window is
// refused by the server, said once, with no box that blames another user
// for the locks this session holds. File > Exit then asks about each
// window as Quillon > Close does and ends the program: nothing is stored,
// and the session's lock rows are gone. A Modeler's same Exit saves the
// change it chooses to save.
TEST_P(RepositoryWindowsTest, AViewersExitAfterARefusedSaveOfAVersionEndsTheProgram) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AViewersExitAfterARefusedSaveBody");
}

TEST_P(RepositoryWindowsTest, DISABLED_AViewersExitAfterARefusedSaveBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  ASSERT_NO_FATAL_FAILURE(StoreTheModelAndSaveAgain());
  const std::string stored = std::string(
                                 "SELECT CAST(COUNT(*) AS VARCHAR(8)) FROM qnObjectProperty WHERE "
                                 "StringValue LIKE '%") +
                             kTyped + "%'";
  const std::string objects =
      "SELECT CAST(ObjectId AS VARCHAR(12)) || ' ' || ObjectName FROM "
      "qnObject ORDER BY ObjectId";
  const struct {
    const char* profile;
    const char* login;  // its start (the server folds a login to lower case)
    const char* body;
    bool saves;
  } roles[] = {{"Viewer", "pmviewer", "ViewerExitsAfterARefusedSave", false},
               {"Modeler", "pmmodeler", "ModelerExitsSavingTheChange", true}};
  for (const auto& role : roles) {
    SCOPED_TRACE(role.profile);
    const std::string login = role.login + std::to_string(std::rand() % 100000);
    const std::string password = NewUser(login, role.profile);
    const std::vector<std::string> before = Rows(objects);
    const std::string output = AsLogin(login, password, role.body);
    EXPECT_EQ(output.find("LeakSanitizer"), std::string::npos) << output;
    if (role.saves) {
      EXPECT_NE(One(stored), "0") << "the rename stored";
    } else {
      EXPECT_EQ(Rows(objects), before) << "nothing stored";
      EXPECT_EQ(One(stored), "0") << "no rename stored";
    }
    EXPECT_EQ(One("SELECT CAST(COUNT(*) AS VARCHAR(8)) FROM qnLock l JOIN qnSession s ON "
                  "s.SessionId = l.SessionId WHERE s.Login = '" +
                  login + "'"),
              "0")
        << "the session holds no lock after its Exit";
  }
}

TEST_P(RepositoryWindowsTest, DISABLED_ViewerExitsAfterARefusedSave) {
  if (!other_) GTEST_SKIP() << "run by the Viewer's test";
  ASSERT_EQ(One("SELECT CAST(session_user AS VARCHAR(64))").rfind("pmviewer", 0), 0u);
  serverSetErrorProc(proc_->GetConnection(), &ServerErrorHandler);
  EXPECT_EQ(OpenByTheDialog(CQNModelDialog::kReadOnly), "001") << "Read Only alone";
  sModel* model = Current();
  ASSERT_NE(model, nullptr) << Boxes() << LastLogged();
  ASSERT_NE(ModelBlockOf(model), nullptr);
  ASSERT_NO_FATAL_FAILURE(RenameAFirstBox(model));
  ASSERT_NO_FATAL_FAILURE(OpenVersionOne());
  // Quillon > Save on the version's window: refused, OK.
  std::string saveSaid;
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDOK);
  SaveByTheMenu(Answer::kApply, &saveSaid);
  (*boxes_)->DropPending();
  EXPECT_EQ(Count(saveSaid, kRefused), 1u) << saveSaid;
  EXPECT_EQ(saveSaid.find(kOtherUserBlamed), std::string::npos) << saveSaid;
  EXPECT_EQ(saveSaid.find("locked by user"), std::string::npos) << saveSaid;

  // File > Exit: each window's Close Model dialog answered "close without
  // saving", OK.
  std::vector<std::string> dialogs;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* d = dynamic_cast<CDispositionDlg*>(CWnd::FromWidget(&q));
    QAbstractButton* ok = d != nullptr ? pm::test::ButtonOf(q, "OK") : nullptr;
    if (ok == nullptr) return q.reject();
    dialogs.push_back(Offered(*d));
    pm::test::Click(d->GetDlgItem(CDispositionDlg::kDiscard)->GetWidget());
    pm::test::Click(ok);
  });
  const std::string exitSaid = ExitByTheFileMenu();
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  EXPECT_EQ(exitSaid, "") << "no save tried, no lock blamed on another user";
  // The version's window first (the current one), then the model's: the
  // model opened read only and changed is asked about as Quillon > Close
  // asks, and neither offers the repository.
  EXPECT_EQ(dialogs,
            (std::vector<std::string>{
                "Opened from server.\nCurrently unlocked.\nUp to date. 01X",
                "Opened from server.\nCurrently read-only.\nThere are unsaved changes. 0X1"}));
  EXPECT_FALSE(::IsWindow(frame_->m_hWnd)) << "File > Exit ended the program: " << Boxes();
  EXPECT_EQ(gp_modelhead, nullptr);
}

TEST_P(RepositoryWindowsTest, DISABLED_ModelerExitsSavingTheChange) {
  if (!other_) GTEST_SKIP() << "run by the Modeler's test";
  ASSERT_EQ(One("SELECT CAST(session_user AS VARCHAR(64))").rfind("pmmodeler", 0), 0u);
  serverSetErrorProc(proc_->GetConnection(), &ServerErrorHandler);
  OpenByTheDialog(CQNModelDialog::kUnlocked);
  sModel* model = Current();
  ASSERT_NE(model, nullptr) << Boxes() << LastLogged();
  ASSERT_NO_FATAL_FAILURE(RenameAFirstBox(model));
  ASSERT_NO_FATAL_FAILURE(OpenVersionOne());
  ExitSavingAsProposed();
}

// The model browser (Quillon > Open...) after the model was saved: its
// "Updated By" and "Date Updated" say who saved it and when, as the
// repository logged the save.
class ModelBrowserColumnsTest : public RepositoryWindowsTest {};

TEST_P(ModelBrowserColumnsTest, TheModelBrowserShowsWhoSavedAModelAndWhen) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_TheModelBrowserShowsWhoSavedBody");
}

TEST_P(ModelBrowserColumnsTest, DISABLED_TheModelBrowserShowsWhoSavedBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  ASSERT_NO_FATAL_FAILURE(StoreTheModelAndSaveAgain());
  // The columns of the model's line: Model Name, Created By, Date Created,
  // Updated By, Date Updated.
  std::vector<std::string> line;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* d = dynamic_cast<CQNModelDialog*>(CWnd::FromWidget(&q));
    if (d == nullptr) return q.reject();
    QApplication::processEvents();
    ChooseInSales(*d, false);
    CListCtrl& list = d->ModelList();
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (list.GetItemText(i, 0) == kModelName)
        for (int c = 0; c < 5; ++c) line.push_back(std::string(list.GetItemText(i, c)));
    if (std::getenv("PM_SCREENSHOT_DIR") != nullptr)
      q.grab().save(QString::fromStdString(pm::test::ShotPath("model_browser_updated.png")));
    q.reject();
  });
  EXPECT_TRUE(Quillon(Qt::Key_O)) << Boxes();
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  ASSERT_EQ(line.size(), 5u) << "no line of " << kModelName << ": " << Boxes();
  EXPECT_FALSE(line[1].empty()) << "Created By";
  EXPECT_FALSE(line[2].empty()) << "Date Created";
  // The same login made and saved it.
  EXPECT_EQ(line[3], line[1]) << "Updated By";
  EXPECT_FALSE(line[4].empty()) << "Date Updated";
  EXPECT_NE(line[4].find(line[2].substr(0, line[2].find("  "))), std::string::npos)
      << "saved on the day it was made: " << line[4] << " against " << line[2];
}

// A kept version opened by Quillon > Versions... and Open: its window's
// title and its Close Model dialog name the library it is kept in, as the
// current model's do, not the model.
class VersionWindowsTest : public RepositoryWindowsTest {};

TEST_P(VersionWindowsTest, AnOpenedVersionNamesItsLibraryNotItsModel) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AnOpenedVersionNamesItsLibraryBody");
}

TEST_P(VersionWindowsTest, DISABLED_AnOpenedVersionNamesItsLibraryBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  ASSERT_NO_FATAL_FAILURE(StoreTheModelAndSaveAgain());
  ASSERT_NO_FATAL_FAILURE(OpenVersionOne());
  sModel* version = Current();
  const XVQNModelBlock* block = ModelBlockOf(version);
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->unit, nullptr);
  ASSERT_EQ(
      std::to_string(block->unit->GetObjectA()->Id()),
      One("SELECT CAST(ObjectId AS VARCHAR(12)) FROM qnObject WHERE ObjectName = 'Version 1'"))
      << "the version is open";
  // The titles of the windows that show it.
  std::string titles;
  for (QWidget* w : QApplication::allWidgets())
    if ((w->isWindow() || w->inherits("QMdiSubWindow")) && w->isVisible())
      titles += w->windowTitle().toStdString() + " | ";
  EXPECT_NE(titles.find("[Sales]"), std::string::npos) << titles;
  EXPECT_EQ(titles.find(std::string("[") + kModelName + "]"), std::string::npos) << titles;
  // Its Close Model dialog, read and cancelled.
  std::string library;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* d = dynamic_cast<CDispositionDlg*>(CWnd::FromWidget(&q));
    if (d == nullptr) return q.reject();
    if (CWnd* name = d->GetDlgItem(30147)) library = name->GetWindowText();
    q.reject();
  });
  pm::shell::close_model_checked(version);
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  EXPECT_EQ(library, "Sales") << Boxes();
}

// The owner's File > Exit with two windows of one model, the current one
// changed and its kept Version 1 opened by Quillon > Versions...: each
// window's Close Model dialog is answered as proposed, the change is saved
// to the repository, no box blames another user for this session's own
// locks, the program ends and the session keeps no lock.
TEST_P(VersionWindowsTest, TheOwnersExitWithAModelAndItsVersionSavesTheChange) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_TheOwnersExitWithAModelAndItsVersionBody");
}

TEST_P(VersionWindowsTest, DISABLED_TheOwnersExitWithAModelAndItsVersionBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  ASSERT_NO_FATAL_FAILURE(StoreTheModelAndSaveAgain());
  sModel* model = OpenTheStoredModel();
  ASSERT_NE(model, nullptr);
  ASSERT_NO_FATAL_FAILURE(RenameAFirstBox(model));
  ASSERT_NO_FATAL_FAILURE(OpenVersionOne());
  const std::string session = std::to_string(QNSessionId(repo_->GetHandle()));
  const std::string exitSaid = ExitSavingAsProposed();
  EXPECT_NE(One(std::string("SELECT CAST(COUNT(*) AS VARCHAR(8)) FROM qnObjectProperty WHERE "
                            "StringValue LIKE '%") +
                kTyped + "%'"),
            "0")
      << "the rename saved: " << exitSaid << LastLogged();
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS VARCHAR(8)) FROM qnLock WHERE SessionId = " + session),
            "0")
      << "the session holds no lock after its Exit";
}

// Each model window's boxes: the names of the activities its pages show.
std::string ActivityNames(const sModel* model) {
  std::string names;
  for (int i = 0; model != nullptr && i < model->actslots; ++i)
    if (model->acts[i].name != nullptr) names += std::string(model->acts[i].name) + ",";
  return names;
}

// The model windows the program shows.
int ModelWindows() {
  int n = 0;
  for (const sModel* m = gp_modelhead; m != nullptr; m = m->next) ++n;
  return n;
}

// Quillon > Open... of the current model beside its kept Version 1 opened
// first by Quillon > Versions...: a second window opens with the current
// model, the version's window keeps the version; in the other order both
// open side by side too. Quillon > Close of each window, and of the version
// opened alone, drops the lock its opening took on the server.
TEST_P(VersionWindowsTest, TheCurrentModelOpensBesideItsOpenedVersion) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_TheCurrentModelOpensBesideItsVersionBody");
}

TEST_P(VersionWindowsTest, DISABLED_TheCurrentModelOpensBesideItsVersionBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  ASSERT_NO_FATAL_FAILURE(StoreTheModelAndSaveAgain());
  const std::string versionId =
      One("SELECT CAST(ObjectId AS VARCHAR(12)) FROM qnObject WHERE ObjectName = 'Version 1'");
  const std::string session = std::to_string(QNSessionId(repo_->GetHandle()));
  const std::string versionLocks =
      "SELECT CAST(COUNT(*) AS VARCHAR(8)) FROM qnLock WHERE SessionId = " + session +
      " AND ObjectId = " + versionId;
  // Quillon > Close of the current window, its Close Model dialog answered
  // as proposed.
  auto closeByTheMenu = [&] {
    pm::platform::ui::SetDialogDriver([](QDialog& q) {
      if (auto* d = dynamic_cast<CDispositionDlg*>(CWnd::FromWidget(&q)))
        return QTest::mouseClick(d->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
      q.reject();
    });
    for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDOK);
    EXPECT_TRUE(Quillon(Qt::Key_C)) << Boxes();
    QApplication::processEvents();
    (*boxes_)->DropPending();
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  };
  for (const bool versionFirst : {true, false}) {
    SCOPED_TRACE(versionFirst ? "the version first" : "the current model first");
    sModel* version = nullptr;
    sModel* current = nullptr;
    if (versionFirst) {
      ASSERT_NO_FATAL_FAILURE(OpenVersionOne());
      version = Current();
      EXPECT_EQ(OpenByTheDialog(CQNModelDialog::kUnlocked).substr(0, 1), "1");
      current = Current();
    } else {
      EXPECT_EQ(OpenByTheDialog(CQNModelDialog::kUnlocked).substr(0, 1), "1");
      current = Current();
      ASSERT_NO_FATAL_FAILURE(OpenVersionOne());
      version = Current();
    }
    ASSERT_EQ(ModelWindows(), 2) << "two windows: " << Boxes() << LastLogged();
    ASSERT_NE(current, version);
    EXPECT_NE(ActivityNames(current).find(" fast,"), std::string::npos)
        << "the current model: " << ActivityNames(current);
    EXPECT_EQ(ActivityNames(version).find(" fast,"), std::string::npos)
        << "Version 1: " << ActivityNames(version);
    EXPECT_EQ(One(versionLocks), "1") << "the opened version is locked";
    // Quillon > Close of the window in front, then of the other one.
    for (int left = 2; left > 0; --left) {
      const bool wasVersion = Current() == version;
      closeByTheMenu();
      ASSERT_EQ(ModelWindows(), left - 1) << Boxes();
      if (wasVersion) {
        EXPECT_EQ(One(versionLocks), "0") << "the closed version keeps no lock";
      }
    }
    EXPECT_EQ(One("SELECT CAST(COUNT(*) AS VARCHAR(8)) FROM qnLock WHERE SessionId = " + session),
              "0")
        << "the session holds no lock";
  }
  // The version alone, closed: its lock goes with its window.
  ASSERT_NO_FATAL_FAILURE(OpenVersionOne());
  EXPECT_EQ(One(versionLocks), "1") << "the opened version is locked";
  closeByTheMenu();
  EXPECT_EQ(gp_modelhead, nullptr) << Boxes();
  EXPECT_EQ(One(versionLocks), "0") << "the closed version keeps no lock";
}

// Two windows of one model: the current model opened Locked by Quillon >
// Open... and its kept Version 1 by Quillon > Versions...; in the version's window
// a box renamed and Quillon > Save, Yes to saving the old version over the
// current one. Both windows then show the current model: the version's
// lock goes with the save, the current model's stays while either window
// is open (whichever is closed first, as the window manager closes it, Close
// without saving), and none is left once both are closed.
TEST_P(VersionWindowsTest, AVersionSavedOverTheCurrentModelKeepsTheLockOfTheWindowLeft) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AVersionSavedOverTheCurrentModelKeepsTheLockBody");
}

TEST_P(VersionWindowsTest, DISABLED_AVersionSavedOverTheCurrentModelKeepsTheLockBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  ASSERT_NO_FATAL_FAILURE(StoreTheModelAndSaveAgain());
  const std::string versionId =
      One("SELECT CAST(ObjectId AS VARCHAR(12)) FROM qnObject WHERE ObjectName = 'Version 1'");
  const std::string session = std::to_string(QNSessionId(repo_->GetHandle()));
  // The objects the session holds locks on, in order.
  auto locked = [&] {
    return Rows("SELECT CAST(ObjectId AS VARCHAR(12)) FROM qnLock WHERE SessionId = " + session +
                " GROUP BY ObjectId ORDER BY ObjectId");
  };
  auto open = [](const sModel* model) {
    for (const sModel* m = gp_modelhead; m != nullptr; m = m->next)
      if (m == model) return true;
    return false;
  };
  // Each window of the model closed by its title bar's close button, as the
  // window manager closes it, its Close Model dialog answered Close without
  // saving and OK.
  auto closeAsTheWindowManager = [&](sModel* model) {
    pm::platform::ui::SetDialogDriver([](QDialog& q) {
      auto* d = dynamic_cast<CDispositionDlg*>(CWnd::FromWidget(&q));
      if (d == nullptr) return q.reject();
      CWnd* discard = d->GetDlgItem(CDispositionDlg::kDiscard);
      if (discard->GetWidget()->isEnabled())
        QTest::mouseClick(discard->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
      QTest::mouseClick(d->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    });
    for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDOK);
    for (int guard = 0; guard < 16 && open(model); ++guard) {
      CChildFrame* window = nullptr;
      for (int i = 0; window == nullptr && i < model->dgrslots; ++i)
        if (DiagSlotInUse(model->dgrs[i]) && model->dgrs[i].hwnd != nullptr)
          window = CChildFrame::FromDiagramHwnd(model->dgrs[i].hwnd);
      if (window == nullptr) break;
      // A press on its title bar makes it the active window first.
      window->MDIActivate();
      QApplication::processEvents();
      window->GetWidget()->close();
      QApplication::processEvents();
    }
    (*boxes_)->DropPending();
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    EXPECT_FALSE(open(model)) << "the window closed: " << Boxes();
  };
  for (const bool versionFirst : {true, false}) {
    SCOPED_TRACE(versionFirst ? "the version's window closed first"
                              : "the current model's window closed first");
    OpenByTheDialog(CQNModelDialog::kLocked);
    sModel* current = Current();
    ASSERT_NE(ModelBlockOf(current), nullptr);
    ASSERT_NE(ModelBlockOf(current)->unit, nullptr);
    const std::string currentId = std::to_string(ModelBlockOf(current)->unit->GetObjectA()->Id());
    ASSERT_NO_FATAL_FAILURE(OpenVersionOne());
    sModel* version = Current();
    ASSERT_NE(version, current);
    EXPECT_EQ(locked(), (std::vector<std::string>{currentId, versionId})) << "each window's lock";
    ASSERT_NO_FATAL_FAILURE(RenameAFirstBox(version));
    (*boxes_)->Answer(IDYES);
    std::string said;
    SaveByTheMenu(Answer::kApply, &said);
    (*boxes_)->DropPending();
    ASSERT_NE(said.find("save an old version of the model on top of the current"),
              std::string::npos)
        << said;
    ASSERT_EQ(std::to_string(ModelBlockOf(version)->unit->GetObjectA()->Id()), currentId)
        << "the window shows the current model: " << said << LastLogged();
    EXPECT_EQ(locked(), std::vector<std::string>{currentId})
        << "the version's lock went with the save";
    version->mflags &= ~kModelChanged;
    closeAsTheWindowManager(versionFirst ? version : current);
    EXPECT_EQ(locked(), std::vector<std::string>{currentId})
        << "the window left keeps the current model's lock";
    closeAsTheWindowManager(versionFirst ? current : version);
    EXPECT_EQ(gp_modelhead, nullptr) << Boxes();
    EXPECT_EQ(locked(), std::vector<std::string>{}) << "the session holds no lock";
  }
}

// A model kept in a file, Quillon > Save As... over the stored model of its
// name in the program's own Save As dialog: the overwrite question says
// that the kept versions go with the stored model; No keeps every row.
TEST_P(VersionWindowsTest, AnOverwriteAsksWithTheKeptVersionsItDeletes) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AnOverwriteAsksWithTheKeptVersionsBody");
}

TEST_P(VersionWindowsTest, DISABLED_AnOverwriteAsksWithTheKeptVersionsBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  ASSERT_NO_FATAL_FAILURE(StoreTheModelAndSaveAgain());
  const std::string objects =
      "SELECT CAST(ObjectId AS VARCHAR(12)) || ' ' || ObjectName FROM "
      "qnObject ORDER BY ObjectId";
  const std::vector<std::string> before = Rows(objects);
  ASSERT_NE(pm::test::OpenSampleFile("rich.xv1", true), nullptr);
  // The program's own dialogs.
  pm::repository::SetRepositoryDialogHost(previousDialogs_);
  bool driven = false;
  std::string said;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* d = dynamic_cast<CQNSaveAsDlg*>(CWnd::FromWidget(&q));
    if (d == nullptr) return q.reject();
    driven = true;
    auto* list = qobject_cast<QListWidget*>(d->GetDlgItem(CQNSaveAsDlg::kLibraries)->GetWidget());
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text().contains("Sales")) {
        list->scrollToItem(list->item(i));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(i)).center());
      }
    QApplication::processEvents();
    QTest::keyClick(d->GetWidget(), Qt::Key_M, Qt::AltModifier);
    QWidget* name = QApplication::focusWidget();
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, kModelName);
    const std::size_t asked = (*boxes_)->Calls().size();
    (*boxes_)->Answer(IDNO);
    QTest::mouseClick(d->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    QApplication::processEvents();
    said = SaidSince(asked);
    if (q.isVisible()) q.reject();
  });
  Quillon(Qt::Key_A);
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  pm::repository::SetRepositoryDialogHost(&saveAs_);
  (*boxes_)->DropPending();
  ASSERT_TRUE(driven) << "no Save As dialog: " << Boxes();
  EXPECT_NE(said.find("already exists in library 'Sales'"), std::string::npos) << said;
  EXPECT_NE(said.find("The versions kept of this model (1) are deleted with it"), std::string::npos)
      << said;
  EXPECT_EQ(Rows(objects), before) << "No keeps the stored model and its version";
  if (Current() != nullptr) Current()->mflags &= ~kModelChanged;
}

INSTANTIATE_TEST_SUITE_P(Repositories, VersionWindowsTest,
                         ::testing::Combine(::testing::Values(Backend::kSQLite,
                                                              Backend::kPostgreSQL),
                                            ::testing::Values(true)),
                         two_programs::NameOfSetting);

INSTANTIATE_TEST_SUITE_P(Repositories, ModelBrowserColumnsTest,
                         ::testing::Combine(::testing::Values(Backend::kSQLite,
                                                              Backend::kPostgreSQL),
                                            ::testing::Values(false)),
                         two_programs::NameOfSetting);

INSTANTIATE_TEST_SUITE_P(Repositories, RepositoryWindowsTest,
                         ::testing::Combine(::testing::Values(Backend::kPostgreSQL),
                                            ::testing::Values(true)),
                         two_programs::NameOfSetting);

}  // namespace
