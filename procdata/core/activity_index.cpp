/*
 * Keeps the ids of a model's activities in a list sorted by name, so that they can be found by
 * binary search and walked in name order. The constructor fills the list from the model's slots;
 * FindID searches it with the comparison it was sorted by, and AddIdx inserts where that search
 * ended. Names stay in the model, so an id whose name changes keeps its old place until it is
 * removed and added again. CreateUsageFlags gathers one word per activity slot, which ActidInUse
 * and the used-activity walk read. The hierarchy and breadth lists are separate snapshots with
 * positions of their own, while all walks by box type share the one cursor of the base class.
 */
#include "procdata/core/activity_index.h"

#include <algorithm>
#include <limits>

#include "base/basicutil/string_functions.h"
#include "procdata/core/activity_list.h"
#include "procdata/core/lifecycle_links.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using pm::procdata::HierarchyBoxActid;
using pm::procdata::HierarchyBoxCount;

namespace {

constexpr int kWalkSlotUsed = 0;  // the used-activity walk shares the activity walk's slot

// The key of a search: the name wanted and the index whose ids are searched.
struct SearchKey {
  const char* name;
  const CsActivIndex* index;
};

// The key is always the first argument and the element the second, as binsertloc passes them. An
// id with an empty or missing name is compared by its SortName text, the one it was sorted by; a
// named id needs no string copy.
int CompareKeyWithId(const void* key, const void* element) {
  const auto* k = static_cast<const SearchKey*>(key);
  const LONG id = *static_cast<const LONG*>(element);
  const char* name = k->index->IndexName(id);
  if (name && *name) return skipwhitecmpi(k->name, name);
  return skipwhitecmpi(k->name, k->index->SortName(id).c_str());
}

}  // namespace

// Returns the matching element, or null with *position set to the index where the key belongs,
// from 0 to count. Of several equal elements it may hit any one. The position pointer may be null.
void* binsertloc(const void* key, const void* base, std::size_t count, std::size_t width,
                 int (*compare)(const void*, const void*), LONG* position) {
  const auto* bytes = static_cast<const char*>(base);
  auto at = [&](std::size_t i) { return const_cast<char*>(bytes + i * width); };
  // lo and hi are element indexes; hi is one above the last candidate so
  // that the search never forms a pointer before the array.
  std::size_t lo = 0;
  std::size_t hi = count;
  // n is the number of candidates left and stays equal to hi - lo.
  std::size_t n = count;
  LONG found = 0;
  while (lo < hi) {
    const std::size_t half = n / 2;
    if (half > 0) {
      // With an even n the probe is the lower of the two middle elements. For n = 4 it is lo + 1,
      // which leaves 1 candidate below and 2 above; for n = 5 it is lo + 2, with 2 on each side.
      const std::size_t step = (n % 2) ? half : half - 1;
      const std::size_t mid = lo + step;
      const int c = compare(key, at(mid));
      if (c == 0) {
        if (position) *position = static_cast<LONG>(mid);
        return at(mid);
      }
      if (c < 0) {
        hi = mid;
        n = step;
      } else {
        lo = mid + 1;
        n = half;
      }
    } else if (n == 1) {
      found = static_cast<LONG>(lo);
      const int c = compare(key, at(lo));
      if (c == 0) {
        if (position) *position = found;
        return at(lo);
      }
      // The last candidate is smaller than the key, so the key belongs just behind it.
      if (c > 0) ++found;
      if (position) *position = found;
      return nullptr;
    } else {
      break;
    }
  }
  // Reached for an empty array, or when the lower of two last candidates is greater than the key;
  // lo is then the place to insert.
  if (position) *position = static_cast<LONG>(lo);
  return nullptr;
}

// --- CsBaseIndex ----------------------------------------------------------------

CsBaseIndex::CsBaseIndex(sModel* model) : m_pModel(model) {}
CsBaseIndex::~CsBaseIndex() = default;

LONG CsBaseIndex::GetFirstId() {
  if (m_nCount == 0) return -1;
  m_nCursor = 0;
  return m_ids[0];
}

// Running off the end sets the cursor to -1, so the call after a -1 answer starts again at
// position 0. Callers must stop at the first -1.
LONG CsBaseIndex::GetNextId() {
  ++m_nCursor;
  if (m_nCursor < 0 || m_nCursor >= m_nCount) {
    m_nCursor = -1;
    return -1;
  }
  return m_ids[m_nCursor];
}

LONG CsBaseIndex::GetIdFromLoc(LONG position) {
  return position >= 0 && position < m_nCount ? m_ids[position] : -1;
}

