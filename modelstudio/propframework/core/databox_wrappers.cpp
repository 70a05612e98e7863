/*
 * Reads and edits the data boxes of a model, for the dictionary rows and for the property sheets.
 * A box record holds a referent kind and a reference index, and its shown name comes from the
 * referenced arrow or entity, or from the record itself. The dictionary wrappers write straight to
 * the record. The sheet wrappers keep the picked kind, arrow and entity in members of their own,
 * and SetName then passes that choice to the model and binds the sheet to the resulting record.
 * Reference numbers are read and written on the master record, so occurrences of one box share a
 * number.
 */
#include "modelstudio/propframework/core/databox_wrappers.h"

#include <climits>

#include "modelstudio/propframework/core/activity_wrapper_calls.h"
#include "modelstudio/propframework/core/methodology_wrappers.h"
#include "modelstudio/propframework/core/name_list_calls.h"
#include "platform/core/services.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/objects.h"
#include "uiresources/string_ids.h"

namespace {

// These values are compared with the kind field of an activity record. Any other kind, such as 0,
// gives an empty name in DataBoxName.
constexpr int kReferentArrow = 2;
constexpr int kReferentEntity = 3;
constexpr int kReferentOther = 4;

// Checks the model, the table and the range of the id, but not whether the slot is in use; callers
// that scan for live records test inuse themselves.
sActiv* RecordOf(sModel* m, int id) {
  return m && m->acts && id >= 0 && id < m->actslots ? &m->acts[id] : nullptr;
}

// The master of a record: the record it stands for, or itself.
sActiv* MasterOf(sModel* m, sActiv* a) {
  // A negative orig marks a record that is its own master. The lookup goes one step and does not
  // follow a chain; an orig outside the table falls back to the record itself, so the result is
  // null just for a null input.
  if (!a || a->orig < 0) return a;
  sActiv* master = RecordOf(m, a->orig);
  return master ? master : a;
}

// The name of a data box by its referent kind; empty for another kind.
std::string DataBoxName(sModel* m, int kind, int target, const char* own, int actid) {
  // The target is an index into the arrow table here and into the entity table below, so the same
  // number means different things under the two kinds. An index out of range gives an empty name,
  // not a placeholder.
  if (kind == kReferentArrow) {
    if (target < 0 || target >= m->icomslots) return {};
    const char* name = m->icoms[target].name;
    return name && *name ? name : LoadMsgStr1d(pm::uiresources::kStrUntitledArrow, target);
  }
  // Unlike an arrow, an entity without a name gets an empty string and no untitled text.
  if (kind == kReferentEntity) {
    if (target < 0 || target >= m->entslots) return {};
    const char* name = m->ents[target].name;
    return name ? name : "";
  }
  // The target plays no part for this kind: the name is the record's own, and the activity id
  // fills the placeholder when that is null or empty.
  if (kind == kReferentOther)
    return own && *own ? own : LoadMsgStr1d(pm::uiresources::kStrUntitledObject, actid);
  return {};
}

// An empty list, where the entity list is not built yet.
class EmptyNameList : public XVBaseNameListIter {
 protected:
  void Advance() override {}
  void ResetImplementation() override {}
};

// The returned unique_ptr takes ownership of the list the host makes. A null from the host becomes
// an empty list, so PickList can hand out the entity list without a null check.
std::unique_ptr<XVBaseNameListIter> MakeEntityList(sModel* model) {
  if (XVBaseNameListIter* list = pm::propframework::CurrentNameListHost().makeEntityListIter(model))
    return std::unique_ptr<XVBaseNameListIter>(list);
  return std::make_unique<EmptyNameList>();
}

}  // namespace

// ---- dictionary rows ----------------------------------------------------------

DataBoxActivityDTWrapper::DataBoxActivityDTWrapper(sModel* model) : BaseActivityDTWrapper(model) {}

void DataBoxActivityDTWrapper::GetName(std::string& name) {
  name.clear();
  sModel* m = m_pBaseModel;
  const sActiv* a = GetActivityRecord();
  // Both tables must exist even when the record needs neither of them; otherwise the name stays
  // empty.
  if (!a || !m->icoms || !m->ents || m_nActivityId < 0) return;
  name = DataBoxName(m, a->kind, a->xref, a->name, m_nActivityId);
}

