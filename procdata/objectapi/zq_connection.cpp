/*
 * Opens, creates, saves and closes models for the object interface, handing them to callers
 * wrapped as ZQModel objects. The NoApp methods call the reader, builder and writer directly,
 * while the InApp methods that open or save send commands to the main program's frame window.
 * Arguments and results travel through globals such as gp_cm, g_extype and gs_newdiagname, so much
 * of the code saves, sets and restores them in a fixed order. ZQMemoryInit comes first, since it
 * sets up the libraries and status texts when no main program runs, and ZQMemoryExit takes them
 * down again.
 */
#include "procdata/objectapi/zq_connection.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <new>

#include "base/basicutil/string_functions.h"
#include "platform/core/file_paths.h"
#include "platform/core/guid.h"
#include "platform/core/messages.h"
#include "platform/core/private_file.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/core/xvpp.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/role_bitmap.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/startup.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_box.h"
#include "procdata/objectapi/zq_cost.h"
#include "procdata/objectapi/zq_data_usage.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_labels.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_nodetree.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_roles.h"
#include "procdata/objectapi/zq_ruler.h"
#include "procdata/objectapi/zq_segment.h"
#include "procdata/objectapi/zq_tevro.h"
#include "procdata/objectapi/zq_udp.h"
#include "procdata/objectapi/zq_udp_values.h"
#include "procdata/objectapi/zq_vocabulary.h"
#include "procdata/objectapi/zq_workspace.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

// The frame's commands the interface sends inside the main program.
constexpr CommandId kCmdOpenViaDialog = kCmdFileOpen;
constexpr CommandId kCmdSaveCurrent = kCmdFileSave;
constexpr CommandId kCmdOpenFromRepository = kCmdQuillonOpen;
// Both messages go to the MDI client window: the query returns the active child's handle, and the
// destroy message takes the child's handle in wParam.
constexpr UINT kWmMdiDestroy = 0x0221;
constexpr UINT kWmMdiGetActive = 0x0229;

// Shared by all connections in the process: ZQMemoryInit makes it once, and ZQMemoryExit frees it
// and sets it to null so that a later init can make a new one.
sModel* g_defaultsModel = nullptr;
// While this is null, CheckOIDUpdates has nobody to ask and leaves the file unsaved.
ZQOidUpdateDialog g_oidDialog = nullptr;

// Null until a status object is registered, so the status methods below test it and fall back to
// null, 0 or their own argument.
XVStatusString* Registered() { return g_pStatusObject; }

// A null text becomes an empty one, so the caller gets a copy of its own that it can later pass to
// farzfree.
char* Dup(const char* text) { return pm::procdata::DupText(text ? text : ""); }

// Makes a model current for a call and puts the earlier one back.
class CurrentModel {
 public:
  // The earlier model may be null and is put back as such. Nested uses unwind in reverse order, so
  // every return path of a method restores gp_cm without extra code.
  explicit CurrentModel(sModel* model) : m_saved(gp_cm) { gp_cm = model; }
  ~CurrentModel() { gp_cm = m_saved; }
  CurrentModel(const CurrentModel&) = delete;
  CurrentModel& operator=(const CurrentModel&) = delete;

 private:
  sModel* m_saved;
};

// SendMessage returns only after the frame has handled the command, so callers can read the
// outcome from gp_cm or the model's flags straight afterwards.
LRESULT SendFrameCommand(CommandId command) {
  return SendMessage(_hWndFrame, WM_COMMAND, NumberOf(command), 0);
}

// Replaces the font handles of the slots in use with new ones built from the stored logfont. The
// old handle is released first, as overwriting it would leak a GDI object. A null model or font
// table ends the loop at once.
void RecreateModelFonts(sModel* m) {
  for (int i = 0; m && m->fonts && i < m->fontslots; ++i) {
    sTparms& r = m->fonts[i];
    if (!r.inuse) continue;
    if (r.font) DeleteFontObject(r.font);
    r.font = CreateFontIndirect(&r.logfont);
  }
}

}  // namespace

void ZQSetOidUpdateDialog(ZQOidUpdateDialog dialog) { g_oidDialog = dialog; }

// ------------------------------------------------------ connection

ZQAPIConnection::ZQAPIConnection() = default;

// ZQMemoryExit leaves the class map alone, so it lives until this point or until the next
// ZQMemoryInit replaces it.
ZQAPIConnection::~ZQAPIConnection() { delete m_pClassMap; }

const ZQClassId* ZQAPIConnection::GetValidObjectTypes() { return ZQVocabulary::m_nValidObjTypes; }

