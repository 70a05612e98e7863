// Labels, lane pictures and text blocks drawn on a fake window, and the
// fitting of boxes and blocks to their texts on a measuring context whose
// widths the test chooses.
#include "modelstudio/drawing/core/label_drawing.h"
#include "modelstudio/drawing/core/text_drawing.h"
#include "modelstudio/drawing/core/text_fitting.h"

#include <map>

#include "modelstudio/drawing/core/tests/object_feedback_fixture.h"

namespace pm::drawing {
namespace {
using pm::test::CaptureDevice;

class LabelDrawingTest : public pm::test::ObjectFeedbackFixture {};

// Beyond the unchanged pixels, nothing may be invalidated either, or a later repaint would be
// asked for a label that is not shown.
TEST_F(LabelDrawingTest, WithoutArrowNamesNoLabelIsDrawnErasedOrOutlined) {
  OneArrow("Flow");
  const int net = AddNet(300, 300, 380, 320);
  d_.model.showarrnames = 0;
  const auto before = Pixels();
  for (const int mode : {0, 1, 2, 8, 11}) {
    SCOPED_TRACE(mode);
    draw_net_label(W(), net, mode);
    EXPECT_EQ(Pixels(), before);
    EXPECT_TRUE(Invalidated().empty());
  }
}

TEST_F(LabelDrawingTest, ANetWithoutLabelFlagsIsNotDrawnAndKeepsItsState) {
  OneArrow("Flow");
  const int net = AddNet(300, 300, 380, 320, 5, 0);
  // The net is given a complete squiggle, so a drawing that skipped only the label text would
  // still change pixels and fail.
  d_.nets[net].netflags = 0x01;  // with a squiggle
  d_.nets[net].zag_tx = 300, d_.nets[net].zag_ty = 310;
  d_.nets[net].zag_ax = 200, d_.nets[net].zag_ay = 400;
  const auto before = Pixels();
  draw_net_label(W(), net, 1);
  EXPECT_EQ(Pixels(), before);
  // A net that is not drawn must not be moved on to the drawn state either; it keeps the 5 it was
  // made with.
  EXPECT_EQ(d_.nets[net].inuse, 5);
}

// The edge depends on where the arrow lies, not only on the start. From (125, 120) an arrow at x
// 50 gives the left edge, 100, while one at x 300 gives the right edge, 200, although the start is
// in the left half. A start outside, at 250, is brought back to 200.
TEST_F(LabelDrawingTest, ASquiggleStartInsideMovesOntoTheNearerEdgeTowardsTheArrow) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    int want_x, want_y;
  };
  // The label (100, 100)-(200, 140).
  for (const Case& c : {Case{"MiddleOfTheLeftHalf", 125, 120, 50, 120, 100, 120},
                        Case{"MiddleOfTheLeftHalfArrowRight", 125, 120, 300, 120, 200, 120},
                        Case{"NearTheTop", 150, 105, 150, 20, 150, 100},
                        Case{"OutsideIsClamped", 250, 120, 300, 120, 200, 120}}) {
    SCOPED_TRACE(c.name);
    d_.nets.clear();
    const int net = AddNet(100, 100, 200, 140, 1 | 0x40);
    // The reference is taken after AddNet, since adding to the table can move its elements, and it
    // is good for this pass only.
    sNet& n = d_.nets[net];
    n.zag_tx = c.x1, n.zag_ty = c.y1, n.zag_ax = c.x2, n.zag_ay = c.y2;
    adj_net_squiggle(net);
    EXPECT_EQ(n.zag_tx, c.want_x);
    EXPECT_EQ(n.zag_ty, c.want_y);
    EXPECT_EQ(n.inuse, 1) << "the one-line bit is cleared";
  }
}

