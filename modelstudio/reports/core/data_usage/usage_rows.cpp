/*
 * Turns a model's CRUD, IRUN and association tables into one flat list of rows, each a kind and a
 * slot number, which it then sorts and reads. The build packs and validates the tables, lists the
 * IRUN entries, adds the CRUD entries and associations they leave uncovered, and last fills the
 * dictionary list. Rows hold no texts: accessors and comparisons look values up through
 * g_usage_model when called, so the lists hold good only while that model lives and its slots stay
 * put. Sorting moves rows, so a position taken before a sort must be taken again.
 */
#include "modelstudio/reports/core/data_usage/usage_rows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "modelstudio/arrows/core/sort_keys.h"
#include "modelstudio/reports/core/data_usage/usage_check.h"
#include "modelstudio/reports/core/data_usage/usage_report.h"
#include "platform/core/services.h"
#include "procdata/core/activity_index.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

usage_row* g_usage_rows = nullptr;
LONG g_usage_row_count = 0;
usage_row* g_dictionary_rows = nullptr;
LONG g_dictionary_row_count = 0;
// Borrowed from the caller of the build and not freed here. While it is null the accessors answer
// -1, 0 or null for a row, or an empty text for its entity name.
sModel* g_usage_model = nullptr;
char* g_no_activity_text = nullptr;
// Indexed by activity id, with the activity's place in the chosen order as the value. It is built
// and freed apart from the row lists, so free_usage_rows leaves it in place.
LONG* g_activity_order = nullptr;
int g_usage_cursor_state = 0;

