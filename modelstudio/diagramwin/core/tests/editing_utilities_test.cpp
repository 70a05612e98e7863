// The clean-up of default-named labels of an arrow and the insertion of a
// box at a point.
#include "modelstudio/diagramwin/core/editing_utilities.h"

#include "modelstudio/diagramwin/core/tests/decomposition_fixture.h"

namespace pm::test {
namespace {

class EditingUtilitiesTest : public DecompositionTest {
 protected:
  EditingUtilitiesTest() { Parent(kMethIdef0); }
  // An arrow of two links from a branch point at (300, 130): one to the
  // right, one down; the second link's net joins the first one's network.
  void Arrow(const char* first, const char* second) {
    Box(100, 100, 200, 160);
    a_ = AddH(-1, 130, 200, 300, 5, -1, 0, -1, 0x01);
    b_ = AddH(-1, 130, 300, 500, -1, 5000, -1, -1, 0x01);
    c_ = AddV(-1, 300, 130, 400, -1, 5000, -1, -1, 0x01);
    sPage* p = page();
    const int head = p->links[a_].net;
    for (int l : {a_, b_, c_}) p->nets[p->links[l].net].pnet = head;
    Named(a_, Icom(first));
    Named(b_, Icom(first));
    Named(c_, Icom(second));
    Sort();
  }
  int InUse() const {
    int n = 0;
    for (int k = 0; k < page()->netslots; ++k) n += page()->nets[k].inuse != 0;
    return n;
  }
  int a_ = -1, b_ = -1, c_ = -1;
};

TEST_F(EditingUtilitiesTest, DefaultNamedLabelsGoOnlyBesideANamedOne) {
  struct Case {
    const char* first;
    const char* second;
    int netsLeft;
  };
  for (const Case& c : {Case{"Unnamed Arrow / 1", "Unnamed Arrow / 2", 3},
                        Case{"Parts", "Unnamed Arrow / 2", 2}, Case{"Parts", "Bolts", 3}}) {
    SCOPED_TRACE(c.second);
    Parent(kMethIdef0);
    Arrow(c.first, c.second);
    remove_unnamed_branch_labels(OpenWindow(), a_);
    EXPECT_EQ(InUse(), c.netsLeft);
    EXPECT_TRUE(box_->Calls().empty());
    EXPECT_EQ(pm::procdata::CheckSegmentTables(page()), "");
  }
}

TEST_F(EditingUtilitiesTest, InsertOnANodeTreeDoesNothing) {
  m_->dgrs[0].kind = kDiagNodeTree;
  g_activid = 7;
  const int acts = m_->nacts;
  insert_box_at(100, 100);
  EXPECT_EQ(page()->ndabs, 0);
  EXPECT_EQ(m_->nacts, acts);
  m_->dgrs[0].kind = kDiagContext;  // freed as the page it is
}

}  // namespace
}  // namespace pm::test

#include "modelstudio/diagramwin/core/tests/mouse_fixture.h"

namespace pm::test {
namespace {

class InsertBoxTest : public MouseTest {
 protected:
  // A decomposition in the fake window with `boxes` boxes in a row.
  void Diagram(int boxes) {
    Page(kMethIdef0);
    m_->dgrs[0].kind = kDiagDecomposition;
    for (int i = 0; i < boxes; ++i) Box(20 + 90 * i, 40, 90 + 90 * i, 80);
    m_->dianumconv = 0;
  }
  int Repaints() const {
    int n = 0;
    for (const std::string& line : window_.Log()) n += line.rfind("InvalidateRect", 0) == 0;
    return n;
  }
};

// Ten boxes switch the box numbers to their large-diagram form: the tenth
// box repaints every box and the frame corners, the ninth only itself.
TEST_F(InsertBoxTest, TenthBoxSwitchesTheNumberingAndRepaintsEveryNumber) {
  int ninth = 0;
  for (int before : {8, 9}) {
    SCOPED_TRACE(before);
    Diagram(before);
    window_.ClearLog();
    insert_box_at(400, 400);
    ASSERT_EQ(page()->ndabs, before + 1);
    EXPECT_EQ(m_->dianumconv, before == 9 ? 1 : 0);
    m_->dgrs[0].kind = kDiagContext;  // freed as the page it is
    if (before == 8) {
      ninth = Repaints();
      continue;
    }
    // Each of the ten boxes and the two frame corners.
    EXPECT_EQ(Repaints(), ninth + 10 + 2);
  }
}

}  // namespace
}  // namespace pm::test
