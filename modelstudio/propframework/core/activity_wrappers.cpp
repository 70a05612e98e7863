/*
 * Reads and writes one activity for property pages and dictionaries. The base wrapper holds a
 * model and an activity index, looks the record up again on each access, and falls back to the
 * model for an author or status the activity lacks. The DT wrappers create, attach and delete
 * records in the model's table, while the PS wrapper adds a box on a diagram page, with its font,
 * colours, shape and bitmap. Box setters change stored data; repainting the edited box and marking
 * the model changed are left to UpdateDisplay.
 */
#include "modelstudio/propframework/core/activity_wrappers.h"

#include "base/basicutil/status_strings.h"
#include "base/basicutil/string_functions.h"
#include "modelstudio/diagramkinds/core/diagram_kinds_calls.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/propframework/core/activity_wrapper_calls.h"
#include "modelstudio/propframework/core/diagram_wrapper_calls.h"
#include "modelstudio/propframework/core/xvcolor.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/dictionary_purge.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/core/status_texts.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::propframework {

namespace {
constexpr UINT kNameLabel = 13077;  // "Name:"
// In a box's colour byte this value means "use the activity record's colour"; as a result it means
// that no colour is set.
constexpr BYTE kNoColor = 255;
}  // namespace

// Frees through the host that is current at this moment, so the host that made the iterator has to
// stay installed as long as the wrapper lives.
OwnedActivityUdpIter::~OwnedActivityUdpIter() {
  if (m_pIter) CurrentWrapperUdpHost().freeUdpIter(m_pIter);
}

// Makes the iterator on the first call and re-targets the same one later. If the host answered
// null, the next call asks it again.
void OwnedActivityUdpIter::Target(const XVModel& model, int activity) {
  WrapperUdpHost& udps = CurrentWrapperUdpHost();
  if (!m_pIter)
    m_pIter = udps.makeActivityUdpIter(model, activity);
  else
    udps.retargetActivityUdpIter(m_pIter, activity);
}

// Kinds 1 to 3 form one group and 7 to 11 another; other kinds match only themselves. So 1 and 3
// share a font, 3 and 7 do not.
bool FontKindsCompatible(int a, int b) {
  return a == b || (a >= 1 && a <= 3 && b >= 1 && b <= 3) ||
         (a >= 7 && a <= 11 && b >= 7 && b <= 11);
}

// Narrower than the font rule: 7 and 8 share fonts but not colours.
bool ColorKindsCompatible(int a, int b) { return a == b || (a >= 1 && a <= 3 && b >= 1 && b <= 3); }

}  // namespace pm::propframework

namespace {

using pm::propframework::ColorKindsCompatible;
using pm::propframework::FontKindsCompatible;

// Checks the range but not the inuse flag; callers that must skip free slots test it themselves.
sActiv* RecordOf(sModel* m, int id) {
  return m && m->acts && id >= 0 && id < m->actslots ? &m->acts[id] : nullptr;
}

// Null becomes an empty string. The output is cleared before the text is read, so the text must
// not point into it.
void Fill(std::string& out, const char* text) {
  out.clear();
  if (text) out = text;
}

// Returns a reference, so one mapping serves reading and writing. A role other than 0 or 1 means
// the title colour.
BYTE& BoxColor(sDab& box, int role) {
  return role == 0 ? box.txtclr : role == 1 ? box.bkclr : box.titleclr;
}

bool IsDataBoxKind(int kind) { return kind >= 4 && kind <= 6; }

}  // namespace

// ---- XVBaseActivityWrapper ---------------------------------------------------

XVBaseActivityWrapper::XVBaseActivityWrapper(sModel* model, XVBaseDiagramHitHandler* hitHandler,
                                             int labelId)
    : XVBaseWrapper(model, hitHandler, std::string()), m_model(model) {
  SetNameLabel(labelId);
  // Asks for an iterator before an activity is attached, hence -1. GetUdpIter makes none itself;
  // it only re-targets what exists.
  m_udpIter.Target(m_model, -1);
}

XVBaseActivityWrapper::~XVBaseActivityWrapper() = default;

sActiv* XVBaseActivityWrapper::GetActivityRecord() const {
  return RecordOf(m_pBaseModel, m_nActivityId);
}

// Takes the index unchecked; the dictionary wrappers come here through AttachIfValid.
void XVBaseActivityWrapper::Attach(int id) {
  m_nActivityId = id;
  m_udpIter.Target(m_model, id);
}

