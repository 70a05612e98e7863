/*
 * Groups the association, CRUD and IRUN records of a model by ICOM with a counting sort, so that a
 * lookup reads one short run and not a whole table. The setters fill a table's order, starts and
 * counts together, and the lookups go through one scan that checks every record's ICOM again
 * before using it. Additions patch the same three vectors in place. The walks combine these runs
 * with a separate list of ICOMs in name order. A table that was not built has no starts, so its
 * lookups find nothing.
 */
#include "procdata/core/data_usage_index.h"

#include <algorithm>
#include <cstring>

#include "base/basicutil/string_functions.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

namespace {

// Role letters are compared without their top bit, so 0xC9 and 0x49 both count as 'I'.
constexpr int kRoleMask = 0x7F;
constexpr int kValueMask = 0x0F;
// Real values are masked to 0..15, so 255 cannot be mistaken for one.
constexpr int kNoValue = 255;

// Gives the sort position of a role: I, C, O, M, then all other letters, which tie at 4.
int RoleRank(int letter) {
  switch (letter & kRoleMask) {
    case 'I':
      return 0;
    case 'C':
      return 1;
    case 'O':
      return 2;
    case 'M':
      return 3;
    default:
      return 4;
  }
}

bool InRange(int index, int slots) { return index >= 0 && index < slots; }

// Four letters for the bits 1, 2, 4, 8 of a value, a blank for a clear bit.
char* ValueText(int value, const pm::uiresources::StringId (&letters)[4]) {
  auto* text = static_cast<char*>(farzmalloc(5));
  if (!text) return nullptr;
  for (int bit = 0; bit < 4; ++bit) {
    // kNoValue has its low four bits set, so without the explicit test a missing record would show
    // all four letters. A string that cannot be loaded or is empty becomes a blank on the next
    // line.
    const char* letter = value != kNoValue && (value & (1 << bit)) ? LoadMsgStr(letters[bit]) : "";
    text[bit] = letter && *letter ? letter[0] : ' ';
  }
  return text;
}

}  // namespace

CDataUsageIndex::CDataUsageIndex(sModel* model, int assoc_mode, int crud_mode, int irun_mode)
    : model_(model) {
  // Mode 0 leaves the starts empty, and every later range check against them then fails, which
  // reads as "no run".
  if (assoc_mode) set_assoctab(assoc_mode);
  if (crud_mode) set_crudtab(crud_mode);
  if (irun_mode) set_iruntab(irun_mode);
}

CDataUsageIndex::~CDataUsageIndex() = default;

// --- the tables -------------------------------------------------------------

int CDataUsageIndex::Slots(Kind kind) const {
  // A missing model or table counts as zero slots, so loops over it do not run and IcomOf rejects
  // any index.
  if (!model_) return 0;
  switch (kind) {
    case kAssoc:
      return model_->assocs ? model_->assocslots : 0;
    case kCrud:
      return model_->cruds ? model_->crudslots : 0;
    default:
      return model_->iruns ? model_->irunslots : 0;
  }
}

int CDataUsageIndex::IcomOf(Kind kind, int record) const {
  // An index outside the table reads as a free slot, so callers can pass entries of an order
  // without a range check of their own.
  if (!InRange(record, Slots(kind))) return kFreeDataUsageSlot;
  switch (kind) {
    case kAssoc:
      return model_->assocs[record].icom;
    case kCrud:
      return model_->cruds[record].icom;
    default:
      return model_->iruns[record].icom;
  }
}

CDataUsageIndex::RecordCompare CDataUsageIndex::CompareOf(Kind kind) const {
  switch (kind) {
    case kAssoc:
      return &CDataUsageIndex::CompareAssocRecords;
    case kCrud:
      return &CDataUsageIndex::CompareCrudRecords;
    default:
      return &CDataUsageIndex::CompareIrunRecords;
  }
}

CDataUsageIndex::Table& CDataUsageIndex::TableOf(Kind kind) { return tables_[kind]; }
const CDataUsageIndex::Table& CDataUsageIndex::TableOf(Kind kind) const { return tables_[kind]; }

