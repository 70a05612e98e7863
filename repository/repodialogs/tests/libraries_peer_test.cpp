// The library manager and the session manager against a second process:
// repo_peer opens its own session on the same repository and takes real
// locks, and is killed with SIGKILL for the dead-client cases.
#include "platform/core/testing/child_process.h"
#include "repository/repocore/tests/peer_process.h"
#include "repository/repodialogs/library_manager.h"
#include "repository/repodialogs/save_dialogs.h"
#include "repository/repodialogs/session_manager.h"
#include "repository/repodialogs/tests/libraries_fixture.h"

namespace libraries_test {
namespace {

constexpr int kName = 30001, kCreate = 30002, kUpdate = 30004, kDelete = 30005, kTerminate = 30026,
              kEndSession = 30301;
constexpr const char* kUserBusy =
    "Cannot perform requested action as the current user information is being modified by "
    "another user, please try again later.";
constexpr const char* kObjectBusy =
    "The requested action cannot be performed as the object is being accessed by another user.";

class PeerDialogsTest : public LibrariesTest {
 protected:
  void SetUp() override {
    LibrariesTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(app_->SetCurrentRepository(repo_->GetHandle(), 0), 0);
    ASSERT_NE(Session(), 0u);
    ASSERT_EQ(app_->QNInitInstance(), 1);
    AddObject(100, libraryClass_, "Lib", 0);
    AddObject(101, modelClass_, "Held", 100);
  }
  void TearDown() override {
    peer_.reset();
    CQNObject::m_nLoginId = 0;
    pm::platform::ui::SetDialogDriver(nullptr);
    if (!box->Errors().empty()) ADD_FAILURE() << box->Errors().front();
    LibrariesTest::TearDown();
    CMessage::ClearEventLog();
  }
  // The peer, connected as the test's login with a session of its own.
  void StartPeer() {
    const char* master = GetParam() == Backend::kSQLite ? "main" : "Rep";
    peer_ = std::make_unique<repocore_test::PeerProcess>(
        std::vector<std::string>{std::to_string(pm::dbtest::DbmsKindOf(GetParam())), db_.dataSource,
                                 db_.user, db_.password, master});
    ASSERT_TRUE(peer_->Started());
    peerSession_ = static_cast<DWORD>(peer_->Value("session"));
    ASSERT_GT(peerSession_, 0u);
    ASSERT_NE(peerSession_, Session());
  }
  // The peer's session belongs to a second user, "peer".
  void PeerIsAnotherUser() {
    CQNObject::m_nLoginId = 70;
    ASSERT_TRUE(
        Sql("INSERT INTO qnUser (UserId, ObjectName, ServerUserId, ServerName, IsDBO, "
            "IsAdministrator, IsNavigator) VALUES (50, 'peer', 71, 'peer', 0, 0, 0)"));
    ASSERT_TRUE(Sql("UPDATE qnSession SET UserId = 50, Login = 'peer' WHERE SessionId = " +
                    std::to_string(peerSession_)));
  }
  template <class D>
  INT_PTR Run(D& dialog, const std::function<void(D&)>& drive) {
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      q.activateWindow();
      (void)QTest::qWaitForWindowActive(&q);
      drive(dialog);
      if (q.isVisible()) dialog.EndDialog(IDCANCEL);
    });
    return dialog.DoModal();
  }
  // The texts of the message boxes shown since the first'th.
  std::vector<std::string> Boxes(std::size_t first = 0) const {
    std::vector<std::string> texts;
    for (std::size_t i = first; i < box->Calls().size(); ++i) texts.push_back(box->Calls()[i].text);
    return texts;
  }
  std::vector<std::string> Libraries() {
    return Rows("SELECT ObjectName FROM qnObject WHERE ClassId = " + std::to_string(libraryClass_) +
                " AND EndVersion IS NULL ORDER BY ObjectName");
  }
  void Select(CQNLibraryMgrDlg& d, const std::string& name) {
    d.m_tree.OpenAll();
    for (int line = 0; line < d.m_tree.GetLineCount(); ++line) {
      CKWTreeNode* node = d.m_tree.GetNode(line);
      if (node == nullptr || node->m_strName != name) continue;
      d.m_tree.SelectNode(node);
      d.m_tree.NodeSelected(line, node, TRUE);
      return;
    }
    ADD_FAILURE() << "no line " << name;
  }
  int LineOfLibrary(CQNLibraryMgrDlg& d, const std::string& name) {
    d.m_tree.OpenAll();
    for (int line = 0; line < d.m_tree.GetLineCount(); ++line)
      if (d.m_tree.GetNode(line) != nullptr && d.m_tree.GetNode(line)->m_strName == name)
        return line;
    return -1;
  }
  int LineOfUser(CSessionsDlg& d, const std::string& name) {
    for (int line = 0; line < d.m_listUsers.GetCount(); ++line) {
      std::string text;
      d.m_listUsers.GetText(line, text);
      if (text == name) return line;
    }
    return -1;
  }
  std::vector<std::string> ModelLines(CSessionsDlg& d) {
    std::vector<std::string> names;
    for (const auto& line : d.m_listModels.m_lines) names.push_back(line.name);
    return names;
  }
  std::string Login() {
    const std::vector<std::string> rows =
        Rows("SELECT Login FROM qnSession WHERE SessionId = " + std::to_string(peerSession_));
    return rows.empty() ? "" : rows[0];
  }
  // Whether this process may take the object exclusively now (and lets go).
  bool CanTakeExclusively(DWORD object) {
    pm::repodialogs::ScopedObjectLock lock;
    return lock.Lock(object, 4, 2);
  }

