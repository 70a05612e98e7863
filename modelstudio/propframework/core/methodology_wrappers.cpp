/*
 * Backs the property sheets of activity and junction boxes and the rows of the junction
 * dictionary. A sheet wrapper is built over a bit map of the records its box may take, attaches to
 * the activity the box shows, and then checks typed names against that map and the page. A pick
 * from the name list updates the map and moves the wrapper to the picked record. DFD and IDEF3
 * numbers are written to the page's box and followed by a shared renumbering step, while junction
 * numbers sit in the activity table and draw on the model's nextnum counter.
 */
#include "modelstudio/propframework/core/methodology_wrappers.h"

#include "base/basicutil/string_functions.h"
#include "modelstudio/propframework/core/activity_wrapper_calls.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "procdata/core/arrow_repair.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"

namespace {

constexpr int kActivityNameLabel = 13078;  // "Activity Name:"
constexpr int kJunctionNameLabel = 14273;  // "Junction Name:"

// Null for a missing table or an id outside it, so ids such as -1 can be passed in directly. A
// slot inside the table is returned whether or not it is in use.
sActiv* RecordOf(sModel* m, int id) {
  return m && m->acts && id >= 0 && id < m->actslots ? &m->acts[id] : nullptr;
}

// The activity the box shows, -1 without one.
int BoxActivityOf(const sDiagr* diagram, int box) {
  // Works from its arguments alone because JunctionPSWrapper calls it while building its base
  // class, before any member of the wrapper exists.
  const sPage* p = diagram ? diagram->page : nullptr;
  return p && p->dabs && box >= 0 && box < p->dabslots ? p->dabs[box].actid : -1;
}

// Tests the record's kind, not its boxtype. SetJunctionType keeps boxtype two above kind, so kinds
// 5 to 9 go with box types 7 to 11.
bool IsJunctionType(int type) { return type >= 5 && type <= 9; }

}  // namespace

namespace pm::propframework {

// ---- ListedActivityPSWrapper ------------------------------------------------

ListedActivityPSWrapper::ListedActivityPSWrapper(XVBaseDiagramHitHandler* owner, int labelId,
                                                 int box, sModel* model, sDiagr* diagram,
                                                 const XVBaseActivityBitMap& bits)
    : BaseActivityPSWrapper(owner, labelId, box, model, diagram),
      m_bits(bits),
      m_pNames(std::make_unique<XVActivityNameListIter>(model, &m_bits)) {}

// m_pNames is built with the address of m_bits. It is declared after the map, so it is constructed
// later and destroyed first; swapping the two declarations would break that.
ListedActivityPSWrapper::~ListedActivityPSWrapper() = default;

// Called from the constructors of the derived sheets, once the map exists. A box without a valid
// activity leaves the wrapper unattached.
void ListedActivityPSWrapper::AttachToBox() {
  const sDab* box = GetBox();
  if (box && RecordOf(m_pBaseModel, box->actid)) Attach(box->actid);
}

BOOL ListedActivityPSWrapper::AcceptListName(std::string, int tag) {
  if (!m_pDiagram || !m_pBaseModel) return FALSE;
  m_bits.Mark(m_nActivityId, true);
  // Clearing the picked id must come after freeing the old one: when the user picks the record
  // already wrapped, both calls hit the same bit and it has to end up not selectable.
  m_bits.Mark(tag, false);
  if (RecordOf(m_pBaseModel, tag)) Attach(tag);
  return TRUE;
}

// Always FALSE, so a validation can return the call directly. Without a sheet the name is still
// refused, just without a message.
BOOL ListedActivityPSWrapper::Refuse(pm::propframework::PropertySheet* sheet,
                                     pm::uiresources::StringId message) {
  if (sheet) sheet->ReportMessage(message, pm::platform::kNoHelp);
  return FALSE;
}

// Looks through the kind 0 records in use that carry the name, ignoring white space and case. The
// scan goes on past a harmless match because a later record with the same name may still conflict.
// id receives the last match looked at, even when the answer is false.
bool ListedActivityPSWrapper::ActivityConflict(const std::string& name, int mode, int ownKind,
                                               bool idef3, int& id) {
  const sModel* m = m_pBaseModel;
  if (!m || !m->acts) return false;
  for (int i = 0; i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (!a.inuse || a.kind != 0 || (idef3 && mode == 1 && a.boxtype == 3)) continue;
    if (skipwhitecmpi(a.name, name.c_str()) != 0) continue;
    id = i;
    // In mode 1 without idef3 this ownership test is skipped and only the box type below counts.
    // Otherwise the record must be the wrapper's own or selectable in the map, and the g_cutpaste
    // record conflicts even then.
    if (idef3 || mode == 0) {
      const bool acceptable = i == m_nActivityId || m_bits.Test(i);
      if (!acceptable || i == g_cutpaste) return true;
    }
    // Box type 0 fits any methodology. With ownKind 1, a record of box type 2 conflicts, while one
    // of type 0 or 1 passes.
    if (a.boxtype != 0 && a.boxtype != ownKind) return true;
  }
  return false;
}

BOOL ListedActivityPSWrapper::ValidateActivityName(const std::string& name,
                                                   pm::propframework::PropertySheet* sheet,
                                                   int ownKind) {
  if (name.empty()) return TRUE;
  int id = -1;
  // A name the box already shows skips the conflict scan only; the page check after it still runs.
  if (!IsBoxActivityName(name) && ActivityConflict(name, IsFEOPage() ? 1 : 0, ownKind, false, id))
    return Refuse(sheet, pm::uiresources::kStrActivityNameAlreadyUse);
  if (IsNameUsedOnPage(name)) return Refuse(sheet, pm::uiresources::kStrActivityNameAlreadyUse);
  return TRUE;
}

// Compares stored box numbers, so a caller that shows them shifted, as the DFD sheet does, must
// convert first.
bool ListedActivityPSWrapper::OtherBoxHasNumber(int boxnum) const {
  const sPage* p = GetPage();
  if (!p || !p->dabs) return false;
  for (int b = 0; b < p->dabslots; ++b)
    if (b != m_nBox && p->dabs[b].inuse && p->dabs[b].boxnum == boxnum) return true;
  return false;
}

// Call it after the new boxnum is stored, since the scan reads it. pgword becomes one past the
// highest number in use and at least 1: boxes 1, 4 and 2 give 5, an empty page gives 1.
void ListedActivityPSWrapper::Renumber() {
  sPage* p = GetPage();
  if (!p) return;
  int next = 1;
  for (int b = 0; p->dabs && b < p->dabslots; ++b)
    if (p->dabs[b].inuse && p->dabs[b].boxnum >= next) next = p->dabs[b].boxnum + 1;
  p->pgword = next;
  const int dgrid = DiagramIndex();
  // A diagram with no index or a nonzero sub stops here with only pgword changed; the model-wide
  // renumbering, titles and explorer trees are left alone.
  if (dgrid < 0 || m_pDiagram->sub != 0) return;
  renum_dgrs2(m_pBaseModel, m_pBaseModel->dgrs, dgrid);
  renum_i3dgrs(m_pBaseModel);
  nonfeo_win_titles(m_pBaseModel);
  fix_priors();
  UpdateExplorerTrees();
}

}  // namespace pm::propframework