// --- building ---------------------------------------------------------------

void CDataUsageIndex::Build(Kind kind, std::vector<int>& order, std::vector<int>& starts,
                            std::vector<int>& counts, RecordCompare compare) {
  // Counting sort in two passes over the records. With three ICOMs and records 0 to 3 naming ICOMs
  // 2, 0, 2, 0, the counts are {2, 0, 2}, the starts {0, -1, 2} and the order {1, 3, 0, 2}. A
  // negative slot count is taken as 0, since assign would turn it into a huge size.
  const int icoms = model_ && model_->icoms ? std::max(model_->icomslots, 0) : 0;
  const int slots = Slots(kind);
  counts.assign(icoms, 0);
  starts.assign(icoms, -1);
  // A record naming an ICOM outside the table has no run to go to; it is
  // left out rather than written past the starts.
  for (int r = 0; r < slots; ++r) {
    const int k = IcomOf(kind, r);
    if (InRange(k, icoms)) ++counts[k];
  }
  int offset = 0;
  for (int k = 0; k < icoms; ++k) {
    // An ICOM without records keeps the start -1; the lookups test for that value, not for a count
    // of 0.
    if (counts[k] == 0) continue;
    starts[k] = offset;
    offset += counts[k];
  }
  // The order holds just the records that were counted, so it can be shorter than the table.
  order.assign(offset, -1);
  // The fill advances a copy, because the starts must still point at the first entry of each run
  // afterwards.
  std::vector<int> next(starts);
  // Records are placed in ascending index, which gives every run record order before any sorting.
  // The test must be the same as in the counting pass, or a run would spill into its neighbour.
  for (int r = 0; r < slots; ++r) {
    const int k = IcomOf(kind, r);
    if (InRange(k, icoms)) order[next[k]++] = r;
  }
  if (compare) {
    for (int k = 0; k < icoms; ++k) {
      if (counts[k] < 2) continue;
      auto first = order.begin() + starts[k];
      // Each run is sorted by itself, so the starts stay valid. The stable sort leaves records
      // with equal keys in record order.
      std::stable_sort(first, first + counts[k],
                       [&](int a, int b) { return (this->*compare)(a, b) < 0; });
    }
  }
}

void CDataUsageIndex::FullHashAssocSort(std::vector<int>& order, std::vector<int>& starts,
                                        RecordCompare compare) {
  // The counts are needed during the build only; the caller receives order and starts, and the
  // member tables are not touched.
  std::vector<int> counts;
  Build(kAssoc, order, starts, counts, compare);
}
void CDataUsageIndex::FullHashCrudSort(std::vector<int>& order, std::vector<int>& starts,
                                       RecordCompare compare) {
  std::vector<int> counts;
  Build(kCrud, order, starts, counts, compare);
}
void CDataUsageIndex::FullHashIrunSort(std::vector<int>& order, std::vector<int>& starts,
                                       RecordCompare compare) {
  std::vector<int> counts;
  Build(kIrun, order, starts, counts, compare);
}

void CDataUsageIndex::SetTab(Kind kind, int mode) {
  Table& t = TableOf(kind);
  // Only mode 2 sorts; 0 or any other mode given to a setter still rebuilds the table, in record
  // order.
  const bool sorted = mode == 2;
  Build(kind, t.order, t.starts, t.counts, sorted ? CompareOf(kind) : nullptr);
  t.length = static_cast<int>(t.order.size());
  // The flag is remembered because AddRecord uses it to decide whether a run must be sorted again
  // after an insertion.
  t.sorted = sorted ? 1 : 0;
  // A walk holds positions in the old order, so a rebuild ends it; the caller has to start again
  // with the first record.
  t.walk = Walk{};
}

void CDataUsageIndex::set_assoctab(int mode) { SetTab(kAssoc, mode); }
void CDataUsageIndex::set_crudtab(int mode) { SetTab(kCrud, mode); }
void CDataUsageIndex::set_iruntab(int mode) { SetTab(kIrun, mode); }
// Rebuilding in record order also clears the sorted flags, so records added later are not sorted
// into their runs.
void CDataUsageIndex::set_acctabs() {
  SetTab(kAssoc, 1);
  SetTab(kCrud, 1);
  SetTab(kIrun, 1);
}