// What reaches the text hook: the text and the rectangle.
struct Drawn {
  // The text is copied, so a record stays readable after the painter's own buffer is gone.
  std::string text;
  RECT rect;
  int mode;
};
// Shared by the tests and never emptied by the layout, so a test clears it before the call it
// wants to count.
std::vector<Drawn> g_drawn;
// Drawing's text layout, recording what it is asked to draw.
struct RecordingLayout : BuiltTextLayout {
  // The text comes with a length, which is used instead of looking for a terminator. Nothing is
  // painted, so the tests see only what was asked for.
  char* Lay(HDC, HFONT, char* text, int length, RECT* rect, int, int mode, DrawAt*) override {
    g_drawn.push_back({std::string(text, length), *rect, mode});
    return nullptr;
  }
  // The object installs itself and its destructor takes it out again, so a test controls the
  // layout by scope alone.
  RecordingLayout() { SetTextLayout(this); }
  ~RecordingLayout() override { SetTextLayout(nullptr); }
};

// The note holds the marker kNoteViewpoint instead of a text of its own, and the model's viewpoint
// is looked up at each drawing, so the second name appears without touching the block. The block
// is 80 wide, so the text gets 100 + 2 * 80 = 260 as its right edge.
TEST_F(LabelDrawingTest, ABlockShowsTheViewpointOfTheModelIntoTwiceItsWidth) {
  RecordingLayout layout;
  const int text = AddText(100, 100, 180, 140, kNoteViewpoint, 2);
  for (const char* viewpoint : {"Customer", "Supplier view"}) {
    SCOPED_TRACE(viewpoint);
    d_.model.viewpoint = Text(viewpoint);
    g_drawn.clear();
    // Drawing also moves the block from state 2 to state 1; from the second pass on it starts at
    // 1.
    draw_txt_block(W(), text, 1);
    ASSERT_EQ(g_drawn.size(), 1u);
    EXPECT_EQ(g_drawn[0].text, viewpoint);
    EXPECT_EQ(g_drawn[0].rect.right, 260);
    EXPECT_EQ(g_drawn[0].mode, 6);
    EXPECT_EQ(d_.notes[text].rect[2], 180) << "the block keeps its rectangle";
    EXPECT_EQ(d_.notes[text].inuse, 1);
  }
}

// Drawing lays its texts out through its own layout: a text routine put
// into the library's hook (what the library and the parts above drawing call)
// is never called back by drawing's painting.
bool g_hookCalled = false;
// Only raises the flag. The test passes when this is never reached.
char* HookText(HDC, HFONT, char*, int, RECT*, int, int, DrawAt*) {
  g_hookCalled = true;
  return nullptr;
}

TEST_F(LabelDrawingTest, DrawingLaysItsTextsOutItselfNotThroughTheLibraryHook) {
  const pm::procdata::LibraryHooks saved = pm::procdata::CurrentLibraryHooks();
  // Starts from a copy of the current hooks, so that only the text routine changes and the others
  // go on working.
  pm::procdata::LibraryHooks hooks = saved;
  hooks.drawtxt = HookText;
  pm::procdata::SetLibraryHooks(hooks);
  g_hookCalled = false;
  {
    RecordingLayout layout;
    d_.model.viewpoint = Text("Customer");
    const int text = AddText(100, 100, 180, 140, kNoteViewpoint, 2);
    g_drawn.clear();
    draw_txt_block(W(), text, 1);
    // Needed for the flag to mean anything: had nothing been drawn, the hook would also have
    // stayed uncalled.
    EXPECT_EQ(g_drawn.size(), 1u) << "drawing's own layout drew the block";
  }
  EXPECT_FALSE(g_hookCalled);
  pm::procdata::SetLibraryHooks(saved);
}

TEST_F(LabelDrawingTest, ALanePictureIsDrawnOnSwimLaneDiagramsOnly) {
  OneArrow("Lane");
  const int net = AddNet(10, 110, 90, 130, 1, 0x08 | 0x04);
  sNet& n = d_.nets[net];
  n.zag_tx = 20, n.zag_ty = 150, n.zag_ax = 80, n.zag_ay = 210;
  const int link = AddLink(net);
  d_.links[link].labref = 1;
  // Set before the first drawing, together with the link and the picture's corners, so the
  // diagram's method is the only thing that differs between the two calls.
  d_.page.lanes_by_udf = 1;
  const auto before = Pixels();
  draw_net_picture(W(), net, 1, 0, 0);
  EXPECT_EQ(Pixels(), before);
  d_.dgrs[0].meth = kMethSwimLane;
  draw_net_picture(W(), net, 1, 0, 0);
  EXPECT_NE(Pixels(), before);
}

