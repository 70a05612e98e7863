// The security manager and the security profile manager on real
// repositories of both backends: assignments made by drag and drop and the
// buttons, the Guest rules, read-only users, locks, a second administrator,
// a failing write, profiles and permissions; every result is read from the
// server's tables. The procedures' bodies are the server's own, each with a
// line appended that notes the call in a table of the test.
#include <QListWidget>

#include <deque>
#include <functional>

#include "platform/qt/qt_commondlg.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/tests/peer_process.h"
#include "repository/repodialogs/profile_manager.h"
#include "repository/repodialogs/security_manager.h"
#include "repository/repodialogs/tests/libraries_fixture.h"
#include "uikits/uicontrols/kw_dragdrop.h"

namespace libraries_test {
namespace {

constexpr int kAssign = 30077, kClear = 30078, kNotice = 30041, kNew = 30214, kEdit = 30216,
              kDelete = 30217, kName = 30212;
// Profile ids as SetUp inserts them. Expected strings write the ids out as digits, so a changed
// value means changing those strings as well: "2:0:3" from Table() is alice (2) holding Modeler
// (3) on the repository itself (object 0).
constexpr DWORD kAdmin = 1, kGuest = 2, kModeler = 3, kViewer = 4;
// The row of user 1 is the login's own and is not inserted by SetUp; BecomeModeller edits it.
// SetUp inserts alice and bob with the literals 2 and 3, which have to agree with these constants.
constexpr DWORD kOwner = 1, kAlice = 2, kBob = 3;
constexpr DWORD kLibrary = 100, kModel = 101;

// Screen points of the two lists of a dialog: the window under a point is
// the list whose widget holds it.
class ListsEnvironment : public pm::uicontrols::DragDropEnvironment {
 public:
  // Installs itself as the process-wide drag environment and keeps the one it displaces, which the
  // destructor puts back. Two of these may overlap only if they end in reverse order. The windows
  // are borrowed, so they have to outlive this object.
  explicit ListsEnvironment(std::vector<CWnd*> windows) : windows_(std::move(windows)) {
    old_ = pm::uicontrols::SetDragDropEnvironment(this);
  }
  ~ListsEnvironment() override { pm::uicontrols::SetDragDropEnvironment(old_); }
  // Both conversions go through the Qt widget behind the handle, so points agree with where Qt has
  // laid out the lists, and a drag from one list to another can be expressed in screen coordinates
  // common to both.
  POINT ClientToScreen(HWND wnd, POINT pt) override {
    const QPoint g = CWnd::FromHandle(wnd)->GetWidget()->mapToGlobal(QPoint(pt.x, pt.y));
    return {g.x(), g.y()};
  }
  POINT ScreenToClient(HWND wnd, POINT pt) override {
    const QPoint c = CWnd::FromHandle(wnd)->GetWidget()->mapFromGlobal(QPoint(pt.x, pt.y));
    return {c.x(), c.y()};
  }
  HWND WindowFromPoint(POINT screen) override {
    // The windows are tried in the order given, and the first whose rectangle holds the point
    // wins; stacking and visibility play no part. A point outside them gives null, which is a drop
    // on nothing.
    for (CWnd* w : windows_) {
      const QWidget* q = w->GetWidget();
      if (q->rect().contains(q->mapFromGlobal(QPoint(screen.x, screen.y)))) return w->GetSafeHwnd();
    }
    return nullptr;
  }
  // Capture is left out because the tests hand each move and release straight to the list where
  // the drag began, which is what a captured mouse would do.
  void SetCapture(HWND) override {}
  void ReleaseCapture() override {}
  HCURSOR SetCursor(HCURSOR cursor) override { return cursor; }
  LRESULT SendMessage(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    // The leading :: is needed: this member has the same name and parameters, so an unqualified
    // call would call itself without end.
    return ::SendMessage(wnd, message, wParam, lParam);
  }

 private:
  std::vector<CWnd*> windows_;
  pm::uicontrols::DragDropEnvironment* old_ = nullptr;
};

// A test seeds rows, drives a dialog through Run and then compares two records: Table() shows the
// assignments that are left in the end, Calls() shows which procedures took effect and in what
// order. Both are needed, since a redundant write can leave the right table behind.
class SecurityTest : public LibrariesTest {
 protected:
  void SetUp() override {
    LibrariesTest::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function, so it has to be
    // asked for here before the tables are touched.
    if (IsSkipped() || HasFatalFailure()) return;
    for (const auto& [id, name] :
         std::vector<std::pair<DWORD, std::string>>{{kAdmin, "Administrator"},
                                                    {kGuest, "Guest"},
                                                    {kModeler, "Modeler"},
                                                    {kViewer, "Viewer"}})
      ASSERT_TRUE(AddProfile(id, name));
    ASSERT_TRUE(Sql("INSERT INTO qnUser VALUES (2, 'alice', 71, 'alice', 0, 0, 0)"));
    ASSERT_TRUE(Sql("INSERT INTO qnUser VALUES (3, 'bob', 72, 'bob', 0, 0, 0)"));
    AddObject(kLibrary, libraryClass_, "Lib", 0);
    AddObject(kModel, modelClass_, "Model", kLibrary);
    // Seq gives the notes an order that can be queried, and Line holds the procedure's name
    // followed by its arguments, for example "qn_User_AssignProfile 2,0,4" for user 2, object 0,
    // profile 4.
    ASSERT_TRUE(Sql("CREATE TABLE tCalls (Seq INTEGER, Line VARCHAR(200))"));
    // The argument expressions are spliced into the procedure's stored body, so they use the
    // parameter names of that body, such as :userid. The casts turn numbers into text for the
    // joining with commas.
    Spy("qn_User_RemoveProfiles", "CAST(:userid AS VARCHAR(10))");
    Spy("qn_User_AssignProfile",
        "CAST(:userid AS VARCHAR(10)) || ',' || CAST(:objectid AS VARCHAR(10)) || ',' || "
        "CAST(:profileid AS VARCHAR(10))");
    Spy("qn_Profile_New2", "CAST(:name AS VARCHAR(128)) || ',' || CAST(:id AS VARCHAR(10))");
    Spy("qn_Profile_Rename2",
        "CAST(:profile AS VARCHAR(10)) || ',' || CAST(:name AS VARCHAR(128))");
    Spy("qn_Profile_Delete2", "CAST(:profile AS VARCHAR(10))");
    Spy("qn_Profile_Edit2",
        "CAST(:profile AS VARCHAR(10)) || ',' || CAST(:action AS VARCHAR(10)) || ',' || "
        "CAST(:context AS VARCHAR(10)) || ',' || CAST(:target AS VARCHAR(10)) || ',' || "
        "CAST(:granted AS VARCHAR(10))");
    ASSERT_EQ(app_->SetCurrentRepository(repo_->GetHandle(), 0), 0);
    ASSERT_NE(Session(), 0u);
    ASSERT_EQ(app_->QNInitInstance(), 1);
  }
  void TearDown() override {
    // The driver goes first because it can hold references to the locals of a test that has
    // already returned. Errors noted by the scripted message box are then turned into a test
    // failure, so the tests need not ask for them one by one.
    pm::platform::ui::SetDialogDriver(nullptr);
    if (!box->Errors().empty()) ADD_FAILURE() << box->Errors().front();
    LibrariesTest::TearDown();
    CMessage::ClearEventLog();
  }

