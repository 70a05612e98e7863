/*
 * Reads and writes single entity and attribute records of a model through a stored table index.
 * SetObjectId or CreateObject positions a wrapper, and the accessors then fetch the record afresh
 * through Record(); without a record, text getters give an empty string and setters refuse.
 * Deletion is split in three: CanDelete and ConfirmDelete look at the uses of the record, while
 * DeleteObject checks only the model and the index, so the other two have to be consulted before
 * it. The global g_helpid switches those two into purge mode, where a use blocks the deletion
 * instead of raising a question.
 */
#include "modelstudio/propframework/core/entity_wrappers.h"

#include <string_view>

#include "base/basicutil/string_functions.h"
#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "platform/core/services.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/exchange_marks.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/objects.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

// The mode is read from the global at each call, so CanDelete and ConfirmDelete agree with each
// other only while g_helpid stays the same between them.
bool Purging() { return g_helpid == kHelpPurge; }

std::string Text(const char* text) { return text ? text : ""; }

// A copy of a heap text, handed out by the library, freed after copying.
std::string TakeText(char* text) {
  std::string out = Text(text);
  farzfree(text);
  return out;
}

// A null text compares equal to an empty one, which lets SetName match a missing prefix. Nothing
// is copied, so the view must not outlive the text.
std::string_view View(const char* text) { return text ? text : std::string_view{}; }

bool AttributeInUse(const sEA& a) { return (a.eflags & kEntityInUse) != 0; }

bool AssocNamesEntity(const sModel* m, int ent) {
  // The bound is the number of slots, not of live records. A slot whose icom is -1 is skipped, so
  // whatever its ent holds does not count as a use.
  for (int i = 0; m->assocs && i < m->assocslots; ++i)
    if (m->assocs[i].icom != -1 && m->assocs[i].ent == ent) return true;
  return false;
}

bool CrudNamesEntity(const sModel* m, int ent) {
  for (int i = 0; m->cruds && i < m->crudslots; ++i)
    if (m->cruds[i].icom != kFreeDataUsageSlot && m->cruds[i].key3 == ent) return true;
  return false;
}

// A master data box of referent kind 3 (entity) that refers to the entity.
bool MasterBoxNamesEntity(const sModel* m, int ent) {
  for (int i = 0; m->acts && i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (a.inuse && a.kind == 3 && a.orig == -1 && a.xref == ent) return true;
  }
  return false;
}

bool AssocNamesAttribute(const sModel* m, int att) {
  for (int i = 0; m->assocs && i < m->assocslots; ++i)
    if (m->assocs[i].icom != -1 && m->assocs[i].att == att) return true;
  return false;
}

bool IrunNamesAttribute(const sModel* m, int att) {
  for (int i = 0; m->iruns && i < m->irunslots; ++i)
    if (m->iruns[i].icom != kFreeDataUsageSlot && m->iruns[i].key3 == att) return true;
  return false;
}

// The exchange mark and the local mark: a record with neither belongs to
// the referenced data model and keeps its setting. Ticked, the record is no
// longer kept here only: a local mark left beside the exchange mark would be
// stored as process-only, and the synchronizer would pass the record over.
template <class Record>
BOOL SwitchExchange(Record* r, BOOL on) {
  if (!r || (!r->generated && !r->xvonly)) return FALSE;
  // Exactly one mark is set from here on, whichever way the flag goes. A switched record thus
  // never ends up with neither mark, which would make it read-only and refuse the next switch.
  if (on) {
    r->generated = 1;
    r->xvonly = 0;
  } else {
    r->generated = 0;
    r->xvonly = 1;
  }
  return TRUE;
}

// The same condition under which SwitchExchange refuses: marks 0 and 0, or no record at all, give
// TRUE; either mark alone gives FALSE.
template <class Record>
BOOL ReadOnlyRecord(const Record* r) {
  return !r || (!r->generated && !r->xvonly) ? TRUE : FALSE;
}

BOOL AskYesNo(const char* text) {
  return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES ? TRUE : FALSE;
}

}  // namespace

// ---- EntityDTWrapper ---------------------------------------------------------

EntityDTWrapper::EntityDTWrapper(sModel* model)
    : XVBaseWrapper(model, nullptr, Text(LoadMsgStr(kStrName2))) {
  SetLabel(Text(LoadMsgStr(kStrExchangeTevro)));
}

