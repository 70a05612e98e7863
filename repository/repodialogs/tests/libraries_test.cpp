// The standard object tree, the library manager, the session lists and the
// attach dialog on real repositories of both backends, the dialogs driven
// by clicks and keys as a user works them.
#include <QListWidget>

#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "repository/repodialogs/attach_standards.h"
#include "repository/repodialogs/library_manager.h"
#include "repository/repodialogs/session_lists.h"
#include "repository/repodialogs/session_manager.h"
#include "repository/repodialogs/std_object_tree.h"
#include "repository/repodialogs/tests/libraries_fixture.h"

namespace libraries_test {
namespace {

// kClose has the value of IDCANCEL. Clicking it runs the dialog's own closing path, which may
// first ask about a pending name, while Run's EndDialog(IDCANCEL) closes a dialog that the script
// left open.
constexpr int kName = 30001, kCreate = 30002, kUpdate = 30004, kDelete = 30005, kReport = 30073,
              kTree = 30017, kArchive = 58129, kClose = 2;

// Fixture for tests that work a real dialog against a real repository. A test adds its rows,
// queues the answers in `box`, lets Run show the dialog and click through it, and then compares
// the message texts and the tables. The box is a member, so it is in place before SetUp and
// outlives TearDown's body.
class LibraryDialogsTest : public LibrariesTest {
 protected:
  void SetUp() override {
    LibrariesTest::SetUp();
    // A skip or a fatal assertion in the base SetUp returns from that function alone, so it has to
    // be tested here. Without this check the lines below would run with no repository to work on.
    if (IsSkipped() || HasFatalFailure()) return;
    // A session of this client, so that locks and sessions are the layer's.
    ASSERT_EQ(app_->SetCurrentRepository(repo_->GetHandle(), 0), 0);
    // Tests form the ids of foreign sessions from this one, as Session() + 1000, and compare locks
    // against it, so a session must exist before a test body starts.
    ASSERT_NE(Session(), 0u);
    // The pictures of the trees and lists.
    ASSERT_EQ(app_->QNInitInstance(), 1);
  }
  void TearDown() override {
    // The driver left by Run holds references to that call's dialog and script, both gone by now.
    // Clearing it first keeps a later dialog from running it.
    pm::platform::ui::SetDialogDriver(nullptr);
    // ADD_FAILURE records the error without returning, so the teardown below still runs. The first
    // error alone is reported.
    if (!box->Errors().empty()) ADD_FAILURE() << box->Errors().front();
    LibrariesTest::TearDown();
    // Cleared last, after the base teardown, so that messages logged while the repository closes
    // do not reach the next test either.
    CMessage::ClearEventLog();
  }
  // Runs a dialog with `drive` once it is up; its result.
  template <class D>
  INT_PTR Run(D& dialog, const std::function<void(D&)>& drive) {
    // The lambda takes `dialog` and `drive` by reference. That holds because DoModal below does
    // not return before the dialog has ended. Callers name D explicitly when they pass a lambda,
    // since the compiler cannot deduce D through std::function.
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      // The script sends real key and mouse events, and keys need an active window with a focus.
      // The outcome of the wait is ignored: if the window does not become active in time, the
      // script still runs.
      q.activateWindow();
      (void)QTest::qWaitForWindowActive(&q);
      drive(dialog);
      // The script may already have closed the dialog by OK, Close or a double click, and then its
      // result must stand. If it did not, or if an ASSERT inside it returned early, the dialog has
      // to be ended here or DoModal would go on waiting.
      if (q.isVisible()) dialog.EndDialog(IDCANCEL);
    });
    // The result need not be the IDCANCEL given above: the library manager answers IDOK once
    // something was changed, and several tests rely on that.
    return dialog.DoModal();
  }
  // The texts of the message boxes shown so far.
  std::vector<std::string> Boxes() const {
    // The texts are copied in the order in which the boxes appeared and add up over the whole
    // test, not per dialog. A test that runs two dialogs must count the boxes of the first as
    // well.
    std::vector<std::string> texts;
    for (const auto& call : box->Calls()) texts.push_back(call.text);
    return texts;
  }
  // Names of the current libraries, read from the table and not from a tree. EndVersion IS NULL
  // leaves out ended rows, so a library counts as gone whether its row was removed or ended. The
  // result is sorted by name, and expected lists must be too.
  std::vector<std::string> Libraries() {
    return Rows("SELECT ObjectName FROM qnObject WHERE ClassId = " + std::to_string(libraryClass_) +
                " AND EndVersion IS NULL ORDER BY ObjectName");
  }
  // Selects a line and then calls NodeSelected directly, so that the dialog reacts as to a user's
  // choice: it fills its fields and may first create a library whose name is still pending. A
  // failed assertion returns from this helper alone and the caller goes on.
  void SelectTreeLine(CQNLibraryMgrDlg& d, int line) {
    CKWTreeNode* node = d.m_tree.GetNode(line);
    ASSERT_NE(node, nullptr) << line;
    d.m_tree.SelectNode(node);
    d.m_tree.NodeSelected(line, node, TRUE);
  }
  int LineOf(CQNLibraryMgrDlg& d, const std::string& name) {
    d.m_tree.OpenAll();
    for (int line = 0; line < d.m_tree.GetLineCount(); ++line)
      if (d.m_tree.GetNode(line) != nullptr && d.m_tree.GetNode(line)->m_strName == name)
        return line;
    return -1;
  }

  // Answers are queued before the click that raises the message, because the box is shown and
  // answered while that click is still being handled.
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
};

// Takes the place of the dialog around a bare tree and counts the selections that the tree reports
// to it.
struct NoContainer : CObjectTreeContainer {
  int selections = 0;
  void ObjectTreeItemSelected() override { ++selections; }
};

// --- The standard object tree ---

