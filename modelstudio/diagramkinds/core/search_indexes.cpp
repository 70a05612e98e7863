/*
 * Keeps sorted arrays of record ids so that arrows, cost centres, data models, entities,
 * attributes and UDP definitions can be looked up by text. The shared base makes a key for each
 * id, sorts the ids and searches them; each kind supplies its key text and, where needed, its own
 * comparison. Sorting and searching use separate comparisons that have to agree on the order, or
 * the search misses entries. The arrays hold ids and not names, and a search reads the keys from
 * the model again, so a renamed record stays at its old place until it is removed and added again.
 */
#include "modelstudio/diagramkinds/core/search_indexes.h"

#include <algorithm>
#include <cstdio>

#include "base/basicutil/string_functions.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "uiresources/string_ids.h"

namespace {
const char* Text(const char* t) { return t ? t : ""; }
}  // namespace

namespace pm::diagramkinds {

namespace {

// The key of a search and the index it searches; binsertloc's comparison
// takes no context, so the index travels with the key.
struct SearchKey {
  const char* key;
  const CsKeyedIndex* index;
  int (*compare)(const CsKeyedIndex*, const char*, LONG);
};

int CompareSearchKey(const void* key, const void* element) {
  const auto* k = static_cast<const SearchKey*>(key);
  return k->compare(k->index, k->key, *static_cast<const LONG*>(element));
}

}  // namespace

static int SearchCompare(const CsKeyedIndex* index, const char* key, LONG id) {
  return index->CompareKeyWithId(key, id);
}

int CsKeyedIndex::CompareKeys(const char* a, const char* b) const { return bstrcmp(a, b); }

// The ids are ignored here, so equal keys tie and the stable sort keeps them in the order they
// were passed in.
int CsKeyedIndex::CompareIds(LONG, const char* ka, LONG, const char* kb) const {
  return CompareKeys(ka, kb);
}

int CsKeyedIndex::CompareKeyWithId(const char* key, LONG id) const {
  // scratch has to outlive the comparison, as KeyText may return a pointer into it.
  std::string scratch;
  return CompareKeys(key, KeyText(id, scratch));
}

void CsKeyedIndex::Build(std::vector<LONG> ids) {
  // Each key is made once; a stable sort stays within the array even where
  // the locale comparison is not a strict order.
  struct Entry {
    LONG id;
    std::string scratch;
    const char* key;
  };
  std::vector<Entry> entries(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    entries[i].id = ids[i];
    entries[i].key = KeyText(ids[i], entries[i].scratch);
    if (entries[i].key == nullptr) entries[i].key = "";
  }
  // Pointers are sorted instead of the entries, because a key may point into its own entry's
  // scratch string, and moving the entry could leave it dangling. For the same reason entries has
  // its full size from the start.
  std::vector<const Entry*> order(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) order[i] = &entries[i];
  std::stable_sort(order.begin(), order.end(), [this](const Entry* a, const Entry* b) {
    return CompareIds(a->id, a->key, b->id, b->key) < 0;
  });
  m_ids.resize(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) m_ids[i] = order[i]->id;
  m_nCount = static_cast<LONG>(m_ids.size());
}

// No keys are compared here, so the order holds only when location is the right place for the id's
// key.
void CsKeyedIndex::AddIdx(LONG location, LONG id) { InsertId(location, id); }

// The result is the id, while location receives the place in the array. An empty index gives -1
// and location 0; a null key is searched as an empty string.
LONG CsKeyedIndex::FindID(const char* key, LONG& location) {
  location = 0;
  if (m_nCount == 0) return -1;
  const SearchKey k{Text(key), this, &SearchCompare};
  const void* hit =
      binsertloc(&k, m_ids.data(), m_ids.size(), sizeof(LONG), &CompareSearchKey, &location);
  return hit ? *static_cast<const LONG*>(hit) : -1;
}

// Takes a place in the sorted array, as FindID reports it, and not a record id; a place outside
// the array is ignored.
void CsKeyedIndex::DeleteID(LONG location) {
  if (location < 0 || location >= m_nCount) return;
  RemoveId(location);
}

}  // namespace pm::diagramkinds

namespace {

template <typename Record>
std::vector<LONG> IdsInUse(const Record* table, int slots) {
  std::vector<LONG> ids;
  if (!table) return ids;
  ids.reserve(static_cast<std::size_t>(std::max(slots, 0)));
  // Slots are gathered in ascending order, which the stable sort keeps among records that compare
  // equal.
  for (int i = 0; i < slots; ++i)
    if (SlotInUse(table[i])) ids.push_back(i);
  return ids;
}

template <typename Record>
const Record* At(const Record* table, int slots, LONG id) {
  // An id outside the table, -1 included, gives null, so callers can pass a missing reference on
  // without testing it.
  return table && id >= 0 && id < slots ? &table[id] : nullptr;
}

}  // namespace

