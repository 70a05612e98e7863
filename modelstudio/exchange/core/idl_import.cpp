/*
 * Loads an IDL text file as a new model and brings up its windows. The path is checked and opened
 * first; then an empty model becomes gp_cm, the parser fills it, and numbering, fonts and box
 * types are settled before the windows are made. Control passes through shared globals
 * (gp_modelhead, gp_cm, g_cww, gp_cww, g_loadflg), so the order of steps matters. The explorer is
 * suspended before the model exists and resumed either on activation or on failure. Failures after
 * the model is requested leave through one exit, which closes the file, frees the model and resets
 * those globals.
 */
#include "modelstudio/exchange/core/idl_import.h"

#include <cstring>
#include <string>

#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/diagramwin/core/page_window_host.h"
#include "modelstudio/exchange/core/idl_parser.h"
#include "modelstudio/exchange/core/idl_scanner.h"
#include "modelstudio/modelfiles/core/model_load.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/load_repairs.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_events.h"
#include "procdata/core/model_free.h"
#include "procdata/core/orphans.h"
#include "procdata/geometry/startup.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

using pm::diagramwin::CurrentPageWindowHost;
using pm::procdata::ModelChange;
using pm::procdata::ModelObjectKind;
using pm::procdata::NotifyModelChange;

constexpr UINT kWarn = MB_OK | MB_ICONEXCLAMATION;
// Windows other than the context diagram's open while the free share is above this; at exactly 5
// they are passed over.
constexpr int kLowResourcePercent = 5;
// Tool revisions before this one keep no box types of their own.
constexpr short kFirstRevisionWithBoxTypes = 69;

bool ExplorerExists() { return CurrentPageWindowHost().explorerExists(); }

// Compares the last four characters without regard to ASCII case, so "a.IDL" passes.
bool IsIdlName(const char* path) {
  const std::size_t n = std::strlen(path);
  // Refuses a bare ".idl" and keeps the unsigned n - 4 below from wrapping round.
  if (n < 5) return false;
  static constexpr char kExt[] = ".idl";
  for (std::size_t i = 0; i < 4; ++i) {
    const char c = path[n - 4 + i];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != kExt[i]) return false;
  }
  return true;
}

// The windows of the diagrams, last to first; true when a diagram that
// "winsonload" asked for got none.
bool OpenWindows(sModel* m, int winsonload) {
  auto& w = CurrentPageWindowHost();
  // Kept apart from winsonload, which the loop may clear: a diagram passed over after that still
  // counts as asked for.
  const bool asked = winsonload != 0;
  bool passed = false;
  for (int i = m->dgrslots - 1; m->dgrs && i >= 0; --i) {
    sDiagr& d = m->dgrs[i];
    gp_cww = d.ww;
    d.hwnd = nullptr;
    if (!DiagSlotInUse(d)) continue;
    d.model = m;
    if (d.page) {
      const pm::modelfiles::ScrollLimits s = pm::modelfiles::PageScrollLimits(*d.page);
      g_hscrollmin = s.hmin, g_hscrollmax = s.hmax, g_vscrollmin = s.vmin, g_vscrollmax = s.vmax;
    }
    // Once the window limit is reached the request is dropped for the remaining diagrams; context
    // diagrams still open.
    if (w.openWindowCount() >= pm::modelfiles::kMaxLoadWindows) winsonload = 0;
    const bool context = d.kind == kDiagContext && d.sub == 0;
    if (context || (winsonload && get_free_system_resources() > kLowResourcePercent))
      pm::modelfiles::OpenPageWindow(m, i);
    else if (asked)
      passed = true;
    if (d.ww) {
      d.ww->dgrid = i;
      d.ww->dgrs = m->dgrs;
      d.ww->page = d.page;
      d.ww->model = m;
    }
    g_cww = gp_cww = nullptr;
  }
  return passed;
}