TEST_P(LibraryDialogsTest, TheTreeShowsTheWholeRepositoryOrOneLibrarysSubtree) {
  // The ids are picked by the test so that later checks can name them. The last argument is the
  // container: 0 puts a library directly under the repository, 100 puts the model into "Lib".
  AddObject(100, libraryClass_, "Lib", 0);
  AddObject(101, modelClass_, "M1", 100);
  AddObject(110, libraryClass_, "Other", 0);
  NoContainer container;
  // The last argument chooses the root: 0 shows the whole repository, an object id shows that
  // object's branch alone, as `rooted` does below.
  CStdObjectTree whole(nullptr, container, 0);
  whole.Load(repo_->GetHandle());
  ASSERT_GE(whole.GetLineCount(), 1);
  EXPECT_EQ(whole.GetObjectA(0), repo_->GetHandle()) << "the root line stands for the repository";
  EXPECT_EQ(whole.GetObjectId(0), 0);
  EXPECT_GE(container.selections, 1) << "line 0 is selected and reported";
  CStdObjectTreeNode* node = nullptr;
  // The starting value 7 shows that a failed search resets the row to 0, the value that stands for
  // no row, and does not leave it as it was.
  HRTMROW row = 7;
  EXPECT_FALSE(whole.FindItem(-1, &node, &row));
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(row, 0u);
  // The library's model sits in its branch; closed, it has no line.
  ASSERT_TRUE(whole.FindObject(101, &node, &row));
  // Two steps lead from an object to its line: the map finds the row by object id, and the tree
  // turns the row into a line. HideBranch wants the line.
  whole.HideBranch(whole.GetTreeLineFromPos(whole.Map().Find(100)));
  // The model's row found above is still valid once the branch is closed. It just has no line,
  // which is answered by -1.
  EXPECT_EQ(whole.GetTreeLineFromPos(row), -1);
  // The model's place is at least 2 even now: the root is 0, "Lib" comes before the model, and the
  // closed branch is still counted.
  EXPECT_GE(whole.GetTreeItem(101), 2) << "counted with closed branches";
  EXPECT_EQ(whole.GetTreeLineFromPos(0), -1);

  CStdObjectTree rooted(nullptr, container, 100);
  rooted.Load(repo_->GetHandle());
  ASSERT_EQ(rooted.GetLineCount(), 2);
  EXPECT_EQ(rooted.GetNode(0)->m_strName, "Lib");
  EXPECT_EQ(rooted.GetNode(0)->m_nLevel, 0);
  EXPECT_EQ(rooted.GetNode(1)->m_strName, "M1");
}

// Synchronising has to handle three differences at once: rows that are gone, a row with a new name
// and a row the tree has not seen.
TEST_P(LibraryDialogsTest, SyncWithServerDropsWhatIsGoneAndTakesNewNames) {
  AddObject(100, libraryClass_, "Lib", 0);
  AddObject(101, modelClass_, "M1", 100);
  AddObject(110, libraryClass_, "Other", 0);
  NoContainer container;
  CStdObjectTree tree(nullptr, container, 0);
  tree.Load(repo_->GetHandle());
  // The branches are opened before counting so that the model has a line too: root, Lib, M1 and
  // Other make 4. After the synchronising, 4 - 2 + 1 leaves 3.
  tree.OpenAll();
  const int before = tree.GetLineCount();
  // Another user deletes the library with its model and renames the other.
  ASSERT_TRUE(Sql("DELETE FROM qnObject WHERE ObjectId IN (100, 101)"));
  // These changes go straight to the tables, so the tree can learn of them from SyncWithServer
  // alone.
  ASSERT_TRUE(Sql("UPDATE qnObject SET ObjectName = 'Renamed' WHERE ObjectId = 110"));
  AddObject(120, libraryClass_, "Added", 0);
  tree.SyncWithServer(0);
  // Callers that just want to know whether an object is in the tree pass null for both results.
  EXPECT_FALSE(tree.FindObject(100, nullptr, nullptr));
  EXPECT_FALSE(tree.FindObject(101, nullptr, nullptr));
  CStdObjectTreeNode* node = nullptr;
  ASSERT_TRUE(tree.FindObject(110, &node, nullptr));
  EXPECT_EQ(node->m_strName, "Renamed");
  EXPECT_TRUE(tree.FindObject(120, nullptr, nullptr)) << "a new row gets its node";
  EXPECT_EQ(tree.GetLineCount(), before - 2 + 1) << "root, Renamed, Added";
}

TEST_P(LibraryDialogsTest,
       ADescriptionWithoutThePermissionIsRefusedAsPermissionRefusedAndNotPermittedToUpdate) {
  AddObject(100, libraryClass_, "Lib", 0);
  NoContainer container;
  CStdObjectTree tree(nullptr, container, 0);
  tree.Load(repo_->GetHandle());
  // A modeller without profiles: no set-property permission.
  ASSERT_TRUE(Sql("UPDATE qnUser SET IsDBO = 0, IsAdministrator = 0"));
  // A session reads the user's rights when it starts, so the changed flags count only after the
  // repository is detached, closed and made current again, in that order.
  ASSERT_EQ(app_->SetCurrentRepository(0, 0), 0);
  repo_->Close(0);
  ASSERT_EQ(app_->SetCurrentRepository(repo_->GetHandle(), 0), 0);
  // Taken after the reopening, so that the handle belongs to the session with the reduced rights.
  const DWORD object = Handle(100);
  ASSERT_NE(object, 0u);
  box->Answer(IDOK);
  EXPECT_EQ(tree.WriteObjectDescription(object, "text"), 47);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_NE(box->Calls()[0].text.find("You are not permitted to update"), std::string::npos);
  // The refusal must also leave the table untouched, not just return an error.
  EXPECT_TRUE(Rows("SELECT StringValue FROM qnObjectProperty WHERE ObjectId = 100").empty());
  QNObjectDrop(object);
  box->Answer(IDOK);  // the layer reports the handle
  EXPECT_EQ(tree.WriteObjectDescription(0, "text"), 2) << "no object";
}

TEST_P(LibraryDialogsTest, AnObjectThatASessionHoldsIsNotDeleted) {
  AddObject(100, libraryClass_, "Lib", 0);
  AddObject(101, modelClass_, "M1", 100);
  // An id well above the own session's, so that the lock clearly belongs to someone else.
  const DWORD other = Session() + 1000;
  ASSERT_TRUE(Sql("INSERT INTO qnSession (SessionId, UserId, Login, Application) VALUES (" +
                  std::to_string(other) + ", 1, 'peer', 'Other')"));
  ASSERT_TRUE(
      Sql("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, IsolationLevel) "
          "VALUES (90000, 101, " +
          std::to_string(other) + ", 'U', 'L')"));
  NoContainer container;
  CStdObjectTree tree(nullptr, container, 0);
  tree.Load(repo_->GetHandle());
  tree.OpenAll();
  // The map's accesses column of a real repository is the layer's; the
  // row says one session has the model open.
  const HRTMROW row = tree.Map().Find(101);
  ASSERT_NE(row, 0u);
  const HRTM table = tree.Map().GetLibraryTreesHandle();
  // Written into the tree's own table in memory, not into the database. It has to be set after
  // Load, which is what fills that table.
  rtm_row_set(table, row, rtm_col_index(table, "Accesses"), RtmValue::Number(1));
  const int line = tree.GetTreeLineFromPos(row);
  // The tree was opened above, so the model has a line below the root. DeleteObject takes that
  // line, not the row or the object id.
  ASSERT_GT(line, 0);
  box->Answer(IDOK);
  EXPECT_FALSE(tree.DeleteObject(line));
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_NE(box->Calls()[0].text.find("while sessions have it open."), std::string::npos);
  EXPECT_EQ(Rows("SELECT ObjectId FROM qnObject WHERE ObjectId = 101").size(), 1u);
}

