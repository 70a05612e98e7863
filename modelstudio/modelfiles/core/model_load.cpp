/*
 * Takes a model from its file to open diagram windows, and opens or shows single diagrams
 * afterwards. OpenModelFile hands RepairReadModel to the library's loader; that runs
 * repair_loaded_model, whose page callback decides which pages get a window, then post_load_model4
 * and repair_model_links, which ends by activating one page. The steps share global pointers:
 * gp_cm for the model, g_cww for the current workspace and gp_cww for the pending one. Code that
 * borrows a workspace puts the pointers back, and a failed load restores all three. Windows are
 * made through CurrentPageWindowHost, and the handle stays in the diagram's hwnd.
 */
#include "modelstudio/modelfiles/core/model_load.h"

#include <cstring>
#include <string>
#include <vector>

#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/diagramwin/core/page_window_host.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/modelfiles/core/duplicate_merges.h"
#include "modelstudio/modelfiles/core/load_reports.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "procdata/core/arrow_repair.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/load_repairs.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_events.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/core/orphans.h"
#include "procdata/core/text_output.h"
#include "procdata/core/warning_message.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_iters.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/startup.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

using pm::diagramwin::CurrentPageWindowHost;
using pm::procdata::ModelChange;
using pm::procdata::ModelObjectKind;
using pm::procdata::NotifyModelChange;

constexpr short kFirstRevisionWithLaneRoles = 75;
constexpr short kFirstRevisionWithDrawStyle = 68;
// Files older than this open their pages whatever the "winsonload" setting says, as long as
// resources allow.
constexpr short kFirstRevisionOpeningAll = 14;
// One bit used in three places: the model's pgflags, the page's pgflags and the drawstyle of each
// box on the activated page.
constexpr BYTE kOldDrawStyle = 0x08;
// The test is strictly greater, so exactly 5 percent free already counts as low.
constexpr int kLowResourcePercent = 5;
constexpr BYTE kSwimLaneMethodology = 3;

// Null until SetXvxFileReader is called; linked files are then skipped without a message.
pm::modelfiles::XvxFileReader g_xvxReader = nullptr;

bool ExplorerExists() { return CurrentPageWindowHost().explorerExists(); }
void ResumeExplorer() {
  if (ExplorerExists()) CurrentPageWindowHost().resumeExplorer();
}
// Without a pending workspace the toolbars are left as they are; a workspace without a diagram
// passes methodology 0.
void ToolbarsForPending() {
  const sDiagr* d = pm::procdata::WorkspaceDiagram(gp_cww);
  if (gp_cww) CurrentPageWindowHost().updateToolbars(d ? d->meth : 0);
}
int OpenWindowCount() { return CurrentPageWindowHost().openWindowCount(); }

// What the page loop of a load decides per page.
struct LoadWindows {
  // Goes to RunLoadRepairs by reference; its activePage is read for each page and again once the
  // repairs are done.
  pm::procdata::MainLoadCalls calls;
  int openAll = 0;
  // The setting asked for every window: a page left without one because of
  // the window limit is reported too (the limit clears openAll first).
  int asked = 0;
  short revision = 0;
  int* missing = nullptr;
};

// Called back by RunLoadRepairs with the LoadWindows of repair_loaded_model as context. Reaching
// the window limit clears openAll for the rest of the load, not just for this page.
void PageWindow(sModel* m, int slot, void* context) {
  auto& load = *static_cast<LoadWindows*>(context);
  const sDiagr& d = m->dgrs[slot];
  if (OpenWindowCount() >= pm::modelfiles::kMaxLoadWindows) load.openAll = 0;
  const bool resources = get_free_system_resources() > kLowResourcePercent;
  // The active page and a top-level context page get a window even when resources are low. Other
  // pages depend on resources: with "winsonload" 0, a revision 10 file still opens them, while a
  // revision 80 file leaves them closed and, since asked is 0, unreported.
  const bool wanted =
      slot == load.calls.activePage ||
      (resources && (load.revision < kFirstRevisionOpeningAll || load.openAll)) ||
      (d.sub == 0 && (d.kind == kDiagContext || (slot == 0 && d.meth == kMethIdef3)));
  if (wanted)
    pm::modelfiles::OpenPageWindow(m, slot);
  else if (load.asked && load.missing)
    *load.missing = 1;
}