LONG ZQAPIConnection::GetValidObjectCount() { return ZQVocabulary::m_nValidObjTypeCnt; }

// Can be called repeatedly: the metamodel and class map are rebuilt each time, while the defaults
// model and its wrapper are made only if absent. The return value is 1 even when an allocation
// gave null.
int ZQAPIConnection::ZQMemoryInit() {
  if (!g_bAppRunning) {
    NGInit1();
    set_global_status_strings(&m_status);
    // Registered before LoadStatusStrings and the later start-up steps, so code that reads the
    // global status object during them finds this one. Inside the main program the whole block is
    // skipped and the program's own object stays registered.
    g_pStatusObject = &m_status;
    m_status.LoadStatusStrings();
    InitAppSettings();
    NGInit2();
  }
  delete m_pMetaModel;
  delete m_pClassMap;
  // Cleared because BuildMetaModel is what fills it: if the metamodel cannot be allocated, the
  // pointer must not keep the address just deleted.
  m_pClassMap = nullptr;
  m_pMetaModel = new (std::nothrow) CMetaModel();
  if (m_pMetaModel) BuildMetaModel(*m_pMetaModel, &m_pClassMap);
  if (!g_defaultsModel) {
    // Making a model clears the current window's workspace: inside the
    // main program that is the window the user works in, which would take
    // no edit or command until it was opened again.
    _sCww* const window = g_cww;
    _sCww* const workspace = gp_cww;
    sModel* const current = gp_cm;
    g_defaultsModel = new_bare_model(g_modno);
    g_cww = window;
    gp_cww = workspace;
    gp_cm = current;
  }
  if (g_defaultsModel && !ZQGetNewModelDefaults())
    ZQSetNewModelDefaults(new (std::nothrow) ZQNewModelDefaults(g_defaultsModel));
  return 1;
}

void ZQAPIConnection::ZQMemoryExit() {
  // The defaults object was built on g_defaultsModel, so it goes before the model does, and the
  // global pointer to it is cleared before anyone can ask for it again.
  delete ZQGetNewModelDefaults();
  ZQSetNewModelDefaults(nullptr);
  if (g_defaultsModel) free_model(g_defaultsModel);
  g_defaultsModel = nullptr;
  delete m_pMetaModel;
  m_pMetaModel = nullptr;
  if (g_bAppRunning) {
    // The current model's diagram whose window is on top becomes current.
    if (!g_cww && gp_cm && gp_cm->dgrs) {
      // The active child of the MDI client is the topmost one.
      HWND top = reinterpret_cast<HWND>(SendMessage(_hWndMDIClient, kWmMdiGetActive, 0, 0));
      for (int i = 0; top && i < gp_cm->dgrslots; ++i) {
        sDiagr& d = gp_cm->dgrs[i];
        if (d.inuse && d.hwnd == top && d.ww) {
          g_cww = gp_cww = d.ww;
          break;
        }
      }
    }
    return;
  }
  NGUnInit1();
  m_status.FreeStatusStrings();
  // Only this connection's own status object is unregistered; one that another owner registered
  // stays in place.
  if (g_pStatusObject == &m_status) g_pStatusObject = nullptr;
  set_global_status_strings(nullptr);
  TerminateAppSettings();
  gs_newdiagno = static_cast<char*>(farzfree(gs_newdiagno));
  gs_newdiagname = static_cast<char*>(farzfree(gs_newdiagname));
  NGUnInit2();
}

sModel* ZQAPIConnection::GetModelListHead() { return gp_modelhead; }

// A null model gives null, so a walk that starts at GetModelListHead ends cleanly on an empty list
// too.
sModel* ZQAPIConnection::GetModelListNext(sModel* model) { return model ? model->next : nullptr; }

// The common last step of opening and creating. The GUID update runs before the wrapper is
// generated, so the wrapper is built from the final identity; the id check runs after, because it
// asks the wrapper whether ids were generated.
ZQModel* ZQAPIConnection::Wrap(sModel* model, bool guidUpdate, bool oidCheck) {
  if (!model) return nullptr;
  if (guidUpdate) ReadOnlyMdlGuidUpdate(model);
  auto* zq = new (std::nothrow) ZQModel(model);
  if (!zq) return nullptr;
  GenerateZQModel(zq);
  if (oidCheck) CheckOIDUpdates(zq, model);
  return zq;
}