  bool AddProfile(DWORD id, const std::string& name) {
    // The name is put between quotes as it stands, so it must not contain an apostrophe. The
    // result is returned rather than asserted, which lets a step of a running dialog use this too;
    // the caller has to check it.
    const std::string n = std::to_string(id);
    return Sql("INSERT INTO qnPermissionProfile (ProfileId, ProfileName) VALUES (" + n + ", '" +
               name + "')");
  }
  // The procedure notes each call that took effect in tCalls.
  void Spy(const std::string& procedure, const std::string& arguments) {
    // The stored body grows by an INSERT that is itself written inside an SQL literal, hence the
    // doubled quotes. On an empty tCalls MAX(Seq) is null, COALESCE makes it 0 and the first note
    // gets 1; the aggregate yields a row even then. The note runs behind the procedure's own
    // statements and in their transaction, so a call that is rolled back takes its note with it.
    ASSERT_TRUE(
        Sql("UPDATE qnProcedure SET Body = Body || ';\nINSERT INTO tCalls (Seq, Line) SELECT "
            "COALESCE(MAX(Seq), 0) + 1, ''" +
            procedure + " '' || " + Doubled(arguments) + " FROM tCalls' WHERE Name = '" +
            procedure + "'"));
  }
  static std::string Doubled(const std::string& text) {
    std::string out;
    // Doubling makes an apostrophe survive one level of quoting: the separator ',' goes in as
    // '','' and is ',' again once the server has stored the body.
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out;
  }
  std::vector<std::string> Calls() { return Rows("SELECT Line FROM tCalls ORDER BY Seq"); }
  void Assign(DWORD user, DWORD object, DWORD profile) {
    // The columns are object, user, profile, while the parameters are user, object, profile. The
    // row is written past the procedures, so it leaves no line in Calls(). Called before a dialog
    // opens it sets the starting state; called during a step it plays another administrator.
    ASSERT_TRUE(Sql("INSERT INTO qnProfileAssignment VALUES (" + std::to_string(object) + ", " +
                    std::to_string(user) + ", " + std::to_string(profile) + ")"));
  }
  // The assignment table as "user:object:profile" lines.
  std::vector<std::string> Table() {
    // The ordering is by the numeric columns and not by the joined text, so the expected lists are
    // fixed whatever order the rows were written in: "2:0:3", then "2:100:4", then "3:0:3".
    return Rows(
        "SELECT CAST(UserId AS VARCHAR(10)) || ':' || CAST(ObjectId AS VARCHAR(10)) || ':' || "
        "CAST(ProfileId AS VARCHAR(10)) FROM qnProfileAssignment ORDER BY UserId, ObjectId, "
        "ProfileId");
  }
  // The login's user without management rights, as the layer reads it.
  void BecomeModeller() {
    // Both flags are cleared since either could carry the right to manage. Changing the row is
    // enough for the procedures, which go by the table at the time of the call, but the client has
    // to leave, close and enter the repository again to take up the new rights.
    ASSERT_TRUE(Sql("UPDATE qnUser SET IsDBO = 0, IsAdministrator = 0 WHERE UserId = 1"));
    ASSERT_EQ(app_->SetCurrentRepository(0, 0), 0);
    repo_->Close(0);
    ASSERT_EQ(app_->SetCurrentRepository(repo_->GetHandle(), 0), 0);
  }

  // Runs a dialog; each dialog that comes up (the first is `dialog`) takes
  // the next step.
  using Step = std::function<void(QDialog&)>;
  // A step that opens another dialog does so from inside itself: the driver is entered again for
  // the new dialog and takes the following step. With {main, Named("Temp"), Named("Kept")}, the
  // first click on New in main runs Named("Temp") to its end before main goes on, and the next
  // editor gets Named("Kept"). The steps must therefore stand in the order in which the dialogs
  // come up.
  template <class D>
  INT_PTR Run(D& dialog, std::vector<Step> steps) {
    std::deque<Step> queue(steps.begin(), steps.end());
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      q.activateWindow();
      (void)QTest::qWaitForWindowActive(&q);
      CWnd* wnd = CWnd::FromWidget(&q);
      if (!queue.empty()) {
        Step step = std::move(queue.front());
        // The step leaves the queue before it runs. If it were removed afterwards, a dialog opened
        // by the step would find the same entry still at the front.
        queue.pop_front();
        step(q);
      }
      // A dialog that a step leaves open is ended here, or DoModal would not return. This is why a
      // refused OK shows up as IDCANCEL in the result. EndDialog bypasses the Cancel button, so
      // changes left in the dialog raise no question about saving.
      if (q.isVisible() && wnd != nullptr) static_cast<CDialog*>(wnd)->EndDialog(IDCANCEL);
    });
    const INT_PTR result = dialog.DoModal();
    pm::platform::ui::SetDialogDriver(nullptr);
    // Fewer dialogs than steps is a failure, since the checks in the leftover steps would
    // otherwise be passed over in silence. The driver has been cleared just before because it
    // refers to the queue, a local of this function.
    EXPECT_TRUE(queue.empty()) << "a dialog did not come up";
    return result;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    // The whole history of the test is returned, including boxes raised in earlier steps, so a
    // test can count on an exact number and on fixed positions.
    for (const auto& call : box->Calls()) texts.push_back(call.text);
    return texts;
  }

  // --- The security manager's lines.
  static void SelectObject(QNUIPermissionsDlg& d, DWORD id) {
    // The tree is opened first because the object is looked up among its lines, and a child of a
    // closed node has none. Id 0 stands for the repository at the top.
    d.m_tree.OpenAll();
    const int line = d.m_tree.GetTreeItem(static_cast<LONG>(id));
    ASSERT_GE(line, 0) << id;
    CKWTreeNode* node = d.m_tree.GetNode(line);
    d.m_tree.SelectNode(node);
    // The selection made by code is followed by the notification a user's choice would give, so
    // the dialog turns to this object. Assignments made afterwards by drag or button apply to it,
    // which is why the tests select an object before they drag.
    d.m_tree.NodeSelected(line, node, TRUE);
  }
  static int UserLine(QNUIPermissionsDlg& d, const std::string& name) {
    // Starting at -1 searches from the first line. A name that is not in the list gives a negative
    // result.
    return d.m_userList.FindStringExact(-1, name.c_str());
  }
  static QNUIProfileTreeNode* ProfileLine(QNUIPermissionsDlg& d, DWORD id) {
    // The lookup uses find so that asking for a missing profile gives null and does not add an
    // entry to the dialog's own map.
    auto it = d.m_profileLines.find(id);
    return it != d.m_profileLines.end() ? it->second : nullptr;
  }
  // The users shown under a profile on the selected object.
  static std::vector<std::string> UnderProfile(QNUIPermissionsDlg& d, DWORD id) {
    std::vector<std::string> names;
    QNUIProfileTreeNode* line = ProfileLine(d, id);
    // The walk follows the nodes rather than the visible lines, so users under a closed profile
    // are found too. An unknown profile and a profile without users both give an empty list.
    for (CKWTreeNode* c = line != nullptr ? line->m_pFirstChild : nullptr; c != nullptr;
         c = c->m_pNext)
      names.push_back(c->m_strName);
    return names;
  }
  // A real drag with the mouse: press on a line of `from`, move, release
  // over a point of `to`.
  static void Drag(CKWDragDropContainer& from, CWnd& fromWnd, POINT at, CWnd& toWnd, POINT target) {
    // The environment has to stay in place from the press to the release, since the lists ask it
    // where the pointer is. Both callers' lists are passed twice, once as drag container and once
    // as window.
    ListsEnvironment environment({&fromWnd, &toWnd});
    from.ProcessLButtonDown(MK_LBUTTON, at);
    // This first small move, 8 pixels down with the button held, turns the press into a drag;
    // going directly from the press to the release would test a click.
    from.ProcessMouseMove(MK_LBUTTON, POINT{at.x, at.y + 8});
    const QPoint global = toWnd.GetWidget()->mapToGlobal(QPoint(target.x, target.y));
    // The source list receives the moves, so the target point is restated in its coordinates. With
    // the source at (10, 20) on the screen and the other list at (310, 20), the target point (5,
    // 30) is (315, 50) on the screen and (305, 30) for the source.
    const QPoint local = fromWnd.GetWidget()->mapFromGlobal(global);
    from.ProcessMouseMove(MK_LBUTTON, POINT{local.x(), local.y()});
    from.ProcessLButtonUp(0, POINT{local.x(), local.y()});
  }
  static POINT ListPoint(CKWToolTipList& list, int line) {
    RECT r{};
    list.GetItemRect(line, &r);
    // The centre keeps the point clear of the borders to the neighbouring lines: a line from (0,
    // 40) to (200, 56) gives (100, 48).
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  static POINT TreePoint(CKWTree& tree, CKWTreeNode* node) {
    // The tree is a list of its visible lines, so a node can be hit only while it has a line, that
    // is, while its index is not negative.
    return ListPoint(tree, node->m_nListIndex);
  }
  static void DragUserOntoProfile(QNUIPermissionsDlg& d, const std::string& user, DWORD profile) {
    const int line = UserLine(d, user);
    ASSERT_GE(line, 0) << user;
    // The drag below is fed to the list's drag code and not to its window, so the selection a real
    // press would make is set by hand first. The assertions here return from this helper alone;
    // the step that called it carries on, and the checks after it then fail as well.
    d.m_userList.SetCurSel(line);
    QNUIProfileTreeNode* target = ProfileLine(d, profile);
    ASSERT_NE(target, nullptr);
    ASSERT_GE(target->m_nListIndex, 0);
    Drag(d.m_userList, d.m_userList, ListPoint(d.m_userList, line), d.m_profileTree,
         TreePoint(d.m_profileTree, target));
  }

  // The other process, with a session of its own on the same repository.
  std::unique_ptr<repocore_test::PeerProcess> Peer() {
    // The peer logs in with the same database account as the test, so a change to the row of user
    // 1 applies to its calls too. That is how the test of the refused peer takes its rights away
    // and gives them back.
    auto peer = std::make_unique<repocore_test::PeerProcess>(std::vector<std::string>{
        std::to_string(pm::dbtest::DbmsKindOf(GetParam())), db_.dataSource, db_.user, db_.password,
        GetParam() == Backend::kSQLite ? "main" : "Rep"});
    // Neither expectation ends the test, and the peer is returned even if it did not start; the
    // replies asked for afterwards then fail on their own.
    EXPECT_TRUE(peer->Started());
    EXPECT_EQ(peer->Ask("session").rfind("session ", 0), 0u);
    return peer;
  }

  // Answers are queued before the click that raises the box, because the click does not return
  // until the box has been answered.
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
};

// --- The security manager ---

TEST_P(SecurityTest, APeerHoldingAUserStopsTheWriteUntilItLetsGo) {
  auto peer = Peer();
  // The 3 is bob's user id. The reply is "lock " and a number, where 0 means that no lock was
  // given; the number is cut off with substr(5) later and handed back to release it.
  const std::string held = peer->Ask("lock 3 U");
  ASSERT_EQ(held.rfind("lock ", 0), 0u);
  ASSERT_NE(held, "lock 0");
  // The login of the peer's session, as the server records it.
  const std::vector<std::string> holder = Rows(
      "SELECT s.Login FROM qnSession s JOIN qnLock l ON l.SessionId = s.SessionId "
      "WHERE l.ObjectId = " +
      std::to_string(kBob));
  ASSERT_EQ(holder.size(), 1u);
  ASSERT_FALSE(holder[0].empty());
  QNUIPermissionsDlg dialog(nullptr, nullptr);
  const INT_PTR result = Run(dialog, {[&](QDialog&) {
                               SelectObject(dialog, 0);
                               // Alice is free and bob is held, so the first OK can lock one of
                               // the two. The checks after it show that this partial success
                               // leaves neither a write nor a lock behind.
                               DragUserOntoProfile(dialog, "alice", kModeler);
                               DragUserOntoProfile(dialog, "bob", kModeler);
                               box->Answer(IDOK);
                               Click(dialog, IDOK);
                               EXPECT_TRUE(Calls().empty());
                               EXPECT_TRUE(Rows("SELECT LockGroup FROM qnLock WHERE SessionId = " +
                                                std::to_string(Session()))
                                               .empty())
                                   << "every lock group taken so far is released";
                               EXPECT_EQ(peer->Ask("unlock " + held.substr(5)), "unlock 1");
                               // Nothing is dragged again before this second OK: the refusal has
                               // left both changes in the dialog, and now they are written without
                               // another box.
                               Click(dialog, IDOK);
                             }});
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].rfind("Cannot perform requested action as the current user information", 0),
            0u);
  // The peer's session is named as the holder of bob's record.
  EXPECT_NE(Boxes()[0].find("\nThe User object 'bob' has been locked by user '" + holder[0] + "'."),
            std::string::npos)
      << Boxes()[0];
  EXPECT_EQ(Table(), (std::vector<std::string>{"2:0:3", "3:0:3"}));
  peer->Ask("quit");
}

