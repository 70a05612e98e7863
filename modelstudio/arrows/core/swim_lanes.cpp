/*
 * Builds, moves, deletes and looks up the lane separators of a page, and keeps boxes and labels
 * inside their lanes. A separator is reached as a horizontal segment, then its link, then its net,
 * and the lane key is read from that net. The functions that place several separators share the
 * drawing height out with LaneHeight and snap each y. Band lookup and label fitting walk the
 * segment table as a list sorted by y, so sort_hsegs has to run after separators change their
 * order and before refresh_swimlane_page.
 */
#include "modelstudio/arrows/core/swim_lanes.h"

#include <algorithm>
#include <string>

#include "modelstudio/arrows/core/lane_membership.h"
#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/drawing/core/text_drawing.h"
#include "modelstudio/shell/core/app_settings.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/segstore.h"

using pm::arrows::IsSeparator;
using pm::arrows::LaneKey;
using pm::arrows::SeparatorNet;

namespace {

// The width is 1 without settings, and 1 is also the default passed to the profile lookup. Only
// the low byte is kept, so 257 would give 1.
BYTE SwimWidth() {
  const pm::shell::CArdel2Settings* settings = pm::shell::HookSettings();
  const UINT width = settings ? settings->GetDefaultSectProfileInt("SwimWidth", 1) : 1;
  return static_cast<BYTE>(width & 0xFF);
}

// The model font of a net's label, null when the table has none there.
HFONT NetFont(const sModel* m, const sNet& n) {
  if (!m || !m->fonts || n.fnt < 0 || n.fnt >= m->fontslots) return nullptr;
  return m->fonts[n.fnt].font;
}

// Separators of the page holding a net, whose key is 0 or more, top to bottom.
template <typename F>
void ForKeyedSeparators(const sPage* p, F f) {
  // On a page whose lanes come from neither a list UDP nor a role group, f is not called at all.
  if (p->lanes_by_udf != 1 && p->lanes_by_udf != 2) return;
  for (int k = 0; p->hsegs && k < p->nhsegs; ++k) {
    if (!IsSeparator(p->hsegs[k])) continue;
    const int net = SeparatorNet(p, k);
    if (net < 0) continue;
    const int key = LaneKey(p, net);
    if (key >= 0) f(k, net, key);
  }
}

void FreeLaneRecord(sNet& n) {
  if (!n.lane_udi) return;
  // A lane record selects one list member and owns no value memory.
  delete n.lane_udi->qnid;
  delete n.lane_udi->qnid2;
  n.lane_udi = static_cast<sIudf*>(farzfree(n.lane_udi));
}

// The lane height of n lanes spread over the drawing height.
int LaneHeight(const sPage* p, std::size_t n) {
  // One share more than there are lanes, for the band below the lowest separator. A height of 850
  // with 3 lanes gives 800 / 4 = 200; counted from y 25 the separators fall at 225, 425 and 625
  // before snapping, and the last band runs from 625 to 825.
  return (p->aahgt - 50) / (static_cast<int>(n) + 1);
}

}  // namespace