// A model whose file exists and is read-only gets a new GUID in memory, while the number part of
// its id is kept. Models with a writable or absent file keep their identity. The file itself is
// not touched.
void ZQAPIConnection::ReadOnlyMdlGuidUpdate(sModel* model) {
  if (!model || !pm::platform::PathExists(model->filename != nullptr ? model->filename : "") ||
      !IsReadOnlyFile(model->filename))
    return;
  if (!model->qnid3) model->qnid3 = new (std::nothrow) PtUCObjectId();
  if (!model->qnid3) return;
  GUID guid{};
  CoCreateGuid(&guid);
  *model->qnid3 = PtUCObjectId(reinterpret_cast<const BYTE*>(&guid), model->qnid3->GetNumber());
}

// Offers to save ids that were generated while wrapping. It does nothing while g_loadflg is set,
// when no ids were generated, or when the file is absent or read-only.
void ZQAPIConnection::CheckOIDUpdates(ZQModel* zq, sModel* model) {
  if (!zq || !model || g_loadflg != 0 || !zq->GetIdsGenerated()) return;
  if (!pm::platform::PathExists(model->filename != nullptr ? model->filename : "") ||
      IsReadOnlyFile(model->filename))
    return;
  const std::string text = LoadMsgStr(kStrNewObjectIDsBeen);
  bool save = false;
  if (g_bAppRunning && g_oidDialog) {
    const std::string details = LoadMsgStr(kStrWhenModelOpenedUsing);
    save = g_oidDialog(text.c_str(), details.c_str()) == IDOK;
  }
  // Without the main program the caller is a script, which runs unattended
  // even where a window layer could show a box: nobody is asked and the
  // file is left as it is (the ids are written by the script's own save).
  if (save) {
    // The path is copied first, so the save does not depend on model->filename keeping its storage
    // while the model is being written.
    const std::string path = model->filename;
    SaveZQModelNoApp(zq, path.c_str());
  }
}

ZQModel* ZQAPIConnection::OpenZQModelNoApp(const char* path) {
  if (!path) return nullptr;
  sModel* const saved = gp_cm;
  // Cleared so that a non-null gp_cm after the read can only be the model just loaded, not the one
  // that was current before. The earlier model is put back on success and failure alike.
  gp_cm = nullptr;
  ZQModel* result = nullptr;
  if (xvpp_read_model(path) && gp_cm) {
    sModel* read = gp_cm;
    result = Wrap(read, true, false);
    // The save offered below needs the model current.
    if (result) CheckOIDUpdates(result, read);
  }
  gp_cm = saved;
  return result;
}

