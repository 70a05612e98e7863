// The host entries: what crosses each call whatever the dialog answers,
// the messages of the entries themselves, the installation start-up and
// the buffers of the path and name entries.
#include <cstring>
#include <string>

#include "repository/repocore/handle_table.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repocore/qn_object.h"
#include "repository/repodialogs/callback_entries.h"
#include "repository/repodialogs/open_dialogs.h"
#include "repository/repodialogs/save_as_dialog.h"
#include "repository/repodialogs/save_dialogs.h"
#include "repository/repodialogs/tests/repomgr_fixture.h"
#include "repository/repodialogs/tests/saving_fixture.h"

namespace entries_test {
namespace {

// --- Without a server ---

using repomgr_test::Choose;
using repomgr_test::Click;

class EntriesTest : public repomgr_test::RepositoryManagerTest {
 protected:
  // Ends every dialog at once with `result`; the captions of those shown.
  void EndEveryDialogWith(int result) {
    pm::platform::ui::SetDialogDriver([this, result](QDialog& q) {
      captions.push_back(q.windowTitle().toStdString());
      if (auto* d = dynamic_cast<CDialog*>(CWnd::FromWidget(&q))) d->EndDialog(result);
    });
  }
  std::vector<std::string> captions;
};

TEST_F(EntriesTest, ConfirmSaveCallbackAnswersTwoOnlyForCancel) {
  const struct {
    int dialog, answer;
  } cases[] = {{IDOK, 1}, {IDCANCEL, 2}, {IDABORT, 1}, {IDNO, 1}};
  for (const auto& c : cases) {
    EndEveryDialogWith(c.dialog);
    EXPECT_EQ(QNCllbckConfirmSaveCallback(0, nullptr), c.answer) << c.dialog;
  }
}

TEST_F(EntriesTest, TheVersionManagerEntryRunsItsDialog) {
  EndEveryDialogWith(IDCANCEL);
  QNCllbckDoDiffDialog(nullptr, 0, "Repository Map For Punit Diff");
  ASSERT_EQ(captions.size(), 1u);
  EXPECT_NE(captions[0].find("Version"), std::string::npos) << captions[0];
}

TEST_F(EntriesTest, RepositoryManagerClosedWithCancelAnswersOneAfterWork) {
  state->databases = {{"QNDB", "64 MB"}};
  state->createRc = 19;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* d = dynamic_cast<CQNRepositoryMgrDlg*>(CWnd::FromWidget(&q));
    ASSERT_NE(d, nullptr);
    Choose(*d, 30089, "QNDB");
    Click(*d, 30090);
    EXPECT_EQ(d->m_nResult, 19);
    Click(*d, IDCANCEL);
  });
  EXPECT_EQ(QNCllbckDoRepositoryMgr(nullptr, 1), 1);
}

TEST_F(EntriesTest,
       InstallationStartUpRunsOnlyInInstallationModeAndSkipsSecurityWithoutARepository) {
  // Not installing: nothing, not even the layer's switch.
  QNSetIsInstalling(0);
  EndEveryDialogWith(IDCANCEL);
  QNCllbckDoInstallMetaData();
  EXPECT_TRUE(captions.empty());
  EXPECT_FALSE(CQNObject::m_bInstalling) << "the layer was not switched";

  // Installing with an empty list: the manager without the administrator
  // test; still no repository afterwards, so no security manager.
  app.m_bInstalling = 1;
  state->databases = {{"QNDB", "64 MB"}};
  EndEveryDialogWith(IDOK);
  QNCllbckDoInstallMetaData();
  EXPECT_EQ(captions, (std::vector<std::string>{"Quillon Manager"}));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(CQNObject::m_bInstalling) << "the layer was told it installs";
  QNSetIsInstalling(0);
}

TEST_F(EntriesTest, TheStandardsModelEntryNeedsAConnectionAndAFittingBuffer) {
  char name[kQNModelNameBuffer];
  std::memset(name, 'x', sizeof name);
  box->Answer(IDOK);
  QNCllbckGetSTDModel(nullptr, 4, name);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "Not Connected to Quillon. Please connect to a Quillon to Browse.");
  EXPECT_EQ(name[0], 'x') << "nothing written";
  box->Answer(IDOK);
  EXPECT_EQ(QNCllbckGetSTDModelN(nullptr, 1, name, sizeof name), 0);
}

// --- On a repository of each backend ---

class EntriesBackendTest : public saving_test::SavingTest {
 protected:
  using saving_test::SavingTest::Click;
  DWORD OpenModel(const char* name, WORD access) {
    const DWORD id = SaveModel(name);
    EXPECT_NE(id, 0u);
    save_test::ClientUnit* unit = Retrieve(name, id);
    CQNObject* object = static_cast<save_test::ClientObject*>(unit);
    object->SetAccessMode(access);
    return object->GetHandle();
  }
  std::vector<std::string> Locks(DWORD object) {
    return Rows("SELECT LockType FROM qnLock WHERE ObjectId = " + std::to_string(object));
  }
  // Drives the first dialog that opens.
  void Drive(const std::function<void(CDialog&)>& drive) {
    pm::platform::ui::SetDialogDriver([drive](QDialog& q) {
      q.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&q));
      auto* d = dynamic_cast<CDialog*>(CWnd::FromWidget(&q));
      ASSERT_NE(d, nullptr);
      drive(*d);
      if (q.isVisible()) d->EndDialog(IDCANCEL);
    });
  }
};