TEST_P(SecurityTest, AModellersPeerIsRefusedByTheProcedures) {
  Assign(kAlice, 0, kModeler);
  ASSERT_TRUE(Sql("UPDATE qnUser SET IsDBO = 0, IsAdministrator = 0 WHERE UserId = 1"));
  auto peer = Peer();
  // The arguments are user, object and profile. The code 47 comes from the procedure, so the rule
  // holds for a client that does not go through the dialog.
  EXPECT_EQ(peer->Ask("call qn_User_AssignProfile 3 0 3"), "call 47");
  EXPECT_EQ(peer->Ask("call qn_User_RemoveProfiles 2"), "call 47");
  EXPECT_EQ(peer->Ask("call qn_Profile_Delete2 3"), "call 47");
  EXPECT_EQ(peer->Ask("call qn_Profile_Edit2 3 2 1 2 1 0"), "call 47");
  EXPECT_EQ(Table(), std::vector<std::string>{"2:0:3"});
  EXPECT_TRUE(Rows("SELECT Granted FROM qnPermission").empty());
  // The same peer as an administrator is let through.
  ASSERT_TRUE(Sql("UPDATE qnUser SET IsAdministrator = 1 WHERE UserId = 1"));
  // The peer has not reconnected since the flag was set, so its success shows that the procedures
  // look at the user's row at each call and do not rely on what held when the session began.
  EXPECT_EQ(peer->Ask("call qn_User_AssignProfile 3 0 3"), "call 0");
  EXPECT_EQ(Table(), (std::vector<std::string>{"2:0:3", "3:0:3"}));
  peer->Ask("quit");
}

TEST_P(SecurityTest, AUserDraggedOntoAProfileIsWrittenOnceAsItsOnlyRow) {
  QNUIPermissionsDlg dialog(nullptr, nullptr);
  const INT_PTR result = Run(
      dialog, {[&](QDialog&) {
        SelectObject(dialog, 0);
        // The state is 0 for a user without a profile and 1 for one with a profile; GuestRules
        // meets 2 for a guest.
        EXPECT_EQ(dialog.GetUserState(UserLine(dialog, "alice")), 0);
        DragUserOntoProfile(dialog, "alice", kModeler);
        EXPECT_EQ(UnderProfile(dialog, kModeler), std::vector<std::string>{"alice"});
        EXPECT_EQ(dialog.GetUserState(UserLine(dialog, "alice")), 1)
            << "the picture of a user with a profile";
        // Reassigned on the same object: the line moves, the user counts once.
        DragUserOntoProfile(dialog, "alice", kViewer);
        EXPECT_TRUE(UnderProfile(dialog, kModeler).empty());
        EXPECT_EQ(UnderProfile(dialog, kViewer), std::vector<std::string>{"alice"});
        // Two drags of alice count as one modified user, and the write sends her final state
        // rather than each drag.
        EXPECT_EQ(dialog.ModifiedUsers(), std::vector<DWORD>{kAlice});
        // Dropped on a user line or the user list itself: nothing.
        DragUserOntoProfile(dialog, "bob", kViewer);  // bob gets Viewer
        const int bob = UserLine(dialog, "bob");
        dialog.m_userList.SetCurSel(bob);
        Drag(dialog.m_userList, dialog.m_userList, ListPoint(dialog.m_userList, bob),
             dialog.m_userList, ListPoint(dialog.m_userList, UserLine(dialog, "alice")));
        EXPECT_EQ(UnderProfile(dialog, kViewer).size(), 2u);
        // bob's line dragged back to the user list clears it.
        CKWTreeNode* bobLine =
            dialog.m_profileTree.Find("bob", ProfileLine(dialog, kViewer), FALSE);
        ASSERT_NE(bobLine, nullptr);
        // A drag in the other direction, from the profile tree to the user list, takes the
        // assignment away. Bob stays marked as modified although he is back where he started.
        Drag(dialog.m_profileTree, dialog.m_profileTree, TreePoint(dialog.m_profileTree, bobLine),
             dialog.m_userList, ListPoint(dialog.m_userList, 0));
        EXPECT_EQ(UnderProfile(dialog, kViewer), std::vector<std::string>{"alice"});
        Grab(&dialog, "security_assigned");
        Click(dialog, IDOK);
      }});
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(Boxes().empty());
  // Each modified user is cleared and then given what the dialog now holds. Alice is removed and
  // assigned 2,0,4 without a trace of the passing Modeler; bob is removed and, having no profile
  // left, gets no assignment.
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"qn_User_RemoveProfiles 2", "qn_User_AssignProfile 2,0,4",
                                      "qn_User_RemoveProfiles 3"}));
  EXPECT_EQ(Table(), std::vector<std::string>{"2:0:4"});
}