void DataBoxActivityDTWrapper::GetReferentKind(int& kind) {
  const sActiv* a = GetActivityRecord();
  kind = a ? a->kind : 0;
}

namespace {
// For kinds 2 and 3 the name pointer in the record belongs to the arrow or the entity, so code
// that replaces the name has to give up the link first.
bool BorrowsName(const sActiv* a) { return a->kind == 2 || a->kind == 3; }
}  // namespace

// Entering the text a borrowing box already shows succeeds and keeps its link. A different text
// turns the box into one with a name of its own.
BOOL DataBoxActivityDTWrapper::SetName(std::string name) {
  sActiv* a = GetActivityRecord();
  if (!a) return FALSE;
  if (BorrowsName(a)) {
    // The name is the arrow's or the entity's: it is never freed here.
    if (a->name != nullptr && name == a->name) return TRUE;
    // Has to come before the base class call, which would otherwise work on a record whose name
    // pointer belongs to an arrow or entity.
    set_activ_kind(m_pBaseModel, a, 0);
  }
  return BaseActivityDTWrapper::SetName(std::move(name));
}

BOOL DataBoxActivityDTWrapper::SetReferentKind(int kind) {
  sActiv* a = GetActivityRecord();
  if (!a) return FALSE;
  set_activ_kind(m_pBaseModel, a, kind);
  return TRUE;
}

BOOL DataBoxActivityDTWrapper::HasArrows() {
  return m_pBaseModel && m_pBaseModel->nicoms > 0 ? TRUE : FALSE;
}

BOOL DataBoxActivityDTWrapper::HasEntities() {
  return m_pBaseModel && m_pBaseModel->nents > 0 ? TRUE : FALSE;
}

int DataBoxActivityDTWrapper::GetReferencedId() {
  const sActiv* a = GetActivityRecord();
  return a ? a->xref : -1;
}

BOOL DataBoxActivityDTWrapper::SetReferencedId(int id) {
  sActiv* a = GetActivityRecord();
  if (!a) return FALSE;
  // Stored before set_activ_kind runs, because the borrowed name has to come from the new target.
  // The id is not range checked here; DataBoxName does that when it reads the name.
  a->xref = id;
  // A borrowed name follows to the newly referenced arrow or entity.
  if (BorrowsName(a)) set_activ_kind(m_pBaseModel, a, a->kind);
  return TRUE;
}

sActiv* DataBoxReferenceDTWrapper::Master() {
  return m_pBaseModel ? MasterOf(m_pBaseModel, GetActivityRecord()) : nullptr;
}

// The number comes from the master, so an occurrence reports the same one as its master; -1 means
// there is no model or no record.
void DataBoxReferenceDTWrapper::GetReferenceNumber(int& number) {
  const sActiv* master = Master();
  number = master ? master->num : -1;
}

BOOL DataBoxReferenceDTWrapper::SetReferenceNumber(int number) {
  sActiv* master = Master();
  if (!master) return FALSE;
  master->num = number;
  return TRUE;
}

BOOL DataBoxReferenceDTWrapper::IsNumberAvailable(int) { return FALSE; }

// The member pointer selects which counter of the model is kept ahead, nextdstore for data stores
// or nextext for external references, so both kinds share this code.
BOOL DataBoxReferenceDTWrapper::SetNumberAndNext(int number, int sModel::*next) {
  // The qualified call is needed: the overrides of SetReferenceNumber in the derived wrappers call
  // this method, and a virtual call would recurse without end.
  if (!DataBoxReferenceDTWrapper::SetReferenceNumber(number)) return FALSE;
  int stored = -1;
  GetReferenceNumber(stored);
  // Keeps the counter above every number stored through here. With the counter at 5, storing 7
  // moves it to 8, while storing 3 leaves it at 5.
  if (m_pBaseModel->*next <= stored) m_pBaseModel->*next = stored + 1;
  return TRUE;
}

// The 4 given to NewRecord is the one SetObjectId passes to AttachIfValid, so the two have to
// change together. The external reference and referent wrappers pair 5 and 6 in the same way.
BOOL DataStoreActivityDTWrapper::CreateObject() {
  const int id = NewRecord(4, kReferentOther);
  return id < 0 ? FALSE : SetObjectId(id);
}

