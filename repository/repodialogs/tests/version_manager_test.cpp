// The version manager on a real repository of each backend: the selection
// rule under clicks, the controls each selection allows, the purge
// questions and what a purge keeps, a description left for another line,
// the read-only hook, a version opened, marked and purged with a second
// process holding a version, and the tree after a refused label or a purge
// stopped half way.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <thread>
#include <utility>

#include "repository/repocore/application.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repodialogs/callback_entries.h"
#include "repository/repodialogs/tests/saving_fixture.h"
#include "repository/repodialogs/version_dialogs.h"
#include "repository/repodialogs/version_manager.h"

namespace saving_test {
namespace {

constexpr DWORD kOrders = 8005, kV1 = 8101, kV2 = 8102, kMarked = 8103, kItems = 8200,
                kItemsV1 = 8201;

class VersionManagerTest : public SavingTest {
 protected:
  void SetUp() override {
    SavingTest::SetUp();
    if (repo == nullptr || HasFatalFailure()) return;
    CQNSelectDiffDlg::UnitClass().clear();
    // The library trees run the query the version manager names, "Repository
    // Map For Punit Diff", which reads the archive flags of the qnLibrary rows
    // written below.
    AddLibraryTrees();
    // The tree's pictures.
    ASSERT_EQ(app_->QNInitInstance(), 1);
    ASSERT_TRUE(AddRow(kOrders, 60, "Orders", modelbrowser_test::kLibrary));
    ASSERT_TRUE(AddVersion(kV1, "Orders v1", kOrders, 1));
    ASSERT_TRUE(AddVersion(kV2, "Orders v2", kOrders, 1));
    ASSERT_TRUE(AddVersion(kMarked, "MS1: Orders", kOrders, 0));
    ASSERT_TRUE(AddRow(kItems, 60, "Items", modelbrowser_test::kLibrary));
    ASSERT_TRUE(AddVersion(kItemsV1, "Items v1", kItems, 1));
  }
  // An earlier version of a model: a row below it naming it as its master,
  // with its archive flag (0: marked).
  bool AddVersion(DWORD id, const std::string& name, DWORD model, int archive) {
    return Sql("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
               "Version, MasterId) VALUES (" +
               std::to_string(id) + ", 60, '" + name + "', " + std::to_string(model) + ", " +
               std::to_string(model) + ", 1, " + std::to_string(model) + ")") &&
           Sql("INSERT INTO qnLibrary (ObjectId, ObjectName, IsArchive) VALUES (" +
               std::to_string(id) + ", '" + name + "', " + std::to_string(archive) + ")");
  }
  std::vector<std::string> Objects() {
    return Rows("SELECT ObjectName FROM qnObject WHERE ClassId = 60 ORDER BY ObjectId");
  }
  INT_PTR RunManager(const std::function<void(CQNSelectDiffDlg&)>& drive,
                     const std::function<void(QDialog&)>& other = {}) {
    CQNSelectDiffDlg dialog(nullptr, nullptr, CQNSelectDiffDlg::kQuery);
    return RunDialog<CQNSelectDiffDlg>(
        dialog,
        [&](CQNSelectDiffDlg& d) {
          d.Tree().OpenAll();
          drive(d);
        },
        other);
  }
  static int Line(CQNSelectDiffDlg& d, const char* name) {
    std::string all;
    for (int i = 0; i < d.Tree().GetLineCount(); ++i) {
      CStdObjectTreeNode* node = d.Tree().NodeAt(i);
      const char* n = node != nullptr ? node->m_strName.c_str() : nullptr;
      all += std::string(n != nullptr ? n : "(null)") + ",";
      if (n != nullptr && std::string(n) == name) return i;
    }
    ADD_FAILURE() << name << " not among " << all;
    return -1;
  }
  // A click on a tree line, with Ctrl to add it to the selection.
  static void Pick(CQNSelectDiffDlg& d, const char* name, bool add = false) {
    QListWidget* list = ListWidget(d, CQNSelectDiffDlg::kTree);
    ASSERT_NE(list, nullptr);
    const int line = Line(d, name);
    ASSERT_GE(line, 0);
    const QRect r = list->visualItemRect(list->item(line));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, add ? Qt::ControlModifier : Qt::NoModifier,
                      r.center());
  }
  static std::vector<std::string> Selected(CQNSelectDiffDlg& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.Tree().GetLineCount(); ++i)
      if (d.Tree().GetSel(i) > 0) out.push_back(d.Tree().NodeAt(i)->m_strName);
    return out;
  }
  // Open, Diff, Mark version, Update, Purge, description: 1 enabled.
  static std::string Controls(CQNSelectDiffDlg& d) {
    std::string out;
    for (int id : {IDC_STD_OPEN, IDC_STD_DIFF, IDC_STD_VERSION, IDC_STD_UPDATE, IDC_STD_DELETE,
                   IDC_STD_DESCRIPTION})
      out += Enabled(d, id) ? "1" : "0";
    return out;
  }
};

