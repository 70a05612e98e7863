// The activation of arrows, data boxes, new text blocks and the chart
// wizard: the pages each sheet shows, the editing globals around an arrow
// sheet, the label that finds a segment, and the object a data box shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "modelstudio/propframework/arrow_hit_handlers.h"
#include "modelstudio/propframework/databox_hit_handlers.h"
#include "modelstudio/propframework/tests/hit_handler_fixture.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/segstore.h"

namespace {

using pm::test::FakeWindow;
using Pages = std::vector<UINT>;

// Arrow name and style, and the pages of a named arrow.
const Pages kUnnamedArrow = {525, 526};
// The lists are compared as whole vectors, so the order of the pages counts as well as their
// presence. A named arrow keeps the two pages of an unnamed one in front and adds six.
const Pages kNamedArrow = {525, 526, 503, 505, 512, 515, 514, 527};

// Builds arrows directly in the page's arrays, so each test knows the exact coordinates and
// indexes it passes to a handler.
class ArrowHandlersTest : public pm::test::HitHandlersTest {
 protected:
  // Diagram d1 of a tree of methodology `meth` with a window workspace.
  void Build(BYTE meth) {
    BuildKindTree(meth);
    Open(m, d1);
    // The workspace belongs to the diagram, so this follows Open and is repeated for each model
    // built; the destructor clears the global so that it does not point into a discarded model in
    // a later test.
    g_cww = m->dgrs[d1].ww;
  }
  ~ArrowHandlersTest() override { g_cww = nullptr; }

  sPage* Page() { return m->dgrs[d1].page; }
  // A link of a new net carrying `icom`.
  int NewLink(int icom) { return Link(m, d1, icom); }
  // Label activations take the index of the net, not of the link or a segment, hence this lookup.
  int Net(int link) { return Page()->links[link].net; }
  // Segments appended as a file holds them; answers the index.
  int H(int link, int y, int x1, int x2, BYTE labd = 0) {
    // The new segment goes to the end of the array, so its index is the count after the call less
    // one. A labd of 0 leaves it without the label mark.
    RawH(Page(), y, x1, x2, link, labd);
    return Page()->nhsegs - 1;
  }
  int V(int link, int x, int y1, int y2, BYTE labd = 0) {
    RawV(Page(), x, y1, y2, link, labd);
    return Page()->nvsegs - 1;
  }
};

// Page 508 depends on the setting for IDEF0, while the IDEF3 case expects it with the setting off.
TEST_F(ArrowHandlersTest, ArrowSheetsShowTheNamedArrowsPagesOnlyForANamedArrow) {
  struct Case {
    BYTE meth;
    const char* name;
    bool setting;
    Pages pages;
  };
  // For arrows page 508 comes last; the data box sheets further down have it between 515 and 506.
  Pages withUow = kNamedArrow;
  withUow.push_back(508);
  const std::vector<Case> cases = {{kMethIdef0, nullptr, false, kUnnamedArrow},
                                   {kMethIdef0, "Orders", false, kNamedArrow},
                                   {kMethIdef0, "Orders", true, withUow},
                                   {kMethIdef3, "Orders", false, withUow}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.meth) << " " << (c.name ? c.name : "-"));
    Build(c.meth);
    uow = c.setting;
    runs.clear();
    const int link = NewLink(Icom(m, c.name));
    const int seg = H(link, 300, 100, 400);
    FakeWindow window(m, d1);
    // The hit is at y 302 on a segment at y 300, so the check for 300 below proves that the
    // handler replaces the clicked y with the segment's own.
    EXPECT_EQ(DispatchMethodologyHit(c.meth, 12, 0, seg, 150, 302, &window), 1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].pages, c.pages);
    EXPECT_EQ(runs[0].help, 34000u);
    EXPECT_EQ(g_lbd_my, 300) << "the segment's y is the button-down point's";
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  }
}