BOOL DataStoreActivityDTWrapper::SetObjectId(int id) { return AttachIfValid(id, 4); }

BOOL DataStoreActivityDTWrapper::SetReferenceNumber(int number) {
  return SetNumberAndNext(number, &sModel::nextdstore);
}

// Returns the model's counter without searching the records or advancing it, so repeated calls
// give the same number until one is stored.
void DataStoreActivityDTWrapper::FindNextFreeNumber(int& number) {
  number = m_pBaseModel ? m_pBaseModel->nextdstore : -1;
}

BOOL ExtReferentActivityDTWrapper::CreateObject() {
  const int id = NewRecord(5, kReferentOther);
  if (id < 0) return FALSE;
  // Takes the counter's value and then advances it: with nextext at 3 the new record gets 3 and
  // the next one 4.
  m_pBaseModel->acts[id].num = m_pBaseModel->nextext++;
  return SetObjectId(id);
}

BOOL ExtReferentActivityDTWrapper::SetObjectId(int id) { return AttachIfValid(id, 5); }

BOOL ExtReferentActivityDTWrapper::SetReferenceNumber(int number) {
  return SetNumberAndNext(number, &sModel::nextext);
}

void ExtReferentActivityDTWrapper::FindNextFreeNumber(int& number) {
  number = m_pBaseModel ? m_pBaseModel->nextext : -1;
}

BOOL ReferentActivityDTWrapper::CreateObject() {
  const int id = NewRecord(6, kReferentOther);
  return id < 0 ? FALSE : SetObjectId(id);
}

BOOL ReferentActivityDTWrapper::SetObjectId(int id) { return AttachIfValid(id, 6); }

// ---- property sheets ------------------------------------------------------------

DataBoxPSWrapper::DataBoxPSWrapper(XVBaseDiagramHitHandler* owner, int box, sModel* model,
                                   sDiagr* diagram, pm::propframework::DiagramWindow* window,
                                   int labelId, int placeKind, int boxActivity, int bindId,
                                   int placeIndex)
    : BaseActivityPSWrapper(owner, labelId, placeKind == kDataBoxOnBox ? box : -1, model, diagram),
      m_nPlaceKind(placeKind),
      m_nPlaceIndex(placeIndex),
      m_pWindow(window),
      m_pArrowNames(std::make_unique<XVArrowNameListIter>(model, 0)),
      m_pEntityNames(MakeEntityList(model)) {
  // Without a model nothing is bound, and the members set below keep their initial values.
  if (!model) return;
  m_nBoxActivity = boxActivity;
  // A bindId of -1 means the sheet opens on the activity of the box itself; any other value names
  // the record to attach instead.
  const int id = bindId == -1 ? boxActivity : bindId;
  if (const sActiv* a = RecordOf(model, id)) {
    Attach(id);
    m_nReferentKind = a->kind;
    // The reference is copied after a range check, so a stale index in the record does not become
    // the sheet's current choice.
    if (a->kind == kReferentArrow && a->xref >= 0 && a->xref < model->icomslots) m_nArrow = a->xref;
    if (a->kind == kReferentEntity && a->xref >= 0 && a->xref < model->entslots)
      m_nEntity = a->xref;
  }
  m_bBound = 1;
}

DataBoxPSWrapper::~DataBoxPSWrapper() = default;

sActiv* DataBoxPSWrapper::Master() {
  return m_pBaseModel ? MasterOf(m_pBaseModel, GetActivityRecord()) : nullptr;
}

// Leaves the sheet attached to the master, so edits reach the record the occurrences share. If
// record 30 has orig 12, it attaches 30 and then 12. An id outside the table leaves the present
// binding alone.
void DataBoxPSWrapper::BindWithMaster(int id) {
  const sActiv* a = RecordOf(m_pBaseModel, id);
  if (!a) return;
  Attach(id);
  if (a->orig >= 0 && RecordOf(m_pBaseModel, a->orig)) Attach(a->orig);
}

// The first match in slot order wins, and the sheet's own record is not excluded. Just records of
// the same box type with a referent kind from 2 to 4 count; id is left untouched when nothing
// matches.
BOOL DataBoxPSWrapper::FindActivityByName(std::string name, int& id) {
  const sModel* m = m_pBaseModel;
  const sActiv* own = GetActivityRecord();
  if (name.empty() || !m || !own) return FALSE;
  for (int i = 0; i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (a.inuse && a.boxtype == own->boxtype && a.kind >= 2 && a.kind <= 4 &&
        IsSameText(name, a.name)) {
      id = i;
      return TRUE;
    }
  }
  return FALSE;
}