void CDataUsageIndex::SortRun(Kind kind, int icom) {
  Table& t = TableOf(kind);
  // A count below 2 also covers an ICOM without a run, so the start used below is not -1.
  if (!InRange(icom, static_cast<int>(t.starts.size())) || t.counts[icom] < 2) return;
  const RecordCompare compare = CompareOf(kind);
  auto first = t.order.begin() + t.starts[icom];
  std::stable_sort(first, first + t.counts[icom],
                   [&](int a, int b) { return (this->*compare)(a, b) < 0; });
}

void CDataUsageIndex::SortRuns(Kind kind) {
  Table& t = TableOf(kind);
  const int icoms = static_cast<int>(t.starts.size());
  for (int k = 0; k < icoms; ++k) {
    // Runs of ICOMs that are not in use keep the order they have.
    if (model_->icoms && k < model_->icomslots && model_->icoms[k].inuse) SortRun(kind, k);
  }
  // From here on additions keep the runs in key order, even if the table was first built in record
  // order.
  t.sorted = 1;
}

void CDataUsageIndex::SortAssocTTab() { SortRuns(kAssoc); }
void CDataUsageIndex::SortCrudTTab() { SortRuns(kCrud); }
void CDataUsageIndex::SortIrunTTab() { SortRuns(kIrun); }
void CDataUsageIndex::SortTTabs() {
  SortAssocTTab();
  SortCrudTTab();
  SortIrunTTab();
}

void CDataUsageIndex::CreateArrowNameIndexVectors() {
  const int icoms = model_ && model_->icoms ? std::max(model_->icomslots, 0) : 0;
  icom_names_.resize(icoms);
  // Begins with the identity list and sorts that, so the result is a permutation of all ICOM
  // slots.
  for (int k = 0; k < icoms; ++k) icom_names_[k] = k;
  std::stable_sort(icom_names_.begin(), icom_names_.end(),
                   [&](int a, int b) { return CompareIcoms(a, b) < 0; });
  // WalkFirst builds the list only while this is 0. After ICOMs are renamed or added, this method
  // must be called again for the walks to follow the new names.
  names_built_ = 1;
}

// --- sort keys --------------------------------------------------------------

int CDataUsageIndex::CompareIcoms(int a, int b) const {
  const int slots = model_->icoms ? model_->icomslots : 0;
  const bool used_a = InRange(a, slots) && model_->icoms[a].inuse;
  const bool used_b = InRange(b, slots) && model_->icoms[b].inuse;
  // ICOMs in use come before unused ones, and two unused ones tie, so that the names of unused
  // slots are not read.
  if (used_a != used_b) return used_a ? -1 : 1;
  if (!used_a) return 0;
  return bstrcmp(model_->icoms[a].name, model_->icoms[b].name);
}

int CDataUsageIndex::CompareEntities(int a, int b) const {
  const int slots = model_->ents ? model_->entslots : 0;
  const bool none_a = !InRange(a, slots);
  const bool none_b = !InRange(b, slots);
  // "No entity" sorts before any entity and equals itself: -1 against 3 gives -1, and -1 against
  // -1 gives 0.
  if (none_a || none_b) return none_a == none_b ? 0 : (none_a ? -1 : 1);
  const sEnt& ea = model_->ents[a];
  const sEnt& eb = model_->ents[b];
  const int c = bstrcmp(ea.name, eb.name);
  // Entities with the same name but a different tvsrc are told apart by their full display names;
  // with the same tvsrc they tie.
  if (c != 0 || ea.tvsrc == eb.tvsrc) return c;
  char* full_a = mk_FullEntityDisplayName(model_, a);
  char* full_b = mk_FullEntityDisplayName(model_, b);
  const int full = bstrcmp(full_a, full_b);
  // The display names are allocated for this comparison, so they are released once the result is
  // held in `full`.
  farzfree(full_a);
  farzfree(full_b);
  return full;
}

