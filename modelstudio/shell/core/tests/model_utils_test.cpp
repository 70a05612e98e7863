// Saving and closing whole models: a failed write keeps the model bound and
// unsaved, and a close counts only when the model really left the open list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modelstudio/shell/core/autosave.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/dgr_explorer_rules.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_events.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/startup.h"

namespace {

// The two recording hosts below take their answers from these globals and leave their traces in
// them. ModelUtilsTest's constructor resets all five, so no test sees what an earlier one left.
std::vector<std::string> g_recent;
int g_detached = 0;
int g_saveAsAnswer = 0;
int g_closeAnswer = 0;
bool g_closeUnlinks = false;

// The Save As dialog answers g_saveAsAnswer; the recent files are recorded.
std::string g_nameInDialog;
struct RecordingDialogs : pm::shell::NoModelFileDialogs {
  // Copies the name at the moment the dialog runs. The save may change it again before it returns,
  // so a check afterwards could not tell what the dialog saw. A null name is recorded as an empty
  // string.
  int saveAsDialog(sModel* m) override {
    g_nameInDialog = m->name != nullptr ? m->name : "";
    return g_saveAsAnswer;
  }
  void addRecentFile(const char* p) override { g_recent.emplace_back(p); }
};
// The repository detaches by dropping the binding and answers the close
// with g_closeAnswer (the model leaves the list when g_closeUnlinks).
constexpr const char* kStoredName = "Quillon://Rep/Sales/Orders?lid=0A&pid=0B&ver=3";
struct RecordingRepository : pm::shell::NoModelRepository {
  // Hands out a new heap copy each time, so that the text can become the model's name and be
  // released with farzfree like any other.
  char* repositoryModelName(sModel*) override { return pm::procdata::DupText(kStoredName); }
  // Only drops the pointers and frees nothing, because both point at the fixture's binding_ member
  // and not at heap memory.
  void detachFromRepository(sModel* m) override {
    ++g_detached;
    m->qnid = nullptr;
    m->qndata = nullptr;
  }
  // Unlinks the model only when it is the head of the open list, and never frees it, so the
  // fixture still owns model_ after a close that succeeded.
  int closeInRepository(sModel* m) override {
    if (g_closeUnlinks && gp_modelhead == m) gp_modelhead = m->next;
    return g_closeAnswer;
  }
};

// Holds one stored model that is not in the open list; a test that needs it there links it itself.
// The hosts and the message box are members, so they outlive the destructor's body, which resets
// the code that points to them.
class ModelUtilsTest : public ::testing::Test {
 protected:
  ModelUtilsTest() {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    // The resets come before the two Set calls further down, since ResetModelUtils puts the
    // default hosts back and would undo them.
    pm::shell::ResetModelUtils();
    pm::shell::ResetAutosave();
    g_recent.clear();
    g_detached = 0;
    g_saveAsAnswer = 0;
    g_closeAnswer = 0;
    g_closeUnlinks = false;
    pm::shell::SetModelFileDialogHost(&dialogs_);
    pm::shell::SetModelRepositoryHost(&repository_);
    model_ = new_bare_model(1);
    // A stored model: its repository binding and its repository block.
    model_->qnid = &binding_;
    // Tests compare only the address of binding_. It is no heap block, so the destructor has to
    // clear qndata before free_model runs.
    model_->qndata = &binding_;
  }
  ~ModelUtilsTest() override {
    // Takes the model off the list before it is freed, so that gp_modelhead does not keep pointing
    // at released memory.
    if (gp_modelhead == model_) gp_modelhead = model_->next;
    if (model_) model_->qndata = nullptr;  // the block is the test's own
    if (model_) free_model(model_);
    pm::shell::ResetModelUtils();
    pm::procdata::ResetProcData();
  }
  // Releases the old path first and stores a heap copy, as the model owns its file name and path
  // may be a temporary.
  void SetFile(const std::string& path) {
    farzfree(model_->filename);
    model_->filename = pm::procdata::DupText(path.c_str());
  }

