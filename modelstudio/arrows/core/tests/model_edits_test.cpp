// Model edit routines: child diagram deletion, tunnel marks, the cut
// diagrams' return and the source data model list.
#include "modelstudio/arrows/core/model_edits.h"

#include <cstring>

#include "modelstudio/diagramwin/core/tests/editor_fixture.h"
#include "procdata/core/model_create.h"

namespace pm::test {
namespace {

class ModelEditTest : public EditorPageTest {
 protected:
  ModelEditTest() { pm::arrows::SetModelEditHost(nullptr); }
  ~ModelEditTest() override { pm::arrows::SetModelEditHost(nullptr); }
  // A diagram of the model with a page, its kind, type, parent and activity.
  int Diagram(BYTE meth, int kind, int parent, int act, int sub = 0) {
    const int d = new_base_diag(m_, kDiagDecomposition, 0, meth);
    sDiagr& dg = m_->dgrs[d];
    dg.kind = kind;
    dg.parent = parent;
    dg.actid = act;
    dg.sub = sub;
    return d;
  }
  // A box showing the activity on the diagram's page.
  void Shows(int d, int act) {
    sPage* p = m_->dgrs[d].page;
    p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, p->dabslots + 1, sizeof(sDab)));
    sDab& b = p->dabs[p->dabslots++];
    b.inuse = 1;
    b.actid = act;
    b.rect[0] = 100, b.rect[1] = 100, b.rect[2] = 200, b.rect[3] = 200;
    ++p->ndabs;
  }
  static char* Text(const char* s) {
    char* t = static_cast<char*>(farzmalloc(static_cast<DWORD>(std::strlen(s) + 1)));
    std::strcpy(t, s);
    return t;
  }
  static PtUCObjectId Id(DWORD n) {
    const BYTE guid[16] = {1, 2, 3};
    return PtUCObjectId(guid, n);
  }
};

TEST_F(ModelEditTest, AnIdef3DecompositionShownByAnotherScenarioIsReparented) {
  NewPage(kMethIdef3);
  const int a = new_activ(m_);
  const int shown = Diagram(kMethIdef3, kDiagDecomposition, 0, 50);
  const int sibling = Diagram(kMethIdef3, kDiagDecomposition, 0, 50, 1);
  Shows(shown, a);
  Shows(sibling, a);
  const int child = Diagram(kMethIdef3, kDiagDecomposition, shown, a);
  del_child_diagrams(m_, a, shown);
  EXPECT_TRUE(DiagSlotInUse(m_->dgrs[child]));
  EXPECT_EQ(m_->dgrs[child].parent, sibling);
}

TEST_F(ModelEditTest, WithoutAnotherScenarioTheDecompositionIsDeleted) {
  NewPage(kMethIdef0);
  const int a = new_activ(m_);
  Shows(0, a);
  const int child = Diagram(kMethIdef0, kDiagDecomposition, 0, a);
  del_child_diagrams(m_, a, 0);
  EXPECT_FALSE(DiagSlotInUse(m_->dgrs[child]));
}

TEST_F(ModelEditTest, TunnelBorderArrowsKeepsStyledEndsAndSkipsCallArrows) {
  NewPage(kMethIdef0);
  const int b = Box(300, 300, 400, 400);
  const int a = page()->dabs[b].actid;
  // Horizontal segments: plain border ends get their mark; styled ends stay.
  AddH(-1, 100, 20, 200, 5000, 5000, -1, -1, kLabdSrcBorder);
  AddH(-1, 150, 200, 1015, 5000, 5000, -1, -1, kLabdSnkBorder);
  AddH(-1, 200, 20, 200, 5000, 5000, -1, -1, kLabdSrcBorder | 0x02);
  AddH(-1, 250, 20, 200, 5000, 5000, -1, -1, 0);
  // A call arrow: down from the box to the bottom border.
  AddV(-1, 350, 400, 615, 5000, 5000, a, -1, kLabdSnkBorder);
  Sort();
  tunnel_border_arrows(g_cww);
  const sPage* p = page();
  EXPECT_EQ(p->hsegs[0].labd, kLabdSrcBorder | 0x04);
  EXPECT_EQ(p->hsegs[1].labd, kLabdSnkBorder | 0x10);
  EXPECT_EQ(p->hsegs[2].labd, kLabdSrcBorder | 0x02);
  EXPECT_EQ(p->hsegs[3].labd, 0);
  EXPECT_EQ(p->vsegs[0].labd, kLabdSnkBorder);
  EXPECT_EQ(find_call_arrow(g_cww, a), 1);
  EXPECT_EQ(g_edittype, kSegV);
  EXPECT_EQ(g_editidx, 0);
}

// An arrow from the box's top side down through it to the bottom border is
// an output to the reports; Split and Merge take only the one that leaves
// the bottom side as the call arrow.
TEST_F(ModelEditTest, FindCallArrowTakesOnlyAnArrowFromTheBoxBottom) {
  NewPage(kMethIdef0);
  const int b = Box(300, 300, 400, 400);
  const int a = page()->dabs[b].actid;
  AddV(-1, 330, 300, 615, 5000, 5000, a, -1, kLabdSnkBorder);
  Sort();
  EXPECT_EQ(find_call_arrow(g_cww, a), 0) << "from the top side";
  AddV(-1, 370, 400, 615, 5000, 5000, a, -1, kLabdSnkBorder);
  Sort();
  ASSERT_EQ(find_call_arrow(g_cww, a), 1);
  EXPECT_EQ(page()->vsegs[g_editidx].y1, 400) << "the one from the bottom side";
}

