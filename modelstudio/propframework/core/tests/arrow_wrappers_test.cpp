// The arrow wrappers: the arrow dictionary row and the property-sheet
// wrapper of an activated segment, over pages built through the library's
// own functions on several diagrams.
#include "modelstudio/propframework/core/arrow_wrappers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "modelstudio/propframework/core/arrow_wrapper_calls.h"
#include "modelstudio/propframework/core/tests/propframework_fixture.h"
#include "modelstudio/propframework/core/tests/recording_window.h"
#include "platform/core/services.h"
#include "platform/core/wintypes.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/gdi_device.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/segstore.h"

namespace {

using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;
using pm::propframework::ArrowSegmentHit;

// The diagram window of one diagram of the model.
class DiagramWindowOf : public pm::test::RecordingWindow {
 public:
  // The window keeps the diagram's index and looks the entry up on each call, so it holds no
  // pointer into the diagram table.
  DiagramWindowOf(sModel* model, int dgrid) : RecordingWindow(model), m_(model), d_(dgrid) {}
  sDiagr* GetDiagram() override { return &m_->dgrs[d_]; }
  sPage* GetPage() override { return m_->dgrs[d_].page; }
  int GetDiagramKind() override { return m_->dgrs[d_].meth; }

 private:
  sModel* m_;
  int d_;
};

// Counting the AddNamedArrowPages calls lets a test see whether a rename asked the sheet for the
// pages of a named arrow. Actions are ignored.
class TestArrowHandler : public XVArrowSheetHandler {
 public:
  void DoAction(int, int, int, int, pm::propframework::DiagramWindow*) override {}
  void AddNamedArrowPages() override { ++namedPages; }
  int namedPages = 0;
};

// What the drawing calls of the wrapper were asked.
struct EndMove {
  // mask says what changed at the link end: 1 for the type, 2 for the thickness.
  int link, oldStyle, newStyle, oldWidth, newWidth, mask;
};
// The recording hosts write to these globals. They outlive a single test, so the fixture's
// constructor empties them.
std::vector<EndMove> g_endMoves;
std::vector<int> g_linksRepainted;
std::vector<BYTE> g_toolTypes;

class ArrowWrapperTest : public pm::test::PropFrameworkTest {
 protected:
  ArrowWrapperTest() {
    g_endMoves.clear();
    g_linksRepainted.clear();
    g_toolTypes.clear();
    // The hosts are members of the fixture and thus already exist when the constructor's body
    // installs them, before the tree is built or a page is opened.
    pm::propframework::SetWrapperEditorHost(&ends_);
    pm::propframework::SetWrapperDrawingHost(&repaints_);
    pm::propframework::SetWrapperApplicationHost(&tools_);
    BuildTree();
    // Three pages are opened so that a rename can be checked both on the activated diagram and on
    // the ones it was not started from.
    for (int d : {0, d1, d2}) Open(m, d);
  }
  // The body of a destructor runs before the members go, so the hosts are taken out while ends_,
  // repaints_ and tools_ still exist. g_cww is cleared because Activate pointed it at a diagram of
  // this test's model.
  ~ArrowWrapperTest() override {
    pm::propframework::ResetWrapperHosts();
    g_cww = nullptr;
  }
  // Both link ends' moves, the link repaints and the type tool, recorded.
  struct RecordedEnds : pm::propframework::NoWrapperEditor {
    void adjSourceEnd(_sCww*, int link, int os, int ns, int ow, int nw, int mask) override {
      g_endMoves.push_back({link, os, ns, ow, nw, mask});
    }
    void adjSinkEnd(_sCww* ww, int link, int os, int ns, int ow, int nw, int mask) override {
      // Sink moves go through the source recorder into the same list, so a change that moves both
      // ends adds two entries, and their order in the list is the order of the calls.
      adjSourceEnd(ww, link, os, ns, ow, nw, mask);
    }
  } ends_;
  struct RecordedRepaints : pm::propframework::NoWrapperDrawing {
    void invalidLink(HWND, int link) override { g_linksRepainted.push_back(link); }
  } repaints_;
  struct RecordedTools : pm::propframework::NoArrowTools {
    void arrowTypeTool(BYTE type) override { g_toolTypes.push_back(type); }
  } tools_;

  // A link of a net carrying `icom` on diagram d with one open horizontal
  // segment at height y; answers the link.
  int Arrow(int d, int icom, int y) {
    const int link = Link(m, d, icom);
    // The braces zero the record, so fields not named below start as 0.
    sHseg s{};
    s.y = y;
    s.x1 = 100;
    s.x2 = 300;
    s.lnk = link;
    s.src_conn = s.snk_conn = 5000;
    // -1 at both ends means that the segment touches no activity, which leaves the arrow open on
    // either side.
    s.src_actid = s.snk_actid = -1;
    s.live = 1;
    add_hseg(&m->dgrs[d], &s);
    return link;
  }
  // The horizontal segment of a link (indexes move as segments are added).
  int SegOf(int d, int link) {
    // The search answers the first live or dead segment carrying the link, and -1 when there is
    // none. Callers look the index up again instead of keeping it.
    const sPage* p = m->dgrs[d].page;
    for (int i = 0; i < p->nhsegs; ++i)
      if (p->hsegs[i].lnk == link) return i;
    return -1;
  }
  int NetArrow(int d, int link) {
    const sPage* p = m->dgrs[d].page;
    // The arrow is found in two steps, from the link to its net and from the net to its icom; -1
    // is a net without arrow. Tests repeat the lookup after a rename, because either the link's
    // net or the net's arrow may have changed.
    return p->nets[p->links[link].net].icom;
  }