// ---- IDEF0 -------------------------------------------------------------------

IDEF0ActivityPSWrapper::IDEF0ActivityPSWrapper(XVBaseDiagramHitHandler* owner, int box,
                                               sModel* model, sDiagr* diagram)
    : ListedActivityPSWrapper(owner, kActivityNameLabel, box, model, diagram,
                              XVUnassignedActivityBitMap(model)) {
  AttachToBox();
}

BOOL IDEF0ActivityPSWrapper::ValidateName(std::string name,
                                          pm::propframework::PropertySheet* sheet) {
  return ValidateActivityName(name, sheet, 1);
}

// ---- DFD ---------------------------------------------------------------------

DFDActivityPSWrapper::DFDActivityPSWrapper(XVBaseDiagramHitHandler* owner, int box, sModel* model,
                                           sDiagr* diagram)
    : ListedActivityPSWrapper(owner, kActivityNameLabel, box, model, diagram,
                              XVUnassignedActivityBitMap(model)) {
  AttachToBox();
}

BOOL DFDActivityPSWrapper::ValidateName(std::string name, pm::propframework::PropertySheet* sheet) {
  return ValidateActivityName(name, sheet, 2);
}

BOOL DFDActivityPSWrapper::IsOnContextPage() {
  return m_pDiagram && m_pDiagram->kind == kDiagContext ? TRUE : FALSE;
}

// Box number 0 is shown as 1. The -1 set first stays when there is no box.
void DFDActivityPSWrapper::GetReferenceNumber(int& number) {
  number = -1;
  if (const sDab* box = GetBox()) number = box->boxnum + 1;
}

BOOL DFDActivityPSWrapper::SetReferenceNumber(int number) {
  sDab* box = GetBox();
  if (!box) return FALSE;
  box->boxnum = number - 1;
  Renumber();
  return TRUE;
}

