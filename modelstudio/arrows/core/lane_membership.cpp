/*
 * Keeps a box's position and its activity's lane value in step, in both directions. One direction
 * reads the separators around the box and writes a list value or a role association into the
 * activity; the other reads that value back, looks up the lane's band and shifts the box. Both go
 * through LaneActivity first, so a reference box works on the activity it repeats. The page's
 * lanes_by_udf picks the storage: 1 for the list value, 2 for the association list kept in
 * `extra`. Moving a box also borrows the global editing state, which is put to idle afterwards.
 */
#include "modelstudio/arrows/core/lane_membership.h"

#include <cmath>

#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/diagramwin/core/group_moves.h"
#include "modelstudio/drawing/core/object_drawing.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/draw_obj_codes.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/segstore.h"

using namespace pm::procdata::drawobj;

namespace {

bool ValidActivity(const sModel* m, int a) {
  return m && m->acts && a >= 0 && a < m->actslots && m->acts[a].inuse;
}

// The lane key the activity names on the page: the member of its value of
// the lane UDP, or the role of its association of the lane role group; -1.
int NamedLane(sModel* m, const sPage* p, int a) {
  if (!ValidActivity(m, a)) return -1;
  // One field serves both modes: with lanes_by_udf 1 it is the id of a UDP, with 2 the id of a
  // role group.
  const int s = p->lane_udf;
  if (p->lanes_by_udf == 1) {
    const sActiv& act = m->acts[a];
    if (!act.udis || act.nudis <= 0) return -1;
    const int pos = pm::arrows::find_audf(m, a, s);
    return pos >= 0 && pos < act.nudis ? act.udis[pos].val.sel.one : -1;
  }
  if (p->lanes_by_udf == 2) {
    long assoc = -1, role = -1;
    find_act_rrgassoc(m, a, s, &assoc, &role);
    return static_cast<int>(role);
  }
  return -1;
}

// snapgridinc snaps a pair of coordinates in place, so a throwaway second value goes with the one
// wanted.
int Round5(int v) {
  int other = 0;
  snapgridinc(&v, &other);
  return v;
}

}  // namespace

namespace pm::arrows {

int LaneActivity(const sModel* m, const sDab& box) {
  const int a = box.actid;
  if (!ValidActivity(m, a)) return -1;
  const sActiv& act = m->acts[a];
  if (act.kind >= 2 && act.kind <= 4 && act.orig >= 0) return act.orig;
  return a;
}

}  // namespace pm::arrows

int find_act_rrgassoc(sModel* model, int activity, long role_group, long* association, long* role) {
  // Both outputs are reset before any check, so a caller can read them after every failing return.
  if (association) *association = -1;
  if (role) *role = -1;
  if (!model || !model->role_dict || !model->acts || activity < 0 || activity >= model->actslots)
    return -1;
  const sActiv& a = model->acts[activity];
  if (!a.extra || a.nextra <= 0) return -1;
  CRDAssociationList* list = model->role_dict->GetAssociationList();
  for (int i = 0; i < a.nextra; ++i) {
    // The entries are stored unsigned; going through LONG turns an all-ones entry into -1 instead
    // of a large positive id where long is wider.
    const long id = static_cast<long>(static_cast<LONG>(a.extra[i]));
    if (!list->IsValidIndex(id)) continue;
    const CRDAssociation* as = list->GetItemAt(id);
    if (as->GetRoleGroupID() != role_group) continue;
    if (association) *association = id;
    if (role) *role = as->GetRoleID();
    return i;
  }
  return -1;
}

void del_act_rrgassoc(sModel* model, int activity, long association) {
  if (!model || !model->acts || activity < 0 || activity >= model->actslots) return;
  sActiv& a = model->acts[activity];
  for (int i = 0; a.extra && i < a.nextra; ++i) {
    if (static_cast<LONG>(a.extra[i]) != association) continue;
    // The order of the list is not kept: removing 4 from 4, 7, 9 leaves 9, 7. The block keeps its
    // size and the vacated slot is set to all ones; only an emptied list is freed.
    a.extra[i] = a.extra[a.nextra - 1];
    --a.nextra;
    if (a.nextra == 0)
      a.extra = static_cast<DWORD*>(farzfree(a.extra));
    else
      a.extra[a.nextra] = static_cast<DWORD>(-1);
    return;
  }
}

