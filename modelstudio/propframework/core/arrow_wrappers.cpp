/*
 * Reads and changes the arrows of a model, both as dictionary rows and as the subject of a
 * property sheet opened on one segment of a diagram. A shared base serves texts, author and status
 * from a cached icom record, so the record must be bound before a setter can store anything. The
 * sheet wrapper resolves segment to link to net in its constructor and afterwards looks link and
 * net up by index. A rename runs from SetArrowName, which picks the record, through
 * RebuildRenamedNet, which relabels the net, to MoveArrowNets for the other nets. Colour changes
 * raise a flag that UpdateDisplay turns into repaints.
 */
#include "modelstudio/propframework/core/arrow_wrappers.h"

#include <cstring>
#include <utility>

#include "base/basicutil/status_strings.h"
#include "base/basicutil/string_functions.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/propframework/core/arrow_wrapper_calls.h"
#include "modelstudio/propframework/core/current_workspace.h"
#include "modelstudio/propframework/core/xvcolor.h"
#include "modelstudio/shell/core/dictionary_purge.h"
#include "platform/core/services.h"
#include "platform/core/window_services.h"
#include "platform/core/wintypes.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/core/status_texts.h"
#include "procdata/geometry/arrow_labels.h"
#include "procdata/geometry/border_arrows.h"
#include "procdata/geometry/netchange.h"
#include "procdata/geometry/netwalk.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using pm::propframework::CurrentWrapperApplicationHost;
using pm::propframework::CurrentWrapperDrawingHost;
using pm::propframework::CurrentWrapperEditorHost;
using pm::propframework::CurrentWrapperUdpHost;

namespace {

using pm::propframework::CurrentWorkspace;

// Or-ed into netflags when a net gets another arrow or font, so the other flag bits survive.
constexpr BYTE kNetChanged = 0x40;
// In a clr entry this means "no colour of its own": a net then shows the colour of its arrow's
// record.
constexpr BYTE kNoColor = 255;

std::string Text(const char* text) { return text ? text : ""; }

// A null string and an empty one count as the same text.
bool SameText(const char* a, const char* b) {
  return (a ? a : std::string_view{}) == (b ? b : std::string_view{});
}

// A slot can be in use and still have no page, and the loops below dereference the page without a
// further test.
bool RealDiagram(const sDiagr& d) { return DiagSlotInUse(d) && d.page; }

// Diagram types of the context and decomposition levels and of the two
// special codes whose nets carry arrows across pages.
bool NetDiagramType(int kind) { return kind == 0 || kind == 1 || kind == -5 || kind == -6; }

// Null for a missing page, an index out of range or a free slot, so callers have one test to make.
// The address points into the net table and must be fetched again after anything that can grow it.
sNet* NetAt(sPage* p, int net) {
  return p && p->nets && net >= 0 && net < p->netslots && p->nets[net].inuse ? &p->nets[net]
                                                                             : nullptr;
}

// A segment of the net that is not a stub (the window's real-segment test).
bool NetHasRealSegment(sDiagr* d, int net) {
  // The page is not tested here; the caller has already walked its nets.
  sPage* p = d->page;
  auto of = [&](int link) {
    return link >= 0 && link < p->linkslots && p->links && p->links[link].net == net;
  };
  // Kind 1 stands for the horizontal segments and kind 2 for the vertical ones, the same codes as
  // m_nSegKind.
  for (int i = 0; i < p->nhsegs; ++i)
    if (of(p->hsegs[i].lnk) && is_not_a_stub(d, 1, i)) return true;
  for (int i = 0; i < p->nvsegs; ++i)
    if (of(p->vsegs[i].lnk) && is_not_a_stub(d, 2, i)) return true;
  return false;
}

void InvalidZag(HWND window, int net) { pm::drawing::invalid_zag(window, net); }

// A link in use belongs to the net.
bool NetHasLinks(const sPage* p, int net) {
  // Links in free slots do not count, whatever net number they hold.
  for (int i = 0; p->links && i < p->linkslots; ++i)
    if (p->links[i].inuse && p->links[i].net == net) return true;
  return false;
}

}  // namespace

// ---- XVBaseArrowWrapper ----------------------------------------------------

XVBaseArrowWrapper::XVBaseArrowWrapper(sModel* model, XVBaseDiagramHitHandler* hitHandler,
                                       std::string nameLabel)
    : XVBaseWrapper(model, hitHandler, std::move(nameLabel)), m_model(model) {}

XVBaseArrowWrapper::~XVBaseArrowWrapper() {
  // The host made the iterator, so it goes back to the host instead of being deleted here.
  if (m_pUdpIter) CurrentWrapperUdpHost().freeUdpIter(m_pUdpIter);
}

// Takes the id unchecked, so callers validate it first. m_pIcom is an address inside the icom
// table: after a call that can move the table the arrow has to be bound again.
void XVBaseArrowWrapper::BindArrow(int arrow) {
  m_nArrow = arrow;
  m_pIcom = m_pBaseModel && m_pBaseModel->icoms ? &m_pBaseModel->icoms[arrow] : nullptr;
}

void XVBaseArrowWrapper::Unbind() {
  m_nArrow = -1;
  m_pIcom = nullptr;
}

void XVBaseArrowWrapper::EnsureUdpIter() {
  // Makes the iterator once, for the first arrow bound; a later binding is followed by GetUdpIter.
  if (!m_pUdpIter && m_nArrow >= 0)
    m_pUdpIter = CurrentWrapperUdpHost().makeArrowUdpIter(m_pBaseModel, m_nArrow);
}

// Re-targets on each request, since the wrapper may have been bound to another arrow after the
// iterator was made. Null as long as EnsureUdpIter has not made one.
XVBaseObjectUdpIter* XVBaseArrowWrapper::GetUdpIter() {
  if (m_pUdpIter && m_nArrow >= 0)
    CurrentWrapperUdpHost().retargetArrowUdpIter(m_pUdpIter, m_nArrow);
  return m_pUdpIter;
}