// Kinds 0 to 2 are accepted. With empty set, the model is wrapped as soon as it exists; otherwise
// a workspace, a first diagram, one box and its activity are built as well. The model that was
// current before is current again on return.
ZQModel* ZQAPIConnection::NewModelNoApp(BYTE kind, const char* name, int empty) {
  if (kind > 2) {
    // Nothing is made, and the current model stays.
    g_extype = 0;
    return nullptr;
  }
  sModel* const saved = gp_cm;
  new_base_model(g_modno++, kind, empty);
  sModel* m = gp_cm;
  if (!m) {
    gp_cm = saved;
    return nullptr;
  }
  if (name && *name) {
    farzfree(m->name);
    m->name = Dup(name);
  }
  m->meth = kind;
  g_extype = kind;
  if (kind == 2) {
    m->actprefix = static_cast<char*>(farzfree(m->actprefix));
    g_parentdiagid = 0;
    g_parentid = -1;
  }
  ZQModel* result = nullptr;
  if (empty) {
    ++g_modno;
    ZQFreeStatus(m->status);
    m->status = GetWorkingStatusString();
    const int loading = g_loadflg;
    // The flag is raised only while the wrapper is generated, and the earlier value is put back,
    // so an outer load in progress keeps its own state.
    g_loadflg = 1;
    result = Wrap(m, false, false);
    g_loadflg = loading;
    gp_cm = saved;
    return result;
  }
  farzfree(gs_newdiagname);
  gs_newdiagname = Dup(LoadMsgStr(kStrContext2));
  farzfree(gs_newdiagno);
  if (g_extype == 2 || g_extype == 3) {
    gs_newdiagno = Dup("1");
  } else {
    char number[16];
    std::snprintf(number, sizeof number, "%d", m->ctxno);
    gs_newdiagno = Dup(number);
  }
  g_newdiagtype = 0;
  ++g_modno;

  // Zero-filled, so fields not set below start as 0 or null. It becomes the current workspace
  // before new_base_diag runs.
  auto* ww = static_cast<_sCww*>(farzcalloc(1, sizeof(_sCww)));
  if (!ww) {
    gp_cm = saved;
    return nullptr;
  }
  g_cww = gp_cww = ww;
  ww->model = m;
  if (!(g_loadflg == 1 || (g_loadflg == 2 && gp_oldww))) ww->dispoff[0] = ww->dispoff[1] = 0;
  set_scl(ww, g_sclk);
  ww->zoom = g_sclk;
  ww->dgrs = m->dgrs;
  const int at = new_base_diag(m, g_newdiagtype, g_newdiagfeoflg, g_extype);
  if (at < 0 || !m->dgrs || !m->dgrs[at].page) {
    gp_cm = saved;
    return nullptr;
  }
  // Read again after new_base_diag, in case that call replaced the model's diagram table.
  ww->dgrs = m->dgrs;
  ww->dgrid = at;
  sDiagr& d = m->dgrs[at];
  sPage* p = d.page;
  ww->page = p;
  d.hwnd = nullptr;
  d.ww = ww;
  // Integer division makes this a multiple of five above the page size, less 30: a width of 1000
  // gives 1009 / 5 = 201, then 1005, then 975.
  g_xborder = ((p->skwdt + 9) / 5) * 5 - 30;
  g_yborder = ((p->skhgt + 9) / 5) * 5 - 30;
  gp_pww = nullptr;

  // The first box, sized from the grid.
  const int n = (d.kind == kDiagDecomposition && g_extype == 1) ? 4 : 1;
  // Gives 9 for one box and 21 for four. With 900 xcells and one box, 900 / 9 = 100, 100 * 15 / 10
  // = 150, and the width is 1500. The division comes first, so any remainder is dropped.
  const int cells = 4 * n + 5;
  const int width = ((p->xcells / cells) * 15 / 10) * 10;
  const int height = ((p->ycells / cells) * 15 / 10) * 10;
  int snappedW = width, snappedH = height;
  snapgridinc(&snappedW, &snappedH);
  // A negative result means no free slot, or no table yet. The table then grows by one and the new
  // last slot is used; dabslots is raised only after the growth has succeeded.
  int box = FirstFreeSlot(p->dabs, p->dabs ? p->dabslots : 0);
  if (box < 0) {
    const int slots = p->dabs ? p->dabslots : 0;
    if (!pm::procdata::GrowTable(p->dabs, slots, slots + 1)) {
      gp_cm = saved;
      return nullptr;
    }
    box = slots;
    p->dabslots = slots + 1;
  }
  sDab& b = p->dabs[box];
  // The box starts as far from the origin as it is large before snapping; only its extent uses the
  // snapped size. A width of 300 and height of 200 that snapping leaves alone give the corners
  // 300, 200 and 600, 400.
  b.rect[0] = width;
  b.rect[1] = height;
  b.rect[2] = width + snappedW;
  b.rect[3] = height + snappedH;
  b.inuse = 1;
  b.fnt = p->box_fnt;
  b.txtclr = b.bkclr = b.titleclr = 0xFF;
  // Under methods 2 and 3 the number comes from a counter on the model, so it runs on across
  // pages; otherwise it comes from the page's own counter.
  if (d.meth == 2 || d.meth == 3)
    b.boxnum = m->nextuow++;
  else
    b.boxnum = p->pgword++;
  const int act = new_activ(m);
  if (act >= 0) {
    // The reference is taken after new_activ has returned, so it points into the table as that
    // call left it.
    sActiv& a = m->acts[act];
    SetBoxType(&d, &a, 0);
    if (d.kind == kDiagContext && d.meth != 2 && d.meth != 3) {
      // The top activity has no decomposed parent, as in the main program's
      // new model: parent 0 would be the activity itself, a circle that the
      // model file reader refuses, so the saved model could not be opened.
      a.orig = -1;
      d.actid = act;
    } else {
      // For kind 2 this is the -1 set near the start of the method, so that first activity has no
      // parent either.
      a.orig = g_parentid;
    }
    a.aval0 = 0.0;
    a.aval1 = 1.0;
    a.inuse |= 1;
    a.xref = -1;
    b.actid = act;
  }
  p->ndabs = 1;
  if (g_extype == 3) d.meth = 3;

  // The zoom that shows the page on the screen.
  const int header = m->hdrfoot[0] == 1 ? 88 : m->hdrfoot[0] == 2 ? 22 : 0;
  const int footer = m->hdrfoot[1] == 1 ? 64 : m->hdrfoot[1] == 2 ? 22 : 0;
  const float zx =
      p->skwdt ? static_cast<float>(g_scrnsx * 10) / static_cast<float>(p->skwdt) : 1.0f;
  const float zy = (p->skhgt + header + footer) ? static_cast<float>(g_scrnsy * 10) /
                                                      static_cast<float>(p->skhgt + header + footer)
                                                : 1.0f;
  // The tighter direction decides. With a screen of 800 by 600, a page 1000 wide and 848 high,
  // header 88 and footer 64, zx is 8.0 and zy is 6000 / 1000 = 6.0, so the zoom is 60. The lower
  // bound of 1 keeps a huge page from giving zoom 0.
  const int zoom = std::max(1, static_cast<int>(std::min(zx, zy) * 10));
  p->zoom = zoom;
  ww->dispoff[0] = ww->dispoff[1] = 0;
  set_scl(ww, zoom);
  ww->zoom = zoom;
  // The scroll step, at least 1, because the loop below would never end with a step of 0 and the
  // scroll limits divide by it. With a step of 7 and a header of 88 the loop stops at -91, the
  // first multiple at or past the header.
  const int unit = std::max(1, ww->sclden ? (5 * ww->sclnum) / ww->sclden : 5);
  while (ww->dispoff[1] > -header) ww->dispoff[1] -= unit;
  const int left = p->skoffx, top = p->skoffy, right = p->skoffx + p->skwdt,
            bottom = p->skoffy + p->skhgt;
  // The limits are whole multiples of the step, about one step beyond the page. With step 5, left
  // 0 and right 1002 they are -5 and (1007 / 5) * 5 = 1005.
  g_hscrollmin = ((-unit - left) / unit) * unit;
  g_hscrollmax = ((right - left + unit) / unit) * unit;
  g_vscrollmin = ((-unit - top) / unit) * unit;
  g_vscrollmax = ((bottom - top + unit) / unit) * unit;
  d.hwnd = nullptr;
  g_newdiagtype = 1;
  g_extype = 0;
  ZQFreeStatus(m->status);
  m->status = GetWorkingStatusString();
  result = Wrap(m, false, false);
  gp_cm = saved;
  return result;
}

