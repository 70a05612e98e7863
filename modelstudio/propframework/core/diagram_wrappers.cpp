/*
 * Reads and writes a diagram's title-block data for a property sheet, directly on the model's
 * records. Getters copy into the caller's string; most setters replace a string held by the
 * diagram, its page, the parent activity or the model. Name, author and status can be inherited,
 * and a typed value equal to the inherited one is dropped so that the diagram keeps following it.
 * The setters here do not call UpdateDisplay, so refreshing the window is a separate step for the
 * caller.
 */
#include "modelstudio/propframework/core/diagram_wrappers.h"

#include "base/basicutil/status_strings.h"
#include "base/basicutil/string_functions.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/objects.h"

namespace pm::propframework {

void FillText(std::string& out, const char* text) {
  out.clear();
  if (text) out = text;
}

// Only for text whose ownership passes to the caller, such as the result of mk_dgr_name. A string
// still held by a record goes through FillText instead, or the record would keep a freed pointer.
void TakeHeapText(std::string& out, char* text) {
  FillText(out, text);
  farzfree(text);
}

// Subtracting the table start counts entries, not bytes: the entry at dgrs + 3 gives 3 when
// dgrslots is 4, but -1 when dgrslots is 3.
int DiagramIndexOf(const sModel* model, const sDiagr* diagram) {
  if (!model || !model->dgrs || !diagram) return -1;
  const auto index = diagram - model->dgrs;
  return index >= 0 && index < model->dgrslots ? static_cast<int>(index) : -1;
}

sDiagr* DiagramAt(sModel* model, int index) {
  return model && model->dgrs && index >= 0 && index < model->dgrslots ? &model->dgrs[index]
                                                                       : nullptr;
}

// An actid of -1 gives null here, which the wrapper's methods treat as having no parent activity.
sActiv* ActivityAt(sModel* model, int id) {
  return model && model->acts && id >= 0 && id < model->actslots ? &model->acts[id] : nullptr;
}

// Without a status object no shared name can be recognised, so any text counts as an own one, kind
// 2.
int StatusKindOf(const char* text) {
  if (!text) return 0;
  int id = 4;
  return g_pStatusObject ? static_cast<int>(g_pStatusObject->ClassifyStatus(text, id)) : 2;
}

// The id starts at 4, the index of an own text, and keeps that value when there is no status
// object to classify the text.
int StatusIndexOf(const char* text, int none) {
  if (!text) return none;
  int id = 4;
  if (g_pStatusObject) g_pStatusObject->ClassifyStatus(text, id);
  return id;
}

// A status field may point at a shared name, so it must be released here and not with a plain
// farzfree. Clearing the field keeps a second release from seeing the old pointer.
void ReleaseStatus(char*& status) {
  if (g_pStatusObject)
    g_pStatusObject->FreeStatus(status);
  else
    free_status(status);
  status = nullptr;
}

char* SharedStatus(int index) {
  return g_pStatusObject ? g_pStatusObject->GetStatusFromId(index) : nullptr;
}

void InvalidateWindow(HWND hwnd, bool updateNow) {
  if (hwnd) pm::shell::CurrentMainWindowHost().invalidateWindow(hwnd, updateNow);
}

}  // namespace pm::propframework

using pm::propframework::FillText;
using pm::propframework::TakeHeapText;

namespace {

// This one test makes the name editable, locks the author, and shows the node number exactly as
// stored.
bool IsFeoPage(const sDiagr& d) { return d.sub != 0 && (d.kind == 0 || d.kind == 1); }

}  // namespace

// The index must belong to the same entry as the diagram pointer: titles and repaints go by index,
// the other fields through the pointer.
XVDiagramBackgroundWrapper::XVDiagramBackgroundWrapper(XVBaseDiagramHitHandler* hitHandler,
                                                       sModel* model, sDiagr* diagram, int index,
                                                       int labelId)
    : XVBaseWrapper(model, hitHandler, std::string()),
      m_pDiagram(diagram),
      m_pPage(diagram ? diagram->page : nullptr),
      m_nDiagram(index) {
  SetNameLabel(labelId);
}