// An attribute without a name of its own sorts under parentname. The index must already have been
// checked against the attribute table.
const char* CDataUsageIndex::AttributeKeyText(int att) const {
  const sEA& ea = model_->atts[att];
  return ea.name ? ea.name : ea.parentname;
}

int CDataUsageIndex::CompareAttributes(int a, int b) const {
  const int slots = model_->atts ? model_->attslots : 0;
  const bool none_a = !InRange(a, slots);
  const bool none_b = !InRange(b, slots);
  // An association with the entity as a whole has attribute -1, so it sorts before the
  // associations with single attributes of that entity.
  if (none_a || none_b) return none_a == none_b ? 0 : (none_a ? -1 : 1);
  return bstrcmp(AttributeKeyText(a), AttributeKeyText(b));
}

// The difference of the ranks gives the sign: 'C' against 'M' is 1 - 3 = -2, so C comes first.
int CDataUsageIndex::CompareRoles(int a, int b) { return RoleRank(a) - RoleRank(b); }

int CDataUsageIndex::CompareAssocRecords(int a, int b) const {
  const sAssoc& ra = model_->assocs[a];
  const sAssoc& rb = model_->assocs[b];
  // Attributes are compared only within one entity; otherwise the entity decides alone.
  if (ra.ent == rb.ent) return CompareAttributes(ra.att, rb.att);
  return CompareEntities(ra.ent, rb.ent);
}

namespace {
const char* ActivityName(const sModel* m, int act) {
  return m->acts && InRange(act, m->actslots) ? m->acts[act].name : nullptr;
}
// Answers -1 for an attribute outside the table, which CompareEntities then treats as "no entity".
int AttributeEntity(const sModel* m, int att) {
  return m->atts && InRange(att, m->attslots) ? m->atts[att].ent : -1;
}
}  // namespace

// The keys are activity name, then role, then entity, and a later key is looked at only when the
// earlier fields are the same.
int CDataUsageIndex::CompareCrudRecords(int a, int b) const {
  const sCrud& ra = model_->cruds[a];
  const sCrud& rb = model_->cruds[b];
  if (ra.act != rb.act) return bstrcmp(ActivityName(model_, ra.act), ActivityName(model_, rb.act));
  if ((ra.arrtype & kRoleMask) != (rb.arrtype & kRoleMask))
    return CompareRoles(ra.arrtype, rb.arrtype);
  return CompareEntities(ra.key3, rb.key3);
}

int CDataUsageIndex::CompareIrunRecords(int a, int b) const {
  const sIrun& ra = model_->iruns[a];
  const sIrun& rb = model_->iruns[b];
  if (ra.act != rb.act) return bstrcmp(ActivityName(model_, ra.act), ActivityName(model_, rb.act));
  if ((ra.arrtype & kRoleMask) != (rb.arrtype & kRoleMask))
    return CompareRoles(ra.arrtype, rb.arrtype);
  // key3 of an IRUN record is an attribute, so its entity is looked up first; this keeps the
  // attributes of one entity together in the run.
  const int ent_a = AttributeEntity(model_, ra.key3);
  const int ent_b = AttributeEntity(model_, rb.key3);
  if (ent_a == ent_b) return CompareAttributes(ra.key3, rb.key3);
  return CompareEntities(ent_a, ent_b);
}

// --- scanning ---------------------------------------------------------------

int CDataUsageIndex::RunEnd(const Table& t, int icom) { return t.starts[icom] + t.counts[icom]; }

// The common loop behind the lookups. An ICOM out of range, an unbuilt table and an ICOM without a
// run all answer -1 without calling visit. The visitor decides when to stop: the searches stop at
// the first match, while get_arr_assocs goes on to collect.
template <typename Visit>
int CDataUsageIndex::ScanRun(Kind kind, int icom, Visit visit) const {
  const Table& t = TableOf(kind);
  if (!InRange(icom, static_cast<int>(t.starts.size())) || t.starts[icom] < 0) return -1;
  const int end = std::min(RunEnd(t, icom), t.length);
  for (int pos = t.starts[icom]; pos < end; ++pos) {
    const int r = t.order[pos];
    // A record freed (or given to another arrow) since the build is skipped.
    if (IcomOf(kind, r) != icom) continue;
    if (visit(r)) return r;
  }
  return -1;
}