ZQModel* ZQAPIConnection::OpenNewZQModelNoApp(BYTE kind, const char* name) {
  return NewModelNoApp(kind, name, 0);
}

ZQModel* ZQAPIConnection::OpenNewEmptyZQModelNoApp(BYTE kind, const char* name) {
  return NewModelNoApp(kind, name, 1);
}

namespace {

PtUCObjectId* FreshId() { return new (std::nothrow) PtUCObjectId(ZQNewGuidId()); }

// A model made empty has no palette and no fonts; reading its file makes an
// empty palette and the model's default fonts, with ids the file never held,
// so every later open would offer to save new ids. The model is given them
// here, as the reader would make them, and every palette and font record
// without an id gets one.
void CompleteForSaving(sModel* m) {
  if (!m->pal) {
    m->pal = static_cast<sColr*>(farzcalloc(1, sizeof(sColr)));
    if (m->pal) {
      m->pal->palVersion = kPaletteVersion;
      m->npal = 0;
    }
  }
  // Ids are added only where they are missing, so saving the same model again keeps those it
  // already has.
  if (m->pal && !m->pal->qnid) m->pal->qnid = FreshId();
  bool fonts = false;
  for (int i = 0; m->fonts && i < m->fontslots && !fonts; ++i) fonts = m->fonts[i].inuse != 0;
  // The reader's own font repair (default fonts and the turned border font).
  if (!fonts) pack_fonts(m);
  // Runs after pack_fonts, so that fonts the repair has just made receive ids too.
  for (int i = 0; m->fonts && i < m->fontslots; ++i)
    if (m->fonts[i].inuse && !m->fonts[i].qnid) m->fonts[i].qnid = FreshId();
  // The reader's own bitmap repair: bitmap 0, the empty picture.
  fix_null_bmp_list(m);
  CRDBitmapList* bitmaps = m->role_dict ? m->role_dict->GetBitmapList() : nullptr;
  if (bitmaps && bitmaps->IsValidIndex(0)) {
    CRDBitmapImage* empty = bitmaps->GetItemAt(0);
    // An id equal to g_nullOriginId counts as missing, just like no id at all. Only bitmap 0 is
    // looked at.
    if (empty && (!empty->GetQuillonId() || *empty->GetQuillonId() == g_nullOriginId)) {
      const PtUCObjectId fresh = ZQNewGuidId();
      empty->SetQuillonId(&fresh);
    }
  }
}

}  // namespace

// Returns 0 when there is no wrapper, model or path; otherwise the writer's own result is passed
// on. The model is completed in memory before it is written, so those additions stay even if the
// write fails.
int ZQAPIConnection::SaveZQModelNoApp(ZQModel* zq, const char* path) {
  sModel* m = zq ? zq->GetXVModel() : nullptr;
  if (!m || !path) return 0;
  CurrentModel current(m);
  CompleteForSaving(m);
  // The library's own save: a temporary file renamed over the path.
  return xvpp_write_model(m, path, 3);
}