// The entry is looked up again by index, and an index outside the table leaves even the model
// unmarked. A diagram without a window still marks the model changed.
void XVDiagramBackgroundWrapper::UpdateDisplay() {
  sDiagr* d = pm::propframework::DiagramAt(m_pBaseModel, m_nDiagram);
  if (!d) return;
  dirty_mod(m_pBaseModel);
  if (d->hwnd) pm::drawing::invalid_modeldef(d->hwnd);
  nonfeo_win_title(m_pBaseModel, m_nDiagram);
  pm::propframework::InvalidateWindow(d->hwnd, false);
}

void XVDiagramBackgroundWrapper::GetName(std::string& name) {
  name.clear();
  if (m_pDiagram) TakeHeapText(name, mk_dgr_name(m_pDiagram));
}

// The title is stored first because the comparison reads it back from the diagram. Under an
// activity named Ship Order, typing SHIP ORDER stores that title and then clears it again. An
// empty name clears the title straight away.
BOOL XVDiagramBackgroundWrapper::SetName(std::string name) {
  if (!m_pBaseModel || !m_pDiagram || m_nDiagram < 0) return FALSE;
  pm::shell::set_diagram_title(m_nDiagram,
                               name.empty() ? nullptr : pm::procdata::DupText(name.c_str()));
  // A name equal to the parent activity's adds nothing: the diagram goes on
  // showing (and following) the activity's name.
  const sActiv* a = pm::propframework::ActivityAt(m_pBaseModel, m_pDiagram->actid);
  if (a && a->name && m_pDiagram->title && skipwhitecmpi(m_pDiagram->title, a->name) == 0)
    pm::shell::set_diagram_title(m_nDiagram, nullptr);
  return TRUE;
}

// SetName does not repeat this test, so callers ask here before offering the edit.
BOOL XVDiagramBackgroundWrapper::IsNameEditable() {
  if (!m_pDiagram) return FALSE;
  const sDiagr& d = *m_pDiagram;
  return IsFeoPage(d) || (d.kind == 0 && d.meth == kMethIdef3 && d.actid < 0) ||
         (d.kind == kDiagNodeTree && d.meth == kMethOrgChart);
}

// A context diagram without a model author still tries its activity before ending up empty.
void XVDiagramBackgroundWrapper::GetAuthor(std::string& text) {
  text.clear();
  if (!m_pBaseModel || !m_pDiagram) return;
  if (m_pDiagram->kind == kDiagContext && m_pBaseModel->author) {
    text = m_pBaseModel->author;
    return;
  }
  const sActiv* a = pm::propframework::ActivityAt(m_pBaseModel, m_pDiagram->actid);
  FillText(text, a && a->author ? a->author : m_pBaseModel->author);
}

// Writes to the model for a context diagram, otherwise to the parent activity. If the model's
// author is Planning and Planning is typed over an activity's Sales, the activity first takes the
// text and then loses it, so GetAuthor reads the model's again.
BOOL XVDiagramBackgroundWrapper::SetAuthor(std::string text) {
  sModel* m = m_pBaseModel;
  if (!m || !m_pDiagram) return FALSE;
  if (m_pDiagram->kind == kDiagContext) {
    if (!m->author || bstrcmp(m->author, text.c_str()) != 0) {
      SetStringMember(&m->author, text);
      dirty_cdgr();
    }
    return TRUE;
  }
  sActiv* a = pm::propframework::ActivityAt(m, m_pDiagram->actid);
  // With no sub value or no parent activity there is no record to hold an author; the text is
  // dropped and the call still succeeds.
  if (!m_pDiagram->sub || !a) return TRUE;
  if (bstrcmp(a->author, text.c_str()) != 0) {
    SetStringMember(&a->author, text);
    dirty_cdgr();
  }
  // The model's author is not kept on the activity, which then follows it.
  if (a->author && bstrcmp(a->author, m->author) == 0)
    a->author = static_cast<char*>(farzfree(a->author));
  // Initials come from the model's author, not from the text just typed, and existing ones are
  // left alone.
  if (m->author && (!m->initials || !*m->initials)) {
    farzfree(m->initials);
    m->initials = extract_first_chars(m->author);
  }
  return TRUE;
}