// ---- Arrows ------------------------------------------------------------------

CsIcomIndex::CsIcomIndex(sModel* model) : CsKeyedIndex(model) {
  // Build runs in the derived constructors and not in the base one, because the KeyText and
  // comparison overrides cannot be reached while the base is being constructed.
  if (model) Build(IdsInUse(model->icoms, model->icomslots));
}
CsIcomIndex::~CsIcomIndex() = default;

const char* CsIcomIndex::GetName() {
  if (CursorId() == -1) return nullptr;
  const sIcom* a = At(m_pModel->icoms, m_pModel->icomslots, CursorId());
  return a ? a->name : nullptr;
}

// An arrow without a name is indexed under a text made from its id, although GetName returns its
// bare name field.
const char* CsIcomIndex::KeyText(LONG id, std::string& scratch) const {
  const sIcom* a = At(m_pModel->icoms, m_pModel->icomslots, id);
  if (a && a->name && *a->name) return a->name;
  const char* untitled = LoadMsgStr1d(pm::uiresources::kStrUntitledArrow, static_cast<int>(id));
  scratch = untitled ? untitled : "";
  return scratch.c_str();
}

// Both the sort and the search reach this through the base's CompareIds and CompareKeyWithId, so
// one override changes both alike.
int CsIcomIndex::CompareKeys(const char* a, const char* b) const { return bstrcmpi(a, b); }

// ---- Cost centres --------------------------------------------------------------

CsCcentIndex::CsCcentIndex(sModel* model) : CsKeyedIndex(model) {
  if (model) Build(IdsInUse(model->costctrs, model->costctrslots));
}
CsCcentIndex::~CsCcentIndex() = default;

const char* CsCcentIndex::GetName() {
  // KeyText leaves the scratch string alone here and returns the record's own name, so the result
  // does not depend on this local.
  std::string unused;
  return CursorId() == -1 ? nullptr : KeyText(CursorId(), unused);
}

const char* CsCcentIndex::KeyText(LONG id, std::string&) const {
  const sCcent* c = At(m_pModel->costctrs, m_pModel->costctrslots, id);
  return c ? c->name : nullptr;
}

// ---- Data models ---------------------------------------------------------------

CsERModelIndex::CsERModelIndex(sModel* model) : CsKeyedIndex(model) {
  if (!model || !model->extrecs) return;
  std::vector<LONG> ids;
  // A record counts as present when it has a qnid, which the key text also draws on.
  for (int i = 0; i < model->nextrecs; ++i)
    if (model->extrecs[i].qnid) ids.push_back(i);
  Build(std::move(ids));
}
CsERModelIndex::~CsERModelIndex() = default;

const char* CsERModelIndex::GetName() {
  if (CursorId() == -1) return nullptr;
  const sTVSource* s = At(m_pModel->extrecs, m_pModel->nextrecs, CursorId());
  return s ? s->name : nullptr;
}

// The identifier and number after the name keep data models of the same name apart, so a search
// has to pass the whole text: name "Sales" with Data1 0x2A starts "Sales { 0000002A-".
const char* CsERModelIndex::KeyText(LONG id, std::string& scratch) const {
  const sTVSource* s = At(m_pModel->extrecs, m_pModel->nextrecs, id);
  scratch = s && s->name ? s->name : "";
  if (s && s->qnid) {
    const GUID& g = s->qnid->GetGuid();
    // The buffer has room to spare: 3 characters to open, 36 for the identifier, 3 to close, at
    // most 11 for a 32-bit number and the ending null make 54.
    char ident[80];
    std::snprintf(ident, sizeof ident, " { %08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X } %ld",
                  static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                  g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7],
                  static_cast<long>(static_cast<LONG>(s->qnid->GetNumber())));
    scratch += ident;
  }
  return scratch.c_str();
}

// ---- Entities --------------------------------------------------------------------

CsEntityIndex::CsEntityIndex(sModel* model) : CsKeyedIndex(model) {
  if (model) Build(IdsInUse(model->ents, model->entslots));
}
CsEntityIndex::~CsEntityIndex() = default;

const char* CsEntityIndex::GetName() {
  std::string unused;
  return CursorId() == -1 ? nullptr : KeyText(CursorId(), unused);
}

const char* CsEntityIndex::KeyText(LONG id, std::string&) const {
  const sEnt* e = At(m_pModel->ents, m_pModel->entslots, id);
  return e ? e->name : nullptr;
}

int CsEntityIndex::DataModel(LONG id) const {
  const sEnt* e = At(m_pModel->ents, m_pModel->entslots, id);
  return e && e->tvsrc >= 0 ? e->tvsrc : -1;
}