// A missing table and an index out of range count as free too, so a caller may read the entity
// once this answers false.
bool CDataUsageIndex::EntityFree(int ent) const {
  return !model_->ents || !InRange(ent, model_->entslots) || model_->ents[ent].eflags == 0;
}

int CDataUsageIndex::ck_assoc(int icom) const {
  const Table& t = TableOf(kAssoc);
  // Looks at the start alone, so a run whose records have all been freed since the build still
  // answers 1.
  return InRange(icom, static_cast<int>(t.starts.size())) && t.starts[icom] >= 0 ? 1 : 0;
}

int CDataUsageIndex::ck_assoc(int icom, int ent, int att) const {
  if (!model_ || EntityFree(ent)) return 0;
  if (att >= 0) {
    if (!model_->atts || !InRange(att, model_->attslots)) return 0;
    // The attribute's own entity is tested as well as `ent`, because the two are separate
    // arguments and may differ.
    if (EntityFree(model_->atts[att].ent)) return 0;
  }
  const int hit = ScanRun(kAssoc, icom, [&](int r) {
    const sAssoc& a = model_->assocs[r];
    // Here attribute -1 matches any association of the entity. FindAssoc compares it literally and
    // so finds only the association with the whole entity.
    return a.ent == ent && (att == -1 || a.att == att);
  });
  return hit >= 0 ? 1 : 0;
}

int CDataUsageIndex::FindAssoc(int icom, int ent, int att) const {
  if (!model_) return -1;
  return ScanRun(kAssoc, icom, [&](int r) {
    const sAssoc& a = model_->assocs[r];
    return a.ent == ent && a.att == att;
  });
}

int CDataUsageIndex::FindUsage(Kind kind, int act, int icom, int role, int key) const {
  if (!model_) return -1;
  return ScanRun(kind, icom, [&](int r) {
    // Any kind other than kCrud is read as an IRUN record, so this must not be called for
    // associations.
    if (kind == kCrud) {
      const sCrud& c = model_->cruds[r];
      return c.act == act && c.key3 == key && (c.arrtype & kRoleMask) == (role & kRoleMask);
    }
    const sIrun& c = model_->iruns[r];
    return c.act == act && c.key3 == key && (c.arrtype & kRoleMask) == (role & kRoleMask);
  });
}

int CDataUsageIndex::ck_crud(int act, int icom, int role, int ent, int value) const {
  if (!model_ || ent < 0 || EntityFree(ent)) return 0;
  const int hit = ScanRun(kCrud, icom, [&](int r) {
    const sCrud& c = model_->cruds[r];
    // The four value bits must match exactly: a record with value 3 does not satisfy a question
    // for 1. A record with another value does not end the scan, so duplicates of the same key are
    // tried as well.
    return c.act == act && c.key3 == ent && (c.arrtype & kRoleMask) == (role & kRoleMask) &&
           (c.cflags & kValueMask) == (value & kValueMask);
  });
  return hit >= 0 ? 1 : 0;
}

int CDataUsageIndex::ck_irun(int act, int icom, int role, int att, int value) const {
  if (!model_) return 0;
  const int hit = ScanRun(kIrun, icom, [&](int r) {
    const sIrun& c = model_->iruns[r];
    return c.act == act && c.key3 == att && (c.arrtype & kRoleMask) == (role & kRoleMask) &&
           (c.cflags & kValueMask) == (value & kValueMask);
  });
  return hit >= 0 ? 1 : 0;
}

int CDataUsageIndex::FindCRUD(int act, int icom, int role, int ent) const {
  return FindUsage(kCrud, act, icom, role, ent);
}
int CDataUsageIndex::FindIRUN(int act, int icom, int role, int att) const {
  return FindUsage(kIrun, act, icom, role, att);
}