void XVBaseArrowWrapper::GetDefinition(std::string& text) {
  text.clear();
  if (m_pIcom) text = Text(m_pIcom->defn);
}

BOOL XVBaseArrowWrapper::SetDefinition(std::string text) {
  return m_pIcom && SetStringMember(&m_pIcom->defn, text) ? TRUE : FALSE;
}

// The member pointer selects which text of the notes record is meant, so the note, facts, objects,
// constraints and description getters share this code. Reading does not create a notes record: an
// unbound wrapper, missing notes and a null text all give an empty string.
void XVBaseArrowWrapper::GetNoteText(char* sNotes::*field, std::string& text) const {
  text.clear();
  if (m_pIcom && m_pIcom->notes) text = Text(m_pIcom->notes->*field);
}

BOOL XVBaseArrowWrapper::SetNoteText(char* sNotes::*field, const std::string& text) {
  if (!m_pIcom) return FALSE;
  // The notes record comes into being with the first write, even when the text written is empty.
  if (!m_pIcom->notes) m_pIcom->notes = new_notes();
  if (!m_pIcom->notes) return FALSE;
  return SetStringMember(&(m_pIcom->notes->*field), text) ? TRUE : FALSE;
}

void XVBaseArrowWrapper::GetNote(std::string& text) { GetNoteText(&sNotes::note, text); }
BOOL XVBaseArrowWrapper::SetNote(std::string text) { return SetNoteText(&sNotes::note, text); }
void XVBaseArrowWrapper::GetFacts(std::string& text) { GetNoteText(&sNotes::facts, text); }
BOOL XVBaseArrowWrapper::SetFacts(std::string text) { return SetNoteText(&sNotes::facts, text); }
void XVBaseArrowWrapper::GetObjects(std::string& text) { GetNoteText(&sNotes::objects, text); }
BOOL XVBaseArrowWrapper::SetObjects(std::string text) {
  return SetNoteText(&sNotes::objects, text);
}
void XVBaseArrowWrapper::GetConstraints(std::string& text) {
  GetNoteText(&sNotes::constraints, text);
}
BOOL XVBaseArrowWrapper::SetConstraints(std::string text) {
  return SetNoteText(&sNotes::constraints, text);
}
void XVBaseArrowWrapper::GetDescription(std::string& text) { GetNoteText(&sNotes::descr, text); }
BOOL XVBaseArrowWrapper::SetDescription(std::string text) {
  return SetNoteText(&sNotes::descr, text);
}

void XVBaseArrowWrapper::GetAuthor(std::string& text) {
  text.clear();
  if (!m_pBaseModel || !m_pIcom) return;
  // A null author on the record stands for the model's author, which is then shown in its place.
  text = Text(m_pIcom->author ? m_pIcom->author : m_pBaseModel->author);
}

BOOL XVBaseArrowWrapper::SetAuthor(std::string text) {
  if (!m_pIcom) return FALSE;
  // The text came by value, so releasing the old author first cannot disturb the comparison that
  // follows.
  m_pIcom->author = static_cast<char*>(farzfree(m_pIcom->author));
  const char* modelAuthor = m_pBaseModel ? m_pBaseModel->author : nullptr;
  // The model's own author is not copied: the arrow follows the default.
  if (modelAuthor && text == modelAuthor) return TRUE;
  return SetStringMember(&m_pIcom->author, text) ? TRUE : FALSE;
}

namespace {

// Its own, else the model's, else WORKING, as every place shows it.
const char* EffectiveStatus(const sModel* m, const sIcom* icom) {
  // Null tells the callers that no arrow is bound, which they report as kind 0 and index -1.
  if (!m || !icom) return nullptr;
  return get_shown_status_str(m, icom->status);
}

}  // namespace

int XVBaseArrowWrapper::GetStatusKind() {
  const char* status = EffectiveStatus(m_pBaseModel, m_pIcom);
  // Without the status object nothing can be classified: a shown status counts as kind 2, no
  // status as 0.
  if (!status || !g_pStatusObject) return status ? 2 : 0;
  int id = -1;
  return g_pStatusObject->ClassifyStatus(status, id);
}

int XVBaseArrowWrapper::GetStatusIndex() {
  const char* status = EffectiveStatus(m_pBaseModel, m_pIcom);
  if (!status) return -1;
  // The index given when there is no status object to ask; -1 stays reserved for "no status".
  if (!g_pStatusObject) return 4;
  int id = -1;
  g_pStatusObject->ClassifyStatus(status, id);
  return id;
}

void XVBaseArrowWrapper::GetStatusText(std::string& text) {
  text = Text(EffectiveStatus(m_pBaseModel, m_pIcom));
}

// Mode 1 takes the status object's string for the index, mode 2 a private copy of the text; other
// modes are refused before the old status is touched. The record may therefore hold a string it
// does not own, which is why the release goes through the status object when there is one.
BOOL XVBaseArrowWrapper::SetStatus(int mode, int index, std::string text) {
  if (!m_pIcom || !m_pBaseModel || (mode != 1 && mode != 2)) return FALSE;
  if (g_pStatusObject)
    g_pStatusObject->FreeStatus(m_pIcom->status);
  else
    farzfree(m_pIcom->status);
  // Cleared before the new value is made, so a failed copy leaves null and not a freed address.
  m_pIcom->status = nullptr;
  char* status = nullptr;
  bool shared = mode == 1;
  if (shared) {
    status = g_pStatusObject ? g_pStatusObject->GetStatusFromId(index) : nullptr;
  } else if (!text.empty()) {
    status = CopyStr(text.c_str());
    if (!status) return FALSE;
  }
  // The status shown without one of its own is not kept (see the activity's).
  const char* modelStatus = get_shown_status_str(m_pBaseModel, nullptr);
  // The first test catches the very same string, the second an equal text. If the model shows
  // "DRAFT" and mode 2 brings "DRAFT", the copy is freed and the record stays null, so the arrow
  // still shows "DRAFT" and follows a later change of the model's status. A shared string is not
  // freed here, because it came from the status object.
  if (status && (status == modelStatus || (modelStatus && SameText(status, modelStatus)))) {
    if (!shared) farzfree(status);
    status = nullptr;
  }
  m_pIcom->status = status;
  return TRUE;
}