  RecordingDialogs dialogs_;
  RecordingRepository repository_;
  sModel* model_ = nullptr;
  int binding_ = 0;
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
};

TEST_F(ModelUtilsTest, FailedWriteKeepsBindingSkipsRecentListAndAnswersZero) {
  SetFile((pm::test::TempDir() / "missing-folder" / "m.xv1").string());
  // Answers the error box of the writer, which cannot create a file in a folder that does not
  // exist. The call count at the end shows that this box came up exactly once.
  boxes_->Answer(IDOK);
  EXPECT_EQ(pm::shell::save_model(model_, 0), 0);
  EXPECT_EQ(model_->qnid, &binding_) << "the repository binding stays";
  EXPECT_EQ(g_detached, 0);
  EXPECT_TRUE(g_recent.empty());
  EXPECT_EQ(boxes_->Calls().size(), 1u) << "the writer reports the failure";
}

TEST_F(ModelUtilsTest, SuccessfulWriteAddsRecentFileAndDetaches) {
  const std::string path = (pm::test::TempDir() / "m.xv1").string();
  SetFile(path);
  // The counterpart of the failed write: the result is 1, the repository is detached exactly once
  // and the recent list gets the path just as it was set.
  EXPECT_EQ(pm::shell::save_model(model_, 0), 1);
  EXPECT_EQ(g_detached, 1);
  ASSERT_EQ(g_recent.size(), 1u);
  EXPECT_EQ(g_recent[0], path);
}

TEST_F(ModelUtilsTest, CancelledSaveAsAnswersZeroAndLeavesNoPageMarked) {
  // No file name: the Save As dialog always runs, even without the flag.
  for (int saveAs : {0, 1}) {
    SCOPED_TRACE(saveAs);
    g_saveAsAnswer = 0;
    EXPECT_EQ(pm::shell::save_model(model_, saveAs), 0);
    // The mark is one bit of inuse, which has other uses too, so it is masked out instead of
    // comparing the whole field.
    for (int i = 0; i < model_->ndgrs; ++i) EXPECT_EQ(model_->dgrs[i].inuse & kDiagCurrent, 0);
    EXPECT_EQ(g_detached, 0);
  }
}

// The file of a stored model carries the repository's name for it; a save
// that wrote nothing (Save As cancelled, a failed write) leaves the model
// its own name.
TEST_F(ModelUtilsTest, AStoredModelKeepsItsNameUnlessTheFileIsWritten) {
  // An empty file stands for a model without a file name. In that case the dialog runs whatever
  // saveAs says, and its answer 0 means cancelled.
  struct Case {
    const char* what;
    std::string file;
    int saveAs, dialogAnswer, result;
    const char* name;
  } cases[] = {
      {"Save As cancelled", "", 1, 0, 0, "Orders"},
      {"no file name, Save As cancelled", "", 0, 0, 0, "Orders"},
      {"failed write", (pm::test::TempDir() / "missing-folder" / "m.xv1").string(), 0, 0, 0,
       "Orders"},
      {"written", (pm::test::TempDir() / "m.xv1").string(), 0, 0, 1, kStoredName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round builds the whole starting state again, because a save that succeeds detaches the
    // model and leaves it with the stored name.
    model_->qnid = &binding_;
    model_->qndata = &binding_;
    farzfree(model_->name);
    model_->name = pm::procdata::DupText("Orders");
    farzfree(model_->filename);
    model_->filename = c.file.empty() ? nullptr : pm::procdata::DupText(c.file.c_str());
    g_saveAsAnswer = c.dialogAnswer;
    g_nameInDialog.clear();
    // Queued in every round for the error box of the failed write. This test does not check
    // whether the answer was used.
    boxes_->Answer(IDOK);
    EXPECT_EQ(pm::shell::save_model(model_, c.saveAs), c.result);
    // For a cancelled Save As the name goes from "Orders" to kStoredName while the dialog is open
    // and back to "Orders" afterwards. Only the written case keeps kStoredName.
    EXPECT_STREQ(model_->name, c.name);
    if (c.file.empty()) {
      EXPECT_EQ(g_nameInDialog, kStoredName) << "the dialog writes that name";
    }
  }
}

TEST_F(ModelUtilsTest, CloseSucceedsOnlyWhenTheModelLeftTheOpenList) {
  // The result depends on membership in the open list, so the model has to be linked before the
  // first case.
  model_->next = gp_modelhead;
  gp_modelhead = model_;
  const struct {
    const char* name;
    int answer;
    bool unlinks;
    BOOL want;
  } cases[] = {
      {"cancelled", 2, false, FALSE},
      {"save failed, model still open", 0, false, FALSE},
      {"answered 1 but still open", 1, false, FALSE},
      {"closed", 0, true, TRUE},
  };
  // The repository's own answer does not decide: 1 with the model still listed gives FALSE, while
  // 0 with the model gone gives TRUE. The case that unlinks must stay last, since nothing links
  // the model again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_closeAnswer = c.answer;
    g_closeUnlinks = c.unlinks;
    EXPECT_EQ(pm::shell::close_model_checked(model_), c.want);
  }
  // No model at all counts as closed.
  EXPECT_EQ(pm::shell::close_model_checked(nullptr), TRUE);
}

// Without the repository integration a model closes as a file model: a
// changed one is offered for saving, and only a save that reached the disk
// (or a No) lets it go.
TEST_F(ModelUtilsTest, FileModelClosesAfterItsSaveQuestion) {
  ASSERT_EQ(NGInit1(), 1);  // the message texts
  const std::string good = (pm::test::TempDir() / "close.xv1").string();
  const std::string bad = (pm::test::TempDir() / "missing-folder" / "close.xv1").string();
  // Each row gives the answers in the order the boxes appear. The question is 10339 when the model
  // has a file and 10340 when it has none; 0 means that no box may appear.
  const struct {
    const char* name;
    bool changed;
    std::string file;
    std::vector<int> answers;  // the question, then the writer's error box
    BOOL closed;
    UINT question;  // 0: none asked
  } cases[] = {
      {"unchanged closes without a question", false, good, {}, TRUE, 0},
      {"No discards the changes", true, good, {IDNO}, TRUE, 10339},
      {"Cancel keeps it open", true, good, {IDCANCEL}, FALSE, 10339},
      {"Yes saves, then closes", true, good, {IDYES}, TRUE, 10339},
      {"a failed save keeps it open", true, bad, {IDYES, IDOK}, FALSE, 10339},
      {"without a file Yes needs Save As", true, "", {IDYES}, FALSE, 10340},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A null host takes the fixture's repository away, so the close follows the path for file
    // models. The dialog host stays and answers 0, which cancels Save As in the last case.
    pm::shell::SetModelRepositoryHost(nullptr);
    g_saveAsAnswer = 0;
    sModel* m = new_bare_model(1);
    if (!c.file.empty()) m->filename = pm::procdata::DupText(c.file.c_str());
    if (c.changed) m->mflags |= kModelChanged;
    // Each round uses its own model, since a close that succeeds takes it away. It has to be
    // linked by hand to count as open.
    m->next = gp_modelhead;
    gp_modelhead = m;
    // Removes what an earlier round may have written, so that the file's existence at the end
    // proves this round's save.
    std::filesystem::remove(good);
    // A message box service of its own per round, so that the recorded calls and the pending
    // answers belong to this case alone.
    pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
    for (int a : c.answers) boxes->Answer(a);
    // Copied before the close, because m must not be read any more once it has closed.
    const std::string name = m->name ? m->name : "";
    EXPECT_EQ(pm::shell::close_model_checked(m), c.closed);
    EXPECT_EQ(pm::shell::IsModelOpen(m), !c.closed);
    // No answer may be left over, which proves that every expected box came up. For the failed
    // save that means both the question and the writer's error box.
    EXPECT_EQ(boxes->Pending(), 0u);
    if (c.question) {
      ASSERT_FALSE(boxes->Calls().empty());
      // The question is the first box; an error box can only follow it. The expected text holds at
      // most the first 120 characters of the path, so a longer temporary path still matches.
      const std::string text = boxes->Calls().front().text;
      // The model's name first, then its file, each whole.
      const std::string want =
          c.question == 10339
              ? "Save model:  " + name + "\n\n   to file:  " + c.file.substr(0, 120) + "?"
              : "Save model:  " + name + "\n\n   to a new file?";
      EXPECT_EQ(text, want);
    } else {
      EXPECT_TRUE(boxes->Calls().empty());
    }
    if (std::string(c.name) == "Yes saves, then closes") {
      EXPECT_TRUE(std::filesystem::exists(good));
    }
    if (!c.closed) {
      // Walks the links themselves and not the models, so that the head and a later entry are
      // taken out in the same way. Only a model that stayed open is unlinked and freed here.
      for (sModel** link = &gp_modelhead; *link; link = &(*link)->next) {
        if (*link == m) {
          *link = m->next;
          break;
        }
      }
      // All cases that stay open started with changes, so the flag must still be set. It is read
      // before free_model releases the model.
      EXPECT_TRUE(m->mflags & kModelChanged) << "nothing was saved";
      free_model(m);
    }
  }
}

}  // namespace