  // The sheet wrapper of the segment of `link` on diagram d.
  std::unique_ptr<XVArrowWrapper> Activate(int d, int link, int scope = 1) {
    // The current window data must belong to the diagram being activated, so it is set before the
    // wrapper is made.
    g_cww = m->dgrs[d].ww;
    // The fixture owns the window and the wrapper gets a bare pointer to it. A further Activate
    // destroys the previous window, so a test should work with one wrapper at a time.
    window_ = std::make_unique<DiagramWindowOf>(m, d);
    ArrowSegmentHit hit;
    hit.icom = NetArrow(d, link);
    hit.kind = 1;
    hit.seg = SegOf(d, link);
    // The scope goes both into the hit and into the handler's saved state, so that the two agree
    // when the wrapper starts.
    hit.chgscope = scope;
    handler_.SavedState().chgscope = scope;
    return std::make_unique<XVArrowWrapper>(&handler_, 14188, window_.get(), m, hit);
  }

  void ExpectTablesInOrder() {
    for (int d : {0, d1, d2}) {
      SCOPED_TRACE("diagram " + std::to_string(d));
      // The check answers a text that is empty when the tables are in order, so a failure prints
      // the complaint itself along with the diagram.
      EXPECT_EQ(pm::procdata::CheckSegmentTables(m->dgrs[d].page), "");
    }
  }

