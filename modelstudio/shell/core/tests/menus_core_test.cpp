// The logic behind the main frame's menus without a window: the add-in
// sub-menu and the add-in manager library, the repository commands and the
// synchronizer's command line, the default fonts and arrow types, diagram
// navigation and the situation-dependent context menu items.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "modelstudio/shell/core/addin_menu.h"
#include "modelstudio/shell/core/default_fonts.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "modelstudio/shell/core/explorer_calls.h"
#include "modelstudio/shell/core/repository_commands.h"
#include "modelstudio/shell/core/repository_side.h"
#include "platform/core/dynlib.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winpath.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/startup.h"
#include "uiresources/help_ids.h"

namespace {
using namespace pm::shell;

// --- Add-in menu ---

// Records what the add-in list appends, one line per item ("-" separators,
// "> text" sub-menus with their items indented).
class RecordedMenu : public AddInMenuTarget {
 public:
  // Sub-menus get the same vector as their parent, so the lines stay in the order of the calls
  // across all levels; only the indent differs, by two blanks a level.
  explicit RecordedMenu(std::vector<std::string>* lines, std::string indent = "")
      : lines_(lines), indent_(std::move(indent)) {}
  void AppendSeparator() override { lines_->push_back(indent_ + "-"); }
  void AppendItem(const std::string& text, pm::uiresources::CommandId id, bool enabled) override {
    // The number comes from the id handed in, so a grayed item shows which id it used up, as in "C
    // 25804 grayed".
    lines_->push_back(indent_ + text + " " + std::to_string(NumberOf(id)) +
                      (enabled ? "" : " grayed"));
  }
  AddInMenuTarget* AppendPopup(const std::string& text) override {
    lines_->push_back(indent_ + "> " + text);
    // Each sub-menu is held through its own pointer, so the address returned below stays good when
    // a later sub-menu makes the vector move its elements. The parent owns it and frees it.
    subs_.push_back(std::make_unique<RecordedMenu>(lines_, indent_ + "  "));
    return subs_.back().get();
  }

