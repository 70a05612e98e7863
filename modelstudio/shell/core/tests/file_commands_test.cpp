// File Save All: the question per model, the repeated question after a
// cancelled Save As, and the models passed over while the program closes.
#include <gtest/gtest.h>

#include <string>

#include "modelstudio/shell/core/file_commands.h"
#include "modelstudio/shell/core/model_utils.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/geometry/startup.h"

namespace {

// Counted in globals, so the fixture's constructor sets both back to 0 and no test sees the runs
// of an earlier one.
int g_saveAsRuns = 0;
int g_saveAsSucceedsOn = 0;  // the run that saves; 0 never

// The Save As dialog saves on run g_saveAsSucceedsOn only.
struct CountingSaveAs : pm::shell::NoModelFileDialogs {
  // The run is counted before the comparison, so the count is at least 1 and a target of 0 never
  // matches.
  int saveAsDialog(sModel*) override { return ++g_saveAsRuns == g_saveAsSucceedsOn ? 1 : 0; }
};

class SaveAllTest : public ::testing::Test {
 protected:
  SaveAllTest() {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    pm::shell::ResetModelUtils();
    // EXPECT rather than ASSERT, because the fatal macros return from the function and cannot be
    // used in a constructor.
    EXPECT_EQ(NGInit1(), 1);
    g_saveAsRuns = 0;
    g_saveAsSucceedsOn = 0;
    pm::shell::SetModelFileDialogHost(&dialogs_);
  }
  // Each free_model call hands back the next head, so the loop empties the list. The models go
  // before the resets, while the library state they were made with is still in place.
  ~SaveAllTest() override {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    pm::shell::ResetModelUtils();
    pm::procdata::ResetProcData();
  }
  // Appends an open model; with a file name when file is given.
  sModel* Open(const char* name, const std::string& file = "") {
    sModel* m = new_bare_model(1);
    // The name the bare model came with is freed before its pointer is replaced.
    farzfree(m->name);
    m->name = pm::procdata::DupText(name);
    if (!file.empty()) m->filename = pm::procdata::DupText(file.c_str());
    // Walks the link pointers instead of the models, so an empty list needs no special case.
    // Appending keeps the order of opening, which the tests rely on when they read Calls()[0] and
    // Calls()[1].
    sModel** tail = &gp_modelhead;
    while (*tail) tail = &(*tail)->next;
    *tail = m;
    return m;
  }
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
  CountingSaveAs dialogs_;
};

TEST_F(SaveAllTest, AsksAboutEveryModelWithTheQuestionOfItsKind) {
  const std::string file = (pm::test::TempDir() / "a.xv1").string();
  Open("Alpha", file);
  Open("Beta");
  // Answers are queued in advance, one for each question expected; No moves on to the next model
  // without saving.
  boxes_->Answer(IDNO);
  boxes_->Answer(IDNO);
  pm::shell::OnFileSaveAll();
  ASSERT_EQ(boxes_->Calls().size(), 2u);
  EXPECT_NE(boxes_->Calls()[0].text.find("Alpha"), std::string::npos);
  EXPECT_NE(boxes_->Calls()[0].text.find(file), std::string::npos) << "10339 names the file";
  EXPECT_NE(boxes_->Calls()[1].text.find("new file"), std::string::npos) << "10340";
  EXPECT_TRUE(boxes_->Calls()[1].type & MB_TASKMODAL);
}

TEST_F(SaveAllTest, CancelledSaveAsAsksTheSameQuestionAgain) {
  Open("Beta");
  // The first Yes leads to dialog run 1, which returns 0, so the question comes back. The second
  // Yes leads to run 2, which saves.
  g_saveAsSucceedsOn = 2;
  boxes_->Answer(IDYES);
  boxes_->Answer(IDYES);
  pm::shell::OnFileSaveAll();
  EXPECT_EQ(g_saveAsRuns, 2);
  EXPECT_EQ(boxes_->Calls().size(), 2u);
}

TEST_F(SaveAllTest, CancelStopsTheLoopAndClearsClosing) {
  Open("Alpha", (pm::test::TempDir() / "a.xv1").string());
  Open("Beta");
  g_closemodel = 1;
  gp_modelhead->mflags |= kModelChanged;
  boxes_->Answer(IDCANCEL);
  pm::shell::OnFileSaveAll();
  // One question for two open models: Beta is not asked about after Cancel.
  EXPECT_EQ(boxes_->Calls().size(), 1u);
  // Was set to 1 above. Cancelling the question calls off the closing as well.
  EXPECT_EQ(g_closemodel, 0);
}

TEST_F(SaveAllTest, YesWritesANamedModelToItsFile) {
  const std::string file = (pm::test::TempDir() / "a.xv1").string();
  Open("Alpha", file);
  boxes_->Answer(IDYES);
  pm::shell::OnFileSaveAll();
  // Checks that something was written, not what the file contains.
  EXPECT_FALSE(pm::test::ReadFile(file).empty());
}

}  // namespace

namespace {

TEST_F(SaveAllTest, UntouchedNewModelIsPassedOverOnlyWhileClosing) {
  sModel* m = Open("Fresh");
  ASSERT_GE(new_base_diag(m, kDiagContext, 0, 0), 0);
  ASSERT_EQ(m->ndgrs, 1);
  // With the flag cleared and a single context diagram, the model counts as untouched. Saving it
  // would keep nothing of the user's.
  m->mflags &= ~kModelChanged;
  g_closemodel = 1;
  pm::shell::OnFileSaveAll();
  EXPECT_TRUE(boxes_->Calls().empty());
  g_closemodel = 0;
  // The answer is queued for the second run alone. Calls() adds up both runs, so its size of 1
  // also confirms that the first run asked nothing.
  boxes_->Answer(IDNO);
  pm::shell::OnFileSaveAll();
  EXPECT_EQ(boxes_->Calls().size(), 1u) << "asked when the program is not closing";
}

}  // namespace

namespace {

TEST_F(SaveAllTest, SaveWritesTheCurrentWindowsModelAndSaveAsAlwaysAsks) {
  EXPECT_EQ(pm::shell::OnFileSave(), 0) << "no current window";
  const std::string file = (pm::test::TempDir() / "c.xv1").string();
  sModel* m = Open("Cur", file);
  _sCww ww{};
  ww.model = m;
  // The current window is a local object here, so the global has to be cleared before the test
  // returns. Otherwise the fixture's cleanup would run with a dangling pointer.
  g_cww = &ww;
  EXPECT_EQ(pm::shell::OnFileSave(), 1);
  EXPECT_FALSE(pm::test::ReadFile(file).empty());
  // A model with a file name is written straight to that file, without the dialog.
  EXPECT_EQ(g_saveAsRuns, 0);
  // The dialog opens although the model has a file name. g_saveAsSucceedsOn is 0, so the run
  // counts as cancelled and that result is passed on.
  EXPECT_EQ(pm::shell::OnFileSaveAs(), 0) << "the Save As dialog was cancelled";
  EXPECT_EQ(g_saveAsRuns, 1);
  g_cww = nullptr;
}

}  // namespace
