/*
 * Moves an activity, with its decomposition if it has one, to the place of a target activity in
 * the same or another model. MoveActivity resolves both ends, asks for confirmation and then takes
 * one of three paths: shifting the box on its own diagram, cutting and pasting within a model, or
 * pasting into another model. Confirming, cutting, pasting and window work go through four
 * replaceable hosts. The paste paths take a SourceSnapshot before the first change so that a
 * failed paste can be put back. Selection and current-model globals are set in a fixed order
 * around the host calls.
 */
#include "modelstudio/shell/core/activity_move.h"

#include <vector>

#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/segstore.h"

namespace pm::shell {
namespace {

// Each host pointer starts at its do-nothing object and is never null, so the calls below need no
// test.
NoCutPasteConfirm g_noConfirm;
CutPasteConfirmHost* g_confirm = &g_noConfirm;
NoMovePaste g_noPaste;
MovePasteHost* g_paste = &g_noPaste;
NoMoveCut g_noCut;
MoveCutHost* g_cut = &g_noCut;
NoMoveWindows g_noWindows;
MoveWindowHost* g_windows = &g_noWindows;

constexpr int kPasteSameModel = 200;
constexpr int kPasteOtherModel = 201;
constexpr BYTE kBoxCutMark = 8;
// Segment flags of an end at a box: bits 1-2 the source end, 3-4 the sink end.
constexpr BYTE kSrcEndFlags = 0x06;
constexpr BYTE kSnkEndFlags = 0x18;
// Move marks of the cut-and-paste engine and what earlier ones settle into.
constexpr int kMoveMark = -5;
constexpr int kMoveMarkIdef3 = -6;

// Also turns away the negative ids that a failed lookup gives, so it must run before an id is used
// to index dgrs.
bool ValidDiagram(const sModel* m, int d) {
  return m && m->dgrs && d >= 0 && d < m->dgrslots && DiagSlotInUse(m->dgrs[d]);
}

void Activate(sModel* m, int d) { g_windows->activateDiagram(m, d); }

bool Confirm(const CutPasteConfirm& c) { return g_confirm->confirm(c); }

bool CanPaste(sModel* m, int d, int mode, int code) { return g_paste->canPaste(m, d, mode, code); }

int Paste(sModel* m, int d, POINT at, int mode, int code, int number) {
  return g_paste->paste(m, d, at, mode, code, number);
}

// The IDEF3 diagrams that share a decomposition's parent diagram and
// activity (its scenarios), the decomposition included.
std::vector<int> DecompositionFamily(const sModel* m, int dd) {
  // The decomposition itself comes first, and for methods other than IDEF3 it is the only entry.
  // The caller must have checked dd, as it is used as an index at once.
  std::vector<int> out{dd};
  const sDiagr& d = m->dgrs[dd];
  if (d.meth != kMethIdef3) return out;
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& o = m->dgrs[i];
    if (i != dd && DiagSlotInUse(o) && o.meth == kMethIdef3 && o.kind == kDiagDecomposition &&
        o.parent == d.parent && o.actid == d.actid)
      out.push_back(i);
  }
  return out;
}

// Earlier moves' marks settle (-5, -6 become -7, -8).
void SettleMarks(sModel* m) {
  // This has to run before new marks are set in the same model, otherwise the new -5 would be
  // turned into -7 along with the old ones.
  for (int i = 0; m && m->dgrs && i < m->dgrslots; ++i)
    if (m->dgrs[i].kind == kMoveMark || m->dgrs[i].kind == kMoveMarkIdef3) m->dgrs[i].kind -= 2;
}

// What the source side of a move changes, kept to put it back.
struct SourceSnapshot {
  sModel* model = nullptr;
  int dgrid = -1;
  int box = -1;
  sDab dab{};
  std::vector<sHseg> hsegs;
  std::vector<sVseg> vsegs;
  std::vector<std::pair<int, int>> parents;  // diagram, parent diagram
  std::vector<int> kinds[2];                 // every diagram's level kind, both models
  sModel* models[2] = {nullptr, nullptr};