void DataBoxPSWrapper::GetName(std::string& name) {
  name.clear();
  sModel* m = m_pBaseModel;
  const sActiv* a = GetActivityRecord();
  if (!a || !m->icoms || !m->ents) return;
  // Uses the sheet's pending choice rather than the record's kind and xref, so a fresh pick shows
  // its name before SetName stores it. For a box with its own name the target is ignored.
  const int target = m_nReferentKind == kReferentArrow ? m_nArrow : m_nEntity;
  name = DataBoxName(m, m_nReferentKind, target, a->name, m_nActivityId);
}

// Rejects just the empty name, and tells the user in a message box; the property sheet argument is
// not used.
BOOL DataBoxPSWrapper::ValidateName(std::string name, pm::propframework::PropertySheet*) {
  if (!name.empty()) return TRUE;
  AfxMessageBox(LoadMsgStr(pm::uiresources::kStrPleaseSpecifyValidName),
                MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

BOOL DataBoxPSWrapper::SetName(std::string name) {
  // Cleared first so that an early return does not leave the flag of an earlier call;
  // SetDataBoxReferent receives its address below.
  m_bNewNumber = FALSE;
  // What this holds depends on the kind: an arrow index, an entity index, or the id of the bound
  // activity. For a box with its own name -1 is passed when the sheet is not bound to a picked
  // record.
  int referenced = -1;
  if (m_nReferentKind == kReferentArrow)
    referenced = m_nArrow;
  else if (m_nReferentKind == kReferentEntity)
    referenced = m_nEntity;
  else if (m_nReferentKind == kReferentOther)
    referenced = m_bBound ? m_nActivityId : -1;
  else
    return FALSE;
  const sActiv* a = GetActivityRecord();
  sPage* page = m_pWindow ? m_pWindow->GetPage() : nullptr;
  if (!m_pBaseModel || !a || !page) return FALSE;
  const int result =
      m_model.SetDataBoxReferent(m_nReferentKind, referenced, name.c_str(), m_nBoxActivity,
                                 m_nPlaceKind, m_nPlaceIndex, page, &m_bNewNumber, a->boxtype);
  // The result is the id of the record that now carries the referent, which need not be the one
  // attached before, so the sheet moves to it and on to its master.
  if (result >= 0) BindWithMaster(result);
  // From here the text getters read the attached record again, after AcceptListName may have
  // switched them off.
  m_bValid = TRUE;
  return TRUE;
}

// While m_bValid is FALSE the sheet is still attached to the record it showed before the pick, and
// passing its texts on would show them under the new name. The getters below follow the same
// pattern.
void DataBoxPSWrapper::GetDefinition(std::string& text) {
  text.clear();
  if (m_bValid) BaseActivityPSWrapper::GetDefinition(text);
}
void DataBoxPSWrapper::GetNote(std::string& text) {
  text.clear();
  if (m_bValid) BaseActivityPSWrapper::GetNote(text);
}
void DataBoxPSWrapper::GetSource(std::string& text) {
  text.clear();
  if (m_bValid) BaseActivityPSWrapper::GetSource(text);
}
void DataBoxPSWrapper::GetAuthor(std::string& text) {
  text.clear();
  if (m_bValid) BaseActivityPSWrapper::GetAuthor(text);
}
void DataBoxPSWrapper::GetFacts(std::string& text) {
  text.clear();
  if (m_bValid) BaseActivityPSWrapper::GetFacts(text);
}
void DataBoxPSWrapper::GetObjects(std::string& text) {
  text.clear();
  if (m_bValid) BaseActivityPSWrapper::GetObjects(text);
}
void DataBoxPSWrapper::GetConstraints(std::string& text) {
  text.clear();
  if (m_bValid) BaseActivityPSWrapper::GetConstraints(text);
}
void DataBoxPSWrapper::GetDescription(std::string& text) {
  text.clear();
  if (m_bValid) BaseActivityPSWrapper::GetDescription(text);
}

int DataBoxPSWrapper::GetStatusKind() {
  return m_bValid ? BaseActivityPSWrapper::GetStatusKind() : 1;
}

int DataBoxPSWrapper::GetStatusIndex() {
  return m_bValid ? BaseActivityPSWrapper::GetStatusIndex() : 0;
}

void DataBoxPSWrapper::GetStatusText(std::string& text) {
  text.clear();
  if (m_bValid) BaseActivityPSWrapper::GetStatusText(text);
}

BOOL DataBoxPSWrapper::RoleGetColorIndex(int role, int& index) {
  if (m_bValid) return BaseActivityPSWrapper::RoleGetColorIndex(role, index);
  // The caller gets a defined index together with FALSE, in place of the colour of the previously
  // attached record.
  index = 255;
  return FALSE;
}

// The caller borrows the returned list: the arrow and entity lists belong to this wrapper. The
// arrow list also serves when there is no record or the kind is none of the three.
XVBaseNameListIter* DataBoxPSWrapper::PickList(XVBaseNameListIter* own) {
  if (GetActivityRecord()) {
    if (m_nReferentKind == kReferentEntity) return m_pEntityNames.get();
    if (m_nReferentKind == kReferentOther) return own;
  }
  return m_pArrowNames.get();
}

BOOL DataBoxPSWrapper::AcceptListName(std::string, int tag) {
  // Dropping the binding here is what makes SetName pass -1 as the reference for a box with its
  // own name.
  if (tag == -1) {
    m_bBound = FALSE;
    return FALSE;
  }
  // The same tag again is no change, so FALSE spares the caller a refresh and keeps the texts as
  // they are.
  if (tag == m_nLastTag) return FALSE;
  m_bBound = TRUE;
  m_nLastTag = tag;
  const sActiv* own = GetActivityRecord();
  if (!m_pBaseModel || !own) return FALSE;
  const int kind = m_nReferentKind;
  // For this kind the tag is an activity id and can be bound directly; for the other two it is an
  // arrow or entity index that first has to be matched to a record.
  if (kind == kReferentOther) {
    BindWithMaster(tag);
    return TRUE;
  }
  if (kind != kReferentArrow && kind != kReferentEntity) return FALSE;
  if (kind == kReferentArrow)
    m_nArrow = tag;
  else
    m_nEntity = tag;
  // The master data box that already names the picked arrow or entity.
  const BYTE boxKind = own->boxtype;
  const sModel* m = m_pBaseModel;
  // With kind 2 and tag 7 this looks for a record in use that has kind 2, xref 7, the same box
  // type and orig -1. The test on orig leaves out occurrences, which share their master's data.
  for (int i = 0; i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (a.inuse && a.kind == kind && a.boxtype == boxKind && a.orig == -1 && a.xref == tag) {
      BindWithMaster(i);
      m_bBound = m_bValid = TRUE;
      return TRUE;
    }
  }
  // None yet: the pages show empty texts until the name is stored.
  m_bBound = m_bValid = FALSE;
  return TRUE;
}

// Changes the sheet's choice alone; the record keeps its kind until SetName runs.
BOOL DataBoxPSWrapper::SetReferentKind(int kind) {
  m_nReferentKind = kind;
  // Tags of different lists overlap: without this reset, picking entity 7 after arrow 7 would be
  // taken for a repeat and ignored.
  m_nLastTag = -1;
  return TRUE;
}

BOOL DataBoxPSWrapper::HasArrows() {
  return m_pBaseModel && m_pBaseModel->nicoms > 0 ? TRUE : FALSE;
}

BOOL DataBoxPSWrapper::HasEntities() {
  return m_pBaseModel && m_pBaseModel->nents > 0 ? TRUE : FALSE;
}

void DataBoxReferencePSWrapper::GetReferenceNumber(int& number) {
  const sActiv* master = m_bBound ? Master() : nullptr;
  number = master ? master->num : -1;
}

BOOL DataBoxReferencePSWrapper::SetReferenceNumber(int number) {
  // On an unbound sheet the call just sets the binding and reports success without storing the
  // number. A further call, or one after IsNumberAvailable has returned TRUE, writes to the
  // master.
  if (!m_bBound) {
    m_bBound = TRUE;
    return TRUE;
  }
  sActiv* master = Master();
  if (!master || number < 1) return FALSE;
  master->num = number;
  return TRUE;
}

BOOL DataBoxReferencePSWrapper::IsNumberAvailable(int number) {
  const sActiv* a = GetActivityRecord();
  if (!a) return FALSE;
  // Runs before the range check, so the message about the allowed range appears just for a number
  // that passed this test.
  if (!valid_dsext_num(0, m_pBaseModel, a->boxtype, number, m_nActivityId)) return FALSE;
  if (number < 1) {
    AfxMessageBox(LoadMsgStr2d(pm::uiresources::kStrPleaseEnterNumberBetween, 1, INT_MAX),
                  MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  // A side effect of a successful query: if 12 is found available, SetReferenceNumber(12)
  // afterwards stores 12 instead of merely binding the sheet.
  m_bBound = TRUE;
  return TRUE;
}

void DataBoxReferencePSWrapper::FindNextFreeNumber(int& number) {
  // The candidates go through IsNumberAvailable, so accepting one also binds the sheet, and the
  // search follows the box type of the attached record.
  pm::propframework::StepToFreeNumber(number, [this](int n) { return IsNumberAvailable(n); });
}

DataStorePSWrapper::DataStorePSWrapper(XVBaseDiagramHitHandler* owner, int box, sModel* model,
                                       sDiagr* diagram, pm::propframework::DiagramWindow* window,
                                       int placeKind, int boxActivity, int bindId, int placeIndex)
    : DataBoxReferencePSWrapper(owner, box, model, diagram, window, 14214, placeKind, boxActivity,
                                bindId, placeIndex),
      m_names(model) {}

// The default caption takes the plural noun and the all-occurrences caption the singular; the two
// other sheet kinds below follow the same rule.
void DataStorePSWrapper::GetDefaultCheckText(std::string& text) {
  CheckTexts(text, pm::uiresources::kStrSetAsDefaultNew,
             pm::uiresources::kStrDataStores);  // "Data Stores"
}

void DataStorePSWrapper::GetAllOccurrencesCheckText(std::string& text) {
  CheckTexts(text, pm::uiresources::kStrApplyAllOccurrences,
             pm::uiresources::kStrDataStore3);  // "Data Store"
}

ExtRfrntPSWrapper::ExtRfrntPSWrapper(XVBaseDiagramHitHandler* owner, int box, sModel* model,
                                     sDiagr* diagram, pm::propframework::DiagramWindow* window,
                                     int placeKind, int boxActivity, int bindId, int placeIndex)
    : DataBoxReferencePSWrapper(
          owner, box, model, diagram, window,
          pm::uiresources::NumberOf(pm::uiresources::kStrExternalReferenceName), placeKind,
          boxActivity, bindId, placeIndex),
      m_names(model) {}

void ExtRfrntPSWrapper::GetDefaultCheckText(std::string& text) {
  CheckTexts(text, pm::uiresources::kStrSetAsDefaultNew,
             pm::uiresources::kStrExternalReferences);  // "External References"
}

void ExtRfrntPSWrapper::GetAllOccurrencesCheckText(std::string& text) {
  CheckTexts(text, pm::uiresources::kStrApplyAllOccurrences,
             pm::uiresources::kStrExternalReference);  // "External Reference"
}

RfrntPSWrapper::RfrntPSWrapper(XVBaseDiagramHitHandler* owner, int box, sModel* model,
                               sDiagr* diagram, pm::propframework::DiagramWindow* window,
                               int placeKind, int boxActivity, int bindId, int placeIndex)
    : DataBoxPSWrapper(owner, box, model, diagram, window,
                       pm::uiresources::NumberOf(pm::uiresources::kStrReferentName2), placeKind,
                       boxActivity, bindId, placeIndex),
      m_names(model) {}

// This sheet builds directly on DataBoxPSWrapper and not on DataBoxReferencePSWrapper, so the
// reference number handling above does not apply to it.
void RfrntPSWrapper::GetDefaultCheckText(std::string& text) {
  CheckTexts(text, pm::uiresources::kStrSetAsDefaultNew,
             pm::uiresources::kStrReferents);  // "Referents"
}

void RfrntPSWrapper::GetAllOccurrencesCheckText(std::string& text) {
  CheckTexts(text, pm::uiresources::kStrApplyAllOccurrences,
             pm::uiresources::kStrReferent4);  // "Referent"
}