// The model pointer is fetched before the wrapper is deleted, since only the wrapper holds it
// here. The model is then made current for the time it is unlinked and freed.
void ZQAPIConnection::CloseZQModelNoApp(ZQModel* zq) {
  if (!zq) return;
  sModel* m = zq->GetXVModel();
  delete zq;
  if (!m) return;
  sModel* const before = gp_cm;
  gp_cm = m;
  // The freed model leaves the model list, and no workspace outlives it.
  pm::procdata::UnlinkModel(m);
  if (g_cww && g_cww->model == m) g_cww = nullptr;
  if (gp_cww && gp_cww->model == m) gp_cww = nullptr;
  sModel* next = free_model(m);
  // The earlier current model comes back unless it is the one just freed. In that case the model
  // returned by free_model takes over, and the test against m keeps a freed address out of gp_cm.
  if (before && before != m)
    gp_cm = before;
  else
    gp_cm = next == m ? nullptr : next;
}

// ------------------------------------------------------ inside the main program

ZQModel* ZQAPIConnection::OpenZQModelInApp(const char* path) {
  if (!path) return nullptr;
  // Names are compared without regard to case. The user is asked at the first match only, and any
  // answer but Yes gives up before a command is sent.
  for (sModel* m = gp_modelhead; m; m = m->next) {
    if (!m->filename || bstrcmpi(m->filename, path) != 0) continue;
    const std::string question = LoadMsgStr1(kStrFileAlreadyOpenDo, path);
    if (MessageBox(_hWndFrame, question.c_str(), "", MB_YESNO | MB_ICONQUESTION) != IDYES)
      return nullptr;
    break;
  }
  // The command carries no text of its own, so the path is passed in this global and released once
  // the command has returned. The opened model comes back as gp_cm.
  farzfree(gs_newdiagname);
  gs_newdiagname = Dup(path);
  const LRESULT handled = SendFrameCommand(kCmdObjectApiOpenNamedFile);
  gs_newdiagname = static_cast<char*>(farzfree(gs_newdiagname));
  return handled ? Opened(Wrap(gp_cm, true, false)) : nullptr;
}

ZQModel* ZQAPIConnection::OpenZQModelInAppViaDlg() {
  SendFrameCommand(kCmdOpenViaDialog);
  return gp_cm ? Opened(Wrap(gp_cm, true, true)) : nullptr;
}

ZQModel* ZQAPIConnection::OpenZQModelInAppViaQuillonDlg() {
  SendFrameCommand(kCmdOpenFromRepository);
  return gp_cm ? Opened(Wrap(gp_cm, false, false)) : nullptr;
}

ZQModel* ZQAPIConnection::OpenNewZQModelInApp(BYTE kind, const char* name) {
  if (kind > 2) return nullptr;
  // The command reads its arguments from globals, so the kind and the name are stored before it is
  // sent.
  g_extype = kind;
  farzfree(gs_newdiagname);
  gs_newdiagname = Dup(name);
  const LRESULT handled = SendFrameCommand(kCmdObjectApiCreateModel);
  gs_newdiagname = static_cast<char*>(farzfree(gs_newdiagname));
  return handled ? Opened(Wrap(gp_cm, false, false)) : nullptr;
}

