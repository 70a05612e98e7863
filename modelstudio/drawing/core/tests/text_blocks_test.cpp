// Text blocks (model texts, sizing of new blocks, selection) and the lane
// bands of swim lane diagrams.
#include "modelstudio/drawing/core/text_blocks.h"

#include "modelstudio/drawing/core/tests/box_fixture.h"

namespace {

using pm::test::BoxFixture;

// Block pushes a text block with its edges given as left, top, right, bottom, and Paint runs the
// painter on both the captured context and a target. Block answers a reference into the notes
// vector, so it holds only until the next Block call, which may move the elements.
class TextBlocksTest : public BoxFixture {
 protected:
  sTxt& Block(char* text, int l, int t, int r, int b, BYTE state = 1) {
    sTxt n{};
    n.text = text;
    n.rect[0] = l;
    n.rect[1] = t;
    n.rect[2] = r;
    n.rect[3] = b;
    n.clr = 0xFF;
    n.inuse = state;
    n.fnt = -1;
    d_.notes.push_back(n);
    d_.Bind();
    return d_.notes.back();
  }
  void Paint() {
    PrintAt& at = Target();
    paint_text_blocks(cap_.dc, &at);
  }
};

// The widths lie on both sides of the painter's limit of 11: 110 - 100 = 10 is measured and
// widened, 311 - 300 = 11 is kept.
TEST_F(TextBlocksTest, NarrowBlockIsSizedToItsTextWideOneKept) {
  Block(Text("Hello world"), 100, 100, 110, 110);
  Block(Text("Hello world"), 300, 100, 311, 110);
  Paint();
  EXPECT_GT(d_.notes[0].rect[2] - d_.notes[0].rect[0], 11);
  EXPECT_EQ(d_.notes[1].rect[2], 311);
  EXPECT_EQ(d_.notes[1].rect[3], 110);
}

// The block holds the marker kNotePurpose in place of a text, and the model's purpose is looked up
// at each paint, so changing the model is enough and the block stays as it is.
TEST_F(TextBlocksTest, PurposeTextShownAndEmptyPurposeDrawsNothing) {
  d_.model.purpose = Text("Why");
  Block(kNotePurpose, 100, 100, 300, 150);
  Paint();
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].text, "Why");
  cap_.ops.clear();
  d_.model.purpose = nullptr;
  Paint();
  EXPECT_TRUE(cap_.ops.empty());
}

TEST_F(TextBlocksTest, SelectedBlockInvertedOnScreenPrintedPlain) {
  // State 8 is the one the painter inverts; the other blocks here use 1.
  Block(Text("Note"), 100, 100, 300, 150, 8);
  for (int printing : {0, 1}) {
    SCOPED_TRACE(printing);
    cap_.ops.clear();
    g_printing = printing;
    Paint();
    // Reset before the checks, as g_printing is global and a failing check must not leave it set
    // for later tests.
    g_printing = 0;
    int inverted = 0;
    for (const auto& op : cap_.Of("rect"))
      if (op.rop == R2_NOT && op.box.left == 100 && op.box.bottom == 150) ++inverted;
    EXPECT_EQ(inverted, printing ? 0 : 1);
    EXPECT_NE(TextOf("Note"), nullptr);
  }
}

TEST_F(TextBlocksTest, BlockOutsideTheVisibleBandIsNotDrawn) {
  Block(Text("Note"), 700, 100, 900, 150);
  // The block's left edge 700 lies right of the visible limit 600, so not even its text may be
  // recorded.
  d_.ww.visright = 600;
  Paint();
  EXPECT_TRUE(cap_.ops.empty());
}

