/*
 * Pastes a cut decomposition held by another open model, or by gp_tmp_cm, into a target diagram.
 * PasteFromOtherModels picks the source by its first cut diagram, asks for confirmation where one
 * is due, and passes its PasteSearch to Merge, which runs the model merge and hangs the new
 * diagram under the target. DropMovedCut then deletes the cut pages of an open source model, so it
 * has to come after the merge has read them.
 */
#include "modelstudio/diagramwin/core/paste.h"

#include <vector>

#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/shell/core/activity_move.h"
#include "modelstudio/shell/core/dictionary_merge.h"
#include "platform/core/services.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/objects.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::diagramwin {
namespace {

constexpr CommandId kPointerTool = kCmdPointerTool;

bool HoldsDataModels(const sModel* m) { return m->nents > 0 || m->natts > 0; }

bool Confirmed(sModel* source, sModel* target, int activity, int target_diagram, int flags) {
  pm::shell::CutPasteConfirm c;
  c.source = source;
  c.target = target;
  c.prompt = kStrContinueMerge;
  c.activity = activity;
  c.sourceDiagram = -1;
  c.targetDiagram = target_diagram;
  c.flags = flags;
  return pm::shell::CurrentCutPasteConfirmHost().confirm(c);
}

// Merges the source's activity E into the target; false when the user
// declined the paste of mismatching data.
bool Merge(sModel* target, sModel* source, int target_diagram, PasteSearch* r) {
  pm::shell::DictionaryMergeHost& calls = pm::shell::CurrentDictionaryMergeHost();
  pm::shell::EntityMergeMaps maps;
  // Stays 1, meaning no mismatch, unless both models hold entities or attributes; the question
  // below is then never asked.
  int matched = 1;
  if (HoldsDataModels(target) && HoldsDataModels(source))
    matched = calls.buildEntityMaps(target, source, &maps);
  if (matched == 0 && target->extrecs_on <= 0 && source->extrecs_on <= 0 &&
      AfxMessageBox(LoadMsgStr(pm::uiresources::kStrImportedTevroDataTwo),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  const int d = calls.mergeModel(target, source, r->activity, matched, &maps);
  // Read only after the merge, which can add diagrams to the table. Without a usable new diagram
  // the box falls back to g_activid.
  sDiagr* dg = target->dgrs;
  if (d < 0 || !dg || d >= target->dgrslots) {
    r->placed = g_activid;
    r->diagram = -1;
  } else {
    r->diagram = d;
    r->placed = dg[d].actid;
    dg[d].kind = kDiagDecomposition;
    dg[d].parent = target_diagram;
    // An IDEF3 paste also turns every target diagram still of kind -5 into a decomposition with
    // the same parent.
    if (dg[d].meth == kMethIdef3)
      for (int j = 0; j < target->dgrslots; ++j)
        if (DiagSlotInUse(dg[j]) && dg[j].kind == -5) {
          dg[j].kind = kDiagDecomposition;
          dg[j].parent = target_diagram;
        }
    // An open window's workspace can carry its own diagram table, so parent and activity are
    // written there too; otherwise the two tables would disagree.
    if (dg[d].ww && dg[d].ww->dgrs && dg[d].ww->dgrs != dg) {
      dg[d].ww->dgrs[d].parent = target_diagram;
      dg[d].ww->dgrs[d].actid = r->placed;
    }
  }
  sDiagr& shown = dg[target_diagram];
  if (shown.kind == kDiagContext) {
    shown.actid = r->placed;
    if (shown.ww && shown.ww->dgrs && shown.ww->dgrs != dg)
      shown.ww->dgrs[target_diagram].actid = r->placed;
  }
  post_frame_command(kPointerTool);
  r->pasted = true;
  return true;
}

// A cut decomposition pasted into another model has moved there: the source
// lets its cut pages (type -5 and the -6 pages below them) go, so it holds no
// cut any more (a cut still held would stop a later split or merge).
void DropMovedCut(sModel* source) {
  // All slots are checked before anything changes, so a single shown page leaves the whole cut as
  // it was.
  if (!source || !source->dgrs) return;
  // A cut page still shown in a window stays held: its window needs its page.
  for (int j = 0; j < source->dgrslots; ++j) {
    const sDiagr& d = source->dgrs[j];
    if (DiagSlotInUse(d) && (d.kind == -5 || d.kind == -6) && d.hwnd) return;
  }
  std::vector<int> tops;
  for (int j = 0; j < source->dgrslots; ++j) {
    sDiagr& d = source->dgrs[j];
    if (!DiagSlotInUse(d) || (d.kind != -5 && d.kind != -6)) continue;
    // With -5 in slot 4 and -6 in slot 7, tops becomes {4}, and both are decompositions by the
    // time del_diagri runs on 4.
    if (d.kind == -5) tops.push_back(j);
    // As decompositions the pages below go with the page above them.
    d.kind = kDiagDecomposition;
  }
  for (int j : tops) del_diagri(source, j);
  reset_unused_activities(source);
  renum_dgrs(source);
  nonfeo_win_titles(source);
}

}  // namespace

// Compares methodologies only; the slot and the kind -5 are already tested by FirstCutDiagram,
// which supplies the diagram here.
bool CutDiagramFits(const sDiagr& cut, BYTE kind) {
  return !(cut.meth == kMethIdef0 && kind != kMethIdef0);
}

int FirstCutDiagram(const sModel* model) {
  for (int j = 0; model && model->dgrs && j < model->dgrslots; ++j)
    if (DiagSlotInUse(model->dgrs[j]) && model->dgrs[j].kind == -5) return j;
  return -1;
}

PasteSearch PasteFromOtherModels(HWND, sModel* target, int target_diagram, bool temporary) {
  PasteSearch r;
  if (!target || !target->dgrs || target_diagram < 0 || target_diagram >= target->dgrslots)
    return r;
  const BYTE kind = target->dgrs[target_diagram].meth;
  // The temporary pass visits gp_tmp_cm once. Otherwise the walk goes on while r.activity is -1,
  // which is why a declined confirmation or merge sets it back.
  for (sModel* s = temporary ? gp_tmp_cm : gp_modelhead; s && r.activity == -1;
       s = temporary ? nullptr : s->next) {
    if (s == target && !temporary) continue;
    const int cut = FirstCutDiagram(s);
    if (cut < 0) {
      if (!temporary) continue;
      // A temporary model without a cut diagram stands for the activity in g_activid, and with
      // none there is nothing to merge.
      r.activity = g_activid;
      if (r.activity == -1) break;
    } else {
      if (!CutDiagramFits(s->dgrs[cut], kind)) continue;
      r.activity = s->dgrs[cut].actid;
      if (!temporary && !Confirmed(s, target, r.activity, target_diagram, 1)) {
        r.activity = -1;
        continue;
      }
    }
    if (!Merge(target, s, target_diagram, &r)) {
      r.activity = -1;
      continue;
    }
    if (!temporary && cut >= 0) DropMovedCut(s);
  }
  return r;
}

}  // namespace pm::diagramwin