int CDataUsageIndex::GetCRUD(int act, int icom, int role, int ent) const {
  const int r = FindCRUD(act, icom, role, ent);
  // 0 means a record exists with no value bit set; 255 means there is no record.
  return r < 0 ? kNoValue : model_->cruds[r].cflags & kValueMask;
}
int CDataUsageIndex::GetIRUN(int act, int icom, int role, int att) const {
  const int r = FindIRUN(act, icom, role, att);
  return r < 0 ? kNoValue : model_->iruns[r].cflags & kValueMask;
}

char* CDataUsageIndex::GetCRUDStr(int act, int icom, int role, int ent) const {
  // The letters stand in bit order. Value 5 has bits 1 and 4 set, so positions 0 and 2 show kStrC2
  // and kStrU, and the other two are blank.
  static const pm::uiresources::StringId kLetters[4] = {
      pm::uiresources::kStrC2, pm::uiresources::kStrR, pm::uiresources::kStrU,
      pm::uiresources::kStrD};
  return ValueText(GetCRUD(act, icom, role, ent), kLetters);
}
char* CDataUsageIndex::GetIRUNStr(int act, int icom, int role, int att) const {
  static const pm::uiresources::StringId kLetters[4] = {
      pm::uiresources::kStrI2, pm::uiresources::kStrR, pm::uiresources::kStrU,
      pm::uiresources::kStrN2};
  return ValueText(GetIRUN(act, icom, role, att), kLetters);
}

namespace {
int RunCount(const std::vector<int>& starts, const std::vector<int>& counts, int icom) {
  // The start is tested first, so an index outside the table is never used to read the counts.
  return InRange(icom, static_cast<int>(starts.size())) && starts[icom] >= 0 ? counts[icom] : 0;
}
}  // namespace

int CDataUsageIndex::count_arr_assocs(int icom) const {
  return RunCount(tables_[kAssoc].starts, tables_[kAssoc].counts, icom);
}
int CDataUsageIndex::count_arr_cruds(int icom) const {
  return RunCount(tables_[kCrud].starts, tables_[kCrud].counts, icom);
}
int CDataUsageIndex::count_arr_iruns(int icom) const {
  return RunCount(tables_[kIrun].starts, tables_[kIrun].counts, icom);
}

sAssoc** CDataUsageIndex::get_arr_assocs(int icom, int expected) const {
  int size = std::max(expected, 0);
  // With nothing expected no array is made yet; the first record found then grows it from null,
  // and an empty run returns null.
  auto* out = size ? static_cast<sAssoc**>(farzcalloc(size, sizeof(sAssoc*))) : nullptr;
  if (size && !out) return nullptr;
  int n = 0;
  ScanRun(kAssoc, icom, [&](int r) {
    // The array is not always ended by a null: expecting 4 and finding 2 leaves two nulls, but
    // expecting 2 and finding 3 leaves none. The entries point into the model's association table
    // and are valid only while that table stays where it is.
    if (n == size) {
      if (!pm::procdata::GrowTable(out, size, size + 1)) return true;  // the records found so far
      ++size;
    }
    out[n++] = &model_->assocs[r];
    return false;
  });
  return out;
}

int CDataUsageIndex::GetAssocIV(int icom) const {
  const Table& t = TableOf(kAssoc);
  return InRange(icom, static_cast<int>(t.starts.size())) ? t.starts[icom] : -1;
}

// --- adding -----------------------------------------------------------------

int CDataUsageIndex::add_acctblidx(std::vector<int>& starts, std::vector<int>& order, int& length,
                                   int icom, int record) {
  // Puts the record at the front of its run. With starts {0, -1, 2} and order {1, 3, 0, 2}, adding
  // record 7 to ICOM 0 gives starts {0, -1, 3} and order {7, 1, 3, 0, 2}. Adding it to ICOM 1
  // instead appends it and sets that start to 4.
  if (icom < 0) return -1;
  if (icom >= static_cast<int>(starts.size())) starts.resize(icom + 1, -1);
  order.resize(static_cast<std::size_t>(length) + 1);
  ++length;
  int pos;
  if (starts[icom] >= 0) {
    pos = starts[icom];
    for (int& s : starts) {
      // Runs that begin after the insertion point move up by one; the run itself keeps its start,
      // as the new record takes that place.
      if (s > pos) ++s;
    }
    // Source and target overlap, so the entries are moved from the back.
    std::copy_backward(order.begin() + pos, order.end() - 1, order.end());
    order[pos] = record;
  } else {
    // A first record goes to the end, so after additions the runs need not lie in ICOM order. Code
    // must use the starts and not assume that run k + 1 follows run k.
    pos = length - 1;
    order[pos] = record;
    starts[icom] = pos;
  }
  return pos;
}