namespace pm::arrows {

// Each index and in-use flag on the way is checked, so a k out of range, a freed link or a freed
// net gives -1.
int SeparatorNet(const sPage* p, int k) {
  if (!p || !p->hsegs || k < 0 || k >= p->nhsegs) return -1;
  const int l = p->hsegs[k].lnk;
  if (!p->links || l < 0 || l >= p->linkslots || !p->links[l].inuse) return -1;
  const int n = p->links[l].net;
  if (!p->nets || n < 0 || n >= p->netslots || !p->nets[n].inuse) return -1;
  return n;
}

int LaneKey(const sPage* p, int net) {
  if (!p || !p->nets || net < 0 || net >= p->netslots) return -1;
  const sNet& n = p->nets[net];
  if (p->lanes_by_udf == 1) return n.lane_udi ? n.lane_udi->val.sel.one : -1;
  return n.icom;
}

int SnapLaneY(sDiagr* diagram, int y) {
  // A diagram without a window still snaps on its own page's grid.
  _sCww temp = TemporaryWorkspace(diagram);
  _sCww* ww = diagram && diagram->ww ? diagram->ww : &temp;
  // snapgrid works on a point; x only fills the other coordinate and is dropped.
  int x = 0;
  snapgrid(ww, &x, &y);
  return y;
}

void del_swimlane(sDiagr* diagram, LONG segment) {
  sPage* p = diagram ? diagram->page : nullptr;
  if (!p || !p->hsegs || segment < 0 || segment >= p->nhsegs) return;
  const int link = p->hsegs[segment].lnk;
  const bool has_link = p->links && link >= 0 && link < p->linkslots && p->links[link].inuse;
  // Net, key and band are read before anything is removed, since they are found through the
  // segment, link and net that the next lines release.
  const int net = SeparatorNet(p, segment);
  const int key = net >= 0 ? LaneKey(p, net) : -1;
  int top = 20, bottom = 20;
  if (net >= 0) get_swimlane_band(diagram, key, &top, &bottom);
  del_hseg(diagram, segment);
  if (has_link) {
    p->links[link].inuse = 0;
    --p->nlinks;
  }
  if (net >= 0) {
    sNet& n = p->nets[net];
    // The lane record has to go while the net still leads to it.
    if (p->lanes_by_udf == 1 && (n.labflags & kNetLabelSwimLane)) FreeLaneRecord(n);
    n.inuse = 0;
    --p->nnets;
  }
  // Repaints the band the lane had before the deletion, over the full drawing width. A separator
  // without a key causes no repaint here.
  if (key >= 0 && diagram->hwnd) invalid_lrect(diagram->hwnd, 0, top, p->aawdt, bottom);
}

void update_swimlane_locs(sDiagr* diagram) {
  sPage* p = diagram ? diagram->page : nullptr;
  if (!p) return;
  // The separators are counted first because the share of each lane depends on their number. The
  // second pass keeps their order and changes only y.
  std::size_t n = 0;
  for (int k = 0; p->hsegs && k < p->nhsegs; ++k) n += IsSeparator(p->hsegs[k]) ? 1 : 0;
  const int height = LaneHeight(p, n);
  int y = 25;
  for (int k = 0; p->hsegs && k < p->nhsegs; ++k) {
    if (!IsSeparator(p->hsegs[k])) continue;
    // The snapped y is the base for the next lane, so a rounding step carries on to the lanes
    // below.
    y = SnapLaneY(diagram, y + height);
    p->hsegs[k].y = y;
  }
  sort_hsegs(diagram);
  refresh_swimlane_page(diagram);
  if (diagram->hwnd) {
    InvalidateWindow(diagram->hwnd, TRUE);
    UpdateDiagramWindow(diagram->hwnd);
  }
}

}  // namespace pm::arrows