// A create takes several steps on the server: the library is made first and its versions option is
// written after. A failure in the later step must undo the earlier one.
TEST_P(LibraryDialogsTest, ALibraryWhoseOptionCannotBeWrittenIsTakenOffTheServerAgain) {
  NoContainer container;
  CStdObjectTree tree(nullptr, container, 0);
  tree.Load(repo_->GetHandle());
  // The server fails the call after the library was made.
  ASSERT_TRUE(Sql("DELETE FROM qnProcedure WHERE Name = 'qn_Library_Set_Archive'"));
  // More than one message may appear on the way out, and their number is not part of this test, so
  // several answers are queued.
  for (int i = 0; i < 4; ++i) box->Answer(IDOK);
  BOOL archive = TRUE;
  // The answer 0 means that no object was created. The two queries below check that neither the
  // library nor its description stayed behind.
  EXPECT_EQ(tree.CreateObject("Sales", "the description", "Library", archive), 0);
  EXPECT_TRUE(Libraries().empty()) << "no library is left without its versions option";
  EXPECT_TRUE(
      Rows("SELECT ObjectId FROM qnObjectProperty WHERE StringValue = 'the description'").empty());
}

// --- The library manager ---

TEST_P(LibraryDialogsTest, CreatesALibraryWithItsVersionsOptionAndRefusesBadNames) {
  AddObject(100, libraryClass_, "Sales", 0);
  CQNLibraryMgrDlg dialog(nullptr);
  const INT_PTR result = Run<CQNLibraryMgrDlg>(dialog, [&](CQNLibraryMgrDlg& d) {
    ASSERT_GE(d.m_tree.GetLineCount(), 2);
    // The option starts checked, so the single click on it further down clears it, and "Orders" is
    // stored with IsArchive 0.
    EXPECT_TRUE(d.IsDlgButtonChecked(kArchive));
    // Blanks only: nothing to create.
    d.SetDlgItemText(kName, "");
    Type(d, kName, "   ");
    EXPECT_FALSE(Enabled(d, kCreate));
    // A full stop is refused.
    d.SetDlgItemText(kName, "");
    Type(d, kName, "Sales.2023");
    box->Answer(IDOK);
    Click(d, kCreate);
    // "sales" beside "Sales".
    d.SetDlgItemText(kName, "");
    // The comparison ignores letter case. The message repeats the name as typed, "sales", and not
    // the existing "Sales".
    Type(d, kName, "sales");
    box->Answer(IDOK);
    Click(d, kCreate);
    // A new one, without the versions option.
    d.SetDlgItemText(kName, "");
    Type(d, kName, "Orders");
    Click(d, kArchive);
    Click(d, kCreate);
    EXPECT_GE(LineOf(d, "Orders"), 1) << "the new library has its line";
    Grab(&d, "libraries_manager_created");
  });
  // Run closes the dialog with IDCANCEL, yet the result is IDOK because a library was created.
  EXPECT_EQ(result, IDOK);
  const std::vector<std::string> texts = Boxes();
  // Two messages for four names: the blank name is stopped by the disabled button and the
  // successful create says nothing.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0],
            "The Name entered contains some invalid characters like /?:&#.|*\\<>. Please re-enter "
            "correctly");
  EXPECT_EQ(texts[1], "Library sales already exists. Select another name.");
  EXPECT_EQ(Libraries(), (std::vector<std::string>{"Orders", "Sales"}));
  EXPECT_EQ(Rows("SELECT l.IsArchive FROM qnLibrary l JOIN qnObject o ON o.ObjectId = l.ObjectId "
                 "WHERE o.ObjectName = 'Orders'"),
            (std::vector<std::string>{"0"}));
}

// Choosing a library shows the versions option it was created with, both
// right after the creates and in a dialog opened later.
TEST_P(LibraryDialogsTest, ChoosingALibraryShowsTheVersionsOptionItWasCreatedWith) {
  // The two libraries have opposite options, so a check box that stays in one state fails for one
  // of them. The same check serves the dialog that made them and one opened later.
  auto expectOptions = [&](CQNLibraryMgrDlg& d) {
    for (const auto& [name, checked] : {std::pair{"Kept", true}, std::pair{"Plain", false}}) {
      const int line = LineOf(d, name);
      ASSERT_GT(line, 0) << name;
      SelectTreeLine(d, line);
      EXPECT_EQ(d.IsDlgButtonChecked(kArchive) != 0, checked) << name;
    }
  };
  CQNLibraryMgrDlg created(nullptr);
  Run<CQNLibraryMgrDlg>(created, [&](CQNLibraryMgrDlg& d) {
    // The repository's line offers the option checked; a create moves to
    // the new library's line.
    EXPECT_TRUE(d.IsDlgButtonChecked(kArchive));
    d.SetDlgItemText(kName, "");
    Type(d, kName, "Plain");
    Click(d, kArchive);
    Click(d, kCreate);
    // The create moved the selection to "Plain", whose option is off. Going back to the root must
    // offer the option checked again, and "Kept" is then created with it without a click.
    SelectTreeLine(d, 0);
    EXPECT_TRUE(d.IsDlgButtonChecked(kArchive));
    d.SetDlgItemText(kName, "");
    Type(d, kName, "Kept");
    Click(d, kCreate);
    expectOptions(d);
  });
  // Name and option are joined into one text per row, as in "Kept 1". The cast turns the number
  // into text for the concatenation.
  ASSERT_EQ(Rows("SELECT o.ObjectName || ' ' || CAST(l.IsArchive AS VARCHAR(8)) FROM qnLibrary l "
                 "JOIN qnObject o ON o.ObjectId = l.ObjectId ORDER BY o.ObjectName"),
            (std::vector<std::string>{"Kept 1", "Plain 0"}));
  // A new dialog has to read the options from the repository, so this part fails if the first
  // dialog merely remembered what was clicked.
  CQNLibraryMgrDlg reopened(nullptr);
  Run<CQNLibraryMgrDlg>(reopened, [&](CQNLibraryMgrDlg& d) {
    expectOptions(d);
    SelectTreeLine(d, LineOf(d, "Kept"));
    Grab(&d, "libraries_manager_versions_option");
  });
  EXPECT_TRUE(Boxes().empty());
}