  std::unique_ptr<repocore_test::PeerProcess> peer_;
  DWORD peerSession_ = 0;
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
};

// The peer holds the current user's own object exclusively: whatever this
// user starts in the library manager is refused with the holder named.
TEST_P(PeerDialogsTest, APeerHoldingTheUserRefusesCreateUpdateAndDelete) {
  ASSERT_NO_FATAL_FAILURE(StartPeer());
  const DWORD user = CQNObject::GetCurrentUserId();
  ASSERT_NE(user, 0u);
  ASSERT_GT(peer_->Value("lock " + std::to_string(user) + " X"), 0);
  // A refused rename stays pending, so closing tries it once more.
  struct Case {
    const char* what;
    std::function<void(CQNLibraryMgrDlg&)> act;
    std::size_t boxes;
  };
  const Case cases[] = {
      {"create",
       [](CQNLibraryMgrDlg& d) {
         Type(d, kName, "Sales");
         Click(d, kCreate);
       },
       1},
      {"update",
       [this](CQNLibraryMgrDlg& d) {
         Select(d, "Lib");
         d.SetDlgItemText(kName, "");
         Type(d, kName, "Renamed");
         Click(d, kUpdate);
       },
       2},
      {"delete",
       [this](CQNLibraryMgrDlg& d) {
         Select(d, "Lib");
         Click(d, kDelete);
       },
       1},
  };
  for (const Case& c : cases) {
    const std::size_t first = box->Calls().size();
    for (std::size_t i = 0; i < c.boxes; ++i) box->Answer(IDOK);
    CQNLibraryMgrDlg dialog(nullptr);
    Run<CQNLibraryMgrDlg>(dialog, c.act);
    const std::vector<std::string> shown = Boxes(first);
    ASSERT_EQ(shown.size(), c.boxes) << c.what << ": " << (shown.empty() ? "" : shown.back());
    for (const std::string& text : shown) EXPECT_EQ(text, kUserBusy) << c.what;
    EXPECT_EQ(Libraries(), std::vector<std::string>{"Lib"}) << c.what;
  }
}