// Works down the chain that SeparatorNet follows: a net, a link on that net, then a segment on
// that link. It does not sort the segments or refresh the page; apply_swimlane_list does both
// after its last call.
int add_swimlane(sDiagr* diagram, int y, int key, int link_value, int bitmap) {
  sPage* p = diagram ? diagram->page : nullptr;
  if (!p) return -1;
  sModel* m = diagram->model;
  const int net = new_net(diagram);
  if (net < 0) return -1;
  const int link = new_link(diagram, net);
  if (link < 0) return -1;
  sNlink& l = p->links[link];
  l.lkflags |= kSeparatorArrowType;
  l.width = SwimWidth();

  sHseg s{};
  s.y = y;
  s.x1 = 0;
  s.x2 = g_bx[8] * p->aawdt / 1040;
  s.lnk = link;
  s.src_conn = s.snk_conn = 5000;
  // No box at either end.
  s.src_actid = s.snk_actid = -1;
  s.labd = kSeparatorLabd;
  s.live = 1;
  add_hseg(diagram, &s);

  sNet& n = p->nets[net];
  n.labflags |= kNetLabelSwimLane;
  n.icom = key;
  // A label box 20 high that ends 5 above the separator. It stays like this when there is no key,
  // no text or no device context.
  n.lab_rect[0] = 20;
  n.lab_rect[1] = y - 25;
  n.lab_rect[2] = 200;
  n.lab_rect[3] = y - 5;
  int h = 20;
  if (key >= 0) n.labflags |= kLaneHasKey;
  n.netflags &= static_cast<BYTE>(~0x01);
  if (key >= 0) {
    // On a list-UDP page the key lives in a lane record owned by the net, and icom goes back to
    // -1. LaneKey reads the key from the same two places.
    if (p->lanes_by_udf == 1) {
      auto* lane = static_cast<sIudf*>(farzmalloc(sizeof(sIudf)));
      if (lane) {
        lane->val.sel.one = static_cast<short>(key);
        lane->val.sel.count = 1;
        lane->udf = p->lane_udf;
      }
      n.lane_udi = lane;
      n.icom = -1;
    }
    _sCww temp = pm::arrows::TemporaryWorkspace(diagram);
    std::string text = pm::arrows::get_net_name(diagram->ww ? diagram->ww : &temp, net);
    HDC dc = pm::procdata::GetFrameDC();
    if (dc && !text.empty()) {
      RECT r{n.lab_rect[0], n.lab_rect[1], n.lab_rect[2], n.lab_rect[3]};
      pm::drawing::drawtxt(dc, NetFont(m, n), text.data(), -1, &r, 0, 2, nullptr);
      // The height is taken from the rectangle as drawtxt leaves it. The bottom edge stays and the
      // top moves up: y 225 with a height of 30 gives a label from 190 to 220.
      h = r.bottom - r.top;
      n.lab_rect[3] = y - 5;
      n.lab_rect[1] = y - 5 - h;
    }
    pm::procdata::ReleaseFrameDC(dc);
  }
  if (p->lanes_by_udf == 1) {
    if (link_value >= 0) l.labref = link_value;
  } else if (bitmap) {
    n.labflags |= kLaneShowsBitmap;
  }
  // Placed above the label with the same h: for y 225 and h 30 the span runs from 115 to 185,
  // ending 5 above the label's top.
  n.zag_tx = 20;
  n.zag_ty = y - h - 80;
  n.zag_ax = 90;
  n.zag_ay = y - h - 10;
  for (int i = 0; i < 3; ++i) n.clr[i] = m ? m->clrx[i] : 255;
  return link;
}

// Walks the separators from the bottom up; the match gives the bottom edge and the next one above
// it the top. With keys 0, 1, 2 at 200, 400, 600 and a drawing height of 825, key 1 gives 200 to
// 400, key 0 gives 20 to 200, and an unknown key gives 600 to 800 with the result 0.
int get_swimlane_band(sDiagr* diagram, int key, int* top, int* bottom) {
  sPage* p = diagram ? diagram->page : nullptr;
  int t = 20, b = 20;
  int lowest = -1;
  bool found = false;
  const int below = p ? p->aahgt - 25 : 20;
  for (int k = p && p->hsegs ? p->nhsegs - 1 : -1; k >= 0; --k) {
    if (!IsSeparator(p->hsegs[k])) continue;
    const int net = SeparatorNet(p, k);
    if (net < 0) continue;
    const int y = p->hsegs[k].y;
    if (lowest < 0) lowest = y;
    if (p->lanes_by_udf == 1 && !p->nets[net].lane_udi) {
      // A separator without a lane record ends the search with the band
      // below the lowest separator.
      if (top) *top = lowest;
      if (bottom) *bottom = below;
      return 0;
    }
    if (key == -1) {
      if (top) *top = y;
      if (bottom) *bottom = below;
      return 0;
    }
    // Tested before the key comparison, so this is the separator above the one matched in an
    // earlier round.
    if (found) {
      if (top) *top = y;
      if (bottom) *bottom = b;
      return 1;
    }
    if (LaneKey(p, net) == key) {
      b = y;
      found = true;
    } else if (b == 20) {
      // 20 stands for no separator seen yet, so b takes the lowest y and keeps it until the key is
      // met. If it is not met, b becomes the top of the band below.
      b = y;
    }
  }
  if (found) {
    t = 20;
  } else {
    t = b;
    b = below;
  }
  if (top) *top = t;
  if (bottom) *bottom = b;
  return found ? 1 : 0;
}