// Lets the main program create a normal model with its window, then strips it: context page and
// texts, roles, root activity, ids, palette, fonts and string table. What remains is the model
// with its own id and the window, whose workspace and handle are kept for the first commit.
ZQModel* ZQAPIConnection::OpenNewEmptyZQModelInApp(BYTE kind, const char* name) {
  if (kind > 2) return nullptr;
  g_extype = kind;
  farzfree(gs_newdiagname);
  gs_newdiagname = Dup(name);
  gs_newdiagno = static_cast<char*>(farzfree(gs_newdiagno));
  const LRESULT handled = SendFrameCommand(kCmdObjectApiCreateModel);
  gs_newdiagname = static_cast<char*>(farzfree(gs_newdiagname));
  gs_newdiagno = static_cast<char*>(farzfree(gs_newdiagno));
  sModel* m = gp_cm;
  if (!handled || !m) return nullptr;

  // The context window's workspace waits for the first commit.
  ZQSavedWorkspace& saved = ZQGetSavedWorkspace();
  saved.ww = g_cww;
  // Stays -1 without a current workspace, and then the diagram and root activity steps below are
  // skipped.
  const int context = g_cww ? g_cww->dgrid : -1;
  saved.hwnd = (m->dgrs && context >= 0 && context < m->dgrslots) ? m->dgrs[context].hwnd : nullptr;
  int root = -1;
  if (m->dgrs && context >= 0 && context < m->dgrslots) {
    sDiagr& d = m->dgrs[context];
    // Remembered now because the activity is deleted only after its diagram and the role
    // dictionary have been dealt with.
    root = d.actid;
    if (d.page) {
      sPage* p = d.page;
      // No workspace keeps pointing into the page that goes: the window
      // waits for the commit's page, and a refused import never brings one
      // (the window may paint and take commands meanwhile).
      for (_sCww* ww : {saved.ww, d.ww, g_cww, gp_cww})
        if (ww && ww->page == p) ww->page = nullptr;
      // Lane data hangs from the net records, so it is released before the table that holds its
      // pointers. The note texts below follow the same order.
      for (int i = 0; p->nets && i < p->netslots; ++i) {
        if (p->nets[i].lane_udi) farzfree(p->nets[i].lane_udi);
      }
      // Text that NoteShowsModelText recognises is left alone, because the note does not own it.
      for (int i = 0; p->notes && i < p->noteslots; ++i)
        if (!NoteShowsModelText(p->notes[i].text)) farzfree(p->notes[i].text);
      farzfree(p->links);
      farzfree(p->hsegs);
      farzfree(p->vsegs);
      farzfree(p->notes);
      farzfree(p->nets);
      farzfree(p->dabs);
      farzfree(p->hrow);
      farzfree(p->vcol);
      farzfree(p->scenario);
      delete p->ruler;
      if (p->ntree) {
        farzfree(p->ntree->boxes);
        farzfree(p->ntree->rows);
        farzfree(p->ntree);
      }
      delete p->qnid;
      for (PtUCObjectId*& id : p->qnids) {
        delete id;
        id = nullptr;
      }
      farzfree(p);
      d.page = nullptr;
    }
    // The loop goes over the addresses of the fields, so each one is overwritten after its text is
    // freed, not just a copy of the pointer.
    for (char** text : {&d.cnumber, &d.pageno, &d.usedat, &d.title, &d.dgrno, &d.text})
      *text = static_cast<char*>(farzfree(*text));
    free_status(d.status);
    d.status = nullptr;
    d.ww = nullptr;
    d.inuse = 0;
    --m->ndgrs;
  }
  {
    CurrentModel current(m);
    delete m->role_dict;
    m->role_dict = new (std::nothrow) CRDRoleDictionary();
    // The new dictionary's association list has to be told which model it belongs to, as the old
    // list went with the old dictionary.
    if (m->role_dict) m->role_dict->GetAssociationList()->SetModel(m);
  }
  if (root >= 0) zq_del_activ(m, root);
  // The model's own id is moved out of reach while del_all_qnids runs, then put back, so the model
  // keeps its identity.
  PtUCObjectId* own = m->qnid3;
  m->qnid3 = nullptr;
  del_all_qnids(m);
  m->qnid3 = own;
  // The palette's handle, entries and ids go before the record that points to them, and npal is
  // reset last because it bounds the loop over the ids.
  if (m->pal) {
    if (m->pal->hpal) DeleteObject(m->pal->hpal);
    farzfree(m->pal->palPalEntry);
    for (int i = 0; m->pal->ids && i < m->npal; ++i) delete m->pal->ids[i];
    farzfree(m->pal->ids);
    delete m->pal->qnid;
    m->pal = static_cast<sColr*>(farzfree(m->pal));
    m->npal = 0;
  }
  // The GDI fonts are released while the table still holds their handles; after the table is freed
  // they could no longer be reached.
  for (int i = 0; m->fonts && i < m->fontslots; ++i)
    if (m->fonts[i].inuse && m->fonts[i].font) DeleteFontObject(m->fonts[i].font);
  m->fonts = static_cast<sTparms*>(farzfree(m->fonts));
  m->fontslots = 0;
  m->nfonts = 0;
  for (int i = 0; m->strtab && i < m->nstrtab; ++i) farzfree(m->strtab[i]);
  m->strtab = static_cast<char**>(farzfree(m->strtab));
  m->nstrtab = 0;
  const int loading = g_loadflg;
  g_loadflg = 1;
  ZQModel* result = Opened(Wrap(m, false, false));
  g_loadflg = loading;
  return result;
}

// Wraps the user's current model without passing through Opened, so closing the wrapper later
// leaves the model's window open.
ZQModel* ZQAPIConnection::OpenZQModelFromCurrentInApp() {
  return gp_cm ? Wrap(gp_cm, true, true) : nullptr;
}