// ---- XVArrowDictionaryWrapper ----------------------------------------------

XVArrowDictionaryWrapper::XVArrowDictionaryWrapper(sModel* model)
    : XVBaseArrowWrapper(model, nullptr, MsgText(kStrName2)) {}

BOOL XVArrowDictionaryWrapper::SetObjectId(int id) {
  sModel* m = m_pBaseModel;
  // Refuses negative ids, ids past the table and free slots; the earlier binding then stays as it
  // was.
  if (!m || !m->icoms || id < 0 || id >= m->icomslots || !m->icoms[id].inuse) return FALSE;
  BindArrow(id);
  EnsureUdpIter();
  return TRUE;
}

void XVArrowDictionaryWrapper::GetName(std::string& name) {
  name.clear();
  if (!m_pIcom || !m_pIcom->name) return;
  // An empty name is shown as the untitled text with the arrow's id, while a null name gives an
  // empty string.
  name = m_pIcom->name[0] ? m_pIcom->name : Text(LoadMsgStr1d(kStrUntitledArrow, m_nArrow));
}

BOOL XVArrowDictionaryWrapper::SetName(std::string name) {
  if (!m_pIcom) return FALSE;
  // A referent that borrows the arrow's name follows the new text, never
  // the freed one.
  const char* old = m_pIcom->name;
  if (!SetStringMember(&m_pIcom->name, name)) return FALSE;
  follow_borrowed_name(m_pBaseModel, old, m_pIcom->name);
  return TRUE;
}

BOOL XVArrowDictionaryWrapper::CreateObject() {
  if (!m_pBaseModel) return FALSE;
  const int arrow = new_icom(m_pBaseModel);
  // Binding through SetObjectId takes the record's address after new_icom has run, so a moved
  // table does no harm.
  return arrow >= 0 ? SetObjectId(arrow) : FALSE;
}

BOOL XVArrowDictionaryWrapper::CanDelete() {
  return m_pIcom && !pm::shell::IcomInUse(m_pBaseModel, m_nArrow) ? TRUE : FALSE;
}