TEST_P(SecurityTest, ADragThatHoldsTheMouseEndsThroughTheListsOwnMessages) {
  QNUIPermissionsDlg dialog(nullptr, nullptr);
  Run(dialog, {[&](QDialog&) {
        SelectObject(dialog, 0);
        const int line = UserLine(dialog, "bob");
        dialog.m_userList.SetCurSel(line);
        QNUIProfileTreeNode* target = ProfileLine(dialog, kViewer);
        ASSERT_NE(target, nullptr);
        // The drag is spelled out here instead of using Drag, because it has to stop halfway: the
        // first part starts it, and the rest must arrive as window messages. The environment lives
        // to the end of the step for the same reason.
        ListsEnvironment environment({&dialog.m_userList, &dialog.m_profileTree});
        const POINT at = ListPoint(dialog.m_userList, line);
        dialog.m_userList.ProcessLButtonDown(MK_LBUTTON, at);
        dialog.m_userList.ProcessMouseMove(MK_LBUTTON, POINT{at.x, at.y + 8});
        ASSERT_TRUE(dialog.m_userList.IsDragging());
        // The held mouse reports to the list window itself, as messages.
        const POINT drop = TreePoint(dialog.m_profileTree, target);
        const QPoint global = dialog.m_profileTree.GetWidget()->mapToGlobal(QPoint(drop.x, drop.y));
        const QPoint local = dialog.m_userList.GetWidget()->mapFromGlobal(global);
        // The position is packed as the window messages carry it, x in the low 16 bits and y in
        // the high 16: (305, 30) becomes 30 * 65536 + 305 = 1966385.
        const LPARAM point = MAKELPARAM(local.x(), local.y());
        ::SendMessage(dialog.m_userList.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, point);
        ::SendMessage(dialog.m_userList.GetSafeHwnd(), WM_LBUTTONUP, 0, point);
        EXPECT_FALSE(dialog.m_userList.IsDragging());
        EXPECT_EQ(UnderProfile(dialog, kViewer), std::vector<std::string>{"bob"});
      }});
}

TEST_P(SecurityTest, AClearedAssignmentAsksBeforeCancelAndNoWritesNothing) {
  Assign(kAlice, 0, kModeler);
  QNUIPermissionsDlg dialog(nullptr, nullptr);
  const INT_PTR result = Run(dialog, {[&](QDialog&) {
                               SelectObject(dialog, 0);
                               CKWTreeNode* line = dialog.m_profileTree.Find(
                                   "alice", ProfileLine(dialog, kModeler), FALSE);
                               ASSERT_NE(line, nullptr);
                               // The line is selected by code, so UpdateButtons is called by hand
                               // to bring the Clear button in step with it.
                               dialog.m_profileTree.SelectNode(line);
                               dialog.UpdateButtons();
                               EXPECT_TRUE(Enabled(dialog, kClear));
                               Click(dialog, kClear);
                               EXPECT_TRUE(UnderProfile(dialog, kModeler).empty());
                               // The answer No closes the dialog and drops the change, so the
                               // result is IDCANCEL and alice's row stands as it was seeded.
                               box->Answer(IDNO);
                               Click(dialog, IDCANCEL);
                             }});
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "There are unsaved changes.\n\nDo you want to save them before exiting?"});
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Table(), std::vector<std::string>{"2:0:3"});
}

TEST_P(SecurityTest, GuestRules) {
  Assign(kAlice, 0, kModeler);
  Assign(kAlice, kLibrary, kViewer);
  Assign(kBob, 0, kGuest);
  QNUIPermissionsDlg dialog(nullptr, nullptr);
  Run(dialog, {[&](QDialog&) {
        EXPECT_EQ(dialog.GuestProfileId(), kGuest);
        // Guest below the repository: 30153, the button goes off, nothing changes.
        SelectObject(dialog, kLibrary);
        // The login's user is found by the id stored with the line, because the name it has in the
        // list depends on the account the test runs under.
        for (int line = 0; line < dialog.m_userList.GetCount(); ++line)
          if (dialog.m_userList.GetItemData(line) == kOwner) dialog.m_userList.SetCurSel(line);
        dialog.m_profileTree.SelectNode(ProfileLine(dialog, kGuest));
        dialog.UpdateButtons();
        ASSERT_TRUE(Enabled(dialog, kAssign));
        box->Answer(IDOK);
        Click(dialog, kAssign);
        // The refusal switches the button off, and the user is not marked as modified, so a later
        // OK has nothing to send for this attempt.
        EXPECT_FALSE(Enabled(dialog, kAssign));
        EXPECT_TRUE(dialog.ModifiedUsers().empty());
        // Guest for alice (profiles on two objects): 30159, Yes leaves the Guest record only.
        SelectObject(dialog, 0);
        box->Answer(IDYES);
        DragUserOntoProfile(dialog, "alice", kGuest);
        // Yes replaces both of alice's profiles, the one on the repository and the one on the
        // library, by a single Guest entry on object 0.
        EXPECT_EQ(dialog.ActiveAssignments(kAlice),
                  (std::vector<std::pair<DWORD, DWORD>>{{0, kGuest}}));
        EXPECT_EQ(dialog.GetUserState(UserLine(dialog, "alice")), 2);
        // Another profile for the guest bob: 30160, No changes nothing and marks nobody else.
        box->Answer(IDNO);
        // Bob holds Guest, so the drop asks first. After No he keeps Guest and is not marked,
        // which leaves alice as the one user the final OK writes.
        DragUserOntoProfile(dialog, "bob", kModeler);
        EXPECT_EQ(dialog.ActiveAssignments(kBob),
                  (std::vector<std::pair<DWORD, DWORD>>{{0, kGuest}}));
        EXPECT_EQ(dialog.ModifiedUsers(), std::vector<DWORD>{kAlice});
        Click(dialog, IDOK);
      }});
  const std::vector<std::string> texts = Boxes();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "Guest profile can only be assigned at Quillon level");
  EXPECT_EQ(texts[1].rfind("This user already is assigned to other profiles.", 0), 0u);
  EXPECT_EQ(texts[2].rfind("This user is a Guest.", 0), 0u);
  EXPECT_EQ(Table(), (std::vector<std::string>{"2:0:2", "3:0:2"}));
}

TEST_P(SecurityTest, WithoutAGuestProfileEveryProfileIsAnOrdinaryOne) {
  ASSERT_TRUE(Sql("UPDATE qnPermissionProfile SET ProfileName = 'Visitor' WHERE ProfileId = 2"));
  Assign(kAlice, 0, kModeler);
  QNUIPermissionsDlg dialog(nullptr, nullptr);
  Run(dialog, {[&](QDialog&) {
        // The guest profile is recognised by its name and not by its id: once profile 2 is called
        // Visitor, the dialog reports 0 and none of the guest rules apply.
        EXPECT_EQ(dialog.GuestProfileId(), 0u);
        SelectObject(dialog, kLibrary);
        DragUserOntoProfile(dialog, "alice", kGuest);  // "Visitor": no question, on a library
        Click(dialog, IDOK);
      }});
  EXPECT_TRUE(Boxes().empty());
  // The profile on the library is added beside the one on the repository, where Guest would have
  // been refused below the top level and would have replaced the other.
  EXPECT_EQ(Table(), (std::vector<std::string>{"2:0:3", "2:100:2"}));
}