// The clamp turns a position past the end into an append and a negative one into an insert at the
// front. The cursor is not adjusted.
void CsBaseIndex::InsertId(LONG position, LONG id) {
  position = std::clamp<LONG>(position, 0, m_nCount);
  m_ids.insert(m_ids.begin() + position, id);
  m_nCount = static_cast<LONG>(m_ids.size());
}

// The position must lie inside the list; DeleteID checks it before calling. Later ids move down by
// one while the cursor stays.
void CsBaseIndex::RemoveId(LONG position) {
  m_ids.erase(m_ids.begin() + position);
  m_nCount = static_cast<LONG>(m_ids.size());
}

// --- CsActivIndex: names ------------------------------------------------------

bool CsActivIndex::ValidId(LONG id) const {
  return m_pModel && m_pModel->acts && id >= 0 && id < m_pModel->actslots;
}

// A bad id reads as type 0, which Qualifies and FindID count among the activities.
BYTE CsActivIndex::BoxType(LONG id) const { return ValidId(id) ? m_pModel->acts[id].boxtype : 0; }

// Kinds 2 and 3 carry no name of their own here: xref selects the entry in icoms or ents that
// holds it. The answer points into the model and is null for a bad id or an xref outside its
// table.
const char* CsActivIndex::IndexName(LONG id) const {
  if (!ValidId(id)) return nullptr;
  const sActiv& a = m_pModel->acts[id];
  if (a.kind == 2) {
    const bool ok = m_pModel->icoms && a.xref >= 0 && a.xref < m_pModel->icomslots;
    return ok ? m_pModel->icoms[a.xref].name : nullptr;
  }
  if (a.kind == 3) {
    const bool ok = m_pModel->ents && a.xref >= 0 && a.xref < m_pModel->entslots;
    return ok ? m_pModel->ents[a.xref].name : nullptr;
  }
  return a.name;
}

// Gives ids without a name a text made from their number, so that they too have a place in the
// order.
std::string CsActivIndex::SortName(LONG id) const {
  const char* name = IndexName(id);
  if (name && *name) return name;
  const char* untitled = LoadMsgStr1d(pm::uiresources::kStrUntitledObject, static_cast<int>(id));
  return untitled ? untitled : "";
}

CsActivIndex::CsActivIndex(sModel* model) : CsBaseIndex(model) {
  if (!model || !model->acts) return;
  std::vector<LONG> ids;
  std::vector<std::string> names;
  ids.reserve(model->actslots);
  for (LONG i = 0; i < model->actslots; ++i) {
    const sActiv& a = model->acts[i];
    // Entries of a kind other than 0 that refer to an original are left out, so only the original
    // stands in the index.
    if (!a.inuse || (a.kind != 0 && a.orig != -1)) continue;
    ids.push_back(i);
  }
  // Each name is made once; the sort compares the texts. A stable sort stays
  // within the array even where the comparison is not a strict order.
  names.resize(model->actslots);
  for (LONG id : ids) names[id] = SortName(id);
  std::stable_sort(ids.begin(), ids.end(), [&](LONG a, LONG b) {
    return skipwhitecmpi(names[a].c_str(), names[b].c_str()) < 0;
  });
  m_ids = std::move(ids);
  m_nCount = static_cast<LONG>(m_ids.size());
}

CsActivIndex::~CsActivIndex() = default;

const char* CsActivIndex::GetActNamePtr(LONG position) const {
  if (position < 0 || position >= m_nCount) return nullptr;
  return IndexName(m_ids[position]);
}

// --- CsActivIndex: find, add, delete --------------------------------------------

LONG CsActivIndex::FindID(const char* name, LONG& position) { return FindID(name, 0, position); }

// Box types 0 to 3 count as one type, and a wanted 7 accepts 7 to 11, while a wanted 8 accepts
// only 8. If the name exists with other types only, the answer is -1 but position still marks a
// place among the equal names, where AddIdx can insert.
LONG CsActivIndex::FindID(const char* name, BYTE boxtype, LONG& position) {
  const BYTE wanted = boxtype < 4 ? 0 : boxtype;
  position = 0;
  if (m_nCount == 0) return -1;
  const SearchKey key{name, this};
  const void* hit =
      binsertloc(&key, m_ids.data(), m_ids.size(), sizeof(LONG), &CompareKeyWithId, &position);
  if (!hit) return -1;
  auto effective = [wanted](BYTE type) -> BYTE {
    if (wanted == 0 && type < 4) return 0;
    if (wanted == 7 && type >= 7 && type <= 11) return 7;
    return type;
  };
  const LONG p = position;
  if (effective(BoxType(m_ids[p])) == wanted) return m_ids[p];
  // Equal names stand in no defined order: look at the neighbours.
  for (LONG q = p + 1; q < m_nCount && skipwhitecmpi(name, GetActNamePtr(q)) == 0; ++q)
    if (effective(BoxType(m_ids[q])) == wanted) return m_ids[q];
  for (LONG q = p - 1; q >= 0 && skipwhitecmpi(name, GetActNamePtr(q)) == 0; --q)
    if (effective(BoxType(m_ids[q])) == wanted) return m_ids[q];
  return -1;
}

