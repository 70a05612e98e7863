// The repairs that close the read of an early model: workspace records for
// its diagrams and its place as the current model, then the geometry of
// old diagrams brought to the current form, then the marks of converted
// pages and boxes.
#include "base/basicutil/string_functions.h"
#include "procdata/core/arrow_repair.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/load_repairs.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/orphans.h"
#include "procdata/core/text_output.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/arrow_labels.h"
#include "procdata/geometry/heal.h"
#include "procdata/geometry/hittest.h"
#include "procdata/geometry/role_bitmap.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/segstore.h"
#include "tools/fileupgrade/earlyreader/early_reader.h"
#include "tools/fileupgrade/earlyreader/early_reader_internal.h"

namespace {

// Connection code of a free end in the current form. NewStart and NewEnd produce it from the old
// code 8, and EarlyBorderStubs looks for it.
constexpr int kFreeEnd = 5000;

// Integer division drops the last digit towards zero, so 785 gives 780 but -35 gives -30, not -40.
int Trunc10(int v) { return v / 10 * 10; }

// The year is tested as a signed number; zero and negative values stay as they were stored.
void FixDateYear(uDate& d) {
  const short y = static_cast<short>(d.year);
  if (y > 0) d.year = static_cast<WORD>(fix_year(y));
}

// The first of the first n boxes of the page that shows activity act.
const sDab* BoxOf(const sPage& p, int act) {
  // The loop stops at the smaller of the count and the allocated slots, so a count that is too
  // large cannot run past the array.
  for (int i = 0; i < p.ndabs && i < p.dabslots; ++i)
    if (p.dabs[i].actid == act) return &p.dabs[i];
  return nullptr;
}

// No page is passed, so the hit test depends on the current workspace globals; the page in hand
// must belong to g_cww.
int HitBox(int x, int y) {
  int kind = 0;
  return get_hit(1, x, y, 1, 0, 0, 0, 0, 0, &kind, nullptr);
}
int ActOfHit(const sPage& p, int x, int y) {
  const int hit = HitBox(x, y);
  return hit >= 0 && hit < p.dabslots ? p.dabs[hit].actid : -1;
}

}  // namespace

namespace pm::fileupgrade {

// Moves segment ends onto the edges of the boxes they name; ends with id -1 or an unknown box
// stay. It has to run before EarlyEndCodes, which compares an end's position with the box's top
// edge.
void EarlyBoxEnds(sPage& p) {
  for (int i = 0; i < p.nhsegs && i < p.hsegslots; ++i) {
    sHseg& s = p.hsegs[i];
    if (s.src_actid != -1)
      if (const sDab* b = BoxOf(p, s.src_actid)) s.x1 = b->rect[2];
    if (s.snk_actid != -1)
      if (const sDab* b = BoxOf(p, s.snk_actid)) s.x2 = b->rect[0];
  }
  for (int i = 0; i < p.nvsegs && i < p.vsegslots; ++i) {
    sVseg& s = p.vsegs[i];
    if (s.src_actid != -1) {
      if (const sDab* b = BoxOf(p, s.src_actid)) {
        s.y1 = b->rect[3];
        s.labd |= 0x40;
      }
    }
    if (s.snk_actid != -1) {
      const sDab* b = BoxOf(p, s.snk_actid);
      // An end already on the top or bottom edge stays; others go to the nearer edge. With edges
      // at 100 and 160, 120 moves to 100, while 130 is a tie and moves to 160.
      if (b && s.y2 != b->rect[1] && s.y2 != b->rect[3]) {
        const int top = s.y2 - b->rect[1] < 0 ? b->rect[1] - s.y2 : s.y2 - b->rect[1];
        const int bottom = s.y2 - b->rect[3] < 0 ? b->rect[3] - s.y2 : s.y2 - b->rect[3];
        s.y2 = top < bottom ? b->rect[1] : b->rect[3];
      }
    }
  }
}

}  // namespace pm::fileupgrade