// A measuring context whose texts have the widths of a table (8 a
// character otherwise) and lines 16 high.
class TableText : public pm::platform::gdi::TextEngine {
 public:
  std::map<std::string, int> widths;
  void Metrics(const pm::platform::gdi::FontInfo&, TEXTMETRIC& out) override {
    out = TEXTMETRIC{};
    out.tmHeight = 16;
    out.tmAscent = 13;
    out.tmAveCharWidth = 8;
  }
  void Advances(const pm::platform::gdi::FontInfo&, const char* text, int count,
                int* out) override {
    // The table is looked up by the whole run of characters, not letter by letter. A listed width
    // goes to the first character and 0 to the others, so the sum is exact: "Assemble" gives 83,
    // 0, 0 and so on. An unlisted text gets 8 for each character.
    const auto it = widths.find(std::string(text, count));
    for (int i = 0; i < count; ++i) out[i] = it == widths.end() ? 8 : i == 0 ? it->second : 0;
  }
  void Render(pm::platform::gdi::Pixmap&, const pm::platform::gdi::TextRun&,
              const pm::platform::gdi::DrawState&) override {}
};
// Borrows both the record of operations and the text engine. The fixture owns them and deletes the
// context before they go.
class TableDevice : public CaptureDevice {
 public:
  TableDevice(std::vector<pm::test::Op>* ops, TableText* text) : CaptureDevice(ops), text_(text) {}
  pm::platform::gdi::TextEngine& Text() override { return *text_; }

 private:
  TableText* text_;
};

// Replaces the frame's context with one whose text widths come from the table, and counts the
// requests to stretch arrow ends. A test sets widths before it calls a fitting routine.
class FittingTest : public pm::test::ObjectFeedbackFixture {
 protected:
  FittingTest() {
    frame_ = pm::platform::gdi::CreateDeviceDC(std::make_unique<TableDevice>(&ops_, &text_));
    frameDC_.dc = frame_;
    pm::procdata::SetFrameDCHost(&frameDC_);
    SetFeedbackHost(&stretches_);
    // The counter is static and outlives a single test, so it starts from zero here.
    stretched = 0;
  }
  ~FittingTest() override {
    pm::procdata::ResetDrawAtState();
    DeleteDC(frame_);
  }
  // Counts the arrow-end stretches a refitted box asks for.
  struct CountedStretches : DefaultFeedbackHost {
    void stretchBoxArrowEnds(HWND) override { ++stretched; }
  };
  CountedStretches stretches_;
  // The frame's context is the table device's, kept by the fixture.
  struct TableFrame : pm::procdata::FrameDCHost {
    HDC get() override { return dc; }
    // Does nothing, because the same context is handed out again and again and only the fixture's
    // destructor deletes it.
    void release(HDC) override {}
    HDC dc = nullptr;
  };
  TableFrame frameDC_;
  std::vector<pm::test::Op> ops_;
  TableText text_;
  HDC frame_ = nullptr;
  // Static so that the nested host can count without a pointer to the fixture.
  static inline int stretched = 0;
};

// The box (170, 120)-(230, 180) has its centre at (200, 150). A text of 83 by 16 makes it 100 by
// 30, hence 150 to 250 and 135 to 165: wider, lower and still on the same centre.
TEST_F(FittingTest, ABoxFitsItsNameAboutItsCentre) {
  text_.widths["Assemble"] = 83;
  const int box = BoxOf(Act(0, 1, "Assemble"), 170, 120, 230, 180);
  d_.page.ndabs = 0;  // no number
  // An arbitrary value, used to see that the fitting restores the global it borrows.
  g_editidx = 7;
  fit_dab_to_text(W(), box);
  const int* r = d_.dabs[box].rect;
  EXPECT_EQ(r[0], 150);
  EXPECT_EQ(r[1], 135);
  EXPECT_EQ(r[2], 250);
  EXPECT_EQ(r[3], 165);
  EXPECT_EQ(stretched, 1) << "the arrows follow";
  EXPECT_EQ(g_editidx, 7) << "the edit globals are put back";
  fit_dab_to_text(W(), box);
  EXPECT_EQ(stretched, 1) << "a box already fitted is not touched";
}