// Each global gets a different value, so restoring one into another's place would also fail.
TEST_F(ArrowHandlersTest, EditingGlobalsComeBackAfterTheSheetAndArrowType240KeepsTheNewType) {
  Build(kMethIdef0);
  const int link = NewLink(Icom(m, "Orders"));
  const int seg = H(link, 300, 100, 400);
  FakeWindow window(m, d1);
  for (const int savedType : {3, 240}) {
    SCOPED_TRACE(savedType);
    g_renetid = 11;
    g_icomid = 12;
    g_chgscope = 13;
    g_lklabel = 14;
    g_arrtyp = static_cast<BYTE>(savedType);
    g_fontow1 = 15;
    // Runs while the sheet is up, between the handler's saving and restoring, and spoils every
    // global the handler has to bring back.
    onRun = [](CXVPropertySheet&) {
      g_renetid = g_icomid = g_chgscope = g_lklabel = g_fontow1 = -7;
      g_arrtyp = 0x20;
    };
    XVHorizontalSegArrowHitHandler handler;
    handler.Handle(0, seg, 150, 300, &window);
    EXPECT_EQ(g_renetid, 11);
    EXPECT_EQ(g_icomid, 12);
    EXPECT_EQ(g_chgscope, 13);
    EXPECT_EQ(g_lklabel, 14);
    EXPECT_EQ(g_fontow1, 15);
    // With 3 saved, the 0x20 set during the sheet is undone and 3 returns; with 240 saved, 0x20
    // stays.
    EXPECT_EQ(g_arrtyp, savedType == 240 ? 0x20 : 3);
  }
}

TEST_F(ArrowHandlersTest, VerticalSegmentAtABoxLeavesTheArrowDataPageOutOnIdef0Only) {
  for (const BYTE meth : {kMethIdef0, kMethDfd}) {
    SCOPED_TRACE(int(meth));
    Build(meth);
    runs.clear();
    const int link = NewLink(Icom(m, "Orders"));
    const int seg = V(link, 250, 50, 100);
    // Ends the segment at a child activity's box, the condition under which IDEF0 drops page 527
    // while DFD keeps it.
    Page()->vsegs[seg].snk_actid = kids[0];
    FakeWindow window(m, d1);
    XVVerticalSegArrowHitHandler handler;
    handler.Handle(0, seg, 252, 70, &window);
    ASSERT_EQ(runs.size(), 1u);
    const bool data =
        std::find(runs[0].pages.begin(), runs[0].pages.end(), 527u) != runs[0].pages.end();
    EXPECT_EQ(data, meth != kMethIdef0);
    EXPECT_EQ(g_lbd_mx, 250) << "the segment's x is the button-down point's";
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  }
}

// A horizontal segment is preferred although the vertical one is added first. From x 100 to 400 at
// y 300 the middle is (250, 300); with only the vertical at x 600 from y 100 to 300 it is (600,
// 200).
TEST_F(ArrowHandlersTest, LabelWithoutASegmentMovesToTheMiddleOfTheFirstSegment) {
  struct Case {
    bool horizontal;  // the arrow has a horizontal segment
    int kind, x, y;
  };
  for (const Case c : {Case{true, 1, 250, 300}, Case{false, 2, 600, 200}}) {
    SCOPED_TRACE(c.kind);
    Build(kMethIdef0);
    runs.clear();
    const int link = NewLink(Icom(m, "Orders"));
    const int other = NewLink(Icom(m, "Other"));
    // Sits at horizontal index 0 and already carries the label mark, so a search that ignored
    // which arrow a segment belongs to would stop here.
    H(other, 100, 100, 400, kLabdLabel);  // another arrow's label segment
    V(link, 600, 100, 300);
    if (c.horizontal) {
      H(link, 300, 100, 400);
      H(link, 350, 100, 400);
    }
    sNet& net = Page()->nets[Net(link)];
    // Cleared so that the low two bits checked below, 1 for horizontal and 2 for vertical, can
    // only come from the handler.
    net.labflags = 0;
    XVLabelArrowHitHandler handler;
    FakeWindow window(m, d1);
    handler.Handle(0, Net(link), 0, 0, &window);
    EXPECT_TRUE(handler.WasLabelMoved());
    EXPECT_EQ(handler.GetSegmentKind(), c.kind);
    EXPECT_EQ(net.zag_ax, c.x);
    EXPECT_EQ(net.zag_ay, c.y);
    EXPECT_EQ(net.labflags & 3, c.kind);
    // The segment index is meaningful only together with the kind, which tells which of the two
    // arrays it refers to.
    const BYTE labd = c.kind == 1 ? Page()->hsegs[handler.GetSegmentIndex()].labd
                                  : Page()->vsegs[handler.GetSegmentIndex()].labd;
    EXPECT_TRUE(labd & kLabdLabel) << "the segment is marked as the label's";
    EXPECT_EQ(runs.back().pages, kNamedArrow);
    // A second activation finds the marked segment and moves nothing.
    XVLabelArrowHitHandler again;
    // A fresh handler carries no result over from the first, so finding the same segment must come
    // from the mark stored in the page.
    again.Handle(0, Net(link), 0, 0, &window);
    EXPECT_FALSE(again.WasLabelMoved());
    EXPECT_EQ(again.GetSegmentIndex(), handler.GetSegmentIndex());
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  }
}