 private:
  // Not owned; the vector has to outlive the menu and its sub-menus.
  std::vector<std::string>* lines_;
  std::string indent_;
  std::vector<std::unique_ptr<RecordedMenu>> subs_;
};

// The default command is not empty because an empty one makes the item grayed. Tests pass "" for
// just that case.
VCAddinItem Item(const std::string& text, const std::string& command = "run.exe") {
  VCAddinItem i;
  i.text = text;
  i.command = command;
  return i;
}
// Opens a nested level: the items that follow in the flat list belong to this sub-menu until an
// End() entry closes it.
VCAddinItem Popup(const std::string& text) {
  VCAddinItem i = Item(text, "");
  i.popup = TRUE;
  return i;
}
// Only the end flag matters here. The entry makes no line of its own in the menu and uses up no
// id.
VCAddinItem End() {
  VCAddinItem i;
  i.end = TRUE;
  return i;
}

// Walks the whole flat list from entry 0, with ids counted from kAddInFirstItem, which the tests
// see as 25802, and returns the recorded lines.
std::vector<std::string> Build(const VCAddinItemArray& items) {
  std::vector<std::string> lines;
  RecordedMenu menu(&lines);
  std::size_t index = 0;
  pm::uiresources::CommandId next = kAddInFirstItem;
  AppendAddInItems(menu, items, index, next);
  return lines;
}

// The ids 25802 to 25899 are 98 numbers. The items numbered 98 and 99 find none left and are
// dropped without a line, rather than shown without a command.
TEST(AddInMenu, OfAHundredItemsOnlyNinetyEightGetIdsUpToTheLastAddInCommand) {
  VCAddinItemArray items;
  for (int i = 0; i < 100; ++i) items.push_back(Item("item" + std::to_string(i)));
  const std::vector<std::string> lines = Build(items);
  ASSERT_EQ(lines.size(), 98u);
  EXPECT_EQ(lines.front(), "item0 25802");
  EXPECT_EQ(lines.back(), "item97 25899");
}

TEST(AddInMenu, SubMenusStandBetweenSeparatorsAndEmptyCommandsAreGrayed) {
  // Ids are counted in list order across levels: A takes 25802, B and C inside Tools take 25803
  // and 25804 (C although it is grayed), and D goes on with 25805. Popup and End entries take
  // none. Empty and Next stand side by side and share one separator instead of getting two.
  const VCAddinItemArray items = {Item("A"),     Popup("Tools"), Item("B"),      Item("C", ""),
                                  End(),         Item("D"),      Popup("Empty"), End(),
                                  Popup("Next"), Item("E"),      End(),          Item("F")};
  const std::vector<std::string> want = {
      "A 25802", "-",       "> Tools", "  B 25803", "  C 25804 grayed", "-", "D 25805",
      "-",       "> Empty", "-",       "> Next",    "  E 25806",        "-", "F 25807"};
  EXPECT_EQ(Build(items), want);
}

// The add-in manager as a virtual library.
struct ManagerCall {
  int command;
  std::string application;
  UINT firstId;
  // The value of g_inadialog while the call ran, so that a test can tell "raised during the call"
  // from "lowered after it".
  int inDialog;
};
// Global because the library entry point is a plain function without a context argument. The
// fixture clears it and the refresh count before each test.
std::vector<ManagerCall> g_managerCalls;
int g_refreshes = 0;

// Reached through an untyped function address, so its signature has to agree with the one the
// caller casts that address to; the compiler does not check it.
int FakeRunAddInMgr(int command, const char* application, UINT firstId, VCAddinItemArray* items) {
  g_managerCalls.push_back({command, application, firstId, g_inadialog});
  // Only the reload command fills the list. The assignment replaces what was there, so a list read
  // twice would still hold two items; the number of calls is what shows a second read.
  if (command == kAddInReload) *items = {Item("one"), Item("two")};
  return 1;
}

class AddInManagerTest : public ::testing::Test {
 protected:
  AddInManagerTest() {
    pm::procdata::ResetProcData();
    // EXPECT rather than ASSERT, since ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_EQ(NGInit1(), 1);
    ResetAddInManager();
    pm::platform::ResetDynamicLibraries();
    g_managerCalls.clear();
    g_refreshes = 0;
    // The host is a member of this fixture. It is already constructed when this body runs, and the
    // destructor takes the pointer back before the member goes.
    SetExplorerCommandHost(&explorer_);
  }
  ~AddInManagerTest() override {
    ResetAddInManager();
    pm::platform::ResetDynamicLibraries();
    SetExplorerCommandHost(nullptr);
    pm::procdata::ResetProcData();
  }
  // The explorer's trees, counting their rebuilds.
  struct CountingTrees : NoExplorerCommands {
    void refreshTrees() override { ++g_refreshes; }
  } explorer_;
  // Takes the place of the message box while the fixture lives and records each call, so no test
  // waits for a user. The record adds up over a whole test, which is why the expected counts grow.
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
};

TEST_F(AddInManagerTest, TheListIsReadOnceAndAnItemRunsByItsCommand) {
  // The name is bound to a function table in memory, so no library file is needed for the calls
  // below.
  pm::platform::RegisterVirtualLibrary(
      kAddInLibrary, {{"RunAddInMgr", pm::platform::AsFarProc(&FakeRunAddInMgr)}});
  VCAddinItemArray items;
  LoadAddInListOnce(items);
  LoadAddInListOnce(items);
  ASSERT_EQ(g_managerCalls.size(), 1u) << "later openings keep the list";
  EXPECT_EQ(g_managerCalls[0].command, -2);
  EXPECT_EQ(g_managerCalls[0].application, "Ardel");
  // One below the id of the first item: the manager is told 25801, while the first item of the
  // menu is 25802.
  EXPECT_EQ(g_managerCalls[0].firstId, 25801u);
  EXPECT_EQ(items.size(), 2u);

  // Set to something other than kHelpNone first; otherwise the check after the run would pass even
  // if the command left the help id alone.
  g_helpid = pm::platform::HelpIdOfNumber(77);
  RunAddInManagerCommand(25802, items);
  ASSERT_EQ(g_managerCalls.size(), 2u);
  EXPECT_EQ(g_managerCalls[1].command, 25802) << "the first item's command goes to the manager";
  // The flag is 1 during the manager's call and 0 again afterwards, so both moments have to be
  // checked.
  EXPECT_EQ(g_managerCalls[1].inDialog, 1);
  EXPECT_EQ(g_inadialog, 0);
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
  EXPECT_EQ(g_refreshes, 1) << "an add-in may have changed models";
  EXPECT_TRUE(boxes_->Calls().empty());
}

TEST_F(AddInManagerTest, MissingLibraryOrEntryPointIsReportedAndNothingRuns) {
  // The build holds the real library: the program looks in a folder without it.
  struct EmptyLibraryFolder {
    // Set and taken back by an object, because a failing ASSERT returns from the test early and
    // the folder would otherwise stay changed for the tests after it.
    EmptyLibraryFolder() { pm::platform::SetLibraryFolderForTests(pm::test::TempDir().string()); }
    ~EmptyLibraryFolder() { pm::platform::SetLibraryFolderForTests({}); }
  } emptyFolder;
  VCAddinItemArray items;
  LoadAddInListOnce(items);
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  // Looked for only by its absolute path in this system's library folder,
  // which the message names after its own text.
  const std::string file = pm::platform::LibraryFile(kAddInLibrary);
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(boxes_->Calls()[0].text, "Cannot load addinmanager.dll\n\n" + file);
  EXPECT_EQ(file.front(), '/');
  EXPECT_NE(pm::platform::LastLoadError().find(file), std::string::npos)
      << pm::platform::LastLoadError();
  EXPECT_FALSE(AddInLibraryLoaded());
  // Command 0 is Customize. It tries to load the library by itself, so it reports the failure a
  // second time, and g_inadialog must not stay raised when nothing could be run.
  RunAddInManagerCommand(0, items);
  ASSERT_EQ(boxes_->Calls().size(), 2u) << "Customize shows the same message";
  EXPECT_EQ(g_inadialog, 0);

  // Now the library is found but its table is empty, so the search for the entry point fails
  // instead of the load. The failed first reading was not remembered as done: the same call tries
  // again and gives the third box.
  pm::platform::RegisterVirtualLibrary(kAddInLibrary, {});
  LoadAddInListOnce(items);
  ASSERT_EQ(boxes_->Calls().size(), 3u);
  EXPECT_EQ(boxes_->Calls()[2].text, "Cannot get the address of RunAddInMgr func.");
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(g_refreshes, 0);
}

// --- Repository commands ---

struct RepoState {
  bool stored = false;
  // Null stands for a model without a unit; otherwise the address is only a token that the tests
  // compare or pass through.
  void* unit = nullptr;
  bool lockedInSession = false;
  bool admin = false;
  int userId = 1;
  // What lockObject answers. It is separate from the loss of the connection, so a refused lock can
  // be scripted with or without one.
  bool lockHeld = true;
  bool lockLosesConnection = false;  // the lock's query finds the connection lost
  bool dialogOk = true;
  // The unit the model dialog hands back through its argument.
  void* chosen = nullptr;
  // The result of saveModel; 36 is the one after which the command goes on to Save As.
  int saveAnswer = 0;
  bool lost = false;                    // the layer lost its connection
  int lockAsks = 0;                     // lock questions that reached the server
  std::function<void()> duringLockAsk;  // what runs while one is under way
  // The calls in the order they came, with their arguments, so a test can compare a whole sequence
  // at once.
  std::vector<std::string> calls;
};
RepoState g_repo;
// Only its address is used, as a unit that is not null.
int g_unitToken = 0;

// The repository commands as the tests script them through g_repo.
class RepoCommands : public NoRepositoryCommands {
 public:
  bool isStoredModel(const sModel*) override { return g_repo.stored; }
  void* modelUnit(const sModel*) override { return g_repo.unit; }
  bool unitLockedInSession(void*) override {
    // Counted before the callback runs, so a question asked from inside another one would show up
    // in the count too.
    ++g_repo.lockAsks;
    // Runs before the answer is read, so the callback can lose the connection or ask for the state
    // again while this question is still open.
    if (g_repo.duringLockAsk) g_repo.duringLockAsk();
    return g_repo.lockedInSession;
  }
  bool connectionLost() override { return g_repo.lost; }
  bool isUserAdmin() override { return g_repo.admin; }
  int currentUserId() override { return g_repo.userId; }
  bool lockObject(int id, int type, int isolation) override {
    // For example "lock 1 2 2": object 1, which is the user's id, type 2, isolation 2.
    g_repo.calls.push_back("lock " + std::to_string(id) + " " + std::to_string(type) + " " +
                           std::to_string(isolation));
    // The loss appears during the lock itself, so the caller sees it only if it asks
    // connectionLost() after the lock and not just before.
    if (g_repo.lockLosesConnection) g_repo.lost = true;
    return g_repo.lockHeld;
  }
  void unlockObject(int) override { g_repo.calls.emplace_back("unlock"); }
  bool runModelDialog(void** unit) override {
    g_repo.calls.emplace_back("dialog");
    *unit = g_repo.chosen;
    // The unit is written above whatever the answer is; a caller must look at the result before
    // using it.
    return g_repo.dialogOk;
  }
  void displayUnit(void*) override { g_repo.calls.emplace_back("display"); }
  int saveModel(sModel*, int a, int refresh, int b) override {
    // The middle number tells the two uses apart: "save 0 0 1" is a plain save, "save 0 1 1" a
    // refresh.
    g_repo.calls.push_back("save " + std::to_string(a) + " " + std::to_string(refresh) + " " +
                           std::to_string(b));
    return g_repo.saveAnswer;
  }
  int saveModelAs(sModel*, int a, int b) override {
    g_repo.calls.push_back("saveas " + std::to_string(a) + " " + std::to_string(b));
    return 1;
  }
  bool connectRepository() override { return true; }
};
RepoCommands g_repoCommands;

class RepositoryTest : public ::testing::Test {
 protected:
  RepositoryTest() {
    pm::procdata::ResetProcData();
    EXPECT_EQ(NGInit1(), 1);
    g_repo = {};
    // The kept lock answer lives outside the fixture, so without this a test would start with the
    // answer of the one before.
    ForgetRepositoryLockState();
    SetRepositoryCommandHost(&g_repoCommands);
    ww_.model = &model_;
  }
  ~RepositoryTest() override {
    // g_cww points at a member of this fixture and has to be cleared before that member is gone.
    g_cww = nullptr;
    SetRepositoryCommandHost(nullptr);
    // One test installs a base host of its own; it is taken back here so the next test does not
    // meet it.
    SetRepositoryBaseHost(nullptr);
    pm::procdata::ResetProcData();
  }
  // Opens or closes the window as the commands see it: the model is reached through g_cww, so
  // without a window there is no model either.
  void Window(bool on) { g_cww = on ? &ww_ : nullptr; }
  sModel model_{};
  _sCww ww_{};
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
};

TEST_F(RepositoryTest, CommandsEnableByFlagsWindowStoredModelAndAdministrator) {
  // The three flags are, in order, the interface being there, the connection, and the synchronizer
  // having been found at start.
  const RepositoryFlags none{}, available{true, false, false}, connected{true, true, false},
      all{true, true, true}, connectedWithoutInterface{false, true, true};
  struct Case {
    const char* name;
    UINT id;
    RepositoryFlags flags;
    bool window, stored, admin, enabled;
  } cases[] = {
      {"connection without interface", 25250, none, false, false, false, false},
      {"connection", 25250, available, false, false, false, true},
      {"open needs a connection", 25240, available, false, false, false, false},
      {"open", 25240, connected, false, false, false, true},
      {"save of a file model", 25242, connected, true, false, false, false},
      {"save of a stored model", 25242, connected, true, true, false, true},
      {"save without window", 25242, connected, false, true, false, false},
      {"save as of a file model", 25243, connected, true, false, false, true},
      {"review without window", 25246, connected, false, false, false, false},
      {"refresh", 25247, connected, true, false, false, true},
      {"synchronizer for a non-administrator", 25253, all, false, false, false, false},
      {"synchronizer not found at start", 25253, connected, false, false, true, false},
      {"synchronizer", 25253, all, false, false, true, true},
      {"no interface disables what needs a connection", 25248, connectedWithoutInterface, false,
       false, true, false},
  };
  // Each case sets the window, the stored model and the administrator anew, so no case depends on
  // the one before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window(c.window);
    g_repo.stored = c.stored;
    g_repo.admin = c.admin;
    EXPECT_EQ(RepositoryCommandEnabled(pm::uiresources::CommandIdOfNumber(c.id), c.flags),
              c.enabled);
  }
}