BOOL XVDiagramBackgroundWrapper::IsAuthorEditable() {
  if (!m_pDiagram) return TRUE;
  if (IsFeoPage(*m_pDiagram)) return FALSE;
  if (m_pDiagram->kind == kDiagNodeTree) return m_pDiagram->meth != kMethOrgChart;
  return TRUE;
}

// Kind, index and text all start from this one string, so the three status getters agree with each
// other.
const char* XVDiagramBackgroundWrapper::EffectiveStatus() const {
  return m_pBaseModel ? get_box_status(m_pBaseModel, m_pDiagram) : nullptr;
}

int XVDiagramBackgroundWrapper::GetStatusKind() {
  return pm::propframework::StatusKindOf(EffectiveStatus());
}

int XVDiagramBackgroundWrapper::GetStatusIndex() {
  return pm::propframework::StatusIndexOf(EffectiveStatus(), 0);
}

void XVDiagramBackgroundWrapper::GetStatusText(std::string& text) {
  FillText(text, EffectiveStatus());
}

// Mode 1 picks a shared name by index, mode 2 takes typed text, and any other mode is refused
// before the old status is touched. In mode 2 the old status goes first, so returning early on the
// model's default leaves the field null, which means inherited. The text is a copy and survives
// that release.
BOOL XVDiagramBackgroundWrapper::SetStatus(int mode, int index, std::string text) {
  if (!m_pBaseModel || !m_pDiagram) return FALSE;
  if (mode == 1) {
    char* shared = pm::propframework::SharedStatus(index);
    pm::propframework::ReleaseStatus(m_pDiagram->status);
    m_pDiagram->status = shared;
    return TRUE;
  }
  if (mode != 2) return FALSE;
  pm::propframework::ReleaseStatus(m_pDiagram->status);
  // The model's default typed again: the diagram inherits its status.
  if (bstrcmp(text.c_str(), m_pBaseModel->status) == 0) return TRUE;
  m_pDiagram->status = pm::procdata::DupText(text.c_str());
  return m_pDiagram->status ? TRUE : FALSE;
}

// Generates a getter and setter pair per field: the getter gives empty text without a diagram, the
// setter returns FALSE.
#define PM_DIAGRAM_TEXT(Get, Set, field)                                                      \
  void XVDiagramBackgroundWrapper::Get(std::string& text) {                                   \
    FillText(text, m_pDiagram ? m_pDiagram->field : nullptr);                                 \
  }                                                                                           \
  BOOL XVDiagramBackgroundWrapper::Set(std::string text) {                                    \
    return m_pDiagram ? static_cast<BOOL>(SetStringMember(&m_pDiagram->field, text)) : FALSE; \
  }
PM_DIAGRAM_TEXT(GetCNumber, SetCNumber, cnumber)
PM_DIAGRAM_TEXT(GetUsedAt, SetUsedAt, usedat)
PM_DIAGRAM_TEXT(GetPageNumber, SetPageNumber, pageno)
PM_DIAGRAM_TEXT(GetDiagramText, SetDiagramText, text)
#undef PM_DIAGRAM_TEXT