// PostgreSQL: a login the server's administrator let into the database
// becomes a user when an administrator opens the security manager, and
// a member of the repository's roles as the profile dragged onto it
// grants: it connects without any grant made by hand.
TEST_P(SecurityTest, ALoginLetIntoTheDatabaseBecomesAUserAndAMember) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "logins of a PostgreSQL cluster";
  ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonReports"), 0);
  ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonGrants"), 0);
  {
    std::string named, master = "public";
    char grantee[129] = {};
    ASSERT_EQ(CQNObject::ServerCall(
                  "qn_Repository_Grant", nullptr, 3, 0x2, static_cast<void*>(named.data()), 0, 0x2,
                  static_cast<void*>(master.data()), static_cast<int>(master.size()),
                  static_cast<int>(0xFFFF8002u), static_cast<void*>(grantee), 128),
              0);
  }
  const std::vector<std::string> group = Rows("SELECT RoleName FROM qnAccessRole");
  ASSERT_EQ(group.size(), 1u);
  const std::string login = "pmcarol" + std::to_string(std::rand() % 100000);
  // Roles belong to the whole PostgreSQL cluster and outlive the test's database, hence the number
  // in the name and the clean-up at the end.
  ASSERT_TRUE(Sql("CREATE ROLE " + login + " LOGIN PASSWORD 'carol-pw'"));
  // This lets the login connect to the database and does not make it a member of a role, so the
  // checks before the dialog find "0 roles" and a refused session.
  ASSERT_TRUE(Sql("GRANT CONNECT ON DATABASE " + db_.dataSource + " TO " + login));
  // The modellers' profile lets its holders edit models.
  ASSERT_TRUE(
      Sql("INSERT INTO qnPermission (ProfileId, ActionId, ContextClassId, TargetClassId, "
          "Granted, ClientId) VALUES (" +
          std::to_string(kModeler) + ", 6, 2, 6, 1, 0)"));
  // A single membership gives the role's name; otherwise the count is put into words, so that a
  // failed comparison says whether there were none or several.
  auto roleOf = [&] {
    const std::vector<std::string> held = Rows(
        "SELECT g.rolname FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid JOIN "
        "pg_roles r ON r.oid = m.member WHERE r.rolname = '" +
        login + "'");
    return held.size() == 1 ? held[0] : std::to_string(held.size()) + " roles";
  };
  // Tells three outcomes apart: the database cannot be reached, it is reached but the layer
  // refuses the session, or a session is opened. Before the drag the answer must be "refused",
  // which proves that the connection itself works.
  auto opens = [&] {
    pm::dbtest::FreshDatabase as = db_;
    as.user = login;
    as.password = "carol-pw";
    std::unique_ptr<CQNServerProc> conn = repocore_test::ConnectBackend(GetParam(), as);
    if (conn == nullptr || conn->OpenDatabase("Rep") != 0) return std::string("no connection");
    CQNServerProc* was = CQNObject::m_CurrentServer;
    // ServerCall goes to the current server, so the new connection takes that place for one call.
    // The former server is put back before this connection closes, or later calls would go to a
    // dead one.
    CQNObject::m_CurrentServer = conn.get();
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    char application[] = "Quillon";
    LONG session = 0;
    const TVRRC rc = CQNObject::ServerCall("qn_Repository_Open", nullptr, 2, 0x2,
                                           static_cast<void*>(application), 7, 0x8001,
                                           static_cast<void*>(&session), 4);
    CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
    CQNObject::m_CurrentServer = was;
    conn->Close();
    return rc == 0 && session > 0 ? std::string("session") : std::string("refused");
  };
  EXPECT_EQ(opens(), "refused") << "not a user yet";
  EXPECT_EQ(roleOf(), "0 roles");
  QNUIPermissionsDlg dialog(nullptr, nullptr);
  const INT_PTR result =
      Run(dialog, {[&](QDialog&) {
            // The user list already holds the login when the step starts, so bringing it in is
            // part of opening the dialog and needs no OK.
            ASSERT_GE(UserLine(dialog, login), 0) << "the login is a user now";
            SelectObject(dialog, 0);
            DragUserOntoProfile(dialog, login, kModeler);
            EXPECT_EQ(UnderProfile(dialog, kModeler), std::vector<std::string>{login});
            Grab(&dialog, "security_login_brought_in");
            Click(dialog, IDOK);
          }});
  EXPECT_EQ(result, IDOK);
  // The membership follows from what the profile permits: Modeler was given an edit permission
  // above, and so the login lands in the role ending in "_write".
  EXPECT_EQ(roleOf(), group[0] + "_write");
  EXPECT_EQ(opens(), "session");
  CMessage::ClearEventLog();
  // PostgreSQL does not drop a role that still holds privileges, such as the right to connect
  // given above, so these go first.
  Sql("DROP OWNED BY " + login);
  Sql("DROP ROLE " + login);
}

TEST_P(SecurityTest, AUserWhoCannotManageOnlyLooks) {
  Assign(kAlice, 0, kModeler);
  Assign(kBob, 0, kModeler);
  Assign(kAlice, kLibrary, kViewer);
  BecomeModeller();
  QNUIPermissionsDlg dialog(nullptr, nullptr);
  Run(dialog, {[&](QDialog&) {
        EXPECT_FALSE(dialog.CanManage());
        CWnd* notice = dialog.GetDlgItem(kNotice);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(
            notice->GetWindowText().rfind("You do not have Quillon management permissions", 0), 0u);
        EXPECT_EQ(notice->GetWidget()->palette().color(QPalette::WindowText),
                  QColor(0x80, 0x00, 0x40));
        // With a user and a profile both selected the buttons would be on for an administrator;
        // here they stay off because of the missing right, not for want of a selection.
        dialog.m_userList.SetCurSel(UserLine(dialog, "alice"));
        dialog.m_profileTree.SelectNode(ProfileLine(dialog, kModeler));
        dialog.UpdateButtons();
        EXPECT_FALSE(Enabled(dialog, kAssign));
        EXPECT_FALSE(Enabled(dialog, kClear));
        EXPECT_TRUE(dialog.m_userList.IsDragDropDisabled());
        DragUserOntoProfile(dialog, "bob", kViewer);
        EXPECT_TRUE(dialog.ModifiedUsers().empty());
        // Selecting alice opens every closed profile she stands under.
        SelectObject(dialog, 0);
        // The profiles are closed by hand and the tree is rebuilt, so that a line found open
        // afterwards must have been opened by choosing alice.
        for (auto& [id, line] : dialog.m_profileLines) line->m_bOpen = FALSE;
        dialog.m_profileTree.Update();
        // Choose acts as a user's choice to which the dialog responds, unlike SetCurSel, after
        // which the tests call UpdateButtons themselves.
        dialog.m_userList.Choose(UserLine(dialog, "alice"));
        EXPECT_TRUE(ProfileLine(dialog, kModeler)->m_bOpen);
        EXPECT_FALSE(ProfileLine(dialog, kViewer)->m_bOpen)
            << "alice holds Viewer on the library only";
        Grab(&dialog, "security_read_only");
        Click(dialog, IDOK);
      }});
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Table(), (std::vector<std::string>{"2:0:3", "2:100:4", "3:0:3"}));
}

TEST_P(SecurityTest, ALockedUserStopsTheWriteAndASecondOkWritesOnceItIsFree) {
  // The foreign session exists as rows only, with an id well away from the test's own, so the lock
  // can be made and removed without a second process.
  const DWORD other = Session() + 1000;
  ASSERT_TRUE(Sql("INSERT INTO qnSession (SessionId, UserId, Login, Application) VALUES (" +
                  std::to_string(other) + ", 3, 'peer', 'Other')"));
  ASSERT_TRUE(
      Sql("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, IsolationLevel) VALUES "
          "(90000, 3, " +
          std::to_string(other) + ", 'U', 'C')"));
  QNUIPermissionsDlg dialog(nullptr, nullptr);
  const INT_PTR result = Run(dialog, {[&](QDialog&) {
                               SelectObject(dialog, 0);
                               DragUserOntoProfile(dialog, "alice", kModeler);
                               DragUserOntoProfile(dialog, "bob", kModeler);
                               box->Answer(IDOK);
                               Click(dialog, IDOK);
                               EXPECT_TRUE(Calls().empty());
                               EXPECT_TRUE(Rows("SELECT LockGroup FROM qnLock WHERE SessionId = " +
                                                std::to_string(Session()))
                                               .empty())
                                   << "alice's lock is released again";
                               // Deleting the row stands for the other session letting go of bob;
                               // the group number 90000 is the one inserted above.
                               ASSERT_TRUE(Sql("DELETE FROM qnLock WHERE LockGroup = 90000"));
                               Click(dialog, IDOK);
                             }});
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].rfind("Cannot perform requested action as the current user information", 0),
            0u);
  EXPECT_EQ(Table(), (std::vector<std::string>{"2:0:3", "3:0:3"}));
}