// A negative position means that the place is found by name. With a position given, neither the
// order nor a duplicate is checked, so the caller must know both.
void CsActivIndex::AddIdx(LONG position, LONG id) {
  if (!ValidId(id)) return;
  // The model may have gained activity slots since the flags were made. Without the growth the
  // write at the end could fall outside the array.
  if (m_bUsage && m_nUsageCount < m_pModel->actslots) {
    m_usage.resize(m_pModel->actslots, 0);
    m_nUsageCount = m_pModel->actslots;
  }
  if (position < 0) {
    const std::string name = SortName(id);
    LONG found = 0;
    const LONG hit = FindID(name.c_str(), BoxType(id), found);
    if (hit == id) return;
    // FindID answers one of the ids of that name and type; the id itself
    // may be another of them, and must not be indexed twice.
    if (hit != -1) {
      // The search may have landed in the middle of the equal names, so the run is followed to the
      // right and then to the left.
      for (LONG q = found;
           q < m_nCount && skipwhitecmpi(name.c_str(), SortName(m_ids[q]).c_str()) == 0; ++q)
        if (m_ids[q] == id) return;
      for (LONG q = found - 1;
           q >= 0 && skipwhitecmpi(name.c_str(), SortName(m_ids[q]).c_str()) == 0; --q)
        if (m_ids[q] == id) return;
    }
    position = found;
  }
  InsertId(position, id);
  if (m_bUsage) m_usage[id] = 0;
}

void CsActivIndex::DeleteID(LONG position) {
  if (position < 0 || position >= m_nCount) return;
  const LONG id = m_ids[position];
  // The flags go with the entry, so an id added again later starts as unused.
  if (m_bUsage && id >= 0 && id < m_nUsageCount) m_usage[id] = 0;
  RemoveId(position);
}

// --- CsActivIndex: usage flags ----------------------------------------------------

void CsActivIndex::CreateUsageFlags() {
  const int slots = m_pModel && m_pModel->acts ? std::max(m_pModel->actslots, 0) : 0;
  m_usage.assign(slots, 0);
  m_nUsageCount = slots;
  m_bUsage = true;
  if (!slots) return;
  const sModel* m = m_pModel;
  auto valid = [slots](int a) { return a >= 0 && a < slots; };
  for (int i = 0; i < slots; ++i)
    if (m->acts[i].inuse) m_usage[i] = m->acts[i].kind;
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    const sDiagr& dg = m->dgrs[d];
    if (!DiagSlotInUse(dg) || dg.kind > kDiagDecomposition) continue;
    // A diagram without an activity counts only if its method is kMethIdef3 or above and it is not
    // a decomposition.
    if (dg.actid < 0 && !(dg.meth >= kMethIdef3 && dg.kind != kDiagDecomposition)) continue;
    WORD flags = (dg.sub == 0 || dg.meth == kMethIdef3) ? kStdDgrUsage : 0;
    if (dg.kind >= 0) flags |= kNonCutUsage;
    // The diagram's flags go to the activity it belongs to and, below, to every activity with a
    // box on it.
    if (valid(dg.actid)) m_usage[dg.actid] |= flags;
    const sPage* page = dg.page;
    if (!page) continue;
    for (int b = 0; page->dabs && b < page->dabslots; ++b) {
      const sDab& box = page->dabs[b];
      if (!box.inuse || !valid(box.actid)) continue;
      m_usage[box.actid] |= flags;
      const sActiv& a = m->acts[box.actid];
      // The constructor leaves such copies out of the index, so their use is passed on to the
      // original, which is in it.
      if (a.kind != 0 && a.orig != -1 && valid(a.orig)) m_usage[a.orig] |= flags;
    }
    for (int l = 0; page->links && l < page->linkslots; ++l) {
      const sNlink& link = page->links[l];
      if (link.inuse && (link.lkflags & 0x03) && valid(link.labref))
        m_usage[link.labref] |= kOffPageUsage;
    }
  }
}

