// The repository block and the save commands of the program on a real
// repository: Save As into a library, Save of the stored model, the block
// the model then carries, and the refusals a save meets.
#include <gtest/gtest.h>

#include <string>

#include "modelstudio/repository/tests/flow_fixture.h"
#include "modelstudio/repository/xv_model_displayer.h"
#include "modelstudio/repository/xv_repository_commands.h"
#include "modelstudio/repository/xv_repository_save.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "repository/repodialogs/qn_update_callback.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/persistence_unit.h"

namespace xvflow {
namespace {

using pm::repository::save_model_to_repository;
using pm::repository::save_model_to_repository_as;

// The change manager's answer to every review: apply; the reviews are counted.
int g_reviews = 0;
TVRURC AcceptReview(HWND, DWORD, DWORD, DWORD, const char*, const char*, void*, void*, void*,
                    void*, const char*, int, int, WORD, int, int, QNReviewWindowProc, void (*)(),
                    void*) {
  ++g_reviews;
  return 0;
}

// What the save-as dialog answers: the library and model the user picks.
struct SaveAsChoice {
  std::string library;
  DWORD libraryId = 0;
  std::string model;
  DWORD replaceId = 0;
  bool ok = true;
};
SaveAsChoice g_choice;
bool ChooseInSaveAs(HWND, DWORD, CQNFactoryContext* library, CQNFactoryContext* model, const char*) {
  library->m_strName = g_choice.library;
  library->m_nId = g_choice.libraryId;
  model->m_strName = g_choice.model;
  model->m_nId = g_choice.replaceId;
  return g_choice.ok;
}

class SaveFlowTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    g_reviews = 0;
    previousReview_ = pm::repodialogs::SetChangeManagerCalls({&AcceptReview});
    pm::repository::RepositoryDialogCalls dialogs;
    dialogs.saveAs = ChooseInSaveAs;
    pm::repository::SetRepositoryDialogCalls(dialogs);
    g_choice = {"Sales", sales_->GetId(), "Order handling", 0, true};
  }
  void TearDown() override {
    pm::repodialogs::SetChangeManagerCalls(previousReview_);
    FlowTest::TearDown();
  }
  // The sample saved as "Order handling" in "Sales": the model the
  // displayer now stands for.
  sModel* SavedSample() {
    sModel* m = Sample();
    if (m == nullptr) return nullptr;
    sModel* saved = nullptr;
    const int rc = save_model_to_repository_as(m, &saved, 0, nullptr);
    EXPECT_EQ(rc, 0) << LastLogged();
    return rc == 0 ? saved : nullptr;
  }
  DWORD StoredId(const std::string& name) {
    const std::string id = One("SELECT ObjectId FROM qnObject WHERE ObjectName = '" + name + "'");
    return id == "none" ? 0 : static_cast<DWORD>(std::stoul(id));
  }
  pm::repodialogs::ChangeManagerCalls previousReview_;
};

TEST_P(SaveFlowTest, SaveAsStoresTheModelInTheLibraryAndTheTitleNamesIt) {
  sModel* saved = SavedSample();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(gp_modelhead, saved) << "the restored model replaced the one saved";
  EXPECT_EQ(saved->next, nullptr);
  const XVQNModelBlock* block = ModelBlockOf(saved);
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->unit, nullptr);
  ASSERT_NE(block->library, nullptr);
  EXPECT_STREQ(block->library->GetName(), "Sales");
  EXPECT_STREQ(block->unit->GetObjectA()->GetName(), "Order handling");
  EXPECT_STREQ(saved->name, "Order handling");
  const DWORD id = StoredId("Order handling");
  ASSERT_NE(id, 0u);
  EXPECT_EQ(One("SELECT ContainerId FROM qnObject WHERE ObjectId = " + std::to_string(id)),
            std::to_string(sales_->GetId()));
  // The title hook names the library.
  char* title = utilutils_qnblk1(saved, pm::procdata::DupText("Model1"));
  EXPECT_STREQ(title, "Model1  [Sales]");
  farzfree(title);
  ASSERT_GE(app_.status.size(), 2u);
  EXPECT_EQ(app_.status.front(), "Saving model 'Order handling' to library 'Sales' in Quillon");
  EXPECT_EQ(app_.status.back(), "Ready");
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
}

INSTANTIATE_TEST_SUITE_P(Backends, SaveFlowTest,
                         ::testing::Values(pm::dbtest::Backend::kSQLite,
                                           pm::dbtest::Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace xvflow