class DataBoxHandlersTest : public pm::test::HitHandlersTest {};

// Edit type 3 drops pages 512 and 515. Page 508 follows the setting on DFD but appears on IDEF3
// even with it off.
TEST_F(DataBoxHandlersTest, DataBoxSheetsHaveTheirKindsPages) {
  struct Case {
    BYTE meth;
    int objectKind;
    BYTE boxKind;
    bool setting;
    int editType;
    UINT help;
    Pages pages;
  };
  const Pages store = {555, 459, 503, 505, 514, 512, 515, 506, 560};
  const Pages storeUow = {555, 459, 503, 505, 514, 512, 515, 508, 506, 560};
  const Pages inPlace = {555, 459, 503, 505, 514, 506, 560};
  const std::vector<Case> cases = {{kMethDfd, 8, 4, false, 0, 35000, store},
                                   {kMethDfd, 10, 4, true, 0, 35000, storeUow},
                                   {kMethDfd, 9, 4, false, 3, 35000, inPlace},
                                   {kMethDfd, 5, 5, false, 0, 37000, store},
                                   {kMethIdef3, 2, 6, false, 0, 38000, storeUow}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.meth) << " " << c.objectKind);
    BuildKindTree(c.meth);
    Open(m, d1);
    uow = c.setting;
    g_edittype = c.editType;
    runs.clear();
    const int files = Record("Files", c.boxKind, 4);
    const int box = Box(m, d1, files, 700, 100, 800, 150);
    FakeWindow window(m, d1);
    EXPECT_EQ(DispatchMethodologyHit(c.meth, c.objectKind, 503, box, 0, 0, &window), 1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].pages, c.pages);
    EXPECT_EQ(runs[0].help, c.help);
    EXPECT_EQ(runs[0].start, 503u);
    // The same box is expected twice, so the comparison fails if the handler reports its rectangle
    // only once.
    EXPECT_EQ(window.invalidated, (std::vector<long>{box, box}));
    g_edittype = 0;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  }
}

// One handler serves both activations, so the second check also shows that the resolved object is
// replaced: -1 for the empty box, then the master reached through orig instead of the occurrence.
TEST_F(DataBoxHandlersTest, ABoxThatShowsNothingGetsNameAndStyleAndAnOccurrenceItsMaster) {
  BuildKindTree(kMethDfd);
  Open(m, d1);
  const int empty = Box(m, d1, -1, 700, 100, 800, 150);
  const int master = Record("Files", 4, 4);
  const int occurrence = Record("Files", 4, 4);
  m->acts[occurrence].orig = master;
  const int shown = Box(m, d1, occurrence, 700, 300, 800, 350);
  FakeWindow window(m, d1);
  XVDFDDataStoreHitHandler handler;
  handler.Handle(0, empty, 0, 0, &window);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].pages, (Pages{555, 459}));
  EXPECT_EQ(handler.GetResolvedObject(), -1);
  handler.Handle(0, shown, 0, 0, &window);
  EXPECT_EQ(handler.GetResolvedObject(), master);
}

// The runs are not cleared between the two sheets, so the wizard is the second entry.
TEST_F(DataBoxHandlersTest, NewTextBlockSheetHasNoApplyAndTheChartWizardItsThreePages) {
  BuildKindTree(kMethIdef0);
  Open(m, d1);
  FakeWindow window(m, d1);
  XVNewTextBlockHitHandler text;
  text.Handle(0, -1, 0, 0, &window);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].pages, (Pages{524, 512, 515}));
  EXPECT_EQ(runs[0].help, 40000u);
  EXPECT_FALSE(runs[0].apply);
  CXVNewOrgChartHitHandler chart;
  chart.Handle(0, -1, 0, 0, &window);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].pages, (Pages{562, 539, 495}));
  EXPECT_EQ(runs[1].help, 45000u);
  EXPECT_TRUE(runs[1].wizard);
}

}  // namespace