// Tests the range of the index but not the in-use bit, which SetObjectId tests when it positions
// the wrapper. Keep the pointer only within one call and fetch it again after a creation.
sEnt* EntityDTWrapper::Record() const {
  const sModel* m = m_pBaseModel;
  return m && m->ents && m_nIndex >= 0 && m_nIndex < m->entslots ? &m->ents[m_nIndex] : nullptr;
}

// A refused index leaves the former position in place, so callers must look at the result before
// they read or write.
BOOL EntityDTWrapper::SetObjectId(int index) {
  const sModel* m = m_pBaseModel;
  if (!m || !m->ents || index < 0 || index >= m->entslots ||
      !(m->ents[index].eflags & kEntityInUse))
    return FALSE;
  m_nIndex = index;
  return TRUE;
}

void EntityDTWrapper::GetName(std::string& name) {
  name.clear();
  if (Record()) name = TakeText(mk_FullEntityDisplayName(m_pBaseModel, m_nIndex));
}

BOOL EntityDTWrapper::SetName(std::string name) {
  sEnt* r = Record();
  if (!r) return FALSE;
  // A referent that borrows the entity's name follows the new text.
  const char* old = r->name;
  if (!SetStringMember(&r->name, name)) return FALSE;
  // Reached only once the new text is stored. It needs the former pointer as well as the new one,
  // which is why old is taken before SetStringMember replaces the member.
  follow_borrowed_name(m_pBaseModel, old, r->name);
  return TRUE;
}

void EntityDTWrapper::GetDefinition(std::string& text) {
  text.clear();
  if (const sEnt* r = Record()) text = Text(r->defn);
}

BOOL EntityDTWrapper::SetDefinition(std::string text) {
  sEnt* r = Record();
  return r && SetStringMember(&r->defn, text) ? TRUE : FALSE;
}

// Ticked for a record that takes part in the exchange: one with the exchange
// mark, and one of the data model (linked, with neither mark); not for one
// kept in this program only. The synchronizer reads the stored marks by the
// same rule.
BOOL EntityDTWrapper::GetFlag() {
  const sEnt* r = Record();
  return r && !pm::procdata::StoredMarksOf(*r).processOnly ? TRUE : FALSE;
}

BOOL EntityDTWrapper::SetFlag(BOOL flag) { return SwitchExchange(Record(), flag); }

BOOL EntityDTWrapper::IsReadOnly() { return ReadOnlyRecord(Record()); }

BOOL EntityDTWrapper::CreateObject() {
  if (!m_pBaseModel) return FALSE;
  int existed = 0;
  // The third argument of the dictionaries' creation is the local flag:
  // 1 gives the new record the local mark.
  const int index = new_ent(m_pBaseModel, nullptr, 1, &existed, 1, -1);
  // Going through SetObjectId puts the wrapper on the new record only if its slot is in use; a
  // result of -1 keeps the former position.
  return index != -1 ? SetObjectId(index) : FALSE;
}

BOOL EntityDTWrapper::ConfirmDelete(BOOL ask) {
  // Purge mode asks nothing, because there CanDelete already decides about the uses.
  if (Purging()) return TRUE;
  const sEnt* r = Record();
  // With ask off the answer is FALSE even for an unused entity; the test for uses is never
  // reached.
  if (!ask || !r) return FALSE;
  const sModel* m = m_pBaseModel;
  bool used = AssocNamesEntity(m, m_nIndex) || CrudNamesEntity(m, m_nIndex) ||
              MasterBoxNamesEntity(m, m_nIndex);
  // Owning an attribute is enough to raise the question: entity 5 without associations, cruds or
  // boxes still asks if one attribute in use has ent 5. The loop ends at the first hit.
  for (int i = 0; !used && m->atts && i < m->attslots; ++i)
    used = AttributeInUse(m->atts[i]) && m->atts[i].ent == m_nIndex;
  if (!used) return TRUE;
  const std::string question =
      Text(LoadMsgStr1(kStrDoYouReallyWantDeleteEntity, r->name ? r->name : ""));
  return AskYesNo(question.c_str());
}

