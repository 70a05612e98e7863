// The texts of one box: junction glyphs and numbers, data store and
// external numbers, numbering conventions, ABC figures and their override
// mark, name lines, node trees, and boxes whose records are out of range.
#include "modelstudio/drawing/core/box_texts.h"

#include "modelstudio/drawing/core/tests/box_fixture.h"

namespace {

using pm::test::BoxFixture;
using pm::test::kAscent;
using pm::test::kCharW;
using pm::test::kLeading;
using pm::test::kLineH;

class BoxTextsTest : public BoxFixture {
 protected:
  // With show at 1 the cost or frequency figure is drawn as well; with 0 it is left out and the
  // name keeps its place.
  void Draw(int box, int show = 1) {
    PrintAt& at = Target();
    draw_box_texts(cap_.dc, box, show, &at);
  }
};

// One junction kind and what its box must show. The shift is added to the glyph's centred x. A
// lone left bar stands 6 inside the box, so the middle of the remaining space lies 3 further
// right: between 106 and 160 it is 133 instead of 130. With a second bar the space is even again
// and the shift is 0.
struct JunctionCase {
  const char* name;
  BYTE kind;
  bool second_bar;
  int shift;
  const char* glyph;
};

class JunctionTest : public BoxTextsTest, public ::testing::WithParamInterface<JunctionCase> {};

TEST_P(JunctionTest, BarsGlyphAndNumberAtTheLowerRightCorner) {
  const JunctionCase& c = GetParam();
  d_.model.dgrs[0].meth = kMethIdef3;
  // The second argument runs 2 ahead of the kind, so kinds 5 to 9 go with 7 to 11. The name is
  // null and the number is 7, which must come out as J7.
  const int a = Act(c.kind, static_cast<BYTE>(c.kind + 2), nullptr, 7);
  const int box = BoxOf(a, 100, 100, 160, 140);
  d_.page.ndabs = 0;
  Draw(box);
  // Bars stand 6 units in from the sides and stop 1 unit short of the top and bottom edges: 100 +
  // 6 = 106 and 160 - 6 = 154, from y 101 to 139.
  EXPECT_TRUE(HasLine(106, 101, 106, 139));
  EXPECT_EQ(HasLine(154, 101, 154, 139), c.second_bar);
  const pm::test::Op* g = TextOf(c.glyph);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->points[0].x, c.shift + ((100 + 160 - kCharW) >> 1));
  EXPECT_EQ(g->points[0].y, ((100 + 140 - kAscent - kLeading) >> 1) - 1);
  const pm::test::Op* n = TextOf("J7");
  ASSERT_NE(n, nullptr);
  // The text starts exactly on the corner (160, 140), so the number lies outside the box, below
  // and to the right of it.
  EXPECT_EQ(n->points[0].x, 160);
  EXPECT_EQ(n->points[0].y, 140);
}