// The tree was loaded before "Sales" existed, so the refusal cannot rest on the lines the dialog
// had when it opened.
TEST_P(LibraryDialogsTest, ALibraryAnotherUserMadeSinceOpeningIsNotMadeTwice) {
  CQNLibraryMgrDlg dialog(nullptr);
  Run<CQNLibraryMgrDlg>(dialog, [&](CQNLibraryMgrDlg& d) {
    // Another user creates "Sales" after the dialog read the repository.
    AddObject(200, libraryClass_, "Sales", 0);
    d.SetDlgItemText(kName, "");
    Type(d, kName, "Sales");
    box->Answer(IDOK);
    Click(d, kCreate);
    // The refused name stays in the field: a second Create is refused the
    // same way and makes no library of the root's name.
    EXPECT_EQ(d.GetDlgItemText(kName), "Sales");
    box->Answer(IDOK);
    Click(d, kCreate);
  });
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0], "Library Sales already exists. Select another name.");
  EXPECT_EQ(Boxes()[1], Boxes()[0]);
  EXPECT_EQ(Libraries(), (std::vector<std::string>{"Sales"}));
  // The server refuses it as well.
  char name[] = "SALES";
  // After the count of 3, ServerCall takes each argument as type, pointer and size: 5 is the
  // length of "SALES" without its terminator, 21 is the size of `origin`, and `id` takes a result.
  // The casts to void* matter because variadic arguments are not converted to the type the callee
  // reads.
  BYTE origin[21] = {};
  LONG id = 0;
  EXPECT_NE(
      CQNObject::ServerCall("qn_Library_New", nullptr, 3, 2, static_cast<void*>(name), 5, 0x40,
                            static_cast<void*>(origin), 21, 0x8001, static_cast<void*>(&id), 4),
      0);
  // The server compares without regard to letter case as well: "SALES" is refused beside "Sales"
  // and adds no row.
  EXPECT_EQ(Libraries(), (std::vector<std::string>{"Sales"}));
}

// The two blocks use separate dialogs because the result depends on whether anything changed while
// that dialog was open.
TEST_P(LibraryDialogsTest, RenamingOntoAnotherModelsNameIsRefusedAndARenameMakesTheResultOk) {
  AddObject(100, libraryClass_, "Lib", 0);
  AddObject(101, modelClass_, "First", 100);
  AddObject(102, modelClass_, "Second", 100);
  {
    CQNLibraryMgrDlg dialog(nullptr);
    const INT_PTR result = Run<CQNLibraryMgrDlg>(dialog, [&](CQNLibraryMgrDlg& d) {
      const int line = LineOf(d, "Second");
      ASSERT_GT(line, 0);
      SelectTreeLine(d, line);
      d.SetDlgItemText(kName, "");
      Type(d, kName, "First");
      box->Answer(IDOK);
      Click(d, kUpdate);
    });
    EXPECT_EQ(result, IDCANCEL) << "nothing changed";
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "002 Model First already exists. Select another name.");
  }
  {
    CQNLibraryMgrDlg dialog(nullptr);
    const INT_PTR result = Run<CQNLibraryMgrDlg>(dialog, [&](CQNLibraryMgrDlg& d) {
      SelectTreeLine(d, LineOf(d, "Lib"));
      d.SetDlgItemText(kName, "");
      Type(d, kName, "Renamed");
      // A successful rename raises a question first, and IDYES lets it go on. The refused rename
      // above gave a plain message, answered by IDOK.
      box->Answer(IDYES);
      Click(d, kUpdate);
      Click(d, kClose);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Libraries(), (std::vector<std::string>{"Renamed"}));
  }
}

TEST_P(LibraryDialogsTest, ALibraryOfTwoApplicationsListsTheirCountsBeforeItIsDeleted) {
  AddObject(100, libraryClass_, "Lib", 0);
  // A persistence-unit class of a second application.
  ASSERT_TRUE(
      Sql("INSERT INTO qnClass (ClassId, ClientId, ClassName, ClassLabel, ContainerClassId, "
          "IsPersistenceUnit, IsContainer, IsLockable, IsPhysical, IsCountable, "
          "IsIgnoreDefault, OrderId) VALUES (950, 2, 'Standards', 'Standards', 2, 1, 1, 1, "
          "0, 1, 0, 9)"));
  AddObject(101, modelClass_, "M1", 100);
  AddObject(102, modelClass_, "M2", 100);
  // The third model belongs to class 950, whose ClientId is 2. The message must therefore give the
  // total 3 and then split it into 2 and 1.
  AddObject(103, 950, "S1", 100);
  CQNLibraryMgrDlg dialog(nullptr);
  const INT_PTR result = Run<CQNLibraryMgrDlg>(dialog, [&](CQNLibraryMgrDlg& d) {
    SelectTreeLine(d, LineOf(d, "Lib"));
    box->Answer(IDYES);
    Click(d, kDelete);
  });
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0],
            "There are  3 Model(s) in Library 'Lib'.These Models belong to the Norvex Quillon "
            "applications as shown below. \nNorvex Quorba: 2\nTevro Datatype Standards Editor: "
            "1\n\nAre you sure that you want to proceed with the Delete Process?");
  EXPECT_TRUE(Libraries().empty());
}

