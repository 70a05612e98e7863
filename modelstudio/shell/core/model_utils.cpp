#include "modelstudio/shell/core/model_utils.h"

#include "modelstudio/shell/core/autosave.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/dgr_explorer_rules.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_events.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/draw_obj_codes.h"
#include "procdata/geometry/hooks.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;
using namespace pm::procdata::drawobj;

namespace pm::shell {
namespace {

using pm::procdata::ModelChange;
using pm::procdata::ModelObjectKind;
using pm::procdata::NotifyModelChange;

NoModelFileDialogs g_noDialogs;
ModelFileDialogHost* g_dialogs = &g_noDialogs;
NoModelRepository g_noRepository;
ModelRepositoryHost* g_repository = &g_noRepository;

NoModelExplorer g_noExplorer;
ModelExplorerHost* g_explorer = &g_noExplorer;

sDiagr* Page(sModel* model, int index) {
  if (!model || !model->dgrs || index < 0 || index >= model->dgrslots) return nullptr;
  return &model->dgrs[index];
}

// A record's text field takes the new heap text over, freeing the old one.
void TakeText(char*& field, char* text) {
  if (text == field) return;
  farzfree(field);
  field = text;
}

int PageIndex(const _sCww* ww) { return WorkspaceDiagram(ww) ? ww->dgrid : -1; }

sActiv* Activity(sModel* model, int index) {
  if (!model || !model->acts || index < 0 || index >= model->actslots) return nullptr;
  return &model->acts[index];
}

// Runs fn with g_cww switched to the page's workspace.
template <class Fn>
void WithPageWorkspace(sDiagr* d, Fn fn) {
  _sCww* saved = g_cww;
  g_cww = d->ww;
  fn();
  g_cww = saved;
}

// Marks the page shown in the current window as the one being saved.
void MarkSavedPage(sModel* model) {
  for (int i = 0; i < model->ndgrs && model->dgrs; ++i) {
    sDiagr& d = model->dgrs[i];
    if (g_cww && d.ww == g_cww)
      d.inuse |= kDiagCurrent;
    else
      d.inuse &= static_cast<BYTE>(~kDiagCurrent);
  }
}

void UnmarkSavedPage(sModel* model) {
  for (int i = 0; i < model->ndgrs && model->dgrs; ++i)
    model->dgrs[i].inuse &= static_cast<BYTE>(~kDiagCurrent);
}

}  // namespace

int NoModelRepository::closeInRepository(sModel* model) { return CloseFileModel(model); }

void SetModelFileDialogHost(ModelFileDialogHost* host) { g_dialogs = host ? host : &g_noDialogs; }
ModelFileDialogHost& CurrentModelFileDialogHost() { return *g_dialogs; }
bool HasModelFileDialogs() { return g_dialogs != &g_noDialogs; }
void SetModelRepositoryHost(ModelRepositoryHost* host) {
  g_repository = host ? host : &g_noRepository;
}
ModelRepositoryHost& CurrentModelRepositoryHost() { return *g_repository; }

void SetModelExplorerHost(ModelExplorerHost* host) { g_explorer = host ? host : &g_noExplorer; }
ModelExplorerHost& CurrentModelExplorerHost() { return *g_explorer; }
void ResetModelUtils() {
  g_dialogs = &g_noDialogs;
  g_repository = &g_noRepository;
  ResetModelWindowHosts();
  g_explorer = &g_noExplorer;
}

sModel* get_current_model() { return g_cww ? g_cww->model : nullptr; }

bool IsModelOpen(const sModel* model) {
  for (const sModel* m = gp_modelhead; m; m = m->next)
    if (m == model) return true;
  return false;
}

int save_model(sModel* model, int saveAs) {
  if (!model) return 0;
  MarkSavedPage(model);
  // A stored model is written under the name the repository knows it by, so
  // that the file leads back to it; the model's own name is kept until the
  // file is written and comes back when nothing was.
  char* ownName = nullptr;
  if (model->qndata) {
    if (char* name = g_repository->repositoryModelName(model)) {
      ownName = model->name;
      model->name = name;
    }
  }
  int saved = 0;
  if (saveAs || !model->filename || !model->filename[0]) {
    saved = g_dialogs->saveAsDialog(model);
  } else {
    // The writer replaces the model's file name, so it gets a copy.
    char* copy = pm::procdata::DupText(model->filename);
    saved = pm::procdata::SaveModelFile(model, copy, pm::procdata::kSaveOrdinary, 1);
    farzfree(copy);
  }
  if (!saved) {
    // Nothing reached the disk: the model stays bound to its repository
    // under its own name.
    if (ownName != nullptr) {
      farzfree(model->name);
      model->name = ownName;
    }
    UnmarkSavedPage(model);
    return 0;
  }
  farzfree(ownName);
  if (model->filename && model->filename[0]) g_dialogs->addRecentFile(model->filename);
  if (model->qndata) g_repository->detachFromRepository(model);
  UnmarkSavedPage(model);
  restart_autosave_timer();
  return 1;
}

int CloseFileModel(sModel* model) {
  if (!model || !IsModelOpen(model)) return 0;
  if (model->mflags & kModelChanged) {
    const char* name = model->name ? model->name : "";
    const bool hasFile = model->filename && model->filename[0];
    const int answer = hasFile
                           ? AfxMessageBox(LoadMsgStr2(kStrSaveModelFile, name, model->filename),
                                           MB_YESNOCANCEL | MB_ICONQUESTION)
                           : AfxMessageBox(LoadMsgStr1(kStrSaveModelNewFile, name),
                                           MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return 2;
    // A save that did not reach the disk keeps the model open and changed.
    if (answer == IDYES && !save_model(model, 0)) return 2;
  }
  close_model(model, 0);
  return 0;
}

BOOL close_model_checked(sModel* model) {
  if (!model) return TRUE;
  if (!IsModelOpen(model)) return TRUE;
  const int answer = g_repository->closeInRepository(model);
  if (answer == 2) return FALSE;
  // Only a model that has left the open models is closed; a failed save
  // inside the close leaves it open and unsaved.
  return IsModelOpen(model) ? FALSE : TRUE;
}

void close_model(sModel* model, int flag) {
  if (!model) return;
  const sDiagr* shown = WorkspaceDiagram(g_cww);
  HWND current = shown ? shown->hwnd : nullptr;
  if (g_closemodel == 0) g_closemodel = 1;
  g_repository->releaseRepository(model, flag);
  if (current && light_border) light_border(current, -1, nullptr);
  // The diagram windows go first; the explorer hears of it once at the end.
  ModelExplorerHost& host = CurrentModelExplorerHost();
  const bool explorer = host.explorerExists();
  if (explorer) host.suspendUpdates();
  for (int i = 0; model->dgrs && i < model->dgrslots; ++i) {
    const sDiagr& d = model->dgrs[i];
    if (!DiagSlotInUse(d) || !d.hwnd) continue;
    HWND window = d.hwnd;
    SendMessage(window, WM_USER + 4, 1, 0);
    SendMessage(window, WM_CLOSE, 0, 0);
  }
  if (explorer) host.resumeUpdates();
  g_closemodel = 0;

  for (sModel** link = &gp_modelhead; *link; link = &(*link)->next) {
    if (*link == model) {
      *link = model->next;
      break;
    }
  }
  ProposeModelFileName(model, {});
  // No workspace may outlive its model: a window that did not go when it
  // was told to close leaves no current workspace behind.
  if (g_cww && g_cww->model == model) g_cww = nullptr;
  if (gp_cww && gp_cww->model == model) gp_cww = nullptr;
  free_model(model);
  if (!gp_modelhead) {
    gp_cm = nullptr;
    g_cww = nullptr;
    gp_cww = nullptr;
  } else if (gp_cww) {
    gp_cm = gp_cww->model;
  } else if (gp_cm == model) {
    gp_cm = nullptr;
  }

  if (_hWndFrame) {
    if (light_border) light_border(_hWndFrame, -1, nullptr);
    PostMessage(_hWndFrame, WM_COMMAND, NumberOf(kCmdPointerTool), 0);
  }
  MainWindowHost& frame = CurrentMainWindowHost();
  const sDiagr* active = WorkspaceDiagram(gp_cww);
  frame.updateToolbars(active ? active->meth : -1);
  if (g_cww && host.explorerExists()) host.selectDiagram(g_cww->model, PageIndex(g_cww));
  if (gp_modelhead) frame.repaintMainWindow();
}

void select_activity_box(HWND window, int actid) {
  const sDiagr* d = WorkspaceDiagram(g_cww);
  g_editidx = d ? get_dab_of_actid(d, actid) : -1;
  if (g_editidx >= 0) {
    g_edittype = 0;
    g_substate = pm::procdata::kSubBox;
    g_svdab = d->page->dabs[g_editidx];
    const LONG cx = (g_svdab.rect[0] + g_svdab.rect[2]) / 2;
    const LONG cy = (g_svdab.rect[1] + g_svdab.rect[3]) / 2;
    // Drawn by its own index: -1 would stand for the object last dragged,
    // another box, which the last draw would then select.
    const LONG box = g_editidx;
    draw_obj(window, kDrawBox, box, g_svdab.inuse == kDrawSelected ? kDrawSelected : kDrawPlain, cx,
             cy);
    // Everything the window had selected goes, boxes and highlighted arrows
    // alike, so that the window's commands take this box alone.
    g_seltyp = -1;
    CurrentBoxDisplayHost().unhiliteSelection(window);
    g_seltyp = 0;
    g_selidx = box;
    CurrentArrowEditingHost().selectEditBox(window);
    draw_obj(window, kDrawBox, box, kDrawSelected, cx, cy);
  }
  g_substate = pm::procdata::kSubIdle;
}

char* rename_box_wrapped(int page, int actid, char* name) {
  sModel* m = gp_cm;
  sDiagr* d = Page(m, page);
  if (!d || m->acttextinbox != 1) return name;
  char* result = name;
  WithPageWorkspace(d, [&] {
    g_edittype = 0;
    g_editidx = get_dab_of_actid(d, actid);
    if (g_editidx < 0) {
      g_editidx = -1;
      g_edittype = -1;
      return;
    }
    const sDab& box = d->page->dabs[g_editidx];
    CurrentBoxDisplayHost().invalidDab(m, d->hwnd, g_editidx);
    char* copy = CopyStringStripCRs(name);
    farzfree(name);
    result = copy;
    const RECT rect{box.rect[0], box.rect[1], box.rect[2], box.rect[3]};
    const HFONT font =
        m->fonts && box.fnt >= 0 && box.fnt < m->fontslots ? m->fonts[box.fnt].font : nullptr;
    int length = 0;
    if (char* wrapped = CurrentBoxTextWrapHost().wrapTextCr(font, &rect, copy, &length)) {
      farzfree(copy);
      result = wrapped;
    }
  });
  return result;
}

void refit_box_after_rename(int page, int actid) {
  sModel* m = g_cww ? g_cww->model : nullptr;
  sDiagr* d = Page(m, page);
  if (!d || m->acttextinbox != 2) return;
  WithPageWorkspace(d, [&] {
    g_edittype = 0;
    g_editidx = get_dab_of_actid(d, actid);
    if (g_editidx < 0) {
      g_editidx = -1;
      g_edittype = -1;
      return;
    }
    g_svdab = d->page->dabs[g_editidx];
    BoxDisplayHost& boxes = CurrentBoxDisplayHost();
    boxes.invalidDab(m, d->hwnd, g_editidx);
    boxes.fitDabToText(d->hwnd, g_editidx);
    ArrowEditingHost& arrows = CurrentArrowEditingHost();
    for (int side = 3; side <= 6; ++side) arrows.spreadDabSide(d->hwnd, g_editidx, side);
  });
}

namespace {

// A diagram titled by its activity after the activity's rename. An IDEF0 or
// data flow decomposition carries no title (the activity names it); any
// other page (a context, an IDEF3 page) keeps a title, which becomes the
// new name, so that what stores the page's name (a repository save) stores
// the name the user gave rather than none.
void FollowActivityName(sModel* m, int page, const char* name) {
  const sDiagr& d = m->dgrs[page];
  const bool untitled =
      d.kind == kDiagDecomposition && d.sub == 0 && (d.meth == kMethIdef0 || d.meth == kMethDfd);
  set_diagram_title(page, untitled || d.title == nullptr ? nullptr : pm::procdata::DupText(name));
}

}  // namespace

char* set_activity_name(int activity, char* name) {
  sModel* m = gp_cm;
  sActiv* a = Activity(m, activity);
  if (!a) {
    // Nobody can take the text over.
    farzfree(name);
    return nullptr;
  }
  TakeText(a->name, name);
  if (!name) return a->name;
  // The diagrams named after the activity (its decomposition, a context
  // diagram of it) show the new name: their titles go back to the activity's.
  const int decomposition = tc_get_dgr_of_actid(m, activity);
  if (decomposition >= 0) FollowActivityName(m, decomposition, a->name);
  const int context = get_context_dgrid(m);
  if (context >= 0 && m->dgrs[context].actid == activity) {
    if (m->dgrs[context].meth != kMethIdef3)
      FollowActivityName(m, context, a->name);
    else
      NotifyModelChange(ModelChange::kRenamed, ModelObjectKind::kDiagram, m, context);
  }
  NotifyModelChange(ModelChange::kRenamed, ModelObjectKind::kActivity, m, activity);
  return a->name;
}

char* set_diagram_title(int pageId, char* title) {
  sModel* m = gp_cm;
  const int index = pageId <= -10 ? -10 - pageId : pageId;
  sDiagr* d = Page(m, index);
  if (!d) {
    farzfree(title);
    return nullptr;
  }
  TakeText(d->title, title);
  // The explorer's item and the window's title bar follow the report.
  NotifyModelChange(ModelChange::kRenamed, ModelObjectKind::kDiagram, m, index);
  return d->title;
}

char* get_diagram_display_name(const sModel* model, int page, int pipes) {
  if (Page(const_cast<sModel*>(model), page))
    return pm::procdata::DupText(DiagramLabel(model, page, pipes != 0).c_str());
  return pm::procdata::DupText(LoadMsgStr1d(kStrUntitled, page));
}
}  // namespace pm::shell