INSTANTIATE_TEST_SUITE_P(Kinds, JunctionTest,
                         ::testing::Values(JunctionCase{"AsyncAnd", 5, false, 3, "&"},
                                           JunctionCase{"SyncAnd", 6, true, 0, "&"},
                                           JunctionCase{"AsyncOr", 7, false, 3, "O"},
                                           JunctionCase{"SyncOr", 8, true, 0, "O"},
                                           JunctionCase{"Xor", 9, false, 3, "X"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The setting governs the number alone: the glyph must still be drawn when the number is gone.
TEST_F(BoxTextsTest, JunctionNumberHiddenWhenTheSettingIsOff) {
  pm::drawing::StoredDrawingSettings settings;
  settings.showJunctionNumbers = 0;
  pm::drawing::SetDrawingSettings(&settings);
  d_.model.dgrs[0].meth = kMethIdef3;
  const int box = BoxOf(Act(6, 8, nullptr, 7), 100, 100, 160, 140);
  Draw(box);
  EXPECT_NE(TextOf("&"), nullptr);
  EXPECT_EQ(TextOf("J7"), nullptr);
}

TEST_F(BoxTextsTest, DataStoreNumberWithPrefixAndNameCentredAfterIt) {
  d_.model.dgrs[0].meth = kMethDfd;
  // Bit 0x02 turns on data store numbers and 0x08 puts the D in front; the numbering test below
  // leaves 0x08 out and gets a plain 12.
  d_.model.showactnums = 0x02 | 0x08;
  const int box = BoxOf(Act(0, 4, "Files", 12), 100, 100, 200, 140);
  d_.page.ndabs = 0;
  Draw(box);
  const pm::test::Op* n = TextOf("D12");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->points[0].x, 103);
  EXPECT_EQ(n->points[0].y, 100 + ((40 - kLineH) >> 1));
  const pm::test::Op* name = TextOf("Files");
  ASSERT_NE(name, nullptr);
  // The number takes three characters, D12, with a gap of 3 on either side, hence the 6. The name
  // is then centred between this x and the right edge at 200, not across the whole box.
  const int x0 = 100 + 3 * kCharW + 6;
  EXPECT_EQ(name->points[0].x, ((x0 + 200) >> 1) - (5 * kCharW >> 1));
  EXPECT_EQ(name->points[0].y, ((100 + 140) >> 1) - (kLineH >> 1));
}

// A number of -1 means none. Two blanks are drawn in its place, and the -1 must not reach the page
// behind the prefix.
TEST_F(BoxTextsTest, DataStoreWithoutNumberShowsTwoBlanks) {
  d_.model.dgrs[0].meth = kMethDfd;
  d_.model.showactnums = 0x02 | 0x08;
  const int box = BoxOf(Act(0, 4, "Files", -1), 100, 100, 200, 140);
  d_.page.ndabs = 0;
  Draw(box);
  EXPECT_NE(TextOf("  "), nullptr);
  EXPECT_EQ(TextOf("D-1"), nullptr);
}

TEST_F(BoxTextsTest, NumberingNoneHidesActivityNumbersButKeepsDataStoresAndExternals) {
  d_.model.dgrs[0].meth = kMethDfd;
  d_.model.showactnums = 0x01 | 0x02 | 0x04;
  // Convention 2 overrides bit 0x01, which is set here, so the activity goes without a number. The
  // numbers of the data store and the external come from their own records and stay.
  d_.model.actnumconv = 2;
  const int act = BoxOf(Act(0, 2, "Run"), 100, 100, 200, 160);
  const int store = BoxOf(Act(0, 4, "Files", 12), 300, 100, 400, 140);
  const int ext = BoxOf(Act(4, 5, "Bank", 3), 500, 100, 600, 160);
  d_.page.ndabs = 1;
  for (int b : {act, store, ext}) Draw(b);
  EXPECT_NE(TextOf("12"), nullptr);
  EXPECT_NE(TextOf("3"), nullptr);
  // The activity has index 0, so this catches its number whether it is counted from 0 or from 1.
  for (const auto& op : Texts()) EXPECT_TRUE(op.text != "1" && op.text != "0") << op.text;
}

TEST_F(BoxTextsTest, ExternalOnADfdShowsItsNumberTopLeftAndNameBelow) {
  d_.model.dgrs[0].meth = kMethDfd;
  d_.model.showactnums = 0x04;
  const int a = Act(2, 5, nullptr, 3);
  d_.icoms.resize(1);
  d_.icoms[0].name = Text("Orders");
  d_.icoms[0].inuse = 1;
  d_.Bind();
  // The activity has no name of its own. Its xref of 0 leads to the first arrow record, and the
  // name drawn is that arrow's, Orders.
  d_.acts[a].xref = 0;
  const int box = BoxOf(a, 100, 100, 300, 200);
  d_.page.ndabs = 0;
  Draw(box);
  const pm::test::Op* n = TextOf("3");
  ASSERT_NE(n, nullptr);
  // The number sits 5 in from the left and 4 down from the top of the box; the name may start no
  // higher than one line below it.
  EXPECT_EQ(n->points[0].x, 105);
  EXPECT_EQ(n->points[0].y, 104);
  const pm::test::Op* name = TextOf("Orders");
  ASSERT_NE(name, nullptr);
  EXPECT_GE(name->points[0].y, 104 + kLineH);
}

// The first byte of the currency string selects the placement and the rest is the symbol: 1 and 3
// put the symbol in front, 2 and 4 behind, and 3 and 4 add a blank between symbol and number.
struct CostCase {
  const char* name;
  std::string currency;  // placement byte and symbol
  BYTE decimals;
  const char* expected;
};

class CostTest : public BoxTextsTest, public ::testing::WithParamInterface<CostCase> {};

TEST_P(CostTest, CostFigureByTheCurrencyPlacement) {
  const CostCase& c = GetParam();
  d_.model.showactcosts = 1;
  // The lower left corner holds one figure: 0 selects the cost, 1 the frequency, as the tests
  // further down use it.
  d_.model.llcorner = 0;
  d_.model.costdps = c.decimals;
  d_.model.currency = Text(c.currency);
  const int a = Act(0, 1, "Run");
  sAcost cost{};
  cost.cost = 1234.5;
  // The activity borrows a local record, so the pointer is cleared at the end of the test, before
  // the fixture that still holds the activity is torn down.
  d_.acts[a].costs = &cost;
  d_.acts[a].ncosts = 1;
  const int box = BoxOf(a, 100, 100, 300, 200);
  Draw(box);
  const pm::test::Op* t = TextOf(c.expected);
  ASSERT_NE(t, nullptr) << c.expected;
  EXPECT_EQ(t->points[0].x, 105);
  EXPECT_EQ(t->points[0].y, 200 - kLineH - 3);
  d_.acts[a].costs = nullptr;
}

// The dollar sign is not a hex digit, so the escape before it ends after the placement byte. In
// the last case there is no symbol after that byte, and 1234.5 comes out rounded to 1235, without
// separator or decimals.
INSTANTIATE_TEST_SUITE_P(
    Placements, CostTest,
    ::testing::Values(CostCase{"SymbolBlankNumber", std::string("\x03$"), 0x20, "$ 1,234.50"},
                      CostCase{"SymbolNumber", std::string("\x01$"), 0x20, "$1,234.50"},
                      CostCase{"NumberBlankSymbol", std::string("\x04$"), 0x20, "1,234.50 $"},
                      CostCase{"NumberSymbol", std::string("\x02$"), 0x20, "1,234.50$"},
                      CostCase{"EmptySymbol", std::string("\x03"), 0x20, "1235"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoxTextsTest, FrequencyAlwaysWithTwoDecimalsHere) {
  d_.model.showactcosts = 1;
  d_.model.llcorner = 1;
  // A setting of one decimal has no effect on this figure: 2.5 is still expected as 2.50.
  d_.model.freqdps = 1;
  const int a = Act(0, 1, "Run");
  d_.acts[a].aval1 = 2.5;
  Draw(BoxOf(a, 100, 100, 300, 200));
  EXPECT_NE(TextOf("2.50"), nullptr);
}

TEST_F(BoxTextsTest, OverriddenActivityGetsTheLShapedMark) {
  d_.model.showactcosts = 1;
  d_.model.llcorner = 1;
  const int a = Act(0, 1, "Run");
  // The flag is added to the use bits rather than assigned, so the activity stays in use.
  d_.acts[a].inuse |= kActInuseOverrideCosts;
  Draw(BoxOf(a, 100, 100, 300, 200));
  const int w = 4 * kCharW;  // "1.00"
  // The mark starts at the left edge above the figure, runs 10 units further than the text is
  // wide, and then drops to the bottom edge at 200, closing off the corner.
  EXPECT_TRUE(HasLine(100, 200 - kLineH - 6, 110 + w, 200 - kLineH - 6));
  EXPECT_TRUE(HasLine(110 + w, 200 - kLineH - 6, 110 + w, 200));
}

TEST_F(BoxTextsTest, HiddenFiguresKeepTheNamePlace) {
  d_.model.showactcosts = 1;
  d_.model.llcorner = 1;
  d_.model.showactnums = 1;
  const int a = Act(0, 1, "Run");
  const int box = BoxOf(a, 100, 100, 300, 200);
  Draw(box, 1);
  // The position is copied out as a number because clearing the recorded operations below discards
  // the one it was read from.
  const int shown_y = TextOf("Run")->points[0].y;
  cap_.ops.clear();
  Draw(box, 0);
  ASSERT_NE(TextOf("Run"), nullptr);
  EXPECT_EQ(TextOf("Run")->points[0].y, shown_y);
  EXPECT_EQ(TextOf("1.00"), nullptr);
}

// The expected lines carry their index within the block, since an empty line draws no text but
// still takes up height.
struct LinesCase {
  const char* name;
  const char* text;
  std::vector<std::pair<std::string, int>> lines;  // text and line index
  int count;                                       // lines the block is high
};

class NameLinesTest : public BoxTextsTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(NameLinesTest, LinesCentredWithEmptyLinesKept) {
  const LinesCase& c = GetParam();
  const int box = BoxOf(Act(0, 1, c.text), 100, 100, 300, 200);
  Draw(box);
  // The block is centred as a whole around y 150. With three lines it starts one and a half line
  // heights above that, and the third line lands two lines below the start.
  const int top = ((200 + 100) >> 1) - ((kLineH * c.count) >> 1);
  ASSERT_EQ(Texts().size(), c.lines.size());
  for (const auto& [text, index] : c.lines) {
    SCOPED_TRACE(text);
    const pm::test::Op* op = TextOf(text);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->points[0].y, top + index * kLineH);
    EXPECT_EQ(op->points[0].x, 200 - (static_cast<int>(text.size()) * kCharW >> 1));
  }
}

// A carriage return and line feed count as one break. Two line feeds leave an empty line, so parts
// has index 2 in a block of 3. A break at the very end adds no line.
INSTANTIATE_TEST_SUITE_P(
    Breaks, NameLinesTest,
    ::testing::Values(LinesCase{"OneLine", "Make", {{"Make", 0}}, 1},
                      LinesCase{"CrLf", "Make\r\nparts", {{"Make", 0}, {"parts", 1}}, 2},
                      LinesCase{"DoubleBreak", "Make\n\nparts", {{"Make", 0}, {"parts", 2}}, 3},
                      LinesCase{"TrailingBreak", "Make\n", {{"Make", 0}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoxTextsTest, StateBecomesDrawnButSelectedStays) {
  const int a = Act(0, 1, "Run");
  // The last argument is the box's state. Drawing turns 11 into 1, while 8, the selected state,
  // must survive or a repaint would lose the selection.
  const int drawn = BoxOf(a, 100, 100, 200, 160, 11);
  const int selected = BoxOf(a, 300, 100, 400, 160, 8);
  Draw(drawn);
  Draw(selected);
  EXPECT_EQ(d_.dabs[drawn].inuse, 1);
  EXPECT_EQ(d_.dabs[selected].inuse, 8);
}

TEST_F(BoxTextsTest, ActivityOutOfTableDrawsNothing) {
  Act(0, 1, "Run");
  // The table holds one activity, so 0 is the sole valid index: the values try one below, the
  // first one past the end, and one far past it.
  for (int actid : {-1, 1, 1000}) {
    SCOPED_TRACE(actid);
    cap_.ops.clear();
    d_.dabs.clear();
    const int box = BoxOf(actid, 100, 100, 200, 160, 11);
    Draw(box);
    EXPECT_TRUE(cap_.ops.empty());
    // The state is still 11, so the draw gave up before marking the box as drawn.
    EXPECT_EQ(d_.dabs[box].inuse, 11);
  }
  // A referent pointing at an arrow or entity that is not there.
  d_.dabs.clear();
  d_.model.dgrs[0].meth = kMethDfd;
  const int ref = Act(2, 5, nullptr, 3);
  // The reference leads past the tables. The box itself is still valid, so its number may appear,
  // but no name can be looked up.
  d_.acts[ref].xref = 50;
  const int box = BoxOf(ref, 100, 100, 200, 160);
  d_.page.ndabs = 0;
  Draw(box);
  for (const auto& op : Texts()) EXPECT_EQ(op.text, "3");
}

// The tree's own display byte decides over the model's settings, which are switched on here to
// show that they lose.
TEST_F(BoxTextsTest, NodeTreeWithDisplayByteZeroShowsNoNumbersOrCosts) {
  d_.model.showactcosts = 1;
  d_.model.llcorner = 1;
  d_.model.showactnums = 1;
  const int a = Act(0, 1, "Root");
  sNbox node{};
  node.rrgref = a;
  node.parent = -1;
  node.rect[0] = 100;
  node.rect[1] = 100;
  node.rect[2] = 300;
  node.rect[3] = 200;
  sNtree tree{};
  tree.boxes = &node;
  tree.nboxes = tree.boxslots = 1;
  tree.dispflags = 0;
  d_.page.ntree = &tree;
  d_.model.dgrs[0].kind = kDiagNodeTree;
  Draw(0);
  // The model's setting must read the same after the draw; a node tree may not leave its own
  // choice behind in the model.
  EXPECT_EQ(d_.model.showactcosts, 1);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].text, "Root");
  // The tree and its node are locals, so the page lets go of them before the fixture is torn down.
  d_.page.ntree = nullptr;
}

}  // namespace
