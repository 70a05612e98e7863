/*
 * Builds a box record for the page of g_cww, finds or creates the activity it shows, and stores
 * both so that the page and the model agree. The page keeps its activity boxes packed in slots 0
 * to ndabs - 1, ordered on insertion by horizontal centre; the other boxes live from ndabs
 * upwards, with gaps. new_dab_at works in that order: limits, size, snapped rectangle, activity,
 * slot, links, repaint. The globals g_activid, g_atyp, g_cutpaste and gp_tmp_cm decide which
 * activity is taken. Growing the box table or merging a model can move arrays, so pointers into
 * them are fetched again afterwards.
 */
#include "modelstudio/diagramwin/core/new_boxes.h"

#include "modelstudio/arrows/core/lane_membership.h"
#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/arrows/core/side_spreading.h"
#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/paste.h"
#include "modelstudio/shell/core/activity_move.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "platform/core/services.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

constexpr CommandId kPointerTool = kCmdPointerTool;

// The 5 is added before halving, so the result lies slightly right of the true middle: edges 100
// and 260 give 365 / 2 = 182.
int Centre(const sDab& b) { return (b.rect[0] + 5 + b.rect[2]) / 2; }

void AdjustNextUow(sModel* m) { pm::shell::AdjustNextUowNumber(m); }

// The model's next unit-of-work number, taken.
int TakeUow(sModel* m) {
  // The number is read before the counter is adjusted, so the caller gets the old value and the
  // adjustment affects the next call only.
  const int u = m->nextuow;
  m->nextuow = u + 1;
  AdjustNextUow(m);
  return u;
}

// Looks at the activity boxes alone; numbers of data stores, external references and junctions on
// the page do not count.
bool ActivityBoxCarries(const sPage* p, int number) {
  for (int b = 0; p->dabs && b < p->ndabs && b < p->dabslots; ++b)
    if (p->dabs[b].inuse && p->dabs[b].boxnum == number) return true;
  return false;
}

bool Confirmed(sModel* model, int activity, int target_diagram) {
  pm::shell::CutPasteConfirm c;
  c.source = c.target = model;
  c.prompt = kStrContinueMerge;
  c.activity = activity;
  c.sourceDiagram = -1;
  c.targetDiagram = target_diagram;
  c.flags = 0;
  return pm::shell::CurrentCutPasteConfirmHost().confirm(c);
}

// hw and hh are half the width and height, while minw and minh are full sizes: {80, 60, 60, 40} is
// a box of 160 by 120 that may not fall below 60 by 40.
struct Size {
  int hw, hh, minw, minh;
};

Size KindSize(int m) {
  if (m == 1) return {60, 20, 60, 20};
  if (m >= 2 && m <= 4) return {50, 30, 60, 40};
  if (m >= 5 && m <= 9) return {20, 20, 20, 20};
  return {80, 60, 60, 40};
}

// The record of a slot no box uses.
sDab UnusedBox(const sPage* p) {
  // The activity must be set to -1 because the zero left by initialisation is a valid activity
  // index.
  sDab b{};
  b.actid = -1;
  b.drawstyle = p->idefkit;
  b.bmpjust = static_cast<BYTE>(p->pgflags & ~0x04);
  return b;
}

}  // namespace

// The search starts at the activity box count, so a free slot is one that no activity box
// occupies. When there is none the table grows by one and the search repeats. The table may have
// moved, so callers must reread page->dabs.
sDab* alloc_other_dab(sDiagr* diagram, int kind) {
  sPage* p = diagram ? diagram->page : nullptr;
  if (!p) return nullptr;
  const int c = p->ndabs;
  int free_slot = -1;
  for (;;) {
    for (int i = c; p->dabs && i < p->dabslots; ++i)
      if (!p->dabs[i].inuse) {
        free_slot = i;
        break;
      }
    if (free_slot >= 0) break;
    const int slots = p->dabslots > c ? p->dabslots : c;
    // A failed growth still answers the old table, so the result does not show the failure;
    // callers check the slot themselves.
    if (!pm::procdata::GrowTable(p->dabs, slots, slots + 1)) return p->dabs;
    p->dabslots = slots + 1;
  }
  if (diagram->model) {
    const int index = pm::arrows::DiagramIndex(diagram);
    if (index >= 0) dirty_dgr_graphic(diagram->model, index);
  }
  // An activity box needs slot c itself, so the box there moves to the free slot. With c = 3,
  // slots 3 and 4 taken and 5 free, box 3 goes to 5 and slot 3 is cleared.
  if (kind == 0 && free_slot != c) {
    p->dabs[free_slot] = p->dabs[c];
    p->dabs[c] = UnusedBox(p);
  }
  return p->dabs;
}