// A record without a name gives a substitute text built with its index, while a missing record
// gives an empty string.
void XVBaseActivityWrapper::GetName(std::string& name) {
  name.clear();
  const sActiv* a = GetActivityRecord();
  if (!a) return;
  if (a->name && *a->name)
    name = a->name;
  else
    name = LoadMsgStr1d(pm::uiresources::kStrUntitledObject, m_nActivityId);
}

void XVBaseActivityWrapper::GetDefinition(std::string& text) {
  const sActiv* a = GetActivityRecord();
  Fill(text, a ? a->defn : nullptr);
}

BOOL XVBaseActivityWrapper::SetDefinition(std::string text) {
  sActiv* a = GetActivityRecord();
  return a ? SetStringMember(&a->defn, text) : FALSE;
}

// The notes block is made on the first write, not on a read, so looking at an activity allocates
// nothing. Null means no record, no notes yet, or a failed allocation.
sNotes* XVBaseActivityWrapper::Notes(bool make) {
  sActiv* a = GetActivityRecord();
  if (!a) return nullptr;
  if (!a->notes && make) a->notes = new_notes();
  return a->notes;
}

// The member pointer picks the text, so the five note properties share this one reader and the
// writer below.
void XVBaseActivityWrapper::GetNoteText(char* sNotes::*field, std::string& text) {
  const sNotes* n = Notes(false);
  Fill(text, n ? n->*field : nullptr);
}

BOOL XVBaseActivityWrapper::SetNoteText(char* sNotes::*field, const std::string& text) {
  sNotes* n = Notes(true);
  return n ? SetStringMember(&(n->*field), text) : FALSE;
}

void XVBaseActivityWrapper::GetNote(std::string& text) { GetNoteText(&sNotes::note, text); }
BOOL XVBaseActivityWrapper::SetNote(std::string text) { return SetNoteText(&sNotes::note, text); }
void XVBaseActivityWrapper::GetFacts(std::string& text) { GetNoteText(&sNotes::facts, text); }
BOOL XVBaseActivityWrapper::SetFacts(std::string text) { return SetNoteText(&sNotes::facts, text); }
void XVBaseActivityWrapper::GetObjects(std::string& text) { GetNoteText(&sNotes::objects, text); }
BOOL XVBaseActivityWrapper::SetObjects(std::string text) {
  return SetNoteText(&sNotes::objects, text);
}
void XVBaseActivityWrapper::GetConstraints(std::string& text) {
  GetNoteText(&sNotes::constraints, text);
}
BOOL XVBaseActivityWrapper::SetConstraints(std::string text) {
  return SetNoteText(&sNotes::constraints, text);
}
void XVBaseActivityWrapper::GetDescription(std::string& text) { GetNoteText(&sNotes::descr, text); }
BOOL XVBaseActivityWrapper::SetDescription(std::string text) {
  return SetNoteText(&sNotes::descr, text);
}

void XVBaseActivityWrapper::GetSource(std::string& text) {
  // Without a record the output keeps what it held.
  const sActiv* a = GetActivityRecord();
  if (a) Fill(text, a->source);
}

BOOL XVBaseActivityWrapper::SetSource(std::string text) {
  sActiv* a = GetActivityRecord();
  return a ? SetStringMember(&a->source, text) : FALSE;
}

void XVBaseActivityWrapper::GetAuthor(std::string& text) {
  const sActiv* a = GetActivityRecord();
  text.clear();
  if (!a) return;
  // An activity without an author of its own shows the model's.
  Fill(text, a->author ? a->author : m_pBaseModel->author);
}

BOOL XVBaseActivityWrapper::SetAuthor(std::string text) {
  sActiv* a = GetActivityRecord();
  if (!m_pBaseModel || !a) return FALSE;
  BOOL result = TRUE;
  // The diagram found for this activity is marked changed only when the text differs, so storing
  // the same author again leaves it alone.
  if (bstrcmp(a->author, text.c_str()) != 0) {
    result = SetStringMember(&a->author, text);
    const int decomposition = tc_get_dgr_of_actid(m_pBaseModel, m_nActivityId);
    if (decomposition >= 0) dirty_dgr(m_pBaseModel, decomposition);
  }
  // An author equal to the model's is not kept, so that the activity follows
  // later changes of the model's author.
  if (a->author && bstrcmp(a->author, m_pBaseModel->author) == 0)
    a->author = static_cast<char*>(farzfree(a->author));
  return result;
}