// Windows of a model whose load failed go before the model is freed.
void CloseModelWindows(sModel* m) {
  // The flag is 1 only while the windows close; the earlier value comes back so that a close
  // already under way keeps its state.
  const int closing = g_closemodel;
  g_closemodel = 1;
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    const HWND window = m->dgrs[i].hwnd;
    if (!window) continue;
    SendMessage(window, WM_USER + 4, 1, 0);
    SendMessage(window, WM_CLOSE, 0, 0);
    // Cleared only after both messages, since SendMessage returns when the window has handled them
    // and the slot still holds the handle until then.
    m->dgrs[i].hwnd = nullptr;
  }
  g_closemodel = closing;
  // The workspaces belong to this model, so the globals would dangle once it is freed.
  if (g_cww && g_cww->model == m) g_cww = nullptr;
  if (gp_cww && gp_cww->model == m) gp_cww = nullptr;
}

// Runs a repair with the page's workspace current.
template <typename Step>
void OnPage(sDiagr& d, Step step) {
  // Both globals are saved separately because they may differ, and the step sees d.ww in each of
  // them.
  _sCww* const pending = gp_cww;
  _sCww* const current = g_cww;
  gp_cww = g_cww = d.ww;
  step();
  gp_cww = pending;
  g_cww = current;
}

// Needs two consents: the report dialog must return true and the question must be answered Yes.
// Otherwise the arrows stay and the load goes on. Node trees are passed over.
void DeleteDamagedArrows(sModel* m) {
  if (!pm::modelfiles::ShowLoadReport({kStrDamagedArrowReport, kStrDamagedArrowReportPreview,
                                       kStrDamagedArrowReportTXT, kStrGenerateDamagedArrowReport}))
    return;
  if (AfxMessageBox(LoadMsgStr(kStrDoYouWantDeleteDamagedArrowsNow), MB_YESNO | MB_ICONQUESTION) !=
      IDYES)
    return;
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (DiagSlotInUse(d) && d.kind != kDiagNodeTree) OnPage(d, [&] { fix_dangling_links(&d, 1); });
  }
  // The deletion lists nothing anybody reads.
  pr_free();
}

// Files before revision 75 kept roles and values on referents, data stores
// and externals of a parent; lanes are fitted again.
void ConvertLaneRoles(sModel* m) {
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (DiagSlotInUse(d) && d.meth == kSwimLaneMethodology)
      OnPage(d, [&] { refresh_swimlane_page(&d); });
  }
  for (int a = 0; m->acts && a < m->actslots; ++a) {
    sActiv& act = m->acts[a];
    // Only kinds 2 to 4 with an orig of 0 or more are stripped; a negative orig leaves the
    // activity's values alone.
    if (!act.inuse || act.kind < 2 || act.kind > 4 || act.orig < 0) continue;
    farzfree(act.extra);
    act.extra = nullptr;
    act.nextra = 0;
    // Runs from the last value down, so a deletion cannot shift an index still to come. The udis
    // test ends the loop if the list itself goes away.
    for (int v = act.nudis - 1; v >= 0 && act.udis; --v) delete_activity_udp_value(m, a, v);
    // An emptied list that was kept goes too.
    act.udis = static_cast<sIudf*>(farzfree(act.udis));
    act.nudis = 0;
  }
}

// Associations whose role group, role or resource is gone.
void DropBrokenAssociations(sModel* m) {
  CRDRoleDictionary* dict = m->role_dict;
  if (!dict) return;
  CRDAssociationList* assocs = dict->GetAssociationList();
  // Indices are gathered first and removed after the walk, so that the list does not change under
  // the iterator.
  std::vector<long> broken;
  CRDAssociationListIter iter(assocs, AssociationListIter::All, 0);
  iter.Reset();
  while (++iter) {
    const CRDAssociation* a = iter.GetCurrentItem();
    const long index = iter.GetCurrentIndex();
    if (!a || index < 0) continue;
    // A negative resource means the association names none, which is valid; only an index of 0 or
    // more is checked against the resource list.
    const long resource = a->GetResourceID();
    if (!dict->GetRoleTypeList()->IsValidIndex(a->GetRoleGroupID()) ||
        !dict->GetRoleList()->IsValidIndex(a->GetRoleID()) ||
        (resource >= 0 && !dict->GetResourceList()->IsValidIndex(resource)))
      broken.push_back(index);
  }
  for (long index : broken) assocs->RemoveItem(index);
}