BOOL EntityDTWrapper::CanDelete() {
  if (!Purging()) return IsReadOnly() ? FALSE : TRUE;
  if (IsReadOnly()) return FALSE;
  if (m_nIndex < 0) return TRUE;
  // No null test is needed here, since IsReadOnly answers TRUE when the model or the record is
  // missing.
  const sModel* m = m_pBaseModel;
  if (AssocNamesEntity(m, m_nIndex) || CrudNamesEntity(m, m_nIndex) ||
      MasterBoxNamesEntity(m, m_nIndex))
    return FALSE;
  // Stricter about what counts than ConfirmDelete: an attribute blocks the purge only when an irun
  // names it. Entity 5 with attributes 12 and 13 can go while no irun has key3 12 or 13, and must
  // stay as soon as one does.
  for (int i = 0; m->atts && i < m->attslots; ++i)
    if (AttributeInUse(m->atts[i]) && m->atts[i].ent == m_nIndex && IrunNamesAttribute(m, i))
      return FALSE;
  return TRUE;
}

// The index is not reset afterwards; position the wrapper again before using it for another
// record.
BOOL EntityDTWrapper::DeleteObject() {
  if (!m_pBaseModel || m_nIndex < 0) return FALSE;
  del_ent(m_pBaseModel, m_nIndex);
  return TRUE;
}

// A count of records, not a bound for indexes: those run up to entslots - 1, so a loop to this
// number could miss records.
int EntityDTWrapper::GetObjectCount() { return m_pBaseModel ? m_pBaseModel->nents : 0; }

// ---- AttributeDTWrapper ------------------------------------------------------

AttributeDTWrapper::AttributeDTWrapper(sModel* model)
    : XVBaseWrapper(model, nullptr, Text(LoadMsgStr(kStrName2))) {
  SetLabel(Text(LoadMsgStr(kStrExchangeTevro)));
}

sEA* AttributeDTWrapper::Record() const {
  const sModel* m = m_pBaseModel;
  return m && m->atts && m_nIndex >= 0 && m_nIndex < m->attslots ? &m->atts[m_nIndex] : nullptr;
}

BOOL AttributeDTWrapper::SetObjectId(int index) {
  const sModel* m = m_pBaseModel;
  if (!m || !m->atts || index < 0 || index >= m->attslots || m->atts[index].eflags == 0)
    return FALSE;
  m_nIndex = index;
  return TRUE;
}

void AttributeDTWrapper::GetName(std::string& name) {
  name.clear();
  const sEA* r = Record();
  if (!r) return;
  // An empty prefix counts as none, so the text comes out as "NAME" and not ".NAME".
  if (r->parentname && r->parentname[0]) {
    name = r->parentname;
    name += '.';
  }
  name += Text(r->name);
}