namespace {

constexpr LONG kBlock = 256;
// The scratch buffer takes one whole block at a time, so this may not fall below kBlock.
constexpr LONG kBuffer = 260;
// The flag byte of an IRUN entry carries two sets: its own attribute flags in the low four bits,
// and the entity flags merged from matching CRUD entries in the high four.
constexpr BYTE kLowBits = 0x0F;

pm::reports::NoUsageStatus g_noStatus;
// Never null, since SetUsageStatusHost puts g_noStatus in place of a null host; ShowUsageStatus
// relies on this and calls it unchecked.
pm::reports::UsageStatusHost* g_status = &g_noStatus;
// The entities' full display names, built once per entity while the lists
// live: comparing by entity name then costs no model walk per comparison.
std::vector<char*> g_entityNames;
// Tells a name not yet built from one whose build gave null, so that a failed build is not
// repeated at each comparison. It is sized and cleared together with g_entityNames.
std::vector<bool> g_entityNamed;
LONG g_activityOrderSize = 0;

bool InRange(LONG i, LONG n) { return i >= 0 && i < n; }

char* Copy(const char* text) {
  const size_t n = text ? std::strlen(text) : 0;
  char* copy = static_cast<char*>(farzmalloc(static_cast<DWORD>(n + 1)));
  if (copy && n) std::memcpy(copy, text, n);
  return copy;
}

void Toggle() { g_usage_cursor_state = toggle_cursor(g_usage_cursor_state); }

void Status(const char* format, long number, const void* address = nullptr) {
  char text[96];
  if (address) {
    std::snprintf(text, sizeof text, format, number, address);
  } else {
    std::snprintf(text, sizeof text, format, number);
  }
  pm::reports::ShowUsageStatus(text);
}

void FreeEntityNames() {
  for (char* name : g_entityNames) farzfree(name);
  g_entityNames.clear();
  g_entityNamed.clear();
}

// --- the block sort ---

// Sorts n elements with blocks of 256 and pairwise merges of the sorted
// blocks. A merge takes the left element only when it compares below the
// right one, so that of equal keys the later block's element comes first,
// as a merge of each block into the prefix before it gives; pairing the
// blocks costs n log n comparisons instead of n times n / 256.
template <typename T>
void BlockSort(T* a, LONG n, int (*cmp)(const void*, const void*), bool rows) {
  // Elements are moved with memcpy, so T must stay trivially copyable. The comparison must not
  // depend on where an element lies, as it is given addresses in the buffer, the copy and the
  // array in turn.
  if (!a || n <= 0 || !cmp) return;
  std::vector<T> buffer(static_cast<size_t>(kBuffer));
  const size_t width = sizeof(T);
  // Up to 256 elements need no merge, so a short list is sorted without a cursor change or a
  // status text.
  if (n <= kBlock) {
    std::memcpy(buffer.data(), a, width * static_cast<size_t>(n));
    std::qsort(buffer.data(), static_cast<size_t>(n), width, cmp);
    std::memcpy(a, buffer.data(), width * static_cast<size_t>(n));
    return;
  }
  std::vector<T> copy(a, a + n);
  long sorted = 0;
  for (LONG at = 0; at < n; at += kBlock) {
    const LONG len = std::min(kBlock, n - at);
    if (!rows || len > 1) Toggle();
    // A last block of one element is sorted already; with 257 elements the second block is skipped
    // here and joins in the merge.
    if (len <= 1) continue;
    if (rows) Status("Sorting Block %ld at %p", ++sorted, copy.data() + at);
    std::memcpy(buffer.data(), copy.data() + at, width * static_cast<size_t>(len));
    std::qsort(buffer.data(), static_cast<size_t>(len), width, cmp);
    std::memcpy(copy.data() + at, buffer.data(), width * static_cast<size_t>(len));
  }
  std::copy(copy.begin(), copy.end(), a);
  if (rows) pm::reports::ShowUsageStatus("Merging");
  long merges = 0;
  T* from = a;
  T* to = copy.data();
  // Each pass doubles the run length and swaps source and target. With 600 elements the sorted
  // blocks are 0-255, 256-511 and 512-599; the first pass merges the first two into 0-511, and the
  // second merges that with 512-599.
  for (LONG run = kBlock; run < n; run *= 2) {
    for (LONG lo = 0; lo < n; lo += 2 * run) {
      const LONG mid = std::min(lo + run, n), hi = std::min(lo + 2 * run, n);
      // A run without a partner must still be copied, because the next pass reads from the target.
      // With 600 elements this happens to 512-599 in the first pass.
      if (mid >= hi) {
        std::copy(from + lo, from + hi, to + lo);
        continue;
      }
      Toggle();
      if (rows) Status("Merging Block %ld", ++merges);
      LONG i = lo, j = mid, out = lo;
      while (i < mid && j < hi) to[out++] = cmp(&from[i], &from[j]) < 0 ? from[i++] : from[j++];
      while (i < mid) to[out++] = from[i++];
      while (j < hi) to[out++] = from[j++];
    }
    std::swap(from, to);
  }
  // After an odd number of passes the result lies in the copy: 300 elements take one pass and are
  // copied back here, 600 take two and end in the array itself.
  if (from != a) std::copy(from, from + n, a);
}

// --- building the rows ---

const sModel* Model() { return g_usage_model; }

// The index arrays of the CRUD and IRUN entries sorted by arrow.
const sIrun* g_sortIruns = nullptr;
// The library sort passes no context to its comparison, so the tables travel in these two globals.
// They must be set before ArrowIndex runs and hold only during the build.
const sCrud* g_sortCruds = nullptr;

// Compares two table positions, not two entries. Free slots go behind every used one, so the used
// entries of an arrow form one unbroken stretch of the sorted order.
template <typename Entry>
int CompareByArrow(const Entry* table, const void* a, const void* b) {
  const Entry& x = table[*static_cast<const LONG*>(a)];
  const Entry& y = table[*static_cast<const LONG*>(b)];
  const bool xf = x.icom == kFreeDataUsageSlot, yf = y.icom == kFreeDataUsageSlot;
  if (xf || yf) return xf == yf ? 0 : (xf ? 1 : -1);
  return x.icom < y.icom ? -1 : (x.icom > y.icom ? 1 : 0);
}
int cmp_irun_by_arrow(const void* a, const void* b) { return CompareByArrow(g_sortIruns, a, b); }
int cmp_crud_by_arrow(const void* a, const void* b) { return CompareByArrow(g_sortCruds, a, b); }

// Entry positions sorted by arrow, and the first index position of each arrow.
template <typename Entry>
void ArrowIndex(const Entry* table, int slots, int arrows, int (*cmp)(const void*, const void*),
                std::vector<LONG>& order, std::vector<LONG>& first) {
  order.resize(static_cast<size_t>(std::max(0, slots)));
  for (int i = 0; i < slots; ++i) order[static_cast<size_t>(i)] = i;
  block_sort_ids(order.data(), static_cast<LONG>(order.size()), cmp);
  first.assign(static_cast<size_t>(std::max(0, arrows)), -1);
  // Walking from the end lets the lowest position overwrite the higher ones: if arrow 7 fills
  // positions 3 to 5, first[7] is set to 5, then 4, then 3. An arrow without entries keeps -1.
  for (size_t k = order.size(); k-- > 0;) {
    const int icom = table[order[k]].icom;
    if (InRange(icom, arrows)) first[static_cast<size_t>(icom)] = static_cast<LONG>(k);
  }
}

// Does no bounds check; the caller must have allocated room for every row it may add.
void Append(usage_row* rows, LONG& count, LONG index, LONG kind) {
  rows[count++] = usage_row{index, kind, 0, 0};
}

// The entity and attribute a row stands for (-1 none).
LONG RowEntity(const usage_row* r) {
  const sModel* m = Model();
  if (!r || !m) return -1;
  switch (r->kind) {
    case kUsageCrud:
      return m->cruds && InRange(r->index, m->crudslots) ? m->cruds[r->index].key3 : -1;
    // An IRUN entry names only its attribute, so the entity is found through the attribute table;
    // a broken link gives -1.
    case kUsageIrun: {
      if (!m->iruns || !InRange(r->index, m->irunslots)) return -1;
      const LONG att = m->iruns[r->index].key3;
      return m->atts && InRange(att, m->attslots) ? m->atts[att].ent : -1;
    }
    case kUsageAssociation:
      return m->assocs && InRange(r->index, m->assocslots) ? m->assocs[r->index].ent : -1;
    case kUsageEntity:
      // The index is passed on unchecked here; EntityOf does the range check before the table is
      // read.
      return r->index;
    case kUsageAttribute:
      return m->atts && InRange(r->index, m->attslots) ? m->atts[r->index].ent : -1;
    default:
      return -1;
  }
}
LONG RowAttribute(const usage_row* r) {
  const sModel* m = Model();
  if (!r || !m) return -1;
  switch (r->kind) {
    case kUsageIrun:
      return m->iruns && InRange(r->index, m->irunslots) ? m->iruns[r->index].key3 : -1;
    case kUsageAssociation: {
      if (!m->assocs || !InRange(r->index, m->assocslots)) return -1;
      const LONG att = m->assocs[r->index].att;
      // Folds every negative attribute number into -1, the one value that stands for no attribute.
      return att < 0 ? -1 : att;
    }
    case kUsageAttribute:
      return r->index;
    default:
      return -1;
  }
}
const sEnt* EntityOf(LONG ent) {
  const sModel* m = Model();
  return ent >= 0 && m && m->ents && InRange(ent, m->entslots) ? &m->ents[ent] : nullptr;
}
const sEA* AttributeOf(LONG att) {
  const sModel* m = Model();
  return att >= 0 && m && m->atts && InRange(att, m->attslots) ? &m->atts[att] : nullptr;
}

const char* EntityNameKey(const usage_row* r) {
  const LONG ent = RowEntity(r);
  if (!EntityOf(ent)) return "";
  // A slot count that differs from the cache's means the cache does not fit this model, so it is
  // dropped and sized anew. Within one comparison the count stays the same, which keeps the first
  // name's pointer valid while the second is fetched.
  if (g_entityNames.size() != static_cast<size_t>(Model()->entslots)) {
    FreeEntityNames();
    g_entityNames.assign(static_cast<size_t>(Model()->entslots), nullptr);
    g_entityNamed.assign(static_cast<size_t>(Model()->entslots), false);
  }
  if (!g_entityNamed[static_cast<size_t>(ent)]) {
    g_entityNames[static_cast<size_t>(ent)] =
        mk_FullEntityDisplayName(const_cast<sModel*>(Model()), static_cast<int>(ent));
    g_entityNamed[static_cast<size_t>(ent)] = true;
  }
  const char* name = g_entityNames[static_cast<size_t>(ent)];
  return name ? name : "";
}

const usage_row* Row(const void* p) { return static_cast<const usage_row*>(p); }

}  // namespace