// A restored model (restored) has neither the draw-style step of old files
// nor a linked exchange file read here.
int ActivatePage(sModel* m, short revision, bool missing, int active, bool restored = false) {
  // Picks the page to show, makes it current and ends the busy state on both the failing and the
  // succeeding path. Returns 0 only when no page is found, which makes RepairReadModel fail the
  // load.
  auto& w = CurrentPageWindowHost();
  int found = -1;
  for (int i = 0; m->dgrs && i < m->dgrslots && found < 0; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    // With active at 0 or more only that slot will do: if it is unused there is no fallback to the
    // context diagram. With -1 the first top-level context diagram wins.
    if (active >= 0 ? i == active : (d.sub == 0 && d.kind == kDiagContext)) found = i;
  }
  auto resourceReport = [&] {
    if (missing)
      WarnMessage(kStrSystemResourcesLowSome);
    else
      check_system_resources();
  };
  if (found < 0) {
    resourceReport();
    WarnMessage(kStrFindContextDiagram);
    end_decurse();
    ResumeExplorer();
    ToolbarsForPending();
    return 0;
  }
  sDiagr& d = m->dgrs[found];
  gp_cww = d.ww;
  if (!restored && revision < kFirstRevisionWithDrawStyle && d.page) {
    d.page->pgflags = static_cast<BYTE>(d.page->pgflags | kOldDrawStyle);
    for (int b = 0; d.page->dabs && b < d.page->dabslots; ++b)
      d.page->dabs[b].drawstyle = static_cast<BYTE>(d.page->dabs[b].drawstyle | kOldDrawStyle);
  }
  // A page without a window is only warned about; the load still counts as successful.
  if (!d.hwnd) {
    WarnMessage(kStrDiagramExistsWithoutWindow);
  } else {
    w.activateWindow(d.hwnd);
    gp_cww = d.ww;
    activate_cww();
    // The whole path, however long.
    if (!restored && m->xvxpath && g_xvxReader) {
      // The reader gets the model too, so the copy keeps the path valid even if m->xvxpath changes
      // meanwhile.
      const std::string path = m->xvxpath;
      g_xvxReader(m, path.c_str());
    }
  }
  end_decurse();
  resourceReport();
  if (ExplorerExists()) {
    w.resumeExplorer();
    if (gp_cm && gp_cww) {
      // The notification and the selection run with the pending workspace as current; the former
      // one is put back afterwards.
      _sCww* const current = g_cww;
      g_cww = gp_cww;
      NotifyModelChange(ModelChange::kAdded, ModelObjectKind::kModel, gp_cm);
      w.explorerSelectDiagram(gp_cm, found);
      g_cww = current;
    }
    NotifyModelChange(ModelChange::kChanged, ModelObjectKind::kModel, gp_cm);
  }
  ToolbarsForPending();
  return 1;
}

// The window of the page a load activated: the page that keeps the pending
// workspace, when it got a window.
HWND ActivatedWindow(const sModel* m) {
  // Workspaces are compared by address. With no pending workspace the loop never starts and the
  // result is null.
  for (int i = 0; gp_cww && m->dgrs && i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].ww == gp_cww) return m->dgrs[i].hwnd;
  return nullptr;
}

// The repairs of the model file command after the library's reader.
int RepairReadModel(sModel* m, short revision) {
  int ok = 1;
  // Older files were repaired by their own reader.
  if (revision >= kFirstRevisionReadHere) {
    // The -1 asks repair_loaded_model to fill in the active page, which repair_model_links then
    // receives.
    int cursor = 1, missing = 0, active = -1;
    // The chain stops at the first step that returns 0, so no page is activated after a failed
    // post_load_model4.
    ok = repair_loaded_model(m, &cursor, revision, &missing, &active) && post_load_model4(m) &&
         repair_model_links(m, revision, &missing, active);
  }
  if (!ok) {
    CloseModelWindows(m);
    return 0;
  }
  // These three run for every revision, including files that skipped the repairs above.
  update_arrow_types(m, revision);
  nonfeo_win_titles(m);
  reset_unused_activities(m);
  return 1;
}

}  // namespace