TEST_F(RepositoryTest, SaveOfAStoredModelWhoseCounterpartIsGoneRunsSaveAs) {
  Window(true);
  const RepositoryFlags flags{true, true, false};
  // With 36 the save is followed by a Save As in the same command; with 0, below, it ends after
  // the save.
  g_repo.saveAnswer = 36;
  RunRepositoryCommand(pm::uiresources::kCmdQuillonSave, flags, {});
  EXPECT_EQ(g_repo.calls, (std::vector<std::string>{"save 0 0 1", "saveas 0 1"}));
  g_repo.calls.clear();
  g_repo.saveAnswer = 0;
  RunRepositoryCommand(pm::uiresources::kCmdQuillonSave, flags, {});
  EXPECT_EQ(g_repo.calls, (std::vector<std::string>{"save 0 0 1"}));
  g_repo.calls.clear();
  // Refresh has no call of its own: it goes through saveModel with the refresh argument at 1.
  RunRepositoryCommand(pm::uiresources::kCmdQuillonRefresh, flags, {});
  EXPECT_EQ(g_repo.calls, (std::vector<std::string>{"save 0 1 1"})) << "refresh";
  g_repo.calls.clear();
  Window(false);
  RunRepositoryCommand(pm::uiresources::kCmdQuillonSave, flags, {});
  EXPECT_TRUE(g_repo.calls.empty()) << "save needs a window with a model";
  // Runs although the flags say nothing is available. The result is that of connecting, which the
  // scripted host answers with true.
  EXPECT_TRUE(RunRepositoryCommand(pm::uiresources::kCmdQuillonConnection, RepositoryFlags{}, {}))
      << "connected afterwards";
}

