/*
 * Checks which object supplies a colour when several could. A box, net or text that has an index
 * of its own uses it, and 0xFF passes the question on to the activity, the referred activity or
 * the arrow. Box and text lookups answer with palette indexes, while net and segment lookups
 * answer with finished colours, so only the latter need the small palette. The last tests cover
 * the choice between screen and print settings and the pen for text, both steered by globals.
 */
#include "modelstudio/drawing/core/object_colours.h"

#include "modelstudio/drawing/core/tests/drawing_fixture.h"

namespace {

class ObjectColoursTest : public pm::test::DrawingTest {
 protected:
  ObjectColoursTest() {
    // Activities: 0 ordinary, 1 referent of 7, 2..6 fillers, 7 the one
    // referred to, 8 an external that refers to nothing.
    d_.acts.resize(9);
    for (int i = 0; i < 9; ++i) {
      d_.acts[i].orig = -1;
      // Line, fill and text indexes start at 10, 20 and 30 plus the activity number, so a result
      // names its source: 27 can only be the fill of activity 7.
      d_.acts[i].clr[0] = static_cast<BYTE>(10 + i);
      d_.acts[i].clr[1] = static_cast<BYTE>(20 + i);
      d_.acts[i].clr[2] = static_cast<BYTE>(30 + i);
    }
    d_.acts[1].kind = 4;
    d_.acts[1].orig = 7;
    d_.acts[8].kind = 2;
    d_.Bind();
    palette_.palNumEntries = 3;
    palette_.palPalEntry = entries_;
    entries_[0] = {1, 2, 3, 0};
    entries_[1] = {10, 20, 30, 0};
    entries_[2] = {200, 100, 50, 0};
    d_.model.pal = &palette_;
  }
  pm::test::HandDiagram d_;
  sColr palette_{};
  sPalEntry entries_[3]{};
};

TEST_F(ObjectColoursTest, BoxColoursFallBackToTheActivityAndFollowAReferent) {
  struct Case {
    const char* name;
    int actid;
    BYTE own_fill;
    BYTE fill, line;
  };
  const Case cases[] = {
      {"own index wins", 0, 5, 5, 10},
      {"ordinary activity", 0, 0xFF, 20, 10},
      {"referent of activity 7", 1, 0xFF, 27, 17},
      {"referent kind without a referred activity", 8, 0xFF, 28, 18},
      {"no activity", -1, 0xFF, 0xFF, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The box under test must be index 0 in each case, because the lookups below ask for box 0.
    d_.dabs.clear();
    sDab& box = d_.Box(0, 0, 10, 10);
    box.actid = c.actid;
    box.bkclr = c.own_fill;
    EXPECT_EQ(get_box_fill_colour(0, &d_.ww), c.fill);
    // The own fill index must not leak into the line colour: in the first case the fill is 5 while
    // the line still comes from the activity, 10.
    EXPECT_EQ(get_box_line_colour(0, &d_.ww), c.line);
  }
  EXPECT_EQ(get_box_fill_colour(5, &d_.ww), kNoColour) << "no such box";
}

TEST_F(ObjectColoursTest, TextColourComesFromTheFirstBoxOfTheActivityNotFromAReferent) {
  d_.Box(0, 0, 10, 10).actid = 0;
  d_.Box(0, 0, 10, 10).actid = 1;
  d_.dabs[1].titleclr = 3;
  d_.Bind();
  EXPECT_EQ(get_act_text_colour(0, &d_.ww), 30) << "the box has none: the activity's";
  EXPECT_EQ(get_act_text_colour(1, &d_.ww), 3);
  // With the box's own index gone the lookup falls to activity 1 itself, 31. Unlike fill and line,
  // it does not go on to activity 7, which would give 37.
  d_.dabs[1].titleclr = 0xFF;
  EXPECT_EQ(get_act_text_colour(1, &d_.ww), 31) << "the referent's own, not activity 7's";
  EXPECT_EQ(get_act_text_colour(-1, &d_.ww), kNoColour);
}

TEST_F(ObjectColoursTest, ArrowNetsTakeTheirArrowsColourLaneNetsThePaletteDefault) {
  d_.icoms.resize(1);
  d_.icoms[0].clr[0] = 2;
  d_.nets.resize(3);
  d_.nets[0].clr[1] = 0xFF;
  d_.nets[0].icom = 0;
  d_.nets[1].clr[1] = 0xFF;
  d_.nets[1].icom = 0;
  d_.nets[1].labflags = kNetLabelSwimLane;
  d_.nets[2].clr[1] = 1;
  d_.nets[2].icom = 0;
  d_.links.resize(1);
  d_.links[0].net = 0;
  d_.hsegs.resize(1);
  d_.hsegs[0].lnk = 0;
  d_.Bind();
  // This colour is in no palette entry, so the default cannot be mistaken for a palette lookup.
  g_drtxtcolor = RGB(9, 9, 9);
  const COLORREF arrow = pm::procdata::PaletteRelativeColor(200, 100, 50);
  EXPECT_EQ(get_net_colour(nullptr, 0, &d_.ww), arrow);
  EXPECT_EQ(get_net_colour(nullptr, 1, &d_.ww), arrow)
      << "no lanes on the page: the flag marks a label placed by hand";
  d_.page.lanes_by_udf = 2;
  EXPECT_EQ(get_net_colour(nullptr, 1, &d_.ww), g_drtxtcolor) << "a lane, 0xFF: the default colour";
  d_.page.lanes_by_udf = 0;
  EXPECT_EQ(get_net_colour(nullptr, 2, &d_.ww), pm::procdata::PaletteRelativeColor(10, 20, 30));
  // The segment has no colour of its own in this setup: it leads through link 0 to net 0 and from
  // there to the arrow.
  EXPECT_EQ(get_hseg_colour(nullptr, 0, &d_.ww), arrow);
}

TEST_F(ObjectColoursTest, PrintingUsesThePrintColoursSettingNotTheModelsOption) {
  pm::drawing::StoredDrawingSettings settings;
  pm::drawing::SetDrawingSettings(&settings);
  d_.model.dispcolors = 1;
  EXPECT_EQ(model_uses_colour(&d_.model), 1);
  g_printing = 1;
  settings.SetPrintColors(0);
  EXPECT_EQ(model_uses_colour(&d_.model), 0);
  settings.SetPrintColors(1);
  // The two switches are set against each other, so the answer shows which one was read.
  d_.model.dispcolors = 0;
  EXPECT_EQ(model_uses_colour(&d_.model), 1);
  g_printing = 0;
  EXPECT_EQ(model_uses_colour(&d_.model), 0);
}

TEST_F(ObjectColoursTest, TextPenIsWhiteOnlyForWhiteText) {
  pm::test::CaptureDC cap;
  for (const auto& [colour, white] :
       {std::pair{RGB(255, 255, 255), true}, std::pair{RGB(254, 255, 255), false}}) {
    // The second colour is one step short of white in red alone, which shows that the comparison
    // is exact.
    g_drtxtcolor = colour;
    select_text_pen(cap.dc);
    EXPECT_EQ(GetCurrentObject(cap.dc, OBJ_PEN), GetStockObject(white ? WHITE_PEN : BLACK_PEN));
  }
}

}  // namespace