namespace {

// Rebuilds the link use marks and the border bits 0x20 and 0x40 from the segments. It tests for
// the old code 8, so it must run before EarlyEndCodes, and it needs g_xborder and g_yborder set
// for this page.
void BorderEnds(sPage& p) {
  for (int i = 0; i < p.linkslots; ++i) p.links[i].inuse = 0;
  auto link_used = [&](int lk) {
    if (lk >= 0 && lk < p.linkslots) p.links[lk].inuse = 1;
  };
  for (int i = 0; i < p.nhsegs && i < p.hsegslots; ++i) {
    sHseg& s = p.hsegs[i];
    link_used(s.lnk);
    s.labd &= static_cast<BYTE>(~0x60);
    if (s.src_conn == 8 && HitBox(s.x1, s.y) < 0 && s.x1 < 25) s.labd |= 0x20;
    if (s.snk_conn == 8 && HitBox(s.x2, s.y) < 0 && s.x2 > g_xborder - 5) s.labd |= 0x40;
  }
  for (int i = 0; i < p.nvsegs && i < p.vsegslots; ++i) {
    sVseg& s = p.vsegs[i];
    link_used(s.lnk);
    s.labd &= static_cast<BYTE>(~0x60);
    if (s.src_conn == 8 && HitBox(s.x, s.y1) < 0 && (s.y1 < 25 || s.y1 > g_yborder - 5))
      s.labd |= 0x20;
  }
  g_relink = -1;
  cleanup_cnts();
}

void Relink(sDiagr& d, sPage& p) {
  // Nets and boxes are snapped first, because the hit tests below look up segment ends against the
  // final box rectangles.
  for (int i = 0; i < p.netslots; ++i)
    if (p.nets[i].inuse) snapgrid(g_cww, &p.nets[i].zag_ax, &p.nets[i].zag_ay);
  for (int i = 0; i < p.dabslots; ++i) {
    sDab& b = p.dabs[i];
    if (!b.inuse) continue;
    snapgrid(g_cww, &b.rect[0], &b.rect[1]);
    snapgrid(g_cww, &b.rect[2], &b.rect[3]);
  }
  auto label = [&](int lnk, int seg, int mx, int my, BYTE hv, int type) {
    if (lnk < 0 || lnk >= p.linkslots) return;
    const int net = p.links[lnk].net;
    // A net that already has label flags is left alone, so its first labelled segment decides.
    // Horizontal segments are visited first and win over vertical ones.
    if (net < 0 || net >= p.netslots || p.nets[net].labflags != 0) return;
    g_lbd_mx = mx, g_lbd_my = my;
    p.nets[net].labflags = hv;
    p.nets[net].netflags = 0;
    g_editidx = seg, g_edittype = type;
    set_icom_txtorg(d.hwnd, net);
  };
  for (int i = 0; i < p.nhsegs && i < p.hsegslots; ++i) {
    sHseg& s = p.hsegs[i];
    // The stored activity ids are replaced by what lies under each end; a code below 1 or a missed
    // hit gives -1.
    s.src_actid = s.src_conn < 1 ? -1 : ActOfHit(p, s.x1, s.y);
    s.snk_actid = s.snk_conn < 1 ? -1 : ActOfHit(p, s.x2, s.y);
    if (s.labd & 1) label(s.lnk, i, (s.x1 + s.x2) / 2, s.y, 1, 1);
  }
  for (int i = 0; i < p.nvsegs && i < p.vsegslots; ++i) {
    sVseg& s = p.vsegs[i];
    s.src_actid = s.src_conn < 1 ? -1 : ActOfHit(p, s.x, s.y1);
    s.snk_actid = s.snk_conn < 1 ? -1 : ActOfHit(p, s.x, s.y2);
    if (s.labd & 1) label(s.lnk, i, s.x, (s.y1 + s.y2) / 2, 2, 2);
  }
  heal_segs(d.hwnd);
  sort_hsegs(&d);
  sort_vsegs(&d);
}

// Maps an old start code to the current one: 5 stays 5, 8 becomes 5000, 9 becomes 5001, 30 becomes
// 20001. Code 50 is caught before the general ranges. A second pass would shift converted codes
// again, so this runs once per segment.
int NewStart(int so) {
  if (so < 8) return so;
  if (so == 8) return kFreeEnd;
  if (so == 50) return 32000;
  if (so < 30) return so + 4992;
  return so + 19971;
}
int NewEnd(const sPage& p, int ko, int ka, int c) {
  if (ko < 1) return ko;
  if (ko == 8) return kFreeEnd;
  if (ko < 8) {
    // Codes 1 to 7 stay only when the end lies at the top edge of its box. Otherwise, or when the
    // box is not found, 3 becomes 4995.
    const sDab* b = ka >= 0 ? BoxOf(p, ka) : nullptr;
    return b && b->rect[1] == c ? ko : ko + 4992;
  }
  return ko + 9984;
}

}  // namespace