TEST_P(SecurityTest, AUserAnotherAdministratorChangedIsNotOverwritten) {
  Assign(kAlice, 0, kModeler);
  QNUIPermissionsDlg dialog(nullptr, nullptr);
  const INT_PTR result =
      Run(dialog, {[&](QDialog&) {
            SelectObject(dialog, 0);
            DragUserOntoProfile(dialog, "alice", kViewer);
            DragUserOntoProfile(dialog, "bob", kModeler);
            // The other administrator's OK meanwhile.
            ASSERT_TRUE(Sql("DELETE FROM qnProfileAssignment WHERE UserId = 2"));
            Assign(kAlice, kLibrary, kModeler);
            box->Answer(IDOK);
            Click(dialog, IDOK);
            // Bob is no longer marked either, and nothing is dragged after this. As his two calls
            // are in the list below, the first OK must have written him while it left alice out.
            EXPECT_TRUE(dialog.ModifiedUsers().empty()) << "read again";
            EXPECT_EQ(dialog.ActiveAssignments(kAlice),
                      (std::vector<std::pair<DWORD, DWORD>>{{kLibrary, kModeler}}));
            Click(dialog, IDOK);
          }});
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].rfind("The assignments of alice were changed by another user", 0), 0u);
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"qn_User_RemoveProfiles 3", "qn_User_AssignProfile 3,0,3"}));
  EXPECT_EQ(Table(), (std::vector<std::string>{"2:100:3", "3:0:3"}));
}

TEST_P(SecurityTest, AFailingAssignmentLeavesTheOldAssignmentsAndTheDialogOpen) {
  Assign(kAlice, 0, kModeler);
  Assign(kAlice, kLibrary, kViewer);
  QNUIPermissionsDlg dialog(nullptr, nullptr);
  int shown = 0;
  const INT_PTR result =
      Run(dialog, {[&](QDialog& q) {
            SelectObject(dialog, 0);
            // Alice has rows to lose and bob has none, so a removal that was kept without its
            // assignment would show in the table as missing lines.
            DragUserOntoProfile(dialog, "alice", kViewer);
            DragUserOntoProfile(dialog, "bob", kModeler);
            // The server goes between the first user's removal and its assignments.
            ASSERT_TRUE(
                Sql("UPDATE qnProcedure SET Body = 'SELECT 1 FROM qnNoSuchTable' WHERE Name = "
                    "'qn_User_AssignProfile'"));
            // The answers are queued in advance because one failure can raise more than one box.
            box->Answer(IDOK);
            box->Answer(IDOK);
            box->Answer(IDOK);
            Click(dialog, IDOK);
            // Visibility has to be read inside the step, since Run ends the dialog as soon as the
            // step returns. The IDCANCEL below comes from there and not from the failed OK.
            shown = q.isVisible() ? 1 : 0;
          }});
  EXPECT_EQ(shown, 1) << "the dialog stays open";
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_NE(std::find(Boxes().begin(), Boxes().end(),
                      "The security assignments could not be written; nothing was changed. The "
                      "server's message has been logged."),
            Boxes().end());
  // The removal of alice's profiles did run, and its note was written; both are gone, which shows
  // that the removal and the assignment share one transaction.
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Table(), (std::vector<std::string>{"2:0:3", "2:100:4"}));
}

TEST_P(SecurityTest, AServerThatDropsTheConnectionMidWriteLeavesTheOldAssignments) {
  if (GetParam() != Backend::kPostgreSQL)
    GTEST_SKIP() << "the server ends its own side of the connection";
  Assign(kAlice, 0, kModeler);
  Assign(kAlice, kLibrary, kViewer);
  QNUIPermissionsDlg dialog(nullptr, nullptr);
  bool open = false;
  Run(dialog, {[&](QDialog& q) {
        SelectObject(dialog, 0);
        DragUserOntoProfile(dialog, "alice", kViewer);
        // After the removal the server ends the session, as a stopped server does.
        ASSERT_TRUE(
            Sql("UPDATE qnProcedure SET Body = 'SELECT pg_terminate_backend(pg_backend_pid())' "
                "WHERE Name = 'qn_User_AssignProfile'"));
        // A lost connection can make several calls fail in a row, each with a box of its own, so
        // more answers are queued than for a single failed statement.
        for (int i = 0; i < 12; ++i) box->Answer(IDOK);
        Click(dialog, IDOK);
        open = q.isVisible();
      }});
  EXPECT_TRUE(open) << "the dialog stays open";
  EXPECT_NE(std::find(Boxes().begin(), Boxes().end(),
                      "The security assignments could not be written; nothing was changed. The "
                      "server's message has been logged."),
            Boxes().end());
  // Read through a connection of its own.
  std::unique_ptr<CQNServerProc> other = repocore_test::ConnectBackend(GetParam(), db_);
  // The dialog's connection is dead by now, so the table is read through a second one that takes
  // the place of the current server. The old pointer is put back before the second connection
  // closes.
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(other->OpenDatabase("Rep"), 0);
  CQNServerProc* mine = CQNObject::m_CurrentServer;
  CQNObject::m_CurrentServer = other.get();
  EXPECT_EQ(Table(), (std::vector<std::string>{"2:0:3", "2:100:4"}));
  CQNObject::m_CurrentServer = mine;
  other->Close();
}

TEST_P(SecurityTest, TheProceduresRefuseACallerWhoCannotManageAsPermissionRefused) {
  Assign(kAlice, 0, kModeler);
  ASSERT_TRUE(Sql("UPDATE qnUser SET IsDBO = 0, IsAdministrator = 0 WHERE UserId = 1"));
  // The values are passed by address and followed by their size in bytes, so the types have to
  // match the sizes given: 4 for a LONG, 2 for the SHORT below and 6 for the letters of the name
  // without its terminator.
  LONG alice = 2, zero = 0, modeler = 3, action = 2, context = 1, target = 2, client = 0, id = 0;
  SHORT granted = 1;
  char name[] = "Sneaky";
  BYTE origin[21] = {};
  // One answer for each of the six refused calls that follow.
  for (int i = 0; i < 6; ++i) box->Answer(IDOK);
  EXPECT_EQ(
      CQNObject::ServerCall("qn_User_RemoveProfiles", nullptr, 1, 1, static_cast<void*>(&alice), 4),
      47);
  EXPECT_EQ(
      CQNObject::ServerCall("qn_User_AssignProfile", nullptr, 3, 1, static_cast<void*>(&alice), 4,
                            1, static_cast<void*>(&zero), 4, 1, static_cast<void*>(&modeler), 4),
      47);
  EXPECT_EQ(CQNObject::ServerCall("qn_Profile_New2", nullptr, 4, 2, static_cast<void*>(name), 6, 2,
                                  static_cast<void*>(name), 6, 0x40, static_cast<void*>(origin), 21,
                                  0x8001, static_cast<void*>(&id), 4),
            47);
  EXPECT_EQ(
      CQNObject::ServerCall("qn_Profile_Rename2", nullptr, 3, 1, static_cast<void*>(&modeler), 4, 2,
                            static_cast<void*>(name), 6, 2, static_cast<void*>(name), 6),
      47);
  EXPECT_EQ(
      CQNObject::ServerCall("qn_Profile_Edit2", nullptr, 6, 1, static_cast<void*>(&modeler), 4, 1,
                            static_cast<void*>(&action), 4, 1, static_cast<void*>(&context), 4, 1,
                            static_cast<void*>(&target), 4, 1, static_cast<void*>(&granted), 2, 1,
                            static_cast<void*>(&client), 4),
      47);
  EXPECT_EQ(
      CQNObject::ServerCall("qn_Profile_Delete2", nullptr, 1, 1, static_cast<void*>(&modeler), 4),
      47);
  EXPECT_EQ(Table(), std::vector<std::string>{"2:0:3"});
  EXPECT_EQ(Rows("SELECT ProfileName FROM qnPermissionProfile ORDER BY ProfileId"),
            (std::vector<std::string>{"Administrator", "Guest", "Modeler", "Viewer"}));
  EXPECT_TRUE(Rows("SELECT Granted FROM qnPermission WHERE ProfileId = 3").empty());
  // The spies' notes are missing as well, so the refusal comes before the appended line can take
  // effect.
  EXPECT_TRUE(Calls().empty());
}