void add_act_rrgassoc(sModel* model, int activity, long association) {
  if (!model || !model->role_dict || !model->acts || activity < 0 || activity >= model->actslots)
    return;
  CRDAssociationList* list = model->role_dict->GetAssociationList();
  if (!list->IsValidIndex(association)) return;
  const long group = list->GetItemAt(association)->GetRoleGroupID();
  sActiv& a = model->acts[activity];
  long old = -1, role = -1;
  const int pos = find_act_rrgassoc(model, activity, group, &old, &role);
  // Overwriting in place keeps one association for the role group and leaves the count alone, so
  // no memory is needed.
  if (pos >= 0) {
    a.extra[pos] = static_cast<DWORD>(association);
    return;
  }
  DWORD* grown = nullptr;
  if (!a.extra || a.nextra <= 0) {
    farzfree(a.extra);
    grown = static_cast<DWORD*>(farzmalloc(sizeof(DWORD)));
    a.nextra = 0;
  } else {
    grown = static_cast<DWORD*>(farzrecalloc(a.extra, static_cast<DWORD>(a.nextra),
                                             static_cast<DWORD>(a.nextra + 1), sizeof(DWORD)));
  }
  if (!grown) {
    // A zero count means the old block was freed above, so the pointer must not survive. In the
    // growing case the old list and count stay as they were.
    if (a.nextra == 0) a.extra = nullptr;
    return;
  }
  a.extra = grown;
  a.extra[a.nextra++] = static_cast<DWORD>(association);
}

