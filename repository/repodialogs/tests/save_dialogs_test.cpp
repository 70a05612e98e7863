// The confirm-save question (first use, OK with the box checked and its
// next start, Cancel) and the disposition of a closed model: the options
// each state offers and checks, the keep-lock box, the file label, and the
// model's locks after OK and Cancel, which a second process then meets.
#include "repository/repodialogs/save_dialogs.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repodialogs/callback_entries.h"
#include "repository/repodialogs/tests/saving_fixture.h"

namespace saving_test {
namespace {

class SaveDialogsTest : public SavingTest {
 protected:
  // A model of the repository as the host holds it open, with its access.
  DWORD OpenModel(const char* name, WORD access) {
    const DWORD id = SaveModel(name);
    EXPECT_NE(id, 0u);
    save_test::ClientUnit* unit = Retrieve(name, id);
    CQNObject* object = static_cast<save_test::ClientObject*>(unit);
    object->SetAccessMode(access);
    return object->GetHandle();
  }
  // Enabled repository, file, discard, then the code of the checked one.
  static std::string Options(CDispositionDlg& d) {
    std::string out;
    for (int id : {CDispositionDlg::kRepository, CDispositionDlg::kFile, CDispositionDlg::kDiscard})
      out += Enabled(d, id) ? "1" : "0";
    return out + " " + std::to_string(d.m_nDisposition);
  }
  std::vector<std::string> Locks(DWORD object) {
    return Rows("SELECT LockType FROM qnLock WHERE ObjectId = " + std::to_string(object));
  }
};

TEST_P(SaveDialogsTest, ConfirmSaveStoresTheReviewChoiceOnlyOnOk) {
  app_->m_bReviewChanges = 0;
  auto run = [&](bool check, bool ok) {
    CQNConfirmServerSaveDlg dialog(0, nullptr);
    bool started = false;
    const INT_PTR rc = RunDialog<CQNConfirmServerSaveDlg>(dialog, [&](CQNConfirmServerSaveDlg& d) {
      started = Checked(d, CQNConfirmServerSaveDlg::kReview);
      if (check && !started) Click(d, CQNConfirmServerSaveDlg::kReview);
      Click(d, ok ? IDOK : IDCANCEL);
    });
    EXPECT_EQ(rc, ok ? IDOK : IDCANCEL);
    return started;
  };
  EXPECT_FALSE(run(true, false)) << "first use starts unchecked";
  EXPECT_EQ(app_->m_bReviewChanges, 0) << "Cancel changes nothing";
  EXPECT_EQ(Profile().GetProfileInt("ujm", "confirm_changes", -1), static_cast<UINT>(-1));
  EXPECT_FALSE(run(true, true));
  EXPECT_EQ(app_->m_bReviewChanges, 1);
  EXPECT_EQ(Profile().GetProfileInt("ujm", "confirm_changes", -1), 1u);
  EXPECT_TRUE(run(false, true)) << "the next dialog starts checked";
}

TEST_P(SaveDialogsTest, OptionsOfEachState) {
  const DWORD editable = OpenModel("Edit", 2);
  const DWORD readOnly = OpenModel("Read", 1);
  struct Case {
    const char* name;
    DWORD model;
    const char* file;
    int modified, writable;
    bool repository;
    const char* options;
    const char* status;
  };
  const Case cases[] = {
      {"repository, editable, unchanged", editable, "", 0, 0, true, "011 6",
       "Opened from server.\nCurrently unlocked.\nUp to date."},
      {"repository, editable, changed", editable, "", 1, 0, true, "111 1",
       "Opened from server.\nCurrently unlocked.\nThere are unsaved changes."},
      {"repository, editable, changed, no repository", editable, "", 1, 0, false, "011 4", nullptr},
      {"repository, read-only, changed", readOnly, "", 1, 0, true, "011 4",
       "Opened from server.\nCurrently read-only.\nThere are unsaved changes."},
      {"new, changed", 0, "", 1, 0, true, "111 2", "New diagram.\nThere are unsaved changes."},
      {"new, changed, no repository", 0, "", 1, 0, false, "011 4", nullptr},
      {"read-only file, changed", 0, "a.tv1", 1, 0, true, "111 2",
       "Opened from local file.\nRead only.\nThere are unsaved changes."},
      {"writable file, changed", 0, "a.tv1", 1, 1, true, "111 2", nullptr},
  };
  for (const Case& c : cases) {
    app_->UseRepository(c.repository ? repo->GetHandle() : 0);
    CDispositionDlg dialog(nullptr);
    dialog.m_hModel = c.model;
    dialog.m_strFileName = c.file;
    dialog.m_bModified = c.modified;
    dialog.m_bWritableFile = c.writable;
    std::string file;
    RunDialog<CDispositionDlg>(dialog, [&](CDispositionDlg& d) {
      EXPECT_EQ(Options(d), c.options) << c.name;
      if (c.status != nullptr) {
        EXPECT_EQ(Text(d, CDispositionDlg::kStatus), c.status) << c.name;
      }
      Click(d, CDispositionDlg::kFile);
      file = std::to_string(d.m_nDisposition);
    });
    EXPECT_EQ(file, std::string(c.name).find("writable file") != std::string::npos ? "3" : "4")
        << c.name;
  }
  app_->UseRepository(repo->GetHandle());
}

TEST_P(SaveDialogsTest, NothingToDecideClosesAtOnceAndKeepsTheLocks) {
  const DWORD model = OpenModel("Read", 1);
  const DWORD id = QNObjectId(model);
  DWORD lock = 0;
  ASSERT_EQ(QNObjectLock(id, &lock, kLockE, kIsolationC), 1);
  CDispositionDlg dialog(nullptr);
  dialog.m_hModel = model;
  bool driven = false;
  pm::platform::ui::SetDialogDriver([&](QDialog&) { driven = true; });
  {
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nDisposition, 0);
    EXPECT_EQ(dialog.m_bConfirmed, 0);
  }
  EXPECT_EQ(Locks(id), (std::vector<std::string>{"E"}));
  QNLockGroupUnlock(lock);
}

TEST_P(SaveDialogsTest, FileLabelAndTheFileRadioAcrossTheKeepLockBox) {
  const DWORD model = OpenModel("Edit", 2);
  DWORD lock = 0;
  ASSERT_EQ(QNObjectLock(QNObjectId(model), &lock, kLockU, kIsolationC), 1);
  for (const char* label : {"", "XML"}) {
    CDispositionDlg dialog(nullptr);
    dialog.m_hModel = model;
    dialog.m_bModified = 1;
    dialog.m_strFileLabel = label;
    RunDialog<CDispositionDlg>(dialog, [&](CDispositionDlg& d) {
      EXPECT_EQ(Text(d, CDispositionDlg::kFile),
                std::string("Save as ") + (label[0] != '\0' ? label : ".T&V1") + " file");
      EXPECT_TRUE(Enabled(d, CDispositionDlg::kKeepLock));
      EXPECT_EQ(Options(d), "111 1");
      modelbrowser_test::Grab(&d, "disposition");
      Click(d, CDispositionDlg::kFile);
      Click(d, CDispositionDlg::kKeepLock);
      EXPECT_EQ(Options(d), "111 4") << "the file radio stays checked";
      EXPECT_EQ(d.m_nKeepLock, 1u);
      Click(d, CDispositionDlg::kKeepLock);
      EXPECT_EQ(Options(d), "111 4");
      EXPECT_EQ(d.m_nKeepLock, 0u);
    });
  }
  QNLockGroupUnlock(lock);
}

TEST_P(SaveDialogsTest, LocksAfterOkAndCancel) {
  const DWORD model = OpenModel("Edit", 2);
  const DWORD id = QNObjectId(model);
  auto peer = Peer();
  struct Case {
    const char* name;
    int radio;  // 0: as proposed
    bool keep, ok;
    bool released;
    bool hostReleases = false;  // the host releases the locks as it closes the model
  };
  const Case cases[] = {
      {"discard, lock given up", CDispositionDlg::kDiscard, false, true, true},
      {"discard, lock kept", CDispositionDlg::kDiscard, true, true, false},
      {"discard, cancelled", CDispositionDlg::kDiscard, false, false, false},
      {"save back: the host releases after the save", 0, false, true, false},
      {"discard, the host releases as it closes", CDispositionDlg::kDiscard, false, true, false,
       true},
  };
  for (const Case& c : cases) {
    DWORD lock = 0;
    ASSERT_EQ(QNObjectLock(id, &lock, kLockU, kIsolationC), 1) << c.name;
    bool leftToHost = false;
    {
      CDispositionDlg dialog(nullptr);
      dialog.m_hModel = model;
      dialog.m_bModified = 1;
      dialog.m_bHostReleasesLocks = c.hostReleases;
      RunDialog<CDispositionDlg>(dialog, [&](CDispositionDlg& d) {
        if (c.radio != 0) Click(d, c.radio);
        if (c.keep) Click(d, CDispositionDlg::kKeepLock);
        Click(d, c.ok ? IDOK : IDCANCEL);
      });
      leftToHost = dialog.ReleaseLeftToHost();
    }
    EXPECT_EQ(leftToHost, c.radio == 0) << c.name;
    EXPECT_EQ(Locks(id).empty(), c.released) << c.name;
    const long theirs = peer->Value("lock " + std::to_string(id) + " U");
    EXPECT_EQ(theirs > 0, c.released) << c.name << ": the peer gets the model";
    if (theirs > 0) peer->Ask("unlock " + std::to_string(theirs));
    QNObjectUnlockAll(id);
  }
}

// The close of a changed model as the program asks it (the callback entry,
// the file label the program passes), answered by Enter: a model opened
// read-only, or one the user's profile may not change, is saved as a file,
// never back to the repository, which is not offered; a model the user may
// change goes back to the repository. A new model goes to the repository
// only for a user who may make models there.
TEST_P(SaveDialogsTest, EnterSavesBackOnlyAModelTheUserMayChange) {
  const DWORD editable = OpenModel("Edit", 2);
  const DWORD readOnly = OpenModel("Read", 1);
  struct Case {
    const char* name;
    DWORD model;
    bool owner;  // the login's user owns the repository (else no profile)
    const char* options;
    WORD disposition;
  };
  const Case cases[] = {
      {"may change, editable", editable, true, "111 1", kDispositionSaveToRepository},
      {"may change, read-only", readOnly, true, "011 4", kDispositionSaveAsFile},
      {"may not change, editable", editable, false, "011 4", kDispositionSaveAsFile},
      {"may not change, read-only", readOnly, false, "011 4", kDispositionSaveAsFile},
      {"may change again, editable", editable, true, "111 1", kDispositionSaveToRepository},
      // A new model: the repository stays a choice (a library's profile may
      // allow it) but is proposed only to a user who may make models.
      {"may create, new", 0, true, "111 2", kDispositionSaveNewToRepository},
      {"may not create, new", 0, false, "111 4", kDispositionSaveAsFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Sql(std::string("UPDATE qnUser SET IsDBO = ") + (c.owner ? "1" : "0") +
                    ", IsAdministrator = 0"));
    std::string options, checked;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      q.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&q));
      auto* d = dynamic_cast<CDispositionDlg*>(CWnd::FromWidget(&q));
      ASSERT_NE(d, nullptr);
      options = Options(*d);
      for (int id :
           {CDispositionDlg::kRepository, CDispositionDlg::kFile, CDispositionDlg::kDiscard})
        if (Checked(*d, id)) checked += std::to_string(id);
      QWidget* focus = q.focusWidget() != nullptr ? q.focusWidget() : &q;
      QTest::keyClick(focus, Qt::Key_Return);
      if (q.isVisible()) d->EndDialog(IDCANCEL);
    });
    WORD disposition = 0, keep = 0;
    const INT_PTR rc =
        QNCllbckDoDisposition(&disposition, &keep, ".&XV1", c.model, "", 1, 1, nullptr);
    pm::platform::ui::SetDialogDriver(nullptr);
    EXPECT_EQ(rc, IDOK);
    EXPECT_EQ(options, c.options);
    EXPECT_EQ(disposition, c.disposition);
    EXPECT_EQ(checked, std::to_string(c.disposition == kDispositionSaveAsFile
                                          ? CDispositionDlg::kFile
                                          : CDispositionDlg::kRepository));
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, SaveDialogsTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace saving_test