TEST_P(VersionManagerTest, SelectionRuleAndTheControlsOfEachCount) {
  RunManager([&](CQNSelectDiffDlg& d) {
    EXPECT_EQ(Controls(d), "000000") << "nothing selected";
    Pick(d, "Orders v1");
    EXPECT_EQ(Controls(d), "101111") << "one earlier version";
    Pick(d, "Orders");
    EXPECT_EQ(Controls(d), "100101") << "the current version is neither marked nor purged alone";
    Pick(d, "Orders v1");
    Pick(d, "Orders v2", true);
    EXPECT_EQ(Controls(d), "010010") << "two versions";
    EXPECT_EQ(Text(d, IDC_STD_DESCRIPTION), "");
    EXPECT_EQ(d.First(), d.RepositoryMap().Find(static_cast<LONG>(kV1)));
    EXPECT_EQ(d.Second(), d.RepositoryMap().Find(static_cast<LONG>(kV2)));
    Pick(d, "MS1: Orders", true);
    EXPECT_EQ(Controls(d), "000010") << "three or more: only Purge";
    // The repository line is deselected; versions of another model than the
    // caret's are deselected.
    // (A click on the repository line folds the tree: it is added by the
    // keyboard's selection instead.)
    d.Tree().SetSel(0, TRUE);
    d.OnSelChange();
    EXPECT_EQ(Selected(d), (std::vector<std::string>{"Orders v1", "Orders v2", "MS1: Orders"}));
    EXPECT_EQ(d.SelectedCount(), 3);
    Pick(d, "Items v1", true);
    EXPECT_EQ(Selected(d), (std::vector<std::string>{"Items v1"}));
    EXPECT_EQ(d.SelectedCount(), 1);
  });
}

// Two versions of a model of another client (a data model the synchronizer
// reads) are listed, but this program cannot read them: Diff, as Open, is
// for the program's own models only; it ended in a restore error.
TEST_P(VersionManagerTest, TwoVersionsOfAnotherClientsModelAreNotCompared) {
  ASSERT_TRUE(
      Sql("INSERT INTO qnClass (ClassId, ClientId, ClassName, ClassLabel, ContainerClassId, "
          "IsPersistenceUnit, IsContainer, IsLockable, IsPhysical, IsCountable, IsIgnoreDefault) "
          "VALUES (306, 1, '001 Model', 'Model', 40, 1, 1, 1, 0, 1, 0)"));
  ASSERT_TRUE(AddRow(8300, 306, "Data", modelbrowser_test::kLibrary));
  for (const auto& [id, name] : {std::pair<DWORD, const char*>{8301, "Data v1"}, {8302, "Data v2"}})
    ASSERT_TRUE(Sql("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
                    "Version, MasterId) VALUES (" +
                    std::to_string(id) + ", 306, '" + name + "', 8300, 8300, 1, 8300)") &&
                Sql("INSERT INTO qnLibrary (ObjectId, ObjectName, IsArchive) VALUES (" +
                    std::to_string(id) + ", '" + name + "', 1)"));
  RunManager([&](CQNSelectDiffDlg& d) {
    Pick(d, "Data v1");
    Pick(d, "Data v2", true);
    EXPECT_EQ(Controls(d), "000010") << "two versions of a data model: only Purge";
    Pick(d, "Orders v1");
    Pick(d, "Orders v2", true);
    EXPECT_EQ(Controls(d), "010010") << "two versions of the program's model";
  });
}