// Kinds 1 and 5 and an empty name must all leave the box alone. The stretch count covers the three
// boxes together, so even a refit that kept the left edge would show.
TEST_F(FittingTest, OnlyOwnActivitiesWithANameAreFitted) {
  for (const BYTE kind : {1, 5}) {
    const int box = BoxOf(Act(kind, 1, "Ref"), 170, 120, 230, 180);
    fit_dab_to_text(W(), box);
    EXPECT_EQ(d_.dabs[box].rect[0], 170);
  }
  const int unnamed = BoxOf(Act(0, 1, ""), 170, 120, 230, 180);
  fit_dab_to_text(W(), unnamed);
  EXPECT_EQ(stretched, 0);
}

// The running width already includes the 10. Line a gives 100 + 10 = 110; b, 108, does not exceed
// that and changes nothing; c, 111, does and gives 121. An empty line between two others still
// takes 16 in height, but a line break at the very end adds none.
TEST(TextLinesTest, WidthGrowsByTenOnlyForAWiderLine) {
  struct Case {
    const char* text;
    int W, H;
  };
  const std::map<std::string, int> widths{{"a", 100}, {"b", 108}, {"c", 111}};
  const auto extent = [&](const char* t, int n) {
    const auto it = widths.find(std::string(t, n));
    return SIZE{it == widths.end() ? 8 * n : it->second, 16};
  };
  for (const Case& c : {Case{"a\nb", 110, 32}, Case{"a\nc", 121, 32}, Case{"a\r\nc", 121, 32},
                        Case{"a\n\nc", 121, 48}, Case{"a\n", 110, 16}, Case{"", 0, 0}}) {
    SCOPED_TRACE(c.text);
    int W = 0, H = 0;
    MeasureTextLines(c.text, extent, &W, &H);
    EXPECT_EQ(W, c.W);
    EXPECT_EQ(H, c.H);
  }
}

// An empty text shrinks the block to the margin of 10 plus g_fudge, while a null text leaves the
// rectangle as it was. Two characters of 8 give 16 + 10 = 26, and a CR LF pair measures the same
// as a single LF.
TEST_F(FittingTest, ABlockGetsTheExtentOfItsText) {
  const int empty = AddText(100, 100, 400, 300, Text(""));
  const int none = AddText(100, 100, 400, 300, nullptr);
  const int lf = AddText(100, 100, 400, 300, Text("ab\ncd"));
  const int crlf = AddText(100, 100, 400, 300, Text("ab\r\ncd"));
  // Both ways of choosing the measuring context must agree on these sizes; the blocks are reused,
  // so the second pass measures ones that are already fitted.
  for (const int use_window : {0, 1}) {
    SCOPED_TRACE(use_window);
    size_txt(W(), empty, use_window);
    EXPECT_EQ(d_.notes[empty].rect[2], 100 + 10 + g_fudge);
    EXPECT_EQ(d_.notes[empty].rect[3], 100 + 10 + g_fudge);
    size_txt(W(), none, use_window);
    EXPECT_EQ(d_.notes[none].rect[2], 400);
    EXPECT_EQ(d_.notes[none].rect[3], 300);
    size_txt(W(), lf, use_window);
    size_txt(W(), crlf, use_window);
    EXPECT_EQ(d_.notes[lf].rect[2], d_.notes[crlf].rect[2]);
    EXPECT_EQ(d_.notes[lf].rect[3], d_.notes[crlf].rect[3]);
    EXPECT_EQ(d_.notes[lf].rect[2], 100 + 26 + g_fudge);
  }
}

}  // namespace
}  // namespace pm::drawing