  ScopedService<ScriptedMessageBox> box_;
  TestArrowHandler handler_;
  std::unique_ptr<DiagramWindowOf> window_;
};

// ---- naming -------------------------------------------------------------

TEST_F(ArrowWrapperTest, NamingAnUnnamedSegmentAfterAnArrowJoinsItAndCreatesNone) {
  const int order = Icom(m, "Order");
  Arrow(0, order, 100);
  const int unnamed = Icom(m, "x");
  // The stock name contains the arrow's own index, so it can be written only after Icom has given
  // that index; "x" just fills the gap.
  SetText(m->icoms[unnamed].name, LoadMsgStr1d(pm::uiresources::kStrUnnamedArrow, unnamed));
  const int link = Arrow(d1, unnamed, 200);
  const int arrows = m->nicoms;
  auto w = Activate(d1, link);
  std::string name;
  w->GetName(name);
  EXPECT_EQ(name, std::string(LoadMsgStr1d(pm::uiresources::kStrUnnamedArrow, unnamed)));
  // "ORDER" finds "Order" regardless of case. The net moves to the existing arrow, which takes
  // over the new spelling, and the wrapper then reports that arrow as its object.
  EXPECT_TRUE(w->SetArrowName("ORDER", FALSE));
  EXPECT_EQ(m->nicoms, arrows) << "no arrow is created";
  EXPECT_FALSE(w->WasObjectCreated());
  EXPECT_EQ(NetArrow(d1, link), order) << "the net joins the arrow of the name";
  EXPECT_STREQ(m->icoms[order].name, "ORDER");
  EXPECT_EQ(w->GetObjectId(), order);
  ExpectTablesInOrder();
}

TEST_F(ArrowWrapperTest, ANetWithoutArrowTakesTheNamedArrowOnItsOwnNet) {
  const int order = Icom(m, "Order");
  Arrow(0, order, 100);
  // -1 gives the link a net that carries no arrow yet.
  const int link = Arrow(d1, -1, 200);
  const int net = m->dgrs[d1].page->links[link].net;
  const int nets = m->dgrs[d1].page->nnets;
  auto w = Activate(d1, link);
  // Mode 1 asks for a rename of all occurrences, the case that would normally raise the question.
  int mode = 1;
  EXPECT_TRUE(w->ValidateArrowName("Order", mode, nullptr));
  EXPECT_TRUE(box_->Calls().empty()) << "a net without arrow renames nothing else";
  EXPECT_TRUE(w->SetArrowName("Order", FALSE));
  EXPECT_EQ(m->dgrs[d1].page->links[link].net, net) << "no net is split off";
  EXPECT_EQ(m->dgrs[d1].page->nnets, nets);
  EXPECT_EQ(NetArrow(d1, link), order);
  ExpectTablesInOrder();
}

TEST_F(ArrowWrapperTest, RenamingOneLinkOfAJoinedNetSplitsItCleanly) {
  const int order = Icom(m, "Order");
  // Two links of one net meeting at (200, 150), the second going on down.
  const int first = Link(m, d1, order);
  const int net = m->dgrs[d1].page->links[first].net;
  // The second link is made on the first one's net, so renaming just one of them cannot be done by
  // changing the net's arrow in place.
  const int second = new_link(&m->dgrs[d1], net);
  for (auto [link, x1, x2] : {std::tuple{first, 100, 200}, {second, 200, 300}}) {
    sHseg s{};
    s.y = 150;
    s.x1 = x1;
    s.x2 = x2;
    s.lnk = link;
    // The outer ends, x 100 and x 300, get 5000 like the open ends made by Arrow. The two ends
    // that meet at x 200 get 0.
    s.src_conn = x1 == 100 ? 5000 : 0;
    s.snk_conn = x2 == 300 ? 5000 : 0;
    s.src_actid = s.snk_actid = -1;
    s.live = 1;
    add_hseg(&m->dgrs[d1], &s);
  }
  auto w = Activate(d1, first);
  EXPECT_TRUE(w->SetArrowName("Parts", FALSE));
  const int parts = NetArrow(d1, first);
  EXPECT_NE(parts, order);
  EXPECT_STREQ(m->icoms[parts].name, "Parts");
  ExpectTablesInOrder();
  // Going back to "Order" finds the existing arrow again, so the link ends where it began, and the
  // segment tables must survive this second move too.
  EXPECT_TRUE(w->SetArrowName("Order", FALSE)) << "a second rename reuses the split net";
  EXPECT_EQ(NetArrow(d1, first), order);
  ExpectTablesInOrder();
}

TEST_F(ArrowWrapperTest, ANewNameCreatesExactlyOneArrowAndTheFlagLastsUntilTheDisplayUpdate) {
  const int order = Icom(m, "Order");
  const int link = Arrow(d1, order, 200);
  // A second link of the same arrow on the same page shows that the rename stays with the
  // activated link and does not spread over the diagram.
  const int other = Arrow(d1, order, 300);
  const int arrows = m->nicoms;
  auto w = Activate(d1, link);
  EXPECT_TRUE(w->SetArrowName("Invoice", FALSE));
  EXPECT_EQ(m->nicoms, arrows + 1);
  EXPECT_TRUE(w->WasObjectCreated());
  const int invoice = NetArrow(d1, link);
  ASSERT_NE(invoice, order);
  EXPECT_STREQ(m->icoms[invoice].name, "Invoice");
  EXPECT_STREQ(m->icoms[order].name, "Order") << "the old arrow keeps its name";
  EXPECT_EQ(NetArrow(d1, other), order) << "the other link stays with the old arrow";
  ExpectTablesInOrder();
  // The created flag stays set after the rename so that it can still be asked for; the display
  // update is what ends it.
  w->UpdateDisplay();
  EXPECT_FALSE(w->WasObjectCreated());
  EXPECT_TRUE(m->mflags & kModelChanged);
}

TEST_F(ArrowWrapperTest, AnUnnamedArrowNamedAnewKeepsItsIndex) {
  // A0 to A6 take the indexes 0 to 6, so the next arrow gets 7. The assertion checks this, since
  // the stock name and the later comparisons rely on it.
  for (int i = 0; i < 7; ++i) Icom(m, ("A" + std::to_string(i)).c_str());
  const int seven = Icom(m, nullptr);
  ASSERT_EQ(seven, 7);
  SetText(m->icoms[seven].name, LoadMsgStr1d(pm::uiresources::kStrUnnamedArrow, 7));
  const int link = Arrow(d1, seven, 200);
  const int arrows = m->nicoms;
  auto w = Activate(d1, link, 0);
  // No arrow is called "Fresh", so there is nothing to join. An arrow that still has its stock
  // name is renamed in place instead of being left behind for a new one.
  EXPECT_TRUE(w->SetArrowName("Fresh", FALSE));
  EXPECT_EQ(m->nicoms, arrows);
  EXPECT_FALSE(w->WasObjectCreated());
  EXPECT_EQ(NetArrow(d1, link), 7);
  EXPECT_STREQ(m->icoms[7].name, "Fresh");
  EXPECT_EQ(handler_.namedPages, 0) << "the arrow had a name: its pages are there";
  ExpectTablesInOrder();
}

TEST_F(ArrowWrapperTest, TheFirstNameOfAnArrowWithoutNameAddsTheNamedPages) {
  // An empty name differs from the stock unnamed text: here the arrow counts as not named, and its
  // first real name makes the handler add the pages.
  const int bare = Icom(m, "");
  const int link = Arrow(d1, bare, 200);
  auto w = Activate(d1, link);
  EXPECT_FALSE(w->IsArrowNamed());
  EXPECT_TRUE(w->SetArrowName("Parts", FALSE));
  EXPECT_TRUE(w->IsArrowNamed());
  EXPECT_EQ(handler_.namedPages, 1);
  EXPECT_FALSE(w->SetArrowName("", FALSE)) << "an empty name changes nothing";
  EXPECT_STREQ(m->icoms[NetArrow(d1, link)].name, "Parts");
}

TEST_F(ArrowWrapperTest, TheRenameAllQuestionComesOnlyWithTheModeAndAChangedName) {
  const int order = Icom(m, "Order");
  const int link = Arrow(d1, order, 200);
  auto w = Activate(d1, link);
  // mode goes in as the request and comes back as the decision, which the caller passes on to
  // SetArrowName. No and Cancel both turn 1 into 0, but Cancel also answers FALSE, so the rename
  // should not go ahead. "order" differs from "Order" in case alone and still counts as changed.
  struct Case {
    int mode;
    const char* name;
    int answer;  // 0: no question expected
    BOOL result;
    int modeAfter;
  } cases[] = {
      {0, "Supply", 0, TRUE, 0},         {1, "Order", 0, TRUE, 1},
      {1, "Supply", IDYES, TRUE, 1},     {1, "Supply", IDNO, TRUE, 0},
      {1, "Supply", IDCANCEL, FALSE, 0}, {1, "order", IDYES, TRUE, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(c.mode));
    // The box keeps its calls across the cases, so each case compares with the count before it.
    const std::size_t before = box_->Calls().size();
    if (c.answer) box_->Answer(c.answer);
    int mode = c.mode;
    EXPECT_EQ(w->ValidateArrowName(c.name, mode, nullptr), c.result);
    EXPECT_EQ(mode, c.modeAfter);
    // This has to be an assertion, because the lines below read the last call and need one to
    // exist.
    ASSERT_EQ(box_->Calls().size(), before + (c.answer ? 1 : 0));
    if (c.answer) {
      const auto& call = box_->Calls().back();
      // The question names the old name "Order" in each of these cases, since validating asks but
      // does not rename.
      EXPECT_EQ(call.text, "Are you sure you want to rename all arrows named:\n\nOrder\n\nto:\n\n" +
                               std::string(c.name) + "\n\nin model:\nPlant ?\n");
      EXPECT_EQ(call.type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
    }
  }
  EXPECT_TRUE(box_->Errors().empty());
}

// The arrow Order with a net on each of the three pages.
struct OrderOnEveryPage {
  int order, link0, link1, link2;
};

TEST_F(ArrowWrapperTest, RenameAllConfirmedRenamesTheArrowOnEveryPage) {
  OrderOnEveryPage o{};
  o.order = Icom(m, "Order");
  o.link0 = Arrow(0, o.order, 100);
  o.link1 = Arrow(d1, o.order, 200);
  o.link2 = Arrow(d2, o.order, 300);
  const int arrows = m->nicoms;
  auto w = Activate(d1, o.link1);
  box_->Answer(IDYES);
  int mode = 1;
  ASSERT_TRUE(w->ValidateArrowName("Supply", mode, nullptr));
  // mode is still 1 after the Yes. The text of the arrow's record is replaced, so the nets on all
  // three pages show "Supply" without being moved to another arrow.
  EXPECT_TRUE(w->SetArrowName("Supply", mode));
  EXPECT_EQ(m->nicoms, arrows);
  EXPECT_STREQ(m->icoms[o.order].name, "Supply");
  EXPECT_EQ(NetArrow(0, o.link0), o.order);
  EXPECT_EQ(NetArrow(d1, o.link1), o.order);
  EXPECT_EQ(NetArrow(d2, o.link2), o.order);
  ExpectTablesInOrder();
}

TEST_F(ArrowWrapperTest, RenameAllAfterAPickGivesThePickedArrowTheNameAndEveryNet) {
  OrderOnEveryPage o{};
  o.order = Icom(m, "Order");
  const int goods = Icom(m, "Goods");
  o.link0 = Arrow(0, o.order, 100);
  o.link1 = Arrow(d1, o.order, 200);
  o.link2 = Arrow(d2, o.order, 300);
  // The picked arrow has a net of its own, which must stay with it while the nets of Order come
  // over.
  const int goodsLink = Arrow(0, goods, 400);
  auto w = Activate(d1, o.link1);
  // Picking from the list notes the choice without touching the net. SetArrowName later acts on
  // both arrows: the picked one gets the new text and takes the nets of the old one.
  EXPECT_TRUE(w->AcceptListName("Goods", goods));
  EXPECT_EQ(NetArrow(d1, o.link1), o.order) << "the net keeps its arrow until the name is set";
  box_->Answer(IDYES);
  int mode = 1;
  ASSERT_TRUE(w->ValidateArrowName("Freight", mode, nullptr));
  EXPECT_TRUE(w->SetArrowName("Freight", mode));
  EXPECT_STREQ(m->icoms[goods].name, "Freight");
  for (auto [d, link] : {std::pair{0, o.link0}, {d1, o.link1}, {d2, o.link2}, {0, goodsLink}}) {
    SCOPED_TRACE("diagram " + std::to_string(d));
    EXPECT_EQ(NetArrow(d, link), goods);
  }
  EXPECT_TRUE(m->dgrs[d2].inuse & kDiagChanged) << "the other pages are marked changed";
  ExpectTablesInOrder();
}

TEST_F(ArrowWrapperTest, RenameAllAnsweredNoRenamesOnlyTheActivatedNet) {
  OrderOnEveryPage o{};
  o.order = Icom(m, "Order");
  o.link0 = Arrow(0, o.order, 100);
  o.link1 = Arrow(d1, o.order, 200);
  o.link2 = Arrow(d2, o.order, 300);
  auto w = Activate(d1, o.link1);
  box_->Answer(IDNO);
  int mode = 1;
  ASSERT_TRUE(w->ValidateArrowName("Supply", mode, nullptr));
  // No has turned mode into 0, so this is a rename of the activated net alone. It gets a new arrow
  // "Supply", and the other pages stay with Order.
  EXPECT_TRUE(w->SetArrowName("Supply", mode));
  const int supply = NetArrow(d1, o.link1);
  EXPECT_NE(supply, o.order);
  EXPECT_STREQ(m->icoms[supply].name, "Supply");
  EXPECT_STREQ(m->icoms[o.order].name, "Order");
  EXPECT_EQ(NetArrow(0, o.link0), o.order);
  EXPECT_EQ(NetArrow(d2, o.link2), o.order);
  ExpectTablesInOrder();
  // A second rename in the same run reuses the net it split off.
  const int nets = m->dgrs[d1].page->nnets;
  EXPECT_TRUE(w->SetArrowName("Order", FALSE));
  EXPECT_EQ(m->dgrs[d1].page->nnets, nets);
  EXPECT_EQ(NetArrow(d1, o.link1), o.order);
  ExpectTablesInOrder();
}

TEST_F(ArrowWrapperTest, WithTheFontFlagARenameMovesEveryNetOfTheOldArrow) {
  OrderOnEveryPage o{};
  o.order = Icom(m, "Order");
  o.link0 = Arrow(0, o.order, 100);
  o.link1 = Arrow(d1, o.order, 200);
  o.link2 = Arrow(d2, o.order, 300);
  // The flag widens a plain rename to all pages, though in another way than rename-all: a
  // different arrow gets the new name and the nets move to it, while Order keeps its record and
  // text.
  handler_.SavedState().fontow1 = 1;
  auto w = Activate(d1, o.link1);
  EXPECT_TRUE(w->SetArrowName("Supply", FALSE));
  const int supply = NetArrow(d1, o.link1);
  ASSERT_NE(supply, o.order);
  EXPECT_EQ(NetArrow(0, o.link0), supply);
  EXPECT_EQ(NetArrow(d2, o.link2), supply);
  EXPECT_STREQ(m->icoms[o.order].name, "Order") << "the old arrow keeps its name";
  ExpectTablesInOrder();
}

// ---- style ----------------------------------------------------------------

TEST_F(ArrowWrapperTest, TypeToAllInstancesRewritesContextAndDecompositionLinksOnly) {
  const int order = Icom(m, "Order");
  const int link0 = Arrow(0, order, 100);
  const int link1 = Arrow(d1, order, 200);
  // A diagram of a special type (neither context nor decomposition).
  const int tree = d2;
  // The page of d2 is borrowed for this case. The kind is changed after the fixture has opened the
  // page, and put back further down.
  m->dgrs[tree].kind = -5;
  const int treeLink = Arrow(tree, order, 100);
  const int otherLink = Arrow(d1, Icom(m, "Other"), 300);
  for (auto [d, link] : {std::pair{0, link0}, {d1, link1}, {tree, treeLink}, {d1, otherLink}})
    m->dgrs[d].page->links[link].lkflags = 0x1F;
  auto w = Activate(d1, link1);
  // The type sits in the upper four bits, so type 2 is 0x20. Applied to all instances it replaces
  // the whole value, 0x1F to 0x20; applied to one segment it keeps the low bits, 0x15 to 0x35 for
  // type 3.
  EXPECT_TRUE(w->ApplyTypeToAllInstances(2));
  EXPECT_EQ(m->dgrs[0].page->links[link0].lkflags, 0x20) << "low four bits cleared";
  EXPECT_EQ(m->dgrs[d1].page->links[link1].lkflags, 0x20);
  EXPECT_EQ(m->dgrs[tree].page->links[treeLink].lkflags, 0x1F) << "special diagrams are left";
  m->dgrs[tree].kind = kDiagDecomposition;
  EXPECT_EQ(m->dgrs[d1].page->links[otherLink].lkflags, 0x1F) << "other arrows are left";
  m->dgrs[d1].page->links[link1].lkflags = 0x15;
  EXPECT_TRUE(w->ApplyTypeToSegment(3));
  EXPECT_EQ(m->dgrs[d1].page->links[link1].lkflags, 0x35) << "the low four bits stay";
  EXPECT_EQ(w->GetArrowType(), 3);
  // With the type marked as not applicable the getter answers -1, although the link still holds
  // type 3.
  w->SetTypeNotApplicable(TRUE);
  EXPECT_EQ(w->GetArrowType(), -1);
}

TEST_F(ArrowWrapperTest, TheSameTypeOrThicknessAgainMovesNoArrowEnd) {
  const int order = Icom(m, "Order");
  const int link = Arrow(d1, order, 200);
  sNlink& l = m->dgrs[d1].page->links[link];
  // 0x10 is type 1. Setting type 1 and width 2 again must therefore be recognised as no change and
  // leave the list of end moves empty.
  l.lkflags = 0x10;
  l.width = 2;
  auto w = Activate(d1, link);
  EXPECT_TRUE(w->SetArrowType(1));
  EXPECT_TRUE(w->SetWidth(2));
  EXPECT_TRUE(g_endMoves.empty());
  EXPECT_TRUE(w->SetArrowType(4));
  EXPECT_EQ(l.lkflags, 0x40);
  ASSERT_EQ(g_endMoves.size(), 2u) << "the source end and the sink end";
  EXPECT_EQ(g_endMoves[0].oldStyle, 1);
  EXPECT_EQ(g_endMoves[0].newStyle, 4);
  EXPECT_EQ(g_endMoves[0].mask, 1) << "a type change";
  EXPECT_TRUE(w->SetWidth(5));
  EXPECT_EQ(l.width, 5);
  // Entries 0 and 1 come from the type change, 2 and 3 from the thickness change, so entry 3 is
  // the last end moved.
  ASSERT_EQ(g_endMoves.size(), 4u);
  EXPECT_EQ(g_endMoves[3].oldWidth, 2);
  EXPECT_EQ(g_endMoves[3].newWidth, 5);
  EXPECT_EQ(g_endMoves[3].mask, 2) << "a thickness change";
  int lo = 0, hi = 0;
  w->GetWidthRange(lo, hi);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 12);
  // Type 2 is saved in its shifted form, 0x20, and the type tool receives the same byte.
  EXPECT_TRUE(w->SetTypeAsDefault(2));
  EXPECT_EQ(handler_.SavedState().arrtyp, 0x20);
  EXPECT_EQ(g_toolTypes, std::vector<BYTE>{0x20});
}

// ---- colours --------------------------------------------------------------

TEST_F(ArrowWrapperTest, ANetWithoutColoursReadsTheArrowsAndTheThirdColourIsNone) {
  const int order = Icom(m, "Order");
  const int link = Arrow(d1, order, 200);
  m->icoms[order].clr[0] = 7;
  // 255 stands for no colour, on a net as on an arrow. The first colour can thus fall back from
  // the net to the arrow's 7, while the second finds none in either place.
  m->icoms[order].clr[1] = 255;
  auto w = Activate(d1, link);
  // The three colour roles offer methods of the same names through separate bases, so the base
  // pointer chooses which colour a call means.
  XVBaseColorAProp* a = w.get();
  XVBaseColorBProp* b = w.get();
  XVBaseColorCProp* c = w.get();
  int index = -1;
  EXPECT_TRUE(a->GetColorIndex(index));
  EXPECT_EQ(index, 7) << "255 on the net reads the arrow's";
  EXPECT_FALSE(b->GetColorIndex(index)) << "neither net nor arrow has one";
  // A failed read still writes its argument: the 7 left from the call before is replaced by 255.
  EXPECT_EQ(index, 255);
  EXPECT_TRUE(a->SetColorIndex(9));
  EXPECT_TRUE(a->GetColorIndex(index));
  EXPECT_EQ(index, 9);
  EXPECT_FALSE(c->GetColorIndex(index));
  EXPECT_EQ(index, 255);
  EXPECT_TRUE(c->SetColorIndex(3));
  std::string role;
  a->GetRoleName(role);
  EXPECT_EQ(role, "Label Color");
  char letter = 0;
  b->GetRoleLetter(letter);
  EXPECT_EQ(letter, 'A');
}

TEST_F(ArrowWrapperTest, ColoursToAllOccurrencesMoveIntoTheArrow) {
  const int order = Icom(m, "Order");
  const int link1 = Arrow(d1, order, 200);
  const int link0 = Arrow(0, order, 100);
  // These references point into the net tables of the two pages. They serve here because the test
  // adds no net after taking them.
  sNet& here = m->dgrs[d1].page->nets[m->dgrs[d1].page->links[link1].net];
  sNet& there = m->dgrs[0].page->nets[m->dgrs[0].page->links[link0].net];
  here.clr[0] = 4;
  here.clr[1] = 5;
  there.clr[0] = there.clr[1] = 6;
  auto w = Activate(d1, link1);
  // The activated net's 4 and 5 become the arrow's colours, and the nets go back to 255 so that
  // they read them from the arrow. The 6 of the other page is dropped, since a net's own colour
  // would hide the arrow's.
  w->ApplyColorsToAllOccurrences();
  EXPECT_EQ(m->icoms[order].clr[0], 4);
  EXPECT_EQ(m->icoms[order].clr[1], 5);
  for (const sNet* n : {&here, &there}) {
    EXPECT_EQ(n->clr[0], 255);
    EXPECT_EQ(n->clr[1], 255);
  }
}

// A device that keeps the lines and polygons a replay draws.
class ShapeCapture : public pm::platform::gdi::Device {
 public:
  explicit ShapeCapture(std::shared_ptr<pm::platform::gdi::TextEngine> text)
      : text_(std::move(text)) {}
  // Page size and horizontal resolution get fixed values, so the replay does not depend on a real
  // screen; other capabilities read as 0.
  int Caps(int index) const override {
    return index == HORZRES ? 1024 : index == VERTRES ? 768 : index == LOGPIXELSX ? 96 : 0;
  }
  pm::platform::gdi::TextEngine& Text() override { return *text_; }
  bool IsVector() const override { return true; }
  void Polyline(const POINT* pts, int count, const pm::platform::gdi::PenInfo& pen,
                const pm::platform::gdi::DrawState&) override {
    // The points are copied, and the pen colour goes in at the same index, so lines[i] and
    // penColors[i] describe the same stroke.
    lines.emplace_back(pts, pts + count);
    penColors.push_back(pen.color);
  }
  void Shape(const pm::platform::gdi::ShapeDesc& shape, const pm::platform::gdi::PenInfo*,
             const pm::platform::gdi::BrushInfo*, const pm::platform::gdi::DrawState&) override {
    // Shapes other than polygons are left out, which keeps the arrow head easy to find in the
    // list.
    if (shape.kind == pm::platform::gdi::ShapeKind::Polygon)
      polygons.emplace_back(shape.points, shape.points + shape.count);
  }
  void ArcStroke(const RECT&, double, double, const pm::platform::gdi::PenInfo&,
                 const pm::platform::gdi::DrawState&) override {}
  void FillRegion(const pm::platform::gdi::Region&, const pm::platform::gdi::BrushInfo&,
                  const pm::platform::gdi::DrawState&) override {}
  void DrawText(const pm::platform::gdi::TextRun&, const pm::platform::gdi::DrawState&) override {
    ++texts;
  }
  bool Blit(int, int, int, int, const pm::platform::gdi::Pixmap*, int, int, int, int, DWORD,
            const pm::platform::gdi::BrushInfo*, COLORREF,
            const pm::platform::gdi::DrawState&) override {
    return true;
  }