namespace pm::reports {
void SetUsageStatusHost(UsageStatusHost* host) { g_status = host ? host : &g_noStatus; }
UsageStatusHost& CurrentUsageStatusHost() { return *g_status; }
// A null text brings back the idle text, so callers need not load it themselves.
void ShowUsageStatus(const char* text) {
  g_status->statusText(text ? text : LoadMsgStr(kStrReady));
}
void ResetUsageRows() {
  free_usage_rows();
  free_activity_order();
  g_usage_cursor_state = 0;
  g_status = &g_noStatus;
}
}  // namespace pm::reports

void block_sort_ids(LONG* array, LONG count, int (*compare)(const void*, const void*)) {
  BlockSort(array, count, compare, false);
}
void block_sort_rows(usage_row* rows, LONG count, int (*compare)(const void*, const void*)) {
  BlockSort(rows, count, compare, true);
}
// The sort keys must have been pushed beforehand. The marks travel with their rows, but row
// positions change, so an array from map_activity_to_usage_row has to be filled again afterwards.
void sort_usage_rows() { block_sort_rows(g_usage_rows, g_usage_row_count, &cmp_sort_keys); }

LONG build_usage_rows() { return build_usage_rows_of(g_cww ? g_cww->model : nullptr); }

LONG build_usage_rows_of(sModel* m) {
  // A second build frees the lists of the first rather than losing them.
  free_usage_rows();
  // Drops the count of usage sort keys, so the keys have to be chosen after a build, not before
  // it.
  g_usage_sort_key_count = 0;
  g_no_activity_text = Copy(LoadMsgStr(kStrNOACTIVITY));
  g_usage_model = m;
  if (!m) return 0;
  // Packing and validation come before any slot is counted or listed, because rows store slot
  // numbers and would point at other entries if the tables were packed later.
  pack_crud_irun(m);
  g_usage_cursor_state = 1;
  Toggle();
  validate_usage_against_arrows(m);

  // Each slot of the three tables gives at most one row, so this sum is the bound that Append
  // relies on. At least one row is allocated even for an empty model.
  const LONG room =
      std::max(0, m->crudslots) + std::max(0, m->irunslots) + std::max(0, m->assocslots);
  g_usage_rows = static_cast<usage_row*>(
      farzcalloc(static_cast<DWORD>(std::max<LONG>(1, room)), sizeof(usage_row)));
  if (!g_usage_rows) return 0;
  for (int i = 0; m->iruns && i < m->irunslots; ++i) {
    // Clears the high four bits left by an earlier build. The merge below only adds bits, so
    // without this an entity flag whose CRUD entry is gone would stay on.
    m->iruns[i].cflags &= kLowBits;
    if (m->iruns[i].icom != kFreeDataUsageSlot)
      Append(g_usage_rows, g_usage_row_count, i, kUsageIrun);
  }
  // Without an arrow table the count is 0, no arrow number is in range, and every CRUD entry and
  // association in use gets a row of its own.
  const int arrows = m->icoms ? m->icomslots : 0;
  std::vector<LONG> irunOrder, irunFirst, crudOrder, crudFirst;
  g_sortIruns = m->iruns;
  g_sortCruds = m->cruds;
  ArrowIndex(m->iruns, m->iruns ? m->irunslots : 0, arrows, &cmp_irun_by_arrow, irunOrder,
             irunFirst);
  ArrowIndex(m->cruds, m->cruds ? m->crudslots : 0, arrows, &cmp_crud_by_arrow, crudOrder,
             crudFirst);
  Toggle();

  for (int i = 0; m->cruds && i < m->crudslots; ++i) {
    sCrud& c = m->cruds[i];
    c.cflags &= kLowBits;
    if (c.icom == kFreeDataUsageSlot) continue;
    bool covered = false;
    if (InRange(c.icom, arrows)) {
      // Visits just the IRUN entries of this arrow: it starts at the arrow's first sorted position
      // and stops where the arrow changes. A first position of -1 ends the loop at once.
      for (LONG k = irunFirst[static_cast<size_t>(c.icom)];
           k >= 0 && k < static_cast<LONG>(irunOrder.size()) &&
           m->iruns[irunOrder[static_cast<size_t>(k)]].icom == c.icom;
           ++k) {
        sIrun& r = m->iruns[irunOrder[static_cast<size_t>(k)]];
        const sEA* att = AttributeOf(r.key3);
        // An IRUN entry covers the CRUD entry only when activity, arrow and side agree and its
        // attribute belongs to the CRUD entry's entity.
        if (r.act != c.act || !att || att->ent != c.key3) continue;
        if ((r.arrtype & 0x7F) != (c.arrtype & 0x7F)) continue;
        // The entity flags are the CRUD entry's four bits plus bits 1 and 2 of the IRUN entry's
        // own. With IRUN flags 0x03 and CRUD flags 0x04 this gives 0x02 | 0x04 = 0x06, and the
        // IRUN byte becomes 0x63. An IRUN entry without a matching CRUD entry keeps 0 in the high
        // bits.
        const BYTE entity = static_cast<BYTE>((r.cflags & 0x06) | (c.cflags & kLowBits));
        r.cflags |= static_cast<BYTE>(entity << 4);
        // The loop goes on after a match, since every attribute row of the entity must receive the
        // entity flags, not just the first.
        covered = true;
      }
    }
    Toggle();
    if (!covered) Append(g_usage_rows, g_usage_row_count, i, kUsageCrud);
  }

  for (int i = 0; m->assocs && i < m->assocslots; ++i) {
    const sAssoc& a = m->assocs[i];
    if (a.icom == kFreeDataUsageSlot) continue;
    bool covered = false;
    if (InRange(a.icom, arrows)) {
      for (LONG k = irunFirst[static_cast<size_t>(a.icom)];
           !covered && k >= 0 && k < static_cast<LONG>(irunOrder.size()) &&
           m->iruns[irunOrder[static_cast<size_t>(k)]].icom == a.icom;
           ++k) {
        // Associations are matched by arrow, entity and attribute alone; activity and side play no
        // part.
        const sIrun& r = m->iruns[irunOrder[static_cast<size_t>(k)]];
        const sEA* att = AttributeOf(r.key3);
        covered = r.key3 == a.att && att && att->ent == a.ent;
      }
      // A CRUD entry for the same entity on this arrow also covers the association, even when the
      // association names an attribute.
      for (LONG k = crudFirst[static_cast<size_t>(a.icom)];
           !covered && k >= 0 && k < static_cast<LONG>(crudOrder.size()) &&
           m->cruds[crudOrder[static_cast<size_t>(k)]].icom == a.icom;
           ++k)
        covered = m->cruds[crudOrder[static_cast<size_t>(k)]].key3 == a.ent;
    }
    Toggle();
    if (!covered) Append(g_usage_rows, g_usage_row_count, i, kUsageAssociation);
  }
  g_sortIruns = nullptr;
  g_sortCruds = nullptr;

  const LONG entities = m->ents ? m->entslots : 0, attributes = m->atts ? m->attslots : 0;
  g_dictionary_rows = static_cast<usage_row*>(
      farzcalloc(static_cast<DWORD>(std::max<LONG>(1, entities + attributes)), sizeof(usage_row)));
  if (g_dictionary_rows) {
    // Marks the entities that already appear through an attribute in use; only the others get an
    // entity row. An entity with three such attributes thus gives three rows, and one with none
    // gives a single row.
    std::vector<bool> listed(static_cast<size_t>(entities), false);
    for (LONG i = 0; i < attributes; ++i) {
      if (!(m->atts[i].eflags & kEntityInUse)) continue;
      Append(g_dictionary_rows, g_dictionary_row_count, i, kUsageAttribute);
      if (InRange(m->atts[i].ent, entities)) listed[static_cast<size_t>(m->atts[i].ent)] = true;
    }
    for (LONG i = 0; i < entities; ++i)
      if ((m->ents[i].eflags & kEntityInUse) && !listed[static_cast<size_t>(i)])
        Append(g_dictionary_rows, g_dictionary_row_count, i, kUsageEntity);
  }
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  g_usage_cursor_state = 0;
  // Counts the usage rows only; the length of the dictionary is in g_dictionary_row_count.
  return g_usage_row_count;
}

