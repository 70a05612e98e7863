// Unit-of-work numbers of boxes and node numbers of diagrams.
#include "modelstudio/drawing/core/display_numbers.h"

#include "modelstudio/drawing/core/tests/box_fixture.h"

namespace {

using pm::test::BoxFixture;

std::string Take(char* t) {
  std::string s = t ? t : "<null>";
  farzfree(t);
  return s;
}

class DisplayNumbersTest : public BoxFixture {};

TEST_F(DisplayNumbersTest, UnitOfWorkNumberWithAndWithoutTheDiagramNumber) {
  struct Case {
    int uow;
    const char* diagram_number;  // the diagram's own IDEF3 number
    const char* expected;
  };
  // A top IDEF3 diagram is numbered by its page's sequence number.
  for (const Case c : {Case{1, "3", "3.4"}, Case{0, "3", "4"}}) {
    SCOPED_TRACE(c.expected);
    d_.dabs.clear();
    d_.Box(10, 10, 50, 50).boxnum = 4;
    d_.model.dgrs[0].meth = kMethIdef3;
    d_.model.dgrs[0].kind = kDiagContext;
    d_.page.seq = 3;
    d_.model.dianumconv = c.uow;
    EXPECT_EQ(Take(mk_idef3_actno(&d_.model, 0, 0)), c.expected);
  }
}

TEST_F(DisplayNumbersTest, EmptyDiagramNumberGivesAPointAndTheBoxNumber) {
  // A later diagram whose parent box stands for it gives its number through
  // mk_idef3_diagrno; an entry whose number cannot be found gives "".
  d_.dgrs.resize(2);
  d_.Bind();
  sPage parent_page{};
  std::vector<sDab> parent_boxes(1);
  parent_boxes[0].inuse = 1;
  parent_boxes[0].actid = 5;
  parent_boxes[0].boxnum = 0;
  parent_page.dabs = parent_boxes.data();
  parent_page.dabslots = parent_page.ndabs = 1;
  d_.model.dgrs[1].page = &parent_page;
  d_.model.dgrs[1].meth = kMethIdef3;
  d_.model.dgrs[1].inuse = kDiagInUse;
  d_.model.dgrs[0].meth = kMethIdef3;
  d_.model.dgrs[0].kind = kDiagDecomposition;
  d_.model.dgrs[0].parent = 1;
  d_.model.dgrs[0].actid = 9;  // no box on the parent shows it
  d_.Box(10, 10, 50, 50).boxnum = 4;
  d_.model.dianumconv = 1;
  EXPECT_EQ(Take(mk_idef3_actno(&d_.model, 0, 0)), ".4");
  EXPECT_EQ(Take(mk_idef3_actno(&d_.model, 5, 0)), "<null>");
  EXPECT_EQ(Take(mk_idef3_actno(&d_.model, 0, 7)), "<null>");
}

TEST_F(DisplayNumbersTest, PageNumbers) {
  d_.model.dgrs[0].dgrno = Text("A9");
  d_.model.dgrs[0].meth = kMethOrgChart;
  d_.model.dgrs[0].kind = kDiagNodeTree;
  EXPECT_EQ(Take(mk_page_no(&d_.model.dgrs[0])), "A9");
  d_.model.dgrs[0].dgrno = Text("");
  EXPECT_EQ(Take(mk_page_no(&d_.model.dgrs[0])), "<null>");
  // An FEO diagram with its own number shows it.
  d_.model.dgrs[0].meth = kMethIdef0;
  d_.model.dgrs[0].kind = kDiagDecomposition;
  d_.model.dgrs[0].sub = 1;
  d_.model.dgrs[0].dgrno = Text("A3F1");
  EXPECT_EQ(Take(mk_page_no(&d_.model.dgrs[0])), "A3F1");
  // A node tree whose root has no decomposition gives its own number
  // instead of reading a diagram that does not exist.
  d_.model.dgrs[0].meth = kMethIdef0;
  d_.model.dgrs[0].kind = kDiagNodeTree;
  d_.model.dgrs[0].sub = 0;
  d_.model.dgrs[0].actid = 3;
  d_.model.dgrs[0].dgrno = Text("N1");
  EXPECT_EQ(Take(mk_page_no(&d_.model.dgrs[0])), "N1");
  EXPECT_EQ(Take(mk_page_no(nullptr)), "<null>");
}

}  // namespace
