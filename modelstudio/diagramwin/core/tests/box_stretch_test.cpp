// A box resized in place: the arrow ends at its sides follow the sides, by
// the directions the diagram kind allows at each side.
#include "modelstudio/diagramwin/core/box_stretch.h"

#include "modelstudio/diagramwin/core/tests/editor_fixture.h"
#include "procdata/core/globals.h"

namespace pm::test {
namespace {

// Stretches one arrow segment per case by moving the box it touches, and compares both ends with
// the expected coordinates. The fixture supplies the page and the helpers that add boxes and
// segments. The state passes through the globals g_editidx and g_svdab, which must be filled
// before stretch_box_arrow_ends runs.
class BoxStretchTest : public EditorPageTest {};

struct StretchCase {
  const char* name;
  BYTE meth;
  bool horizontal;
  int fixed, a, b;
  bool sinkAtBox;  // else the source end is at the box
  int wantA, wantB;
};

// In the first case the segment at y 130 runs from x 20 to the left side at x 100; that side moves
// to 90, so the ends become 20 and 90.
TEST_F(BoxStretchTest, EndsFollowTheSidesTheirDirectionAllows) {
  // Box 0 from (100, 100, 200, 160) to (90, 95, 220, 170): left -10, top
  // -5, right +20, bottom +10.
  const StretchCase cases[] = {
      {"input at the left", kMethIdef0, true, 130, 20, 100, true, 20, 90},
      {"output at the right", kMethIdef0, true, 130, 200, 400, false, 220, 400},
      {"control at the top", kMethIdef0, false, 150, 20, 100, true, 20, 95},
      {"mechanism at the bottom", kMethIdef0, false, 150, 300, 160, true, 300, 170},
      {"out of the bottom", kMethIdef0, false, 150, 160, 300, false, 170, 300},
      {"IDEF0: none ends at the right", kMethIdef0, true, 130, 400, 200, true, 400, 200},
      {"IDEF0: none starts at the left", kMethIdef0, true, 130, 100, 20, false, 100, 20},
      {"IDEF0: none starts at the top", kMethIdef0, false, 150, 100, 20, false, 100, 20},
      {"DFD: in at the right", kMethDfd, true, 130, 400, 200, true, 400, 220},
      {"DFD: out of the left", kMethDfd, true, 130, 100, 20, false, 90, 20},
      {"DFD: out of the top", kMethDfd, false, 150, 100, 20, false, 95, 20},
  };
  for (const StretchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Renew();
    NewPage(c.meth);
    Box(100, 100, 200, 160);
    // The nonzero code in o1 or o2 and the index 0 in a1 or a2 go to the end at the box; the other
    // end gets 0 and -1.
    const int o1 = c.sinkAtBox ? 0 : 5, o2 = c.sinkAtBox ? 3 : 0;
    const int a1 = c.sinkAtBox ? -1 : 0, a2 = c.sinkAtBox ? 0 : -1;
    if (c.horizontal)
      AddH(-1, c.fixed, c.a, c.b, o1, o2, a1, a2);
    else
      AddV(-1, c.fixed, c.a, c.b, o1, o2, a1, a2);
    Sort();
    g_editidx = 0;
    // Copied before MoveBox, so that g_svdab keeps the old rectangle to compare with the new one.
    g_svdab = page()->dabs[0];
    MoveBox(0, 90, 95, 220, 170);
    stretch_box_arrow_ends(nullptr);
    const int got_a = c.horizontal ? page()->hsegs[0].x1 : page()->vsegs[0].y1;
    const int got_b = c.horizontal ? page()->hsegs[0].x2 : page()->vsegs[0].y2;
    EXPECT_EQ(got_a, c.wantA);
    EXPECT_EQ(got_b, c.wantB);
  }
}

}  // namespace
}  // namespace pm::test
