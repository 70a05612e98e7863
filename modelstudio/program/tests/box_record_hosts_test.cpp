// The started program hands the box record operations their window parts:
// the docking explorer's trees, the model utilities' rename and the text
// exchange's wrapping, not the defaults without them; a box given another
// activity on an open model leaves both explorer trees as a fresh fill
// shows them.
#include <gtest/gtest.h>

#include <QApplication>
#include <string>
#include <vector>

#include "modelstudio/program/tests/explorer_items.h"
#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dock_explorer.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "samples/sample_model.h"

namespace pm::test {
namespace {

class BoxRecordHostsTest : public ProgramTest {};

TEST_F(BoxRecordHostsTest, TheProgramInstallsTheExplorerTreesRenameAndWrapHosts) {
  ASSERT_TRUE(started_);
  pm::shell::ExplorerTreeHost& trees = pm::shell::CurrentExplorerTreeHost();
  EXPECT_EQ(dynamic_cast<pm::shell::NoExplorerTrees*>(&trees), nullptr);
  EXPECT_TRUE(trees.hasActivityTree()) << "the main frame's explorer has its activity tree";
  EXPECT_TRUE(trees.hasDiagramTree()) << "and its diagram tree";
  EXPECT_EQ(trees.findActivityItem(nullptr, 0), -1) << "no model: no item";
  EXPECT_EQ(dynamic_cast<pm::shell::NoActivityRenames*>(&pm::shell::CurrentActivityNameHost()),
            nullptr)
      << "renames go through the model utilities";
  EXPECT_EQ(dynamic_cast<pm::shell::NoBoxTextWrap*>(&pm::shell::CurrentBoxTextWrapHost()), nullptr)
      << "box names are wrapped by the text exchange";
}

// A decomposed box of A0 given an unused activity (what a rename to that
// activity's name does): its item and its decomposition's item take the
// new activity at their places, its children follow one level deeper, and
// both trees read as a rebuild of them does.
TEST_F(BoxRecordHostsTest, ABoxGivenAnotherActivityKeepsBothTreesAsAFreshFill) {
  ASSERT_TRUE(started_);
  const std::string path = (TempDir() / "box_records.xv1").string();
  ASSERT_TRUE(pm::samples::WriteSampleModel(path));
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + path));
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  CDockExplorer* dock = frame_->GetDockExplorer();
  ASSERT_NE(dock, nullptr);
  CActivityExplorer* acts = dock->GetActivityExplorer();
  CDgrExplorer* dgrs = dock->GetDiagramExplorer();

  int a0 = -1, box = -1, child = -1;
  for (int i = 0; i < m->dgrslots && a0 < 0; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (DiagSlotInUse(d) && d.meth == kMethIdef0 && d.kind == kDiagDecomposition &&
        d.parent == get_context_dgrid(m))
      a0 = i;
  }
  ASSERT_GE(a0, 0);
  const sPage* page = m->dgrs[a0].page;
  for (int b = 0; b < page->ndabs && box < 0; ++b) {
    const int decomp = tc_get_dgr_of_actid(m, page->dabs[b].actid);
    if (decomp >= 0 && m->dgrs[decomp].page && m->dgrs[decomp].page->ndabs > 0)
      box = b, child = decomp;
  }
  ASSERT_GE(box, 0) << "the sample's A0 has a decomposed box";
  const int old = page->dabs[box].actid;
  const int item = acts->FindChildItem(m, old);
  const int dgrItem = dgrs->FindDiagramItem(m, child);
  ASSERT_GE(item, 0);
  ASSERT_GE(dgrItem, 0);
  const int level = acts->GetItemLevel(item);

  const int spare = new_activ(m);
  ASSERT_GE(spare, 0);
  m->acts[spare].name = pm::procdata::DupText("Spare activity");
  m->acts[spare].boxtype = m->acts[old].boxtype;
  pm::shell::ChangeBoxActivity(m, &m->dgrs[a0], old, spare, FALSE, box);
  QApplication::processEvents();

  EXPECT_EQ(acts->FindChildItem(m, spare), item) << "the new activity at the old one's place";
  EXPECT_EQ(acts->GetItemText(item), "Spare activity");
  EXPECT_EQ(acts->GetItemLevel(item), level);
  EXPECT_LT(acts->FindChildItem(m, old), 0) << "the old activity shows on no box";
  const int firstChild = m->dgrs[child].page->dabs[0].actid;
  EXPECT_EQ(acts->FindChildItem(m, firstChild), item + 1) << "the decomposition's boxes below";
  EXPECT_EQ(acts->GetItemLevel(item + 1), level + 1);
  EXPECT_EQ(dgrs->FindDiagramItem(m, child), dgrItem) << "the decomposition's item stays put";

  const std::vector<std::string> shownActs = Items(acts), shownDgrs = Items(dgrs);
  acts->Rebuild();
  dgrs->Rebuild();
  QApplication::processEvents();
  EXPECT_EQ(shownActs, Items(acts));
  EXPECT_EQ(shownDgrs, Items(dgrs));

  // Closed without saving, as the window manager closes the main window.
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDNO);
  frame_->SendMessage(WM_CLOSE, 0, 0);
  QApplication::processEvents();
  EXPECT_FALSE(::IsWindow(frame_->m_hWnd));
}

}  // namespace
}  // namespace pm::test
