// Saving and closing whole models: a failed write keeps the model bound and
// unsaved, and a close counts only when the model really left the open list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/shell/core/autosave.h"
#include "modelstudio/shell/core/model_utils.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"

namespace {

std::vector<std::string> g_recent;
int g_detached = 0;
int g_saveAsAnswer = 0;
int g_closeAnswer = 0;
bool g_closeUnlinks = false;

class ModelUtilsTest : public ::testing::Test {
 protected:
  ModelUtilsTest() {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    pm::shell::ResetModelUtils();
    pm::shell::ResetAutosave();
    g_recent.clear();
    g_detached = 0;
    g_saveAsAnswer = 0;
    g_closeAnswer = 0;
    g_closeUnlinks = false;
    pm::shell::ModelUtilCalls calls;
    calls.saveAsDialog = [](sModel*) { return g_saveAsAnswer; };
    calls.detachFromRepository = [](sModel* m) {
      ++g_detached;
      m->qnid = nullptr;
    };
    calls.addRecentFile = [](const char* p) { g_recent.emplace_back(p); };
    calls.closeInRepository = [](sModel* m, int, int, int) {
      if (g_closeUnlinks && gp_modelhead == m) gp_modelhead = m->next;
      return g_closeAnswer;
    };
    pm::shell::SetModelUtilCalls(calls);
    model_ = new_bare_model(1);
    model_->qnid = &binding_;
  }
  ~ModelUtilsTest() override {
    if (gp_modelhead == model_) gp_modelhead = model_->next;
    if (model_) free_model(model_);
    pm::shell::ResetModelUtils();
    pm::procdata::ResetProcData();
  }
  void SetFile(const std::string& path) {
    farzfree(model_->filename);
    model_->filename = pm::procdata::DupText(path.c_str());
  }

  sModel* model_ = nullptr;
  int binding_ = 0;
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
};

TEST_F(ModelUtilsTest, FailedWriteKeepsBindingSkipsRecentListAndAnswersZero) {
  SetFile((pm::test::TempDir() / "missing-folder" / "m.xv1").string());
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
    for (int i = 0; i < model_->ndgrs; ++i) EXPECT_EQ(model_->dgrs[i].inuse & kDiagCurrent, 0);
    EXPECT_EQ(g_detached, 0);
  }
}

TEST_F(ModelUtilsTest, CloseSucceedsOnlyWhenTheModelLeftTheOpenList) {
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_closeAnswer = c.answer;
    g_closeUnlinks = c.unlinks;
    EXPECT_EQ(pm::shell::close_model_checked(model_), c.want);
  }
  EXPECT_EQ(pm::shell::close_model_checked(nullptr), TRUE);
}

}  // namespace
