// The diagram frame: its column and label tables, columns scaled to the
// page, printing without borders, the custom header, the project, author,
// status, context and parent number fields of the IDEF0 header block.
#include "modelstudio/drawing/core/diagram_frame.h"

#include "base/basicutil/status_strings.h"
#include "modelstudio/drawing/core/tests/layer_fixture.h"
#include "platform/core/resources.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"

namespace {

using pm::test::Seg;

// The order is the contract: the frame finds its labels by index in gs_localstrs, and the resource
// ids checked further down are listed in this same order.
const char* const kLabels[18] = {
    "USED AT:",    "AUTHOR:",    "DATE:",
    "REV:",        "PROJECT:  ", "NOTES:  1  2  3  4  5  6  7  8  9  10",
    "WORKING",     "DRAFT",      "RECOMMENDED",
    "PUBLICATION", "READER",     "DATE",
    "CONTEXT:",    "NODE:",      "TITLE:",
    "NUMBER:",     "TOP",        "untitled"};

class DiagramFrameTest : public pm::test::LayerFixture {
 protected:
  DiagramFrameTest() {
    TargetAt(-200, -200);
    for (int i = 0; i < 18; ++i) labels_[i] = const_cast<char*>(kLabels[i]);
    // The global points into this fixture, which is why the destructor has to clear it.
    gs_localstrs = labels_;
    g_prborder = 3;
    d_.ww.vistop = -150;
    d_.ww.visbottom = 800;
    d_.ww.visright = 1200;
    d_.page.idefkit = 1;
    d_.page.ideftitle = 1;
    // An index of -1 stands for no activity and no parent. Tests that need either set it
    // themselves.
    d_.dgrs[0].actid = -1;
    d_.dgrs[0].parent = -1;
  }
  ~DiagramFrameTest() override {
    gs_localstrs = nullptr;
    g_pStatusObject = nullptr;
    g_printing = 0;
  }
  void Draw() { draw_frame(cap_.dc, 0, at_.get()); }
  // A second diagram in use that diagram 0 can name as its parent.
  void AddParent(int kind) {
    // Growing the vector can move its records, so Bind follows once the second one is filled in.
    // The window pointer is cleared after Bind, leaving a parent without a workspace.
    d_.dgrs.resize(2);
    d_.dgrs[1] = sDiagr{};
    d_.dgrs[1].inuse = kDiagInUse;
    d_.dgrs[1].kind = kind;
    d_.dgrs[1].parent = -1;
    d_.dgrs[1].actid = -1;
    d_.dgrs[1].dgrno = Text("0");
    d_.Bind();
    d_.dgrs[1].ww = nullptr;
    d_.dgrs[0].parent = 1;
  }
  int FilledRects() const {
    int n = 0;
    // The brush flag counts as 0 or 1, so outlines add nothing to the sum.
    for (const auto& op : cap_.Of("rect")) n += op.brush;
    return n;
  }
  char* labels_[18] = {};
};

TEST_F(DiagramFrameTest, ColumnsAndLabelsStartFromTheirTables) {
  const int columns[9] = {92, 198, 380, 520, 718, 767, 903, 966, 1040};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(g_bx[i], columns[i]) << i;
  // The ids are not in rising order, for example 10298 stands before 10297, so a label cannot be
  // found by counting up from the first id.
  const UINT ids[18] = {10293, 10294, 10295, 10298, 10297, 10597, 14173, 14174, 14175,
                        14176, 10299, 10300, 10301, 10305, 10303, 10304, 10302, 10296};
  for (int i = 0; i < 18; ++i) {
    char buffer[256] = {};
    LoadString(_rcInst, ids[i], buffer, sizeof buffer);
    EXPECT_STREQ(buffer, kLabels[i]) << i;
  }
}

TEST_F(DiagramFrameTest, ColumnsScaleToThePageWidth) {
  // Half of the full width of 1040, so the columns come out halved: 520 becomes 260, 198 becomes
  // 99 and the last one equals the page width.
  d_.page.aawdt = 520;
  Draw();
  EXPECT_EQ(g_bxs[3], 260);
  EXPECT_EQ(g_bxs[1], 99);
  EXPECT_EQ(g_bxs[8], 520);
}

TEST_F(DiagramFrameTest, PrintingWithoutBordersDrawsNothing) {
  g_printing = 1;
  g_prborder = 0;
  Draw();
  EXPECT_TRUE(cap_.ops.empty());
}

TEST_F(DiagramFrameTest, CustomHeaderWithoutCodesDrawsOnlyItsSeparator) {
  d_.page.idefkit = 2;
  d_.page.ideftitle = 0;
  Draw();
  // The separator runs along y 0, from 0 to 999. The outer rectangle reaches up to -22 to take in
  // the header and down to 600. Adding ox_ and oy_ turns recorded positions back into diagram
  // units.
  EXPECT_EQ(Lines(), (std::vector<Seg>{{0, 0, 999, 0}}));
  EXPECT_TRUE(Texts2().empty());
  bool outer = false;
  for (const auto& op : cap_.Of("rect"))
    outer |= op.box.left + ox_ == 0 && op.box.top + oy_ == -22 && op.box.right + ox_ == 1000 &&
             op.box.bottom + oy_ == 600;
  EXPECT_TRUE(outer);
}

TEST_F(DiagramFrameTest, ModelWithoutProjectOrNameIsUntitled) {
  Draw();
  EXPECT_NE(FindText("PROJECT:    untitled"), nullptr);
}

TEST_F(DiagramFrameTest, DecompositionShowsItsActivitysAuthorContextTheModels) {
  const int a = Act(0, 1, "Make");
  d_.acts[a].author = Text("Ann");
  d_.model.author = Text("Bob");
  d_.dgrs[0].actid = a;
  // Both authors are set throughout, so the kind of diagram alone decides which of the two is
  // printed.
  for (const auto& [kind, author] :
       {std::pair{kDiagDecomposition, "AUTHOR:  Ann"}, std::pair{kDiagContext, "AUTHOR:  Bob"}}) {
    SCOPED_TRACE(author);
    cap_.ops.clear();
    d_.dgrs[0].kind = kind;
    Draw();
    EXPECT_NE(FindText(author), nullptr);
  }
}

// The mark depends on the status pointer being the status object's own string, not on equal
// characters.
TEST_F(DiagramFrameTest, OnlyTheStatusObjectsOwnTextsGetTheMark) {
  XVStatusString statuses;
  {
    pm::platform::ScopedResourceHandle resources(_rcInst);
    statuses.LoadStatusStrings();
  }
  ASSERT_NE(statuses.GetDraft(), nullptr);
  g_pStatusObject = &statuses;
  d_.dgrs[0].status = statuses.GetDraft();
  struct DiagramStatus : pm::drawing::OwnBoxStatus {
    char* boxStatus(sModel*, const sDiagr* d) override { return d->status; }
  } status;
  pm::drawing::SetBoxStatusHost(&status);
  Draw();
  ASSERT_EQ(FilledRects(), 1);
  for (const auto& op : cap_.Of("rect"))
    if (op.brush) {
      // Header rows are 22 high and start at -88. The draft status is in row 1, counted from 0, so
      // its mark starts at -66.
      EXPECT_EQ(op.box.top + oy_, 22 * 1 - 88);
    }
  cap_.ops.clear();
  d_.dgrs[0].status = Text(statuses.GetDraft());  // typed by the user: equal, not its own
  Draw();
  EXPECT_EQ(FilledRects(), 0);
  statuses.FreeStatusStrings();
  // The host is a local object and must be unhooked before it goes out of scope.
  pm::drawing::SetBoxStatusHost(nullptr);
}

TEST_F(DiagramFrameTest, ContextBoxShowsTopOnContextsAndTheParentNumberOnDecompositions) {
  AddParent(kDiagContext);
  d_.dgrs[0].kind = kDiagContext;
  Draw();
  EXPECT_NE(FindText("TOP"), nullptr);
  EXPECT_EQ(TextAt("TOP").x, 970 - 85);
  // The context diagram has a parent in this test, yet nothing may be drawn at the place of the
  // parent's number.
  for (const auto& [text, x, y] : Texts2()) EXPECT_FALSE(x == 970 - 131 && y == -19) << text;
  cap_.ops.clear();
  d_.dgrs[0].kind = kDiagDecomposition;
  Draw();
  EXPECT_EQ(FindText("TOP"), nullptr);
  // The expected number is built with the model's own prefix and numbering settings, so the test
  // follows them instead of fixing a text. The string belongs to the caller, who frees it below.
  char* number = mk_actno(0, kDiagContext, d_.model.diaprefixflg, d_.model.dianumconv + 1, 1,
                          d_.model.actprefix, "0");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(TextAt(number).x, 970 - 131);
  EXPECT_EQ(TextAt(number).y, -19);
  farzfree(number);
}

TEST_F(DiagramFrameTest, SwimLaneAndOrgChartHaveNoContextLabel) {
  AddParent(kDiagContext);
  d_.dgrs[0].kind = kDiagDecomposition;
  for (const BYTE meth : {kMethSwimLane, kMethOrgChart, kMethIdef0}) {
    SCOPED_TRACE(static_cast<int>(meth));
    cap_.ops.clear();
    d_.dgrs[0].meth = meth;
    Draw();
    // Of the three methods, IDEF0 alone keeps the label; it runs last, which shows that the others
    // did not switch it off for good.
    EXPECT_EQ(FindText("CONTEXT:") != nullptr, meth == kMethIdef0);
  }
}

}  // namespace