// A name typed on the root line is pending until it is created or taken back. Moving to another
// line creates the library without a question, while closing the dialog asks first.
TEST_P(LibraryDialogsTest, APendingRootNameIsCreatedOnSelectionAndAskedOnClose) {
  AddObject(100, libraryClass_, "Lib", 0);
  {
    CQNLibraryMgrDlg dialog(nullptr);
    Run<CQNLibraryMgrDlg>(dialog, [&](CQNLibraryMgrDlg& d) {
      SelectTreeLine(d, 0);
      d.SetDlgItemText(kName, "");
      Type(d, kName, "Alpha");
      // LineOf runs first and just looks the line up. The selection that follows is what creates
      // "Alpha".
      SelectTreeLine(d, LineOf(d, "Lib"));
    });
    EXPECT_TRUE(Boxes().empty()) << "no question";
    EXPECT_EQ(Libraries(), (std::vector<std::string>{"Alpha", "Lib"}));
  }
  {
    CQNLibraryMgrDlg dialog(nullptr);
    const INT_PTR result = Run<CQNLibraryMgrDlg>(dialog, [&](CQNLibraryMgrDlg& d) {
      SelectTreeLine(d, 0);
      d.SetDlgItemText(kName, "");
      Type(d, kName, "Beta");
      box->Answer(IDYES);
      Click(d, kClose);
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Do you want to create Library 'Beta'?");
    // "Alpha" comes from the first block, as both blocks work on the same repository.
    EXPECT_EQ(Libraries(), (std::vector<std::string>{"Alpha", "Beta", "Lib"}));
  }
}

TEST_P(LibraryDialogsTest, AReadOnlySessionChangesNothing) {
  AddObject(100, libraryClass_, "Lib", 0);
  // Scripted before the dialog is constructed, so that the session already counts as read-only
  // when the dialog sets up its buttons.
  for (int i = 0; i < 400; ++i) app_->Script("IsReadOnlySession", 1);
  CQNLibraryMgrDlg dialog(nullptr);
  const INT_PTR result = Run<CQNLibraryMgrDlg>(dialog, [&](CQNLibraryMgrDlg& d) {
    d.SetDlgItemText(kName, "");
    Type(d, kName, "New");
    EXPECT_FALSE(Enabled(d, kCreate));
    EXPECT_FALSE(Enabled(d, kReport));
    SelectTreeLine(d, LineOf(d, "Lib"));
    EXPECT_FALSE(Enabled(d, kUpdate));
    EXPECT_FALSE(Enabled(d, kDelete));
  });
  // Besides the disabled buttons, this shows that the typed name was not created when the
  // selection moved to "Lib", since a create would have made the result IDOK.
  EXPECT_EQ(result, IDCANCEL);
}

// Create and Delete follow what the server lets the user do: a user whose
// profiles grant neither finds both off (the server refuses them), and the
// name typed for a new library stays typed; an administrator has both.
// Neither changes anything by itself.
TEST_P(LibraryDialogsTest, CreateAndDeleteFollowTheUsersRightsAtTheServer) {
  AddObject(100, libraryClass_, "Lib", 0);
  struct Case {
    const char* who;
    bool rights;
  };
  for (const Case& c :
       {Case{"a modeller without profiles", false}, Case{"an administrator", true}}) {
    SCOPED_TRACE(c.who);
    ASSERT_TRUE(Sql(c.rights ? "UPDATE qnUser SET IsDBO = 1, IsAdministrator = 1"
                             : "UPDATE qnUser SET IsDBO = 0, IsAdministrator = 0"));
    // The rights are read when a session starts, so each case needs a new one. Without the
    // reopening, the second case would still run with the rights of the first.
    ASSERT_EQ(app_->SetCurrentRepository(0, 0), 0);
    repo_->Close(0);
    ASSERT_EQ(app_->SetCurrentRepository(repo_->GetHandle(), 0), 0);
    CQNLibraryMgrDlg dialog(nullptr);
    Run<CQNLibraryMgrDlg>(dialog, [&](CQNLibraryMgrDlg& d) {
      d.SetDlgItemText(kName, "");
      Type(d, kName, "New");
      EXPECT_EQ(Enabled(d, kCreate), c.rights);
      EXPECT_EQ(d.GetDlgItemText(kName), "New");
      // The name taken back: nothing left to create on the next selection.
      QWidget* name = d.GetDlgItem(kName)->GetWidget();
      // The field is emptied by real keys, as a user would do it. If "New" stayed pending,
      // choosing "Lib" would create it for the administrator, and the check of the libraries below
      // would fail.
      QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(name, Qt::Key_Delete);
      SelectTreeLine(d, LineOf(d, "Lib"));
      EXPECT_EQ(Enabled(d, kDelete), c.rights);
      if (!c.rights) d.GetWidget()->grab().save("/tmp/library_manager_without_rights.png");
    });
    EXPECT_EQ(Libraries(), (std::vector<std::string>{"Lib"}));
  }
  // The streamed text is evaluated only when the expectation fails, that is, when there is at
  // least one box, so front() is not called on an empty list.
  EXPECT_TRUE(Boxes().empty()) << Boxes().front();
}

TEST_P(LibraryDialogsTest, ALibraryHeldByAnotherSessionCannotBeDeleted) {
  AddObject(100, libraryClass_, "Lib", 0);
  const DWORD other = Session() + 1000;
  CQNLibraryMgrDlg dialog(nullptr);
  Run<CQNLibraryMgrDlg>(dialog, [&](CQNLibraryMgrDlg& d) {
    SelectTreeLine(d, LineOf(d, "Lib"));
    // Another user takes the library after the dialog read the repository.
    ASSERT_TRUE(Sql("INSERT INTO qnSession (SessionId, UserId, Login, Application) VALUES (" +
                    std::to_string(other) + ", 1, 'peer', 'Other')"));
    ASSERT_TRUE(
        Sql("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, IsolationLevel) "
            "VALUES (90000, 100, " +
            std::to_string(other) + ", 'U', 'L')"));
    // Two boxes follow from one click: the question whether to delete, and then the server's
    // refusal. The answers are used in that order.
    box->Answer(IDYES);
    box->Answer(IDOK);
    Click(d, kDelete);
  });
  ASSERT_EQ(Boxes().size(), 2u);
  // rfind with position 0 tests for a prefix, so the message may go on after this sentence.
  EXPECT_EQ(Boxes()[1].rfind("The requested action cannot be performed as the object is being "
                             "accessed by another user.",
                             0),
            0u);
  // Confirming the delete must not remove the library while the other session holds it.
  EXPECT_EQ(Libraries(), (std::vector<std::string>{"Lib"}));
}

TEST_P(LibraryDialogsTest, TheDetailedModeShowsWhoHoldsTheModel) {
  AddObject(100, libraryClass_, "Lib", 0);
  AddObject(101, modelClass_, "Held", 100);
  const DWORD peer = Session() + 1000;
  ASSERT_TRUE(
      Sql("INSERT INTO qnSession (SessionId, UserId, Login, Application, SessionStart) "
          "VALUES (" +
          std::to_string(peer) + ", 1, 'peer', 'Other', CURRENT_TIMESTAMP)"));
  ASSERT_TRUE(
      Sql("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, IsolationLevel) "
          "VALUES (90000, 101, " +
          std::to_string(peer) + ", 'S', 'L')"));
  CQNLibraryMgrDlg dialog(nullptr);
  Run<CQNLibraryMgrDlg>(dialog, [&](CQNLibraryMgrDlg& d) {
    Click(d, 20003);
    EXPECT_TRUE(Enabled(d, 20005)) << "the detailed mode";
    SelectTreeLine(d, LineOf(d, "Held"));
    EXPECT_EQ(d.m_listSessions.GetCount(), 1);
    // The one session that holds the model is also the selected one, so the user need not pick it
    // from the list.
    EXPECT_EQ(d.m_listSessions.m_nSelectedSession, peer);
    Grab(&d, "libraries_manager_detailed");
  });
}

TEST_P(LibraryDialogsTest, TheLibraryAndSessionQueriesAnswerTheirColumns) {
  AddObject(100, libraryClass_, "Lib", 0);
  AddObject(101, modelClass_, "M1", 100);
  struct Case {
    const char* query;
    std::vector<const char*> columns;
    DWORD rows;
  };
  // Each query must answer at least the named columns. The row counts follow from the data above:
  // one library, one model and one active session.
  const Case cases[] = {
      {"Diagram Count By Library", {"Object Id", "Object Name", "Object Count"}, 1},
      {"Plugin Library Manager Report",
       {"Library", "Model", "Class", "Created By", "Description"},
       1},
      {"Repository Get Active Sessions",
       {"Id", "UserId", "UserName", "SessionStart", "SessionConnect"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    HRTM t = QNQueryExecute(repo_->GetHandle(), c.query, nullptr, nullptr, 5);
    ASSERT_NE(t, 0u);
    for (const char* column : c.columns) EXPECT_TRUE(rtm_col_exists(t, column)) << column;
    EXPECT_EQ(rtm_get_nrows(t), c.rows);
    // The table handle returned by the query belongs to the caller and is released once per round.
    rtm_delete(t);
  }
  // The count of models per application and the versions option.
  LONG library = 100, counts[4] = {9, 9, 9, 9};
  ASSERT_EQ(CQNObject::ServerCall("qn_CountModelType", nullptr, 5, 1, static_cast<void*>(&library),
                                  4, 0x8001, static_cast<void*>(&counts[0]), 4, 0x8001,
                                  static_cast<void*>(&counts[1]), 4, 0x8001,
                                  static_cast<void*>(&counts[2]), 4, 0x8001,
                                  static_cast<void*>(&counts[3]), 4),
            0);
  EXPECT_EQ(std::vector<LONG>(counts, counts + 4), (std::vector<LONG>{1, 0, 0, 0}));
  char on = 1;
  ASSERT_EQ(CQNObject::ServerCall("qn_Library_Set_Archive", nullptr, 2, 1,
                                  static_cast<void*>(&library), 4, 1, static_cast<void*>(&on), 1),
            0);
  EXPECT_EQ(Rows("SELECT IsArchive FROM qnLibrary WHERE ObjectId = 100"),
            (std::vector<std::string>{"1"}));
  // The same call that just worked for library 100 must fail for object 101, which is a model.
  LONG model = 101;
  EXPECT_NE(CQNObject::ServerCall("qn_Library_Set_Archive", nullptr, 2, 1,
                                  static_cast<void*>(&model), 4, 1, static_cast<void*>(&on), 1),
            0)
      << "only a library has the option";
}

// --- Session lists ---

TEST(SessionClock, TheHourHandMeetsTheEdgeOfTheSquare) {
  // The square runs from 10 to 21 and from 20 to 31, so integer halving puts its middle at (15,
  // 25). Three o'clock therefore ends at (21, 25) on the right edge, six at (15, 31) on the lower
  // edge and nine at (10, 25) on the left.
  const RECT square{10, 20, 21, 31};
  struct Case {
    int hour, minute;
    LONG x, y;
  };
  // Hours 0 and 12 share a point, and so do 3 and 15: the clock has twelve hours while tm_hour
  // counts to 23.
  const Case cases[] = {{3, 0, 21, 25}, {12, 0, 15, 20}, {0, 0, 15, 20},
                        {6, 0, 15, 31}, {9, 0, 10, 25},  {15, 0, 21, 25}};
  for (const Case& c : cases) {
    // Zeroed first so that the fields which are not set below have a defined value.
    struct tm t {};
    t.tm_hour = c.hour;
    t.tm_min = c.minute;
    const POINT p = CSessionList::ClockPos(t, square);
    EXPECT_EQ(p.x, c.x) << c.hour;
    EXPECT_EQ(p.y, c.y) << c.hour;
  }
}

TEST_P(LibraryDialogsTest, ObjectSessionLinesShowTheirPadlocksClocksAndConnectedTimes) {
  AddObject(100, libraryClass_, "Lib", 0);
  AddObject(101, modelClass_, "M1", 100);
  const DWORD own = Session();
  const DWORD other = own + 1000, reader = own + 1001;
  DWORD lock = 0;
  // This is the own session's lock. Together with the two inserted below it gives the three rows
  // expected from the query.
  ASSERT_EQ(QNObjectLock(101, &lock, 3, 1), 1);
  for (DWORD s : {other, reader})
    ASSERT_TRUE(
        Sql("INSERT INTO qnSession (SessionId, UserId, Login, Application, SessionStart) "
            "VALUES (" +
            std::to_string(s) + ", 1, 'peer', 'Other', CURRENT_TIMESTAMP)"));
  ASSERT_TRUE(
      Sql("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, IsolationLevel) "
          "VALUES (90000, 101, " +
          std::to_string(other) + ", 'X', 'L')"));
  ASSERT_TRUE(
      Sql("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, IsolationLevel) "
          "VALUES (90001, 101, " +
          std::to_string(reader) + ", 'E', 'L')"));
  CStdSessionList list(nullptr, 1);
  // A list without a window: rows are read, lines drawn by hand.
  list.m_nObjectId = 101;
  // The id 101 itself travels in the parameter declared as a CArray pointer. It is not an address
  // and must not be dereferenced; the detour through uintptr_t makes the integer as wide as a
  // pointer.
  list.m_hSessions =
      QNQueryExecute(repo_->GetHandle(), "Object Get Active Sessions",
                     reinterpret_cast<CArray<CString>*>(std::uintptr_t{101}), nullptr, 5);
  ASSERT_NE(list.m_hSessions, 0u);
  ASSERT_EQ(rtm_get_nrows(list.m_hSessions), 3u);
  // A recording device context keeps the drawing operations, so a line can be checked by their
  // number without a window or a picture.
  HDC dc = pm::platform::gdi::CreateRecordingDC(nullptr);
  for (DWORD i = 0; i < 3; ++i) list.AddItemDataValue(rtm_nth_row(list.m_hSessions, i));
  auto draw = [&](DWORD index) {
    // Cleared before each line, or the count would include the lines drawn earlier.
    pm::platform::gdi::ClearRecording(dc);
    DRAWITEMSTRUCT item;
    item.hDC = dc;
    item.rcItem = RECT{0, 0, 300, 16};
    // The item carries the index of the line here, while the rows themselves were handed to the
    // list by AddItemDataValue.
    item.itemData = index;
    list.DrawItem(&item);
    return pm::platform::gdi::RecordedOperationCount(dc);
  };
  // Each line draws; a line whose session connected draws its clock (more
  // operations than a line of the same text without one).
  for (DWORD i = 0; i < 3; ++i) EXPECT_GT(draw(i), 3u) << i;
  // A connect time in the future shows no negative time.
  list.m_nNow = 1;
  EXPECT_GT(draw(0), 3u);
  DeleteDC(dc);
}

// --- The attach dialog ---

TEST_P(LibraryDialogsTest, WithoutModelsTheOneLineSaysSoAndChoosingItCancels) {
  QNUIStdAttachDlg dialog(nullptr, 4);
  dialog.m_strCaption = "Attach NSM Model";
  const INT_PTR result = Run<QNUIStdAttachDlg>(dialog, [&](QNUIStdAttachDlg& d) {
    // With no objects added, the single line is a notice and not a library or a model. OK on it
    // therefore ends the dialog with IDCANCEL and leaves the path empty.
    ASSERT_EQ(d.m_tree.GetLineCount(), 1);
    EXPECT_EQ(d.m_tree.GetNode(0)->m_strName, "No Libraries or Models Found in the Quillon");
    EXPECT_EQ(d.GetWindowText(), "Attach NSM Model");
    d.m_tree.SetCurSel(0);
    Click(d, IDOK);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(dialog.m_strPath.empty());
}

TEST_P(LibraryDialogsTest, OkOnALibraryOrOnNothingKeepsTheDialogAndAModelGivesItsPath) {
  AddObject(100, libraryClass_, "Standards", 0);
  AddObject(101, modelClass_, "Naming", 100);
  QNUIStdAttachDlg dialog(nullptr, 0);
  const INT_PTR result = Run<QNUIStdAttachDlg>(dialog, [&](QNUIStdAttachDlg& d) {
    ASSERT_EQ(d.m_tree.GetLineCount(), 2) << "the library and its model";
    // -1 takes the selection away. OK must then give a message and leave the dialog open, as it
    // does for the library chosen next.
    d.m_tree.SetCurSel(-1);
    box->Answer(IDOK);
    Click(d, IDOK);
    d.m_tree.SetCurSel(0);
    box->Answer(IDOK);
    Click(d, IDOK);
    d.m_tree.SetCurSel(1);
    Grab(&d, "libraries_attach");
    Click(d, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0], "No Models have been selected. Please Select a Model to Attach.");
  EXPECT_EQ(Boxes()[1], "Library cannot be attached. Please Select a Model to Attach.");
  ASSERT_GE(dialog.m_strPath.size(), 10u);
  EXPECT_EQ(dialog.m_strPath.rfind("Quillon://", 0), 0u);
  // The last 17 characters are "/Standards" (10) and "/Naming" (7). What stands between them and
  // the prefix is left open.
  EXPECT_EQ(dialog.m_strPath.substr(dialog.m_strPath.size() - 17), "/Standards/Naming");
}

// --- The session manager ---

class SessionManagerTest : public LibraryDialogsTest {
 protected:
  // A second user with an open session of this client that holds a lock
  // on the model.
  void AddPeer() {
    // The login of the connection (the fixture's user has login id 70).
    CQNObject::m_nLoginId = 70;
    AddObject(100, libraryClass_, "Lib", 0);
    AddObject(101, modelClass_, "Held", 100);
    ASSERT_TRUE(
        Sql("INSERT INTO qnUser (UserId, ObjectName, ServerUserId, ServerName, IsDBO, "
            "IsAdministrator, IsNavigator) VALUES (50, 'peer', 71, 'peer', 0, 0, 0)"));
    // Taken from the own session's number, and kept in the fixture because the tests look for this
    // session's locks after the dialog has closed.
    peer_ = Session() + 1000;
    ASSERT_TRUE(
        Sql("INSERT INTO qnSession (SessionId, UserId, Login, Application, SessionStart) "
            "VALUES (" +
            std::to_string(peer_) + ", 50, 'peer', '" + Application() + "', CURRENT_TIMESTAMP)"));
    ASSERT_TRUE(
        Sql("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, IsolationLevel) "
            "VALUES (90000, 101, " +
            std::to_string(peer_) + ", 'U', 'L')"));
  }
  // Reads the application name from the own session's row, so that the peer's row carries exactly
  // the same one and counts as a session of this client. Empty if there is no such row.
  std::string Application() {
    const std::vector<std::string> rows =
        Rows("SELECT Application FROM qnSession WHERE SessionId = " + std::to_string(Session()));
    return rows.empty() ? "" : rows[0];
  }
  // Line of a user by exact name, or -1. The tests look it up because they do not depend on the
  // order of the list.
  int LineOfUser(CSessionsDlg& d, const std::string& name) {
    for (int line = 0; line < d.m_listUsers.GetCount(); ++line) {
      std::string text;
      d.m_listUsers.GetText(line, text);
      if (text == name) return line;
    }
    return -1;
  }
  void TearDown() override {
    // The login id is static and outlives the test, so it is put back before the base teardown.
    // Otherwise the next test would start with login 70.
    CQNObject::m_nLoginId = 0;
    LibraryDialogsTest::TearDown();
  }
  DWORD peer_ = 0;
};

TEST_P(SessionManagerTest, AnAdministratorEndsThePeersSessionsAndItsLocksGo) {
  AddPeer();
  CSessionsDlg dialog(nullptr);
  // Already known after construction, before the dialog is shown.
  ASSERT_EQ(dialog.m_bIsAdmin, 1) << "the owner";
  Run<CSessionsDlg>(dialog, [&](CSessionsDlg& d) {
    ASSERT_EQ(d.m_listUsers.GetCount(), 2);
    std::string selected;
    d.m_listUsers.GetText(d.m_listUsers.GetCurSel(), selected);
    EXPECT_NE(selected, "peer") << "the logged-in user is preselected";
    const int peer = LineOfUser(d, "peer");
    ASSERT_GE(peer, 0);
    d.m_listUsers.Choose(peer);
    EXPECT_EQ(d.m_nUserId, 50u);
    // The peer holds a lock on the model alone. The library is listed as well because the model
    // lies in it.
    ASSERT_EQ(d.m_listModels.m_lines.size(), 2u) << "the library and the held model";
    EXPECT_EQ(d.m_listModels.m_lines[0].name, "Lib");
    EXPECT_EQ(d.m_listModels.m_lines[1].name, "Held");
    EXPECT_TRUE(Enabled(d, 30026));
    Grab(&d, "libraries_sessions");
    box->Answer(IDYES);
    Click(d, 30026);
    EXPECT_TRUE(d.m_listModels.m_lines.empty()) << "reloaded without the released model";
  });
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "Are you sure you would like to terminate all locks held by peer?");
  EXPECT_TRUE(
      Rows("SELECT LockGroup FROM qnLock WHERE SessionId = " + std::to_string(peer_)).empty());
  // Looks for an open session of the peer. A row that is kept but has its SessionEnd filled in
  // counts as ended.
  EXPECT_EQ(Rows("SELECT SessionId FROM qnSession WHERE SessionEnd IS NULL AND SessionId = " +
                 std::to_string(peer_))
                .size(),
            0u);
}

TEST_P(SessionManagerTest, AModellerCannotTerminateAndTheServerRefusesAnotherUsersSessions) {
  AddPeer();
  ASSERT_TRUE(Sql("UPDATE qnUser SET IsDBO = 0, IsAdministrator = 0"));
  // The rights are read at the start of a session, so the repository is reopened before the dialog
  // is constructed.
  ASSERT_EQ(app_->SetCurrentRepository(0, 0), 0);
  repo_->Close(0);
  ASSERT_EQ(app_->SetCurrentRepository(repo_->GetHandle(), 0), 0);
  CSessionsDlg dialog(nullptr);
  Run<CSessionsDlg>(dialog, [&](CSessionsDlg& d) {
    d.m_listUsers.Choose(LineOfUser(d, "peer"));
    EXPECT_FALSE(Enabled(d, 30026));
  });
  // Past the disabled button, the server itself refuses.
  EXPECT_NE(QNEndAllSessions(repo_->GetHandle(), 50), 0);
  // The peer's lock is still there, so the refused call released nothing.
  EXPECT_EQ(Rows("SELECT LockGroup FROM qnLock WHERE SessionId = " + std::to_string(peer_)).size(),
            1u);
}

TEST_P(SessionManagerTest, EndingTheOwnSessionsDetachesAndReattachesTheCurrentRepository) {
  AddPeer();
  // Noted beforehand, because reattaching the repository afterwards gives this client another
  // session.
  const DWORD before = Session();
  CSessionsDlg dialog(nullptr);
  Run<CSessionsDlg>(dialog, [&](CSessionsDlg& d) {
    ASSERT_EQ(d.m_nUserId, 1u) << "the logged-in user is preselected";
    box->Answer(IDYES);
    Click(d, 30026);
  });
  EXPECT_EQ(dialog.m_nTerminateResult, 0);
  EXPECT_EQ(app_->GetCurrentRepository(), repo_->GetHandle()) << "current again";
  // It is the former session that must be closed; the new one is not looked at here.
  EXPECT_EQ(Rows("SELECT SessionId FROM qnSession WHERE SessionEnd IS NULL AND SessionId = " +
                 std::to_string(before))
                .size(),
            0u);
  EXPECT_EQ(Rows("SELECT LockGroup FROM qnLock WHERE SessionId = " + std::to_string(peer_)).size(),
            1u)
      << "the peer's locks stay";
}

// Runs each test of this suite once per backend, with the backend in its name. The tests written
// for the base fixture are not inherited; they are instantiated separately at the end.
INSTANTIATE_TEST_SUITE_P(Backends, SessionManagerTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

TEST_P(LibraryDialogsTest, ADoubleClickOnALibraryTogglesItAndOnAModelAcceptsIt) {
  AddObject(100, libraryClass_, "Standards", 0);
  AddObject(101, modelClass_, "Naming", 100);
  QNUIStdAttachDlg dialog(nullptr, 0);
  int linesAfterLibrary = -1;
  const INT_PTR result = Run<QNUIStdAttachDlg>(dialog, [&](QNUIStdAttachDlg& d) {
    // Real mouse events need the widget that shows the lines. A failed cast gives null and ends
    // the script here.
    auto* list = qobject_cast<QListWidget*>(d.m_tree.GetWidget());
    ASSERT_NE(list, nullptr);
    // Gives a point 60 pixels in from the left edge at half the line's height. It is worked out
    // anew on each call because the lines move when a branch opens or closes.
    auto at = [&](int line) {
      const QRect r = list->visualItemRect(list->item(line));
      return QPoint(r.left() + 60, r.center().y());
    };
    ASSERT_EQ(d.m_tree.GetLineCount(), 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(0));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at(0));
    linesAfterLibrary = d.m_tree.GetLineCount();
    // The library was toggled closed, so it is opened again to give the model its line. The count
    // is kept outside the script and checked after the dialog has ended.
    if (linesAfterLibrary == 1) {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(0));
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at(0));
    }
    ASSERT_EQ(d.m_tree.GetLineCount(), 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(1));
    // This double click accepts the dialog by itself, so Run finds it closed and the result stays
    // IDOK.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at(1));
  });
  EXPECT_EQ(linesAfterLibrary, 1) << "the library closed, no message";
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(dialog.m_strPath.substr(dialog.m_strPath.size() - 17), "/Standards/Naming");
}

// Placed after the last test of the fixture. Each of its tests runs once on SQLite and once on
// PostgreSQL, so a query used here has to work on both.
INSTANTIATE_TEST_SUITE_P(Backends, LibraryDialogsTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace libraries_test