void assign_dab_lane(sDiagr* diagram, int box, int fit) {
  sPage* p = diagram ? diagram->page : nullptr;
  if (box < 0 || !p || !p->dabs || box >= p->dabslots || !p->dabs[box].inuse ||
      diagram->meth != kMethSwimLane)
    return;
  sModel* m = diagram->model;
  sDab& b = p->dabs[box];
  const int a = pm::arrows::LaneActivity(m, b);
  if (a < 0) return;
  const int s = p->lane_udf;
  const bool by_udp = p->lanes_by_udf == 1;

  // The lane under the box: the nearest separator at or below its middle.
  const int mid = (b.rect[1] + b.rect[3]) / 2;
  const sIudf* lane_record = nullptr;
  int lane_key = -1;
  bool stopped = false;
  // The walk goes from the last segment up and relies on hsegs being in ascending y. Each
  // separator not above the middle overwrites the one before; the first one above ends the search.
  // With separators at 100, 200 and 300, a middle of 150 or 200 gives the lane of the one at 200,
  // and 350 stops at once with no lane.
  for (int k = p->hsegs ? p->nhsegs - 1 : -1; k >= 0; --k) {
    if (!pm::arrows::IsSeparator(p->hsegs[k])) continue;
    const int net = pm::arrows::SeparatorNet(p, k);
    if (net < 0) continue;
    if (p->hsegs[k].y < mid) {
      stopped = true;
      break;
    }
    lane_record = p->nets[net].lane_udi;
    lane_key = p->nets[net].icom;
  }
  const bool has_lane = by_udp ? lane_record != nullptr : lane_key >= 0;
  // With no lane found and no separator above the box either, nothing tells where the box lies, so
  // the activity keeps its value. A separator above and no lane means the box left the lanes, and
  // the value may be removed below.
  if (!stopped && !has_lane) return;

  sActiv& act = m->acts[a];
  if (by_udp) {
    if (has_lane) {
      sIudf value{};
      value.val.sel.one = lane_record->val.sel.one;
      value.val.sel.count = 1;
      value.udf = s;
      add_audf(m, a, &value, 2);
    } else {
      // The value is dropped only if its lane has a band on this diagram; one naming a lane that
      // is not shown here is kept.
      const int pos = pm::arrows::find_audf(m, a, s);
      int top = 0, bottom = 0;
      if (pos >= 0 && pos < act.nudis &&
          get_swimlane_band(diagram, act.udis[pos].val.sel.one, &top, &bottom) == 1)
        act.udis = new_del_iudf(m, act.udis, &act.nudis, pos, 1);
    }
  } else if (p->lanes_by_udf == 2) {
    long assoc = -1, role = -1;
    const int pos = find_act_rrgassoc(m, a, s, &assoc, &role);
    int top = 0, bottom = 0;
    if (!has_lane) {
      if (pos >= 0 && get_swimlane_band(diagram, static_cast<int>(role), &top, &bottom) == 1)
        del_act_rrgassoc(m, a, assoc);
    } else if (m->role_dict) {
      if (pos >= 0 && role != lane_key) del_act_rrgassoc(m, a, assoc);
      CRDAssociationList* list = m->role_dict->GetAssociationList();
      // An existing association of this role and group is shared; a missing one is created and
      // then looked up again for its id.
      long id = list->FindAssociation(lane_key, s, -1);
      if (id < 0) {
        list->AddAssociation(lane_key, s, -1);
        id = list->FindAssociation(lane_key, s, -1);
      }
      if (id >= 0) add_act_rrgassoc(m, a, id);
    }
  }

  if (!fit) return;
  // The key is read back from the activity, so a box without a named lane is not resized.
  const int key = NamedLane(m, p, a);
  int t = 0, bt = 0;
  if (key < 0 || get_swimlane_band(diagram, key, &t, &bt) != 1) return;
  int& top = b.rect[1];
  int& bottom = b.rect[3];
  const int h = bottom - top;
  // An edge outside the band is cut back and the other edge stays unless they would cross. In a
  // band of 100 to 200, a box of 90 to 150 becomes 105 to 150, while one of 60 to 100 is pushed
  // down whole to 105 to 145.
  if (top < t + 5) {
    top = t + 5;
    if (bottom < top) bottom = top + h;
  }
  if (bottom > bt - 5) {
    bottom = bt - 5;
    if (bottom < top) top = bottom - h;
  }
  // The minimum height wins over the band: in a band of 100 to 130, a box of 80 to 140 is cut to
  // 105 to 125, then becomes 95 to 135 around the band's middle.
  if (bottom - top < 40) {
    const int c = Round5(bt - t < h ? (t + bt) / 2 : (top + bottom) / 2);
    top = c - 20;
    bottom = c + 20;
  }
}