// Closing, renaming, selecting and naming on a small model: a context
// diagram (page 0), the decomposition of activity 1 (page 1) and a node
// tree (page 2).
namespace {

// One log for all the hosts, the observer, the draw hook and the test windows. Comparing it as a
// whole checks the order of calls across these interfaces as well as the calls themselves.
struct Recorder {
  std::vector<std::string> calls;
  void Add(const std::string& s) { calls.push_back(s); }
};
// Points at the running fixture's log. It is set before any host is installed and cleared at the
// very end of the destructor, since each recorder writes through it without a null check.
Recorder* g_rec = nullptr;
bool g_explorer = true;

// The explorer trees' part of the model's reports: a renamed activity's
// item shows the name, a renamed diagram's item its label, without line
// breaks (only with an explorer).
class RecordingActivityTree : public pm::procdata::ModelObserver {
 public:
  // Logs renames only and ignores other changes. An activity gives its name, a diagram the label
  // it would show, so "Make\r\nParts" is logged as "Make Parts". The stripped copy is on the heap
  // and is freed here.
  void OnModelEvent(const pm::procdata::ModelEvent& e) override {
    if (!g_explorer || e.change != pm::procdata::ModelChange::kRenamed) return;
    const bool activity = e.kind == pm::procdata::ModelObjectKind::kActivity;
    char* text =
        CopyStringStripCRs(activity ? e.model->acts[e.id].name
                                    : pm::shell::DiagramLabel(e.model, e.id, false).c_str());
    g_rec->Add((activity ? "activity item " : "diagram item ") + std::to_string(e.id) + " " + text);
    farzfree(text);
  }
};

// The model explorer's host: present while g_explorer says so.
class RecordingExplorer : public pm::shell::ModelExplorerHost {
 public:
  bool explorerExists() override { return g_explorer; }
  void suspendUpdates() override { g_rec->Add("suspend"); }
  void resumeUpdates() override { g_rec->Add("resume"); }
  void selectDiagram(sModel*, int page) override { g_rec->Add("select " + std::to_string(page)); }
  void renameModelItems(sModel*) override { g_rec->Add("model items"); }
};

// The repository, the main frame, the box drawing, the text wrapping and
// the arrow editing as far as closing, renaming and selecting reach them.
class RecordingRepositoryRelease : public pm::shell::NoModelRepository {
 public:
  // The flag is the second argument of close_model: a close with 3 is logged as "release 3".
  void releaseRepository(sModel*, int flag) override {
    g_rec->Add("release " + std::to_string(flag));
  }
};
// One object serves four interfaces, so their calls land in the same log in the order they were
// made. The two overrides with empty bodies keep calls out of the log that the tests do not
// compare.
class RecordingWindows : public pm::shell::MainWindowHost,
                         public pm::shell::BoxDisplayHost,
                         public pm::shell::NoBoxTextWrap,
                         public pm::shell::ArrowEditingHost {
 public:
  void invalidateWindow(HWND, bool) override {}
  void updateToolbars(int meth) override { g_rec->Add("toolbars " + std::to_string(meth)); }
  void repaintMainWindow() override { g_rec->Add("repaint"); }
  void unhiliteSelection(HWND) override { g_rec->Add("unhilite"); }
  // The call carries no box, so the global g_editidx is logged. This also shows that the caller
  // set it before making the call.
  void selectEditBox(HWND) override { g_rec->Add("select box " + std::to_string(g_editidx)); }
  void invalidDab(sModel*, HWND, int box) override { g_rec->Add("invalid " + std::to_string(box)); }
  // Logs the width it was given and appends a line break, so that wrapped text differs from its
  // input. "A B" comes back as "A B\r\n" with length 5, in a heap copy that the receiver frees.
  char* wrapTextCr(HFONT, const RECT* r, const char* text, int* length) override {
    g_rec->Add("wrap " + std::to_string(r->right - r->left) + " " + text);
    const std::string wrapped = std::string(text) + "\r\n";
    *length = static_cast<int>(wrapped.size());
    return pm::procdata::DupText(wrapped.c_str());
  }
  void fitDabToText(HWND, int box) override { g_rec->Add("fit " + std::to_string(box)); }
  void spreadDabSide(HWND, int box, int side) override {
    g_rec->Add("spread " + std::to_string(box) + " " + std::to_string(side));
  }
  void recheckCutPasteState() override {}
};

// Three pages with a workspace each, linked as the only open model. Tests name pages and
// activities by index, so the order in which the constructor creates them matters.
class ModelWindowTest : public ::testing::Test {
 protected:
  ModelWindowTest() {
    pm::procdata::ResetProcData();
    pm::procdata::ResetHooks();
    pm::procdata::InstallHeapHooks();
    pm::shell::ResetModelUtils();
    pm::shell::ResetAutosave();
    EXPECT_EQ(NGInit1(), 1);
    // Comes before the observer and the hosts are installed, because they log through it. The
    // hosts in turn are set after ResetModelUtils, which would replace them.
    g_rec = &rec_;
    pm::procdata::AddModelObserver(&tree_);
    g_explorer = true;
    pm::shell::SetModelRepositoryHost(&repository_);
    pm::shell::SetModelExplorerHost(&explorer_);
    pm::shell::SetMainWindowHost(&windows_host_);
    pm::shell::SetBoxDisplayHost(&windows_host_);
    pm::shell::SetBoxTextWrapHost(&windows_host_);
    pm::shell::SetArrowEditingHost(&windows_host_);
    // Captures nothing and reaches the log through g_rec. It writes the mode and the point it was
    // given.
    draw_obj = [](HWND, LONG, LONG, int mode, LONG x, LONG y) {
      g_rec->Add("draw " + std::to_string(mode) + " " + std::to_string(x) + "," +
                 std::to_string(y));
    };

    model_ = new_bare_model(1);
    // Makes records 0, 1 and 2. Record 2 stays without a name; it is the one whose box is drawn
    // and selected.
    for (int i = 0; i < 3; ++i) new_activ(model_);
    Name(0, "Root");
    Name(1, "Make\r\nParts");
    new_base_diag(model_, kDiagContext, 0, kMethIdef0);
    new_base_diag(model_, kDiagDecomposition, 0, kMethIdef0);
    new_base_diag(model_, kDiagNodeTree, 0, kMethIdef0);
    model_->dgrs[0].actid = 0;
    model_->dgrs[1].actid = 1;
    model_->dgrs[2].actid = -1;
    // Activity 2's box on page 1.
    sDab& box = model_->dgrs[1].page->dabs[0];
    box.inuse = 1;
    box.actid = 2;
    box.fnt = -1;
    // The box is 200 wide and its centre is at 200,100. These numbers come back in the expected
    // "wrap 200" and "draw 1 200,100" entries.
    box.rect[0] = 100, box.rect[1] = 50, box.rect[2] = 300, box.rect[3] = 150;
    for (int i = 0; i < 3; ++i) {
      // The model owns its workspaces (free_model frees them).
      ww_[i] = static_cast<_sCww*>(farzmalloc(sizeof(_sCww)));
      *ww_[i] = _sCww{};
      ww_[i]->model = model_;
      // Taken after the last new_base_diag call, so the workspaces hold the final diagram table
      // and pages.
      ww_[i]->dgrs = model_->dgrs;
      ww_[i]->dgrid = i;
      ww_[i]->page = model_->dgrs[i].page;
      model_->dgrs[i].ww = ww_[i];
    }
    model_->next = gp_modelhead;
    gp_modelhead = model_;
    gp_cm = model_;
  }
  ~ModelWindowTest() override {
    // The current pointers go first, since free_model releases the workspaces they may point at.
    // The loop then frees whatever is still listed, so a test that closed model_ needs nothing
    // special here.
    g_cww = gp_cww = nullptr;
    gp_cm = nullptr;
    while (gp_modelhead) {
      sModel* m = gp_modelhead;
      gp_modelhead = m->next;
      free_model(m);
    }
    for (HWND w : windows_) pm::platform::UnregisterWindow(w);
    pm::shell::ResetModelUtils();
    pm::shell::SetBoxTextWrapHost(nullptr);
    pm::procdata::ResetHooks();
    pm::procdata::ResetProcData();
    g_rec = nullptr;
  }
  void Name(int act, const char* name) {
    farzfree(model_->acts[act].name);
    model_->acts[act].name = pm::procdata::DupText(name);
  }
  // A window that records what it is sent.
  HWND Window(const std::string& tag) {
    // The tag is captured by value because messages arrive after this method has returned. Three
    // messages are logged and others are swallowed with 0; the destructor unregisters the window.
    HWND w = pm::platform::RegisterWindow([tag](HWND, UINT msg, WPARAM wp, LPARAM) -> LRESULT {
      if (msg == WM_USER + 4) g_rec->Add(tag + " end " + std::to_string(wp));
      if (msg == WM_CLOSE) g_rec->Add(tag + " close");
      if (msg == WM_COMMAND) g_rec->Add(tag + " command " + std::to_string(LOWORD(wp)));
      return 0;
    });
    windows_.push_back(w);
    return w;
  }
  // A null result becomes "(null)", since a std::string cannot be built from a null pointer. The
  // text belongs to the caller and is freed after copying.
  std::string Display(int page, int pipes) {
    char* text = pm::shell::get_diagram_display_name(model_, page, pipes);
    std::string s = text ? text : "(null)";
    farzfree(text);
    return s;
  }