// Also drops the cached entity names, which belong to the model being let go. With both counts at
// 0 the row services treat every position as out of range.
void free_usage_rows() {
  g_usage_rows = static_cast<usage_row*>(farzfree(g_usage_rows));
  g_usage_row_count = 0;
  g_dictionary_rows = static_cast<usage_row*>(farzfree(g_dictionary_rows));
  g_dictionary_row_count = 0;
  g_no_activity_text = static_cast<char*>(farzfree(g_no_activity_text));
  g_usage_model = nullptr;
  FreeEntityNames();
}

void build_activity_order(sModel* m, int mode) {
  free_activity_order();
  if (!m || !m->acts || m->actslots <= 0) return;
  g_activityOrderSize = m->actslots;
  g_activity_order =
      static_cast<LONG*>(farzmalloc(sizeof(LONG) * static_cast<DWORD>(g_activityOrderSize)));
  if (!g_activity_order) {
    g_activityOrderSize = 0;
    return;
  }
  // Activities the walk does not reach keep -1 and so compare before all those it does.
  std::fill(g_activity_order, g_activity_order + g_activityOrderSize, -1);
  if (mode < 1 || mode > 3) return;
  CsActivIndex index(m);
  // The walk is the same for the three modes, so each mode only creates its index and picks the
  // pair of functions that steps through it. The index must be created before the first step.
  LONG (CsActivIndex::*first)() = &CsActivIndex::GetFirstUsedActivityId;
  LONG (CsActivIndex::*next)() = &CsActivIndex::GetNextUsedActivityId;
  if (mode == 1) {
    index.CreateUsageFlags();
  } else if (mode == 2) {
    index.CreateHierIndex(-1, -1);
    first = &CsActivIndex::GetFirstHierId;
    next = &CsActivIndex::GetNextHierId;
  } else {
    index.CreateBreadthIndex(-1, -1);
    first = &CsActivIndex::GetFirstBreadthId;
    next = &CsActivIndex::GetNextBreadthId;
  }
  LONG position = 0;
  // Turns the walk around into a lookup by id: if it visits 4, 0 and 2, the array holds 0 at slot
  // 4, 1 at slot 0 and 2 at slot 2.
  for (LONG id = (index.*first)(); id != -1; id = (index.*next)())
    if (InRange(id, g_activityOrderSize)) g_activity_order[id] = position++;
}

