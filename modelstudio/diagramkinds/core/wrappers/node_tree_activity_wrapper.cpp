/*
 * Lets a property sheet edit the name and colours of the activity behind a node tree box. Reads
 * and writes go to the activity record, and each accessor copes with there being none.
 * UpdateDisplay brings a change to the screen, laying out the tree before its window is
 * invalidated so that the repaint uses the new positions. ApplyColorsToAllOccurrences is the one
 * method that reaches into the boxes of other diagrams.
 */
#include "modelstudio/diagramkinds/core/wrappers/node_tree_activity_wrapper.h"

#include "base/basicutil/string_functions.h"
#include "modelstudio/diagramkinds/core/node_tree.h"
#include "modelstudio/propframework/core/diagram_wrappers.h"
#include "procdata/core/dgr_numbering.h"

namespace {

constexpr int kActivityNameLabel = 13078;  // "Activity Name:"
constexpr BYTE kNoColor = 255;

bool IsDataBoxKind(int kind) { return kind >= 4 && kind <= 6; }

}  // namespace

NodeTreeActivityPSWrapper::NodeTreeActivityPSWrapper(XVBaseDiagramHitHandler* owner, int activity,
                                                     sModel* model, sDiagr* diagram,
                                                     _sCww* workspace)
    : BaseActivityPSWrapper(owner, kActivityNameLabel, -1, model, diagram),
      m_unassigned(model),
      m_pWorkspace(workspace) {
  if (model && model->acts && activity >= 0 && activity < model->actslots) Attach(activity);
}

NodeTreeActivityPSWrapper::~NodeTreeActivityPSWrapper() = default;

void NodeTreeActivityPSWrapper::UpdateDisplay() {
  BaseActivityPSWrapper::UpdateDisplay();
  if (!m_pBaseModel || !m_pDiagram || !m_pWorkspace) return;
  layout_node_tree(m_pWorkspace);
  nonfeo_win_title(m_pBaseModel, m_pWorkspace->dgrid);
  pm::propframework::InvalidateWindow(m_pDiagram->hwnd, false);
}

BOOL NodeTreeActivityPSWrapper::IsBoxActivityName(std::string name) {
  const sActiv* a = GetActivityRecord();
  return a ? IsSameText(name, a->name) : FALSE;
}

// An empty name, a FEO page and the unchanged name pass without a search. Otherwise the activity
// table is scanned up to the first conflict. Without a sheet the name is still refused, just
// without a message.
BOOL NodeTreeActivityPSWrapper::ValidateName(std::string name,
                                             pm::propframework::PropertySheet* sheet) {
  if (name.empty() || IsFEOPage() || IsBoxActivityName(name)) return TRUE;
  const sModel* m = m_pBaseModel;
  bool conflict = false;
  for (int id = 0; m && m->acts && id < m->actslots && !conflict; ++id) {
    const sActiv& a = m->acts[id];
    if (!a.inuse || a.kind != 0 || !a.name || skipwhitecmpi(a.name, name.c_str()) != 0) continue;
    // The activity's own name and those of unplaced activities are free.
    conflict = id != m_nActivityId && !m_unassigned.Test(id);
  }
  if (!conflict) return TRUE;
  if (sheet)
    sheet->ReportMessage(pm::uiresources::kStrActivityNameAlreadyUse, pm::platform::kNoHelp);
  return FALSE;
}

// The index is filled in even when the answer is FALSE, and is then 255, meaning that no colour is
// set. The role is used directly as an array index and has to be 0, 1 or 2.
BOOL NodeTreeActivityPSWrapper::RoleGetColorIndex(int role, int& index) {
  const sActiv* a = GetActivityRecord();
  if (!a) return FALSE;
  index = a->clr[role];
  return a->clr[role] != kNoColor ? TRUE : FALSE;
}

BOOL NodeTreeActivityPSWrapper::RoleSetColorIndex(int role, BYTE index) {
  sActiv* a = GetActivityRecord();
  if (!a) return FALSE;
  a->clr[role] = index;
  return TRUE;
}

void NodeTreeActivityPSWrapper::SetColorsAsDefault() {
  const sActiv* a = GetActivityRecord();
  if (!m_pBaseModel || !a) return;
  // A role without a colour is copied too, so the model's default for it becomes 255.
  for (int role = 0; role < 3; ++role) m_pBaseModel->actclr[role] = a->clr[role];
}

void NodeTreeActivityPSWrapper::ApplyColorsToAllOccurrences() {
  sModel* m = m_pBaseModel;
  const sActiv* a = GetActivityRecord();
  if (!m || !a || !m->dgrs) return;
  for (int d = 0; d < m->dgrslots; ++d) {
    sDiagr& dg = m->dgrs[d];
    // Node trees are left out because their boxes are not boxes of a diagram page; slots without a
    // page or box table have nothing to change.
    if (!DiagSlotInUse(dg) || dg.kind == kDiagNodeTree || !dg.page || !dg.page->dabs) continue;
    bool changed = false;
    for (int b = 0; b < dg.page->dabslots; ++b) {
      sDab& box = dg.page->dabs[b];
      if (!box.inuse) continue;
      int shown = box.actid;
      // Data boxes stand for the record they refer to.
      if (IsDataBoxKind(a->boxtype)) {
        const sActiv* target = pm::propframework::ActivityAt(m, box.actid);
        if (target && target->orig != -1) shown = target->orig;
      }
      if (shown != m_nActivityId) continue;
      // The boxes get the no-colour mark instead of a copy of the activity's colours, so a later
      // change of the activity's colours shows in them as well.
      box.txtclr = box.bkclr = box.titleclr = kNoColor;
      changed = true;
    }
    // Invalidated after the box loop, so a diagram with several matching boxes is marked once.
    if (changed) pm::propframework::InvalidateWindow(dg.hwnd, true);
  }
}