// --- The security profile manager ---

class ProfileManagerTest : public SecurityTest {
 protected:
  static int ProfileLineOf(QNUIProfilesDlg& d, const std::string& name) {
    return d.m_listProfiles.FindStringExact(-1, name.c_str());
  }
  static void SelectProfile(QNUIProfilesDlg& d, const std::string& name) {
    // The profile is chosen as a user would do it, so the dialog updates its buttons and the
    // permission list. A test therefore calls Permissions or ClickPermission after this.
    d.m_listProfiles.Choose(ProfileLineOf(d, name));
  }
  static void SelectClass(QNUIProfilesDlg& d, DWORD classId) {
    for (int line = 0; line < d.m_treeClasses.GetLineCount(); ++line) {
      // Lines of another node type give null from the cast and are passed over. The search covers
      // visible lines only, so a class below a closed node counts as absent.
      auto* node = dynamic_cast<QNUIObjectClassTreeNode*>(d.m_treeClasses.GetNode(line));
      if (node != nullptr && node->m_nClassId == classId) {
        d.m_treeClasses.SelectNode(node);
        d.m_treeClasses.NodeSelected(line, node, TRUE);
        return;
      }
    }
    ADD_FAILURE() << "no class " << classId;
  }
  static std::vector<std::string> Permissions(QNUIProfilesDlg& d) {
    std::vector<std::string> out;
    for (int line = 0; line < d.m_listPermissions.GetCount(); ++line) {
      std::string text;
      d.m_listPermissions.GetText(line, text);
      // A checked permission is a selected line of a multiple selection list. The comparison with
      // 0 keeps an error value, which is negative, from reading as checked. A line comes out as
      // "Create Library [x]" or "Create Library [ ]".
      out.push_back(text + (d.m_listPermissions.GetSel(line) > 0 ? " [x]" : " [ ]"));
    }
    return out;
  }
  // A real click on a permission line.
  static void ClickPermission(QNUIProfilesDlg& d, int line) {
    auto* list = qobject_cast<QListWidget*>(d.m_listPermissions.GetWidget());
    ASSERT_NE(list, nullptr);
    // The click goes to the viewport because that is the child widget on which a Qt item view
    // receives its mouse events.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(line)).center());
  }
  // The name editor's step: the name typed, then OK.
  static Step Named(const std::string& name) {
    // The name is captured by value, as the step runs long after this function has returned. The
    // field is emptied before typing so that the old name shown when editing does not mix with the
    // new one.
    return [name](QDialog& q) {
      auto* editor = static_cast<CDialog*>(CWnd::FromWidget(&q));
      editor->SetDlgItemText(kName, "");
      Type(*editor, kName, name);
      Click(*editor, IDOK);
    };
  }
};

TEST_P(ProfileManagerTest, FixedProfilesShowTheirChecksButCannotBeEdited) {
  ASSERT_TRUE(
      Sql("INSERT INTO qnPermission (ProfileId, ActionId, ContextClassId, TargetClassId, Granted, "
          "ClientId) VALUES (2, 2, 1, 2, 1, 0)"));
  QNUIProfilesDlg dialog(nullptr, 0, true);
  Run(dialog, {[&](QDialog&) {
        SelectClass(dialog, 1);
        SelectProfile(dialog, "Guest");
        EXPECT_FALSE(Enabled(dialog, kEdit));
        EXPECT_FALSE(Enabled(dialog, kDelete));
        EXPECT_TRUE(Enabled(dialog, kNew));
        const std::vector<std::string> before = Permissions(dialog);
        ASSERT_FALSE(before.empty());
        // This is the row inserted above for profile 2, with action 2, context class 1 and target
        // class 2, seen as a checked line once class 1 is selected.
        EXPECT_NE(std::find(before.begin(), before.end(), "Create Library [x]"), before.end());
        ClickPermission(dialog, 0);
        // The whole list is compared, so a click that altered some other line would be noticed as
        // well.
        EXPECT_EQ(Permissions(dialog), before) << "a click changes nothing";
        SelectProfile(dialog, "Administrator");
        EXPECT_FALSE(Enabled(dialog, kDelete));
        SelectProfile(dialog, "Modeler");
        EXPECT_TRUE(Enabled(dialog, kEdit));
        Grab(&dialog, "profiles_fixed");
      }});
  EXPECT_TRUE(Calls().empty());
}

TEST_P(ProfileManagerTest, NamesAreUniqueWhateverTheirCase) {
  // The profile is written in lower case, so that the names typed below differ from it by case
  // alone.
  ASSERT_TRUE(AddProfile(5, "admin2"));
  QNUIProfilesDlg dialog(nullptr, 0, true);
  Run(dialog, {[&](QDialog&) {
                 // Four editors open in this step, two through New and two through Edit, and take
                 // the four steps listed after it in turn. Three boxes are expected: the third
                 // editor sends back the unchanged name and is accepted without one.
                 box->Answer(IDOK);
                 Click(dialog, kNew);  // "ADMIN2" beside "admin2"
                 SelectProfile(dialog, "admin2");
                 box->Answer(IDOK);
                 Click(dialog, kEdit);  // "Admin2": another case of its own name
                 Click(dialog, kEdit);  // exactly its own name: accepted
                 Click(dialog, kNew);   // blanks only: 20740, the editor stays, then Cancel
               },
               Named("ADMIN2"), Named("Admin2"), Named("admin2"),
               [&](QDialog& q) {
                 auto* editor = static_cast<CDialog*>(CWnd::FromWidget(&q));
                 Type(*editor, kName, "   ");
                 box->Answer(IDOK);
                 Click(*editor, IDOK);
                 // A refused name leaves the editor open for another try, so the step has to
                 // cancel it itself.
                 EXPECT_TRUE(q.isVisible());
                 Click(*editor, IDCANCEL);
               }});
  const std::vector<std::string> texts = Boxes();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0],
            "The profile 'ADMIN2' already exists.  Please choose a unique name for the profile.");
  EXPECT_EQ(texts[1],
            "The profile 'Admin2' already exists.  Please choose a unique name for the profile.");
  EXPECT_EQ(texts[2], "The Profile name entered is invalid");
}

TEST_P(ProfileManagerTest, ANewProfileWithTwoGrantsIsCreatedUnderItsServerId) {
  QNUIProfilesDlg dialog(nullptr, 0, true);
  DWORD newId = 0;
  std::string newName;
  const INT_PTR result =
      Run(dialog, {[&](QDialog&) {
                     Click(dialog, kNew);
                     SelectClass(dialog, 1);
                     const std::vector<std::string> copied = Permissions(dialog);
                     ASSERT_GE(copied.size(), 2u);
                     // A new profile starts without grants, so the two that are counted at the end
                     // can only come from the clicks below.
                     for (const std::string& line : copied)
                       EXPECT_EQ(line.substr(line.size() - 3), "[ ]") << line;
                     ClickPermission(dialog, 0);
                     ClickPermission(dialog, 1);
                     ClickPermission(dialog, 1);
                     ClickPermission(dialog, 1);  // toggled three times: sent once, granted
                     // Loaded profile id 1 (Administrator is fixed; Modeler is 3) edited too.
                     SelectProfile(dialog, "Modeler");
                     ClickPermission(dialog, 0);
                     ClickPermission(dialog, 0);  // back to where it was: sent once, not granted
                     Click(dialog, IDOK);
                   },
                   Named("Reviewer")});
  EXPECT_EQ(result, IDOK);
  // The dialog object keeps its changes after it has closed. BeginChanges starts the walk, and
  // NextNewProfile then reports the id the server gave, which the test compares with the table.
  dialog.BeginChanges();
  ASSERT_TRUE(dialog.NextNewProfile(newId, newName));
  EXPECT_EQ(newName, "Reviewer");
  const std::vector<std::string> rows = Rows(
      "SELECT CAST(ProfileId AS VARCHAR(10)) FROM qnPermissionProfile WHERE ProfileName = "
      "'Reviewer'");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(std::to_string(newId), rows[0]);
  const std::vector<std::string> calls = Calls();
  // One call creates the profile, two grant its permissions and one concerns Modeler: seven clicks
  // on permissions become three edits, one for each line touched.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], "qn_Profile_New2 Reviewer," + rows[0]);
  EXPECT_EQ(calls[1].rfind("qn_Profile_Edit2 " + rows[0] + ",", 0), 0u);
  // The granted flag is the last argument the spy writes, so the end of the line tells a grant
  // (",1") from a withdrawal (",0").
  EXPECT_EQ(calls[1].substr(calls[1].size() - 2), ",1");
  EXPECT_EQ(calls[2].rfind("qn_Profile_Edit2 " + rows[0] + ",", 0), 0u);
  EXPECT_EQ(calls[2].substr(calls[2].size() - 2), ",1");
  EXPECT_EQ(calls[3].rfind("qn_Profile_Edit2 3,", 0), 0u);
  EXPECT_EQ(calls[3].substr(calls[3].size() - 2), ",0");
  // The long id: 16 GUID bytes, four zero bytes, the marker.
  const std::vector<std::string> origin =
      Rows("SELECT OriginId FROM qnObject WHERE ObjectId = " + rows[0]);
  ASSERT_EQ(origin.size(), 1u);
  // The id comes back as hexadecimal text with two digits a byte: 21 bytes make 42 characters, of
  // which 32 are the GUID.
  ASSERT_EQ(origin[0].size(), 42u);
  EXPECT_EQ(origin[0].substr(32), "00000000ff");
  EXPECT_NE(origin[0].substr(0, 32), std::string(32, '0'));
  EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS VARCHAR(10)) FROM qnPermission WHERE Granted = 1 AND "
                 "ProfileId = " +
                 rows[0]),
            std::vector<std::string>{"2"});
  EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS VARCHAR(10)) FROM qnPermission WHERE ProfileId = 1"),
            std::vector<std::string>{"0"})
      << "nothing of a new profile lands on the loaded profile with id 1";
}

