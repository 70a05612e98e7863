// The page ruler: tick positions and major texts of integer, reversed,
// date and real scales, the lower band, the label's place, and a scale of
// far more steps than units of width.
#include "modelstudio/drawing/core/page_ruler_drawing.h"

#include <chrono>

#include "modelstudio/drawing/core/tests/layer_fixture.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/geometry/page_ruler.h"

namespace {

using pm::test::Seg;

class PageRulerTest : public pm::test::LayerFixture {
 protected:
  PageRulerTest() {
    TargetAt(-50, -50);
    d_.page.aawdt = 100;
    d_.page.aahgt = 300;
    udf_.type = 3;
    d_.model.udfs = &udf_;
    d_.model.udfslots = d_.model.nudfs = 1;
    ruler_ = std::make_unique<CPageRuler>(&d_.model, &d_.page, 0);
    d_.page.ruler = ruler_.get();
  }
  ~PageRulerTest() override { d_.page.ruler = nullptr; }
  void Integers(LONG l, LONG r, LONG major, LONG minor, BYTE flags) {
    uUdf v{};
    v.ival = l;
    ruler_->SetLeftValue(v);
    v.ival = r;
    ruler_->SetRightValu(v);
    v.ival = major;
    ruler_->SetMajorInc(v);
    v.ival = minor;
    ruler_->SetMinorInc(v);
    ruler_->SetDisplayFlags(flags);
  }
  void Draw() { draw_page_ruler(cap_.dc, at_.get(), &d_.page); }
  // Ticks of the upper band: x and whether it is major (to y 9 of 18).
  std::vector<std::pair<int, bool>> Ticks() const {
    std::vector<std::pair<int, bool>> out;
    for (const Seg& s : Lines())
      if (s[0] == s[2] && s[1] == 0) out.emplace_back(s[0], s[3] == 9);
    return out;
  }
  std::vector<std::pair<std::string, int>> TextXs() const {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& [text, x, y] : Texts2()) out.emplace_back(text, x);
    return out;
  }
  sUdf udf_{};
  std::unique_ptr<CPageRuler> ruler_;
};

TEST_F(PageRulerTest, IntegerScaleTicksEveryTenWithMajorsAtFives) {
  Integers(0, 10, 5, 1, kRulerAtTop);
  Draw();
  std::vector<std::pair<int, bool>> expected;
  for (int x = 0; x <= 100; x += 10) expected.emplace_back(x, x % 50 == 0);
  EXPECT_EQ(Ticks(), expected);
  // Texts centred on their ticks, kept inside 0 .. the content width.
  EXPECT_EQ(TextXs(), (std::vector<std::pair<std::string, int>>{{"0", 0}, {"5", 46}, {"10", 84}}));
  EXPECT_EQ(TextAt("5").y, 9 + 2);
}

TEST_F(PageRulerTest, ReversedScaleLabelsFromTheLeftValue) {
  Integers(10, 0, 5, 1, kRulerAtTop);
  Draw();
  EXPECT_EQ(Ticks().size(), 11u);
  std::vector<std::string> order;
  for (const auto& [text, x] : TextXs()) order.push_back(text);
  EXPECT_EQ(order, (std::vector<std::string>{"10", "5", "0"}));
}

TEST_F(PageRulerTest, LowerBandOnlyPutsItsTextsAboveItsLine) {
  Integers(0, 10, 5, 1, kRulerAtBottom);
  Draw();
  EXPECT_TRUE(Ticks().empty());
  EXPECT_TRUE(Has({50, 300, 50, 291}));
  EXPECT_TRUE(Has({10, 300, 10, 294}));
  EXPECT_EQ(TextAt("5").y, 291 - pm::test::kLineH);
}

