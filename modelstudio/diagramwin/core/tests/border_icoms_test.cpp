// ICOM codes of a decomposition's border arrows from the parent box.
#include "modelstudio/diagramwin/core/border_icoms.h"

#include <map>
#include <string>
#include <vector>

#include "modelstudio/diagramwin/core/tests/decomposition_fixture.h"
#include "modelstudio/diagramwin/core/tests/window_log.h"

namespace pm::test {
namespace {

class BorderIcomTest : public DecompositionTest {
 protected:
  // Parent box P at (400, 200, 560, 320) with an input at y 240 (A) and at
  // y 280 (B), an output (O), a control (C), a mechanism entering from below
  // (M) and a call arrow leaving downward (K); the child's border arrows of
  // each, a code name per ICOM.
  struct Options {
    BYTE child_meth = kMethIdef0;
    int feo = 0;
    bool tunnel_a = false;
    bool a_through_top = false;
    bool a_unnamed = false;
  };
  void Build(const Options& o) {
    Parent(kMethIdef0);
    const int P = Box(400, 200, 560, 320);
    const int a = o.a_unnamed ? -1 : Icom("A");
    const int b = Icom("B"), out = Icom("O"), c = Icom("C"), mech = Icom("M"), k = Icom("K");
    names_ = {{a, "A"}, {b, "B"}, {out, "O"}, {c, "C"}, {mech, "M"}, {k, "K"}};
    OnParent();
    Named(Seg(true, -1, 240, 20, 400, 5000, 1, -1, P), a);
    Named(Seg(true, -1, 280, 20, 400, 5000, 1, -1, P), b);
    Named(Seg(true, -1, 260, 560, 1015, 1, 5000, P, -1), out);
    Named(Seg(false, -1, 480, 20, 200, 5000, 1, -1, P), c);
    Named(Seg(false, -1, 440, 615, 320, 5000, 1, -1, P), mech);
    Named(Seg(false, -1, 520, 320, 615, 5000, 5000, P, -1, 0x40), k);
    SortCurrent();
    Child(o.child_meth, P, o.feo);
    OnChild();
    if (o.a_through_top)
      Named(Seg(false, -1, 200, 20, 70, 5000, 5000, -1, -1, 0x20), a);
    else
      Named(Seg(true, -1, 120, 20, 110, 5000, 5000, -1, -1, o.tunnel_a ? 0x24 : 0x20), a);
    Named(Seg(true, -1, 300, 20, 110, 5000, 5000, -1, -1, 0x20), b);
    Named(Seg(true, -1, 200, 925, 1015, 5000, 5000, -1, -1, 0x40), out);
    Named(Seg(false, -1, 300, 20, 70, 5000, 5000, -1, -1, 0x20), c);
    Named(Seg(false, -1, 500, 615, 565, 5000, 5000, -1, -1, 0x20), mech);
    Named(Seg(false, -1, 700, 565, 615, 5000, 5000, -1, -1, 0x40), k);
    SortCurrent();
  }
  // Each child border segment's code as "I1", by the name of its ICOM.
  std::map<std::string, std::string> Codes() const {
    std::map<std::string, std::string> out;
    const sPage* p = ChildPage();
    auto code = [&](int link, const BYTE* pair) {
      const int icom = p->nets[p->links[link].net].icom;
      const auto n = names_.find(icom);
      const std::string name = n == names_.end() ? "?" : n->second;
      out[name] = pair[0] == 0 ? "-" : std::string(1, "???ICOM"[pair[0]]) + std::to_string(pair[1]);
    };
    for (int i = 0; i < p->nhsegs; ++i) code(p->hsegs[i].lnk, p->hsegs[i].auxb);
    for (int i = 0; i < p->nvsegs; ++i) code(p->vsegs[i].lnk, p->vsegs[i].auxb);
    return out;
  }
  void PresetCodes() {
    sPage* p = ChildPage();
    for (int i = 0; i < p->nhsegs; ++i) p->hsegs[i].auxb[0] = 5, p->hsegs[i].auxb[1] = 9;
    for (int i = 0; i < p->nvsegs; ++i) p->vsegs[i].auxb[0] = 5, p->vsegs[i].auxb[1] = 9;
  }