ZQModel* ZQAPIConnection::OpenZQModelModelInApp(sModel* model) {
  // A model the user has open is only wrapped: its identity and file stay
  // as they are, and nobody is asked to save it.
  CurrentModel current(model);
  return Wrap(model, false, false);
}

// Records which models this connection opened; CloseInApp closes windows for those alone. A null
// wrapper passes through unrecorded.
ZQModel* ZQAPIConnection::Opened(ZQModel* zq) {
  if (zq && zq->GetXVModel()) m_opened.insert(zq->GetXVModel());
  return zq;
}

int ZQAPIConnection::SaveZQModelInAppViaDlg(ZQModel* zq) {
  sModel* m = zq ? zq->GetXVModel() : nullptr;
  if (!m) return 0;
  CurrentModel current(m);
  SendFrameCommand(kCmdSaveCurrent);
  // Success is judged by the model itself: if it is still marked as changed after the command, for
  // example because the user cancelled, the result is 0.
  return (m->mflags & kModelChanged) ? 0 : 1;
}

void ZQAPIConnection::CloseInApp(ZQModel* zq) {
  if (!zq) return;
  sModel* m = zq->GetXVModel();
  delete zq;
  if (!m) return;
  RecreateModelFonts(m);
  // The erase comes first in the test, so the model is forgotten even when it is current. Windows
  // are destroyed only for a model that this connection opened and that is not the current one.
  if (m_opened.erase(m) == 0 || m == gp_cm) return;
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    // Only top-level context diagrams that have a window match.
    if (d.inuse && d.kind == kDiagContext && d.sub == 0 && d.hwnd)
      SendMessage(_hWndMDIClient, kWmMdiDestroy, reinterpret_cast<WPARAM>(d.hwnd), 0);
  }
}

void ZQAPIConnection::CloseZQModelInApp(ZQModel* zq) { CloseInApp(zq); }

void ZQAPIConnection::CloseNewEmptyZQModelInApp(ZQModel* zq) { CloseInApp(zq); }

// The leading :: picks the free function of the same name; without it the method would call itself
// forever.
ZQModel* ZQAPIConnection::RefreshZQModel(ZQModel* zq) { return ::RefreshZQModel(zq); }

// ------------------------------------------------------ status texts

char* ZQAPIConnection::GetWorkingStatusString() const {
  return Registered() ? Registered()->GetWorking() : nullptr;
}
char* ZQAPIConnection::GetDraftStatusString() const {
  return Registered() ? Registered()->GetDraft() : nullptr;
}
char* ZQAPIConnection::GetRecommendedStatusString() const {
  return Registered() ? Registered()->GetRecommended() : nullptr;
}
char* ZQAPIConnection::GetPublicationStatusString() const {
  return Registered() ? Registered()->GetPublication() : nullptr;
}
char* ZQAPIConnection::GetUnknownStatusString() const {
  return Registered() ? Registered()->GetUnknown() : nullptr;
}
int ZQAPIConnection::GetWorkingStatusLength() const {
  return Registered() ? Registered()->GetWorkingLength() : 0;
}
int ZQAPIConnection::GetDraftStatusLength() const {
  return Registered() ? Registered()->GetDraftLength() : 0;
}
int ZQAPIConnection::GetRecommendedStatusLength() const {
  return Registered() ? Registered()->GetRecommendedLength() : 0;
}
int ZQAPIConnection::GetPublicationStatusLength() const {
  return Registered() ? Registered()->GetPublicationLength() : 0;
}
int ZQAPIConnection::GetUnknownStatusLength() const {
  return Registered() ? Registered()->GetUnknownLength() : 0;
}
char* ZQAPIConnection::GetStatusFromId(int id) const {
  return Registered() ? Registered()->GetStatusFromId(id) : nullptr;
}
int ZQAPIConnection::GetStatusEditCode(const char* status) const {
  return Registered() ? Registered()->GetStatusEditCode(status) : 0;
}
// The index is collected in an int and then stored in the caller's LONG. It is always written:
// with no status object registered, both the kind and the index are 0.
int ZQAPIConnection::ClassifyStatusPointer(const char* status, LONG& index) const {
  int at = 0;
  const int kind = Registered() ? static_cast<int>(Registered()->ClassifyStatus(status, at)) : 0;
  index = at;
  return kind;
}
// With no status object registered the text is returned unchanged, so the caller still has a
// usable status.
char* ZQAPIConnection::ResolveStatus(char* status) const {
  return Registered() ? Registered()->ResolveStatus(status) : status;
}
void ZQAPIConnection::FreeStatus(char* status) const {
  if (Registered()) Registered()->FreeStatus(status);
}