// The two results are independent: enabled follows the model being stored, checked follows the
// lock. That is why the last case is checked but disabled. Without a window or a unit both are
// false, whatever the other answers are.
TEST_F(RepositoryTest, LockIsCheckedExactlyWhileLockedInThisSession) {
  struct Case {
    const char* name;
    bool window, unit, stored, locked;
    bool enabled, checked;
  } cases[] = {
      {"no window", false, true, true, true, false, false},
      {"no unit", true, false, true, true, false, false},
      {"stored, unlocked", true, true, true, false, true, false},
      {"stored, locked", true, true, true, true, true, true},
      {"unit of a model no longer stored", true, true, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window(c.window);
    g_repo.unit = c.unit ? &g_unitToken : nullptr;
    g_repo.stored = c.stored;
    g_repo.lockedInSession = c.locked;
    // Each case is a new answer of the server, not the one kept.
    ForgetRepositoryLockState();
    const LockCommandState s = RepositoryLockState();
    EXPECT_EQ(s.enabled, c.enabled);
    EXPECT_EQ(s.checked, c.checked);
  }
}

// The idle updates ask for the lock state at every event: the server is
// asked once for a while, again after a repository command; a question
// under way (a message box's loop runs the updates again) is not asked
// again inside itself; a lost connection is asked nothing, with the item
// disabled and its check kept, and so are the commands that need the
// server, while Connection... and Close stay.
TEST_F(RepositoryTest, IdleLockUpdatesAskTheServerSeldomAndNothingOfALostConnection) {
  Window(true);
  g_repo.unit = &g_unitToken;
  g_repo.stored = true;
  g_repo.lockedInSession = true;
  // The first call asks the server and keeps the answer; the other 49 are served from it.
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(RepositoryLockState().checked);
  EXPECT_EQ(g_repo.lockAsks, 1) << "fifty idle updates, one question";
  const RepositoryFlags flags{true, true, false};
  RunRepositoryCommand(pm::uiresources::kCmdQuillonLockModel, flags, {});
  // Changed only after the command ran, so an unchecked item can come only from a question asked
  // now. A kept answer would still say locked.
  g_repo.lockedInSession = false;
  EXPECT_FALSE(RepositoryLockState().checked) << "asked afresh after the command";
  EXPECT_EQ(g_repo.lockAsks, 2);

  ForgetRepositoryLockState();
  int nested = 0;
  // Asks for the state from inside the question. If that asked the server again, it would come
  // back into this callback without end.
  g_repo.duringLockAsk = [&] {
    ++nested;
    RepositoryLockState();
  };
  RepositoryLockState();
  g_repo.duringLockAsk = nullptr;
  EXPECT_EQ(nested, 1) << "the update inside the question asked nothing";
  EXPECT_EQ(g_repo.lockAsks, 3);

  // The question meets the lost connection: its answer is not kept.
  ForgetRepositoryLockState();
  // The server's answer would be "locked". It must not show, because the connection is lost before
  // the answer arrives; the check stays as the last good answer left it, which was unlocked.
  g_repo.lockedInSession = true;
  g_repo.duringLockAsk = [] { g_repo.lost = true; };
  LockCommandState s = RepositoryLockState();
  g_repo.duringLockAsk = nullptr;
  EXPECT_FALSE(s.enabled);
  EXPECT_FALSE(s.checked) << "the failed question's answer";
  // Taken now because the question that met the loss was itself counted. Only further ones would
  // be wrong.
  const int asked = g_repo.lockAsks;
  for (int i = 0; i < 50; ++i) s = RepositoryLockState();
  EXPECT_EQ(g_repo.lockAsks, asked) << "nothing asked of a lost connection";
  EXPECT_FALSE(s.enabled);
  // The flags still say connected, a window is open and its model is stored, a state in which Open
  // and Save are otherwise enabled. What disables them here is the lost connection.
  for (pm::uiresources::CommandId id :
       {pm::uiresources::kCmdQuillonOpen, pm::uiresources::kCmdQuillonSave,
        pm::uiresources::kCmdQuillonSaveAs, pm::uiresources::kCmdQuillonVersions,
        pm::uiresources::kCmdQuillonReviewChanges, pm::uiresources::kCmdQuillonRefresh,
        pm::uiresources::kCmdQuillonLibraryManager, pm::uiresources::kCmdQuillonSessionManager,
        pm::uiresources::kCmdQuillonSecurityManager})
    EXPECT_FALSE(RepositoryCommandEnabled(id, flags)) << NumberOf(id);
  EXPECT_TRUE(RepositoryCommandEnabled(pm::uiresources::kCmdQuillonConnection, flags))
      << "Connection...";
  EXPECT_TRUE(RepositoryCommandEnabled(pm::uiresources::kCmdQuillonClose, flags)) << "Close";
  // Connected again: asked again.
  g_repo.lost = false;
  // No ForgetRepositoryLockState() is needed: the return of the connection alone leads to a new
  // question. The second call uses the answer of the first, so the count grows by one.
  EXPECT_TRUE(RepositoryLockState().checked);
  EXPECT_TRUE(RepositoryLockState().enabled);
  EXPECT_EQ(g_repo.lockAsks, asked + 1);
}

TEST_F(RepositoryTest, OpenTakesTheUserLockOrSaysTheUserIsBusy) {
  // Never cleared in this test. The check at the end therefore also shows that the refused runs
  // before it neither showed the wait cursor nor set a status.
  std::vector<std::string> shown;
  RepositoryUi ui;
  ui.showWait = [&] { shown.emplace_back("wait"); };
  ui.restoreCursor = [&] { shown.emplace_back("cursor"); };
  ui.displayStatus = [&](const std::string& text) { shown.push_back(text); };
  const RepositoryFlags flags{true, true, false};

  // A refusal with the connection intact: this is the case where the record really is busy and the
  // user is told so.
  g_repo.lockHeld = false;
  RunRepositoryCommand(pm::uiresources::kCmdQuillonOpen, flags, ui);
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_NE(boxes_->Calls()[0].text.find("being modified by another user"), std::string::npos);
  EXPECT_EQ(g_repo.calls, (std::vector<std::string>{"lock 1 2 2"})) << "no dialog";

  // Resets the scripted answers and the recorded calls, but not the message boxes, whose count
  // goes on from 1.
  g_repo = {};
  // A user id of 0 means there is nobody to lock for. The command stops with a box before it
  // reaches lockObject.
  g_repo.userId = 0;
  RunRepositoryCommand(pm::uiresources::kCmdQuillonOpen, flags, ui);
  EXPECT_EQ(boxes_->Calls().size(), 2u) << "no user: no lock";
  EXPECT_TRUE(g_repo.calls.empty());

  // A lock refused because its query found the connection lost: the loss
  // was said by the connection, the user is not told the record is busy.
  g_repo = {};
  // Same refusal as in the first run, but the lock also sets the lost flag. The command has to
  // look at the connection after the refusal to tell the two apart.
  g_repo.lockHeld = false;
  g_repo.lockLosesConnection = true;
  RunRepositoryCommand(pm::uiresources::kCmdQuillonOpen, flags, ui);
  EXPECT_EQ(boxes_->Calls().size(), 2u) << "no second box";
  EXPECT_EQ(g_repo.calls, (std::vector<std::string>{"lock 1 2 2"})) << "no dialog";

  g_repo = {};
  g_repo.chosen = &g_unitToken;
  RunRepositoryCommand(pm::uiresources::kCmdQuillonOpen, flags, ui);
  // The user lock is held over the dialog and the display and given back last, so nothing between
  // them runs without it.
  EXPECT_EQ(g_repo.calls, (std::vector<std::string>{"lock 1 2 2", "dialog", "display", "unlock"}));
  EXPECT_EQ(shown, (std::vector<std::string>{"wait", "cursor", "Ready"}));
}

// Each of the five values is followed by a comma, the last one too, so an empty connection still
// gives five commas after -M.
TEST(SynchronizerLine, EndsInACommaAndCarriesNoPassword) {
  const RepositoryConnection c{"srv", "master", "type", "1", "user"};
  EXPECT_EQ(SynchronizerCommandLine(c), "REPOSYNC.EXE -Msrv,master,type,1,user,");
  EXPECT_EQ(SynchronizerArgument(RepositoryConnection{}), "-M,,,,,");
}

// The stream is a temporary that is closed at the end of its statement, so the script is complete
// on disk before it is made executable and started.
void WriteScript(const std::string& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  // The owner's execute right is what lets the file be started as a program; a newly written file
  // does not have it.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

TEST_F(RepositoryTest, SynchronizerStartsBesideTheProgramWithOneArgumentOrSaysUnableToLaunch) {
  const std::string root = pm::test::TempDir().string();
  const std::string bin = root + "/bin";
  std::filesystem::create_directories(bin);
  const std::string program = pm::platform::FromHostPath(bin + "/modelstudio");
  // Static because the member functions of the local classes below use it, and a local class
  // cannot reach automatic variables of the function around it.
  static int repository = 0;
  // The hosts are static as well: the fixture's destructor takes their pointers back only after
  // the locals of the test body are gone.
  static struct Current : NoRepositoryBase {
    void* currentRepository() override { return &repository; }
  } base;
  SetRepositoryBaseHost(&base);
  static struct Connection : RepoCommands {
    RepositoryConnection connectionValues(void* repo) override {
      EXPECT_EQ(repo, &repository);
      // The blanks and the semicolon would split or end a command if a shell read the line. They
      // have to arrive unchanged inside one argument.
      return RepositoryConnection{"my server", "master", "MSSQL", "0", "jo; rm -rf x"};
    }
    void connectionPassword(void* repo, std::string& out) override {
      EXPECT_EQ(repo, &repository);
      out = "pa ss;word";
    }
  } calls;
  SetRepositoryCommandHost(&calls);

  // The folder has no reposync yet, so the start fails and the user gets an information box.
  EXPECT_FALSE(StartSynchronizerForCurrentRepository(program));
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_NE(boxes_->Calls()[0].text.find("REPOSYNC.EXE"), std::string::npos);
  // The type also holds the button bits, so the icon is masked out before it is compared.
  EXPECT_EQ(boxes_->Calls()[0].type & MB_ICONMASK, MB_ICONINFORMATION);

  // The script records its standard input first, then its arguments and
  // whether the password reached its environment.
  WriteScript(bin + "/reposync", "cat > '" + root + "/input'; env | grep -c 'pa ss' > '" + root +
                                     "/environment'; printf '%s|' \"$#\" \"$@\" > '" + root +
                                     "/args'");
  RepositoryUi ui;
  ui.programPath = program;
  RunRepositoryCommand(pm::uiresources::kCmdQuillonSynchronizer, RepositoryFlags{true, true, true},
                       ui);
  // The program runs beside the test and is not waited for, so the test looks every 10 ms, for 200
  // rounds or about two seconds.
  for (int i = 0; i < 200 && pm::test::ReadFile(root + "/args").empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // printf repeats its format for each value: first the number of arguments, then each argument,
  // every one followed by a bar. "1|" at the front therefore means exactly one argument.
  EXPECT_EQ(pm::test::ReadFile(root + "/args"), "1|-Mmy server,master,MSSQL,0,jo; rm -rf x,|")
      << "one argument, blanks and semicolons inside it, no password";
  EXPECT_EQ(pm::test::ReadFile(root + "/input"), "pa ss;word\n")
      << "the password is one line on standard input";
  // grep -c prints the number of matching lines, so "0" is the proof of absence and an empty file
  // would be a failure.
  EXPECT_EQ(pm::test::ReadFile(root + "/environment"), "0\n") << "never in the environment";
  // Still the one box of the failed start: a successful start shows nothing.
  EXPECT_EQ(boxes_->Calls().size(), 1u);
}

// --- Default fonts and arrow types ---

std::map<std::string, std::string> g_written;
// The index of the font chosen in the dialog; -1 stands for Cancel.
int g_dialogAnswer = -1;
std::string g_dialogCaption;
// Starts at a value no check expects, like the flag below, so a dialog that never ran cannot pass
// as one that did.
int g_dialogIndex = -2;
int g_reportFlag = -1;

int WriteSetting(const char* name, const char* value) {
  g_written[name] = value;
  return 1;
}
int FakeFontDialog(HWND, int index, pm::uiresources::CommandId) {
  // The caption is copied while the dialog runs, because the command frees it and sets the pointer
  // to null afterwards. The report flag below is read here for the same reason.
  g_dialogCaption = gs_fontdlgtxt != nullptr ? gs_fontdlgtxt : "(none)";
  g_dialogIndex = index;
  g_reportFlag = g_rptfnt;
  return g_dialogAnswer;
}

class FontsTest : public ::testing::Test {
 protected:
  FontsTest() {
    pm::procdata::ResetProcData();
    pm::procdata::ResetHooks();
    EXPECT_EQ(NGInit1(), 1);
    // Set after ResetHooks(), which would otherwise take the test's writer away again.
    write_default_sect_profile_string = WriteSetting;
    SetChooseModelFontCall(FakeFontDialog);
    g_written.clear();
    g_dialogAnswer = -1;
    g_dialogCaption.clear();
    for (int i = 0; i < 4; ++i) {
      fonts_[i].inuse = 1;
      // Heights of -10, -11, -12 and -13, so the height alone tells which font was used or copied.
      fonts_[i].logfont.lfHeight = -10 - i;
      std::strcpy(fonts_[i].logfont.lfFaceName, "Arial");
    }
    model_.fonts = fonts_;
    model_.nfonts = model_.fontslots = 4;
    model_.dgrs = dgrs_;
    // Three slots with two diagrams in use: code that counts used diagrams and code that walks the
    // slots behave differently here.
    model_.dgrslots = 3;
    model_.ndgrs = 2;
    for (int i = 0; i < 3; ++i) {
      dgrs_[i].page = &pages_[i];
      dgrs_[i].model = &model_;
      pages_[i].box_fnt = pages_[i].bds_fnt = 0;
    }
    dgrs_[0].inuse = kDiagInUse;
    dgrs_[0].kind = kDiagContext;
    dgrs_[1].inuse = kDiagInUse;
    dgrs_[1].kind = kDiagDecomposition;
    dgrs_[2].kind = kDiagContext;  // a free slot
    model_.cda_fnt = model_.rpt_fnt = model_.bds_fnt = 0;
    // The turned twin of the frame font has a slot of its own, 3, apart from the frame font in
    // slot 0.
    model_.bds90_fnt = 3;
    ww_.model = &model_;
    g_cww = &ww_;
  }
  ~FontsTest() override {
    // Cleared first: the window, its model and the fonts are all members that are about to go.
    g_cww = nullptr;
    ResetDefaultFonts();
    pm::procdata::ResetHooks();
    pm::procdata::ResetProcData();
  }
  sTparms fonts_[4]{};
  sDiagr dgrs_[3]{};
  sPage pages_[3]{};
  sModel model_{};
  _sCww ww_{};
};

// The answer stays at the fixture's -1. The command still returns TRUE, which says it was handled,
// not that something changed.
TEST_F(FontsTest, CancellingTheDialogChangesNeitherModelNorSettings) {
  EXPECT_EQ(RunFontCommand(pm::uiresources::CommandIdOfNumber(25422), nullptr), TRUE);
  EXPECT_EQ(g_dialogCaption, "Default Context Diagram Object Name Text Font");
  EXPECT_EQ(g_dialogIndex, 0);
  EXPECT_EQ(gs_fontdlgtxt, nullptr) << "the caption is freed after the dialog";
  EXPECT_EQ(model_.cda_fnt, 0);
  EXPECT_EQ(pages_[0].box_fnt, 0);
  EXPECT_TRUE(g_written.empty());
}

TEST_F(FontsTest, ContextActivityFontReachesContextPagesButNotChildPages) {
  g_dialogAnswer = 2;
  RunFontCommand(pm::uiresources::CommandIdOfNumber(25422), nullptr);
  EXPECT_EQ(model_.cda_fnt, 2);
  EXPECT_EQ(pages_[0].box_fnt, 2);
  EXPECT_EQ(pages_[1].box_fnt, 0) << "a child diagram keeps its font";
  EXPECT_EQ(pages_[2].box_fnt, 0) << "a free slot is left alone";
  // Looked up with count() first, because operator[] on the map would add an empty entry for a
  // missing name.
  ASSERT_EQ(g_written.count("cdatpid"), 1u);
  // The written text carries the height of the chosen font: slot 2 has -10 - 2 = -12.
  EXPECT_NE(g_written["cdatpid"].find("-12 "), std::string::npos);
}

// Both commands open the same dialog and change the model's report font. They differ only in
// whether the choice is also written as the default for new work: 25368 does not, 25432 does.
TEST_F(FontsTest, ReportFontOfTheToolsMenuNeverWritesRpttpid) {
  struct Case {
    UINT id;
    bool written;
  } cases[] = {{25368, false}, {25432, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    g_written.clear();
    model_.rpt_fnt = 0;
    g_dialogAnswer = 1;
    // Put back for each case, or the 1 left by the first would hide a flag that was not raised in
    // the second.
    g_reportFlag = -1;
    EXPECT_EQ(RunFontCommand(pm::uiresources::CommandIdOfNumber(c.id), nullptr), TRUE);
    EXPECT_EQ(g_reportFlag, 1) << "g_rptfnt while the dialog runs";
    EXPECT_EQ(g_rptfnt, 0);
    EXPECT_EQ(g_dialogCaption, "Report Font");
    EXPECT_EQ(model_.rpt_fnt, 1);
    EXPECT_EQ(g_written.count("rpttpid"), c.written ? 1u : 0u);
  }
  g_cww = nullptr;
  g_dialogCaption.clear();
  EXPECT_EQ(RunFontCommand(pm::uiresources::CommandIdOfNumber(25368), nullptr), TRUE)
      << "without a window: nothing, still handled";
  EXPECT_TRUE(g_dialogCaption.empty());
}

TEST_F(FontsTest, FrameSystemFontTurnsItsTwinAndKeepsTheTwinsId) {
  // Not a real id object, just an address that can be recognised again. The test compares it and
  // does not look behind it.
  PtUCObjectId* twinId = reinterpret_cast<PtUCObjectId*>(&fonts_[3]);
  fonts_[3].qnid = twinId;
  g_dialogAnswer = 1;
  // Slot 1 is chosen and the twin is slot 3: the twin takes over the height -11 in place of its
  // own -13 and is then turned. Windows counts escapement in tenths of a degree, so 900 is a
  // quarter turn.
  RunFontCommand(pm::uiresources::CommandIdOfNumber(25428), nullptr);
  EXPECT_EQ(model_.bds_fnt, 1);
  EXPECT_EQ(pages_[0].bds_fnt, 1);
  EXPECT_EQ(pages_[1].bds_fnt, 1) << "every diagram's frame text";
  EXPECT_EQ(fonts_[3].logfont.lfHeight, fonts_[1].logfont.lfHeight);
  EXPECT_EQ(fonts_[3].logfont.lfEscapement, 900);
  EXPECT_EQ(fonts_[3].logfont.lfOrientation, 900);
  EXPECT_EQ(fonts_[1].logfont.lfEscapement, 0) << "the chosen font itself is not turned";
  // Slot 1 has a null id, so copying the whole font over the twin would lose the twin's id unless
  // it is kept aside and put back.
  EXPECT_EQ(fonts_[3].qnid, twinId);
  EXPECT_EQ(g_written.count("bdstpid"), 1u);
  EXPECT_EQ(g_written.count("bdstpid90"), 1u);
  // The made-up address must not stay in the font for the second run and the clean-up.
  fonts_[3].qnid = nullptr;

  // A twin in the chosen font's own slot is not turned.
  g_written.clear();
  // Slot 3 is now both the chosen font and the twin's slot. Turning it would turn the frame's
  // normal text as well, so the twin is neither turned nor written.
  g_dialogAnswer = 3;
  RunFontCommand(pm::uiresources::CommandIdOfNumber(25428), nullptr);
  EXPECT_EQ(g_written.count("bdstpid90"), 0u);
}

// The types do not follow the order of the commands: 25934 is type 2 and 25935 is type 1, so the
// type cannot be worked out by subtracting 25933. 25938 lies past the last item and gives -1.
TEST(ArrowTypes, CommandsTypesChecksAndShownItems) {
  const struct {
    UINT id;
    int type;
  } types[] = {{25933, 0}, {25934, 2}, {25935, 1}, {25936, 3}, {25937, 4}, {25938, -1}};
  for (const auto& t : types)
    EXPECT_EQ(ArrowTypeOfCommand(pm::uiresources::CommandIdOfNumber(t.id)), t.type) << t.id;
  // A type that the methodology does not offer falls back to the first item, 25933: type 3 is
  // checked on 1 but not on 0, type 4 on 2 and 3 but not on 1. An unknown type such as 9 and a
  // methodology of -1 end there as well.
  const struct {
    int type, meth;
    UINT checked;
  } checks[] = {{0, 1, 25933}, {1, 0, 25935}, {2, 2, 25934}, {3, 1, 25936}, {3, 0, 25933},
                {4, 2, 25937}, {4, 3, 25937}, {4, 1, 25933}, {9, 1, 25933}, {3, -1, 25933}};
  for (const auto& c : checks) {
    SCOPED_TRACE(std::to_string(c.type) + " on " + std::to_string(c.meth));
    EXPECT_EQ(NumberOf(CheckedArrowCommand(c.type, c.meth)), c.checked);
  }
  // Starts at -1 and runs to 4, so values outside the 0 to 3 that the diagrams here use are
  // covered too. The plain item stays shown for all of them, so the menu is not left without an
  // arrow type.
  for (int meth = -1; meth <= 4; ++meth) {
    SCOPED_TRACE(meth);
    EXPECT_EQ(ArrowItemShown(pm::uiresources::CommandIdOfNumber(25936), meth), meth == 1)
        << "bidirectional only for DFD";
    EXPECT_EQ(ArrowItemShown(pm::uiresources::CommandIdOfNumber(25937), meth),
              meth == 2 || meth == 3);
    EXPECT_TRUE(ArrowItemShown(pm::uiresources::CommandIdOfNumber(25933), meth));
  }
  EXPECT_EQ(ArrowTypeBitmap(pm::uiresources::CommandIdOfNumber(25934)), 12999u);
  EXPECT_EQ(ArrowTypeString(pm::uiresources::CommandIdOfNumber(25934)),
            pm::uiresources::kStrObjectFlow);
  EXPECT_EQ(ArrowTypeString(pm::uiresources::CommandIdOfNumber(25935)),
            pm::uiresources::kStrRelational);
}

// --- Diagram navigation ---

// Diagram slots: in use, level kind, activity, parent, methodology, copy.
struct SlotSpec {
  // The tables below fill these fields by position, so their order must not change.
  bool inuse;
  int kind, actid, parent, meth, sub;
};
struct Diagrams {
  std::vector<sDiagr> slots;
  sModel model{};
  // The slots point at the model and the model at the slots' storage. A copied or moved object
  // would keep pointers to the old one, so it has to stay where it was built, and the vector must
  // not grow.
  explicit Diagrams(const std::vector<SlotSpec>& specs) : slots(specs.size()) {
    for (std::size_t i = 0; i < specs.size(); ++i) {
      sDiagr& d = slots[i];
      d.inuse = specs[i].inuse ? kDiagInUse : 0;
      d.kind = specs[i].kind;
      d.actid = specs[i].actid;
      d.parent = specs[i].parent;
      d.meth = static_cast<BYTE>(specs[i].meth);
      d.sub = specs[i].sub;
      d.model = &model;
    }
    model.dgrs = slots.data();
    model.dgrslots = static_cast<int>(slots.size());
  }
};

// From slot 1 the search passes the free slot 2 and activity 7 in slot 3 and stops at 4. From 4 it
// passes the context diagram in 5, starts again at 0 and stops at 1. It does not return the
// starting slot itself: without another match the answer is -1.
TEST(Navigation, SiblingKeepsActivityAndLevelClassAndWraps) {
  Diagrams m({{true, 0, 0, 0, 0, 0},    // 0 context
              {true, 1, 5, 0, 0, 0},    // 1 child of activity 5
              {false, 1, 5, 0, 0, 0},   // 2 free
              {true, 1, 7, 0, 0, 0},    // 3 child of activity 7
              {true, 1, 5, 0, 0, 0},    // 4 child of activity 5
              {true, 0, 5, 5, 0, 0}});  // 5 a context diagram of activity 5
  EXPECT_EQ(FindSiblingDiagram(&m.model, 1), 4);
  EXPECT_EQ(FindSiblingDiagram(&m.model, 4), 1) << "wraps to the first before it";
  EXPECT_EQ(FindSiblingDiagram(&m.model, 3), -1) << "the only child of its activity";
  EXPECT_EQ(FindSiblingDiagram(&m.model, 5), -1) << "a context diagram is no sibling of children";
  // Slot 9 is beyond the six slots; it is answered with -1 instead of being read.
  EXPECT_EQ(FindSiblingDiagram(&m.model, 9), -1);
}

TEST(Navigation, ParentFallsBackToTheContextAndAContextStaysOnItself) {
  Diagrams m({{false, 0, 0, 0, 0, 0},   // 0 free
              {true, 0, 0, 1, 0, 0},    // 1 context, its own parent
              {true, 1, 4, 0, 0, 0},    // 2 parent slot 0 is free
              {true, 1, 6, 1, 0, 0}});  // 3 parent 1
  int activity = 0;
  // Diagram 2 names slot 0 as its parent, but that slot is free, so the context diagram in slot 1
  // is taken.
  EXPECT_EQ(ParentDiagramTarget(&m.model, 2, &activity), 1) << "the context diagram instead";
  // The activity handed back is that of the diagram being left, not of the parent, so the caller
  // knows which box it came from.
  EXPECT_EQ(activity, 4);
  EXPECT_EQ(ParentDiagramTarget(&m.model, 3, &activity), 1);
  EXPECT_EQ(activity, 6);
  // The activity is optional: a caller that does not need it passes null.
  EXPECT_EQ(ParentDiagramTarget(&m.model, 1, nullptr), 1);
}

TEST(Navigation, ChildStepCountsSelectedBoxesAndALoneBoxCounts) {
  sDab dabs[4]{};
  sPage page{};
  page.dabs = dabs;
  page.dabslots = 4;
  // A state of 8 is a selected box, 1 one that is in use but not selected. A single box counts
  // although it is not selected. In the last case the two 8s lie beyond the first two slots that
  // ndabs 2 stands for and are not counted.
  const struct {
    const char* name;
    int ndabs;
    std::vector<BYTE> states;
    int count, last;
  } cases[] = {{"two selected", 3, {8, 1, 8}, 2, 2},
               {"one selected", 3, {1, 8, 1}, 1, 1},
               {"none selected", 3, {1, 1, 1}, 0, -1},
               {"a lone box", 1, {1}, 1, 0},
               {"other boxes do not count", 2, {1, 1, 8, 8}, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    page.ndabs = c.ndabs;
    for (int i = 0; i < 4; ++i) {
      // The four boxes are shared by the cases, so slots without a listed state are emptied;
      // otherwise a selection from an earlier case would remain.
      dabs[i].inuse = i < static_cast<int>(c.states.size()) ? c.states[i] : 0;
    }
    // A value the function does not give, so the expected -1 shows that it writes the result even
    // when nothing is selected.
    int last = 99;
    EXPECT_EQ(SelectedBoxForChild(&page, &last), c.count);
    EXPECT_EQ(last, c.last);
  }
}

TEST(Navigation, NewDiagramSourcesByKindAcrossUnusedSlots) {
  // Methodologies 0 and 1 are sources for the first kind of new diagram, 2 and 3 for the second. A
  // slot counts only if it is in use, is not a copy and is of kind 0 or 1, which is why the last
  // case finds neither.
  const struct {
    const char* name;
    std::vector<SlotSpec> slots;
    bool feo, scenario;
  } cases[] = {
      {"IDEF3 and swim lanes only", {{true, 0, 0, 0, 2, 0}, {true, 1, 1, 0, 3, 0}}, false, true},
      {"IDEF0 only", {{true, 0, 0, 0, 0, 0}}, true, false},
      {"later slots after deleted ones",
       {{false, 0, 0, 0, 0, 0}, {false, 0, 0, 0, 0, 0}, {true, 1, 1, 0, 1, 0}},
       true,
       false},
      {"copies and node trees are no sources",
       {{true, 1, 1, 0, 0, 1}, {true, 2, 1, 0, 2, 0}},
       false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Diagrams m(c.slots);
    // In the case with deleted slots the only diagram is in slot 2, so a walk that stopped after
    // ndgrs slots would miss it.
    m.model.ndgrs = 1;  // fewer in use than slots: every slot is still looked at
    EXPECT_EQ(HasNewDiagramSource(&m.model, 0), c.feo);
    EXPECT_EQ(HasNewDiagramSource(&m.model, 1), c.scenario);
  }
}

// A context menu as a list of (command, text).
class ListMenu : public ContextMenuEdit {
 public:
  explicit ListMenu(std::vector<std::pair<UINT, std::string>> items) : items(std::move(items)) {}
  // Gives the position of the first match, or -1 when the command is not in the list.
  int Find(pm::uiresources::CommandId id) const override {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].first == NumberOf(id)) return static_cast<int>(i);
    }
    return -1;
  }
  // The position of the item of a number, as the test's lists give them.
  int Find(UINT number) const { return Find(pm::uiresources::CommandIdOfNumber(number)); }
  void Delete(pm::uiresources::CommandId id) override {
    // Deleting a command that is not there does nothing, so an item can be removed without asking
    // for it first.
    if (const int i = Find(id); i >= 0) items.erase(items.begin() + i);
  }
  void InsertAt(int position, pm::uiresources::CommandId id, const std::string& text) override {
    // The position has to lie between 0 and the number of items; at the upper end the item is
    // added last.
    items.insert(items.begin() + position, {NumberOf(id), text});
  }
  void Append(pm::uiresources::CommandId id, const std::string& text) override {
    items.emplace_back(NumberOf(id), text);
  }
  std::vector<UINT> Ids() const {
    std::vector<UINT> ids;
    for (const auto& i : items) ids.push_back(i.first);
    return ids;
  }
  std::vector<std::pair<UINT, std::string>> items;
};

// The item and its anchor are parameters because the menus use different pairs: the activity menu
// has 25388 after 25387, the arrow menu 25404 after 25553.
ContextMenuSituation Situation(int kind, bool display, bool merge, UINT uow, UINT anchor,
                               bool mergeMenu) {
  ContextMenuSituation s;
  s.kind = kind;
  s.displayUow = display;
  s.mergeFlag = merge;
  s.uowItem = pm::uiresources::CommandIdOfNumber(uow);
  s.uowAnchor = pm::uiresources::CommandIdOfNumber(anchor);
  s.hasMergeItem = mergeMenu;
  s.uowText = "UO&W...";
  s.mergeText = "Clear Merge/O&verwrite Flag";
  return s;
}

TEST(ContextMenus, UowItemGoesOnDfdAndComesBackDirectlyAfterItsAnchor) {
  ListMenu activity({{25380, "&Name..."},
                     {25387, "&UDP..."},
                     {25390, "&Box Style..."},
                     {25392, "Stat&us..."},
                     {25388, "UO&W..."},
                     {25520, "&Split Model..."}});
  ASSERT_TRUE(AdjustContextMenu(activity, Situation(1, false, false, 25388, 25387, true)));
  EXPECT_EQ(activity.Find(25388), -1) << "DFD with DisplayUOWProp off";
  // The item first stood at index 4, after 25392. It comes back at index 2, directly after its
  // anchor, so the place follows from the anchor and not from where it was.
  ASSERT_TRUE(AdjustContextMenu(activity, Situation(2, false, false, 25388, 25387, true)));
  EXPECT_EQ(activity.Ids(), (std::vector<UINT>{25380, 25387, 25388, 25390, 25392, 25520}));
  EXPECT_EQ(activity.items[2].second, "UO&W...");
  ASSERT_TRUE(AdjustContextMenu(activity, Situation(0, true, false, 25388, 25387, true)));
  EXPECT_EQ(activity.Ids().size(), 6u) << "present and wanted: not added twice";

  ListMenu arrow({{25403, "&UDP..."}, {25553, "Arrow &Data..."}, {25406, "Stat&us..."}});
  ASSERT_TRUE(AdjustContextMenu(arrow, Situation(3, false, false, 25404, 25553, false)));
  // This list never had 25404: a wanted item that is missing is added, not only one that was
  // removed earlier.
  EXPECT_EQ(arrow.Ids(), (std::vector<UINT>{25403, 25553, 25404, 25406}));

  ListMenu noAnchor({{25380, "&Name..."}});
  // The item is wanted but has no place, so the call reports failure, which the caller has to
  // check before showing the menu.
  EXPECT_FALSE(AdjustContextMenu(noAnchor, Situation(2, false, false, 25388, 25387, false)))
      << "without its anchor nothing is shown";
}

TEST(ContextMenus, MergeFlagItemOnlyWhileTheFlagIsSetAndNeverTwice) {
  ListMenu menu({{25387, "&UDP..."}, {25388, "UO&W..."}, {25521, "&Merge Model..."}});
  ASSERT_TRUE(AdjustContextMenu(menu, Situation(2, false, true, 25388, 25387, true)));
  // The same call again on the same menu: the item is already there, so the second run must leave
  // the list as it is.
  ASSERT_TRUE(AdjustContextMenu(menu, Situation(2, false, true, 25388, 25387, true)));
  EXPECT_EQ(menu.Ids(), (std::vector<UINT>{25387, 25388, 25521, 25522}));
  EXPECT_EQ(menu.items.back().second, "Clear Merge/O&verwrite Flag");
  ASSERT_TRUE(AdjustContextMenu(menu, Situation(2, false, false, 25388, 25387, true)));
  EXPECT_EQ(menu.Find(25522), -1);
  ListMenu external({{25387, "&UDP..."}, {25388, "UO&W..."}});
  // The flag is set here too. What keeps the item out is hasMergeItem being false, so both
  // conditions are needed.
  ASSERT_TRUE(AdjustContextMenu(external, Situation(2, false, true, 25388, 25387, false)));
  EXPECT_EQ(external.Find(25522), -1) << "only the activity and call arrow menus have it";
}

}  // namespace