void free_activity_order() {
  g_activity_order = static_cast<LONG*>(farzfree(g_activity_order));
  g_activityOrderSize = 0;
}

// --- accessors ---

LONG usage_side_rank(BYTE side) {
  // The top bit of the side byte is not part of the letter and is masked off, so 0xC9 ranks as 'I'
  // (0x49).
  switch (side & 0x7F) {
    case 'I':
      return 3;
    case 'C':
      return 4;
    case 'O':
      return 5;
    case 'M':
      return 6;
    default:
      return 0;
  }
}

LONG usage_row_activity(const usage_row* r) {
  const sModel* m = Model();
  if (!r || !m) return -1;
  if (r->kind == kUsageCrud)
    return m->cruds && InRange(r->index, m->crudslots) ? m->cruds[r->index].act : -1;
  if (r->kind == kUsageIrun)
    return m->iruns && InRange(r->index, m->irunslots) ? m->iruns[r->index].act : -1;
  // An association belongs to an arrow but not to an activity, so it answers -1, as the dictionary
  // kinds do.
  return -1;
}

LONG usage_row_arrow(const usage_row* r) {
  const sModel* m = Model();
  if (!r || !m) return -1;
  switch (r->kind) {
    case kUsageCrud:
      return m->cruds && InRange(r->index, m->crudslots) ? m->cruds[r->index].icom : -1;
    case kUsageIrun:
      return m->iruns && InRange(r->index, m->irunslots) ? m->iruns[r->index].icom : -1;
    case kUsageAssociation:
      return m->assocs && InRange(r->index, m->assocslots) ? m->assocs[r->index].icom : -1;
    default:
      return -1;
  }
}

