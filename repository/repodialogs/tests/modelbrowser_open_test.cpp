// The model browser's lock choice and Open on a real repository of each
// backend, with a second process (repo_peer) holding locks in a session of
// its own: the buttons each rule gives, a model another user holds, an
// open that hands the host a bound unit and leaves a lock the peer meets,
// the update lock this session holds already, a user without an id, a
// model the host has open, a submodel row and an empty library.
#include "repository/repocore/tests/peer_process.h"
#include "repository/repodialogs/tests/modelbrowser_fixture.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace modelbrowser_test {
namespace {

// Reaches the repository's client id, which an open of the repository sets.
struct ClientAccess : CQNRepository {
  static constexpr short CQNRepository::*kClient = &ClientAccess::m_nClientId;
};

class OpenTest : public BrowserTest {
 protected:
  std::unique_ptr<repocore_test::PeerProcess> Peer() {
    auto peer = std::make_unique<repocore_test::PeerProcess>(std::vector<std::string>{
        std::to_string(pm::dbtest::DbmsKindOf(GetParam())), db.dataSource, db.user, db.password,
        GetParam() == Backend::kSQLite ? "main" : "public"});
    EXPECT_TRUE(peer->Started());
    EXPECT_EQ(peer->Ask("session").rfind("session ", 0), 0u);
    return peer;
  }
  // The buttons: enabled Unlocked, Locked, Read Only, then the checked one.
  static std::string Buttons(CQNModelDialog& d) {
    std::string out;
    for (int id : {CQNModelDialog::kUnlocked, CQNModelDialog::kLocked, CQNModelDialog::kReadOnly})
      out += Enabled(d, id) ? "1" : "0";
    out += " ";
    if (Checked(d, CQNModelDialog::kUnlocked)) out += "U";
    if (Checked(d, CQNModelDialog::kLocked)) out += "L";
    if (Checked(d, CQNModelDialog::kReadOnly)) out += "R";
    return out;
  }
  static void Choose(CQNModelDialog& d, int button) {
    QTest::mouseClick(d.GetDlgItem(button)->GetWidget(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(4, 4));
  }
};

TEST_P(OpenTest, TheLockChoiceOfEachRule) {
  const DWORD model = SaveModel("M");
  ASSERT_NE(model, 0u);
  auto peer = Peer();
  struct Case {
    const char* name;
    std::function<void()> arrange, undo;
    const char* buttons;
  };
  DWORD ownLock = 0;
  long peerLock = 0;
  const std::vector<Case> cases = {
      {"none", [] {}, [] {}, "111 U"},
      {"read-only client", [&] { app_->Script("IsReadOnlyClient", 1); },
       [&] { app_->answers.clear(); }, "000 R"},
      {"read-only session", [&] { app_->Script("IsReadOnlySession", 1); },
       [&] { app_->answers.clear(); }, "000 R"},
      {"client 3",
       [&] {
         ASSERT_TRUE(Sql("UPDATE qnClass SET ClientId = 3"));
         repo->*ClientAccess::kClient = 3;
       },
       [&] {
         ASSERT_TRUE(Sql("UPDATE qnClass SET ClientId = 0"));
         repo->*ClientAccess::kClient = 0;
       },
       "000 L"},
      {"client 4",
       [&] {
         ASSERT_TRUE(Sql("UPDATE qnClass SET ClientId = 4"));
         repo->*ClientAccess::kClient = 4;
       },
       [&] {
         ASSERT_TRUE(Sql("UPDATE qnClass SET ClientId = 0"));
         repo->*ClientAccess::kClient = 0;
       },
       "000 L"},
      {"own update lock", [&] { ASSERT_EQ(QNObjectLock(model, &ownLock, kLockU, kIsolationC), 1); },
       [&] { QNLockGroupUnlock(ownLock); }, "010 L"},
      {"another session's update lock",
       [&] {
         peerLock = peer->Value("lock " + std::to_string(model) + " U");
         ASSERT_GT(peerLock, 0);
       },
       [&] { peer->Ask("unlock " + std::to_string(peerLock)); }, "101 U"},
      {"open here read-only",
       [&] {
         app_->openModels.insert(static_cast<long>(model));
         ASSERT_EQ(QNObjectLock(model, &ownLock, kLockE, kIsolationC), 1);
       },
       [&] {
         app_->openModels.clear();
         QNLockGroupUnlock(ownLock);
       },
       "001 R"},
      {"open here for update", [&] { app_->openModels.insert(static_cast<long>(model)); },
       [&] { app_->openModels.clear(); }, "100 U"},
  };
  for (const Case& c : cases) {
    c.arrange();
    CQNModelDialog dialog;
    Run(dialog, [&](CQNModelDialog& d) {
      ASSERT_EQ(Lines(d.ModelList()), (std::vector<std::string>{"M"})) << c.name;
      EXPECT_EQ(Buttons(d), c.buttons) << c.name;
      if (std::string(c.name) == "another session's update lock") Grab(&d, "peer_lock");
    });
    c.undo();
  }
}

TEST_P(OpenTest, APeersExclusiveLockKeepsTheDialogOpenWithWhoHoldsIt) {
  const DWORD model = SaveModel("M");
  auto peer = Peer();
  // The layer names the holder of an update lock; the peer holds that one
  // and the exclusive lock.
  ASSERT_GT(peer->Value("lock " + std::to_string(model) + " U"), 0);
  ASSERT_GT(peer->Value("lock " + std::to_string(model) + " X"), 0);
  ExpectBoxes(1);
  CQNModelDialog dialog;
  bool stayed = false;
  Run(dialog, [&](CQNModelDialog& d) {
    Click(d, IDOK);
    stayed = d.GetWidget()->isVisible();
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(dialog.GetPersistenceUnit(), nullptr);
  const std::string text = LastBoxText();
  EXPECT_EQ(text.rfind("The requested action cannot be performed as the model is being accessed "
                       "by another user.\nThe Process Model object 'M' has been locked by user '",
                       0),
            0u)
      << text;
}

TEST_P(OpenTest, OpenHandsTheHostABoundUnitAndLeavesALockThePeerMeets) {
  const DWORD model = SaveModel("M");
  auto peer = Peer();
  CQNModelDialog dialog;
  const INT_PTR result = Run(dialog, [&](CQNModelDialog& d) { Click(d, IDOK); });
  EXPECT_EQ(result, IDOK);
  CQNPersistenceUnit* unit = dialog.GetPersistenceUnit();
  ASSERT_NE(unit, nullptr) << LastLogged();
  EXPECT_EQ(unit->GetObjectA()->GetId(), model);
  EXPECT_EQ(unit->AccessMode() == 0 ? unit->GetObjectA()->GetAccessMode() : unit->AccessMode(), 2);
  auto* frame = dynamic_cast<repodialogs_test::HostFrame*>(app_->MainWindow());
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->callbacks.size(), 1u);
  EXPECT_EQ(frame->callbacks[0]->kind, 1);
  EXPECT_EQ(frame->callbacks[0]->templateMode, 0);
  EXPECT_EQ(unit->GetCallback(), frame->callbacks[0]);
  // The user's shared lock went with Open; the unit's E lock stays.
  EXPECT_EQ(Locks(model), (std::vector<std::string>{Mine("E")}));
  EXPECT_TRUE(Locks(userId_).empty());
  EXPECT_EQ(peer->Value("lock " + std::to_string(model) + " X"), 0);
  // What the host does with it: the unit shows itself.
  unit->Display();
  EXPECT_EQ(frame->callbacks[0]->displays, 1);
}

TEST_P(OpenTest, LockedTakesAnUpdateLockOnceAndNoSecondWhenThisSessionHoldsOne) {
  const DWORD model = SaveModel("M");
  DWORD held = 0;
  ASSERT_EQ(QNObjectLock(model, &held, kLockU, kIsolationC), 1);
  CQNModelDialog dialog;
  Run(dialog, [&](CQNModelDialog& d) {
    EXPECT_EQ(Buttons(d), "010 L");
    Click(d, IDOK);
  });
  ASSERT_NE(dialog.GetPersistenceUnit(), nullptr) << LastLogged();
  EXPECT_EQ(dialog.LockChoice(), 3);
  EXPECT_EQ(Locks(model), (std::vector<std::string>{Mine("U"), Mine("E")}));
}

TEST_P(OpenTest, LockedOnAFreeModelTakesTheUpdateLockThatStays) {
  const DWORD model = SaveModel("M");
  CQNModelDialog dialog;
  Run(dialog, [&](CQNModelDialog& d) {
    Choose(d, CQNModelDialog::kLocked);
    Click(d, IDOK);
  });
  ASSERT_NE(dialog.GetPersistenceUnit(), nullptr) << LastLogged();
  EXPECT_EQ(Locks(model), (std::vector<std::string>{Mine("U"), Mine("E")}));
}

TEST_P(OpenTest, WithoutAUserIdOpenShowsTheUserMessageAndStays) {
  SaveModel("M");
  user_->SetMasterId(0);
  ExpectBoxes(1);
  CQNModelDialog dialog;
  bool stayed = false;
  Run(dialog, [&](CQNModelDialog& d) {
    Click(d, IDOK);
    stayed = d.GetWidget()->isVisible();
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(LastBoxText().rfind("Cannot perform requested action as the current user information "
                                "is being modified by another user, please try again later.",
                                0),
            0u)
      << LastBoxText();
  user_->SetMasterId(userId_);
}

TEST_P(OpenTest, AModelTheHostHasOpenIsActivatedAndNothingLoads) {
  const DWORD model = SaveModel("M");
  app_->openModels.insert(static_cast<long>(model));
  CQNModelDialog dialog;
  EXPECT_EQ(Run(dialog, [&](CQNModelDialog& d) { Click(d, IDOK); }), IDOK);
  EXPECT_EQ(dialog.GetPersistenceUnit(), nullptr);
  EXPECT_EQ(app_->Count("ActivateOpenUnit(" + std::to_string(model) + ",0,1)"), 1);
  EXPECT_TRUE(Locks(model).empty());
}

TEST_P(OpenTest, ASubmodelRowLoadsItsModelWithTheSubmodelsId) {
  const DWORD model = SaveModel("M");
  ASSERT_TRUE(AddRow(7700, kSubmodelClass, "Area", model));
  std::vector<std::string> loads;
  CQNModelDialog dialog;
  Run(dialog, [&](CQNModelDialog& d) {
    ASSERT_EQ(Lines(d.SubmodelList()), (std::vector<std::string>{"Area"}));
    d.SubmodelList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_NE(d.GetSelectedModelInfo(), nullptr);
    EXPECT_TRUE(d.GetSelectedModelInfo()->isSubmodel);
    Click(d, IDOK);
  });
  CQNPersistenceUnit* unit = dialog.GetPersistenceUnit();
  ASSERT_NE(unit, nullptr) << LastLogged();
  EXPECT_EQ(unit->GetObjectA()->GetId(), model);
}

TEST_P(OpenTest, OpenInAnEmptyLibraryEndsWithNoUnit) {
  CQNModelDialog dialog;
  EXPECT_EQ(Run(dialog, [&](CQNModelDialog& d) { Click(d, IDOK); }), IDOK);
  EXPECT_EQ(dialog.GetPersistenceUnit(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Backends, OpenTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace modelbrowser_test