// The repository's own metadata makes the library class a unit class as
// well, listed before the client's: the versions of a model are still
// versions, and a library neither opens nor is marked.
TEST_P(VersionManagerTest, ALibraryClassListedAsAUnitClassLeavesTheModelsTheirVersions) {
  ASSERT_TRUE(Sql("UPDATE qnClass SET IsPersistenceUnit = 1 WHERE ClassId = 40"));
  RunManager([&](CQNSelectDiffDlg& d) {
    Pick(d, "Orders v1");
    EXPECT_EQ(Controls(d), "101111") << "an earlier version";
    Pick(d, "Lib");
    EXPECT_EQ(Controls(d), "000101") << "a library";
  });
  EXPECT_EQ(CQNSelectDiffDlg::UnitClass(), "Process Model");
}

TEST_P(VersionManagerTest, PurgeQuestionsAndWhatAPurgeKeeps) {
  struct Case {
    std::vector<const char*> picks;
    int answer;
    const char* question;
    std::vector<std::string> left;
  };
  const std::string many = "You have selected multiple versions for purging.";
  const std::vector<Case> cases = {
      {{"Orders v1"},
       IDNO,
       "You have selected a version for purging.\n\nAre you sure you want to purge version 'Orders "
       "v1'?",
       {"Orders", "Orders v1", "Orders v2", "MS1: Orders", "Items", "Items v1"}},
      {{"MS1: Orders"}, IDNO, "You have selected a Marked Version for purging.", {}},
      {{"Orders", "Orders v1", "MS1: Orders", "Orders v2"},
       IDYES,
       many.c_str(),
       {"Orders", "MS1: Orders", "Items", "Items v1"}},
  };
  for (const Case& c : cases) {
    box->Answer(c.answer);
    RunManager([&](CQNSelectDiffDlg& d) {
      for (std::size_t i = 0; i < c.picks.size(); ++i) Pick(d, c.picks[i], i > 0);
      Click(d, IDC_STD_DELETE);
      if (!c.left.empty()) {
        EXPECT_EQ(d.Tree().Find("Orders v1") != nullptr, c.answer == IDNO);
      }
    });
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind(c.question, 0), 0u) << boxes[0];
    EXPECT_NE(box->Calls().back().type & MB_DEFBUTTON2, 0u) << "No is the default";
    if (!c.left.empty()) {
      EXPECT_EQ(Objects(), c.left);
    }
  }
}

TEST_P(VersionManagerTest, ADescriptionLeftForAnotherLineIsOfferedAndNoLosesIt) {
  box->Answer(IDNO);
  RunManager([&](CQNSelectDiffDlg& d) {
    Pick(d, "Orders v1");
    Type(d, IDC_STD_DESCRIPTION, "changed");
    EXPECT_EQ(d.m_bDescriptionEdited, 1);
    Pick(d, "Orders v2");
    EXPECT_EQ(d.m_bDescriptionEdited, 0);
    EXPECT_EQ(Text(d, IDC_STD_DESCRIPTION), "") << "the edit is lost";
  });
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Do you want to update Process Model 'Orders v1'?");
}

TEST_P(VersionManagerTest, ReadOnlyDisablesEveryChange) {
  for (int i = 0; i < 40; ++i) {
    app_->Script("IsReadOnlySession", 1);
  }
  RunManager([&](CQNSelectDiffDlg& d) {
    Pick(d, "Orders v1");
    EXPECT_EQ(Controls(d), "100000");
    Pick(d, "Orders v2", true);
    EXPECT_EQ(Controls(d), "000000");
  });
}