// Filters 0, 1 and 4 accept only kind 0. An activity of kind 0 with just the off-page flag passes
// filters 1, 2 and 3 but not 0 and 4; one of kind 2 with just the standard flag passes 2 and 3.
// Without a flag in the high byte no filter passes.
LONG CsActivIndex::ActidInUse(LONG actid, LONG filter) const {
  if (actid < 0 || actid >= m_nUsageCount || filter < 0 || filter > 4) return 0;
  const WORD word = m_usage[actid];
  if ((word & 0xFF00) == 0) return 0;
  const bool k0 = (word & 0x00FF) == 0;
  const bool s = word & kStdDgrUsage;
  const bool n = word & kNonCutUsage;
  const bool o = word & kOffPageUsage;
  switch (filter) {
    case 0:
      return k0 && s;
    case 1:
      return k0;
    case 2:
      return s || o;
    case 3:
      return 1;
    default:
      return k0 && s && n;
  }
}

void CsActivIndex::SetStdDgrUsageFlag(LONG actid) {
  if (actid >= 0 && actid < m_nUsageCount) m_usage[actid] |= kStdDgrUsage;
}
void CsActivIndex::SetNonCutUsageFlag(LONG actid) {
  if (actid >= 0 && actid < m_nUsageCount) m_usage[actid] |= kNonCutUsage;
}
void CsActivIndex::SetOffPageUsageFlag(LONG actid) {
  if (actid >= 0 && actid < m_nUsageCount) m_usage[actid] |= kOffPageUsage;
}
void CsActivIndex::SetAtypUsageFlag(LONG actid) {
  if (actid < 0 || actid >= m_nUsageCount || !ValidId(actid)) return;
  // Replaces the kind in the low byte and keeps the flags, for an activity whose kind changed
  // after the words were built.
  m_usage[actid] = static_cast<WORD>((m_usage[actid] & 0xFF00) | m_pModel->acts[actid].kind);
}

// --- CsActivIndex: hierarchy and breadth lists --------------------------------------

namespace {

// The starts of a list: the one id, or the boxes of the context diagram.
std::vector<LONG> Seeds(const sModel* model, LONG start) {
  std::vector<LONG> seeds;
  if (start != -1) {
    seeds.push_back(start);
    return seeds;
  }
  const int cid = pm::procdata::links::ContextDgrid(model);
  const int boxes = HierarchyBoxCount(model, cid);
  for (int b = 0; b < boxes; ++b) seeds.push_back(HierarchyBoxActid(model, cid, b));
  return seeds;
}

}  // namespace

// Lists each start followed at once by everything below it: if A holds A1 and stands before B, the
// order is A, A1, B. Depth 1 gives the starts and their direct boxes, 2 adds one more level, and
// -1 sets no limit.
void CsActivIndex::CreateHierIndex(LONG start, LONG depth) {
  m_hier.clear();
  m_nHierCount = 0;
  m_nHierPos = -1;
  if (!m_pModel) return;
  const CActidToDgridIdx decomps(m_pModel);
  if (depth == -1) depth = std::numeric_limits<LONG>::max();
  // At most one entry per activity slot: a well-formed hierarchy never
  // reaches that; a cyclic one stops there instead of running forever.
  const std::size_t cap = std::max(m_pModel->actslots, 0);
  m_hier.reserve(cap);
  // Depth-first with an explicit stack, so that a deep hierarchy cannot
  // overflow the call stack.
  struct Frame {
    int dgrid;
    int box;
    LONG level;
  };
  std::vector<Frame> stack;
  for (LONG seed : Seeds(m_pModel, start)) {
    if (m_hier.size() >= cap) break;
    m_hier.push_back(seed);
    stack.push_back({static_cast<int>(decomps.GetDgridFromActid(seed)), 0, 1});
    while (!stack.empty() && m_hier.size() < cap) {
      Frame& f = stack.back();
      if (f.box >= HierarchyBoxCount(m_pModel, f.dgrid)) {
        stack.pop_back();
        continue;
      }
      const LONG child = HierarchyBoxActid(m_pModel, f.dgrid, f.box++);
      if (child == -1) continue;
      m_hier.push_back(child);
      if (f.level < depth) {
        // The level is read before the push, which may move the stack's storage and leave f
        // dangling; f is not used after it.
        const LONG level = f.level + 1;
        stack.push_back({static_cast<int>(decomps.GetDgridFromActid(child)), 0, level});
      }
    }
    // Frames can be left over when the cap ended the inner loop.
    stack.clear();
  }
  m_nHierCount = static_cast<LONG>(m_hier.size());
}