int fit_lane_labels(sDiagr* diagram) {
  sPage* p = diagram ? diagram->page : nullptr;
  if (!p) return 0;
  int moved = 0;
  int prev = 25;
  // Shifts the span [*lo, *hi] into [prev, y]; the lower edge wins.
  const auto fit = [&](int* lo, int* hi, int y) {
    if (*lo < prev) {
      const int d = prev - *lo;
      *lo += d;
      *hi += d;
      moved = 1;
    }
    // Runs after the upper test, so it decides when the span does not fit. In a lane from 225 to
    // 245 a label from 230 to 260 ends at 215 to 245, above the lane's top.
    if (*hi > y) {
      const int d = y - *hi;
      *lo += d;
      *hi += d;
      moved = 1;
    }
  };
  for (int k = 0; p->hsegs && k < p->nhsegs; ++k) {
    if (!IsSeparator(p->hsegs[k])) continue;
    const int net = SeparatorNet(p, k);
    if (net < 0) continue;
    sNet& n = p->nets[net];
    const int y = p->hsegs[k].y;
    fit(&n.zag_ty, &n.zag_ay, y);
    fit(&n.lab_rect[1], &n.lab_rect[3], y);
    // This separator is the upper limit of the next lane, which holds only while the segments are
    // sorted by y.
    prev = y;
  }
  return moved;
}

void refresh_swimlane_page(sDiagr* diagram) {
  sPage* p = diagram ? diagram->page : nullptr;
  if (!p || diagram->meth != kMethSwimLane) return;
  int changed = 0;
  for (int i = 0; p->dabs && i < p->dabslots; ++i)
    if (p->dabs[i].inuse) changed |= fit_dab_to_lane(diagram, i);
  // The labels are fitted even when no box changed. Only a moved label invalidates the whole
  // window here; a changed box alone leads just to the update.
  const int labels = fit_lane_labels(diagram);
  if (labels && diagram->hwnd) pm::arrows::InvalidateWindow(diagram->hwnd, TRUE);
  if ((changed || labels) && diagram->hwnd) pm::arrows::UpdateDiagramWindow(diagram->hwnd);
}

void refresh_swimlane_pages(sModel* model) {
  for (int i = 0; model && model->dgrs && i < model->dgrslots; ++i) {
    sDiagr& d = model->dgrs[i];
    if (DiagSlotInUse(d) && d.meth == kMethSwimLane) refresh_swimlane_page(&d);
  }
}

int get_lane_hseg(sPage* page, int net) {
  for (int k = 0; page && page->hsegs && k < page->nhsegs; ++k)
    if (IsSeparator(page->hsegs[k]) && SeparatorNet(page, k) == net) return k;
  return -1;
}

void read_swimlane_list(sDiagr* diagram, SwimLaneList& list) {
  list.clear();
  const sPage* p = diagram ? diagram->page : nullptr;
  if (!p) return;
  ForKeyedSeparators(p, [&](int, int net, int key) {
    list.push_back({key, (p->nets[net].labflags & kLaneShowsBitmap) ? 1 : 0});
  });
}