// The peer takes the library with an update lock after the dialog read the
// repository: renaming and deleting it are refused with the holder named,
// and the library stays as it was. Held before the dialog opens, the
// library cannot be edited at all.
TEST_P(PeerDialogsTest, APeerHoldingTheLibraryRefusesUpdateAndDelete) {
  ASSERT_NO_FATAL_FAILURE(StartPeer());
  long lock = 0;
  auto peerTakesLib = [&] {
    lock = peer_->Value("lock 100 U");
    ASSERT_GT(lock, 0);
  };
  struct Case {
    const char* what;
    std::function<void(CQNLibraryMgrDlg&)> act;
  };
  const Case cases[] = {
      {"update",
       [&](CQNLibraryMgrDlg& d) {
         Select(d, "Lib");
         d.SetDlgItemText(kName, "");
         Type(d, kName, "Renamed");
         peerTakesLib();
         Click(d, kUpdate);
       }},
      {"delete",
       [&](CQNLibraryMgrDlg& d) {
         Select(d, "Lib");
         peerTakesLib();
         Click(d, kDelete);
       }},
  };
  for (const Case& c : cases) {
    const std::size_t first = box->Calls().size();
    box->Answer(IDYES);
    box->Answer(IDOK);
    CQNLibraryMgrDlg dialog(nullptr);
    Run<CQNLibraryMgrDlg>(dialog, c.act);
    const std::vector<std::string> shown = Boxes(first);
    ASSERT_EQ(shown.size(), 2u) << c.what << ": " << (shown.empty() ? "" : shown.back());
    EXPECT_EQ(shown[1], std::string(kObjectBusy) +
                            "\nThe Library object 'Lib' has been locked by "
                            "user '" +
                            Login() + "'.")
        << c.what;
    EXPECT_EQ(Libraries(), std::vector<std::string>{"Lib"}) << c.what;
    EXPECT_EQ(peer_->Ask("unlock " + std::to_string(lock)), "unlock 1");
  }
  peerTakesLib();
  CQNLibraryMgrDlg dialog(nullptr);
  Run<CQNLibraryMgrDlg>(dialog, [&](CQNLibraryMgrDlg& d) {
    Select(d, "Lib");
    EXPECT_FALSE(Enabled(d, kUpdate));
    EXPECT_FALSE(Enabled(d, kDelete));
  });
}

// The peer makes "Sales" through the layer after this user's dialog read the
// repository: this user's "Sales" (in any case) is refused with 20754 and
// nothing is made; the server refuses the peer a second one as well.
TEST_P(PeerDialogsTest, ALibraryThePeerMadeSinceTheDialogOpenedIsNotMadeTwice) {
  ASSERT_NO_FATAL_FAILURE(StartPeer());
  const char* const typed[] = {"Sales", "sales"};
  CQNLibraryMgrDlg dialog(nullptr);
  Run<CQNLibraryMgrDlg>(dialog, [&](CQNLibraryMgrDlg& d) {
    ASSERT_LT(LineOfLibrary(d, "Sales"), 0);
    ASSERT_GT(peer_->Value("library Sales"), 0);
    for (const char* name : typed) {
      d.SetDlgItemText(kName, "");
      Type(d, kName, name);
      ASSERT_TRUE(Enabled(d, kCreate)) << name;
      box->Answer(IDOK);
      Click(d, kCreate);
    }
  });
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{"Library Sales already exists. Select another name.",
                                      "Library sales already exists. Select another name."}));
  EXPECT_EQ(Libraries(), (std::vector<std::string>{"Lib", "Sales"}));
  EXPECT_EQ(Rows("SELECT l.IsArchive FROM qnLibrary l JOIN qnObject o ON o.ObjectId = l.ObjectId "
                 "WHERE o.ObjectName = 'Sales'"),
            (std::vector<std::string>{"1"}))
      << "the peer's library has its versions option";
  EXPECT_EQ(peer_->Ask("library SALES"), "library 0");
  EXPECT_EQ(Libraries(), (std::vector<std::string>{"Lib", "Sales"}));
}