  std::map<int, std::string> names_;
};

using CodeMap = std::map<std::string, std::string>;

TEST_F(BorderIcomTest, EachSideIsNumberedFromTheParentBox) {
  struct Case {
    const char* name;
    Options options;
    CodeMap codes;
  } cases[] = {
      {"all sides",
       {},
       {{"A", "I1"}, {"B", "I2"}, {"O", "O1"}, {"C", "C1"}, {"M", "M1"}, {"K", "-"}}},
      {"upper input tunnelled",
       {kMethIdef0, 0, true},
       {{"A", "-"}, {"B", "I2"}, {"O", "O1"}, {"C", "C1"}, {"M", "M1"}, {"K", "-"}}},
      {"input through the top border",
       {kMethIdef0, 0, false, true},
       {{"A", "I1"}, {"B", "I2"}, {"O", "O1"}, {"C", "C1"}, {"M", "M1"}, {"K", "-"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.options);
    set_border_icom_codes(nullptr);
    EXPECT_EQ(Codes(), c.codes);
    EXPECT_EQ(g_pww, nullptr);
    EXPECT_EQ(g_segments_only, 0);
    // A second run clears the codes first and gives the same.
    set_border_icom_codes(nullptr);
    EXPECT_EQ(Codes(), c.codes);
  }
}

TEST_F(BorderIcomTest, AnArrowWithoutAnIcomMarksNothingButKeepsItsNumber) {
  Options o;
  o.a_unnamed = true;
  Build(o);
  // An unnamed arrow on the child too: it is not the parent's unnamed one.
  const sPage* p = ChildPage();
  ASSERT_EQ(p->nets[p->links[p->hsegs[0].lnk].net].icom, -1);
  set_border_icom_codes(nullptr);
  EXPECT_EQ(p->hsegs[0].auxb[0], 0);
  EXPECT_EQ(Codes()["B"], "I2");
}

TEST_F(BorderIcomTest, OtherKindsFeoContextAndAParentWithoutWindowAreLeftAlone) {
  struct Case {
    const char* name;
    BYTE meth;
    int feo;
    bool context;
    bool parent_window;
  } cases[] = {
      {"DFD decomposition", kMethDfd, 0, false, true},
      {"FEO diagram", kMethIdef0, 1, false, true},
      {"context diagram", kMethIdef0, 0, true, true},
      {"parent without workspace", kMethIdef0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Options o;
    o.child_meth = c.meth;
    o.feo = c.feo;
    Build(o);
    PresetCodes();
    if (!c.parent_window) m_->dgrs[0].ww = nullptr;
    if (c.context) {
      OnParent();
      Seg(true, -1, 500, 20, 100, 5000, 5000, -1, -1, 0x20);
      SortCurrent();
      page()->hsegs[page()->nhsegs - 1].auxb[0] = 5;
    }
    set_border_icom_codes(nullptr);
    const sPage* p = c.context ? page() : ChildPage();
    for (int i = 0; i < p->nhsegs; ++i)
      if (!c.context || p->hsegs[i].y == 500) {
        EXPECT_EQ(p->hsegs[i].auxb[0], 5);
      }
    EXPECT_EQ(g_pww, nullptr);
  }
}

TEST_F(BorderIcomTest, CodedSegmentsAreRepaintedWhenTheModelShowsCodes) {
  pm::platform::gdi::FakeWindow window(1100, 800);
  for (BYTE flag : {BYTE{0}, BYTE{1}}) {
    SCOPED_TRACE(int{flag});
    Build({});
    m_->icomflg = flag;
    window.ClearLog();
    set_border_icom_codes(window.Handle());
    EXPECT_EQ(Invalidations(window).size(), flag ? 5u : 0u);
    // Each coded segment lies in what was invalidated.
    const sPage* p = ChildPage();
    for (int i = 0; flag && i < p->nhsegs; ++i) {
      if (p->hsegs[i].auxb[0] == 0) continue;
      EXPECT_TRUE(
          window.UpdateRegion().Contains((p->hsegs[i].x1 + p->hsegs[i].x2) / 2, p->hsegs[i].y))
          << "horizontal " << i;
    }
    for (int i = 0; flag && i < p->nvsegs; ++i) {
      if (p->vsegs[i].auxb[0] == 0) continue;
      EXPECT_TRUE(
          window.UpdateRegion().Contains(p->vsegs[i].x, (p->vsegs[i].y1 + p->vsegs[i].y2) / 2))
          << "vertical " << i;
    }
    window.ValidateRect(nullptr);
  }
}

TEST_F(BorderIcomTest, MarkBorderIcomSearchesInItsSideOrder) {
  Build({});
  OnChild();
  clear_icom_codes();
  // Side 7 does not count as a side; a side with no suitable segment answers 1.
  EXPECT_EQ(mark_border_icom(nullptr, 7, 1, 0), 7);
  const sPage* p = ChildPage();
  const int b = p->nets[p->links[p->hsegs[p->nhsegs - 1].lnk].net].icom;
  EXPECT_EQ(mark_border_icom(nullptr, 5, 1, b), 1);  // B enters: no output segment
  EXPECT_EQ(mark_border_icom(nullptr, 4, 3, b), 0);  // a control falls back on the input
  EXPECT_EQ(Codes()["B"], "C3");
}

}  // namespace
}  // namespace pm::test