  std::vector<std::vector<POINT>> lines, polygons;
  std::vector<COLORREF> penColors;
  int texts = 0;

 private:
  std::shared_ptr<pm::platform::gdi::TextEngine> text_;
};

TEST_F(ArrowWrapperTest, TheColourSampleDrawsTextALineAndAHeadInTheArrowColour) {
  const int link = Arrow(d1, Icom(m, "Order"), 200);
  auto w = Activate(d1, link);
  // The sample is drawn into a recording and then replayed on the capturing device, which lets the
  // test check coordinates instead of pixels.
  const HDC rec = pm::platform::gdi::CreateRecordingDC(nullptr);
  DRAWITEMSTRUCT item;
  item.hDC = rec;
  item.rcItem = RECT{10, 20, 110, 60};
  const COLORREF arrow = RGB(200, 0, 0);
  w->DrawSample(&item, RGB(0, 0, 200), arrow, 0);
  auto capture = std::make_unique<ShapeCapture>(
      std::make_shared<pm::platform::gdi::FixedTextEngine>(pm::platform::gdi::FixedMetrics{}));
  // The device context takes over the capture, so the plain pointer is fetched before the move. It
  // must not be used after the target context is deleted, which is why the checks come first.
  ShapeCapture* seen = capture.get();
  const HDC target = pm::platform::gdi::CreateDeviceDC(std::move(capture));
  ASSERT_TRUE(pm::platform::gdi::ReplayRecording(rec, target));
  EXPECT_EQ(seen->texts, 1) << "\"TEXT\" on one line at the top";
  ASSERT_EQ(seen->lines.size(), 1u);
  // The rectangle runs from x 10 to 110 and y 20 to 60. The line thus goes from 10 - 2 = 8 to 110
  // - 5 = 105 at y (20 + 60) / 2 = 40.
  EXPECT_EQ(seen->lines[0].front().x, 8) << "2 units left of the left edge";
  EXPECT_EQ(seen->lines[0].back().x, 105) << "5 units left of the right edge";
  EXPECT_EQ(seen->lines[0].front().y, 40) << "at the vertical middle";
  EXPECT_EQ(seen->penColors[0], arrow);
  ASSERT_EQ(seen->polygons.size(), 1u);
  const std::vector<POINT>& head = seen->polygons[0];
  ASSERT_EQ(head.size(), 3u);
  // The tip touches the right edge at the middle height; the base lies 18 units back, at 110 - 18
  // = 92, and reaches 8 units up and down, to 32 and 48.
  EXPECT_EQ(head[0].x, 110);
  EXPECT_EQ(head[0].y, 40);
  EXPECT_EQ(head[1].x, 92);
  EXPECT_EQ(head[1].y, 32);
  EXPECT_EQ(head[2].y, 48);
  DeleteDC(target);
  DeleteDC(rec);
}

// ---- the dictionary row --------------------------------------------------

TEST_F(ArrowWrapperTest, DictionaryRowNamesBindsAndDeletes) {
  // Three arrows fill the indexes 0 to 2, so the nameless one gets 3 and reads as "Untitled Arrow
  // 3".
  for (int i = 0; i < 3; ++i) Icom(m, "Used");
  const int three = Icom(m, "");
  const int unused = Icom(m, "Spare");
  Arrow(d1, 0, 200);
  XVArrowDictionaryWrapper row(m);
  EXPECT_EQ(row.GetNameLabel(), "Name:");
  ASSERT_TRUE(row.SetObjectId(three));
  std::string name;
  row.GetName(name);
  EXPECT_EQ(name, "Untitled Arrow 3");
  // Freeing arrow 2 leaves a hole in the table. It serves as a refused id in the loop and is the
  // slot that CreateObject takes at the end.
  zq_free_icom(m, 2);
  for (int id : {m->icomslots, 2, -1}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(row.SetObjectId(id));
    EXPECT_EQ(row.GetObjectId(), three) << "the binding stays";
  }
  // Arrow 0 has a net on d1, so it counts as in use and both delete checks refuse it.
  ASSERT_TRUE(row.SetObjectId(0));
  EXPECT_FALSE(row.CanDelete());
  EXPECT_FALSE(row.ConfirmDelete(FALSE));
  EXPECT_TRUE(box_->Calls().empty()) << "no report unless asked";
  box_->Answer(IDOK);
  EXPECT_FALSE(row.ConfirmDelete(TRUE));
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_EQ(box_->Calls()[0].text, "Arrow name is in use.\nCannot delete it.");
  EXPECT_EQ(box_->Calls()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
  ASSERT_TRUE(row.SetObjectId(unused));
  const int count = row.GetObjectCount();
  EXPECT_TRUE(row.ConfirmDelete(TRUE));
  EXPECT_TRUE(row.DeleteObject());
  // Deleting unbinds the row, so a second delete has nothing to act on. The activity row behaves
  // differently and keeps its id after a delete.
  EXPECT_EQ(row.GetObjectId(), -1);
  EXPECT_FALSE(m->icoms[unused].inuse);
  EXPECT_EQ(row.GetObjectCount(), count - 1);
  EXPECT_FALSE(row.DeleteObject()) << "bound to none";
  EXPECT_TRUE(row.CreateObject());
  // Two slots are free by now, the hole at 2 and the one of the deleted arrow; the lower one is
  // reused.
  EXPECT_EQ(row.GetObjectId(), 2) << "the first free slot is taken";
}

// A referent (kind 2) borrows its arrow's name text: a rename in the
// dictionary replaces that text, so the referent must follow the new one
// (it read the freed text, and the model file's save crashed on it).
TEST_F(ArrowWrapperTest, ARenamedArrowsReferentTakesTheNewNameNotTheFreedOne) {
  const int arrow = Icom(m, "Order");
  const int referent = new_activ(m);
  ASSERT_GE(referent, 0);
  // xref is set before the kind, since becoming a referent makes the activity take its name from
  // the arrow it refers to.
  m->acts[referent].xref = arrow;
  set_activ_kind(m, &m->acts[referent], 2);
  // The pointers are compared, not the letters: the referent must share the arrow's text and not
  // hold a copy of it.
  ASSERT_EQ(m->acts[referent].name, m->icoms[arrow].name);
  XVArrowDictionaryWrapper row(m);
  ASSERT_TRUE(row.SetObjectId(arrow));
  ASSERT_TRUE(row.SetName("Customer order"));
  // After the rename the addresses must match again. Equal letters alone would not show that the
  // referent moved to the new text.
  EXPECT_EQ(m->acts[referent].name, m->icoms[arrow].name);
  EXPECT_STREQ(m->acts[referent].name, "Customer order");
}

TEST_F(ArrowWrapperTest, TextsAuthorAndNotesOfTheBoundArrow) {
  SetText(m->author, "Model Author");
  XVArrowDictionaryWrapper row(m);
  std::string text;
  // Without a bound arrow there is no record to write to, so the setters refuse, including the one
  // for a notes text.
  EXPECT_FALSE(row.SetDefinition("x")) << "no arrow bound";
  EXPECT_FALSE(row.SetFacts("x"));
  ASSERT_TRUE(row.SetObjectId(Icom(m, "Order")));
  row.GetAuthor(text);
  EXPECT_EQ(text, "Model Author") << "the model's default";
  EXPECT_TRUE(row.SetAuthor("Model Author"));
  // Null keeps the arrow following the model's author, while a different name is stored as its
  // own.
  EXPECT_EQ(row.GetArrowRecord()->author, nullptr) << "the default is not copied";
  EXPECT_TRUE(row.SetAuthor("Someone"));
  row.GetAuthor(text);
  EXPECT_EQ(text, "Someone");
  EXPECT_TRUE(row.SetConstraints("Limits"));
  EXPECT_TRUE(row.SetNote("A note"));
  row.GetConstraints(text);
  EXPECT_EQ(text, "Limits");
  // The notes record is read directly, which relies on the writes above having made it.
  EXPECT_STREQ(row.GetArrowRecord()->notes->note, "A note");
  EXPECT_EQ(row.GetUdpIter(), nullptr) << "no UDP iterator without the grid cells";
}

}  // namespace