  // Must be called before the first change. It copies values only: Restore writes them back into
  // existing records and neither adds nor removes any.
  void Take(sModel* m, int d, int b, sModel* other) {
    model = m;
    dgrid = d;
    box = b;
    const sPage* p = m->dgrs[d].page;
    if (p && p->dabs && b >= 0 && b < p->dabslots) dab = p->dabs[b];
    if (p && p->hsegs) hsegs.assign(p->hsegs, p->hsegs + p->nhsegs);
    if (p && p->vsegs) vsegs.assign(p->vsegs, p->vsegs + p->nvsegs);
    for (int i = 0; i < m->dgrslots; ++i) parents.emplace_back(i, m->dgrs[i].parent);
    models[0] = m;
    // Null for a move within one model, so its level kinds are not stored twice.
    models[1] = other != m ? other : nullptr;
    for (int k = 0; k < 2; ++k)
      for (int i = 0; models[k] && i < models[k]->dgrslots; ++i)
        kinds[k].push_back(models[k]->dgrs[i].kind);
  }
  void Restore() const {
    sPage* p = model->dgrs[dgrid].page;
    if (p && p->dabs && box >= 0 && box < p->dabslots) p->dabs[box] = dab;
    // A segment list is written back only if its length is the same as when it was taken;
    // otherwise the saved positions would no longer match the records. Whatever changed the count
    // must therefore be undone first.
    if (p && p->hsegs && static_cast<int>(hsegs.size()) == p->nhsegs)
      for (int i = 0; i < p->nhsegs; ++i) p->hsegs[i] = hsegs[i];
    if (p && p->vsegs && static_cast<int>(vsegs.size()) == p->nvsegs)
      for (int i = 0; i < p->nvsegs; ++i) p->vsegs[i] = vsegs[i];
    for (auto [i, parent] : parents)
      if (i < model->dgrslots) model->dgrs[i].parent = parent;
    for (int k = 0; k < 2; ++k)
      for (int i = 0; models[k] && i < static_cast<int>(kinds[k].size()) && i < models[k]->dgrslots;
           ++i)
        models[k]->dgrs[i].kind = kinds[k][i];
  }
};

// The moved activity leaves its box, which shows a new activity;
// the arrows at the box follow the new one. -1 when no activity could be made.
int EmptySourceBox(sModel* m, int d, int box, int actid) {
  // The only step here that can fail, and it comes before the diagram is touched, so the caller
  // can simply stop on -1.
  const int fresh = new_activ(m);
  if (fresh < 0) return -1;
  sDiagr& dg = m->dgrs[d];
  sPage* p = dg.page;
  m->acts[fresh].orig = -1;
  m->acts[fresh].num = -1;
  m->acts[fresh].xref = -1;
  SetBoxType(&dg, &m->acts[fresh], 0);
  // From here on the source box no longer refers to the moved activity, which is then free to get
  // a box elsewhere.
  p->dabs[box].actid = fresh;
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
    sHseg& s = p->hsegs[i];
    // The two ends are tested separately because an arrow may leave and enter the same box. If
    // labd is 0x1E, clearing the source bits leaves 0x18, and clearing the sink bits as well
    // leaves 0.
    if (s.src_actid == actid) {
      s.src_actid = fresh;
      s.labd &= static_cast<BYTE>(~kSrcEndFlags);
    }
    if (s.snk_actid == actid) {
      s.snk_actid = fresh;
      s.labd &= static_cast<BYTE>(~kSnkEndFlags);
    }
  }
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    sVseg& s = p->vsegs[i];
    if (s.src_actid == actid) {
      s.src_actid = fresh;
      s.labd &= static_cast<BYTE>(~kSrcEndFlags);
    }
    if (s.snk_actid == actid) {
      s.snk_actid = fresh;
      s.labd &= static_cast<BYTE>(~kSnkEndFlags);
    }
  }
  return fresh;
}

}  // namespace

// As with the three setters below, the caller keeps ownership and null restores the built-in host.
void SetCutPasteConfirmHost(CutPasteConfirmHost* host) { g_confirm = host ? host : &g_noConfirm; }
CutPasteConfirmHost& CurrentCutPasteConfirmHost() { return *g_confirm; }
void SetMovePasteHost(MovePasteHost* host) { g_paste = host ? host : &g_noPaste; }
MovePasteHost& CurrentMovePasteHost() { return *g_paste; }
void SetMoveCutHost(MoveCutHost* host) { g_cut = host ? host : &g_noCut; }
MoveCutHost& CurrentMoveCutHost() { return *g_cut; }
void SetMoveWindowHost(MoveWindowHost* host) { g_windows = host ? host : &g_noWindows; }
MoveWindowHost& CurrentMoveWindowHost() { return *g_windows; }