namespace pm::fileupgrade {

void EarlyEndCodes(sPage& p) {
  for (int i = 0; i < p.nhsegs && i < p.hsegslots; ++i) {
    sHseg& s = p.hsegs[i];
    s.src_conn = NewStart(s.src_conn);
    s.snk_conn = NewEnd(p, s.snk_conn, s.snk_actid, s.y);
  }
  for (int i = 0; i < p.nvsegs && i < p.vsegslots; ++i) {
    sVseg& s = p.vsegs[i];
    s.src_conn = NewStart(s.src_conn);
    s.snk_conn = NewEnd(p, s.snk_conn, s.snk_actid, s.y2);
  }
}

// Gives length to segments whose two free ends coincide at a border position. Bit 0x20 alone moves
// the second end, 0x40 alone the first; with both or neither nothing changes. With 200 xcells, a
// stub at 970 is stretched to 910.
void EarlyBorderStubs(sPage& p) {
  const int c5 = p.xcells * 5, r5 = p.ycells * 5;
  auto lengthen = [](int& a, int& b, BYTE labd, int at, int to) {
    if (a != at) return;
    if ((labd & 0x60) == 0x20) b = to;
    if ((labd & 0x60) == 0x40) a = to;
  };
  for (int i = 0; i < p.nhsegs && i < p.hsegslots; ++i) {
    sHseg& s = p.hsegs[i];
    if (!s.live || s.src_conn != kFreeEnd || s.snk_conn != kFreeEnd || s.x1 != s.x2) continue;
    if (s.x1 == 20)
      lengthen(s.x1, s.x2, s.labd, 20, 80);
    else
      lengthen(s.x1, s.x2, s.labd, c5 - 30, c5 - 90);
  }
  for (int i = 0; i < p.nvsegs && i < p.vsegslots; ++i) {
    sVseg& s = p.vsegs[i];
    if (!s.live || s.src_conn != kFreeEnd || s.snk_conn != kFreeEnd || s.y1 != s.y2) continue;
    if (s.y1 == 20)
      lengthen(s.y1, s.y2, s.labd, 20, 60);
    else
      lengthen(s.y1, s.y2, s.labd, r5 - 30, r5 - 80);
  }
}

}  // namespace pm::fileupgrade

// Makes the model current and gives its diagrams workspaces. It must precede
// repair_early_diagrams, which skips diagrams without one.
int repair_converted_model(sModel* m, int* busy, short r) {
  null_all_qnids(m);
  delete m->qnid2;
  delete m->qnid3;
  m->qnid2 = m->qnid3 = nullptr;
  m->qnid = nullptr;
  m->qnid_word = 0;
  if (m->role_dict) m->role_dict->GetAssociationList()->SetModel(m);
  fix_null_bmp_list(m);
  m->next = gp_modelhead;
  gp_modelhead = m;
  gp_cm = m;
  if (r < 62) PurgeBadIudfs(m);
  set_byBoxTypes(m, r);
  if (r < 57) fix_dsext_nums(m);
  fix_orphans(m, static_cast<WORD>(r), 1);
  pack_fonts(m);
  // The load flag stays set until repair_early_diagrams clears it at its end.
  g_loadflg = 1;
  for (int i = 0; i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i])) m->dgrs[i].inuse &= static_cast<BYTE>(~kDiagCurrent);
  bool first = true;
  // Slots are walked downwards, so the scroll ranges come from the highest slot that gets a
  // workspace.
  for (int i = m->dgrslots - 1; i >= 0; --i) {
    if (i % 10 != 0 && busy) *busy = toggle_cursor(*busy);
    sDiagr& d = m->dgrs[i];
    d.hwnd = nullptr;
    if (!DiagSlotInUse(d) || !d.page) continue;
    FixDateYear(d.created);
    FixDateYear(d.userrevised);
    FixDateYear(d.revised);
    auto* ww = static_cast<_sCww*>(farzcalloc(1, sizeof(_sCww)));
    if (!ww) continue;
    sPage& p = *d.page;
    ww->page = &p;
    ww->model = m;
    ww->dgrs = m->dgrs;
    ww->dgrid = i;
    ww->dispoff[0] = p.dispoff[0];
    ww->dispoff[1] = p.dispoff[1];
    g_cww = gp_cww = ww;
    set_scl(ww, p.zoom);
    ww->zoom = p.zoom;
    g_cww = nullptr;
    d.ww = ww;
    d.model = m;
    // With skoffx 25 and skwdt 800 the horizontal range becomes -30 to 780.
    if (first) {
      // The scroll ranges of the first diagram in use stay.
      g_hscrollmin = Trunc10(-10 - p.skoffx);
      g_hscrollmax = Trunc10(p.skwdt - p.skoffx + 10);
      g_vscrollmin = Trunc10(-10 - p.skoffy);
      g_vscrollmax = Trunc10(p.skhgt - p.skoffy + 10);
    }
    first = false;
  }
  return 1;
}