// Runs the library's repairs with PageWindow as the page callback. A null model counts as success
// here, unlike in repair_model_links; active is overwritten only if it comes in as -1.
int repair_loaded_model(sModel* m, int* cursor, short revision, int* missing, int* active) {
  if (!m) return 1;
  LoadWindows load;
  load.openAll = load.asked = GetDefaultSectProfileInt("winsonload", 0);
  load.revision = revision;
  load.missing = missing;
  if (missing) *missing = 0;
  load.calls.pageWindow = &PageWindow;
  // Points at a local, so it is valid only during the RunLoadRepairs call below.
  load.calls.context = &load;
  pm::procdata::RunLoadRepairs(m, revision, load.calls);
  if (active && *active == -1) *active = load.calls.activePage;
  // The page loop advances the busy cursor itself.
  (void)cursor;
  return 1;
}

// The revision steps add up: revision 60 gets all of them, revision 70 only the lane roles and the
// broken associations, revision 75 neither. Activation comes last, so the page is shown with its
// repaired links.
int repair_model_links(sModel* m, short revision, const int* missing, int active) {
  if (!m) return 0;
  remove_duplicate_cruds(m);
  remove_duplicate_iruns(m);
  DeleteDamagedArrows(m);
  if (revision < kFirstRevisionWithLaneRoles) ConvertLaneRoles(m);
  if (revision < 61) fix_bad_tunnels(m);
  if (revision < kFirstRevisionWithDrawStyle) {
    m->pgflags = static_cast<BYTE>(m->pgflags | kOldDrawStyle);
    merge_duplicate_arrows(m);
  }
  if (revision < kFirstRevisionWithLaneRoles) DropBrokenAssociations(m);
  return ActivatePage(m, revision, missing && *missing, active);
}

// Opens a page of gp_cm, so the caller sets the model first, as OpenDiagramWindowOf does. Returns
// null for a bad or unused slot, or when no frame could be made.
HWND open_dgr_window(int index) {
  sModel* m = gp_cm;
  if (!m || !m->dgrs || index < 0 || index >= m->dgrslots || !DiagSlotInUse(m->dgrs[index]))
    return nullptr;
  sDiagr& d = m->dgrs[index];
  if (!d.ww) {
    // A page opened without a load (a repository model) gets its workspace.
    pm::procdata::CreateLoadWorkspace(m, index);
    gp_cww = nullptr;
  }
  gp_oldww = d.ww;
  // Stays 2 while the frame is created and goes back to 0 whether or not a window came out of it.
  g_loadflg = 2;
  // The scroll globals are set before the frame is created; a diagram without a page leaves the
  // previous values in them.
  if (d.page) {
    const pm::modelfiles::ScrollLimits s = pm::modelfiles::PageScrollLimits(*d.page);
    g_hscrollmin = s.hmin, g_hscrollmax = s.hmax, g_vscrollmin = s.vmin, g_vscrollmax = s.vmax;
  }
  // Moving to a page of another model resets the cut and paste state.
  if (g_cww && g_cww->model != gp_cm) g_cutpaste = -1;
  gp_cww = d.ww;
  const HWND window = pm::modelfiles::OpenPageWindow(m, index);
  // The workspace is tied to the slot only once a window exists. Node trees skip the segment
  // sorting.
  if (window && d.ww) {
    g_cww = gp_cww = d.ww;
    d.ww->dgrid = index;
    d.ww->model = m;
    d.ww->dgrs = m->dgrs;
    d.ww->page = d.page;
    if (d.kind != kDiagNodeTree) {
      sort_hsegs(&d);
      sort_vsegs(&d);
    }
  }
  g_loadflg = 0;
  check_system_resources();
  return window;
}