BOOL XVArrowDictionaryWrapper::ConfirmDelete(BOOL report) {
  // The message appears only on request; without report the refusal is silent.
  if (CanDelete()) return TRUE;
  if (report) AfxMessageBox(LoadMsgStr(kStrArrowNameUseCannot), MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

// Does not ask again whether the arrow is in use, so ConfirmDelete or CanDelete comes first.
BOOL XVArrowDictionaryWrapper::DeleteObject() {
  if (!m_pIcom) return FALSE;
  pm::shell::AppFreeIcom(m_pBaseModel, m_nArrow);
  // The record is gone, so the cached address must go too; getters then give empty texts and
  // setters FALSE.
  Unbind();
  return TRUE;
}

// This is nicoms, not icomslots, which is the limit SetObjectId holds ids against; do not use it
// as a bound for ids.
int XVArrowDictionaryWrapper::GetObjectCount() { return m_pBaseModel ? m_pBaseModel->nicoms : 0; }

// ---- XVArrowWrapper: construction and display -------------------------------

XVArrowWrapper::XVArrowWrapper(XVArrowSheetHandler* hitHandler, int nameLabel,
                               pm::propframework::DiagramWindow* window, sModel* model,
                               const pm::propframework::ArrowSegmentHit& hit)
    : XVBaseArrowWrapper(model, hitHandler, std::string()),
      m_pWindow(window),
      m_pArrowHandler(hitHandler),
      m_nSegment(hit.seg),
      m_nSegKind(hit.kind),
      m_nScopeAtActivation(hit.chgscope),
      m_names(model, 0) {
  // The base received an empty label, since the sheet's label comes as a string number.
  SetNameLabel(nameLabel);
  sDiagr* d = window ? window->GetDiagram() : nullptr;
  m_pCww = d ? d->ww : nullptr;
  // Copied at construction; when set, a rename in SetArrowName also takes along the other nets of
  // the old arrow.
  if (hitHandler) m_bSavedFontFlag = hitHandler->SavedState().fontow1;
  if (sPage* p = Page()) {
    // The hit names a segment, the segment its link, and the link its net. With kind 1 and segment
    // 3 the link is hsegs[3].lnk; an index outside the page's segments looks up nothing.
    if (m_nSegKind == 1 && m_nSegment >= 0 && m_nSegment < p->nhsegs)
      m_nLink = p->hsegs[m_nSegment].lnk;
    else if (m_nSegKind == 2 && m_nSegment >= 0 && m_nSegment < p->nvsegs)
      m_nLink = p->vsegs[m_nSegment].lnk;
    if (sNlink* l = Link()) m_nNet = l->net;
  }
  if (hit.icom >= 0 && model && model->icoms && hit.icom < model->icomslots) {
    // Both start with the same arrow. m_nNetIcom changes as soon as a rename picks another record,
    // m_nIcomAtActivation only after the net has been rebuilt, and the difference tells
    // RebuildRenamedNet that there is work to do.
    m_nNetIcom = m_nIcomAtActivation = hit.icom;
    BindArrow(hit.icom);
    EnsureUdpIter();
    // Remembers whether the arrow already had a name; if not, SetArrowName does the extra work of
    // a first naming.
    m_bNamed = m_pIcom->inuse && m_pIcom->name && m_pIcom->name[0] ? TRUE : FALSE;
  }
}

XVArrowWrapper::~XVArrowWrapper() = default;

sDiagr* XVArrowWrapper::Diagram() const {
  // Asked of the workspace each time instead of being kept, so no diagram address is held between
  // calls.
  return m_pCww ? pm::procdata::WorkspaceDiagram(m_pCww) : nullptr;
}

HWND XVArrowWrapper::Hwnd() const {
  const sDiagr* d = Diagram();
  return d ? d->hwnd : nullptr;
}

sNet* XVArrowWrapper::Net() const { return NetAt(Page(), m_nNet); }

sNlink* XVArrowWrapper::Link() const {
  sPage* p = Page();
  return p && p->links && m_nLink >= 0 && m_nLink < p->linkslots ? &p->links[m_nLink] : nullptr;
}

int XVArrowWrapper::GetDiagramMeth() const {
  const sDiagr* d = Diagram();
  return d ? d->meth : (m_pWindow ? m_pWindow->GetDiagramKind() : 0);
}

XVBaseUdpEventHandler* XVArrowWrapper::GetUdpEventHandler() {
  return m_pArrowHandler ? m_pArrowHandler->GetArrowUdpEventHandler() : nullptr;
}

void XVArrowWrapper::UpdateDisplay() {
  // The mark that SetArrowName created a record lasts until this update at the longest.
  m_bCreated = FALSE;
  const HWND hwnd = Hwnd();
  if (Diagram()) {
    dirty_mod(m_pBaseModel);
    pm::drawing::invalid_modeldef(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  // Raised by the colour methods. The segments of the net are then invalidated one by one, and the
  // flag is dropped so the next update does not repeat it.
  if (!m_bRepaintLinks) return;
  if (sPage* p = Page()) {
    auto ofNet = [&](int link) {
      return p->links && link >= 0 && link < p->linkslots && p->links[link].net == m_nNet;
    };
    for (int i = 0; i < p->nhsegs; ++i)
      if (ofNet(p->hsegs[i].lnk)) pm::drawing::invalid_hseg(hwnd, i);
    for (int i = 0; i < p->nvsegs; ++i)
      if (ofNet(p->vsegs[i].lnk)) pm::drawing::invalid_vseg(hwnd, i);
  }
  m_bRepaintLinks = FALSE;
}

// ---- XVArrowWrapper: names ----------------------------------------------------

void XVArrowWrapper::GetName(std::string& name) {
  name.clear();
  // At -1 the net carries no arrow, so the name is empty even when AcceptListName has already
  // bound a list entry.
  if (m_nNetIcom == -1 || !m_pIcom) return;
  name = Text(m_pIcom->name);
}

int XVArrowWrapper::GetRenameScope() {
  return m_pArrowHandler ? m_pArrowHandler->SavedState().chgscope : 0;
}

// Asks for confirmation only when mode is 1 and the name really differs from the net's present
// one. Yes keeps mode 1, No accepts the name but sets mode to 0, and Cancel sets mode to 0 and
// rejects the name.
BOOL XVArrowWrapper::ValidateArrowName(std::string name, int& mode,
                                       pm::propframework::PropertySheet*) {
  sModel* m = m_pBaseModel;
  if (!m) return FALSE;
  // A net without an arrow has no old name to ask about, so any name passes.
  if (!m->icoms || m_nNetIcom < 0) return m_nNetIcom == -1 ? TRUE : FALSE;
  const std::string old = m_nNetIcom < m->icomslots ? Text(m->icoms[m_nNetIcom].name) : "";
  if (mode != 1 || name == old) return TRUE;
  const std::string question =
      Text(LoadMsgStr3(kStrYouSureYouWantRename, old.c_str(), name.c_str(), m->name));
  switch (AfxMessageBox(question.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
      mode = 0;
      return FALSE;
    case IDYES:
      return TRUE;
    default:
      mode = 0;
      return TRUE;
  }
}

// The tag is the arrow id of the list entry, and the name is not looked at. Only the binding
// changes: m_nNetIcom still holds the net's old arrow, and SetArrowName needs that difference.
BOOL XVArrowWrapper::AcceptListName(std::string, int tag) {
  sModel* m = m_pBaseModel;
  if (!m || !m->icoms || tag < 0 || tag >= m->icomslots) return FALSE;
  BindArrow(tag);
  return m_pIcom ? TRUE : FALSE;
}

// With renameAll the text of the bound record is changed, so every net that carries it shows the
// new name. Otherwise the name selects a record: if the net carries arrow 5 and arrow 9 has the
// name, the net goes over to 9; if none has it, a new record is made, unless arrow 5 was never
// named and simply takes the text.
BOOL XVArrowWrapper::SetArrowName(std::string name, BOOL renameAll) {
  sModel* m = m_pBaseModel;
  if (name.empty() || !m || !m_pArrowHandler) return FALSE;
  auto& saved = m_pArrowHandler->SavedState();
  // A generated name ("Unnamed Arrow / n") marks an arrow that was never
  // named; it is renamed in place unless the name is taken.
  bool unnamed = false;
  if (m->icoms && m_nNetIcom >= 0 && m_nNetIcom < m->icomslots) {
    const char* stored = m->icoms[m_nNetIcom].name;
    unnamed = stored &&
              std::strcmp(stored, Text(LoadMsgStr1d(kStrUnnamedArrow, m_nNetIcom)).c_str()) == 0;
  }
  // RebuildRenamedNet puts the scope of activation back if the record turns out to be the same.
  if (unnamed) saved.chgscope = 1;
  // The arrow the net carried before this rename: its nets follow the new
  // name when all are renamed or the font flag asks for it.
  const int oldArrow = m_nNetIcom;
  m_bCreated = FALSE;
  if (m_nNetIcom == -1 || !renameAll) {
    int arrow = find_icom_by_name(m, name.c_str(), 0);
    if (arrow < 0 && !unnamed) {
      arrow = new_icom(m);
      if (arrow >= 0) m_bCreated = TRUE;
    }
    if (arrow >= 0) {
      // Bound after new_icom, which can move the table and leave the earlier m_pIcom pointing at
      // the old one.
      m_nNetIcom = arrow;
      BindArrow(arrow);
      EnsureUdpIter();
    }
  }
  // RebuildRenamedNet reads the target arrow from here, so this must be set before it is called.
  saved.icomid = m_nNetIcom;
  if (!m_pIcom) return FALSE;
  const char* oldText = m_pIcom->name;
  // An arrow found by name is written as well, so its stored text becomes exactly the one typed.
  if (!SetStringMember(&m_pIcom->name, name)) return FALSE;
  follow_borrowed_name(m, oldText, m_pIcom->name);
  if (m_pCww) dirty_dgr_graphic(m, m_pCww->dgrid);
  if (!m_bNamed) {
    m_bNamed = TRUE;
    m_pArrowHandler->AddNamedArrowPages();
    // Bound again after the handler call, so that m_pIcom is not an address from before it.
    BindArrow(m_nArrow);
    EnsureUdpIter();
  }
  RebuildRenamedNet();
  // Under renameAll the id was not exchanged above, so it differs from the old one only if
  // AcceptListName bound another entry; the old arrow's nets then go over to that entry. With the
  // same id the edited text already reaches them.
  if ((renameAll || m_bSavedFontFlag) && oldArrow >= 0 && oldArrow != m_nArrow)
    MoveArrowNets(oldArrow, m_nArrow);
  return TRUE;
}

// Gives the sheet's net the arrow in saved.icomid. The first change splits a new net off and walks
// it from the link towards sink and source; later changes from the same sheet relabel that net in
// place. The closing assignments make the result the starting point of the next rename.
void XVArrowWrapper::RebuildRenamedNet() {
  sPage* p = Page();
  sDiagr* d = Diagram();
  sNet* net = Net();
  if (!p || !d || !net || !m_pArrowHandler) return;
  auto& saved = m_pArrowHandler->SavedState();
  const HWND hwnd = Hwnd();
  // Held until the method returns, on every path, because walkers such as chkbacknet and backnet
  // take no workspace argument.
  CurrentWorkspace current(m_pCww);
  net->netflags |= kNetChanged;
  InvalidZag(hwnd, m_nNet);
  // The record is the same and only its text changed, so no net has to be split; the saved scope
  // and arrow id are reset.
  if (m_nIcomAtActivation == saved.icomid) {
    saved.chgscope = m_nScopeAtActivation;
    saved.icomid = -1;
    return;
  }
  if (!m_bNetRebuilt) {
    saved.lklabel = -1;
  } else {
    saved.renetid = m_nNet;
    saved.lklabel = 0;
  }
  int srcKind = 0, srcSeg = -1, srcEnd = 0;
  w_getsourceseg(m_pCww, m_nLink, &srcKind, &srcSeg, &srcEnd);
  if (srcSeg >= 0 && is_not_a_stub(d, srcKind, srcSeg))
    dirty_dgr_graphic(m_pBaseModel, m_pCww->dgrid);
  // Copied now, because new_net below can move the table that net points into.
  const int labelData = net->pnet;
  // The net that the backward walk replaces: the sheet's own when chkbacknet answers 1, otherwise
  // the one backnet returns. If it is still -1 at the walk, newNet is used.
  int backNet = -1;
  if (srcEnd == -1) {
    // The walk passes its label state through this global, so the saved value is loaded before the
    // call and the result is read straight after it.
    g_lklabel = saved.lklabel;
    // The cycle flags are cleared before and after each walk, so that marks of one walk cannot
    // affect the next.
    reset_cycleflags(p);
    const int back = chkbacknet(srcKind, srcSeg, m_nNet);
    reset_cycleflags(p);
    saved.lklabel = g_lklabel;
    if (back == 1) {
      backNet = m_nNet;
    } else {
      reset_cycleflags(p);
      backNet = backnet(labelData, m_nNet, srcKind, srcSeg);
      reset_cycleflags(p);
    }
  }
  int newNet = m_nNet;
  int sinkKind = 0, sinkSeg = -1, sinkEnd = 0;
  // Both lambdas capture by reference: they use newNet and the sink segment as these stand at the
  // call, so they must not run before new_net and w_getsinkseg have filled them.
  auto changeForward = [&](int oldNet) {
    reset_cycleflags(p);
    w_chg_fwdnet(m_pCww, sinkKind, sinkSeg, oldNet, newNet, m_nIcomAtActivation, labelData, 0);
    reset_cycleflags(p);
    reset_dgrs();
  };
  auto changeBackward = [&](int oldNet) {
    reset_cycleflags(p);
    w_chg_backnet(m_pCww, srcKind, srcSeg, oldNet, newNet, m_nIcomAtActivation, labelData, 0);
    reset_cycleflags(p);
    reset_dgrs();
  };
  if (!m_bNetRebuilt) {
    // A net that has an arrow is split, one without simply takes the name itself. If net 4 carries
    // arrow 5 and the rename chose 9, a new net, say 7, gets the parent of 4 and arrow 9, and the
    // walks move links from 4 to 7.
    if (m_nIcomAtActivation >= 0) {
      newNet = new_net(d);
      p = Page();  // the net table may have moved
      if (newNet < 0) return;
      p->nets[newNet].pnet = labelData;
    }
    p->nets[newNet].icom = saved.icomid;
    g_lklabel = saved.lklabel;
    w_getsinkseg(m_pCww, m_nLink, &sinkKind, &sinkSeg, &sinkEnd);
    g_lklabel = saved.lklabel;
    reset_cycleflags(p);
    const int fwd = chkfwdnet(sinkKind, sinkSeg, m_nNet);
    const int fwdLabel = g_lklabel;
    reset_cycleflags(p);
    // Reloaded because the forward check may have changed it; both checks have to start from the
    // same label state.
    g_lklabel = saved.lklabel;
    const int back = chkbacknet(srcKind, srcSeg, m_nNet);
    const int backLabel = g_lklabel;
    reset_cycleflags(p);
    // The forward walk is left out when the forward check gives 1 with label state 2 and the
    // backward check gives 0; the test for the backward walk is its mirror image. One needs back
    // to be 0 and the other 1, so at least one walk always runs.
    if (!(fwd == 1 && fwdLabel == 2 && back == 0)) changeForward(m_nNet);
    if (backNet == -1) backNet = newNet;
    if (!(back == 1 && backLabel == 2 && fwd == 0)) changeBackward(backNet);
    // Set directly, so the sheet's own link belongs to the new net even when one walk was left
    // out.
    if (sNlink* l = Link()) l->net = newNet;
    saved.renetid = newNet;
    // When every link of the old net moved, the old net is left with its
    // label and nothing to label: it goes (its label erased), and the nets
    // that named it as their parent name the new one.
    if (newNet != m_nNet && !NetHasLinks(p, m_nNet)) {
      InvalidZag(hwnd, m_nNet);
      for (int n = 0; n < p->netslots; ++n)
        if (p->nets[n].inuse && p->nets[n].pnet == m_nNet) p->nets[n].pnet = newNet;
      // The slot is only marked free and nothing is shifted, so the indexes of the other nets stay
      // valid.
      p->nets[m_nNet].inuse = 0;
      --p->nnets;
    }
    set_icom_txtorg(hwnd, newNet);
    InvalidZag(hwnd, newNet);
  } else {
    // m_nNet already belongs to this sheet alone since the first rename, so old and new net number
    // are the same in the walks and only the arrow differs.
    net = Net();
    net->icom = saved.icomid;
    net->netflags |= kNetChanged;
    InvalidZag(hwnd, m_nNet);
    w_getsinkseg(m_pCww, m_nLink, &sinkKind, &sinkSeg, &sinkEnd);
    changeForward(m_nNet);
    changeBackward(m_nNet);
  }
  dirty_cdgr();
  // Sends the next rename from this sheet into the branch that relabels in place.
  m_bNetRebuilt = TRUE;
  m_nNet = newNet;
  m_nIcomAtActivation = saved.icomid;
}

// Handles the sheet's own page first and then the other pages of the net-carrying types, whether
// or not they are open in a window.
void XVArrowWrapper::MoveArrowNets(int oldArrow, int newArrow) {
  sModel* m = m_pBaseModel;
  if (!m || !m->dgrs || !m_pCww) return;
  const int here = m_pCww->dgrid;
  // Gives the nets of the old arrow on one page the new one; true when one
  // of them shows on the page.
  auto move = [&](int d, bool current) {
    sDiagr& dg = m->dgrs[d];
    sPage* p = dg.page;
    bool real = false;
    for (int n = 0; p && p->nets && n < p->netslots; ++n) {
      sNet& net = p->nets[n];
      if (!net.inuse || net.icom != oldArrow) continue;
      // The sheet's own page is left out here; a page changed from elsewhere has to be marked
      // separately.
      if (!current) dirty_dgr(m, d);
      // Invalidated once with the old arrow and once with the new, because the two labels can
      // cover different areas. A page without a window changes its data only.
      if (current || dg.hwnd) InvalidZag(dg.hwnd, n);
      net.icom = newArrow;
      net.netflags |= kNetChanged;
      if (current || dg.hwnd) InvalidZag(dg.hwnd, n);
      real = real || NetHasRealSegment(&dg, n);
    }
    // A page whose nets of this arrow consist of stubs alone does not count as graphically
    // changed.
    if (real) dirty_dgr_graphic(m, d);
  };
  if (here >= 0 && here < m->dgrslots && m->dgrs[here].page) move(here, true);
  // Each page's workspace is made the global one for its turn, and this saved value is put back
  // before the next page.
  _sCww* const savedParent = gp_pww;
  for (int d = 0; d < m->dgrslots; ++d) {
    const sDiagr& dg = m->dgrs[d];
    if (d == here || !RealDiagram(dg) || !NetDiagramType(dg.kind)) continue;
    gp_pww = dg.ww;
    lock_pwin();
    move(d, false);
    gp_pww = savedParent;
    unlock_pwin();
  }
}

// ---- XVArrowWrapper: style -------------------------------------------------

void XVArrowWrapper::InvalidateLink(HWND window, int link) const {
  CurrentWrapperDrawingHost().invalidLink(window, link);
}

// Callers pass mask 1 for a type change and 2 for a width change, and give the unchanged property
// the same old and new value. It runs after the link has been changed, so the old value must be
// read beforehand.
void XVArrowWrapper::AdjustEnds(int oldStyle, int newStyle, int oldWidth, int newWidth, int mask) {
  auto& editor = CurrentWrapperEditorHost();
  editor.adjSourceEnd(m_pCww, m_nLink, oldStyle, newStyle, oldWidth, newWidth, mask);
  editor.adjSinkEnd(m_pCww, m_nLink, oldStyle, newStyle, oldWidth, newWidth, mask);
}

int XVArrowWrapper::GetArrowType() {
  if (m_bTypeNA) return -1;
  if (m_nSegKind != 1 && m_nSegKind != 2) return 3;
  const sNlink* l = Link();
  if (!l) return -1;
  // The type sits in the high four bits: a byte of 0x35 gives type 3.
  m_nTypeByte = l->lkflags;
  return m_nTypeByte >> 4;
}

BOOL XVArrowWrapper::SetArrowType(int type) {
  sNlink* l = Link();
  if (!l) return FALSE;
  // Read before ApplyTypeToSegment overwrites it; AdjustEnds needs both values.
  const int old = l->lkflags >> 4;
  if (old == type) return TRUE;
  ApplyTypeToSegment(type);
  AdjustEnds(old, type, l->width, l->width, 1);
  return TRUE;
}

BOOL XVArrowWrapper::SetTypeAsDefault(int type) {
  // Type 2 becomes 0x20, the form that both the saved state and the shell's tool expect.
  const BYTE typeByte = static_cast<BYTE>(type << 4);
  if (m_pArrowHandler) m_pArrowHandler->SavedState().arrtyp = typeByte;
  CurrentWrapperApplicationHost().arrowTypeTool(typeByte);
  return TRUE;
}

// Goes through the pages of kinds 0 and 1, open or not, and changes the links whose net carries
// the bound arrow.
BOOL XVArrowWrapper::ApplyTypeToAllInstances(int type) {
  sModel* m = m_pBaseModel;
  if (!m || !m->dgrs) return FALSE;
  for (int d = 0; d < m->dgrslots; ++d) {
    sDiagr& dg = m->dgrs[d];
    if (!RealDiagram(dg) || (dg.kind != 0 && dg.kind != 1)) continue;
    sPage* p = dg.page;
    for (int k = 0; p->links && k < p->linkslots; ++k) {
      sNlink& l = p->links[k];
      const sNet* net = l.inuse ? NetAt(p, l.net) : nullptr;
      if (!net || net->icom != m_nArrow) continue;
      l.lkflags = static_cast<BYTE>(type << 4);
      if (dg.hwnd) InvalidateLink(dg.hwnd, k);
    }
  }
  return TRUE;
}

BOOL XVArrowWrapper::ApplyTypeToSegment(int type) {
  sNlink* l = Link();
  if (!l) return FALSE;
  // The low four bits are kept: type 2 on a byte of 0x35 gives 0x25.
  l->lkflags = static_cast<BYTE>((type << 4) | (l->lkflags & 0x0F));
  InvalidateLink(Hwnd(), m_nLink);
  return TRUE;
}

// The setters store the width in a byte without clamping it, so callers must keep to this range.
void XVArrowWrapper::GetWidthRange(int& minimum, int& maximum) {
  minimum = 1;
  maximum = 12;
}

void XVArrowWrapper::GetWidth(int& width) {
  const sNlink* l = Link();
  width = l ? l->width : 0;
}

BOOL XVArrowWrapper::SetWidth(int width) {
  sNlink* l = Link();
  if (!l) return FALSE;
  const int old = l->width;
  // An unchanged width returns early, which spares the ends an adjustment and the link a repaint.
  if (old == width) return TRUE;
  ApplyWidthToSegment(width);
  const int style = l->lkflags >> 4;
  AdjustEnds(style, style, old, width, 2);
  return TRUE;
}

BOOL XVArrowWrapper::SetWidthAsDefault(int width) {
  CurrentWrapperApplicationHost().setAppArrowWidth(static_cast<BYTE>(width));
  return TRUE;
}

// Selects links by the same rule as ApplyTypeToAllInstances and sets their width.
BOOL XVArrowWrapper::ApplyWidthToAllInstances(int width) {
  sModel* m = m_pBaseModel;
  if (!m || !m->dgrs) return FALSE;
  for (int d = 0; d < m->dgrslots; ++d) {
    sDiagr& dg = m->dgrs[d];
    if (!RealDiagram(dg) || (dg.kind != 0 && dg.kind != 1)) continue;
    sPage* p = dg.page;
    for (int k = 0; p->links && k < p->linkslots; ++k) {
      sNlink& l = p->links[k];
      const sNet* net = l.inuse ? NetAt(p, l.net) : nullptr;
      if (!net || net->icom != m_nArrow) continue;
      l.width = static_cast<BYTE>(width);
      if (dg.hwnd) InvalidateLink(dg.hwnd, k);
    }
  }
  return TRUE;
}

BOOL XVArrowWrapper::ApplyWidthToSegment(int width) {
  sNlink* l = Link();
  if (!l) return FALSE;
  l->width = static_cast<BYTE>(width);
  InvalidateLink(Hwnd(), m_nLink);
  return TRUE;
}

// ---- XVArrowWrapper: label font -----------------------------------------------

void XVArrowWrapper::GetFont(XVFontValue& font) {
  if (const sNet* net = Net()) font.LoadFromModel(m_model, net->fnt);
}

BOOL XVArrowWrapper::SetFont(XVFontValue font) {
  sNet* net = Net();
  if (!net) return FALSE;
  // The flag asks the model to change all occurrences and holds for one call, so it is dropped
  // right after.
  const int index = m_model.SetFont(font, net->fnt, m_bChangeAllFonts);
  m_bChangeAllFonts = FALSE;
  // Looked up again after the model call, so the index is not written through an earlier address.
  net = Net();
  if (index < 0 || !net) return FALSE;
  net->fnt = index;
  net->netflags |= kNetChanged;
  return TRUE;
}

namespace {

// Gives every net of the page that passes the test the font.
template <class Test>
void FontToNets(sPage* p, int font, Test test) {
  for (int n = 0; p->nets && n < p->netslots; ++n) {
    sNet& net = p->nets[n];
    if (!net.inuse || !test(net)) continue;
    net.fnt = font;
    net.netflags |= kNetChanged;
  }
}

}  // namespace

// Spreads the font the net has now, so a newly chosen font must have gone through SetFont first.
// The page's own label font is set along with the nets.
BOOL XVArrowWrapper::ApplyFontToDiagram() {
  sPage* p = Page();
  const sNet* net = Net();
  if (!p || !net) return FALSE;
  const int font = net->fnt;
  FontToNets(p, font, [](const sNet&) { return true; });
  p->lab_fnt = font;
  return TRUE;
}

BOOL XVArrowWrapper::SetChangeAllOccurrences(BOOL flag) {
  m_bChangeAllFonts = flag;
  return TRUE;
}

// The flag is not used; each page in use gets the net's font, whatever its diagram type.
BOOL XVArrowWrapper::ApplyFontToModel(BOOL) {
  sModel* m = m_pBaseModel;
  const sNet* net = Net();
  if (!m || !m->dgrs || !net) return FALSE;
  const int font = net->fnt;
  for (int d = 0; d < m->dgrslots; ++d) {
    sDiagr& dg = m->dgrs[d];
    if (!RealDiagram(dg)) continue;
    FontToNets(dg.page, font, [](const sNet&) { return true; });
    dg.page->lab_fnt = font;
  }
  return TRUE;
}

BOOL XVArrowWrapper::ApplyFontToArrowInstances(BOOL) {
  sModel* m = m_pBaseModel;
  const sNet* net = Net();
  if (!m || !m->dgrs || !net) return FALSE;
  const int font = net->fnt, arrow = net->icom;
  for (int d = 0; d < m->dgrslots; ++d) {
    sDiagr& dg = m->dgrs[d];
    // The test also lets the negative special codes through, such as -5 and -6.
    if (!RealDiagram(dg) || dg.kind >= 2) continue;
    FontToNets(dg.page, font, [arrow](const sNet& n) { return n.icom == arrow; });
  }
  return TRUE;
}

// ---- XVArrowWrapper: colours -------------------------------------------------

BOOL XVArrowWrapper::AttachColors(XVColor& colors) {
  return m_pBaseModel ? colors.Attach(m_pBaseModel) : FALSE;
}

void XVArrowWrapper::GetDefaultCheckText(std::string& text) {
  text = Text(LoadMsgStr1(kStrSetAsDefaultNew, MsgText(kStrArrows).c_str()));
}

void XVArrowWrapper::GetAllOccurrencesCheckText(std::string& text) {
  text = Text(LoadMsgStr1(kStrApplyAllOccurrences, MsgText(kStrArrow2).c_str()));
}

void XVArrowWrapper::DrawSample(DRAWITEMSTRUCT* item, COLORREF a, COLORREF b, COLORREF) {
  if (!item || !item->hDC) return;
  const HDC dc = item->hDC;
  RECT rc = item->rcItem;
  SetTextColor(dc, a);
  const HBRUSH background = CreateSolidBrush(g_drbkcolor);
  FillRect(dc, &rc, background);
  DeleteObject(background);
  SetBkColor(dc, g_drbkcolor);
  const std::string sample = MsgText(kStrTEXT);
  DrawText(dc, sample.c_str(), -1, &rc, DT_CENTER | DT_SINGLELINE | DT_TOP);
  const int middle = (rc.top + rc.bottom) / 2;
  const HPEN pen = CreatePen(PS_SOLID, 4, b);
  const HGDIOBJ oldPen = SelectObject(dc, pen);
  MoveToEx(dc, rc.left - 2, middle, nullptr);
  LineTo(dc, rc.right - 5, middle);
  // Without a pen the head is filled only, and the shaft's pen is no longer selected in the device
  // context.
  SelectObject(dc, GetStockObject(NULL_PEN));
  const HBRUSH head = CreateSolidBrush(b);
  const HGDIOBJ oldBrush = SelectObject(dc, head);
  // In a rectangle 100 wide and 20 high the middle is 10: the shaft ends at x 95, and the head
  // runs from x 82, between y 2 and 18, to its tip at (100, 10).
  const POINT tip[3] = {
      {rc.right, middle}, {rc.right - 18, middle - 8}, {rc.right - 18, middle + 8}};
  Polygon(dc, tip, 3);
  // The old objects go back first, because a pen or brush must not be deleted while it is selected
  // in a device context.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(head);
  DeleteObject(pen);
}

void XVArrowWrapper::SetColorsAsDefault() {
  sNet* net = Net();
  if (!m_pBaseModel || !net) return;
  // A net without a colour of its own hands on 255, not the colour it shows from its arrow.
  m_pBaseModel->icomclr[0] = net->clr[0];
  m_pBaseModel->icomclr[1] = net->clr[1];
  m_bRepaintLinks = TRUE;
}

// Moves the colours from the net to the arrow's record and clears them on the nets, which then
// show the record's. A net with 4 and 7 gives the record 4 and 7, turns to 255 and 255 itself, and
// still reads as 4 and 7 through RoleGetColorIndex.
void XVArrowWrapper::ApplyColorsToAllOccurrences() {
  sModel* m = m_pBaseModel;
  sNet* net = Net();
  if (!m || !m_pIcom || !m_pCww || !net) return;
  m_pIcom->clr[0] = net->clr[0];
  m_pIcom->clr[1] = net->clr[1];
  net->clr[0] = net->clr[1] = kNoColor;
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    sDiagr& dg = m->dgrs[d];
    if (d == m_pCww->dgrid || !RealDiagram(dg) || (dg.kind != 0 && dg.kind != 1)) continue;
    bool changed = false;
    for (int n = 0; dg.page->nets && n < dg.page->netslots; ++n) {
      sNet& other = dg.page->nets[n];
      if (!other.inuse || other.icom != m_nArrow) continue;
      if (other.clr[0] != kNoColor || other.clr[1] != kNoColor) changed = true;
      other.clr[0] = other.clr[1] = kNoColor;
    }
    // A page is repainted only if one of its nets really lost a colour of its own and it has a
    // window.
    if (changed && dg.hwnd) {
      InvalidateRect(dg.hwnd, nullptr, FALSE);
      UpdateWindow(dg.hwnd);
    }
  }
  m_bRepaintLinks = TRUE;
}

// Role 0 is the label, 1 the arrow line and 2 both, which has no single index. The net's own
// colour wins, then the record's: 255 on the net and 7 on the record give 7, and 255 on both gives
// FALSE.
BOOL XVArrowWrapper::RoleGetColorIndex(int role, int& index) {
  index = kNoColor;
  const sNet* net = Net();
  if (role == 2 || !net) return FALSE;
  index = net->clr[role];
  const sModel* m = m_pBaseModel;
  if (index == kNoColor && m && m->icoms && net->icom >= 0 && net->icom < m->icomslots)
    index = m->icoms[net->icom].clr[role];
  return index != kNoColor ? TRUE : FALSE;
}

BOOL XVArrowWrapper::RoleSetColorIndex(int role, BYTE index) {
  // Answers TRUE without storing anything, because the net has entries for roles 0 and 1 alone.
  if (role == 2) return TRUE;
  sNet* net = Net();
  if (!net) return FALSE;
  net->clr[role] = index;
  m_bRepaintLinks = TRUE;
  return TRUE;
}

void XVArrowWrapper::RoleGetName(int role, std::string& name) {
  name = MsgText(role == 0 ? kStrLabelColor : role == 1 ? kStrArrowColor : kStrBoth);
}

// The letter is the first character of a string-table text, so it can differ by language; an empty
// text or role 2 gives a blank.
void XVArrowWrapper::RoleGetLetter(int role, char& letter) {
  if (role == 2) {
    letter = ' ';
    return;
  }
  const std::string text = MsgText(role == 0 ? kStrT : kStrA);
  letter = text.empty() ? ' ' : text[0];
}

// Label and line share the drawing text colour as their default, whatever the role.
COLORREF XVArrowWrapper::RoleGetDefaultColor(int) { return g_drtxtcolor; }