TEST_F(ModelEditTest, UnmarkSubtreePagesTurnsCutDiagramsBack) {
  NewPage(kMethIdef3);
  const int top = Diagram(kMethIdef3, -5, 0, 1);
  const int scenario = Diagram(kMethIdef3, -5, -1, 1, 1);
  const int idef0 = Diagram(kMethIdef0, -6, 3, 2);
  unmark_subtree_pages(m_, -1);
  EXPECT_EQ(m_->dgrs[top].kind, kDiagDecomposition);
  EXPECT_EQ(m_->dgrs[scenario].kind, kDiagDecomposition);
  EXPECT_EQ(m_->dgrs[scenario].parent, 0);
  EXPECT_EQ(m_->dgrs[idef0].kind, kDiagDecomposition);
}

TEST_F(ModelEditTest, AParentlessScenarioBeforeItsTopWaitsForIt) {
  NewPage(kMethIdef3);
  const int scenario = Diagram(kMethIdef3, -5, -1, 1, 1);
  const int top = Diagram(kMethIdef3, -5, 0, 1);
  unmark_subtree_pages(m_, -1);
  EXPECT_EQ(m_->dgrs[scenario].kind, kDiagDecomposition);
  EXPECT_EQ(m_->dgrs[scenario].parent, 0);
  EXPECT_EQ(m_->dgrs[top].kind, kDiagDecomposition);
}

TEST_F(ModelEditTest, FindOrAddTvmodelByIdAndByName) {
  NewPage(kMethIdef0);
  EXPECT_EQ(find_tvmodel(m_, Id(1)), -1);
  EXPECT_EQ(find_or_add_tvmodel(m_, Id(1), Text("Sales"), 0), 0);
  EXPECT_EQ(find_or_add_tvmodel(m_, Id(2), Text("Stock"), 0), 1);
  EXPECT_EQ(m_->extrecs_on, 2);
  EXPECT_EQ(m_->nextrecs, 2);
  // A known id: its entry, renamed; nothing added.
  EXPECT_EQ(find_or_add_tvmodel(m_, Id(2), Text("Stores"), 0), 1);
  EXPECT_STREQ(m_->extrecs[1].name, "Stores");
  EXPECT_EQ(m_->extrecs_on, 2);
  // A new id with a name in use: refused without the warn flag, nothing shown.
  char* clash = Text("Sales");
  EXPECT_EQ(find_or_add_tvmodel(m_, Id(3), clash, 0), -1);
  farzfree(clash);
  EXPECT_TRUE(box_->Calls().empty());
  EXPECT_EQ(m_->extrecs_on, 2);
  EXPECT_EQ(find_tvmodel(m_, Id(3)), -1);
}

TEST_F(ModelEditTest, TheWarnFlagShowsTheNameConflictOncePerClashingEntryAndAdds) {
  NewPage(kMethIdef0);
  find_or_add_tvmodel(m_, Id(1), Text("Sales"), 0);
  find_or_add_tvmodel(m_, Id(2), Text("Other"), 0);
  // A second entry with the same name, as an older import left it.
  box_->Answer(IDOK);
  find_or_add_tvmodel(m_, Id(3), Text("Sales"), 1);
  ASSERT_EQ(box_->Calls().size(), 1u);
  box_->Answer(IDOK);
  box_->Answer(IDOK);
  const std::size_t before = box_->Calls().size();
  EXPECT_EQ(find_or_add_tvmodel(m_, Id(4), Text("Sales"), 1), 3);
  ASSERT_EQ(box_->Calls().size(), before + 2);
  EXPECT_EQ(box_->Calls().back().text,
            "This Tevro model name conflicts with a previously imported Tevro Model.\nPlease "
            "rename the Model in Tevro and export to Ardel.");
  EXPECT_EQ(box_->Calls().back().requestedType, UINT(MB_OK | MB_ICONEXCLAMATION));
  EXPECT_EQ(m_->extrecs_on, 4);
  EXPECT_EQ(find_tvmodel(m_, Id(4)), 3);
}

TEST_F(ModelEditTest, AppDelActivTakesTheActivityOutOfTheMethodTree) {
  NewPage(kMethIdef0);
  const int a = new_activ(m_);
  m_->acts[a].boxtype = 3;
  struct Trees : pm::shell::NoExplorerTrees {
    int removeFromMethodTree(int kind, int id) override {
      this->kind = kind, this->id = id;
      return 1;
    }
    int kind = -1, id = -1;
  } trees;
  pm::shell::SetExplorerTreeHost(&trees);
  app_del_activ(m_, a);
  pm::shell::SetExplorerTreeHost(nullptr);
  EXPECT_EQ(trees.kind, 3);
  EXPECT_EQ(trees.id, a);
  EXPECT_EQ(m_->acts[a].inuse, 0);
}

}  // namespace
}  // namespace pm::test