namespace pm::modelfiles {

// Adds a margin of 10 and cuts to whole tens towards zero. With skoffx 25 and skwdt 203, hmin is
// -35 cut to -30 and hmax is 188 cut to 180. The sums use long long so that they cannot overflow
// an int.
ScrollLimits PageScrollLimits(const sPage& p) {
  auto tens = [](long long v) { return static_cast<int>(v / 10 * 10); };
  const long long left = p.skoffx, top = p.skoffy, right = p.skwdt, bottom = p.skhgt;
  return {tens(-left - 10), tens(right - left + 10), tens(-top - 10), tens(bottom - top + 10)};
}

// Stores the new handle in the slot, replacing what was there; a kind outside kDiagContext to
// kDiagNodeTree stores null. The title is set only for a real window.
HWND OpenPageWindow(sModel* m, int slot) {
  if (!m || !m->dgrs || slot < 0 || slot >= m->dgrslots) return nullptr;
  sDiagr& d = m->dgrs[slot];
  d.hwnd = d.kind >= kDiagContext && d.kind <= kDiagNodeTree
               ? CurrentPageWindowHost().createFrame(d.kind)
               : nullptr;
  if (d.hwnd) nonfeo_win_title(m, slot);
  return d.hwnd;
}

void SetXvxFileReader(XvxFileReader reader) { g_xvxReader = reader; }
// Returns 0 when no reader is set or either argument is null, otherwise the reader's own result.
int ReadXvxFile(sModel* model, const char* path) {
  return g_xvxReader && model && path ? g_xvxReader(model, path) : 0;
}

// A null model keeps the current gp_cm, and the index then refers to that model.
void OpenDiagramWindowOf(sModel* model, int diagram) {
  if (model) gp_cm = model;
  open_dgr_window(diagram);
}

// Opens the window only if the page has none, then brings it to the front and makes its workspace
// current.
bool ShowDiagramWindowOf(sModel* model, int diagram) {
  if (!model || !model->dgrs || diagram < 0 || diagram >= model->dgrslots ||
      !DiagSlotInUse(model->dgrs[diagram]))
    return false;
  sDiagr& d = model->dgrs[diagram];
  if (!d.hwnd) OpenDiagramWindowOf(model, diagram);
  // Tested again because the open above may have failed; gp_cm is then already the given model.
  if (!d.hwnd || !d.ww) return false;
  gp_cm = model;
  CurrentPageWindowHost().activateWindow(d.hwnd);
  g_cww = gp_cww = d.ww;
  activate_cww();
  if (ExplorerExists()) CurrentPageWindowHost().explorerSelectDiagram(model, diagram);
  return true;
}

void ResetModelLoad() { g_xvxReader = nullptr; }

}  // namespace pm::modelfiles

int open_model_file(const char* path) { return pm::modelfiles::OpenModelFile(path).model ? 1 : 0; }

// On success the globals stay as the load left them, and the returned window is that of the
// pending workspace, or null if its page got none. On failure an empty result is returned.
pm::modelfiles::OpenedModel pm::modelfiles::OpenModelFile(const char* path) {
  if (!path) return {};
  _sCww* const pending = gp_cww;
  _sCww* const current = g_cww;
  sModel* const model = gp_cm;
  // Set for the model file reader; the setting "paraflg" keeps it at exit.
  g_to_para_flg = 2;
  auto& w = CurrentPageWindowHost();
  const bool explorer = ExplorerExists();
  if (explorer) w.suspendExplorer();
  // No diagram window is current while the model is read.
  g_cww = nullptr;
  pm::procdata::LoadSteps steps;
  steps.repairs = &RepairReadModel;
  // LoadModelFile gets a writable buffer, so the path is copied with its closing zero.
  std::vector<char> copy(path, path + std::strlen(path) + 1);
  if (sModel* opened = pm::procdata::LoadModelFile(copy.data(), kOpenInteractive, steps))
    return {opened, ActivatedWindow(opened)};
  // Puts back the workspaces and the model that were current before the attempt, then wakes the
  // explorer and sets the toolbars to match.
  gp_cww = pending;
  g_cww = current;
  gp_cm = model;
  end_decurse();
  ResumeExplorer();
  ToolbarsForPending();
  return {};
}

// Takes the revision from g_datarev; a null model gives 0.
int pm::modelfiles::ActivateRestoredPage(sModel* model, bool missing, int active) {
  return model ? ActivatePage(model, g_datarev, missing, active, true) : 0;
}