TEST_P(VersionManagerTest, APeersOpenVersionIsNotPurgedAndALabelRefusedKeepsTheName) {
  auto peer = Peer();
  // The peer has the version open for update.
  const long held = peer->Value("lock " + std::to_string(kV2) + " E");
  const long update = peer->Value("lock " + std::to_string(kV2) + " U");
  ASSERT_GT(held, 0);
  ASSERT_GT(update, 0);
  box->Answer(IDYES);
  box->Answer(IDOK);
  RunManager([&](CQNSelectDiffDlg& d) {
    Pick(d, "Orders v2");
    Click(d, IDC_STD_DELETE);
    EXPECT_NE(d.Tree().Find("Orders v2"), nullptr);
  });
  std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  // 30193, which the layer names the holder in.
  EXPECT_NE(boxes[1].find("'Orders v2' is locked by user"), std::string::npos) << boxes[1];
  EXPECT_EQ(Objects().size(), 6u) << "nothing purged";

  // A purge of three stopped at the peer's version, the last: the two
  // before it stay purged and the tree shows what the server holds.
  peer->Ask("unlock " + std::to_string(held));
  peer->Ask("unlock " + std::to_string(update));
  ASSERT_TRUE(AddVersion(8104, "Orders v3", kOrders, 1));
  const long third = peer->Value("lock 8104 U");
  ASSERT_GT(third, 0);
  box->Answer(IDYES);
  box->Answer(IDOK);
  RunManager([&](CQNSelectDiffDlg& d) {
    Pick(d, "Orders v1");
    Pick(d, "Orders v3", true);
    Pick(d, "Orders v2", true);
    Click(d, IDC_STD_DELETE);
    EXPECT_EQ(d.Tree().Find("Orders v1"), nullptr) << "the tree was reloaded";
    EXPECT_EQ(d.Tree().Find("Orders v2"), nullptr);
    EXPECT_NE(d.Tree().Find("Orders v3"), nullptr);
  });
  boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find("locked by user"), std::string::npos) << boxes[1];
  EXPECT_EQ(Objects(),
            (std::vector<std::string>{"Orders", "MS1: Orders", "Orders v3", "Items", "Items v1"}));
  peer->Ask("unlock " + std::to_string(third));

  // The version goes while the label dialog is open: the layer's refusal
  // is shown and the tree keeps the old name.
  box->Answer(IDOK);
  RunManager(
      [&](CQNSelectDiffDlg& d) {
        Pick(d, "Orders v3");
        Click(d, IDC_STD_VERSION);
        EXPECT_NE(d.Tree().Find("Orders v3"), nullptr) << "the old name stays";
        EXPECT_EQ(d.Tree().Find("MS1: Orders v3"), nullptr);
      },
      [&](QDialog& q) {
        auto* label = dynamic_cast<QNUILabelVersionDlg*>(CWnd::FromWidget(&q));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(Text(*label, QNUILabelVersionDlg::kName), "MS1: Orders v3");
        ASSERT_TRUE(Sql("DELETE FROM qnObject WHERE ObjectId = 8104"));
        Click(*label, IDOK);
      });
  boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Error executing stored procedure 'qn_Version_Label'")
      << "the layer's message";
}