LONG usage_row_arrow_type(const usage_row* r) {
  const sModel* m = Model();
  if (!r || !m) return 0;
  if (r->kind == kUsageCrud && m->cruds && InRange(r->index, m->crudslots))
    return usage_side_rank(m->cruds[r->index].arrtype);
  if (r->kind == kUsageIrun && m->iruns && InRange(r->index, m->irunslots))
    return usage_side_rank(m->iruns[r->index].arrtype);
  // Associations have no side and get 0, which sorts them ahead of the inputs.
  return 0;
}

char* usage_row_entity_name(const usage_row* r) {
  const LONG ent = RowEntity(r);
  if (!EntityOf(ent)) return Copy("");
  // Builds a fresh text at each call because the caller frees it; the cached names used for
  // comparing must not be handed out this way.
  char* name = mk_FullEntityDisplayName(g_usage_model, static_cast<int>(ent));
  return name ? name : Copy("");
}

const char* usage_row_entity_definition(const usage_row* r) {
  const sEnt* e = EntityOf(RowEntity(r));
  return e ? e->defn : nullptr;
}

const char* usage_row_attribute_name(const usage_row* r) {
  const sEA* a = AttributeOf(RowAttribute(r));
  if (!a) return nullptr;
  // An attribute without a name of its own shows its parent's name. The text belongs to the model
  // and must not be freed.
  return a->name && *a->name ? a->name : a->parentname;
}