// Activates the page's window and shows the model in the explorer; the
// page is selected there when `select`.
void Activate(sModel* m, int page, bool select) {
  auto& w = CurrentPageWindowHost();
  sDiagr& d = m->dgrs[page];
  gp_cww = d.ww;
  if (!d.hwnd) {
    AfxMessageBox(LoadMsgStr(kStrDiagramExistsWithoutWindow), kWarn);
  } else {
    w.activateWindow(d.hwnd);
    // Set again after the window call, so that activate_cww starts from this diagram's workspace
    // whatever the activation left there.
    gp_cww = d.ww;
    activate_cww();
  }
  if (ExplorerExists()) {
    w.resumeExplorer();
    // The page's workspace stands in as the current one while the explorer takes up the model and
    // the selection; the former one is back before the second notice.
    _sCww* const current = g_cww;
    g_cww = gp_cww;
    NotifyModelChange(ModelChange::kAdded, ModelObjectKind::kModel, m);
    if (select) w.explorerSelectDiagram(m, page);
    g_cww = current;
    NotifyModelChange(ModelChange::kChanged, ModelObjectKind::kModel, m);
  }
  fix_orphans(m, static_cast<WORD>(g_datarev), 0);
}

// Common exit once a model was requested. The file may already be closed and the model may be
// null; the result is open_idl_file's failure value.
int Fail(sModel* m, HANDLE file) {
  AfxMessageBox(LoadMsgStr(kStrErrorWhileLoadingFileCannotProcessModel), kWarn);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (m) {
    if (gp_modelhead == m) {
      // What free_model returns takes the place of the pointer to the freed model, here at the
      // head and below in the predecessor's link.
      gp_modelhead = free_model(m);
    } else {
      // Elsewhere in the list: it is unlinked before it goes.
      for (sModel* p = gp_modelhead; p; p = p->next)
        if (p->next == m) p->next = free_model(m);
    }
    gp_cm = gp_modelhead;
  }
  g_cww = gp_cww = nullptr;
  g_loadflg = 0;
  // The explorer is not left without updates.
  auto& w = CurrentPageWindowHost();
  if (ExplorerExists()) w.resumeExplorer();
  return 1;
}

}  // namespace

int open_idl_file(const char* path) {
  if (!path) return 1;
  const int winsonload = GetDefaultSectProfileInt("winsonload", 0);
  if (!IsIdlName(path)) {
    AfxMessageBox(LoadMsgStr1(kStrIDLFileModelLoaded, path), kWarn);
    return 1;
  }
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    AfxMessageBox(LoadMsgStr1(kStrUnableOpenFileModelLoaded, path), kWarn);
    return 1;
  }
  if (g_cww) clear_cww();
  auto& w = CurrentPageWindowHost();
  if (ExplorerExists()) w.suspendExplorer();
  g_extype = 0;
  new_app_model(g_modno++, kMethIdef0);
  sModel* m = gp_cm;
  // The model's status is the one the text gives: a new model's default
  // is none of the text's.
  if (m) {
    qn_free_status(m->status);
    m->status = nullptr;
  }
  if (!m || parse_idl_file(file) != 0) return Fail(m, file);
  CloseHandle(file);
  // Marks the handle as closed, so that the Fail at the end of the function does not close it a
  // second time.
  file = INVALID_HANDLE_VALUE;
  g_loadflg = 1;
  renum_dgrs(m);
  pack_fonts(m);
  // The reader state outlives the parser object, so the revision can still be read here.
  const short revision = pm::exchange::IdlReader().tool_revision;
  if (revision < kFirstRevisionWithBoxTypes) set_byBoxTypes(m, revision);
  const bool passed = OpenWindows(m, winsonload);
  g_loadflg = 0;
  nonfeo_win_titles(m);
  if (passed)
    AfxMessageBox(LoadMsgStr(kStrSystemResourcesLowSome), kWarn);
  else
    check_system_resources();
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    // The context diagram looked for is the one that is its own parent; failing that, the first
    // diagram with a window is activated without being selected in the explorer.
    if (DiagSlotInUse(d) && d.kind == kDiagContext && d.sub == 0 && d.parent == i) {
      Activate(m, i, true);
      return 0;
    }
  }
  AfxMessageBox(LoadMsgStr(kStrFindContextDiagram), kWarn);
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].hwnd) {
      Activate(m, i, false);
      return 0;
    }
  }
  return Fail(m, file);
}