int activ_has_other_dab(sModel* model, int activity) {
  for (int d = 0; model && model->dgrs && d < model->dgrslots; ++d) {
    const sDiagr& dg = model->dgrs[d];
    if (!DiagSlotInUse(dg) || dg.kind == kDiagNodeTree || !dg.page || !dg.page->dabs) continue;
    for (int b = dg.page->ndabs; b < dg.page->dabslots; ++b)
      if (dg.page->dabs[b].inuse && dg.page->dabs[b].actid == activity) return 1;
  }
  return 0;
}

namespace pm::diagramwin {

int TakeUowNumber(sModel* model) { return TakeUow(model); }
sDab UnusedDabSlot(const sPage* page) { return UnusedBox(page); }

bool NewDabWouldPlace(const sDiagr* d, int m) {
  if (!d || !d->page) return false;
  const int mp = m == 250 ? 0 : m;
  const int c = d->page->ndabs;
  if (c >= kMaxActivityBoxes) return false;
  if (mp == 0 && d->meth != kMethIdef3 && d->kind == kDiagContext && c > 0) return false;
  if (mp == 101 || mp == 201) {
    // Nothing to paste: no cut decomposition of a kind the diagram takes and
    // no activity named.
    const int cut = FirstCutDiagram(gp_tmp_cm);
    if (cut >= 0) return CutDiagramFits(gp_tmp_cm->dgrs[cut], d->meth);
    return gp_tmp_cm == nullptr || g_activid != -1;
  }
  return true;
}

}  // namespace pm::diagramwin