const char* usage_row_attribute_definition(const usage_row* r) {
  const sEA* a = AttributeOf(RowAttribute(r));
  return a ? a->defn : nullptr;
}

BYTE usage_row_crud_flags(const usage_row* r) {
  const sModel* m = Model();
  if (!r || !m) return 0;
  if (r->kind == kUsageCrud && m->cruds && InRange(r->index, m->crudslots))
    return m->cruds[r->index].cflags & kLowBits;
  // The entity flags of an IRUN row come from the high four bits, which hold them only once
  // build_usage_rows_of has merged the CRUD entries; 0x63 gives 6 here and 3 from
  // usage_row_irun_flags.
  if (r->kind == kUsageIrun && m->iruns && InRange(r->index, m->irunslots))
    return static_cast<BYTE>((m->iruns[r->index].cflags >> 4) & kLowBits);
  return 0;
}

BYTE usage_row_irun_flags(const usage_row* r) {
  const sModel* m = Model();
  if (!r || !m || r->kind != kUsageIrun || !m->iruns || !InRange(r->index, m->irunslots)) return 0;
  return m->iruns[r->index].cflags & kLowBits;
}

// --- comparisons ---

int cmp_usage_activity_name(const void* a, const void* b) {
  // One buffer per side, since both activities may be untitled and their texts must exist together
  // when they are compared.
  char untitled[2][64];
  const char* names[2];
  const usage_row* rows[2] = {Row(a), Row(b)};
  for (int k = 0; k < 2; ++k) {
    const LONG act = usage_row_activity(rows[k]);
    const sModel* m = Model();
    if (act < 0 || !m || !m->acts || act >= m->actslots) {
      // Rows without an activity compare by this text, so they sort among the names at its place
      // rather than first or last.
      names[k] = g_no_activity_text ? g_no_activity_text : LoadMsgStr(kStrNOACTIVITY);
    } else if (m->acts[act].name && *m->acts[act].name) {
      names[k] = m->acts[act].name;
    } else {
      std::snprintf(untitled[k], sizeof untitled[k], LoadMsgStr(kStrUntitledObject),
                    static_cast<int>(act));
      names[k] = untitled[k];
    }
  }
  return skipwhitecmpi(names[0], names[1]);
}

int cmp_usage_activity_order(const void* a, const void* b) {
  const LONG x = usage_row_activity(Row(a)), y = usage_row_activity(Row(b));
  // When either row has no activity the ids themselves decide: -1 comes before any real activity,
  // and two rows without one are equal.
  if (x < 0 || y < 0) return x < y ? -1 : (x > y ? 1 : 0);
  auto position = [](LONG act) {
    return g_activity_order && InRange(act, g_activityOrderSize) ? g_activity_order[act] : -1;
  };
  const LONG px = position(x), py = position(y);
  return px < py ? -1 : (px > py ? 1 : 0);
}

int cmp_usage_arrow_name(const void* a, const void* b) {
  char untitled[2][64];
  const char* names[2];
  const usage_row* rows[2] = {Row(a), Row(b)};
  for (int k = 0; k < 2; ++k) {
    const LONG icom = usage_row_arrow(rows[k]);
    const sModel* m = Model();
    // A row without an arrow keeps a null name, unlike an unnamed arrow, which gets a text made
    // from its number.
    names[k] = nullptr;
    if (icom < 0 || !m || !m->icoms || icom >= m->icomslots) continue;
    if (m->icoms[icom].name && *m->icoms[icom].name) {
      names[k] = m->icoms[icom].name;
    } else {
      std::snprintf(untitled[k], sizeof untitled[k], LoadMsgStr(kStrUntitledArrow),
                    static_cast<int>(icom));
      names[k] = untitled[k];
    }
  }
  return bstrcmpi(names[0], names[1]);
}

