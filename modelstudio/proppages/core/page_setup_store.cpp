/*
 * Moves the six lengths and two modes between PageSetupValues and the page, model or library
 * globals, and refits a page's objects when its area changes. StoreCurrentPageSetup drives the
 * refit: it writes the page, builds one Axis per direction from the caller's old area and the new
 * borders, and hands both to the functions that move segments, boxes, labels and text blocks. The
 * old area must be taken with CurrentPageArea before the store, because the store overwrites both
 * the page fields and the border globals.
 */
#include "modelstudio/proppages/core/page_setup_store.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "modelstudio/diagramwin/core/zoom_scroll.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "platform/core/window_scroll.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/segstore.h"

namespace pm::proppages {
namespace {

// Header and footer heights are derived from the modes here. Units and sheet button keep the
// struct's defaults (inches, no button), so a caller that needs others sets them afterwards.
PageSetupValues Values(const int (&len)[6], int header, int footer) {
  PageSetupValues v;
  std::copy(std::begin(len), std::end(len), v.len);
  v.headerMode = header;
  v.headerHeight = HeaderHeightOf(header);
  v.footerMode = footer;
  v.footerHeight = FooterHeightOf(footer);
  return v;
}

// Steps of 5 rounded up, plus one for the line at 0: 1040 gives 1049 / 5 = 209 cells, the last at
// 208 * 5 = 1040.
int Cells(int area) { return (area + 9) / 5; }

// One axis of the mapping.
struct Axis {
  // `cells` is the count after the change; it bounds the mapped coordinates.
  int oldSize, newSize, oldBorder, newBorder, cells;
  int operator()(int c) const {
    return MapCoordinate(c, oldSize, newSize, oldBorder, newBorder, cells);
  }
  // Plain proportion, with no rounding to 5, no limits and no fixed points. The product is taken
  // in 64 bits; an old size of 0 leaves the coordinate as it is.
  int Ratio(int c) const { return oldSize > 0 ? static_cast<int>(1LL * c * newSize / oldSize) : c; }
};

// A box edge pair mapped; an odd width (in units of 5) takes its far edge 5
// inwards when the area grew and outwards when it shrank, and the arrow ends
// on that edge follow it.
template <typename MoveEnds>
void MapEdges(int& low, int& high, const Axis& axis, MoveEnds moveEnds) {
  low = axis(low);
  high = axis(high);
  // Example for an area growing from 1040 to 1560: edges 100 and 130 map to 150 and 195, a width
  // of 45, so the far edge and its arrow ends go to 190.
  if ((high - low) % 10 != 0) {
    const int moved = axis.newSize > axis.oldSize ? high - 5 : high + 5;
    moveEnds(high, moved);
    high = moved;
  }
}

// Holds an index into the page's segment array, so the array must not be reordered while such
// references are in use.
struct EndRef {
  int seg;
  bool second;  // the segment's second end (x2 or y2)
};

// Moves the ends filed under `from` that `onEdge` accepts to `to`.
template <typename Seg, typename OnEdge, typename EndOf>
void MoveEnds(Seg* segs, std::unordered_map<int, std::vector<EndRef>>& ends, int from, int to,
              OnEdge onEdge, EndOf endOf) {
  const auto it = ends.find(from);
  if (it == ends.end()) return;
  std::vector<EndRef> moved;
  for (const EndRef& ref : it->second) {
    Seg& s = segs[ref.seg];
    int& end = endOf(s, ref.second);
    if (end != from || !onEdge(s)) continue;
    end = to;
    moved.push_back(ref);
  }
  if (!moved.empty()) {
    // Filing the ends under their new place lets a later box with an edge there find them: ends
    // moved from 195 to 190 turn up for a box ending at 190.
    auto& bucket = ends[to];
    bucket.insert(bucket.end(), moved.begin(), moved.end());
  }
}

// An end moves only if it has its border bit and also lies on the old border; everything else on
// the page keeps its place.
void MoveBorderEnds(sPage& page, const Axis& h, const Axis& v) {
  for (int i = 0; i < page.nhsegs; ++i) {
    sHseg& s = page.hsegs[i];
    if ((s.labd & kLabdSrcBorder) && s.x1 == h.oldBorder) s.x1 = h.newBorder;
    if ((s.labd & kLabdSnkBorder) && s.x2 == h.oldBorder) s.x2 = h.newBorder;
  }
  for (int i = 0; i < page.nvsegs; ++i) {
    sVseg& s = page.vsegs[i];
    if ((s.labd & kLabdSrcBorder) && s.y1 == v.oldBorder) s.y1 = v.newBorder;
    if ((s.labd & kLabdSnkBorder) && s.y2 == v.oldBorder) s.y2 = v.newBorder;
  }
}

// The order matters: segments are mapped first, then filed by their mapped ends, and only then do
// the boxes look up the ends on their edges.
void ScaleObjects(sPage& page, const Axis& h, const Axis& v) {
  for (int i = 0; i < page.nhsegs; ++i) {
    sHseg& s = page.hsegs[i];
    if (!s.live) continue;
    s.y = v(s.y);
    s.x1 = h(s.x1);
    s.x2 = h(s.x2);
  }
  for (int i = 0; i < page.nvsegs; ++i) {
    sVseg& s = page.vsegs[i];
    if (!s.live) continue;
    s.x = h(s.x);
    s.y1 = v(s.y1);
    s.y2 = v(s.y2);
  }
  // Segment ends by coordinate, so that a box edge finds the ends on it
  // without a pass over every segment. A moved end is filed again under its
  // new place; the old entry is recognised as stale by its coordinate.
  std::unordered_map<int, std::vector<EndRef>> hEnds, vEnds;
  for (int i = 0; i < page.nhsegs; ++i) {
    if (!page.hsegs[i].live) continue;
    hEnds[page.hsegs[i].x1].push_back({i, false});
    hEnds[page.hsegs[i].x2].push_back({i, true});
  }
  for (int i = 0; i < page.nvsegs; ++i) {
    if (!page.vsegs[i].live) continue;
    vEnds[page.vsegs[i].y1].push_back({i, false});
    vEnds[page.vsegs[i].y2].push_back({i, true});
  }
  for (int b = 0; b < page.ndabs; ++b) {
    sDab& box = page.dabs[b];
    if (!SlotInUse(box)) continue;
    int* r = box.rect;
    // The height is mapped ahead of time because r[1] and r[3] still hold old coordinates while
    // the horizontal edges are handled, and the segments already hold new ones.
    const int top = v(r[1]), bottom = v(r[3]);
    MapEdges(r[0], r[2], h, [&](int from, int to) {
      MoveEnds(
          page.hsegs, hEnds, from, to, [&](const sHseg& s) { return s.y >= top && s.y <= bottom; },
          [](sHseg& s, bool second) -> int& { return second ? s.x2 : s.x1; });
    });
    // By now r[0] and r[2] are final, so vertical segments are tested against the adjusted width.
    MapEdges(r[1], r[3], v, [&](int from, int to) {
      MoveEnds(
          page.vsegs, vEnds, from, to, [&](const sVseg& s) { return s.x >= r[0] && s.x <= r[2]; },
          [](sVseg& s, bool second) -> int& { return second ? s.y2 : s.y1; });
    });
  }
  for (int n = 0; n < page.nnets; ++n) {
    sNet& net = page.nets[n];
    if (!SlotInUse(net)) continue;
    int* r = net.lab_rect;
    // A label keeps its size; only its top left corner follows the area.
    const int w = r[2] - r[0], hgt = r[3] - r[1];
    r[0] = h.Ratio(r[0]);
    r[1] = v.Ratio(r[1]);
    r[2] = r[0] + w;
    r[3] = r[1] + hgt;
    net.zag_tx = h(net.zag_tx);
    net.zag_ty = v(net.zag_ty);
    net.zag_ax = h(net.zag_ax);
    net.zag_ay = v(net.zag_ay);
  }
}

// Blocks keep their size: with the area halved, one from 100 to 300 goes to 50 to 250.
void MoveTextBlocks(sPage& page, const Axis& h, const Axis& v) {
  for (int t = 0; t < page.noteslots; ++t) {
    sTxt& note = page.notes[t];
    if (!SlotInUse(note)) continue;
    int* r = note.rect;
    const int w = r[2] - r[0], hgt = r[3] - r[1];
    r[0] = h.Ratio(r[0]);
    r[1] = v.Ratio(r[1]);
    r[2] = r[0] + w;
    r[3] = r[1] + hgt;
  }
}

}  // namespace

PageSetupValues PageSetupOfPage(const sPage& page) {
  // Values copies by position, so the order must be that of LengthIndex.
  const int len[6] = {page.skoffx, page.skoffy, page.skwdt, page.skhgt, page.aawdt, page.aahgt};
  return Values(len, page.idefkit, page.ideftitle);
}

PageSetupValues PageSetupOfNewDiagrams(const sModel& model) {
  const int len[6] = {model.skoffx, model.skoffy, model.skwdt,
                      model.skhgt,  model.aawdt,  model.aahgt};
  return Values(len, model.idefkit, model.ideftitle);
}

PageSetupValues PageSetupOfNewModels() {
  const int len[6] = {g_skoffx, g_skoffy, g_skwdt, g_skhgt, g_aawdt, g_aahgt};
  return Values(len, g_idefkit, g_ideftitle);
}

void StorePageSetupOfNewDiagrams(sModel& m, const PageSetupValues& v) {
  m.skoffx = v.len[kLeftMargin];
  m.skoffy = v.len[kTopMargin];
  m.skwdt = v.len[kSheetWidth];
  m.skhgt = v.len[kSheetHeight];
  m.aawdt = v.len[kAreaWidth];
  m.aahgt = v.len[kAreaHeight];
  m.xcells = Cells(m.aawdt);
  m.ycells = Cells(m.aahgt);
  m.idefkit = static_cast<BYTE>(v.headerMode);
  m.ideftitle = static_cast<BYTE>(v.footerMode);
}

void StorePageSetupOfNewModels(const PageSetupValues& v) {
  g_skoffx = v.len[kLeftMargin];
  g_skoffy = v.len[kTopMargin];
  g_skwdt = v.len[kSheetWidth];
  g_skhgt = v.len[kSheetHeight];
  g_aawdt = v.len[kAreaWidth];
  g_aahgt = v.len[kAreaHeight];
  g_idefkit = static_cast<BYTE>(v.headerMode);
  g_ideftitle = static_cast<BYTE>(v.footerMode);
}

// The borders come from globals, so the result fits `page` only while the globals hold that page's
// borders.
OldPageArea CurrentPageArea(const sPage& page) {
  return {page.aawdt, page.aahgt, g_xborder, g_yborder};
}

int MapCoordinate(int c, int oldSize, int newSize, int oldBorder, int newBorder, int cells) {
  if (c == 20) return 20;
  // Fixed points are tested before scaling: from 1040 to 1560 the border 1015 must become 1535,
  // while scaling would give 1520.
  if (c == oldBorder) return newBorder;
  int r = oldSize > 0 ? static_cast<int>(1LL * c * newSize / oldSize) : c;
  // Adding 2 before the division rounds to the nearest step: 499 becomes 501 / 5 * 5 = 500.
  r = (r + 2) / 5 * 5;
  // The inner max keeps the upper limit from falling below 20 on a tiny grid, which std::clamp
  // does not allow.
  return std::clamp(r, 20, std::max(20, (cells - 1) * 5));
}

bool StoreCurrentPageSetup(_sCww* ww, const PageSetupValues& v, bool scale,
                           const OldPageArea& old) {
  if (!ww || !ww->page) return false;
  sPage& page = *ww->page;
  // Null when the workspace has no valid diagram slot; the page is still stored, but nothing is
  // marked changed, sorted or scrolled.
  sDiagr* diagram =
      ww->model && ww->model->dgrs && ww->dgrid >= 0 && ww->dgrid < ww->model->dgrslots
          ? &ww->model->dgrs[ww->dgrid]
          : nullptr;
  const bool nodeTree = page.ntree != nullptr || (diagram && diagram->kind == kDiagNodeTree);
  // Both mode comparisons need the page's old modes, so they come before the fields are
  // overwritten.
  if (v.headerMode != page.idefkit || v.footerMode != page.ideftitle) scale = true;
  const bool headerChanged = v.headerMode != page.idefkit;
  if (diagram) dirty_dgr_graphic(ww->model, ww->dgrid);
  page.skoffx = v.len[kLeftMargin];
  page.skoffy = v.len[kTopMargin];
  page.skwdt = v.len[kSheetWidth];
  page.skhgt = v.len[kSheetHeight];
  page.aawdt = v.len[kAreaWidth];
  page.aahgt = v.len[kAreaHeight];
  page.idefkit = static_cast<BYTE>(v.headerMode);
  page.ideftitle = static_cast<BYTE>(v.footerMode);
  if (page.ntree) std::copy(std::begin(v.len), std::end(v.len), page.ntree->sheet);
  if (page.ruler) page.ruler->SetBBoxes();
  // A node tree's window at the top of its page starts just above its new
  // header, which lies above the chart: a header made smaller leaves no
  // empty band, a new one shows.
  if (nodeTree && headerChanged && ww->dispoff[1] <= 0)
    ww->dispoff[1] = pm::diagramwin::BelowHeader(0, page, ww->fsclden);

  if (HWND hwnd = diagram ? diagram->hwnd : nullptr) {
    const auto hr = pm::diagramwin::HorizontalScrollRange(page, ww->fsclden);
    const auto vr = pm::diagramwin::VerticalScrollRange(page, ww->fsclden);
    // The current scroll position is handed back along with the new range.
    set_scroll_range_pos(hwnd, SB_HORZ, hr.minimum, hr.maximum, GetScrollPos(hwnd, SB_HORZ));
    set_scroll_range_pos(hwnd, SB_VERT, vr.minimum, vr.maximum, GetScrollPos(hwnd, SB_VERT));
  }
  // False here means only that the area is the same; the other values have been stored. The
  // comparison uses `old`, as the page already holds the new size.
  if (page.aawdt == old.areaWidth && page.aahgt == old.areaHeight) return false;

  const int xcells = Cells(page.aawdt), ycells = Cells(page.aahgt);
  // The border lies 30 inside the end of the grid: 209 cells give 1045 - 30 = 1015.
  g_xborder = xcells * 5 - 30;
  g_yborder = ycells * 5 - 30;
  if (!nodeTree) {
    // The old counts are still needed as the arrays' present sizes, so page.xcells and page.ycells
    // change only after both calls.
    page.vcol = static_cast<int*>(farzrecalloc(page.vcol, static_cast<DWORD>(page.xcells),
                                               static_cast<DWORD>(xcells), sizeof(int)));
    page.hrow = static_cast<int*>(farzrecalloc(page.hrow, static_cast<DWORD>(page.ycells),
                                               static_cast<DWORD>(ycells), sizeof(int)));
  }
  page.xcells = xcells;
  page.ycells = ycells;

  const Axis h{old.areaWidth, page.aawdt, old.xBorder, g_xborder, xcells};
  const Axis vert{old.areaHeight, page.aahgt, old.yBorder, g_yborder, ycells};
  // One border moving inwards is enough to force scaling, since objects could otherwise be left
  // outside it.
  const bool inwards = g_xborder < old.xBorder || g_yborder < old.yBorder;
  if (!scale && !nodeTree && !inwards) {
    MoveBorderEnds(page, h, vert);
    if (diagram) {
      sort_hsegs(diagram);
      sort_vsegs(diagram);
    }
  } else if (!nodeTree) {
    ScaleObjects(page, h, vert);
    if (diagram) {
      sort_hsegs(diagram);
      sort_vsegs(diagram);
    }
  }
  // Runs for node trees and for unscaled growth as well, unlike the segment and box steps.
  MoveTextBlocks(page, h, vert);
  return true;
}

}  // namespace pm::proppages
