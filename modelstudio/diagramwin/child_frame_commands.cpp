// The diagram window's command set: object commands opening a sheet at a
// start page, the display and editing toggles, the diagram, model and
// window commands, the arrow and border commands, and the organization
// chart and decomposition commands. Tools, zoom and keyboard scrolling are
// handled in child_frame.cpp.
#include <algorithm>
#include <vector>

#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/diagramwin/core/border_icoms.h"
#include "modelstudio/diagramwin/core/button_release.h"
#include "modelstudio/diagramwin/core/deletion.h"
#include "modelstudio/diagramwin/core/diagram_metafiles.h"
#include "modelstudio/diagramwin/core/drag_completion.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/editing_utilities.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/explorer_refresh.h"
#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "modelstudio/diagramwin/core/mouse_parts.h"
#include "modelstudio/diagramwin/core/window_commands.h"
#include "modelstudio/diagramwin/diagram_print_commands.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/default_fonts.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/merge_dialogs.h"
#include "modelstudio/shell/method_trees.h"
#include "platform/core/services.h"
#include "platform/core/window_services.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/lifecycle_links.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/object_kinds.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using pm::diagramwin::ChartCommandHost;
using pm::diagramwin::CurrentArrowDataEditorHost;
using pm::diagramwin::CurrentBoxCountDialogHost;
using pm::diagramwin::CurrentChartCommandHost;
using pm::diagramwin::CurrentCostCenterEditorHost;
using pm::diagramwin::CurrentDataUsageDialogHost;
using pm::diagramwin::CurrentDiagramWizardHost;
using pm::diagramwin::CurrentDictionaryEditorHost;
using pm::diagramwin::CurrentModelCommandHost;

namespace {

// Ends any mode (a drag, a label edit) of a window.
constexpr UINT kCancelMode = 0x001F;

CMainFrame* Main() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

namespace mouse = pm::diagramwin::mouse;

sDiagr* EntryOfCurrent() { return mouse::Entry(g_cww); }
sHseg* EditedHseg() { return mouse::Hseg(g_editidx); }
sVseg* EditedVseg() { return mouse::Vseg(g_editidx); }
// The link of the edited segment, -1 when no segment is edited.
int EditedSegmentLink() {
  if (g_edittype == 1) {
    if (const sHseg* h = EditedHseg()) return h->lnk;
  } else if (g_edittype == 2) {
    if (const sVseg* v = EditedVseg()) return v->lnk;
  }
  return -1;
}
sNlink* LinkOf(int link) { return mouse::Link(link); }
sDab* EditedBox() {
  sDab* box = mouse::Box(g_editidx);
  return box && box->inuse ? box : nullptr;
}

void InvalidateEditedSegment(HWND window) {
  if (g_edittype == 1) pm::drawing::invalid_hseg(window, g_editidx);
  if (g_edittype == 2) pm::drawing::invalid_vseg(window, g_editidx);
}

// Border arrows changed: the ICOM codes of a decomposition are synchronised.
void SyncBorderIcomsIfChanged(HWND window) {
  const sDiagr* d = EntryOfCurrent();
  if (g_chgborder && g_cww && g_cww->model && g_cww->model->icomflg == 1 && d &&
      d->kind == kDiagDecomposition && d->sub == 0) {
    set_border_icom_codes(window);
  }
}

// Every highlighted object of the window back to normal.
void UnhiliteAll(HWND window) {
  unhilite_dabs(window, -1, 0);
  unhilite_nets(window, -1, 0);
  unhilite_txts(window, -1, 0);
  unhilite_segs(window, -1, -1);
}

}  // namespace

int CChildFrame::RunObjectCommand(int x, int y, int hitKind, int index) {
  // A command sent from here does not fall back once more.
  static bool s_running = false;
  if (s_running) return 0;
  CommandId command{};
  const HWND window = DiagramHwnd();
  g_editidx = index;
  g_edittype = hitKind;
  if (hitKind == 0) {
    const sDab* box = GetDab(index);
    const sActiv* a = box ? GetActivity(box->actid) : nullptr;
    g_edittype = 0;
    unhilite_dabs(window, -1, 0);
    command = pm::diagramwin::BoxObjectCommand(a ? a->kind : 0, g_activeditor);
  } else {
    command = pm::diagramwin::HitFallbackCommand(hitKind);
    if (hitKind >= 1 && hitKind <= 4) {
      unhilite_nets(window, -1, 0);
      g_lbd_mx = x;
      g_lbd_my = y;
    } else if (hitKind == 5) {
      unhilite_txts(window, -1, 0);
    } else if (hitKind == 8) {
      hilite_rect(window, 0, nullptr);
    }
  }
  if (command == CommandId{}) return 0;
  s_running = true;
  g_fromrbut = 1;
  const LRESULT result = SendMessage(WM_COMMAND, NumberOf(command), 0);
  g_fromrbut = 0;
  s_running = false;
  return static_cast<int>(result);
}