BOOL AttributeDTWrapper::SetName(std::string text) {
  sModel* m = m_pBaseModel;
  sEA* r = Record();
  if (!m || !r) return FALSE;
  std::string_view rest = text;
  if (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
  std::string prefix, name;
  const std::size_t dot = rest.find('.');
  // ".A.B" loses its leading dot and splits into prefix "A" and name "B". "A.B.C" splits at the
  // first dot, into "A" and "B.C". In "A." the dot is at 1 and the size is 2, so the whole text is
  // the name and the prefix stays empty.
  if (dot == std::string_view::npos || dot + 1 == rest.size()) {
    name = rest;
  } else {
    prefix = rest.substr(0, dot);
    name = rest.substr(dot + 1);
  }
  // Runs before the old texts are freed, so a refused name leaves the record as it was. The record
  // itself is skipped, which allows storing its present name again; the same name under another
  // entity is no clash.
  for (int i = 0; i < m->attslots; ++i) {
    const sEA& other = m->atts[i];
    if (i == m_nIndex || !AttributeInUse(other) || other.ent != r->ent) continue;
    if (View(other.name) == name && View(other.parentname) == prefix) {
      AfxMessageBox(LoadMsgStr(kStrAttributeNameAlreadyUse), MB_OK | MB_ICONEXCLAMATION);
      return FALSE;
    }
  }
  r->parentname = static_cast<char*>(farzfree(r->parentname));
  r->name = static_cast<char*>(farzfree(r->name));
  // An empty text stores none.
  SetStringMember(&r->parentname, prefix);
  SetStringMember(&r->name, name);
  return TRUE;
}

void AttributeDTWrapper::GetDefinition(std::string& text) {
  text.clear();
  if (const sEA* r = Record()) text = Text(r->defn);
}

BOOL AttributeDTWrapper::SetDefinition(std::string text) {
  sEA* r = Record();
  return r && SetStringMember(&r->defn, text) ? TRUE : FALSE;
}

// The stored marks are worked out from the attribute together with its entity, where an entity's
// own record is enough.
BOOL AttributeDTWrapper::GetFlag() {
  const sEA* r = Record();
  return r && !pm::procdata::StoredMarksOf(*r, pm::procdata::EntityOf(m_pBaseModel, *r)).processOnly
             ? TRUE
             : FALSE;
}

BOOL AttributeDTWrapper::SetFlag(BOOL flag) { return SwitchExchange(Record(), flag); }

// Looks at the entity's exchange mark alone. An entity of the data model, with neither mark, shows
// as ticked itself but forces nothing; an attribute without a valid entity is not forced either.
BOOL AttributeDTWrapper::IsFlagForced() {
  const sEA* r = Record();
  const sModel* m = m_pBaseModel;
  if (!r || !m->ents || r->ent < 0 || r->ent >= m->entslots) return FALSE;
  return m->ents[r->ent].generated ? TRUE : FALSE;
}

BOOL AttributeDTWrapper::IsReadOnly() { return ReadOnlyRecord(Record()); }

BOOL AttributeDTWrapper::CreateObject() {
  if (!m_pBaseModel) return FALSE;
  int existed = 0;
  const int index = new_ea(m_pBaseModel, nullptr, -1, 1, &existed, 1);
  return index != -1 ? SetObjectId(index) : FALSE;
}

BOOL AttributeDTWrapper::ConfirmDelete(BOOL ask) {
  if (Purging()) return TRUE;
  const sEA* r = Record();
  if (!ask || !r) return FALSE;
  // Only associations and iruns count as uses of an attribute; belonging to an entity does not.
  if (!AssocNamesAttribute(m_pBaseModel, m_nIndex) && !IrunNamesAttribute(m_pBaseModel, m_nIndex))
    return TRUE;
  std::string shown = Text(r->parentname);
  if (r->parentname && r->name) shown += '.';
  shown += Text(r->name);
  const std::string question = Text(LoadMsgStr1(kStrDoYouReallyWantDeleteAttribute, shown.c_str()));
  return AskYesNo(question.c_str());
}

BOOL AttributeDTWrapper::CanDelete() {
  if (!Purging()) return TRUE;
  if (IsReadOnly()) return FALSE;
  if (m_nIndex < 0) return TRUE;
  // A use is final in purge mode, since ConfirmDelete then agrees without a question.
  return AssocNamesAttribute(m_pBaseModel, m_nIndex) || IrunNamesAttribute(m_pBaseModel, m_nIndex)
             ? FALSE
             : TRUE;
}

BOOL AttributeDTWrapper::DeleteObject() {
  if (!m_pBaseModel || m_nIndex < 0) return FALSE;
  del_ea(m_pBaseModel, m_nIndex);
  return TRUE;
}

int AttributeDTWrapper::GetObjectCount() { return m_pBaseModel ? m_pBaseModel->natts : 0; }

int AttributeDTWrapper::GetEntityIndex() {
  const sEA* r = Record();
  // -1 stands for a missing record, so it cannot be told apart from an attribute that stores -1 as
  // its entity.
  return r ? r->ent : -1;
}

BOOL AttributeDTWrapper::SetEntityIndex(int entity) {
  const sModel* m = m_pBaseModel;
  sEA* r = Record();
  if (!m || !r || !m->ents || entity < 0 || entity >= m->entslots) return FALSE;
  // A free slot would hand the attribute to whatever entity takes it later.
  if (!(m->ents[entity].eflags & kEntityInUse)) return FALSE;
  r->ent = entity;
  return TRUE;
}

void AttributeDTWrapper::GetEntityDisplayName(std::string& name) {
  name.clear();
  const sEA* r = Record();
  if (r && r->ent >= 0) name = TakeText(mk_FullEntityDisplayName(m_pBaseModel, r->ent));
}