// The server stops in the middle of a purge of three and comes back: the
// version purged before stays purged, the one being purged and the one
// after it stay. The tree is reloaded after the failure: over the lost
// connection it can read nothing, so it shows no line at all rather than
// the versions as they were; connected again, it shows what the server
// holds.
TEST_P(VersionManagerTest, AServerStoppedDuringAPurgeOfThreeKeepsWhatWasPurged) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "an embedded file has no server to stop";
  ASSERT_TRUE(AddVersion(8104, "Orders v3", kOrders, 1));
  // The purge of the second version tells the test it runs and waits for
  // the server to go.
  const std::filesystem::path flag =
      std::filesystem::path("/tmp") /
      ("repodialogs-purge-halt-" + std::to_string(std::random_device{}()));
  std::filesystem::remove(flag);
  ASSERT_TRUE(
      Sql("CREATE FUNCTION halt_here() RETURNS trigger AS $$ BEGIN "
          "IF OLD.ObjectId = " +
          std::to_string(kV2) +
          " THEN "
          "EXECUTE 'COPY (SELECT 1) TO ''" +
          flag.string() +
          "'''; "
          "PERFORM pg_sleep(20); END IF; RETURN OLD; END $$ LANGUAGE plpgsql"));
  ASSERT_TRUE(
      Sql("CREATE TRIGGER halt_here BEFORE DELETE ON qnLibrary "
          "FOR EACH ROW EXECUTE FUNCTION halt_here()"));
  std::atomic<bool> halted{false}, resumed{false};
  std::thread stopper([&] {
    for (int i = 0; i < 300 && !std::filesystem::exists(flag); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    halted = std::filesystem::exists(flag) && pm::dbtest::HaltCluster();
    resumed = pm::dbtest::ResumeCluster();
  });
  std::vector<std::string> shown;
  box->Answer(IDYES);
  RunManager([&](CQNSelectDiffDlg& d) {
    Pick(d, "Orders v1");
    Pick(d, "Orders v2", true);
    Pick(d, "Orders v3", true);
    Click(d, IDC_STD_DELETE);
    d.Tree().OpenAll();
    for (int i = 0; i < d.Tree().GetLineCount() && i < 64; ++i)
      if (d.Tree().NodeAt(i) != nullptr) shown.push_back(d.Tree().NodeAt(i)->m_strName);
  });
  stopper.join();
  std::filesystem::remove(flag);
  ASSERT_TRUE(halted) << "the server was not stopped";
  ASSERT_TRUE(resumed) << "the server did not come back";
  EXPECT_EQ(shown, std::vector<std::string>{}) << "no line of the tree before the purge";
  EXPECT_NE(LastLogged(), "") << "the layer's message";
  // Connected again, as the user does after a lost connection.
  proc->Close();
  proc = repocore_test::ConnectBackend(GetParam(), db);
  ASSERT_NE(proc, nullptr);
  CQNObject::m_CurrentServer = proc.get();
  const std::vector<std::string> held{"Orders",    "Orders v2", "MS1: Orders",
                                      "Orders v3", "Items",     "Items v1"};
  EXPECT_EQ(Objects(), held) << "the first version stays purged, the others stay";
  shown.clear();
  RunManager([&](CQNSelectDiffDlg& d) {
    for (int i = 0; i < d.Tree().GetLineCount() && i < 64; ++i)
      if (d.Tree().NodeAt(i) != nullptr) shown.push_back(d.Tree().NodeAt(i)->m_strName);
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"Repo", "Lib", "Orders", "Orders v2", "MS1: Orders",
                                             "Orders v3", "Items", "Items v1"}))
      << LastLogged();
}

TEST_P(VersionManagerTest, MarkingAVersionRenamesItAndClearsItsArchiveFlag) {
  RunManager(
      [&](CQNSelectDiffDlg& d) {
        Pick(d, "Orders v1");
        Click(d, IDC_STD_VERSION);
        EXPECT_NE(d.Tree().Find("Release 1"), nullptr) << "the tree was reloaded";
        EXPECT_EQ(d.SelectedCount(), 0);
      },
      [&](QDialog& q) {
        auto* label = dynamic_cast<QNUILabelVersionDlg*>(CWnd::FromWidget(&q));
        ASSERT_NE(label, nullptr);
        Type(*label, QNUILabelVersionDlg::kName, "Release 1");
        Click(*label, IDOK);
      });
  EXPECT_EQ(One("SELECT ObjectName FROM qnObject WHERE ObjectId = " + std::to_string(kV1)),
            "Release 1");
  EXPECT_EQ(One("SELECT IsArchive FROM qnLibrary WHERE ObjectId = " + std::to_string(kV1)), "0");
}