TEST_P(ProfileManagerTest, CreatedRenamedDeletedAndEditedProfilesSendOnlyWhatRemains) {
  QNUIProfilesDlg dialog(nullptr, 0, true);
  const INT_PTR result =
      Run(dialog, {[&](QDialog&) {
                     Click(dialog, kNew);  // "Temp", renamed "Kept"
                     // Profiles are picked by the name they have at that moment in the dialog, so
                     // after a rename the test has to look for the new one, as with Viewer, which
                     // is deleted as "Seen".
                     SelectProfile(dialog, "Temp");
                     Click(dialog, kEdit);
                     Click(dialog, kNew);  // "Gone", deleted again
                     SelectProfile(dialog, "Gone");
                     box->Answer(IDYES);
                     Click(dialog, kDelete);
                     SelectProfile(dialog, "Viewer");  // a loaded profile edited then deleted
                     Click(dialog, kEdit);
                     SelectProfile(dialog, "Seen");
                     box->Answer(IDYES);
                     Click(dialog, kDelete);
                     Click(dialog, IDOK);
                   },
                   Named("Temp"), Named("Kept"), Named("Gone"), Named("Seen")});
  EXPECT_EQ(result, IDOK);
  const std::vector<std::string> calls = Calls();
  // Of three profiles and seven actions two calls remain. Temp is created directly as Kept, Gone
  // leaves no call, and Viewer is deleted without its rename being sent. The deletion goes before
  // the creation.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "qn_Profile_Delete2 4");
  EXPECT_EQ(calls[1].rfind("qn_Profile_New2 Kept,", 0), 0u);
  EXPECT_EQ(Rows("SELECT ProfileName FROM qnPermissionProfile ORDER BY ProfileName"),
            (std::vector<std::string>{"Administrator", "Guest", "Kept", "Modeler"}));
  dialog.BeginChanges();
  DWORD id = 0;
  std::string name, other;
  ASSERT_TRUE(dialog.NextDeletedProfile(id, name));
  // The deleted profile is reported under the name it was loaded with, not under the passing
  // "Seen".
  EXPECT_EQ(name, "Viewer");
  EXPECT_FALSE(dialog.NextDeletedProfile(id, name));
  EXPECT_FALSE(dialog.NextRenamedProfile(id, name, other));
  ASSERT_TRUE(dialog.NextNewProfile(id, name));
  EXPECT_EQ(name, "Kept");
  EXPECT_FALSE(dialog.NextNewProfile(id, name));
}

TEST_P(ProfileManagerTest, ARefusedCreateWritesNothingAndKeepsTheDialogOpen) {
  QNUIProfilesDlg dialog(nullptr, 0, true);
  bool open = false;
  Run(dialog, {[&](QDialog& q) {
                 Click(dialog, kNew);
                 SelectClass(dialog, 1);
                 ClickPermission(dialog, 0);
                 SelectProfile(dialog, "Modeler");
                 Click(dialog, kEdit);
                 // Another administrator takes the name meanwhile.
                 ASSERT_TRUE(AddProfile(9, "NEWCOMER"));
                 for (int i = 0; i < 3; ++i) box->Answer(IDOK);
                 Click(dialog, IDOK);
                 open = q.isVisible();
               },
               Named("Newcomer"), Named("Makers")});
  EXPECT_TRUE(open);
  EXPECT_TRUE(Calls().empty());
  // The rename of Modeler to Makers has not gone through either: one refused creation holds back
  // the other changes of the same OK.
  EXPECT_EQ(Rows("SELECT ProfileName FROM qnPermissionProfile ORDER BY ProfileId"),
            (std::vector<std::string>{"Administrator", "Guest", "Modeler", "Viewer", "NEWCOMER"}));
  EXPECT_TRUE(Rows("SELECT Granted FROM qnPermission").empty());
}

TEST_P(ProfileManagerTest, AClassWithoutItsParentGivesTheInvalidStructureOnceAfterTheTopClasses) {
  ASSERT_TRUE(
      Sql("INSERT INTO qnClass (ClassId, ClientId, ClassName, ClassLabel, ContainerClassId, "
          "IsPersistenceUnit, IsContainer, IsLockable, IsPhysical, IsCountable, IsIgnoreDefault, "
          "OrderId) VALUES (950, 0, 'Stray', 'Stray', 949, 0, 0, 0, 0, 0, 0, 9)"));
  ASSERT_TRUE(
      Sql("INSERT INTO qnClass (ClassId, ClientId, ClassName, ClassLabel, ContainerClassId, "
          "IsPersistenceUnit, IsContainer, IsLockable, IsPhysical, IsCountable, IsIgnoreDefault, "
          "OrderId) VALUES (951, 0, 'Top2', 'Top2', 0, 0, 0, 0, 0, 0, 0, 9)"));
  // Both classes get a permission type of their own, so the lack of a parent is what keeps Stray
  // out of the tree, while Top2 with parent 0 is shown.
  for (DWORD cls : {950u, 951u})
    ASSERT_TRUE(
        Sql("INSERT INTO qnPermissionType (PermissionTypeName, ActionId, ClassId, ContextClassId, "
            "TargetClassId, ClientId) VALUES ('P" +
            std::to_string(cls) + "', 2, " + std::to_string(cls) + ", " + std::to_string(cls) +
            ", " + std::to_string(cls) + ", 0)"));
  // The answer is queued before the dialog runs because the box comes up while the tree is being
  // filled, ahead of the step.
  box->Answer(IDOK);
  QNUIProfilesDlg dialog(nullptr, 0, true);
  Run(dialog, {[&](QDialog&) {
        std::vector<std::string> lines;
        for (int line = 0; line < dialog.m_treeClasses.GetLineCount(); ++line)
          lines.push_back(dialog.m_treeClasses.GetNode(line)->m_strName);
        std::string all;
        for (const auto& l : lines) all += l + "|";
        // The broken class costs its own line and no more: the classes around it are still there,
        // and the message appears once.
        EXPECT_EQ(lines.size(), 3u)
            << "Quillon, its Library, Top2: " << all << dialog.m_treeClasses.GetNodeCount();
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "Stray"), lines.end());
      }});
  EXPECT_EQ(Boxes(), std::vector<std::string>{"The structure of the permissions defined is "
                                              "invalid.  \n\nPlease contact Technical Support."});
}

INSTANTIATE_TEST_SUITE_P(Backends, SecurityTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });
// A derived fixture is a test suite of its own and needs its own instantiation. The tests written
// for SecurityTest are not run again under it; it inherits only the fixture.
INSTANTIATE_TEST_SUITE_P(Backends, ProfileManagerTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace libraries_test