// Tests the stored form: a shown 3 is free when no other box in use on the page holds 2. The
// wrapper's own number counts as available.
BOOL DFDActivityPSWrapper::IsNumberAvailable(int number) {
  if (number < 1) return FALSE;
  return OtherBoxHasNumber(number - 1) ? FALSE : TRUE;
}

void DFDActivityPSWrapper::FindNextFreeNumber(int& number) {
  // The incoming number is where the search starts, not a candidate: from 3 the first one tried is
  // 4. Numbers below 1 are refused by IsNumberAvailable, so a start of -1 passes over 0.
  pm::propframework::StepToFreeNumber(number, [this](int n) { return IsNumberAvailable(n); });
}

// ---- IDEF3 -------------------------------------------------------------------

IDEF3ActivityPSWrapper::IDEF3ActivityPSWrapper(XVBaseDiagramHitHandler* owner, int box,
                                               sModel* model, sDiagr* diagram, int dgrid)
    : ListedActivityPSWrapper(owner, kActivityNameLabel, box, model, diagram,
                              XVUnassignedIDEF3BitMap(model, dgrid)),
      m_nDiagramIndex(dgrid) {
  AttachToBox();
}

// Reads the kind through the index given at construction, not through m_pDiagram; a missing table
// or an index outside it gives -1.
int IDEF3ActivityPSWrapper::DiagramKind() const {
  const sModel* m = m_pBaseModel;
  if (!m || !m->dgrs || m_nDiagramIndex < 0 || m_nDiagramIndex >= m->dgrslots) return -1;
  return m->dgrs[m_nDiagramIndex].meth;
}

BOOL IDEF3ActivityPSWrapper::ValidateName(std::string name,
                                          pm::propframework::PropertySheet* sheet) {
  if (name.empty() || IsBoxActivityName(name)) return TRUE;
  const int kind = DiagramKind();
  // Name conflicts matter only on these two kinds; on the others, including -1, the name is
  // accepted unchecked.
  if (kind != kMethIdef3 && kind != kMethSwimLane) return TRUE;
  int id = -1;
  // Mode 1 makes the scan pass over records of box type 3 on swim lanes, so sharing a name with
  // one of them is no conflict there.
  if (ActivityConflict(name, kind == kMethSwimLane ? 1 : 0, 3, true, id))
    return Refuse(sheet, pm::uiresources::kStrActivityNameAlreadyUse);
  if (IsNameUsedOnPage(name)) return Refuse(sheet, pm::uiresources::kStrActivityNameAlreadyUse);
  return TRUE;
}

void IDEF3ActivityPSWrapper::GetReferenceNumber(int& number) {
  number = -1;
  if (const sDab* box = GetBox()) number = box->boxnum;
}

BOOL IDEF3ActivityPSWrapper::SetReferenceNumber(int number) {
  sDab* box = GetBox();
  if (!box) return FALSE;
  // Stored as shown, without the shift by one that DFD boxes use.
  box->boxnum = number;
  Renumber();
  return TRUE;
}

BOOL IDEF3ActivityPSWrapper::IsNumberAvailable(int number) {
  if (number < 1 || OtherBoxHasNumber(number)) return FALSE;
  const int kind = DiagramKind();
  if ((kind == kMethIdef3 || kind == kMethSwimLane) &&
      pm::propframework::i3_boxnum_in_use(m_pBaseModel, number, m_nActivityId))
    return FALSE;
  return TRUE;
}

void IDEF3ActivityPSWrapper::FindNextFreeNumber(int& number) {
  pm::propframework::StepToFreeNumber(number, [this](int n) { return IsNumberAvailable(n); });
}

// ---- junction rows -------------------------------------------------------------

JunctionActivityDTWrapper::JunctionActivityDTWrapper(sModel* model)
    : BaseActivityDTWrapper(model) {}

BOOL JunctionActivityDTWrapper::CreateObject() {
  // The type byte stays 0 until a type is chosen.
  const int id = NewRecord(7, 0);
  // Leaving before the next step keeps a failed creation from using up a number.
  if (id < 0) return FALSE;
  // With nextnum at 12 the new junction gets 12 and the counter moves to 13.
  m_pBaseModel->acts[id].num = m_pBaseModel->nextnum++;
  return SetObjectId(id);
}

BOOL JunctionActivityDTWrapper::SetObjectId(int id) { return AttachIfValid(id, -1); }

void JunctionActivityDTWrapper::GetJunctionType(int& type) {
  const sActiv* a = GetActivityRecord();
  type = a ? a->kind : 0;
}