TEST_P(EntriesBackendTest, ClosingWithoutSavingAndKeepingTheLockAnswersEight) {
  const DWORD model = OpenModel("Edit", 2);
  const DWORD id = QNObjectId(model);
  DWORD lock = 0;
  ASSERT_EQ(QNObjectLock(id, &lock, kLockU, kIsolationC), 1);
  Drive([](CDialog& d) {
    Click(d, CDispositionDlg::kDiscard);
    Click(d, CDispositionDlg::kKeepLock);
    Click(d, IDOK);
  });
  WORD disposition = 0, keep = 0;
  EXPECT_EQ(QNCllbckDoDisposition(&disposition, &keep, ".&XV1", model, "Edit.xv1", 1, 1, nullptr),
            IDOK);
  EXPECT_EQ(disposition, 8);
  EXPECT_EQ(keep, 1);
  EXPECT_EQ(Locks(id), (std::vector<std::string>{"U"})) << "the locks stay";
  QNLockGroupUnlock(lock);
}

TEST_P(EntriesBackendTest, SaveAsCancelledStillWritesTheDialogsValuesBack) {
  app_->UseRepository(repo->GetHandle());
  Drive([](CDialog& d) { Click(d, IDCANCEL); });
  // The repository's library, as the host passes it in.
  // The repository's library "Lib", the one the dialog starts on.
  const std::vector<std::string> libraries =
      Rows("SELECT ObjectId FROM qnObject WHERE ObjectName = 'Lib'");
  ASSERT_EQ(libraries.size(), 1u);
  const DWORD libraryId = static_cast<DWORD>(std::stoul(libraries[0]));
  DWORD repository = repo->GetHandle(), library = libraryId, model = 777;
  CString name = "Order Flow";
  int asTemplate = 1;
  EXPECT_EQ(QNCllbckDoSaveServerDgmAs(nullptr, &repository, &library, &name, &model, &asTemplate),
            IDCANCEL);
  EXPECT_EQ(repository, repo->GetHandle());
  EXPECT_EQ(library, libraryId);
  EXPECT_EQ(name, "Order Flow");
  EXPECT_EQ(asTemplate, 1);
  EXPECT_EQ(model, 0u) << "the model context's id";
  EXPECT_EQ(pm::repodialogs::LiveEntryContexts(), 0);
}

TEST_P(EntriesBackendTest, OpenDiagramCancelledWritesNothingAndDeletesItsContexts) {
  app_->UseRepository(repo->GetHandle());
  Drive([](CDialog& d) { Click(d, IDCANCEL); });
  DWORD repository = 5, library = 6, diagram = 7;
  WORD access = 8, mode = 9;
  EXPECT_EQ(QNCllbckDoOpenDiagram(&repository, &library, &diagram, &access, &mode,
                                  "Repository Map To Persistence Units", nullptr),
            IDCANCEL);
  EXPECT_EQ(repository + library + diagram + access + mode, 35u);
  EXPECT_EQ(pm::repodialogs::LiveEntryContexts(), 0);
}

// A model chosen and OK: the entry opens the model's library and asks the
// host to load the model. When the host loads nothing the library is
// closed and dropped, no handle of it is written back and the entry
// answers 2; otherwise the host's library and model handles come back.
// Either way both contexts are gone.
TEST_P(EntriesBackendTest, OpenDiagramDropsTheLibraryWhenTheHostLoadsNothing) {
  app_->UseRepository(repo->GetHandle());
  const DWORD model = SaveModel("Flow");
  ASSERT_NE(model, 0u);
  const struct {
    long loaded;
    int result;
  } cases[] = {{0, IDCANCEL}, {4242, IDOK}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loaded);
    app_->Forget();
    app_->Script("LoadDiagram", c.loaded);
    Drive([](CDialog& d) {
      ClickLine(d, CQNOpenDlg::kLibraries, 0);
      ClickLine(d, CQNOpenDlg::kDiagrams, 0);
      Click(d, IDOK);
    });
    DWORD repository = 5, library = 6, diagram = 7;
    WORD access = 8, mode = 9;
    EXPECT_EQ(QNCllbckDoOpenDiagram(&repository, &library, &diagram, &access, &mode,
                                    "Repository Map To Persistence Units", nullptr),
              c.result);
    EXPECT_EQ(pm::repodialogs::LiveEntryContexts(), 0);
    // The library the host was asked to load into: LoadDiagram(unit,[..],n,library,..).
    ASSERT_EQ(app_->Count("LoadDiagram"), 1) << "the model reached the host";
    std::string call;
    for (const std::string& made : app_->calls)
      if (made.rfind("LoadDiagram(", 0) == 0) call = made;
    EXPECT_EQ(call.rfind("LoadDiagram(" + std::to_string(model) + ",", 0), 0u) << call;
    const std::string after = call.substr(call.find("],") + 2);
    const DWORD opened = static_cast<DWORD>(std::stoul(after.substr(after.find(',') + 1)));
    ASSERT_NE(opened, 0u) << call;
    EXPECT_EQ(repository, repo->GetHandle());
    if (c.loaded == 0) {
      EXPECT_EQ(library, 0u) << "no handle of the dropped library";
      EXPECT_EQ(diagram, 0u);
      EXPECT_EQ(pm::repocore::Handles().Find(opened), nullptr) << "the library is dropped";
    } else {
      EXPECT_EQ(library, opened);
      EXPECT_EQ(diagram, 4242u);
      EXPECT_NE(pm::repocore::Handles().Find(opened), nullptr) << "the host's library stays";
      QNObjectClose(opened);
      QNObjectDrop(opened);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, EntriesBackendTest,
                         ::testing::Values(pm::dbtest::Backend::kSQLite,
                                           pm::dbtest::Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace entries_test