const char* CsEntityIndex::DataModelName(LONG id) const {
  const sTVSource* s = At(m_pModel->extrecs, m_pModel->nextrecs, DataModel(id));
  return s ? s->dispname : nullptr;
}

// Among entities of one name, those without a data model come first and the rest follow by the
// data model's display name. CompareKeyWithId relies on the first part.
int CsEntityIndex::CompareIds(LONG a, const char* ka, LONG b, const char* kb) const {
  const int c = bstrcmp(ka, kb);
  if (c != 0) return c;
  const int da = DataModel(a);
  const int db = DataModel(b);
  if (da == db) return 0;
  if (da == -1) return -1;
  if (db == -1) return 1;
  return bstrcmp(DataModelName(a), DataModelName(b));
}

// A bare name matches only an entity without a data model. For an equal name with a data model the
// answer is -1, which puts the key before it and so agrees with CompareIds: with one "Order"
// outside any data model and one inside, the search finds the first.
int CsEntityIndex::CompareKeyWithId(const char* key, LONG id) const {
  std::string unused;
  const int c = bstrcmp(key, KeyText(id, unused));
  if (c != 0) return c;
  return DataModel(id) == -1 ? 0 : -1;
}

// ---- Attributes ------------------------------------------------------------------

CsEAIndex::CsEAIndex(sModel* model) : CsKeyedIndex(model) {
  if (model) Build(IdsInUse(model->atts, model->attslots));
}
CsEAIndex::~CsEAIndex() = default;

const char* CsEAIndex::KeyText(LONG id, std::string& scratch) const {
  const sEA* a = At(m_pModel->atts, m_pModel->attslots, id);
  if (!a) return "";
  if (a->parentname && *a->parentname) {
    scratch = a->parentname;
    scratch += '.';
    scratch += Text(a->name);
    return scratch.c_str();
  }
  return Text(a->name);
}

LONG CsEAIndex::Entity(LONG id) const {
  const sEA* a = At(m_pModel->atts, m_pModel->attslots, id);
  return a ? a->ent : -1;
}

const char* CsEAIndex::EntityName(LONG entity) const {
  const sEnt* e = At(m_pModel->ents, m_pModel->entslots, entity);
  return e ? e->name : nullptr;
}

int CsEAIndex::CompareIds(LONG a, const char* ka, LONG b, const char* kb) const {
  const int c = bstrcmp(ka, kb);
  if (c != 0) return c;
  return bstrcmp(EntityName(Entity(a)), EntityName(Entity(b)));
}

char* CsEAIndex::GetNameAtLoc(LONG location) const {
  if (location < 0 || location >= m_nCount) return nullptr;
  std::string scratch;
  // The key may lie in the local scratch string, so a copy is returned.
  return pm::procdata::DupText(KeyText(m_ids[location], scratch));
}

const char* CsEAIndex::GetName() { return GetNameAtLoc(m_nCursor); }

LONG CsEAIndex::FindID(const char* key, LONG& location) { return FindID(key, -1, location); }

LONG CsEAIndex::FindID(const char* key, LONG entity, LONG& location) {
  const LONG found = CsKeyedIndex::FindID(key, location);
  if (found == -1) return -1;
  if (entity == -1 || Entity(found) == entity) return found;
  // Equal shown names stand ordered by entity name, and the search may have
  // landed anywhere among them: scan the run from its start.
  std::string scratch;
  auto same = [&](LONG at) { return bstrcmp(key, KeyText(m_ids[at], scratch)) == 0; };
  LONG at = location;
  while (at > 0 && same(at - 1)) --at;
  const char* wanted = EntityName(entity);
  for (; at < m_nCount && same(at); ++at) {
    const LONG id = m_ids[at];
    if (Entity(id) == entity) {
      // location moves only on a match; after a failed scan it still holds the place the base
      // search gave.
      location = at;
      return id;
    }
    // The run can stop once the wanted entity name sorts before the current one: looking for "C"
    // among "A", "B", "D" ends at "D". Equal names go on, because two entities may share a name.
    if (bstrcmp(wanted, EntityName(Entity(id))) < 0) break;
  }
  return -1;
}

// ---- UDP definitions ---------------------------------------------------------------

CsUdfIndex::CsUdfIndex(sModel* model) : CsKeyedIndex(model) {
  if (model) Build(IdsInUse(model->udfs, model->udfslots));
}
CsUdfIndex::~CsUdfIndex() = default;

const char* CsUdfIndex::GetName() {
  std::string unused;
  return CursorId() == -1 ? nullptr : KeyText(CursorId(), unused);
}

const char* CsUdfIndex::KeyText(LONG id, std::string&) const {
  // An id outside the table gives null, and Build sorts a null key as an empty string.
  const sUdf* u = At(m_pModel->udfs, m_pModel->udfslots, id);
  return u ? u->name : nullptr;
}