// An administrator ends the peer user's sessions: its real lock is gone for
// every client, and the peer, still running, answers its next call.
TEST_P(PeerDialogsTest, AnAdministratorEndsALivePeersSessionsAndItsLocksGo) {
  ASSERT_NO_FATAL_FAILURE(StartPeer());
  ASSERT_GT(peer_->Value("lock 101 U"), 0);
  ASSERT_NO_FATAL_FAILURE(PeerIsAnotherUser());
  EXPECT_FALSE(CanTakeExclusively(101)) << "the peer holds the model";
  CSessionsDlg dialog(nullptr);
  ASSERT_EQ(dialog.m_bIsAdmin, 1);
  Run<CSessionsDlg>(dialog, [&](CSessionsDlg& d) {
    const int line = LineOfUser(d, "peer");
    ASSERT_GE(line, 0);
    d.m_listUsers.Choose(line);
    EXPECT_EQ(ModelLines(d), (std::vector<std::string>{"Lib", "Held"}));
    box->Answer(IDYES);
    Click(d, kTerminate);
    EXPECT_TRUE(d.m_listModels.m_lines.empty());
  });
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "Are you sure you would like to terminate all locks held by peer?"});
  EXPECT_TRUE(CanTakeExclusively(101)) << "the peer's lock is gone";
  EXPECT_TRUE(Rows("SELECT SessionId FROM qnSession WHERE SessionEnd IS NULL AND SessionId = " +
                   std::to_string(peerSession_))
                  .empty());
  // The peer goes on: its next call is answered, not a crash.
  const std::string reply = peer_->Ask("lock 100 S");
  EXPECT_EQ(reply.rfind("lock ", 0), 0u) << reply;
}

// A peer killed with SIGKILL leaves its session and lock behind: the list
// still shows them until the administrator ends them.
TEST_P(PeerDialogsTest, AKilledPeerShowsUntilItsSessionsAreEnded) {
  ASSERT_NO_FATAL_FAILURE(StartPeer());
  ASSERT_GT(peer_->Value("lock 101 U"), 0);
  ASSERT_NO_FATAL_FAILURE(PeerIsAnotherUser());
  peer_->Kill();
  CSessionsDlg dialog(nullptr);
  Run<CSessionsDlg>(dialog, [&](CSessionsDlg& d) {
    const int line = LineOfUser(d, "peer");
    ASSERT_GE(line, 0) << "the dead peer's user is listed";
    d.m_listUsers.Choose(line);
    EXPECT_EQ(ModelLines(d), (std::vector<std::string>{"Lib", "Held"})) << "its lock too";
    Grab(&d, "libraries_peer_killed");
    box->Answer(IDYES);
    Click(d, kTerminate);
    EXPECT_TRUE(d.m_listModels.m_lines.empty());
  });
  EXPECT_TRUE(CanTakeExclusively(101)) << "the dead peer's lock is cleaned";
  EXPECT_TRUE(Rows("SELECT LockGroup FROM qnLock WHERE SessionId = " + std::to_string(peerSession_))
                  .empty());
}

// This program's session ended on the server (another program's session
// manager ended it): a save to the repository can only fail, so the close
// of a changed model offers the file and says why.
TEST_P(PeerDialogsTest, TheCloseAfterTheSessionWasEndedProposesTheFile) {
  const std::string own = std::to_string(Session());
  ASSERT_TRUE(Sql("UPDATE qnSession SET SessionEnd = CURRENT_TIMESTAMP WHERE SessionId = " + own));
  CDispositionDlg dialog(nullptr);
  dialog.m_bModified = 1;
  std::string options, status;
  Run<CDispositionDlg>(dialog, [&](CDispositionDlg& d) {
    for (int id : {CDispositionDlg::kRepository, CDispositionDlg::kFile, CDispositionDlg::kDiscard})
      options += Enabled(d, id) ? "1" : "0";
    options += " " + std::to_string(d.m_nDisposition);
    status = d.GetDlgItemText(CDispositionDlg::kStatus);
  });
  ASSERT_TRUE(Sql("UPDATE qnSession SET SessionEnd = NULL WHERE SessionId = " + own));
  EXPECT_EQ(options, "011 4");
  EXPECT_EQ(status,
            "New diagram.\nThere are unsaved changes.\nThis session was ended: keep them in a "
            "file.");
}