INSTANTIATE_TEST_SUITE_P(Backends, VersionManagerTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace saving_test

namespace saving_test {
namespace {

// A host callback that records what the layer hands it.
class RecordingCallback : public CQNAbstractAppCallback {
 public:
  void Connect(CQNPersistenceUnit* unit) override { connected = unit; }
  void Disconnect(CQNPersistenceUnit*) override {}
  void Clear(CQNPersistenceUnit*) override {}
  void Display(CQNPersistenceUnit* unit) override { displayed = unit; }
  CQNPersistenceUnit* connected = nullptr;
  CQNPersistenceUnit* displayed = nullptr;
};

// The host's callback lives at an address a 32-bit value cannot carry; the
// version opened through the entry is shown through that very object.
TEST_P(VersionManagerTest, AVersionOpenedThroughTheEntryReachesAHighCallback) {
  const DWORD saved = SaveModel("Saved");
  ASSERT_NE(saved, 0u);
  // A block of 1 MiB is mapped on its own, far above 4 GB on this platform.
  auto block = std::make_unique<std::byte[]>(std::size_t{1} << 20);
  void* memory = block.get() + 64;
  ASSERT_GT(reinterpret_cast<std::uintptr_t>(memory), std::uintptr_t{0xFFFFFFFFu});
  auto* callback = new (memory) RecordingCallback;
  CQNPersistenceUnit* opened = nullptr;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    q.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&q));
    auto* d = dynamic_cast<CQNSelectDiffDlg*>(CWnd::FromWidget(&q));
    ASSERT_NE(d, nullptr);
    d->Tree().OpenAll();
    Pick(*d, "Saved");
    Click(*d, IDC_STD_OPEN);
    opened = d->m_pOpened;
    if (q.isVisible()) d->EndDialog(IDCANCEL);
  });
  QNCllbckDoDiffDialogWith(nullptr, callback, CQNSelectDiffDlg::kQuery);
  app_->answers.clear();
  ASSERT_NE(opened, nullptr) << LastLogged();
  EXPECT_EQ(callback->connected, opened);
  EXPECT_EQ(callback->displayed, opened);
  EXPECT_EQ(callback->GetPersistenceUnit(), opened);
  pm::repomodels::ReleaseUnitObject(opened, true);
  callback->~RecordingCallback();
  EXPECT_TRUE(Sql("DELETE FROM qnLock WHERE ObjectId = " + std::to_string(saved)));
}

TEST_P(VersionManagerTest, TheCurrentVersionOpensAndLeavesItsOpenLock) {
  const DWORD saved = SaveModel("Saved");
  ASSERT_NE(saved, 0u);
  for (bool readOnly : {false, true}) {
    if (readOnly)
      for (int i = 0; i < 40; ++i) app_->Script("IsReadOnlySession", 1);
    CQNSelectDiffDlg dialog(nullptr, nullptr, CQNSelectDiffDlg::kQuery);
    const INT_PTR rc = RunDialog<CQNSelectDiffDlg>(dialog, [&](CQNSelectDiffDlg& d) {
      d.Tree().OpenAll();
      Pick(d, "Saved");
      EXPECT_TRUE(Enabled(d, IDC_STD_OPEN));
      Click(d, IDC_STD_OPEN);
    });
    app_->answers.clear();
    EXPECT_EQ(rc, IDOK) << LastLogged();
    ASSERT_NE(dialog.m_pOpened, nullptr);
    EXPECT_EQ(
        static_cast<save_test::ClientObject*>(static_cast<save_test::ClientUnit*>(dialog.m_pOpened))
            ->GetAccessMode(),
        readOnly ? 1 : app_->m_nDefaultAccessMode)
        << "read-only: " << readOnly;
    pm::repomodels::ReleaseUnitObject(dialog.m_pOpened, true);
    // (The layer's read of the unit keeps a shared lock of its own.)
    const std::vector<std::string> locks = Rows(
        "SELECT LockType, IsolationLevel FROM qnLock WHERE ObjectId = " + std::to_string(saved));
    EXPECT_NE(std::find(locks.begin(), locks.end(), "E|C"), locks.end())
        << "the open lock (type 1, level 2) outlives the dialog";
    ASSERT_TRUE(Sql("DELETE FROM qnLock WHERE ObjectId = " + std::to_string(saved)));
  }
}

}  // namespace
}  // namespace saving_test