// Runs the geometry repairs in a fixed order: box ends, border bits and relinking, end codes, then
// border stubs, which rely on the converted codes and the border bits.
void repair_early_diagrams(sModel* m, short r) {
  for (int i = m->dgrslots - 1; i >= 0; --i) {
    sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || !d.page || !d.ww) continue;
    // The hit tests, snapping and cleanup calls take no page of their own, so both globals must
    // point at this diagram's workspace first.
    gp_cww = g_cww = d.ww;
    sPage& p = *d.page;
    if (d.kind != kDiagNodeTree) {
      g_xborder = p.xcells * 5 - 30;
      g_yborder = p.ycells * 5 - 30;
      if (r < 45 && d.meth == 0) pm::fileupgrade::EarlyBoxEnds(p);
      sort_hsegs(&d);
      sort_vsegs(&d);
      if (r < 14 && d.sub == 0) {
        BorderEnds(p);
        Relink(d, p);
      }
      if (r < 51 && d.meth == kMethDfd) fix_dfd_labds(&d);
      fix_priors();
      g_relink = -1;
      if (r < 19) pm::fileupgrade::EarlyEndCodes(p);
      if (r < 51) pm::fileupgrade::EarlyBorderStubs(p);
      cleanup_cnts();
      label_repair();
      heal_segs(d.hwnd);
      sort_hsegs(&d);
      sort_vsegs(&d);
      // In this revision labref holds a diagram slot index. It is replaced by that diagram's
      // activity id; an index outside the slots is left alone.
      if (r == 44) {
        for (int k = 0; k < p.linkslots; ++k) {
          sNlink& l = p.links[k];
          if (l.inuse && (l.lkflags & 3) == 1 && l.labref >= 0 && l.labref < m->dgrslots)
            l.labref = m->dgrs[l.labref].actid;
        }
      }
      // Net flag 0x20 moves to link flag 0x10 on each used link of the net. The net flags are
      // cleared only after all links are done, since several links can share a net.
      if (r < 45) {
        for (int k = 0; k < p.linkslots; ++k) {
          sNlink& l = p.links[k];
          if (l.inuse && l.net >= 0 && l.net < p.netslots && (p.nets[l.net].netflags & 0x20))
            l.lkflags |= 0x10;
        }
        for (int k = 0; k < p.netslots; ++k) p.nets[k].netflags &= static_cast<BYTE>(~0x20);
      }
    }
    g_cww = gp_cww = nullptr;
  }
  g_loadflg = 0;
}

// Sets mark 8 on the model, on its pages other than node trees, and on every box slot of those
// pages, used or not. Early revisions end at 62, so they all pass the test.
void finish_converted_model(sModel* m, int* busy, short r) {
  (void)busy;
  if (r < 68) {
    m->pgflags |= 8;
    for (int i = 0; i < m->dgrslots; ++i) {
      sDiagr& d = m->dgrs[i];
      if (!DiagSlotInUse(d) || !d.page || d.kind == kDiagNodeTree) continue;
      d.page->pgflags |= 8;
      for (int k = 0; k < d.page->dabslots; ++k) d.page->dabs[k].drawstyle |= 8;
    }
  }
  if (ghp_printbase) pr_free();
}