BOOL JunctionActivityDTWrapper::SetJunctionType(int type) {
  sActiv* a = GetActivityRecord();
  if (!a) return FALSE;
  a->kind = static_cast<BYTE>(type);
  a->boxtype = static_cast<BYTE>(type + 2);
  return TRUE;
}

// Follows orig one step, so a junction that refers to another record reads and changes that
// record's number. A negative or out-of-range orig falls back to the junction itself.
sActiv* JunctionActivityDTWrapper::NumberHolder() {
  sActiv* a = m_pBaseModel ? GetActivityRecord() : nullptr;
  if (!a) return nullptr;
  if (a->orig >= 0)
    if (sActiv* referenced = RecordOf(m_pBaseModel, a->orig)) return referenced;
  return a;
}

void JunctionActivityDTWrapper::GetReferenceNumber(int& number) {
  const sActiv* holder = NumberHolder();
  number = holder ? holder->num : -1;
}

BOOL JunctionActivityDTWrapper::SetReferenceNumber(int number) {
  sActiv* holder = NumberHolder();
  if (!holder || number < 1) return FALSE;
  holder->num = number;
  // Keeps the counter above any number set here: setting 20 with nextnum at 12 raises it to 21,
  // setting 5 leaves it at 12.
  if (number >= m_pBaseModel->nextnum) m_pBaseModel->nextnum = number + 1;
  return TRUE;
}

void JunctionActivityDTWrapper::FindNextFreeNumber(int& number) {
  // Ignores the incoming value and only reads the counter, so asking twice gives the same number
  // until one is used.
  number = m_pBaseModel ? m_pBaseModel->nextnum : -1;
}

BOOL JunctionActivityDTWrapper::IsNumberAvailable(int) { return FALSE; }

// ---- junction sheets -------------------------------------------------------------

JunctionPSWrapper::JunctionPSWrapper(XVBaseDiagramHitHandler* owner, int box, sModel* model,
                                     sDiagr* diagram, int dgrid)
    : ListedActivityPSWrapper(
          owner, kJunctionNameLabel, box, model, diagram,
          XVUnassignedJunctionBitMap(model, dgrid, BoxActivityOf(diagram, box))) {
  AttachToBox();
}

BOOL JunctionPSWrapper::ValidateName(std::string name, pm::propframework::PropertySheet* sheet) {
  if (name.empty() || IsBoxActivityName(name)) return TRUE;
  const sModel* m = m_pBaseModel;
  for (int i = 0; m && m->acts && i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (!a.inuse || !IsJunctionType(a.kind) || skipwhitecmpi(a.name, name.c_str()) != 0) continue;
    // One junction with this name that is neither the wrapped one nor selectable is enough to
    // refuse, so all matches are examined.
    if (i != m_nActivityId && !m_bits.Test(i))
      return Refuse(sheet, pm::uiresources::kStrJunctionNameAlreadyUse);
  }
  return TRUE;
}

// The first match in table order wins; id is left untouched when nothing matches.
BOOL JunctionPSWrapper::FindActivityByName(std::string name, int& id) {
  const sModel* m = m_pBaseModel;
  if (name.empty() || !m || !m->acts) return FALSE;
  for (int i = 0; i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (a.inuse && IsJunctionType(a.kind) && IsSameText(name, a.name)) {
      id = i;
      return TRUE;
    }
  }
  return FALSE;
}

void JunctionPSWrapper::GetJunctionType(int& type) {
  const sActiv* a = GetActivityRecord();
  type = a ? a->kind : 0;
}

BOOL JunctionPSWrapper::SetJunctionType(int type) {
  sActiv* a = GetActivityRecord();
  // Unlike the dictionary row, the sheet also needs its diagram, and nothing is written without
  // it.
  if (!a || !m_pDiagram) return FALSE;
  a->kind = static_cast<BYTE>(type);
  a->boxtype = static_cast<BYTE>(type + 2);
  // Both type bytes are already stored here, so the box is redrawn with its new type; without an
  // open window there is nothing to invalidate.
  if (m_pBaseModel && m_nBox >= 0 && m_pDiagram->hwnd)
    pm::shell::CurrentBoxDisplayHost().invalidDab(m_pBaseModel, m_pDiagram->hwnd, m_nBox);
  return TRUE;
}

void JunctionPSWrapper::GetDefaultCheckText(std::string& text) {
  CheckTexts(text, pm::uiresources::kStrSetAsDefaultNew,
             pm::uiresources::kStrJunctions);  // "Junctions"
}

void JunctionPSWrapper::GetAllOccurrencesCheckText(std::string& text) {
  CheckTexts(text, pm::uiresources::kStrApplyAllOccurrences,
             pm::uiresources::kStrJunction2);  // "Junction"
}