int new_dab_at(HWND window, int x, int y, int m, int subtype, int number) {
  sPage* p = g_cww ? g_cww->page : nullptr;
  sDiagr* dg = pm::procdata::WorkspaceDiagram(g_cww);
  sModel* model = g_cww ? g_cww->model : nullptr;
  if (!p || !dg || !model) return -1;
  const int dgid = g_cww->dgrid;
  const BYTE k = dg->meth;
  const int c = p->ndabs;
  // m0 folds 250 into 0 but still tells 200 and 201 (at the point) from 100 and 101 (centred); mp
  // folds those too and selects the activity handling. The raw m is needed again at the end for
  // the tree refresh.
  const int m0 = m == 250 ? 0 : m;
  const int mp = m0 == 200 ? 100 : (m0 == 201 ? 101 : m0);

  // Limits, before anything changes.
  if (c >= kMaxActivityBoxes) {
    AfxMessageBox(LoadMsgStr(pm::uiresources::kStrSorryMoreThan5000), MB_OK | MB_ICONEXCLAMATION);
    return -1;
  }
  if (mp == 0 && k != kMethIdef3 && dg->kind == kDiagContext && c > 0) {
    AfxMessageBox(LoadMsgStr(pm::uiresources::kStrContextDiagramMayOnly),
                  MB_OK | MB_ICONEXCLAMATION);
    return -1;
  }

  // Size and centre.
  Size size = KindSize(mp);
  int cx = x, cy = y;
  const bool average = (m0 == 0 && k != kMethIdef3) || m0 == 200 || m0 == 201;
  if (average) {
    snapgrid(g_cww, &cx, &cy);
    if (c > 0) {
      long sw = 0, sh = 0;
      for (int b = 0; b < c && b < p->dabslots; ++b) {
        sw += p->dabs[b].rect[2] - p->dabs[b].rect[0];
        sh += p->dabs[b].rect[3] - p->dabs[b].rect[1];
      }
      // The average full width is halved with rounding: widths 120 and 160 give 140, then 145 / 2
      // = 72 before snapping. On a page without activity boxes the size from KindSize stands.
      size.hw = static_cast<int>((sw / c + 5) / 2);
      size.hh = static_cast<int>((sh / c + 5) / 2);
      snapgrid(g_cww, &size.hw, &size.hh);
    }
  } else if (m0 == 0) {
    size.hw = 60, size.hh = 40;  // IDEF3
  } else if (mp == 100 || mp == 101) {
    // For the centred kinds x and y are no position: they become the half width and half height,
    // and the centre comes from the page's cell counts.
    size.hw = x, size.hh = y;
    cx = ((p->xcells - 4) * 5) / 2;
    cy = ((p->ycells - 4) * 5) / 2;
    snapgrid(g_cww, &size.hw, &size.hh);
    snapgrid(g_cww, &cx, &cy);
  }
  int ins = 0;
  if (mp == 0 || mp == 100 || mp == 101) {
    // For 100 and 101 x holds a size, so the computed centre decides the place. With centres 100,
    // 200 and 300, a point at 250 gives ins = 2.
    const int at = (m0 == 100 || m0 == 101) ? cx : x;
    for (int b = 0; b < c && b < p->dabslots; ++b)
      if (Centre(p->dabs[b]) < at) ins = b + 1;
  }

  // Rectangle.
  int hw = size.hw, hh = size.hh;
  // Near the left or top edge the box shrinks instead of only moving: cx = 50 with hw = 80 gives
  // hw = 40 and cx = 60, so it spans 20 to 100. A point very close to the edge can make hw
  // negative; the minimum size below repairs that.
  if (cx < hw + 20) hw = cx - 10, cx += 10;
  if (cy < hh + 20) hh = cy - 10, cy += 10;
  const int xmax = (p->xcells - 4) * 5, ymax = (p->ycells - 4) * 5;
  if (cx + hw > xmax) cx = xmax - hw;
  if (cy + hh > ymax) cy = ymax - hh;
  snapgrid(g_cww, &cx, &cy);
  int left = cx - hw, top = cy - hh, right = cx + hw, bottom = cy + hh;
  if (left < 10) right += 10 - left, left = 10;
  if (top < 10) bottom += 10 - top, top = 10;
  snapgrid(g_cww, &left, &top);
  // The minimum is applied twice because snapping can take some of it away: first the right and
  // bottom edges move out, then, after the snap, the left and top edges.
  if (right - left < size.minw) right = left + size.minw;
  if (bottom - top < size.minh) bottom = top + size.minh;
  snapgrid(g_cww, &right, &bottom);
  if (right - left < size.minw) left = right - size.minw;
  if (bottom - top < size.minh) top = bottom - size.minh;
  snapgrid(g_cww, &left, &top);
  snapgrid(g_cww, &right, &bottom);

  // The record.
  sDab rec{};
  rec.fnt = p->box_fnt;
  rec.rect[0] = left, rec.rect[1] = top, rec.rect[2] = right, rec.rect[3] = bottom;
  rec.txtclr = rec.bkclr = rec.titleclr = 255;
  rec.inuse = 1;

  // Data stores, external references and junctions.
  if (mp >= 1 && mp <= 9) {
    auto numbered = [&](int a) {
      model->acts[a].num = mp <= 4 ? next_valid_dsext_num(model, static_cast<BYTE>(subtype))
                                   : next_valid_junc_num(model);
    };
    int a = -1;
    if (g_activid == -1) {
      a = new_activ(model);
      if (a < 0) return -1;
      numbered(a);
    } else {
      a = g_activid;
      // A data store or external reference already shown elsewhere gets a second activity record,
      // linked to the first through orig. The references are taken after new_activ, so they stay
      // valid even if that call moves the table.
      if (mp < 5 && activ_has_other_dab(model, g_activid) == 1) {
        a = new_activ(model);
        if (a < 0) return -1;
        const sActiv& shown = model->acts[g_activid];
        sActiv& again = model->acts[a];
        again.orig = g_activid;
        again.kind = shown.kind;
        again.boxtype = shown.boxtype;
        again.xref = shown.xref;
      }
      // The number belongs to the record that g_activid's orig names, or to a itself when orig is
      // -1, and an existing number is kept.
      const int parent = model->acts[g_activid].orig;
      const int owner = parent == -1 ? a : parent;
      if (owner >= 0 && owner < model->actslots && model->acts[owner].num == -1) numbered(owner);
    }
    model->acts[a].kind = static_cast<BYTE>(mp);
    model->acts[a].boxtype = static_cast<BYTE>(subtype);
    alloc_other_dab(dg, mp);
    p = dg->page;
    // The other boxes do not change ndabs; the slot found here, at or above c, is the index
    // returned. It stays -1 if the table could not grow.
    int slot = -1;
    for (int i = c; p->dabs && i < p->dabslots && slot < 0; ++i)
      if (!p->dabs[i].inuse) slot = i;
    if (slot < 0) return -1;
    // Junctions are numbered from the table size after the allocation: 7 slots with 4 activity
    // boxes give 1 + 3 = 4.
    if (mp >= 5) rec.boxnum = 1 + (p->dabslots - c);
    rec.actid = a;
    p->dabs[slot] = rec;
    assign_dab_lane(dg, slot, 1);
    return slot;
  }

  // The activity of an activity box.
  int e = (mp == 100 || g_atyp == 2 || g_atyp == 3 || g_atyp == 4) ? g_activid : -1;
  int a = -1, d = -1;
  bool pasted = false, cut_activity = false;
  if (mp == 100) {
    a = e;
    d = get_dgr_of_actid(e);
  } else if (mp == 101) {
    const pm::diagramwin::PasteSearch r =
        pm::diagramwin::PasteFromOtherModels(window, model, dgid, true);
    e = r.activity, a = r.placed, d = r.diagram, pasted = r.pasted;
    // Nothing was placed, so the cut marks are restored in both models before leaving.
    if (e == -1) {
      if (gp_tmp_cm) restore_cut_marks(gp_tmp_cm->dgrs, gp_tmp_cm->dgrslots);
      restore_cut_marks(model->dgrs, model->dgrslots);
      return -1;
    }
  } else if (g_cutpaste >= 0) {
    // A g_cutpaste of 0 or more is itself the index of the cut activity. Refusing the prompt still
    // makes a box, but with a new activity.
    if (Confirmed(model, g_cutpaste, dgid)) {
      a = g_cutpaste;
      cut_activity = true;
    } else {
      a = new_activ(model);
    }
  } else {
    if (g_cutpaste == kCutInThisModel) {
      const int cut = pm::diagramwin::FirstCutDiagram(model);
      if (cut >= 0 && !pm::diagramwin::CutDiagramFits(model->dgrs[cut], k)) {
        e = -1;
      } else if (cut >= 0) {
        sDiagr& cd = model->dgrs[cut];
        if (Confirmed(model, cd.actid, dgid)) {
          // The window of the cut diagram may hold a different pointer to the diagram array, so
          // the new parent is written there as well.
          cd.parent = dgid;
          if (cd.ww && cd.ww->dgrs && cd.ww->dgrs != model->dgrs) cd.ww->dgrs[cut].parent = dgid;
          a = e = cd.actid;
          d = cut;
          g_cutpaste = kCutNothing;
          post_frame_command(kPointerTool);
          pasted = true;
        } else {
          e = -1;
        }
      }
    }
    // This is also reached when the cut diagram of this model did not fit or was refused, so the
    // other open models are searched next.
    if (e == -1) {
      const pm::diagramwin::PasteSearch r =
          pm::diagramwin::PasteFromOtherModels(window, model, dgid, false);
      e = r.activity, d = r.diagram, pasted = r.pasted;
      if (e != -1) a = r.placed;
    } else if (!pasted) {
      a = e;
    }
  }
  // The merge may have grown the model's diagram array.
  if (g_cww->dgrs != model->dgrs) g_cww->dgrs = model->dgrs;
  dg = &model->dgrs[dgid];
  // A paste whose merge answered no diagram names no activity of its own
  // when g_activid is -1: the box then gets a new one.
  if (a < 0 || a >= model->actslots) a = new_activ(model);
  if (a < 0) return -1;

  // The context diagram shows the activity.
  if (dg->kind == kDiagContext && k != kMethIdef3) dg->actid = a;
  // Slot c made free.
  alloc_other_dab(dg, 0);
  p = dg->page;
  if (!p->dabs || c >= p->dabslots) return -1;
  // Box numbers of IDEF3 and swim-lane diagrams.
  if (k == kMethIdef3 || k == kMethSwimLane) {
    if (mp == 101) {
      rec.boxnum = number;
      // A pasted IDEF3 box keeps its number unless it is taken. The counter then first steps past
      // numbers shown on this page: with nextuow 9 and a box numbered 9, it moves on before a
      // number is drawn.
      if (k == kMethIdef3 && i3_boxnum_in_use(model, number, a) == 1) {
        while (ActivityBoxCarries(p, model->nextuow)) {
          model->nextuow += 1;
          AdjustNextUow(model);
        }
        rec.boxnum = TakeUow(model);
      }
    } else {
      rec.boxnum = number >= 0 ? number : TakeUow(model);
    }
  }
  // Insertion.
  for (int b = c; b > ins; --b) p->dabs[b] = p->dabs[b - 1];
  rec.actid = a;
  p->dabs[ins] = rec;
  if (pasted) {
    if (mp == 101) {
      if (gp_tmp_cm) restore_cut_marks(gp_tmp_cm->dgrs, gp_tmp_cm->dgrslots);
      restore_cut_marks(model->dgrs, model->dgrslots);
    } else {
      unmark_subtree_pages(model, -1);
    }
  }
  // Shape, lane and number.
  SetBoxType(dg, &model->acts[a], 0);
  assign_dab_lane(dg, ins, 1);
  if (k != kMethIdef3 && k != kMethSwimLane) p->dabs[ins].boxnum = p->pgword++;
  p->ndabs += 1;
  // Parent and the previous-sibling chain.
  model->acts[a].orig = dg->actid;
  // For activity boxes num holds the activity of the box to the left, not a number. Putting
  // activity 12 between 4 and 9 sets num of 12 to 4 and num of 9 to 12; the renumbering follows
  // once the chain is complete.
  model->acts[a].num = ins == 0 ? -1 : p->dabs[ins - 1].actid;
  if (ins + 1 < p->ndabs) {
    const int next = p->dabs[ins + 1].actid;
    if (next >= 0 && next < model->actslots) model->acts[next].num = a;
  }
  renum_dgrs(model);
  nonfeo_win_titles(model);
  // The decomposition's border arrows at the new box.
  if (e != -1 && d >= 0 && d < model->dgrslots && model->dgrs[d].ww) {
    mk_border_segs(window, model->dgrs[d].ww);
    if (model->autoadj == 1)
      for (int side = 3; side <= 6; ++side) spread_dab_side(window, ins, side, 0);
  }
  // A confirmed cut activity is consumed.
  if (mp != 100 && mp != 101 && cut_activity) g_cutpaste = kCutNothing;
  // Repaint and the explorer.
  for (int b = 0; b < p->ndabs; ++b) pm::arrows::invalid_dab(model, window, b);
  pm::arrows::UpdateDiagramWindow(window);
  // Testing m rather than m0 is what keeps kind 250 from rebuilding the method tree.
  if (m < 100) pm::shell::CurrentExplorerTreeHost().refreshMethodTree();
  pm::arrows::update_explorer_trees();
  return ins;
}