void XVDiagramBackgroundWrapper::GetNodeNumber(std::string& text) {
  text.clear();
  sModel* m = m_pBaseModel;
  if (!m_pDiagram) return;
  const sDiagr& d = *m_pDiagram;
  if (IsFeoPage(d)) {
    FillText(text, d.dgrno);
    return;
  }
  // The number is computed from the diagram's table position, so an entry outside the table leaves
  // the text empty.
  if (d.meth == kMethIdef3 || d.meth == kMethSwimLane) {
    const int index = pm::propframework::DiagramIndexOf(m, m_pDiagram);
    if (index >= 0) TakeHeapText(text, mk_idef3_diagrno(m, index));
    return;
  }
  if (m && d.dgrno)
    TakeHeapText(text,
                 mk_actno(0, d.kind, m->diaprefixflg, m->dianumconv + 1, 1, m->actprefix, d.dgrno));
}

// Writes the stored number for every kind of diagram, though GetNodeNumber returns it unchanged
// only for those that pass IsFeoPage.
BOOL XVDiagramBackgroundWrapper::SetNodeNumber(std::string text) {
  return m_pDiagram ? static_cast<BOOL>(SetStringMember(&m_pDiagram->dgrno, text)) : FALSE;
}

BOOL XVDiagramBackgroundWrapper::IsNodeNumberShown() {
  return m_pDiagram && IsFeoPage(*m_pDiagram) ? TRUE : FALSE;
}

void XVDiagramBackgroundWrapper::GetScenario(std::string& text) {
  FillText(text, m_pPage ? m_pPage->scenario : nullptr);
}

BOOL XVDiagramBackgroundWrapper::SetScenario(std::string text) {
  return m_pPage ? static_cast<BOOL>(SetStringMember(&m_pPage->scenario, text)) : FALSE;
}

BOOL XVDiagramBackgroundWrapper::IsScenario() {
  return m_pDiagram && (m_pDiagram->meth == kMethIdef3 || m_pDiagram->meth == kMethSwimLane)
             ? TRUE
             : FALSE;
}

void XVDiagramBackgroundWrapper::GetCreationDate(std::string& text) {
  text.clear();
  if (m_pDiagram) pm::shell::FormatDate(m_pDiagram->created, text);
}

// Unlike the text setters, this reports success when there is no diagram.
BOOL XVDiagramBackgroundWrapper::SetCreationDate(std::string text) {
  return m_pDiagram ? pm::shell::StoreDateText(m_pDiagram->created, text.c_str()) : TRUE;
}

void XVDiagramBackgroundWrapper::GetRevisionDate(std::string& text) {
  text.clear();
  if (m_pDiagram) pm::shell::FormatDate(m_pDiagram->userrevised, text);
}

BOOL XVDiagramBackgroundWrapper::SetRevisionDate(std::string text) {
  return m_pDiagram ? pm::shell::StoreDateText(m_pDiagram->userrevised, text.c_str()) : TRUE;
}

void XVDiagramBackgroundWrapper::GetSystemDate(std::string& text) {
  text.clear();
  if (m_pDiagram) pm::shell::FormatDate(m_pDiagram->revised, text);
}

// Replaces the whole byte, so higher bits set through SetDiagramDrawStyle are cleared: style 7 is
// stored as 3 here, while SetDiagramDrawStyle keeps 7 and GetModelDrawStyle then reads 3.
BOOL XVDiagramBackgroundWrapper::SetModelDrawStyle(BYTE style) {
  if (!m_pPage) return FALSE;
  m_pPage->pgflags = static_cast<BYTE>(style & 3);
  return TRUE;
}

BYTE XVDiagramBackgroundWrapper::GetModelDrawStyle() {
  return m_pPage ? static_cast<BYTE>(m_pPage->pgflags & 3) : 0;
}

BOOL XVDiagramBackgroundWrapper::SetDiagramDrawStyle(BYTE style) {
  if (!m_pPage) return FALSE;
  m_pPage->pgflags = style;
  return TRUE;
}

BYTE XVDiagramBackgroundWrapper::GetDiagramDrawStyle() { return m_pPage ? m_pPage->pgflags : 0; }