const char* XVBaseActivityWrapper::EffectiveStatus() const {
  const sActiv* a = GetActivityRecord();
  if (!m_pBaseModel) return a ? a->status : nullptr;
  // Its own, else the model's, else WORKING: as the grid, the reports and
  // the exports show it.
  return get_shown_status_str(m_pBaseModel, a ? a->status : nullptr);
}

// Gives 0 without a status text and 2 when no status object is there to classify it.
// GetStatusIndex runs the same classification but returns the id instead of the kind.
int XVBaseActivityWrapper::GetStatusKind() {
  const char* text = EffectiveStatus();
  if (!text) return 0;
  int id = 4;
  return g_pStatusObject ? static_cast<int>(g_pStatusObject->ClassifyStatus(text, id)) : 2;
}

int XVBaseActivityWrapper::GetStatusIndex() {
  const char* text = EffectiveStatus();
  if (!text) return -1;
  // The starting value is also the answer when there is no status object.
  int id = 4;
  if (g_pStatusObject) g_pStatusObject->ClassifyStatus(text, id);
  return id;
}

void XVBaseActivityWrapper::GetStatusText(std::string& text) { Fill(text, EffectiveStatus()); }

// Mode 1 picks a shared status by index, mode 2 stores a text of its own; another mode is refused
// before the old status is touched.
BOOL XVBaseActivityWrapper::SetStatus(int mode, int index, std::string text) {
  sActiv* a = GetActivityRecord();
  if (!m_pBaseModel || !a || (mode != 1 && mode != 2)) return FALSE;
  // Shared texts stay; a custom one is freed.
  if (g_pStatusObject)
    g_pStatusObject->FreeStatus(a->status);
  else
    qn_free_status(a->status);
  // Cleared straight after the release, because the returns below may leave the activity without a
  // status of its own.
  a->status = nullptr;
  // The status the activity shows without one of its own is not kept, so
  // that it goes on following its model's.
  const char* byDefault = get_shown_status_str(m_pBaseModel, nullptr);
  if (mode == 1) {
    // An index without a shared text, or one that gives the default, still succeeds and leaves the
    // activity following its model. The comparison is by pointer, as both are shared texts.
    char* shared = g_pStatusObject ? g_pStatusObject->GetStatusFromId(index) : nullptr;
    if (shared && shared != byDefault) a->status = shared;
    return TRUE;
  }
  if (text.empty() || bstrcmp(text.c_str(), byDefault) == 0) return TRUE;
  // The record gets its own copy, since the argument goes away with this call. The next SetStatus
  // releases it.
  a->status = pm::procdata::DupText(text.c_str());
  return a->status ? TRUE : FALSE;
}

// Callers share one iterator: a later call or Attach re-targets the object handed out earlier. The
// wrapper keeps ownership.
XVBaseObjectUdpIter* XVBaseActivityWrapper::GetUdpIter() {
  if (m_nActivityId >= 0 && m_udpIter.Get()) m_udpIter.Target(m_model, m_nActivityId);
  return m_udpIter.Get();
}

void XVBaseActivityWrapper::GetRoleList(std::vector<int>& roles) {
  roles.clear();
  const sActiv* a = GetActivityRecord();
  if (!a || !a->extra) return;
  for (int i = 0; i < a->nextra; ++i) roles.push_back(static_cast<int>(a->extra[i]));
}

// Replaces the whole list instead of merging: the old entries are removed before the new ones are
// added. An empty list over an empty one is a success with nothing to do.
BOOL XVBaseActivityWrapper::SetRoleList(std::vector<int> roles) {
  sActiv* a = GetActivityRecord();
  if (!m_pBaseModel || m_nActivityId < 0 || !a) return FALSE;
  if (a->nextra <= 0 && roles.empty()) return TRUE;
  // Clearing the list needs no removal entry by entry; the array is released in one step.
  if (a->nextra > 0 && roles.empty()) {
    a->extra = static_cast<DWORD*>(farzfree(a->extra));
    a->nextra = 0;
    return TRUE;
  }
  // From the last to the first, so that no entry moves before it goes.
  while (a->nextra > 0 && a->extra) {
    const int before = a->nextra;
    pm::diagramkinds::DelActRrgassoc(m_pBaseModel, m_nActivityId, a->extra[a->nextra - 1]);
    // Without this stop, a removal that leaves the count unchanged would repeat for ever.
    if (a->nextra >= before) break;  // the list refused to shrink
  }
  for (const int role : roles)
    if (role >= 0) pm::diagramkinds::AddActRrgassoc(m_pBaseModel, m_nActivityId, role);
  return TRUE;
}

// ---- BaseActivityDTWrapper ---------------------------------------------------

