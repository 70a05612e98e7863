#pragma once
// A hand-made page for the segment, label, frame, ruler and node tree
// layers: links, nets and segments made in one call each, the row and
// column indexes built as the library sorts them, and the lines, texts and
// polygons that reached the capture device in model coordinates.
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "modelstudio/drawing/core/layer_calls.h"
#include "modelstudio/drawing/core/tests/box_fixture.h"
#include "procdata/geometry/segstore.h"

namespace pm::test {

using Seg = std::array<int, 4>;  // x1, y1, x2, y2

class LayerFixture : public BoxFixture {
 protected:
  LayerFixture() {
    pm::drawing::ResetLayerCalls();
    d_.page.aawdt = 1000;
    d_.page.aahgt = 600;
    g_xborder = 970;
    g_yborder = 570;
  }
  ~LayerFixture() override {
    pm::drawing::ResetLayerCalls();
    pm::procdata::ResetDrawAtState();
  }
  // A printing target whose model origin is (ox, oy): device = model - origin.
  PrintAt& TargetAt(int ox, int oy, int w = 1400, int h = 1000) {
    ox_ = ox;
    oy_ = oy;
    at_ = std::make_unique<PrintAt>(cap_.dc);
    at_->SetPrintArea(&d_.model, 100, ox, oy, w, h, 100);
    return *at_;
  }
  int Link(int net, BYTE width = 1, BYTE style = 0) {
    sNlink l{};
    l.net = net;
    l.width = width;
    l.lkflags = style;
    l.inuse = 1;
    l.labref = -1;
    d_.links.push_back(l);
    d_.Bind();
    return static_cast<int>(d_.links.size()) - 1;
  }
  int Net(int arrow_key) {
    sNet n{};
    n.pnet = arrow_key;
    n.icom = -1;
    n.inuse = 1;
    n.clr[0] = n.clr[1] = n.clr[2] = 0xFF;
    d_.nets.push_back(n);
    d_.Bind();
    return static_cast<int>(d_.nets.size()) - 1;
  }
  // A link on a net of its own arrow key.
  int Arrow(BYTE width = 1, BYTE style = 0) {
    const int n = Net(static_cast<int>(d_.nets.size()));
    return Link(n, width, style);
  }
  sHseg& H(int y, int x1, int x2, int link, int src = 0, int snk = 0) {
    sHseg s{};
    s.y = y, s.x1 = x1, s.x2 = x2, s.lnk = link, s.src_conn = src, s.snk_conn = snk;
    s.src_actid = s.snk_actid = -1;
    s.live = 1;
    d_.hsegs.push_back(s);
    d_.Bind();
    return d_.hsegs.back();
  }
  sVseg& V(int x, int y1, int y2, int link, int src = 0, int snk = 0) {
    sVseg s{};
    s.x = x, s.y1 = y1, s.y2 = y2, s.lnk = link, s.src_conn = src, s.snk_conn = snk;
    s.src_actid = s.snk_actid = -1;
    s.live = 1;
    d_.vsegs.push_back(s);
    d_.Bind();
    return d_.vsegs.back();
  }
  // Sorts both tables and builds their cell indexes (after the last H/V).
  void Sort() {
    hrow_.assign(static_cast<size_t>(d_.page.ycells), -1);
    vcol_.assign(static_cast<size_t>(d_.page.xcells), -1);
    d_.page.hrow = hrow_.data();
    d_.page.vcol = vcol_.data();
    sort_hsegs(&d_.dgrs[0]);
    sort_vsegs(&d_.dgrs[0]);
  }
  // Every stroke of the capture in model coordinates.
  std::vector<Seg> Lines() const {
    std::vector<Seg> out;
    for (const Op& op : cap_.ops) {
      if (op.kind != "line") continue;
      for (size_t i = 0; i + 1 < op.points.size(); ++i)
        out.push_back({op.points[i].x + ox_, op.points[i].y + oy_, op.points[i + 1].x + ox_,
                       op.points[i + 1].y + oy_});
    }
    return out;
  }
  bool Has(const Seg& s) const {
    for (const Seg& l : Lines())
      if (l == s) return true;
    return false;
  }
  std::vector<std::vector<POINT>> Polygons() const {
    std::vector<std::vector<POINT>> out;
    for (const Op& op : cap_.Of("polygon")) {
      std::vector<POINT> pts;
      for (POINT p : op.points) pts.push_back({p.x + ox_, p.y + oy_});
      out.push_back(pts);
    }
    return out;
  }
  // The texts in model coordinates: (text, x, y).
  std::vector<std::tuple<std::string, int, int>> Texts2() const {
    std::vector<std::tuple<std::string, int, int>> out;
    for (const Op& op : cap_.Of("text"))
      out.emplace_back(op.text, op.points[0].x + ox_, op.points[0].y + oy_);
    return out;
  }
  const Op* FindText(const std::string& s) const { return TextOf(s); }
  POINT TextAt(const std::string& s) const {
    const Op* op = TextOf(s);
    return op ? POINT{op->points[0].x + ox_, op->points[0].y + oy_} : POINT{-9999, -9999};
  }

  int ox_ = 0, oy_ = 0;
  std::vector<int> hrow_, vcol_;
};

}  // namespace pm::test
