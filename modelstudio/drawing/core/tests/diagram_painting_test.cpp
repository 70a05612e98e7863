/*
 * Paints a diagram into a fake window and checks which layers run, in what order, and what is left
 * in the globals afterwards. Recorder functions take the place of the real layers; each writes its
 * name and a snapshot of the workspace globals into g_seen, which the fixture resets before a
 * test. A paint goes through an invalidated area and paint_diagram_window, whereas printing calls
 * draw_diagram directly. Feedback that has no recorder is checked by reading pixels from the
 * window's buffer.
 */
#include "modelstudio/drawing/core/diagram_painting.h"

#include <cstring>

#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/drawing/core/tests/drawing_fixture.h"
#include "platform/gdi/fake_window.h"

namespace {

using pm::platform::gdi::FakeWindow;
using pm::test::HandDiagram;

// What the layers saw: their names in order, and the state of the globals
// while the paint ran.
struct Seen {
  // Names pile up in the order of the calls, while the fields below keep the values seen by the
  // latest layer. Printing starts at -1 so that a 0 proves that a layer ran.
  std::vector<std::string> layers;
  _sCww* cww = nullptr;
  sModel* cm = nullptr;
  int prborder = 0;
  int printing = -1;
};
Seen g_seen;

void Note(const char* name) {
  g_seen.layers.push_back(name);
  g_seen.cww = g_cww;
  g_seen.cm = gp_cm;
  g_seen.prborder = g_prborder;
  g_seen.printing = g_printing;
}

// The highlight is asked for with several codes, and the recorder answers code 2 alone. Returning
// 1 together with a rectangle reports that there is a highlight to put back.
int RecordLightBorder(HWND, LONG code, RECT* rect) {
  if (code != 2) return 0;
  Note("highlight");
  *rect = RECT{5, 5, 60, 40};
  return 1;
}

pm::drawing::DiagramLayers Recorders() {
  pm::drawing::DiagramLayers l;
  l.paint_lane_bands = [](DrawAt*) { Note("lanes"); };
  l.draw_frame = [](HDC, int, DrawAt*) { Note("frame"); };
  l.paint_net_labels = [](HDC, int, DrawAt*) { Note("labels"); };
  l.paint_boxes = [](HDC, int, DrawAt*) { Note("boxes"); };
  l.draw_hsegs_in_band = [](HDC, DrawAt*) { Note("hsegs"); };
  l.draw_vsegs_in_band = [](HDC, DrawAt*) { Note("vsegs"); };
  l.paint_text_blocks = [](HDC, DrawAt*) { Note("text blocks"); };
  l.paint_node_tree = [](int, DrawAt*) { Note("node tree"); };
  l.light_border = RecordLightBorder;
  l.hilite_rect = [](HWND, RECT* r, long mode) -> BOOL {
    if (mode != 2) return FALSE;
    Note("node highlight");
    *r = RECT{5, 5, 60, 40};
    return TRUE;
  };
  return l;
}

class DiagramPaintingTest : public pm::test::DrawingTest {
 protected:
  DiagramPaintingTest() : window_(300, 200) {
    g_seen = Seen{};
    pm::drawing::SetDiagramLayers(Recorders());
    // The label feedback asks for lane separators: noted, none found.
    struct NotedLanes : pm::drawing::DefaultWorkspaceHost {
      int findLaneSeparator(sPage*, int) override {
        Note("label feedback");
        return -1;
      }
    };
    // Static, because the registered host is used by paints long after this constructor has
    // returned.
    static NotedLanes lanes;
    pm::drawing::SetWorkspaceHost(&lanes);
    // One of everything, so that every conditional layer is drawn, and
    // feedback to put back: a lane label in an edit state, a box being
    // moved, a text block being moved.
    d_.Box(200, 100, 260, 150, 11);
    d_.nets.resize(1);
    d_.nets[0].inuse = 8;
    // Together with the swim lane flag on the net, this makes the label feedback ask for a lane
    // separator, which is how that step becomes visible in the record.
    d_.page.lanes_by_udf = 2;
    d_.nets[0].labflags = kNetLabelSwimLane;
    d_.hsegs.resize(1);
    d_.hsegs[0].live = 1;
    d_.vsegs.resize(1);
    d_.vsegs[0].live = 1;
    d_.links.resize(1);
    d_.notes.resize(1);
    d_.notes[0].inuse = 7;
    d_.notes[0].rect[0] = 20;
    d_.notes[0].rect[1] = 120;
    d_.notes[0].rect[2] = 80;
    d_.notes[0].rect[3] = 160;
    d_.Bind();
    d_.dgrs[0].hwnd = window_.Handle();
  }
  // The area is invalidated first because the paint takes its rectangle from the window's update
  // region.
  void Paint(const RECT& r, _sCww* ww) {
    InvalidateRect(window_.Handle(), &r, FALSE);
    paint_diagram_window(window_.Handle(), ww);
  }
  FakeWindow window_;
  HandDiagram d_;
};

TEST_F(DiagramPaintingTest, APaintWidensTheGridWindowAndDrawsTheTwelveLayersInOrder) {
  Paint(RECT{0, 0, 100, 50}, &d_.ww);
  EXPECT_EQ(d_.ww.visleft, 0);
  EXPECT_EQ(d_.ww.visright, 100);
  EXPECT_EQ(d_.ww.vistop, 0);
  EXPECT_EQ(d_.ww.visbottom, 50);
  // Rows -6..16 and columns -6..26 before clamping to the page's grid.
  EXPECT_EQ(d_.ww.firstrow, 0);
  EXPECT_EQ(d_.ww.lastrow, 16);
  EXPECT_EQ(d_.ww.firstcol, 0);
  EXPECT_EQ(d_.ww.lastcol, 26);
  const std::vector<std::string> order{"lanes",       "frame",          "labels",
                                       "boxes",       "hsegs",          "vsegs",
                                       "text blocks", "label feedback", "highlight"};
  // Nine names appear. The moved box and the moved text block are put back without a recorder, so
  // they are missing here and are checked by their pixels further down.
  EXPECT_EQ(g_seen.layers, order);
  EXPECT_TRUE(window_.UpdateRegion().Empty());
  EXPECT_EQ(window_.Log().back(), "EndPaint");
}

TEST_F(DiagramPaintingTest, ConditionalLayersNeedTheirObjects) {
  d_.nets.clear();
  d_.hsegs.clear();
  d_.vsegs.clear();
  d_.notes.clear();
  d_.Bind();
  Paint(RECT{0, 0, 100, 50}, &d_.ww);
  // With the tables empty, the net labels, both segment layers, the text blocks and the label
  // feedback drop out. The box is still there, and lanes, frame and highlight do not depend on
  // these tables.
  EXPECT_EQ(g_seen.layers, (std::vector<std::string>{"lanes", "frame", "boxes", "highlight"}));
}

TEST_F(DiagramPaintingTest, ANodeTreeHasItsThreeLayersAndAnUnclampedGridWindow) {
  d_.dgrs[0].kind = kDiagNodeTree;
  Paint(RECT{0, 0, 100, 50}, &d_.ww);
  // The first row and column stay at -6, where an ordinary diagram would have them raised to 0.
  EXPECT_EQ(d_.ww.firstrow, -6);
  EXPECT_EQ(d_.ww.lastrow, 16);
  EXPECT_EQ(d_.ww.firstcol, -6);
  EXPECT_EQ(d_.ww.lastcol, 26);
  EXPECT_EQ(g_seen.layers,
            (std::vector<std::string>{"node tree", "text blocks", "node highlight"}));
}

TEST_F(DiagramPaintingTest, FeedbackIsPutBackAfterTheLayers) {
  Paint(RECT{0, 0, 300, 200}, &d_.ww);
  const auto& px = window_.Buffer();
  // The box spans 200 to 260 by 100 to 150. The first two points lie on its top and left edges and
  // the third in its middle, so an outline passes and a filled box does not. The text block is
  // tested at its centre.
  EXPECT_EQ(px.Row(100)[230], 0xff000000u) << "the moved box's outline, inverted";
  EXPECT_EQ(px.Row(125)[200], 0xff000000u);
  EXPECT_EQ(px.Row(125)[230], 0xffffffffu) << "inside the outline";
  EXPECT_EQ(px.Row(140)[50], 0xff000000u) << "the moved text block, inverted whole";
}

TEST_F(DiagramPaintingTest, ThePaintSwitchesTheWorkspaceAndPutsEverythingBack) {
  HandDiagram other;
  gp_cww = &other.ww;
  g_cww = &other.ww;
  gp_cm = &other.model;
  // A value other than the 3 used while painting, so that a paint that forgot to restore it would
  // show.
  g_prborder = 2;
  Paint(RECT{0, 0, 100, 50}, &d_.ww);
  EXPECT_EQ(g_seen.cww, &d_.ww);
  EXPECT_EQ(g_seen.cm, &d_.model);
  EXPECT_EQ(g_seen.prborder, 3);
  EXPECT_EQ(g_seen.printing, 0);
  EXPECT_EQ(gp_cww, &other.ww);
  EXPECT_EQ(g_cww, &other.ww);
  EXPECT_EQ(gp_cm, &other.model);
  EXPECT_EQ(g_prborder, 2);
  // Without an active window: gp_cww stays null.
  gp_cww = nullptr;
  g_cww = nullptr;
  Paint(RECT{0, 0, 100, 50}, &d_.ww);
  EXPECT_EQ(gp_cww, nullptr);
  EXPECT_EQ(g_cww, nullptr);
}

// A window can be repainted while a print is running, and the print's workspace and flags must
// come through unchanged.
TEST_F(DiagramPaintingTest, APaintDuringAPrintKeepsThePrintsState) {
  HandDiagram printed;
  // Distinct values in fields that a paint normally overwrites; the whole structure is compared
  // byte by byte afterwards.
  printed.ww.visleft = 11;
  printed.ww.firstrow = 12;
  printed.ww.dispoff[0] = 13;
  g_cww = &printed.ww;
  gp_cww = &printed.ww;
  g_printing = 1;
  g_colrflg = 5;
  const _sCww kept = printed.ww;
  // The last case is the hardest: the window being painted uses the very workspace that is being
  // printed.
  for (_sCww* ww : {&d_.ww, static_cast<_sCww*>(nullptr), &printed.ww}) {
    SCOPED_TRACE(ww == nullptr ? "no workspace" : ww == &d_.ww ? "another window" : "itself");
    Paint(RECT{0, 0, 100, 50}, ww);
    EXPECT_EQ(g_printing, 1);
    EXPECT_EQ(g_colrflg, 5);
    EXPECT_EQ(std::memcmp(&printed.ww, &kept, sizeof kept), 0);
    EXPECT_EQ(g_cww, &printed.ww);
  }
  EXPECT_EQ(g_seen.printing, 0) << "the window paints as screen output";
}

TEST_F(DiagramPaintingTest, ClosingTheActiveModelValidatesWithoutDrawing) {
  gp_cww = &d_.ww;
  g_closemodel = 2;
  Paint(RECT{0, 0, 100, 50}, &d_.ww);
  EXPECT_TRUE(g_seen.layers.empty());
  EXPECT_TRUE(window_.UpdateRegion().Empty());
  // The update region still has to be emptied, or the window would go on asking for paints while
  // its model closes.
  EXPECT_EQ(window_.Log().back(), "ValidateRect all");
  g_closemodel = 0;
}

TEST_F(DiagramPaintingTest, NothingIsPaintedForAGoneWindowOrAFreeDiagram) {
  d_.dgrs[0].inuse = 0;
  Paint(RECT{0, 0, 100, 50}, &d_.ww);
  d_.dgrs[0].inuse = kDiagInUse;
  HWND gone;
  {
    // The inner block destroys the window, which leaves a handle that no longer belongs to one.
    FakeWindow w(10, 10);
    gone = w.Handle();
  }
  paint_diagram_window(gone, &d_.ww);
  EXPECT_TRUE(g_seen.layers.empty());
}

TEST_F(DiagramPaintingTest, AnAreaOutsideTheDrawingSkipsTheLayersButSetsTheVisibleRectangle) {
  // The offset moves the area to 5000 through 5100, beyond the drawing. The visible rectangle is
  // still updated, so it has to be set before the test that skips the layers.
  d_.ww.dispoff[0] = 5000;
  Paint(RECT{0, 0, 100, 50}, &d_.ww);
  EXPECT_EQ(d_.ww.visleft, 5000);
  EXPECT_EQ(d_.ww.visright, 5100);
  EXPECT_TRUE(g_seen.layers.empty());
}

TEST_F(DiagramPaintingTest, ADiagramDrawnForPrintingHasNoFeedback) {
  pm::test::CaptureDC cap;
  g_cww = &d_.ww;
  g_prborder = 0;
  PrintAt at(cap.dc);
  at.SetPrintArea(&d_.model, 100, 0, 0, 1000, 600, 100);
  draw_diagram(&at, 0);
  // The highlight and the label feedback are missing, since they belong to the screen.
  EXPECT_EQ(g_seen.layers, (std::vector<std::string>{"lanes", "frame", "labels", "boxes", "hsegs",
                                                     "vsegs", "text blocks"}));
  EXPECT_EQ(g_seen.printing, 1);
  EXPECT_EQ(g_printing, 0);
  EXPECT_EQ(g_prborder, 3) << "the profile's default";
  g_seen = Seen{};
  d_.dgrs[0].kind = kDiagNodeTree;
  draw_diagram(&at, 1);
  // A printed node tree gets the frame, which the window paint of the same tree leaves out.
  EXPECT_EQ(g_seen.layers, (std::vector<std::string>{"frame", "node tree", "text blocks"}));
}

}  // namespace