// Lanes missing from the list are deleted first. Then the list is walked from top to bottom,
// moving the separator a key already has or making a new one.
void apply_swimlane_list(sDiagr* diagram, const SwimLaneList& list) {
  sPage* p = diagram ? diagram->page : nullptr;
  if (!p) return;
  const auto listed = [&](int key) {
    return std::any_of(list.begin(), list.end(),
                       [key](const sSwimDispOption& o) { return o.key == key; });
  };
  // Runs downward so that a deletion that shortens the table does not make the loop skip a
  // segment; the first test covers an index that now lies past the end.
  for (int k = p->hsegs ? p->nhsegs - 1 : -1; k >= 0; --k) {
    if (k >= p->nhsegs || !IsSeparator(p->hsegs[k])) continue;
    const int net = SeparatorNet(p, k);
    if (net < 0) continue;
    const int key = LaneKey(p, net);
    if (key >= 0 && !listed(key)) pm::arrows::del_swimlane(diagram, k);
  }
  const int height = LaneHeight(p, list.size());
  int y = 25;
  for (const sSwimDispOption& o : list) {
    y = pm::arrows::SnapLaneY(diagram, y + height);
    // Searched again for each option, because add_swimlane may have changed the segment table
    // since the last one. If two separators hold the key, the first in the table is moved.
    int found = -1;
    ForKeyedSeparators(p, [&](int k, int, int key) {
      if (found < 0 && key == o.key) found = k;
    });
    if (found >= 0) {
      p->hsegs[found].y = y;
      sNet& n = p->nets[SeparatorNet(p, found)];
      if (o.bitmap)
        n.labflags |= kLaneShowsBitmap;
      else
        n.labflags &= static_cast<BYTE>(~kLaneShowsBitmap);
    } else {
      add_swimlane(diagram, y, o.key, -1, o.bitmap);
    }
  }
  // The list can bring the lanes into a new order, while the refresh depends on separators sorted
  // by y.
  sort_hsegs(diagram);
  refresh_swimlane_page(diagram);
}

int create_swimlanes(sDiagr* diagram, const SwimLaneList& list, int refresh_only) {
  sPage* p = diagram ? diagram->page : nullptr;
  if (!p) return 1;
  // An empty list alone does not mean no lanes: without the flag it is filled from the model
  // below.
  if (list.empty() && refresh_only) {
    refresh_swimlane_page(diagram);
    return 1;
  }
  // A copy, since an empty list is filled in here while the caller's stays as it is.
  SwimLaneList lanes = list;
  sModel* m = diagram->model;
  if (lanes.empty() && m) {
    const int s = p->lane_udf;
    if (p->lanes_by_udf == 1 && m->udfs && s >= 0 && s < m->udfslots) {
      const sUdf& u = m->udfs[s];
      // A member's position in the list becomes its lane key, and these lanes show no bitmap.
      if ((u.type == XVUdpDataType::kTextList || pm::arrows::is_multisel_udf(m, s)) && u.list)
        for (int i = 0; i < u.list->nstr; ++i) lanes.push_back({i, 0});
    } else if (p->lanes_by_udf == 2 && m->role_dict) {
      // On a role page lane_udf selects the role group and not a UDP. The role's index becomes the
      // key, and the bitmap is switched on.
      CRDRoleListIter it(m->role_dict->GetRoleList(), m->role_dict->GetAssociationList(), s);
      it.Reset();
      while (++it) lanes.push_back({static_cast<LONG>(it.GetCurrentIndex()), 1});
    }
  }
  const int height = LaneHeight(p, lanes.size());
  int y = 25;
  for (const sSwimDispOption& o : lanes) {
    y = pm::arrows::SnapLaneY(diagram, y + height);
    // An option without a key takes its share of the height but gets no separator, so the lane
    // after it becomes wider.
    if (o.key >= 0) add_swimlane(diagram, y, o.key, -1, o.bitmap);
  }
  refresh_swimlane_page(diagram);
  return 1;
}