void CsActivIndex::CreateBreadthIndex(LONG start, LONG depth) {
  CActidToDgridIdx decomps(m_pModel);
  decomps.CreateBreadthIndex(start, depth);
  // The list must be kept in the member, since decomps ends with this call.
  m_breadth = decomps.BreadthList();
  m_nBreadthCount = static_cast<LONG>(m_breadth.size());
  m_nBreadthPos = -1;
}

namespace {
LONG FirstOf(const std::vector<LONG>& list, LONG& pos) {
  pos = 0;
  return list.empty() ? -1 : list[0];
}
// The position stays past the end, so further calls go on answering -1, unlike GetNextId. From the
// -1 set when a list is built, the first call answers element 0.
LONG NextOf(const std::vector<LONG>& list, LONG& pos) {
  ++pos;
  return pos >= 0 && pos < static_cast<LONG>(list.size()) ? list[pos] : -1;
}
}  // namespace

LONG CsActivIndex::GetFirstHierId() { return FirstOf(m_hier, m_nHierPos); }
LONG CsActivIndex::GetNextHierId() { return NextOf(m_hier, m_nHierPos); }
LONG CsActivIndex::GetFirstBreadthId() { return FirstOf(m_breadth, m_nBreadthPos); }
LONG CsActivIndex::GetNextBreadthId() { return NextOf(m_breadth, m_nBreadthPos); }

// --- CsActivIndex: walks by box type ------------------------------------------------

bool CsActivIndex::Qualifies(WalkKind kind, LONG id) const {
  const BYTE t = BoxType(id);
  switch (kind) {
    case kActivity:
      return t <= 3;
    case kIdef0:
      return t == 1;
    case kDfd:
      return t == 2;
    case kIdef3:
      return t == 3;
    case kDataStore:
      return t == 4;
    case kExternal:
      return t == 5;
    case kReferent:
      return t == 6;
    default:
      return t >= 7 && t <= 11;
  }
}

// Needs the usage words, so CreateUsageFlags has to run before a used-activity walk.
bool CsActivIndex::QualifiesUsed(LONG id) const {
  return Qualifies(kActivity, id) && ActidInUse(id, 4);
}

// Steps the base class's cursor until an id passes the test. Since that cursor is shared, starting
// or stepping one walk moves every other, and two cannot be interleaved. The slot only records the
// last answer, -1 at the end.
template <typename Test>
LONG CsActivIndex::Walk(bool first, int slot, Test test) {
  LONG id = first ? GetFirstId() : GetNextId();
  while (id != -1 && !test(id)) id = GetNextId();
  m_lastIds[slot] = id;
  return id;
}

// The kind serves both as the test and as the index into m_lastIds, so a new kind needs an element
// there.
#define PM_ACTIV_WALK(First, Next, Kind)                                       \
  LONG CsActivIndex::First() {                                                 \
    return Walk(true, Kind, [this](LONG id) { return Qualifies(Kind, id); });  \
  }                                                                            \
  LONG CsActivIndex::Next() {                                                  \
    return Walk(false, Kind, [this](LONG id) { return Qualifies(Kind, id); }); \
  }

PM_ACTIV_WALK(GetFirstActivityId, GetNextActivityId, kActivity)
PM_ACTIV_WALK(GetFirstI0ActId, GetNextFirstI0ActId, kIdef0)
PM_ACTIV_WALK(GetFirstDFDActId, GetNextDFDActId, kDfd)
PM_ACTIV_WALK(GetFirstI3ActId, GetNextI3ActId, kIdef3)
PM_ACTIV_WALK(GetFirstDataStoreId, GetNextDataStoreId, kDataStore)
PM_ACTIV_WALK(GetFirstExternalId, GetNextExternalId, kExternal)
PM_ACTIV_WALK(GetFirstReferentId, GetNextReferentId, kReferent)
PM_ACTIV_WALK(GetFirstJunctionId, GetNextJunctionId, kJunction)
#undef PM_ACTIV_WALK

LONG CsActivIndex::GetFirstUsedActivityId() {
  return Walk(true, kWalkSlotUsed, [this](LONG id) { return QualifiesUsed(id); });
}
LONG CsActivIndex::GetNextUsedActivityId() {
  return Walk(false, kWalkSlotUsed, [this](LONG id) { return QualifiesUsed(id); });
}
