// The model browser's lock choice and Open on a real repository of each
// backend, with a second process (repo_peer) holding locks in a session of
// its own: the buttons each rule gives, a model another user holds, an
// open that hands the host a bound unit and leaves a lock the peer meets,
// the update lock this session holds already, a user without an id, a
// model the host has open, a submodel row and an empty library.
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/peer_process.h"
#include "repository/repocore/tests/query_test_support.h"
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

// A program killed while it held the model leaves its update lock behind:
// Locked stays a choice (the lock take sweeps the dead session first), and
// Locked then Open takes the update lock.
TEST_P(OpenTest, ADeadProgramsLockLeavesLockedToChooseAndTheOpenTakesIt) {
  const DWORD model = SaveModel("M");
  auto peer = Peer();
  ASSERT_GT(peer->Value("lock " + std::to_string(model) + " U"), 0);
  peer->Kill();
  CQNModelDialog dialog;
  Run(dialog, [&](CQNModelDialog& d) {
    EXPECT_EQ(Buttons(d), "111 U");
    Choose(d, CQNModelDialog::kLocked);
    Click(d, IDOK);
  });
  ASSERT_NE(dialog.GetPersistenceUnit(), nullptr) << LastLogged();
  EXPECT_EQ(dialog.LockChoice(), 3);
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

// The browser starts on a model open here read-only (Read Only alone); the
// next model, free, is offered with the access the user last chose in this
// session (Unlocked here), not the Read Only the open one was shown with.
TEST_P(OpenTest, AFreeModelIsOfferedWithTheAccessLastChosen) {
  const DWORD open = SaveModel("M1");
  ASSERT_NE(SaveModel("M2"), 0u);
  ASSERT_NE(SaveModel("M3"), 0u);
  const auto select = [](CQNModelDialog& d, const std::string& name) {
    CListCtrl& list = d.ModelList();
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (list.GetItemText(i, 0) != name) list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (list.GetItemText(i, 0) == name)
        list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    QApplication::processEvents();
  };
  {
    CQNModelDialog dialog;
    Run(dialog, [&](CQNModelDialog& d) {
      select(d, "M2");
      Choose(d, CQNModelDialog::kUnlocked);
      Click(d, IDOK);
    });
    ASSERT_NE(dialog.GetPersistenceUnit(), nullptr) << LastLogged();
  }
  DWORD ownLock = 0;
  app_->openModels.insert(static_cast<long>(open));
  app_->openAccess[static_cast<long>(open)] = 1;
  ASSERT_EQ(QNObjectLock(open, &ownLock, kLockE, kIsolationC), 1);
  std::string shownOpen, shownFree;
  CQNModelDialog dialog;
  Run(dialog, [&](CQNModelDialog& d) {
    select(d, "M1");
    shownOpen = Buttons(d);
    select(d, "M3");
    shownFree = Buttons(d);
  });
  app_->answers.clear();
  app_->openModels.clear();
  app_->openAccess.clear();
  QNLockGroupUnlock(ownLock);
  EXPECT_EQ(shownOpen, "001 R");
  EXPECT_EQ(shownFree, "111 U");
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

// The browser of a plain login given a profile on PostgreSQL (no
// superuser): the repository granted to its group the way the repository
// manager grants it, a login brought in as a user and given the profile,
// and the browser run on that login's connection and session, as the
// program runs it after that login's connect.
class ProfileOpenTest : public OpenTest {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    if (repo == nullptr || IsSkipped() || HasFatalFailure()) return;
    model_ = SaveModel("M");
    ASSERT_NE(model_, 0u);
    const std::filesystem::path server =
        pm::test::DataFile("x").parent_path().parent_path().parent_path().parent_path() /
        "repocore" / "server";
    std::filesystem::copy_file(server / "QuillonGrants.SQL", folder->Folder() / "QuillonGrants.SQL",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonGrants"), 0) << LastLogged();
    std::string named, master = "public";
    char grantee[129] = {};
    ASSERT_EQ(CQNObject::ServerCall(
                  "qn_Repository_Grant", nullptr, 3, 0x2, static_cast<void*>(named.data()), 0, 0x2,
                  static_cast<void*>(master.data()), static_cast<int>(master.size()),
                  static_cast<int>(0xFFFF8002u), static_cast<void*>(grantee), 128),
              0)
        << LastLogged();
    login_ = "pmbrowse" + std::to_string(std::rand() % 100000);
    ASSERT_TRUE(Sql("CREATE ROLE " + login_ + " LOGIN PASSWORD 'browse-pw'"));
    // The owner brings the login in and gives it the profile.
    LONG zero = 0, id = 0;
    std::string name = login_;
    ASSERT_EQ(CQNObject::ServerCall("qn_User_New", nullptr, 4, 0x1, static_cast<void*>(&zero), 4,
                                    0x1, static_cast<void*>(&zero), 4, 0x2,
                                    static_cast<void*>(name.data()), static_cast<int>(name.size()),
                                    static_cast<int>(0xFFFF8001u), static_cast<void*>(&id), 4),
              0)
        << LastLogged();
    loginUser_ = static_cast<DWORD>(id);
    proc->Commit();
  }
  void TearDown() override {
    UseOwner();
    if (conn_ != nullptr) conn_->Close();
    conn_.reset();
    if (!login_.empty()) {
      Sql("DROP OWNED BY " + login_);
      Sql("DROP ROLE IF EXISTS " + login_);
    }
    OpenTest::TearDown();
  }
  // A profile of the name granting the action on models in libraries
  // (none: it grants nothing), given to the login on the repository.
  void GiveProfile(const char* profileName, SHORT action) {
    std::string text = profileName, description;
    BYTE origin[21] = {};
    origin[0] = static_cast<BYTE>(profileName[0]);
    LONG profile = 0;
    ASSERT_EQ(CQNObject::ServerCall("qn_Profile_New2", nullptr, 4, 0x2,
                                    static_cast<void*>(text.data()), static_cast<int>(text.size()),
                                    0x2, static_cast<void*>(description.data()), 0, 0x40,
                                    static_cast<void*>(origin), 21, static_cast<int>(0xFFFF8001u),
                                    static_cast<void*>(&profile), 4),
              0)
        << LastLogged();
    if (action != 0) {
      LONG values[] = {profile, action, 2, 6};
      SHORT granted = 1;
      LONG last = 0;
      std::vector<pm::repocore::ServerCallParam> params = {{1, &values[0], 4}, {1, &values[1], 4},
                                                           {1, &values[2], 4}, {1, &values[3], 4},
                                                           {1, &granted, 2},   {1, &last, 4}};
      ASSERT_EQ(pm::repocore::GateCall("qn_Profile_Edit2", params), 0) << LastLogged();
    }
    LONG user = static_cast<LONG>(loginUser_), zero = 0;
    std::vector<pm::repocore::ServerCallParam> assign = {
        {1, &user, 4}, {1, &zero, 4}, {1, &profile, 4}};
    ASSERT_EQ(pm::repocore::GateCall("qn_User_AssignProfile", assign), 0) << LastLogged();
    proc->Commit();
  }
  // The login connects and opens its session with the program's procedure;
  // the browser then runs as that user on that connection.
  void UseLogin() {
    conn_ = std::make_unique<CQNServerProc>(repocore_test::ServerTypeOfKind(200));
    ASSERT_EQ(conn_->Init(nullptr, nullptr), kTvrOk);
    ASSERT_EQ(conn_->Connect(0, login_.c_str(), "browse-pw", db.dataSource.c_str()), kTvrOk);
    ASSERT_EQ(conn_->OpenDatabase("public"), kTvrOk);
    CQNObject::m_CurrentServer = conn_.get();
    char application[] = "Quillon";
    LONG opened = 0;
    ASSERT_EQ(CQNObject::ServerCall("qn_Repository_Open", nullptr, 2, 0x2,
                                    static_cast<void*>(application), 7, 0x8001,
                                    static_cast<void*>(&opened), 4),
              0)
        << LastLogged();
    conn_->Commit();
    ASSERT_GT(opened, 0);
    ownerSession_ = session;
    session = static_cast<DWORD>(opened);
    repo->SetSessionId(session);
    ownerUser_ = user_;
    user_ = new CQNUser(login_.c_str(), repo, loginUser_);
    user_->SetMasterId(loginUser_);
    repo->*UserAccess::kUser = user_;
  }
  void UseOwner() {
    if (ownerUser_ == nullptr) return;
    CQNObject::m_CurrentServer = proc.get();
    // The login's locks go with its session; the fixture ends the owner's.
    user_->Drop();
    user_ = ownerUser_;
    ownerUser_ = nullptr;
    repo->*UserAccess::kUser = user_;
    session = ownerSession_;
    repo->SetSessionId(session);
  }
  // Closes a unit the browser opened.
  void Release(CQNPersistenceUnit* unit) {
    pm::repomodels::ReleaseUnitObject(unit, true);
    std::erase(opened_, unit);
  }
  // The locks the login's session holds, by a query of the server.
  std::string SessionLocks() {
    return One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE SessionId = " +
               std::to_string(session));
  }
  // Opens the model with the lock choice (a button id, 0: as offered).
  CQNPersistenceUnit* Open(int choice, std::string* buttons = nullptr, const char* grab = nullptr) {
    CQNModelDialog dialog;
    Run(dialog, [&](CQNModelDialog& d) {
      if (buttons != nullptr) *buttons = Buttons(d);
      if (grab != nullptr) Grab(&d, grab);
      if (choice != 0) Choose(d, choice);
      Click(d, IDOK);
    });
    return dialog.GetPersistenceUnit();
  }

  DWORD model_ = 0;
  std::string login_;
  DWORD loginUser_ = 0;
  std::unique_ptr<CQNServerProc> conn_;
  CQNUser* ownerUser_ = nullptr;
  DWORD ownerSession_ = 0;
};

// A Viewer is offered no Locked open: the open goes read-only and takes no
// update lock. Even with Locked set (as a stale choice would leave it) the
// open takes no write lock, and leaves no share lock on the user: the
// next open goes through, and each release leaves the session no lock.
TEST_P(ProfileOpenTest, AViewersOpenIsReadOnlyAndLeavesNoLockBehind) {
  GiveProfile("Viewers", 0);
  UseLogin();
  std::string buttons;
  CQNPersistenceUnit* unit = Open(0, &buttons, "viewer");
  EXPECT_EQ(buttons, "001 R");
  ASSERT_NE(unit, nullptr) << LastLogged() << LastBoxText();
  EXPECT_EQ(unit->AccessMode() == 0 ? unit->GetObjectA()->GetAccessMode() : unit->AccessMode(), 1);
  EXPECT_EQ(Locks(model_), (std::vector<std::string>{Mine("E")}));
  EXPECT_TRUE(Locks(userId_).empty());
  EXPECT_TRUE(Locks(loginUser_).empty());
  Release(unit);
  QNObjectUnlockAll(model_);
  EXPECT_EQ(SessionLocks(), "0");

  // A Locked choice the dialog is handed: still no write lock asked.
  CQNModelDialog dialog;
  Run(dialog, [&](CQNModelDialog& d) {
    auto* locked = dynamic_cast<CButton*>(d.GetDlgItem(CQNModelDialog::kLocked));
    auto* readOnly = dynamic_cast<CButton*>(d.GetDlgItem(CQNModelDialog::kReadOnly));
    ASSERT_NE(locked, nullptr);
    locked->SetCheck(1);
    readOnly->SetCheck(0);
    Click(d, IDOK);
  });
  unit = dialog.GetPersistenceUnit();
  ASSERT_NE(unit, nullptr) << LastLogged() << LastBoxText();
  EXPECT_EQ(dialog.LockChoice(), 0);
  EXPECT_EQ(unit->AccessMode() == 0 ? unit->GetObjectA()->GetAccessMode() : unit->AccessMode(), 1);
  EXPECT_EQ(Locks(model_), (std::vector<std::string>{Mine("E")}));
  EXPECT_TRUE(Locks(loginUser_).empty());
  Release(unit);
  QNObjectUnlockAll(model_);
  EXPECT_EQ(SessionLocks(), "0");
  // The next open goes through.
  unit = Open(0);
  ASSERT_NE(unit, nullptr) << LastLogged() << LastBoxText();
}

// A Modeler (a profile that may change models) is offered every choice:
// its Locked open takes the update lock that stays, its Unlocked open none.
TEST_P(ProfileOpenTest, AModelersLockedAndUnlockedOpensWork) {
  GiveProfile("Modelers", 6);
  UseLogin();
  std::string buttons;
  CQNPersistenceUnit* unit = Open(CQNModelDialog::kLocked, &buttons);
  EXPECT_EQ(buttons.substr(0, 3), "111");
  ASSERT_NE(unit, nullptr) << LastLogged() << LastBoxText();
  EXPECT_EQ(Locks(model_), (std::vector<std::string>{Mine("U"), Mine("E")}));
  EXPECT_TRUE(Locks(loginUser_).empty());
  Release(unit);
  QNObjectUnlockAll(model_);
  EXPECT_EQ(SessionLocks(), "0");
  unit = Open(CQNModelDialog::kUnlocked);
  ASSERT_NE(unit, nullptr) << LastLogged() << LastBoxText();
  EXPECT_EQ(unit->AccessMode() == 0 ? unit->GetObjectA()->GetAccessMode() : unit->AccessMode(), 2);
  EXPECT_EQ(Locks(model_), (std::vector<std::string>{Mine("E")}));
  Release(unit);
  QNObjectUnlockAll(model_);
  EXPECT_EQ(SessionLocks(), "0");

  // Another user takes the update lock while the browser is up: the Locked
  // open is refused with who holds it, and leaves this session no lock
  // (the share lock on the user went); the Unlocked open then goes through.
  auto peer = Peer();
  ExpectBoxes(1);
  CQNModelDialog dialog;
  bool stayed = false;
  Run(dialog, [&](CQNModelDialog& d) {
    Choose(d, CQNModelDialog::kLocked);
    ASSERT_TRUE(Checked(d, CQNModelDialog::kLocked));
    ASSERT_GT(peer->Value("lock " + std::to_string(model_) + " U"), 0);
    Click(d, IDOK);
    stayed = d.GetWidget()->isVisible();
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(dialog.GetPersistenceUnit(), nullptr);
  EXPECT_EQ(LastBoxText().rfind("The requested action cannot be performed as the model is being "
                                "accessed by another user.",
                                0),
            0u)
      << LastBoxText();
  EXPECT_EQ(SessionLocks(), "0");
  unit = Open(CQNModelDialog::kUnlocked);
  ASSERT_NE(unit, nullptr) << LastLogged() << LastBoxText();
  EXPECT_EQ(Locks(model_).back(), Mine("E"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ProfileOpenTest, ::testing::Values(Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

INSTANTIATE_TEST_SUITE_P(Backends, OpenTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace modelbrowser_test