int fit_dab_to_lane(sDiagr* diagram, int box) {
  sPage* p = diagram ? diagram->page : nullptr;
  if (box < 0 || !p || !p->dabs || box >= p->dabslots || !p->dabs[box].inuse ||
      diagram->meth != kMethSwimLane)
    return 0;
  sModel* m = diagram->model;
  // All fitting is done on a copy, because the page's record must still hold the old place when it
  // is saved and invalidated below.
  sDab b = p->dabs[box];
  const int a = pm::arrows::LaneActivity(m, b);
  const int key = NamedLane(m, p, a);
  int t = 20, bt = 20;
  get_swimlane_band(diagram, key, &t, &bt);
  bool moved = false;

  int& top = b.rect[1];
  int& bottom = b.rect[3];
  if (!(top >= t && bottom <= bt)) {
    const int lane = bt - t;
    const int h = bottom - top;
    const int margin = lane - h >= 10 ? 5 : 0;
    // A box taller than the band is centred on it; otherwise it moves to the nearer edge, 5 inside
    // when at least 10 is to spare. In a band of 100 to 200, a box of 180 to 240 shifts by -45 to
    // 135 to 195.
    int shift = 0;
    if (lane < h)
      shift = Round5(((bt + t) - (bottom + top)) / 2);
    else if (bottom < t || top < t)
      shift = t - top + margin;
    else
      shift = bt - bottom - margin;
    if (top + shift < 20) shift = 20 - top;
    if (bottom + shift > g_yborder - 20) shift = g_yborder - 20 - bottom;
    top += shift;
    bottom += shift;
    moved = true;
    // The box takes a place of its own in its band: boxes fitted into the
    // same band (a copied flow's boxes with no role all go to the band
    // below the lanes) would otherwise lie over each other. It goes below
    // each box it would cover, as long as the page holds it.
    for (int tries = 0; tries < p->dabslots; ++tries) {
      // Each pass searches from slot 0 again, since a box moved down may now cover one already
      // checked. Boxes that merely touch do not count.
      const sDab* over = nullptr;
      for (int j = 0; j < p->dabslots && over == nullptr; ++j) {
        const sDab& o = p->dabs[j];
        if (j != box && o.inuse && b.rect[0] < o.rect[2] && o.rect[0] < b.rect[2] &&
            top < o.rect[3] && o.rect[1] < bottom)
          over = &o;
      }
      if (over == nullptr) break;
      // The new top is the next multiple of 5 at least 10 below the covered box: a bottom of 143
      // gives 155.
      const int down = (over->rect[3] + 10 + 4) / 5 * 5 - top;
      if (bottom + down > g_yborder - 20) break;
      top += down;
      bottom += down;
    }
  }

  if (p->ruler && ValidActivity(m, a)) {
    const LONG u = p->ruler->GetUdpId();
    const int type = m->udfs && u >= 0 && u < m->udfslots ? m->udfs[u].type : 0;
    const int pos = (type == 3 || type == 6 || type == 7) ? pm::arrows::find_audf(m, a, u) : -1;
    double x = 0;
    if (pos >= 0 && pos < m->acts[a].nudis && p->ruler->FindXPos(m->acts[a].udis[pos].val, x)) {
      // The box is centred on the ruler position, then pushed back whole if it passes the margin
      // of 20: a left edge of 5 becomes 20 and the right edge gains 15.
      const int w = b.rect[2] - b.rect[0];
      int left = Round5(static_cast<int>(std::trunc(x - w / 2.0)));
      int right = Round5(static_cast<int>(std::trunc(x + w / 2.0)));
      if (left < 20) {
        right += 20 - left;
        left = 20;
      }
      if (right > g_xborder - 20) {
        left -= right - (g_xborder - 20);
        right = g_xborder - 20;
      }
      b.rect[0] = left;
      b.rect[2] = right;
      if (left != p->dabs[box].rect[0]) moved = true;
    }
  }
  if (!moved) return 0;

  _sCww* const saved_cww = g_cww;
  _sCww* const saved_pww = gp_cww;
  sModel* const saved_cm = gp_cm;
  HWND window = diagram->hwnd;
  _sCww temp = pm::arrows::TemporaryWorkspace(diagram);
  if (diagram->ww) {
    g_cww = gp_cww = diagram->ww;
    // The order matters: the old record is saved and its area invalidated before the new one is
    // stored and drawn.
    g_svdab = p->dabs[box];
    pm::arrows::invalid_dab(m, window, box);
    p->dabs[box] = b;
    g_editidx = box;
    g_edittype = 0;
    pm::drawing::draw_obj(window, kDrawBox, box, kDrawPlain, 0, 0);
    move_dab_with_arrows(window);
    dirty_cdgr();
  } else {
    // No window: move the record, mark the graphics changed and reconnect
    // the box's arrows on a workspace of the diagram made for the moment.
    g_cww = gp_cww = &temp;
    gp_cm = m;
    g_svdab = p->dabs[box];
    p->dabs[box] = b;
    g_editidx = box;
    g_edittype = 0;
    move_dab_with_arrows(nullptr);
    dirty_dgr_graphic(m, temp.dgrid);
    gp_cm = saved_cm;
  }
  // The edit globals are set to idle rather than restored, so this must not run during an edit
  // that still needs them. The workspace pointers are restored because they may point at the local
  // `temp`, which ends with this call.
  g_edittype = -1;
  g_editidx = -1;
  g_substate = pm::procdata::kSubIdle;
  g_cww = saved_cww;
  gp_cww = saved_pww;
  return 1;
}