namespace {
// The mark of the chart box under the pointer (drawn inverted as the mouse
// rests on a box) taken down while the box is still where the mark is: a
// layout that moves the box would leave the mark drawn at its old place.
void TakeDownBoxMark(CChildFrame& f) {
  if (const HWND window = f.DiagramHwnd()) hilite_rect(window, 0, nullptr);
}
}  // namespace

void CChildFrame::AddSibling(bool left) {
  ChartCommandHost& chart = CurrentChartCommandHost();
  if (g_editidx >= 1 && GetDiagramKind() == kMethOrgChart && g_cww) TakeDownBoxMark(*this);
  if (g_editidx >= 1 && GetDiagramKind() == kMethOrgChart && g_cww &&
      chart.insertSibling(g_cww, g_editidx, left)) {
    g_editidx = -1;
    chart.layoutNodeTree(g_cww);
    FinishCommand(true);
    return;
  }
  g_editidx = -1;
}

namespace {

using namespace pm::diagramwin;

sModel* CurrentModel() { return g_cww ? g_cww->model : nullptr; }

// The handlers of the window's command set (the table below names them).
// Each takes the command for the frame and answers TRUE when it handled it.

// A context-menu object command: the object under the context point opens
// its sheet at the command's start page.
BOOL OpenAtStartPage(CChildFrame& f, CommandId id) {
  const int page = ContextObjectStartPage(id);
  if (id == kCmdActivityFont && g_cww == nullptr) {
    f.FinishCommand(false);
    return TRUE;
  }
  POINT p = f.GetContextPoint();
  if (f.ClientToModel(&p)) f.ActivateObjectAt(p.x, p.y, page);
  if (id == kCmdICOMArrowData) g_icomid = -1;
  f.FinishCommand(true);
  return TRUE;
}

// A box command of the explorer menus: the activity of the edited box opens
// its sheet at the command's start page.
BOOL OpenBoxAtStartPage(CChildFrame& f, CommandId id) {
  const sDab* box = EditedBox();
  if (box && box->actid >= 0) {
    f.OpenActivitySheet(box->actid, BoxExplorerStartPage(id));
    f.FinishCommand(true);
  }
  return TRUE;
}

// A display toggle flips its model option and repaints what shows it.
BOOL ToggleDisplay(CChildFrame& f, CommandId id) {
  sModel* model = CurrentModel();
  const HWND window = f.DiagramHwnd();
  CMainFrame* main = Main();
  BYTE bit = 0;
  BYTE* option = DisplayToggleOption(model, id, &bit);
  if (option == nullptr || !g_cww) return TRUE;  // no workspace or model
  const BYTE now = bit ? static_cast<BYTE>(*option ^ bit) : static_cast<BYTE>(*option ? 0 : 1);
  *option = now;
  if (main) main->SetMenuCheck(nullptr, id, bit ? (now & bit) != 0 : now != 0);
  sPage* page = g_cww->page;
  switch (DisplayToggleRepaint(id)) {
    case ToggleRepaint::Frame:
      f.FinishCommand(true);
      break;
    case ToggleRepaint::Boxes: {
      const sDiagr* d = EntryOfCurrent();
      if (d && d->kind == kDiagNodeTree) {
        if (CView* v = f.GetView()) v->Invalidate();
      } else {
        for (int b = 0; page && b < page->dabslots; ++b)
          if (page->dabs[b].inuse) pm::drawing::invalid_dab(model, window, b);
      }
      f.FinishCommand(false);
      break;
    }
    case ToggleRepaint::ActivityBoxes:
      for (int b = 0; page && b < page->ndabs && b < page->dabslots; ++b)
        pm::drawing::invalid_dab(model, window, b);
      f.FinishCommand(false);
      break;
    case ToggleRepaint::Labels:
      for (int n = 0; page && page->nets && n < page->netslots; ++n)
        if (page->nets[n].inuse) pm::drawing::invalid_zag(window, n);
      f.FinishCommand(false);
      break;
  }
  return TRUE;
}

// An editing option flips or sets its model option.
BOOL SetEditingOption(CChildFrame& f, CommandId id) {
  sModel* model = CurrentModel();
  CMainFrame* main = Main();
  if (!g_cww || !ApplyEditingOption(model, id)) return TRUE;
  if (id == kCmdResizeBoxesToFit || id == kCmdToggleBlockHighlighting) {
    if (main) main->SetMenuCheck(nullptr, id, EditingOptionChecked(model, id));
  }
  if (id == kCmdToggleBlockHighlighting) {
    // The block highlighting shows in every open diagram window.
    if (main) {
      for (CMDIChildWnd* child : main->ChildrenInZOrder())
        if (auto* frame = dynamic_cast<CChildFrame*>(child))
          if (CView* v = frame->GetView()) v->Invalidate();
    }
    f.UpdateWindow();
  }
  f.FinishCommand(true);
  return TRUE;
}

// File > Print: the diagrams of the window printed.
BOOL PrintDiagrams(CChildFrame& f, CommandId) {
  const HWND window = f.DiagramHwnd();
  print_diagrams_command(window);
  f.FinishCommand(false);
  return TRUE;
}

// View > Redraw Diagram.
BOOL RedrawDiagram(CChildFrame& f, CommandId) {
  f.FinishCommand(true);
  return TRUE;
}

// Esc: the arrow being digitised is dropped and the selection cleared.
BOOL CancelDigitising(CChildFrame& f, CommandId) {
  const HWND window = f.DiagramHwnd();
  if (g_cww) {
    const CommandId tool = current_drawing_tool();
    if ((tool == kCmdArrowTool || tool == kCmdPointerTool) && g_digcnt > 0) {
      pm::diagramwin::CurrentEditCleanupHost().eraseRubberBand(window);
      g_digcnt = 0, g_substate = pm::procdata::kSubIdle, g_sourceidx = -1, g_sourcestate = -1,
      g_relink = -1;
      g_reslabd = 0, g_reklabd = 0, g_relink_saved = -1, g_renetid = -1, g_svlabd = 0;
      g_lklabel = -1;
    }
    g_seltyp = -1;
    pm::drawing::unhilite_selection(window);
  }
  f.FinishCommand(true);
  return TRUE;
}

// Edit > Copy Picture.
BOOL CopyPicture(CChildFrame& f, CommandId) {
  const HWND window = f.DiagramHwnd();
  if (g_cww) copy_picture_to_clipboard(window);
  f.FinishCommand(true);
  return TRUE;
}

// Edit > Cut / Delete and Move / Rename (that one only with a box selected).
BOOL CutOrMove(CChildFrame& f, CommandId id) {
  const HWND window = f.DiagramHwnd();
  if (!g_cww || !g_cww->page) return TRUE;
  if (id == kCmdEditMoveRename) {
    bool selected = false;
    for (int b = 0; b < g_cww->page->dabslots && !selected; ++b)
      selected = g_cww->page->dabs[b].inuse == 8;
    if (!selected) return TRUE;
  }
  g_chgborder = 0;
  delete_command(window, id == kCmdEditMoveRename ? 1 : 0);
  f.UpdateWindow();
  if (CView* v = f.GetView()) v->Invalidate();
  f.FinishCommand(false);
  return TRUE;
}

// Undo Move: the page snapshot taken before the move comes back, and the
// explorer's trees list its boxes in their order again.
BOOL UndoMove(CChildFrame& f, CommandId) {
  if (g_cww && page_snapshot_of(g_cww) && exchange_page_snapshot()) {
    update_explorer_trees();
    f.FinishCommand(true);
  }
  return TRUE;
}

// Model > Merge Model Dictionary.
BOOL MergeModelDictionary(CChildFrame& f, CommandId) {
  sModel* model = CurrentModel();
  if (model) {
    MergeModelDictionariesDlg dialog(&f, model);
    dialog.DoModal();
  }
  f.FinishCommand(false);
  return TRUE;
}

// The Data Usage Editor for the activity of the edited box.
BOOL DataUsage(CChildFrame& f, CommandId) {
  sModel* model = CurrentModel();
  const HWND window = f.DiagramHwnd();
  g_activeditor = kCmdActivityDataUsage;
  const sDab* box = EditedBox();
  g_activid = box ? box->actid : -1;
  if (model) {
    ++g_inadialog;
    CurrentDataUsageDialogHost().dataUsage(f.m_hWnd, model, g_activid, model->enforcerules);
    --g_inadialog;
  }
  if (box) pm::drawing::invalid_dab(model, window, g_editidx);
  f.FinishCommand(true);
  return TRUE;
}

// The node tree, swim lane and organization chart wizards.
BOOL NewDiagramWizard(CChildFrame& f, CommandId id) {
  if (g_cww) CurrentDiagramWizardHost().newDiagramWizard(id, f.m_hWnd);
  f.FinishCommand(true);
  return TRUE;
}

// The diagram's property sheet.
BOOL DiagramProperties(CChildFrame& f, CommandId) {
  f.DispatchHit(f.GetDiagramKind(), pm::procdata::kObjDiagram, 0, -1, POINT{0, 0});
  f.FinishCommand(false);
  return TRUE;
}

// The node tree's property sheet.
BOOL NodeTreeProperties(CChildFrame& f, CommandId) {
  f.DispatchHit(f.GetDiagramKind(), pm::procdata::kObjNodeTree, 0, -1, POINT{0, 0});
  f.FinishCommand(false);
  return TRUE;
}

// The model's property sheet (costing units at their own page).
BOOL ModelProperties(CChildFrame& f, CommandId id) {
  const int kind = f.GetDiagramKind() == kMethSwimLane ? kMethIdef3 : f.GetDiagramKind();
  f.DispatchHit(kind, pm::procdata::kObjModel, id == kCmdActivityCostUnits ? 546 : 0, -1,
                POINT{0, 0});
  f.FinishCommand(true);
  return TRUE;
}

// Model > Diagram Object Editor.
BOOL DiagramObjectEditor(CChildFrame& f, CommandId) {
  sModel* model = CurrentModel();
  const HWND window = f.DiagramHwnd();
  CMainFrame* main = Main();
  const sDiagr* d = EntryOfCurrent();
  g_activid = d ? d->actid : -1;
  CurrentDictionaryEditorHost().objectDictionary(f.m_hWnd);
  sPage* page = g_cww ? g_cww->page : nullptr;
  for (int b = 0; page && b < page->dabslots; ++b)
    if (page->dabs[b].inuse) pm::drawing::invalid_dab(model, window, b);
  pm::drawing::invalid_frame_footer(window);
  if (main && main->GetDockExplorer()) main->GetDockExplorer()->RefreshMethodTree();
  f.FinishCommand(false);
  return TRUE;
}

// Model > Arrow Data.
BOOL ArrowDataEditor(CChildFrame& f, CommandId) {
  sModel* model = CurrentModel();
  if (model) {
    ++g_inadialog;
    CurrentArrowDataEditorHost().arrowDataEditor(f.m_hWnd, model);
    --g_inadialog;
  }
  g_icomid = -1;
  f.FinishCommand(false);
  return TRUE;
}

// Model > UDP Definition Editor.
BOOL UdpDefinitionEditor(CChildFrame& f, CommandId) {
  CurrentDictionaryEditorHost().udpDefinitionEditor(f.m_hWnd);
  refresh_swimlane_pages(gp_cm);
  f.FinishCommand(true);
  return TRUE;
}

// Model > Cost Center Editor.
BOOL CostCenterEditor(CChildFrame& f, CommandId) {
  CurrentCostCenterEditorHost().costCenterEditor(f.m_hWnd);
  f.FinishCommand(true);
  return TRUE;
}

// Split and Merge Model, the merge marks cleared, the diagnostic dumps.
BOOL ModelCommand(CChildFrame& f, CommandId id) {
  sModel* model = CurrentModel();
  if (id != kCmdClearMergeMarks || model) CurrentModelCommandHost().modelCommand(id, f.m_hWnd);
  if (id != kCmdClearMergeMarks && id != kCmdActivitySplitModel && id != kCmdActivityMergeModel)
    f.FinishCommand(true);
  return TRUE;
}

// The fonts of the parent diagram text and title.
BOOL ParentDiagramFont(CChildFrame& f, CommandId id) {
  sPage* page = g_cww ? g_cww->page : nullptr;
  if (!page) return TRUE;
  int& font = id == kCmdDiagramParentDiagramTextFont ? page->dgrt_fnt : page->dgrn_fnt;
  const int chosen = pm::shell::ChooseModelFont(f.m_hWnd, font, id);
  if (chosen != -1) {
    font = chosen;
    dirty_cdgr();
  }
  return TRUE;
}

// The squiggle of the edited label or segment's label on or off.
BOOL ToggleSquiggle(CChildFrame& f, CommandId) {
  const HWND window = f.DiagramHwnd();
  int label = -1;
  if (g_edittype == 3) {
    label = g_editidx;
  } else if (sNlink* l = LinkOf(EditedSegmentLink())) {
    label = l->labref >= 0 ? l->labref : l->net;
  }
  sPage* page = g_cww ? g_cww->page : nullptr;
  if (page && page->nets && label >= 0 && label < page->netslots) {
    pm::drawing::invalid_zag(window, label);
    page->nets[label].netflags ^= 0x01;
    if (g_edittype == 1 || g_edittype == 2) fix_label_anchor(window, page, g_edittype, g_editidx);
    g_substate = pm::procdata::kSubIdle;
    dirty_cdgr();
    pm::drawing::invalid_zag(window, label);
  }
  f.FinishCommand(false);
  return TRUE;
}

// The edited segment trimmed at the pressed point, or untrimmed.
BOOL TrimSegment(CChildFrame& f, CommandId) {
  const HWND window = f.DiagramHwnd();
  UnhiliteAll(window);
  int x = g_lbd_mx, y = g_lbd_my;
  snapgrid(g_cww, &x, &y);
  if (sHseg* h = g_edittype == 1 ? EditedHseg() : nullptr) {
    if (h->aux == 0) {
      h->aux = x;
      fix_label_anchor(window, g_cww->page, 1, g_editidx);
    } else {
      h->aux = 0;
    }
    pm::drawing::invalid_hseg(window, g_editidx);
  } else if (sVseg* v = g_edittype == 2 ? EditedVseg() : nullptr) {
    if (v->aux == 0) {
      v->aux = y;
      fix_label_anchor(window, g_cww->page, 2, g_editidx);
    } else {
      v->aux = 0;
    }
    pm::drawing::invalid_vseg(window, g_editidx);
  }
  dirty_cdgr();
  f.UpdateWindow();
  g_substate = pm::procdata::kSubIdle;
  f.FinishCommand(true);
  return TRUE;
}

// Arrow Tunnel and Remove External Reference on a border segment.
BOOL BorderArrow(CChildFrame& f, CommandId) {
  const HWND window = f.DiagramHwnd();
  UnhiliteAll(window);
  const bool clearing = (g_more == 21 && g_edittype == 1 && EditedHseg()) ||
                        (g_more == 22 && g_edittype == 2 && EditedVseg());
  if (clearing) {
    InvalidateEditedSegment(window);
    BYTE* labd = g_edittype == 1 ? &EditedHseg()->labd : &EditedVseg()->labd;
    if (*labd & 0x20)
      *labd = static_cast<BYTE>(*labd & ~0x06);
    else if (*labd & 0x40)
      *labd = static_cast<BYTE>(*labd & ~0x18);
    if (sNlink* l = LinkOf(EditedSegmentLink())) {
      l->lkflags = static_cast<BYTE>(l->lkflags & ~0x03);
      l->labref = -1;
    }
    g_more = 0;
  } else if (g_edittype == 1 || g_edittype == 2) {
    g_chgborder = 0;
    pm::diagramwin::CurrentCompletionHost().borderArrowDialog(EntryOfCurrent(), g_editidx,
                                                              g_edittype == 1 ? 1 : 0);
    InvalidateEditedSegment(window);
    SyncBorderIcomsIfChanged(window);
    g_chgborder = 0;
  }
  g_icomid = -1;
  f.UpdateWindow();
  g_substate = pm::procdata::kSubIdle;
  f.FinishCommand(true);
  return TRUE;
}

// The off-page reference of a border segment of a decomposition.
BOOL OffPageReference(CChildFrame& f, CommandId) {
  const HWND window = f.DiagramHwnd();
  const sDiagr* d = EntryOfCurrent();
  if (!d || d->kind != kDiagDecomposition) return TRUE;
  UnhiliteAll(window);
  g_chgborder = 0;
  if (g_edittype == 1 || g_edittype == 2) {
    pm::diagramwin::CurrentCompletionHost().offPageRefDialog(g_cww, g_editidx,
                                                             g_edittype == 1 ? 1 : 0, f.m_hWnd);
    g_chgborder = 0;
    f.UpdateWindow();
    g_substate = pm::procdata::kSubIdle;
    g_icomid = -1;
    f.FinishCommand(true);
  }
  return TRUE;
}

// The name, note or external reference of a DFD external or border arrow.
BOOL ExternalReference(CChildFrame& f, CommandId id) {
  sModel* model = CurrentModel();
  const HWND window = f.DiagramHwnd();
  g_activeditor =
      id == kCmdDFDExternalDefinitionNote ? kCmdActivityDefinitionNote : kCmdActivityName;
  UnhiliteAll(window);
  g_chgborder = 0;
  const bool segment = g_edittype == 1 || g_edittype == 2;
  const sDab* box = g_edittype == 0 ? EditedBox() : nullptr;
  if (segment) {
    InvalidateEditedSegment(window);
  } else if (box) {
    pm::drawing::invalid_dab(model, window, g_editidx);
    g_activid = box->actid;
  } else {
    f.FinishCommand(true);
    return TRUE;
  }
  const int before = box ? box->actid : -1;
  if (id == kCmdDFDExternalDefinitionNote) {
    if (segment) {
      if (const sNlink* l = LinkOf(EditedSegmentLink()); l && (l->lkflags & 0x03) == 2)
        g_activid = l->labref;
      f.DispatchHit(kMethDfd, pm::procdata::kObjDfdExternal3, 503, g_editidx, POINT{0, 0});
    } else {
      POINT p = f.GetContextPoint();
      if (!f.ClientToModel(&p)) return TRUE;
      f.ActivateObjectAt(p.x, p.y, 503);
    }
  } else if (box && g_fromrbut == 1) {
    POINT p = f.GetContextPoint();
    if (!f.ClientToModel(&p)) return TRUE;
    f.ActivateObjectAt(p.x, p.y, 0);
  } else {
    const BYTE saved = g_atyp;
    g_atyp = 5;
    pm::shell::CurrentMethodTreeHost().externalReferenceDialog(f.m_hWnd);
    g_atyp = saved;
  }
  if (box) {
    const sDab* now = EditedBox();
    if (now && now->actid != before) {
      pm::diagramwin::CurrentDeletionHost().replaceBoxActivity(before, now->actid);
    }
    pm::drawing::invalid_dab(model, window, g_editidx);
  } else {
    InvalidateEditedSegment(window);
  }
  if (id == kCmdDFDExternalDefinitionNote) g_activid = -1;
  g_chgborder = 0;
  f.UpdateWindow();
  g_icomid = -1;
  g_substate = pm::procdata::kSubIdle;
  f.FinishCommand(true);
  return TRUE;
}

// The diagram of the referenced activity, opened or brought forward.
BOOL GoToReference(CChildFrame& f, CommandId) {
  sModel* model = CurrentModel();
  CMainFrame* main = Main();
  const sNlink* l = g_edittype == 1 || g_edittype == 2 ? LinkOf(EditedSegmentLink()) : nullptr;
  const int reference = l ? l->labref : 0;
  const int diagram =
      model && reference >= 0 && reference < model->actslots && model->acts[reference].inuse
          ? get_dgr_of_actid(reference)
          : -1;
  if (diagram >= 0) {
    const sDiagr& d = model->dgrs[diagram];
    CChildFrame* open = d.hwnd ? CChildFrame::FromDiagramHwnd(d.hwnd) : nullptr;
    if (open && main) {
      main->MDIActivate(open);
    } else {
      pm::shell::CurrentDiagramOpenHost().openDiagramWindow(model, diagram);
    }
  } else {
    AfxMessageBox(pm::uiresources::NumberOf(kStrReferencedDiagramDoesExist),
                  MB_OK | MB_ICONINFORMATION);
  }
  g_icomid = -1;
  f.FinishCommand(true);
  return TRUE;
}

// Subordinates added to the edited organization chart box.
BOOL AddSubordinates(CChildFrame& f, CommandId) {
  const sNtree* tree = g_cww && g_cww->page ? g_cww->page->ntree : nullptr;
  const bool chartNode = f.GetDiagramKind() == kMethOrgChart && tree && g_editidx >= 0 &&
                         g_editidx < tree->nboxes && tree->boxes[g_editidx].hasparent == 0;
  if (chartNode) {
    TakeDownBoxMark(f);
    CurrentBoxCountDialogHost().activityBoxCount(f.m_hWnd);
    g_editidx = -1;
    CurrentChartCommandHost().layoutNodeTree(g_cww);
    // The layout moves boxes: the whole chart is painted again, so that
    // nothing drawn at a box's old place (its selection mark) stays.
    if (const HWND window = f.DiagramHwnd()) {
      ::InvalidateRect(window, nullptr, TRUE);
      ::UpdateWindow(window);
    }
  } else {
    g_editidx = -1;
  }
  f.FinishCommand(true);
  return TRUE;
}

// The edited organization chart box deleted with its subtree.
BOOL DeleteSubtree(CChildFrame& f, CommandId) {
  ChartCommandHost& chart = CurrentChartCommandHost();
  if (g_editidx >= 1 && f.GetDiagramKind() == kMethOrgChart && g_cww) TakeDownBoxMark(f);
  if (g_editidx >= 1 && f.GetDiagramKind() == kMethOrgChart && g_cww &&
      chart.deleteSubtree(g_cww, g_editidx)) {
    g_editidx = -1;
    chart.layoutNodeTree(g_cww);
    f.FinishCommand(true);
  } else {
    g_editidx = -1;
  }
  return TRUE;
}

// A sibling added left or right of the edited chart box.
BOOL AddSiblingBox(CChildFrame& f, CommandId id) {
  f.AddSibling(id == kCmdOrgChartBoxAddSiblingOnLeft);
  f.FinishCommand(true);
  return TRUE;
}

// A box inserted before or after the activity selected in the explorer.
BOOL InsertBox(CChildFrame& f, CommandId id) {
  CMainFrame* main = Main();
  CDockExplorer* explorer = main ? main->GetDockExplorer() : nullptr;
  CActivityExplorer* tree = explorer ? explorer->GetActivityExplorer() : nullptr;
  const int item = tree ? tree->GetCurrentItem() : -1;
  const int activity = tree && item >= 0 ? tree->GetItemData(item) : 0;
  sPage* page = g_cww ? g_cww->page : nullptr;
  const sDiagr* d = EntryOfCurrent();
  const int box = d ? get_dab_of_actid(d, activity) : -1;
  POINT p{};
  const BOOL ok = id == kCmdTreeControlInsertBefore ? InsertBeforePoint(page, box, &p)
                                                    : InsertAfterPoint(page, box, &p);
  if (ok) {
    insert_box_at(p.x, p.y);
    if (tree) {
      const int current = tree->GetCurrentItem();
      tree->SelectItem(id == kCmdTreeControlInsertBefore ? current : current + 1, true);
      tree->SetFocus();
      tree->SendMessage(kCancelMode, 0, 0);
    }
  }
  f.FinishCommand(true);
  return TRUE;
}

// The selected activity decomposed (its child diagram).
BOOL Decompose(CChildFrame& f, CommandId) {
  CMainFrame* main = Main();
  if (main) main->SendMessage(WM_COMMAND, NumberOf(kCmdGoToChildDiagram), 0);
  if (main && main->GetDockExplorer()) {
    CDockExplorer* explorer = main->GetDockExplorer();
    if (CWnd* t = explorer->GetActivityExplorer()) t->SendMessage(kCancelMode, 0, 0);
    if (CWnd* t = explorer->GetDiagramExplorer()) t->SendMessage(kCancelMode, 0, 0);
  }
  f.FinishCommand(true);
  return TRUE;
}
// A known id the window takes no command for: its menu state stays as the
// menu gave it and the command goes on to the main frame.
BOOL PassOn(CChildFrame&, CommandId) { return FALSE; }

// The menu state of the window's commands. Most keep the state their menu
// gave them (the context menus enable and gray their items themselves).
void KeepState(CChildFrame&, CCmdUI*) {}
void CheckDisplayToggle(CChildFrame&, CCmdUI* ui) {
  BYTE bit = 0;
  if (BYTE* option = DisplayToggleOption(CurrentModel(), CommandIdOfNumber(ui->m_nID), &bit))
    ui->SetCheck(bit ? ((*option & bit) != 0) : (*option != 0));
}
void CheckEditingOption(CChildFrame&, CCmdUI* ui) {
  if (const sModel* model = CurrentModel())
    ui->SetCheck(EditingOptionChecked(model, CommandIdOfNumber(ui->m_nID)));
}
// Print has no rule of its own: it is there while a diagram window is
// active (its tool bar button too, which no menu sets).
void EnablePrint(CChildFrame&, CCmdUI* ui) { ui->Enable(TRUE); }
// Cut / Delete and Move / Rename follow the main frame's rules.
void MainFrameState(CChildFrame&, CCmdUI* ui) { ui->ContinueRouting(); }

struct DiagramCommand {
  CommandId first;
  CommandId last;
  BOOL (*run)(CChildFrame&, CommandId id);
  void (*update)(CChildFrame&, CCmdUI*);
};

// The command set after the object commands of the start-page tables; the
// first entry that takes an id wins.
constexpr DiagramCommand kDiagramCommands[] = {
    // display toggles and editing options
    {kCmdDisplayColors, kCmdDisplaySquiggles, ToggleDisplay, CheckDisplayToggle},
    {kCmdAllowBoxMoveAndDelete, kCmdSpreadArrowConnections, SetEditingOption, KeepState},
    {CommandIdOfNumber(25454), CommandIdOfNumber(25454), PassOn,
     KeepState},  // between the options, no command of the scripts
    {kCmdNoArrowBreaks, kCmdBreakVerticalArrows, SetEditingOption, CheckEditingOption},
    {kCmdToggleBlockHighlighting, kCmdToggleBlockHighlighting, SetEditingOption,
     CheckEditingOption},
    {kCmdResizeBoxesToFit, kCmdResizeBoxesToFit, SetEditingOption, CheckEditingOption},
    // diagram, model and window commands
    {kCmdFilePrint, kCmdFilePrint, PrintDiagrams, EnablePrint},
    {kCmdViewRedrawDiagram, kCmdViewRedrawDiagram, RedrawDiagram, KeepState},
    {kCmdCancelDigitising, kCmdCancelDigitising, CancelDigitising, KeepState},
    {kCmdEditCopyPicture, kCmdEditCopyPicture, CopyPicture, KeepState},
    {kCmdEditCutDelete, kCmdEditCutDelete, CutOrMove, MainFrameState},
    {kCmdEditMoveRename, kCmdEditMoveRename, CutOrMove, MainFrameState},
    {kCmdActivityUndoMove, kCmdActivityUndoMove, UndoMove, KeepState},
    {kCmdModelMergeModelDictionary, kCmdModelMergeModelDictionary, MergeModelDictionary, KeepState},
    {kCmdActivityDataUsage, kCmdActivityDataUsage, DataUsage, KeepState},
    {kCmdDiagramAddNodeTree, kCmdDiagramAddNodeTree, NewDiagramWizard, KeepState},
    {kCmdDiagramAddSwimLaneDiagram, kCmdDiagramAddOrganizationChart, NewDiagramWizard, KeepState},
    {kCmdDiagramProperties, kCmdDiagramProperties, DiagramProperties, KeepState},
    {kCmdSwimLaneDiagramProperties, kCmdSwimLaneDiagramProperties, DiagramProperties, KeepState},
    {kCmdOrgChartProperties, kCmdOrgChartProperties, DiagramProperties, KeepState},
    {kCmdNodeTreeDiagramProperties, kCmdNodeTreeDiagramProperties, NodeTreeProperties, KeepState},
    {kCmdModelProperties, kCmdModelProperties, ModelProperties, KeepState},
    {kCmdActivityCostUnits, kCmdActivityCostUnits, ModelProperties, KeepState},
    {kCmdModelDiagramObjectEditor, kCmdModelDiagramObjectEditor, DiagramObjectEditor, KeepState},
    {kCmdModelArrowData, kCmdModelArrowData, ArrowDataEditor, KeepState},
    {kCmdModelUDPDefinitionEditor, kCmdModelUDPDefinitionEditor, UdpDefinitionEditor, KeepState},
    {kCmdModelCostCenterEditor, kCmdModelCostCenterEditor, CostCenterEditor, KeepState},
    {kCmdActivitySplitModel, kCmdClearMergeMarks, ModelCommand, KeepState},
    {kCmdDumpNodeTreeTables, kCmdDumpDictionaryTables, ModelCommand, KeepState},
    {kCmdToggleDebugDumps, kCmdSaveNow, PassOn, KeepState},  // the main frame's
    {kCmdDumpModelTables, kCmdDumpModelTables, ModelCommand, KeepState},
    {kCmdDiagramParentDiagramTextFont, kCmdDiagramParentDiagramTitleTextFont, ParentDiagramFont,
     KeepState},
    // arrow and border commands
    {kCmdICOMSquiggle, kCmdICOMSquiggle, ToggleSquiggle, KeepState},
    {kCmdICOMTrim, kCmdICOMTrim, TrimSegment, KeepState},
    {kCmdICOMArrowTunnel, kCmdICOMArrowTunnel, BorderArrow, KeepState},
    {kCmdRemoveExternalReference, kCmdRemoveExternalReference, BorderArrow, KeepState},
    {kCmdICOMOffPageReference, kCmdICOMOffPageReference, OffPageReference, KeepState},
    {kCmdDFDExternalName, kCmdDFDExternalDefinitionNote, ExternalReference, KeepState},
    {kCmdICOMExternalReference, kCmdICOMExternalReference, ExternalReference, KeepState},
    {kCmdICOMGoToReference, kCmdICOMGoToReference, GoToReference, KeepState},
    // organization chart and decomposition commands
    {kCmdOrgChartBoxAddSubordinates, kCmdOrgChartBoxAddSubordinates, AddSubordinates, KeepState},
    {kCmdOrgChartBoxDeleteBoxAndSubtree, kCmdOrgChartBoxDeleteBoxAndSubtree, DeleteSubtree,
     KeepState},
    {kCmdOrgChartBoxAddSiblingOnLeft, kCmdOrgChartBoxAddSiblingOnRight, AddSiblingBox, KeepState},
    {kCmdTreeControlInsertBefore, kCmdTreeControlInsertAfter, InsertBox, KeepState},
    {kCmdTreeControlDecompose, kCmdTreeControlDecompose, Decompose, KeepState},
};

// One command and one update entry of the frame's message map.
void AddEntries(std::vector<pm::platform::ui::MessageMapEntry>& entries, CommandId first,
                CommandId last, BOOL (*run)(CChildFrame&, CommandId),
                void (*update)(CChildFrame&, CCmdUI*)) {
  using pm::platform::ui::MessageMapEntry;
  entries.push_back({MessageMapEntry::kCommandEx, NumberOf(first), NumberOf(last),
                     [run](CCmdTarget* t, UINT id, WPARAM, LPARAM, CCmdUI*) -> LRESULT {
                       return run(*static_cast<CChildFrame*>(t), CommandIdOfNumber(id));
                     }});
  entries.push_back({MessageMapEntry::kUpdate, NumberOf(first), NumberOf(last),
                     [update](CCmdTarget* t, UINT, WPARAM, LPARAM, CCmdUI* ui) -> LRESULT {
                       update(*static_cast<CChildFrame*>(t), ui);
                       return TRUE;
                     }});
}

// The frame's map: the start-page object commands, then the table.
pm::platform::ui::MessageMap DiagramCommandMap(const pm::platform::ui::MessageMap* base) {
  pm::platform::ui::MessageMap m{base, {}};
  for (const CommandId id : ContextObjectCommands())
    AddEntries(m.entries, id, id, OpenAtStartPage, KeepState);
  for (const CommandId id : BoxExplorerCommands())
    AddEntries(m.entries, id, id, OpenBoxAtStartPage, KeepState);
  for (const DiagramCommand& c : kDiagramCommands)
    AddEntries(m.entries, c.first, c.last, c.run, c.update);
  return m;
}

}  // namespace

const pm::platform::ui::MessageMap* CChildFrame::GetMessageMap() const {
  static const pm::platform::ui::MessageMap map = DiagramCommandMap(CMDIChildWnd::GetMessageMap());
  return &map;
}

BOOL CChildFrame::OnDiagramCommand(UINT id, int code, CCmdUI* ui) {
  return DispatchCmdMsg(id, code, ui);
}