BaseActivityDTWrapper::BaseActivityDTWrapper(sModel* model)
    : XVBaseActivityWrapper(model, nullptr, pm::propframework::kNameLabel) {}

BOOL BaseActivityDTWrapper::ValidateName(std::string, pm::propframework::PropertySheet*) {
  return FALSE;
}

int BaseActivityDTWrapper::CompareNames(const char* a, const char* b) {
  return skipwhitecmpi(a, b);
}

BOOL BaseActivityDTWrapper::SetName(std::string name) {
  sActiv* a = GetActivityRecord();
  if (!a) return FALSE;
  // The explorer tree is told only after the name is stored, so a failed store leaves the tree
  // with the old one.
  const BOOL stored = SetStringMember(&a->name, name);
  if (stored)
    pm::shell::CurrentExplorerTreeHost().addToMethodTree(a->boxtype, name.c_str(), m_nActivityId);
  return stored;
}

BOOL BaseActivityDTWrapper::CanDelete() {
  if (!m_pBaseModel || !GetActivityRecord() || m_nActivityId < 0) return FALSE;
  return actid_in_use(m_pBaseModel, m_nActivityId, 2) == 0 ? TRUE : FALSE;
}

// Puts no question to the user: it reports a refusal. With report off, or without a record, the
// refusal is silent.
BOOL BaseActivityDTWrapper::ConfirmDelete(BOOL report) {
  if (CanDelete()) return TRUE;
  if (report && GetActivityRecord())
    AfxMessageBox(LoadMsgStr(pm::uiresources::kStrActivityNameAlreadyUse),
                  MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

// Does not ask whether the activity is in use; call ConfirmDelete or CanDelete first.
BOOL BaseActivityDTWrapper::DeleteObject() {
  const sActiv* a = GetActivityRecord();
  if (!m_pBaseModel || !a || m_nActivityId < 0) return FALSE;
  // The tree entry goes first, because its removal needs the box type from the record that the
  // next call deletes.
  pm::shell::CurrentExplorerTreeHost().removeFromMethodTree(a->boxtype, m_nActivityId);
  pm::shell::AppDelActiv(m_pBaseModel, m_nActivityId);
  return TRUE;
}

int BaseActivityDTWrapper::GetObjectCount() { return m_pBaseModel ? m_pBaseModel->nacts : 0; }

// A negative box kind accepts each kind. On failure the wrapper stays on the activity it had.
BOOL BaseActivityDTWrapper::AttachIfValid(int id, int boxKind) {
  const sActiv* a = RecordOf(m_pBaseModel, id);
  if (!a || !a->inuse || (boxKind >= 0 && a->boxtype != boxKind)) return FALSE;
  Attach(id);
  return TRUE;
}

// Hands back an index, or -1 on failure, and does not attach the wrapper to the new record.
int BaseActivityDTWrapper::NewRecord(BYTE boxKind, BYTE typeByte) {
  if (!m_pBaseModel) return -1;
  const int id = new_activ(m_pBaseModel);
  if (id < 0) return -1;
  m_pBaseModel->acts[id].boxtype = boxKind;
  m_pBaseModel->acts[id].kind = typeByte;
  return id;
}

ActivityDTWrapper::ActivityDTWrapper(sModel* model) : BaseActivityDTWrapper(model) {}

BOOL ActivityDTWrapper::CreateObject() {
  const int id = NewRecord(0, 0);
  // Attaching goes through the usual check, so the new record must already be marked in use.
  return id < 0 ? FALSE : SetObjectId(id);
}

BOOL ActivityDTWrapper::SetObjectId(int id) { return AttachIfValid(id, -1); }

// ---- BaseActivityPSWrapper ---------------------------------------------------

BaseActivityPSWrapper::BaseActivityPSWrapper(XVBaseDiagramHitHandler* owner, int labelId, int box,
                                             sModel* model, sDiagr* diagram)
    : XVBaseActivityWrapper(model, owner, labelId), m_nBox(box), m_pDiagram(diagram) {}

BaseActivityPSWrapper::~BaseActivityPSWrapper() = default;

// Looked up by index at each call; null when the page, its box table or the index does not fit.
// The box's inuse flag is not tested.
sDab* BaseActivityPSWrapper::GetBox() const {
  sPage* p = GetPage();
  return p && p->dabs && m_nBox >= 0 && m_nBox < p->dabslots ? &p->dabs[m_nBox] : nullptr;
}

int BaseActivityPSWrapper::DiagramIndex() const {
  const sModel* m = m_pBaseModel;
  if (!m || !m->dgrs || !m_pDiagram) return -1;
  // The index is the pointer's distance from the start of the table: a pointer to dgrs[3] gives 3.
  // A diagram outside the table gives -1.
  const auto index = m_pDiagram - m->dgrs;
  return index >= 0 && index < m->dgrslots ? static_cast<int>(index) : -1;
}

// Looks for the name on other boxes of the page, ignoring case and spacing. It applies to box
// types 0 to 3, and the wrapper's own box is skipped so that keeping a name is no conflict.
BOOL BaseActivityPSWrapper::IsNameUsedOnPage(std::string name) {
  const sPage* p = GetPage();
  if (!m_pBaseModel || !p || !p->dabs || GetBoxKind() > 3) return FALSE;
  for (int b = 0; b < p->dabslots; ++b) {
    if (b == m_nBox || !p->dabs[b].inuse) continue;
    const sActiv* a = RecordOf(m_pBaseModel, p->dabs[b].actid);
    if (a && a->inuse && a->boxtype <= 3 && skipwhitecmpi(a->name, name.c_str()) == 0) return TRUE;
  }
  return FALSE;
}

// The first match in table order wins. Without one, id keeps the value the caller gave it.
BOOL BaseActivityPSWrapper::FindActivityByName(std::string name, int& id) {
  const sModel* m = m_pBaseModel;
  if (name.empty() || !m || !m->acts) return FALSE;
  for (int i = 0; i < m->actslots; ++i) {
    if (m->acts[i].kind == 0 && skipwhitecmpi(m->acts[i].name, name.c_str()) == 0) {
      id = i;
      return TRUE;
    }
  }
  return FALSE;
}

// Asks the activity the box shows, not the attached one. A missing box or record counts as type 0.
int BaseActivityPSWrapper::GetBoxKind() {
  const sDab* box = GetBox();
  const sActiv* a = box ? RecordOf(m_pBaseModel, box->actid) : nullptr;
  return a ? a->boxtype : 0;
}

BOOL BaseActivityPSWrapper::IsBoxActivityName(std::string name) {
  const sDab* box = GetBox();
  const sActiv* a = box ? RecordOf(m_pBaseModel, box->actid) : nullptr;
  return a ? IsSameText(name, a->name) : FALSE;
}

// Without a diagram the answer is TRUE as well.
BOOL BaseActivityPSWrapper::IsFEOPage() {
  return !m_pDiagram || m_pDiagram->sub != 0 ? TRUE : FALSE;
}

// Three outcomes. A new spelling of the same name is just stored; the name of another activity
// moves the box to that activity; an unknown name renames this record. If the box shows 5, named
// "Cut", and "Paint" belongs to 7, entering "Paint" makes the box show 7 and leaves 5 its name.
BOOL BaseActivityPSWrapper::SetName(std::string name) {
  sActiv* a = GetActivityRecord();
  if (!a) return FALSE;
  // Same activity, new case or spacing.
  if (skipwhitecmpi(a->name, name.c_str()) == 0) SetStringMember(&a->name, name);
  // Ends here when the box's activity already carries the name, which includes a respelling stored
  // just above.
  if (IsBoxActivityName(name)) return TRUE;
  sDab* box = GetBox();
  const BOOL keepRefs = m_pDiagram ? static_cast<BOOL>(m_pDiagram->sub) : FALSE;
  int found = -1;
  if (FindActivityByName(name, found)) {
    sActiv& other = m_pBaseModel->acts[found];
    // The activity found may differ in case or spacing, so it takes the spelling just entered.
    if (!IsSameText(name, other.name)) SetStringMember(&other.name, name);
    if (box) m_model.ChangeBoxActivity(m_pDiagram, box->actid, found, keepRefs, m_nBox);
    return TRUE;
  }
  m_model.RenameActivityRecord(m_pDiagram, m_nActivityId, name.c_str());
  // Fetched again rather than reusing the pointer from before the rename, which was handed the
  // diagram.
  box = GetBox();
  if (box) m_model.ChangeBoxActivity(m_pDiagram, box->actid, m_nActivityId, keepRefs, m_nBox);
  return TRUE;
}

// Does nothing without a window. Refitting happens only in text layout mode 2, and the arrows on
// the four sides are spread after the fit, when the box has its new size. The model must not be
// null.
void BaseActivityPSWrapper::RefreshBox(int box, bool refit) {
  const HWND hwnd = m_pDiagram ? m_pDiagram->hwnd : nullptr;
  if (!hwnd) return;
  pm::shell::BoxDisplayHost& boxes = pm::shell::CurrentBoxDisplayHost();
  boxes.invalidDab(m_pBaseModel, hwnd, box);
  if (!refit || m_pBaseModel->acttextinbox != 2) return;
  boxes.fitDabToText(hwnd, box);
  pm::shell::ArrowEditingHost& arrows = pm::shell::CurrentArrowEditingHost();
  for (int side = 3; side <= 6; ++side) arrows.spreadDabSide(hwnd, box, side);
}

void BaseActivityPSWrapper::UpdateDisplay() {
  if (!m_pDiagram) return;
  const HWND hwnd = m_pDiagram->hwnd;
  if (m_pBaseModel && m_nBox >= 0 && hwnd) {
    pm::shell::BoxDisplayHost& boxes = pm::shell::CurrentBoxDisplayHost();
    // Comes before the fit, while the box still has its old extent.
    boxes.invalidDab(m_pBaseModel, hwnd, m_nBox);
    const bool layout = m_pBaseModel->acttextinbox == 2;
    // A requested fit happens once, as the flag is cleared here; in text layout mode 2 the box is
    // refitted at each update.
    if (m_bFitToText == 1 || layout) {
      boxes.fitDabToText(hwnd, m_nBox);
      m_bFitToText = 0;
    }
    if (layout) {
      pm::shell::ArrowEditingHost& arrows = pm::shell::CurrentArrowEditingHost();
      for (int side = 3; side <= 6; ++side) arrows.spreadDabSide(hwnd, m_nBox, side);
    }
    // The footer shows the context activity's texts.
    if (m_pDiagram->kind == kDiagContext) pm::propframework::InvalidFrameFooter(hwnd);
  }
  if (!m_pBaseModel) return;
  // The model is marked changed even when the diagram has no window to repaint.
  dirty_mod(m_pBaseModel);
  if (hwnd) pm::drawing::invalid_modeldef(hwnd);
  if (hwnd) pm::shell::CurrentMainWindowHost().invalidateWindow(hwnd, false);
}

// --- fonts ---

void BaseActivityPSWrapper::GetFont(XVFontValue& font) {
  if (const sDab* box = GetBox()) font.LoadFromModel(m_model, box->fnt);
}

BOOL BaseActivityPSWrapper::SetFont(XVFontValue font) {
  sDab* box = GetBox();
  if (!m_pBaseModel || !box) return FALSE;
  // The flag set by SetChangeAllOccurrences goes along here, so it has to be set before this call.
  // A negative index leaves the box's font as it was.
  const int index = m_model.SetFont(font, box->fnt, m_bChangeAllFont);
  if (index < 0) return FALSE;
  // The box is looked up again after the model call, before it is written to.
  box = GetBox();
  box->fnt = index;
  return TRUE;
}

BOOL BaseActivityPSWrapper::SetChangeAllOccurrences(BOOL flag) {
  m_bChangeAllFont = flag;
  return TRUE;
}

// Spreads the font stored in this wrapper's box, so SetFont must run first for a new choice to
// reach the others.
BOOL BaseActivityPSWrapper::ApplyFontToDiagram() {
  const sActiv* own = GetActivityRecord();
  sPage* p = GetPage();
  if (!m_pBaseModel || !own || !p || !m_pDiagram->hwnd) return FALSE;
  XVFontValue font;
  GetFont(font);
  const int index = font.GetFontIndex();
  if (index < 0) return FALSE;
  // The test for a box table sits in the loop condition, so a page without one still gets its
  // box_fnt below.
  for (int b = 0; p->dabs && b < p->dabslots; ++b) {
    sDab& box = p->dabs[b];
    const sActiv* a = box.inuse ? RecordOf(m_pBaseModel, box.actid) : nullptr;
    if (!a || !a->inuse || !FontKindsCompatible(a->boxtype, own->boxtype)) continue;
    box.fnt = index;
    RefreshBox(b, true);
  }
  // The page's own box font follows too; ApplyFontToModel leaves that field alone.
  p->box_fnt = index;
  return TRUE;
}

BOOL BaseActivityPSWrapper::ApplyFontToModel(BOOL flag) {
  // An unset flag means there is nothing to apply, which counts as success.
  if (!flag) return TRUE;
  sModel* m = m_pBaseModel;
  const sActiv* own = GetActivityRecord();
  if (!m || !own || !m->dgrs) return FALSE;
  XVFontValue font;
  GetFont(font);
  const int index = font.GetFontIndex();
  if (index < 0) return FALSE;
  const BYTE kind = own->boxtype;
  const sPage* ownPage = GetPage();
  for (int d = 0; d < m->dgrslots; ++d) {
    sPage* p = m->dgrs[d].page;
    if (!DiagSlotInUse(m->dgrs[d]) || !p || !p->dabs) continue;
    for (int b = 0; b < p->dabslots; ++b) {
      sDab& box = p->dabs[b];
      const sActiv* a = box.inuse ? RecordOf(m, box.actid) : nullptr;
      if (!a || !a->inuse || !FontKindsCompatible(a->boxtype, kind)) continue;
      box.fnt = index;
      // Boxes on other pages get the font index without a refresh, because RefreshBox works on the
      // window of this wrapper's diagram.
      if (p == ownPage) RefreshBox(b, true);
    }
  }
  return TRUE;
}

// --- colours ---

BOOL BaseActivityPSWrapper::AttachColors(XVColor& colors) {
  return m_pBaseModel ? colors.Attach(m_pBaseModel) : FALSE;
}

void BaseActivityPSWrapper::CheckTexts(std::string& text, pm::uiresources::StringId format,
                                       pm::uiresources::StringId kindName) {
  const std::string kind = LoadMsgStr(kindName);
  text = LoadMsgStr1(format, kind.c_str());
}

void BaseActivityPSWrapper::GetDefaultCheckText(std::string& text) {
  CheckTexts(text, kStrSetAsDefaultNew, kStrActivities);  // "Activities"
}

void BaseActivityPSWrapper::GetAllOccurrencesCheckText(std::string& text) {
  CheckTexts(text, kStrApplyAllOccurrences, kStrActivity2);  // "Activity"
}

// Paints the sample with a as the text colour and b as the background; the last colour is not
// used.
void BaseActivityPSWrapper::DrawSample(DRAWITEMSTRUCT* item, COLORREF a, COLORREF b, COLORREF) {
  if (!item || !item->hDC) return;
  HDC dc = item->hDC;
  RECT rect = item->rcItem;
  HBRUSH background = CreateSolidBrush(b);
  FillRect(dc, &rect, background);
  DeleteObject(background);
  const COLORREF oldText = SetTextColor(dc, a);
  const COLORREF oldBack = SetBkColor(dc, b);
  DrawText(dc, LoadMsgStr(pm::uiresources::kStrTEXT), -1, &rect,
           DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The device context belongs to the caller, so its colours are put back. The brush made above
  // was deleted right after use.
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
}

// For box types 4 to 6 the colours live on the record named by orig: activity 9 of type 5 with
// orig 4 gives 4. One step is taken, not a chain. Other types, or an orig without a record, give
// the activity itself.
int BaseActivityPSWrapper::ColorSource(int actid) const {
  const sActiv* a = RecordOf(m_pBaseModel, actid);
  if (a && IsDataBoxKind(a->boxtype) && a->orig != -1 && RecordOf(m_pBaseModel, a->orig))
    return a->orig;
  return actid;
}

BOOL BaseActivityPSWrapper::RoleGetColorIndex(int role, int& index) {
  sDab* box = GetBox();
  const sActiv* source = RecordOf(m_pBaseModel, ColorSource(m_nActivityId));
  if (!box || !GetActivityRecord() || !m_pBaseModel || !source) return FALSE;
  // The box's own colour wins, then the source record's. A box byte of 255 with a record colour of
  // 12 gives 12; if both are 255 the result is FALSE and index holds 255.
  index = BoxColor(*box, role);
  if (index == pm::propframework::kNoColor) index = source->clr[role];
  return index != pm::propframework::kNoColor ? TRUE : FALSE;
}

// Storing 255 takes the box's own colour away, so that RoleGetColorIndex reads the record's again.
BOOL BaseActivityPSWrapper::RoleSetColorIndex(int role, BYTE index) {
  sDab* box = GetBox();
  if (!box) return FALSE;
  BoxColor(*box, role) = index;
  return TRUE;
}

void BaseActivityPSWrapper::RoleGetName(int role, std::string& name) {
  name.clear();
  if (role == 0) {
    name = LoadMsgStr(kStrTextColor);  // "Text Color"
  } else if (role == 1) {
    name = LoadMsgStr(kStrBackgroundColor);  // "Background Color"
  } else {
    // Only activities have a diagram title to colour.
    const sActiv* a = GetActivityRecord();
    // For other box types the name stays empty.
    if (a && a->boxtype >= 1 && a->boxtype <= 3) name = LoadMsgStr(kStrDiagramTitleColor);
  }
}

void BaseActivityPSWrapper::RoleGetLetter(int role, char& letter) {
  const char* text =
      LoadMsgStr(pm::uiresources::NextString(kStrT, static_cast<UINT>(role)));  // "T", "B", "D"
  letter = text ? text[0] : '\0';
}

// The title shares the text's default colour.
COLORREF BaseActivityPSWrapper::RoleGetDefaultColor(int role) {
  return role == 1 ? g_drbkcolor : g_drtxtcolor;
}

void BaseActivityPSWrapper::SetColorsAsDefault() {
  const sDab* box = GetBox();
  const sActiv* a = GetActivityRecord();
  if (!m_pBaseModel || !box || !a) return;
  m_pBaseModel->actclr[0] = box->txtclr;
  m_pBaseModel->actclr[1] = box->bkclr;
  // The title default changes only from an activity of kind 0, matching the test in
  // ApplyColorsToAllOccurrences.
  if (a->kind == 0) m_pBaseModel->actclr[2] = box->titleclr;
}

// Moves the colours from the box to the record and then resets the boxes to 255, so that they read
// the record. With a text colour of 12, the record gets 12, the box gets 255, and
// RoleGetColorIndex still gives 12.
void BaseActivityPSWrapper::ApplyColorsToAllOccurrences() {
  sModel* m = m_pBaseModel;
  const sDab* box = GetBox();
  const sActiv* own = GetActivityRecord();
  if (!m || !own || !box || !m->dgrs) return;
  // An occurrence of a data box hands its colours to its master.
  const int target = ColorSource(m_nActivityId);
  sActiv& record = m->acts[target];
  // Must happen before the loop: this wrapper's own box can be among those reset there, and its
  // colours would be lost.
  record.clr[0] = box->txtclr;
  record.clr[1] = box->bkclr;
  if (record.kind == 0) record.clr[2] = box->titleclr;
  const BYTE kind = own->boxtype;
  pm::shell::MainWindowHost& window = pm::shell::CurrentMainWindowHost();
  for (int d = 0; d < m->dgrslots; ++d) {
    sDiagr& dg = m->dgrs[d];
    // Node tree diagrams are passed over, so their boxes keep their own colours.
    if (!DiagSlotInUse(dg) || dg.kind == kDiagNodeTree || !dg.page || !dg.page->dabs) continue;
    bool changed = false;
    for (int b = 0; b < dg.page->dabslots; ++b) {
      sDab& other = dg.page->dabs[b];
      const sActiv* a = other.inuse ? RecordOf(m, other.actid) : nullptr;
      // Compares colour sources rather than activity ids, so other occurrences of the same data
      // box are reached as well.
      if (!a || ColorSource(other.actid) != target || !ColorKindsCompatible(a->boxtype, kind))
        continue;
      other.txtclr = other.bkclr = other.titleclr = pm::propframework::kNoColor;
      changed = true;
    }
    // One repaint per diagram, however many of its boxes were reset.
    if (changed && dg.hwnd) window.invalidateWindow(dg.hwnd, true);
  }
}

// --- box style ---

BOOL BaseActivityPSWrapper::SetStyleFlags(BYTE flags) {
  sDab* box = GetBox();
  if (!box) return FALSE;
  box->drawstyle = flags;
  return TRUE;
}

// Without a box, this and GetShape answer -1, while the two bitmap getters answer 0.
int BaseActivityPSWrapper::GetStyleFlags() {
  const sDab* box = GetBox();
  return box ? box->drawstyle : -1;
}

BOOL BaseActivityPSWrapper::SetShape(int shape) {
  sDab* box = GetBox();
  if (!box) return FALSE;
  box->shape = shape;
  return TRUE;
}

int BaseActivityPSWrapper::GetShape() {
  const sDab* box = GetBox();
  return box ? box->shape : -1;
}

BOOL BaseActivityPSWrapper::SetBitmap(int bitmap) {
  sDab* box = GetBox();
  if (!box) return FALSE;
  box->bmp = bitmap;
  return TRUE;
}

int BaseActivityPSWrapper::GetBitmap() {
  const sDab* box = GetBox();
  return box ? box->bmp : 0;
}

BYTE BaseActivityPSWrapper::GetBitmapAlignment() {
  const sDab* box = GetBox();
  return box ? box->bmpjust : 0;
}

BOOL BaseActivityPSWrapper::SetBitmapAlignment(BYTE alignment) {
  sDab* box = GetBox();
  if (!box) return FALSE;
  box->bmpjust = alignment;
  return TRUE;
}