// A client other than the program (psql, say) that opened a session of its
// own under another application's name and took X locks on a user's id and
// on a library: the session manager lists that session with both locks, and
// the administrator ends it by mouse, by its own line's End Session or by
// Terminate of its user; its locks go with it.
class OtherApplicationSessionTest : public PeerDialogsTest {
 protected:
  void HoldAsAnotherApplication() {
    ASSERT_NO_FATAL_FAILURE(StartPeer());
    ASSERT_GT(peer_->Value("lock 100 X"), 0);
    ASSERT_NO_FATAL_FAILURE(PeerIsAnotherUser());
    ASSERT_GT(peer_->Value("lock 50 X"), 0);
    ASSERT_TRUE(Sql("UPDATE qnSession SET Application = 'held by psql' WHERE SessionId = " +
                    std::to_string(peerSession_)));
  }
  std::vector<std::string> SessionLines(CSessionsDlg& d) {
    std::vector<std::string> lines;
    for (int line = 0; line < d.m_listSessions.GetCount(); ++line) {
      std::string text;
      d.m_listSessions.GetText(line, text);
      // The start time varies: only what comes before it.
      const std::size_t since = text.find(", since ");
      lines.push_back(since == std::string::npos ? text : text.substr(0, since));
    }
    return lines;
  }
  std::vector<std::string> PeerLocks() {
    return Rows("SELECT LockGroup FROM qnLock WHERE SessionId = " + std::to_string(peerSession_));
  }
  bool PeerSessionOpen() {
    return !Rows("SELECT SessionId FROM qnSession WHERE SessionEnd IS NULL AND SessionId = " +
                 std::to_string(peerSession_))
                .empty();
  }
  // Lists the peer's session and ends it with the button given.
  void EndByMouse(int button, const std::string& grab) {
    CSessionsDlg dialog(nullptr);
    ASSERT_EQ(dialog.m_bIsAdmin, 1);
    const std::string session = std::to_string(peerSession_);
    Run<CSessionsDlg>(dialog, [&](CSessionsDlg& d) {
      const int line = LineOfUser(d, "peer");
      ASSERT_GE(line, 0);
      d.m_listUsers.Choose(line);
      EXPECT_EQ(SessionLines(d), (std::vector<std::string>{"Session " + session + " (held by psql)",
                                                           "    X lock on 'Lib' (id 100)",
                                                           "    X lock on user 'peer' (id 50)"}));
      EXPECT_FALSE(Enabled(d, kEndSession)) << "no session chosen yet";
      d.m_listSessions.Choose(2);
      EXPECT_TRUE(Enabled(d, kEndSession)) << "a lock's line chooses its session";
      Grab(&d, grab);
      box->Answer(IDYES);
      Click(d, button);
      EXPECT_TRUE(SessionLines(d).empty());
    });
  }
};

TEST_P(OtherApplicationSessionTest, EndSessionEndsTheSessionOfAnotherApplicationAndItsLocks) {
  ASSERT_NO_FATAL_FAILURE(HoldAsAnotherApplication());
  ASSERT_NO_FATAL_FAILURE(EndByMouse(kEndSession, "other_application_session"));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Are you sure you would like to end session " +
                                              std::to_string(peerSession_) +
                                              " (held by psql) of peer and release the locks it "
                                              "holds?"});
  EXPECT_TRUE(PeerLocks().empty());
  EXPECT_FALSE(PeerSessionOpen());
  EXPECT_TRUE(CanTakeExclusively(100)) << "the library is free";
  // The peer goes on: its next call is answered, not a crash.
  const std::string reply = peer_->Ask("lock 101 S");
  EXPECT_EQ(reply.rfind("lock ", 0), 0u) << reply;
}

TEST_P(OtherApplicationSessionTest, TerminateEndsTheUsersSessionsOfEveryApplication) {
  ASSERT_NO_FATAL_FAILURE(HoldAsAnotherApplication());
  ASSERT_NO_FATAL_FAILURE(EndByMouse(kTerminate, "other_application_terminate"));
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "Are you sure you would like to terminate all locks held by peer?"});
  EXPECT_TRUE(PeerLocks().empty());
  EXPECT_FALSE(PeerSessionOpen());
  EXPECT_TRUE(CanTakeExclusively(100)) << "the library is free";
}

INSTANTIATE_TEST_SUITE_P(Backends, OtherApplicationSessionTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

INSTANTIATE_TEST_SUITE_P(Backends, PeerDialogsTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace libraries_test