void CDataUsageIndex::AddRecord(Kind kind, int icom, int record) {
  if (icom < 0) return;
  Table& t = TableOf(kind);
  add_acctblidx(t.starts, t.order, t.length, icom, record);
  // add_acctblidx does not know the counts, so they are extended and raised here; without that
  // RunEnd would cut off the last entry of the run.
  if (icom >= static_cast<int>(t.counts.size())) t.counts.resize(icom + 1, 0);
  ++t.counts[icom];
  // The new record went to the front whatever its key is, so a sorted table has to sort this run
  // again.
  if (t.sorted) SortRun(kind, icom);
}

void CDataUsageIndex::AddAssocAccIdx(int icom, int record) { AddRecord(kAssoc, icom, record); }
void CDataUsageIndex::AddCrudAccIdx(int icom, int record) { AddRecord(kCrud, icom, record); }
void CDataUsageIndex::AddIrunAccIdx(int icom, int record) { AddRecord(kIrun, icom, record); }

// --- walks in ICOM name order -----------------------------------------------

int CDataUsageIndex::WalkFirst(Kind kind) {
  if (!names_built_) CreateArrowNameIndexVectors();
  Table& t = TableOf(kind);
  // An ICOM of -2 makes WalkNext skip its "rest of the run" step and begin with the first name.
  t.walk.icom = -2;
  t.walk.name_pos = -1;
  t.walk.pos = t.length;
  walk_icoms_ = model_ && model_->icoms ? model_->icomslots : 0;
  return WalkNext(kind);
}

int CDataUsageIndex::WalkNext(Kind kind) {
  Table& t = TableOf(kind);
  Walk& w = t.walk;
  // (a) the rest of the current run.
  if (w.icom >= 0 && w.icom < static_cast<int>(t.starts.size()) && t.starts[w.icom] >= 0) {
    const int end = std::min(RunEnd(t, w.icom), t.length);
    // w.pos is the entry answered last, so the search begins one after it.
    for (++w.pos; w.pos < end; ++w.pos) {
      if (IcomOf(kind, t.order[w.pos]) == w.icom) return t.order[w.pos];
    }
  }
  // (b) the next ICOM in name order that has a record in use.
  const int names = std::min(walk_icoms_, static_cast<int>(icom_names_.size()));
  // Unused ICOMs stand at the end of the name list and are visited too if they have a run.
  for (++w.name_pos; w.name_pos < names; ++w.name_pos) {
    const int k = icom_names_[w.name_pos];
    if (k >= static_cast<int>(t.starts.size()) || t.starts[k] < 0) continue;
    const int end = std::min(RunEnd(t, k), t.length);
    for (int pos = t.starts[k]; pos < end; ++pos) {
      if (IcomOf(kind, t.order[pos]) == k) {
        w.icom = k;
        w.pos = pos;
        return t.order[pos];
      }
    }
  }
  // Without this, another call after the end would read the last run again.
  w.icom = -2;
  return -1;
}

// Each table keeps its own walk position, so a walk over the associations can be interleaved with
// one over the CRUD or IRUN records.
int CDataUsageIndex::GetFirstAssoc() { return WalkFirst(kAssoc); }
int CDataUsageIndex::GetNextAssoc() { return WalkNext(kAssoc); }
int CDataUsageIndex::GetFirstCrud() { return WalkFirst(kCrud); }
int CDataUsageIndex::GetNextCrud() { return WalkNext(kCrud); }
int CDataUsageIndex::GetFirstIrun() { return WalkFirst(kIrun); }
int CDataUsageIndex::GetNextIrun() { return WalkNext(kIrun); }