void ResetActivityMove() {
  SetCutPasteConfirmHost(nullptr);
  SetMovePasteHost(nullptr);
  SetMoveCutHost(nullptr);
  SetMoveWindowHost(nullptr);
}

// Swim lanes have the fixed code 3; other methods give their own value plus one, so method 0
// becomes 1.
int PasteMethodCode(BYTE meth) { return meth == kMethSwimLane ? 3 : meth + 1; }

// Gives a point just before box t. A rect holds left, top, right, bottom. For box 0 it is halfway
// from the page origin: left 100, top 80 gives (50, 40). For later boxes it lies between the
// previous box's right bottom and this one's left top: (200, 150) and (300, 250) give (250, 200).
// A missing page or an index out of range, such as -1, gives (0, 0).
POINT PastePoint(const sDiagr* d, int t) {
  POINT pt{0, 0};
  const sPage* p = d ? d->page : nullptr;
  if (!p || !p->dabs || t < 0 || t >= p->dabslots) return pt;
  const int* r = p->dabs[t].rect;
  if (t == 0) return {r[0] / 2, r[1] / 2};
  const int* q = p->dabs[t - 1].rect;
  return {(q[2] + r[0]) / 2, (q[3] + r[1]) / 2};
}

// The result stays at its defaults on each early return, and moved is set only once a path has
// succeeded. For a move between models the reported id belongs to the target model.
ActivityMoveResult MoveActivity(const ActivityMove& mv) {
  ActivityMoveResult result;
  sModel* sm = mv.sourceModel;
  sModel* tm = mv.targetModel;
  if (!sm || !tm || !sm->acts || mv.activity < 0 || mv.activity >= sm->actslots) return result;
  const int tdg = tc_get_actid_dgr(tm, mv.targetActivity, 0);
  if (!ValidDiagram(tm, tdg)) return result;
  const int tbox = get_dab_of_actid(&tm->dgrs[tdg], mv.targetActivity);
  Activate(tm, tdg);

  // The moved unit: the activity, or its decomposition below its diagram.
  int moved = mv.activity;
  int sdg = -1;
  int decomposition = -1;
  if (mv.hasChildren) {
    decomposition = tc_get_dgr_of_actid(sm, mv.activity);
    if (!ValidDiagram(sm, decomposition)) return result;
    sdg = sm->dgrs[decomposition].parent;
    // With children the activity to move is the one the decomposition diagram names, and its
    // source diagram is that diagram's parent.
    moved = sm->dgrs[decomposition].actid;
  } else {
    sdg = tc_get_actid_dgr(sm, mv.activity, 0);
  }
  if (!ValidDiagram(sm, sdg)) return result;
  // Worked out before the source changes, because a cut on the same diagram could alter the boxes
  // it is measured from.
  const POINT at = PastePoint(&tm->dgrs[tdg], tbox);
  CutPasteConfirm confirm{
      sm, tm, pm::uiresources::kStrContinueMerge, moved, sdg, tdg, sm == tm ? 0 : 1};
  const int sbox = get_dab_of_actid(&sm->dgrs[sdg], moved);
  if (sbox < 0) return result;
  const int code = PasteMethodCode(tm->dgrs[tdg].meth);

  // A diagram id means something only within its model, so the models are compared as well. If the
  // model is not movable, a move on one diagram takes the cut-and-paste path below.
  if (sm == tm && sdg == tdg && sm->movable) {
    // A reorder on one diagram: the box moves beside the target box.
    if (!Confirm(confirm)) return result;
    Activate(sm, sdg);
    sDab& box = sm->dgrs[sdg].page->dabs[sbox];
    // The old placement is saved before the rectangle is overwritten.
    g_svdab = box;
    const int w = box.rect[2] - box.rect[0];
    const int h = box.rect[3] - box.rect[1];
    // Centres the box on the point: with width 100 and at.x 250, x becomes 200. Only the corner is
    // snapped to the grid, and width and height are added afterwards, so the box keeps its size.
    int x = at.x - w / 2;
    int y = at.y - h / 2;
    snapgrid(sm->dgrs[sdg].ww, &x, &y);
    box.rect[0] = x;
    box.rect[1] = y;
    box.rect[2] = x + w;
    box.rect[3] = y + h;
    // These globals name the box during the boxMoved call and go back to -1 once it is done.
    g_editidx = sbox;
    g_edittype = 0;
    g_windows->boxMoved(sm, sdg, sbox);
    dirty_dgr_graphic(sm, sdg);
    g_editidx = -1;
    g_edittype = -1;
    g_substate = pm::procdata::kSubIdle;
    result.moved = true;
    result.activity = moved;
    return result;
  }

  const int mode = sm == tm ? kPasteSameModel : kPasteOtherModel;
  if (!Confirm(confirm)) return result;
  // Nothing is touched unless the paste can give the moved unit a box.
  if (!CanPaste(tm, tdg, mode, code)) return result;
  SourceSnapshot snap;
  // Taken after the last refusal and before the first change; the target model is passed because
  // its level kinds can change too.
  snap.Take(sm, sdg, sbox, tm);

  if (sm == tm) {
    Activate(sm, sdg);
    // The box gets its new activity before the cut, so the cut takes out the fresh activity and
    // not the one being moved.
    const int fresh = EmptySourceBox(sm, sdg, sbox, moved);
    if (fresh < 0) return result;
    if (decomposition >= 0) {
      g_paste->tunnelBorderArrows(sm, decomposition);
      // The whole family is moved under the target diagram, so IDEF3 scenarios stay with their
      // decomposition.
      for (int d : DecompositionFamily(sm, decomposition)) sm->dgrs[d].parent = tdg;
    }
    // Stays -1 when the source box is kept; otherwise the paste is given the number of the box
    // that was cut.
    int number = -1;
    bool cut = false;
    if (!mv.keepSourceBox) {
      sDab& box = sm->dgrs[sdg].page->dabs[sbox];
      number = box.boxnum;
      box.inuse = kBoxCutMark;
      // The edit globals are saved and put back around the cut, so the paste that follows does not
      // see the values meant for it.
      const int editidx = g_editidx;
      const int cutpaste = g_cutpaste;
      g_editidx = sbox;
      g_cutpaste = -8;
      g_cut->cutBox(sm, sdg, sbox);
      g_cutpaste = cutpaste;
      g_editidx = editidx;
      cut = true;
    }
    g_activid = moved;
    Activate(tm, tdg);
    const int box = Paste(tm, tdg, at, kPasteSameModel, code, number);
    if (box < 0) {
      // The paste failed after all: the source diagram is put back.
      if (cut) g_cut->undoCut(sm, sdg);
      snap.Restore();
      zq_del_activ(sm, fresh);
      return result;
    }
    dirty_dgr_graphic(tm, tdg);
    result.moved = true;
    result.activity = moved;
    return result;
  }

  // Between two models.
  gp_cm = sm;
  gp_tmp_cm = sm;
  Activate(sm, sdg);
  // Old marks settle before the new -5 is set below, so just this move's family carries it.
  SettleMarks(sm);
  if (decomposition >= 0) {
    for (int d : DecompositionFamily(sm, decomposition)) sm->dgrs[d].kind = kMoveMark;
    g_cut->markSubtreePages(sm, decomposition);
  }
  SettleMarks(tm);
  g_activid = moved;
  Activate(tm, tdg);
  // The current model switches to the target for the paste, while gp_tmp_cm still names the
  // source. It is cleared right after the paste, before the result is tested, so a failure does
  // not leave it set.
  gp_cm = tm;
  const int number = sm->dgrs[sdg].page->dabs[sbox].boxnum;
  const int box = Paste(tm, tdg, at, kPasteOtherModel, code, number);
  gp_tmp_cm = nullptr;
  if (box < 0) {
    // Also puts back the level kinds of both models, which undoes the new marks and the settling
    // of the old ones.
    snap.Restore();
    return result;
  }
  dirty_dgr_graphic(tm, tdg);
  const sPage* tp = tm->dgrs[tdg].page;
  result.moved = true;
  // The id is read from the pasted box, since moved is an index into the source model's
  // activities. It is -1 if the box index lies beyond the target page's boxes, although the move
  // still counts as done.
  result.activity = tp && tp->dabs && box < tp->dabslots ? tp->dabs[box].actid : -1;
  return result;
}

}  // namespace pm::shell