  Recorder rec_;
  RecordingActivityTree tree_;  // unregisters itself with the fixture
  RecordingExplorer explorer_;  // ResetModelUtils puts the default hosts back
  RecordingRepositoryRelease repository_;
  RecordingWindows windows_host_;
  sModel* model_ = nullptr;
  _sCww* ww_[3]{};
  std::vector<HWND> windows_;
};

// A title counts for node trees, for diagrams with sub set, and for an IDEF3 context without an
// activity. Otherwise the activity's name wins, so "Own" gives way to "Make|Parts". With neither,
// the page index makes "Untitled 2".
TEST_F(ModelWindowTest, DisplayNameTakesTitleOnlyWhereTheDiagramOwnsIt) {
  const struct {
    const char* name;
    int page, kind, sub, meth, actid;
    const char* title;
    int pipes;
    const char* want;
  } cases[] = {
      {"decomposition: activity, pipes", 1, kDiagDecomposition, 0, 0, 1, "Own", 1, "Make|Parts"},
      {"decomposition: activity, no breaks", 1, kDiagDecomposition, 0, 0, 1, nullptr, 0,
       "Make Parts"},
      {"node tree: own title", 2, kDiagNodeTree, 0, 0, -1, "Tree", 0, "Tree"},
      {"FEO: own title", 1, kDiagDecomposition, 1, 0, 1, "FEO 1", 0, "FEO 1"},
      {"IDEF3 context without activity", 0, kDiagContext, 0, kMethIdef3, -1, "Flow", 0, "Flow"},
      {"IDEF3 context of an activity", 0, kDiagContext, 0, kMethIdef3, 0, "Flow", 0, "Root"},
      {"nothing to show", 2, kDiagNodeTree, 0, 0, -1, nullptr, 0, "Untitled 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes each field that the choice depends on, so that a row does not rest on what an earlier
    // row left in the same page.
    sDiagr& d = model_->dgrs[c.page];
    d.kind = c.kind;
    d.sub = c.sub;
    d.meth = static_cast<BYTE>(c.meth);
    d.actid = c.actid;
    farzfree(d.title);
    d.title = pm::procdata::DupText(c.title);
    EXPECT_EQ(Display(c.page, c.pipes), c.want);
  }
  EXPECT_EQ(Display(7, 0), "Untitled 7") << "a page the model does not have";
}

TEST_F(ModelWindowTest, TitleByNegativePageIdAndOnlyTitledItemsFollowInTheExplorer) {
  char* title = pm::procdata::DupText("Org\r\nchart");
  // The model keeps the very pointer it is given and the call returns it, so the test must not
  // free title afterwards.
  EXPECT_EQ(pm::shell::set_diagram_title(-12, title), title);
  EXPECT_EQ(model_->dgrs[2].title, title) << "-12 stands for page 2";
  EXPECT_EQ(rec_.calls, std::vector<std::string>{"diagram item 2 Org chart"});
  rec_.calls.clear();
  // An ordinary decomposition keeps its item's text: the activity names it.
  char* other = pm::procdata::DupText("Ignored");
  // The item is still reported, but its text comes from activity 1 and not from the new title.
  pm::shell::set_diagram_title(1, other);
  EXPECT_EQ(rec_.calls, std::vector<std::string>{"diagram item 1 Make Parts"});
  // The same text object again frees nothing (the sanitizer would see it).
  EXPECT_EQ(pm::shell::set_diagram_title(1, other), other);
  EXPECT_EQ(pm::shell::set_diagram_title(1, nullptr), nullptr);
}

TEST_F(ModelWindowTest, RenamedActivityRenamesItsDiagramItemAndResetsItsTitle) {
  farzfree(model_->dgrs[1].title);
  model_->dgrs[1].title = pm::procdata::DupText("Old");
  char* name = pm::procdata::DupText("Build\r\nParts");
  // The model takes over name. The old title is dropped, and the diagram's item is reported before
  // the activity's.
  EXPECT_EQ(pm::shell::set_activity_name(1, name), name);
  EXPECT_EQ(model_->dgrs[1].title, nullptr) << "the decomposition shows the activity again";
  EXPECT_EQ(rec_.calls, (std::vector<std::string>{"diagram item 1 Build Parts",
                                                  "activity item 1 Build Parts"}));
  rec_.calls.clear();
  // Releasing the old name before storing the new one would destroy the text here, since both are
  // the same pointer. Reading the name afterwards checks that it survived.
  EXPECT_EQ(pm::shell::set_activity_name(1, name), name) << "the very same text: kept";
  EXPECT_STREQ(model_->acts[1].name, "Build\r\nParts");
  // The context diagram's activity: its diagram item follows.
  rec_.calls.clear();
  pm::shell::set_activity_name(0, pm::procdata::DupText("Top"));
  EXPECT_EQ(rec_.calls, (std::vector<std::string>{"diagram item 0 Top", "activity item 0 Top"}));
  // An index outside the activity table gives null instead of a name.
  EXPECT_EQ(pm::shell::set_activity_name(99, pm::procdata::DupText("x")), nullptr);
}

TEST_F(ModelWindowTest, SelectingAnActivityDrawsAndSelectsItsBox) {
  // Page 1 holds the box of activity 2 in slot 0, so that slot is the index expected in g_selidx
  // and g_editidx. Both draw calls get the box's centre.
  g_cww = ww_[1];
  pm::shell::select_activity_box(nullptr, 2);
  EXPECT_EQ(rec_.calls, (std::vector<std::string>{"draw 1 200,100", "unhilite", "select box 0",
                                                  "draw 8 200,100"}));
  EXPECT_EQ(g_seltyp, 0);
  EXPECT_EQ(g_selidx, 0);
  EXPECT_EQ(g_editidx, 0);
  EXPECT_EQ(g_substate, 0);
  rec_.calls.clear();
  // Activity 1 is the one page 1 decomposes, so it has no box there. Nothing is drawn, and
  // g_editidx goes to -1 so that the earlier box is no longer the edited one.
  pm::shell::select_activity_box(nullptr, 1);  // no box of activity 1 here
  EXPECT_TRUE(rec_.calls.empty());
  EXPECT_EQ(g_editidx, -1);
  EXPECT_EQ(g_substate, 0);
}

TEST_F(ModelWindowTest, BoxNameWrapsOnlyWithFittingOneAndRefitsOnlyWithTwo) {
  // Page 0 is current while the calls work on page 1. They have to switch the workspace for the
  // host calls and restore it, which the later g_cww checks confirm.
  g_cww = ww_[0];
  model_->acttextinbox = 0;
  char* name = pm::procdata::DupText("A\r\nB");
  // With fitting 0 the same pointer comes back with its line break intact, so name is still the
  // test's to pass on.
  EXPECT_EQ(pm::shell::rename_box_wrapped(1, 2, name), name);
  EXPECT_TRUE(rec_.calls.empty());

  model_->acttextinbox = 1;
  char* wrapped = pm::shell::rename_box_wrapped(1, 2, name);  // frees name
  // The old break turns into a blank before wrapping, which gives "A B"; the final line break is
  // the one the recording host adds.
  EXPECT_STREQ(wrapped, "A B\r\n");
  EXPECT_EQ(rec_.calls, (std::vector<std::string>{"invalid 0", "wrap 200 A B"}));
  EXPECT_EQ(g_cww, ww_[0]) << "the workspace is put back";
  farzfree(wrapped);
  char* kept = pm::procdata::DupText("C");
  // Without a box to measure against, the given text itself is returned and remains the caller's
  // to free.
  EXPECT_EQ(pm::shell::rename_box_wrapped(1, 1, kept), kept) << "no box of activity 1";
  EXPECT_EQ(g_editidx, -1);
  EXPECT_EQ(g_edittype, -1);
  farzfree(kept);

  rec_.calls.clear();
  pm::shell::refit_box_after_rename(1, 2);
  EXPECT_TRUE(rec_.calls.empty()) << "fitting 1 does not resize";
  model_->acttextinbox = 2;
  // Marks the old area, fits the box to its text, then spreads sides 3 to 6 in that order. g_svdab
  // then holds the box of activity 2.
  pm::shell::refit_box_after_rename(1, 2);
  EXPECT_EQ(rec_.calls, (std::vector<std::string>{"invalid 0", "fit 0", "spread 0 3", "spread 0 4",
                                                  "spread 0 5", "spread 0 6"}));
  EXPECT_EQ(g_svdab.actid, 2);
  EXPECT_EQ(g_cww, ww_[0]);
}

TEST_F(ModelWindowTest, ClosingTheLastModelClosesItsWindowsAndLeavesNothingCurrent) {
  const HWND frame = Window("frame");
  _hWndFrame = frame;
  model_->dgrs[0].hwnd = Window("page0");
  model_->dgrs[1].hwnd = Window("page1");
  // The current workspace belongs to the model being closed, so both pointers must be null
  // afterwards and not refer to freed memory.
  g_cww = gp_cww = ww_[1];
  pm::shell::close_model(model_, 3);
  // close_model has freed the model. The destructor goes by the open list, which is now empty.
  model_ = nullptr;
  EXPECT_EQ(gp_modelhead, nullptr);
  EXPECT_EQ(gp_cm, nullptr);
  EXPECT_EQ(g_cww, nullptr);
  EXPECT_EQ(gp_cww, nullptr);
  EXPECT_EQ(g_closemodel, 0);
  // Delivers the posted messages before the log is compared; the frame's command is the last
  // entry. Page 2 was given no window, so it leaves no trace.
  pm::platform::DispatchPostedMessages();
  EXPECT_EQ(rec_.calls, (std::vector<std::string>{"release 3", "suspend", "page0 end 1",
                                                  "page0 close", "page1 end 1", "page1 close",
                                                  "resume", "toolbars -1", "frame command 25900"}))
      << "no repaint and no selection once no model is left";
  _hWndFrame = nullptr;
}

TEST_F(ModelWindowTest, ClosingOneOfTwoModelsMakesTheActiveWindowsModelCurrent) {
  sModel* other = new_bare_model(2);
  new_base_diag(other, kDiagContext, 0, kMethDfd);
  // This workspace lives on the stack and is not entered in the diagram table, so free_model does
  // not try to release it.
  _sCww otherWw{};
  otherWw.model = other;
  otherWw.dgrs = other->dgrs;
  otherWw.dgrid = 0;
  // The other model goes to the head, so the closed one is taken from behind it and other->next
  // must become null.
  other->next = gp_modelhead;
  gp_modelhead = other;
  g_cww = gp_cww = &otherWw;
  g_explorer = false;
  pm::shell::close_model(model_, 0);
  model_ = nullptr;
  EXPECT_EQ(gp_modelhead, other);
  EXPECT_EQ(other->next, nullptr);
  // gp_cm was the closed model. It now follows the workspace in g_cww, which already belonged to
  // the other model and is left alone.
  EXPECT_EQ(gp_cm, other);
  EXPECT_EQ(g_cww, &otherWw);
  EXPECT_EQ(rec_.calls, (std::vector<std::string>{"release 0", "toolbars 1", "repaint"}))
      << "without an explorer nothing is suspended or selected";
  // otherWw ends with this test, so the globals must let go of it first.
  g_cww = gp_cww = nullptr;
}

}  // namespace