int cmp_usage_arrow_type(const void* a, const void* b) {
  // The ranks lie between 0 and 6, so the difference cannot overflow.
  return static_cast<int>(usage_row_arrow_type(Row(a)) - usage_row_arrow_type(Row(b)));
}

int cmp_usage_entity_name(const void* a, const void* b) {
  // Both names are read before either is compared: the first build of a
  // name may give a twin entity its own name.
  const char* x = EntityNameKey(Row(a));
  const char* y = EntityNameKey(Row(b));
  return bstrcmp(x, y);
}

int cmp_usage_attribute_name(const void* a, const void* b) {
  return bstrcmp(usage_row_attribute_name(Row(a)), usage_row_attribute_name(Row(b)));
}

// --- row services ---

BYTE usage_row_mark_a(LONG p) { return InRange(p, g_usage_row_count) ? g_usage_rows[p].mark_a : 0; }
// Both marks start at 0 when a row is built and are kept for callers; nothing in the build or the
// sort reads them. A position out of range reads as 0, and setting it does nothing.
BYTE usage_row_mark_b(LONG p) { return InRange(p, g_usage_row_count) ? g_usage_rows[p].mark_b : 0; }
void set_usage_row_mark_a(LONG p, BYTE mark) {
  if (InRange(p, g_usage_row_count)) g_usage_rows[p].mark_a = mark;
}
void set_usage_row_mark_b(LONG p, BYTE mark) {
  if (InRange(p, g_usage_row_count)) g_usage_rows[p].mark_b = mark;
}

void map_activity_to_usage_row(LONG* array) {
  const sModel* m = Model();
  if (!array || !m) return;
  // Runs backwards so that the lowest position is written last: with rows 2, 5 and 9 for one
  // activity, its slot ends at 2. Slots of activities without a row are left untouched, so the
  // caller must fill the array first.
  for (LONG p = g_usage_row_count; p-- > 0;) {
    const usage_row& r = g_usage_rows[p];
    if (r.kind != kUsageCrud && r.kind != kUsageIrun) continue;
    const LONG act = usage_row_activity(&r);
    if (act >= 0 && act < m->actslots) array[act] = p;
  }
}

void get_usage_row_detail(LONG p, LONG* activity, LONG* arrow, BYTE* side, LONG* entity,
                          LONG* attribute, BYTE* crudFlags, BYTE* irunFlags) {
  // The defaults are set before any check, so a bad position or a missing model still gives every
  // requested output a defined value.
  LONG act = -1, icom = -1, ent = -1, att = -1;
  BYTE s = 0, cf = 0, irf = 0;
  const sModel* m = Model();
  if (m && InRange(p, g_usage_row_count)) {
    const usage_row* r = &g_usage_rows[p];
    if (r->kind == kUsageCrud || r->kind == kUsageIrun || r->kind == kUsageAssociation) {
      act = usage_row_activity(r);
      icom = usage_row_arrow(r);
      ent = RowEntity(r);
      // The attribute number of an association is handed on as stored, whereas RowAttribute would
      // turn any negative number into -1.
      att = r->kind == kUsageAssociation && m->assocs && InRange(r->index, m->assocslots)
                ? m->assocs[r->index].att
                : RowAttribute(r);
      cf = usage_row_crud_flags(r);
      irf = usage_row_irun_flags(r);
      if (r->kind == kUsageCrud && m->cruds && InRange(r->index, m->crudslots))
        s = m->cruds[r->index].arrtype & 0x7F;
      if (r->kind == kUsageIrun && m->iruns && InRange(r->index, m->irunslots))
        s = m->iruns[r->index].arrtype & 0x7F;
    }
  }
  // Each output is optional; a caller passes null for what it does not need.
  if (activity) *activity = act;
  if (arrow) *arrow = icom;
  if (side) *side = s;
  if (entity) *entity = ent;
  if (attribute) *attribute = att;
  if (crudFlags) *crudFlags = cf;
  if (irunFlags) *irunFlags = irf;
}