class LaneBandsTest : public BoxFixture {
 protected:
  LaneBandsTest() {
    d_.model.dgrs[0].meth = kMethSwimLane;
    palette_.resize(4);
    // Each entry has a different single component, so a pen colour tells which divider a band took
    // it from.
    palette_[1] = {200, 0, 0, 0};
    palette_[2] = {0, 200, 0, 0};
    palette_[3] = {0, 0, 200, 0};
    pal_.palNumEntries = 4;
    // The palette points into the vector, which must not be resized after this.
    pal_.palPalEntry = palette_.data();
    d_.model.pal = &pal_;
    d_.model.npal = 4;
    // fill_lane_band returns at once while this global is 0, so the destructor has to put it back.
    g_colrflg = 1;
  }
  ~LaneBandsTest() override { g_colrflg = 0; }
  // A divider at y whose lane net has band colour c.
  void Divider(int y, BYTE c) {
    // Taken before the net is added, so n is the index of the new net.
    const int n = static_cast<int>(d_.nets.size());
    d_.nets.emplace_back();
    d_.nets.back().clr[2] = c;
    d_.nets.back().inuse = 1;
    d_.links.emplace_back();
    d_.links.back().net = n;
    d_.links.back().inuse = 1;
    d_.hsegs.emplace_back();
    d_.hsegs.back().y = y;
    d_.hsegs.back().lnk = static_cast<int>(d_.links.size()) - 1;
    // Both divider bits, 0x20 and 0x40; with one of them missing the segment is passed over.
    d_.hsegs.back().labd = 0x60;
    d_.hsegs.back().live = 1;
    d_.Bind();
  }
  std::vector<sPalEntry> palette_;
  sColr pal_{};
};

TEST_F(LaneBandsTest, BandsTakeTheColourOfTheDividerBelowThem) {
  Divider(100, 1);
  Divider(200, 2);
  Divider(300, 3);
  d_.hsegs.emplace_back();  // an arrow segment, not a divider
  d_.hsegs.back().y = 250;
  // Counted as a divider, this segment at 250 would give a fourth band.
  d_.hsegs.back().labd = 0x20;
  d_.Bind();
  paint_lane_bands(&Target());
  const auto rects = cap_.Of("rect");
  ASSERT_EQ(rects.size(), 3u);
  const struct {
    int top, bottom;
    COLORREF pen;
  } want[] = {{200, 300, RGB(0, 0, 200)}, {100, 200, RGB(0, 200, 0)}, {25, 100, RGB(200, 0, 0)}};
  // Bands come from the last divider to the first, so rects[0] is the lowest one, and the topmost
  // starts at the fixed 25.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rects[i].box.top, want[i].top);
    EXPECT_EQ(rects[i].box.bottom, want[i].bottom);
    EXPECT_EQ(rects[i].box.left, 0);
    EXPECT_EQ(rects[i].box.right, d_.page.skwdt);
    EXPECT_TRUE(rects[i].brush);
    EXPECT_EQ(rects[i].penColor & 0xFFFFFF, want[i].pen);
  }
}

TEST_F(LaneBandsTest, NoColourNoBandsAndOtherDiagramsNone) {
  Divider(100, 1);
  Divider(200, 2);
  g_colrflg = 0;
  paint_lane_bands(&Target());
  EXPECT_TRUE(cap_.ops.empty());
  g_colrflg = 1;
  d_.model.dgrs[0].meth = kMethIdef3;
  paint_lane_bands(&Target());
  EXPECT_TRUE(cap_.ops.empty());
}

TEST_F(LaneBandsTest, ColourOutsideThePaletteHasNoFillAndNoneTheTextColour) {
  g_drtxtcolor = RGB(9, 9, 9);
  // The palette has 4 entries, so 7 gets the hollow brush, and so does 0xFF, whose outline takes
  // g_drtxtcolor.
  fill_lane_band(&Target(), &d_.model, 7, 0, 10, 100, 50);
  fill_lane_band(&Target(), &d_.model, 0xFF, 0, 60, 100, 90);
  const auto rects = cap_.Of("rect");
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_FALSE(rects[0].brush);
  EXPECT_FALSE(rects[1].brush);
  EXPECT_EQ(rects[1].penColor & 0xFFFFFF, RGB(9, 9, 9));
}

TEST_F(LaneBandsTest, DividerWithLinkOrNetOutOfRangeGivesABandWithoutColour) {
  Divider(100, 1);
  Divider(200, 2);
  // 77 is past the two links made above. This divider is painted first, so its band is rects[0].
  d_.hsegs[1].lnk = 77;
  paint_lane_bands(&Target());
  const auto rects = cap_.Of("rect");
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_FALSE(rects[0].brush);
}

}  // namespace