TEST_F(PageRulerTest, LabelIsKeptInsideTheContentEdgeAndRightOf15) {
  struct Case {
    const char* label;
    LONG major;
    int x;
  } cases[] = {
      {"Schedule of works", 5, 100 - 17 * pm::test::kCharW - 1},  // wide: ends 1 before 100
      {"Q", 1, 15},                                               // narrow: centre 10, moved to 15
  };
  d_.page.aawdt = 200;
  ruler_->SetBBoxes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    cap_.ops.clear();
    d_.page.aawdt = 200;
    ruler_->SetBBoxes();
    d_.page.aawdt = 100;  // the content edge the texts keep inside
    Integers(0, 10, c.major, 1, kRulerAtTop);
    ruler_->SetLabelStr(c.label);
    Draw();
    EXPECT_EQ(TextAt(c.label).x, c.x);
  }
}

TEST_F(PageRulerTest, DateScaleLabelsEverySeventhDay) {
  udf_.type = 6;
  uUdf v{};
  v.date = uDate{2024, 3, 1};
  ruler_->SetLeftValue(v);
  v.date = uDate{2024, 3, 15};
  ruler_->SetRightValu(v);
  v.ival = 7;
  ruler_->SetMajorInc(v);
  v.ival = 1;
  ruler_->SetMinorInc(v);
  ruler_->SetDisplayFlags(kRulerAtTop);
  Draw();
  std::vector<std::string> texts;
  for (const auto& [text, x] : TextXs()) texts.push_back(text);
  auto date = [](BYTE day) {
    char* s = sht_date_str(2024, 3, day, 0);
    std::string out = s ? s : "";
    farzfree(s);
    return out;
  };
  EXPECT_EQ(texts, (std::vector<std::string>{date(1), date(8), date(15)}));
  EXPECT_EQ(Ticks().size(), 15u);
}

TEST_F(PageRulerTest, EqualEndsOrZeroIncrementDrawNothing) {
  for (const auto& c : {std::array<LONG, 4>{5, 5, 1, 1}, std::array<LONG, 4>{0, 10, 0, 1},
                        std::array<LONG, 4>{0, 10, 5, 0}}) {
    cap_.ops.clear();
    Integers(c[0], c[1], c[2], c[3], kRulerAtTop | kRulerAtBottom);
    Draw();
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(Texts2().empty());
  }
}

// A real scale within one whole number: its label's centre, computed from
// the values truncated to whole numbers, must not divide by their zero span.
TEST_F(PageRulerTest, RealScaleWithinOneWholeNumberPlacesItsLabelAtTheLeft) {
  udf_.type = 7;
  udf_.fmt = 2;
  uUdf v{};
  v.dval = 0.2;
  ruler_->SetLeftValue(v);
  v.dval = 0.7;
  ruler_->SetRightValu(v);
  v.dval = 0.25;
  ruler_->SetMajorInc(v);
  v.dval = 0.05;
  ruler_->SetMinorInc(v);
  ruler_->SetDisplayFlags(kRulerAtTop);
  ruler_->SetLabelStr("Share");
  Draw();
  EXPECT_EQ(TextAt("Share").x, 15);
  EXPECT_EQ(Ticks().size(), 11u);
  EXPECT_EQ(Texts2().size(), 1u + 3u);
}

// A scale of a thousand million steps over 100 units: one tick per unit at
// most, no overflow of the position arithmetic, done at once.
TEST_F(PageRulerTest, HugeScaleDrawsAtMostOneTickPerUnit) {
  Integers(0, 1000000000, 100000000, 1, kRulerAtTop);
  const auto start = std::chrono::steady_clock::now();
  Draw();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  const auto ticks = Ticks();
  EXPECT_LE(ticks.size(), 101u);
  int majors = 0;
  for (size_t i = 0; i < ticks.size(); ++i) {
    if (i) {
      EXPECT_GT(ticks[i].first, ticks[i - 1].first);
    }
    EXPECT_LE(ticks[i].first, 100);
    majors += ticks[i].second;
  }
  EXPECT_EQ(majors, 11);
  EXPECT_NE(FindText("1000000000"), nullptr);
}

}  // namespace
