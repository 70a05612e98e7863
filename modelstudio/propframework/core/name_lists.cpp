/*
 * Walks a model's activity, arrow and diagram tables, and the chain of models, and turns the
 * entries that pass a class's test into a name and a tag. An Advance moves its position to the
 * next fitting entry, hands it to SetCurrent and returns; when nothing is left it returns without
 * that call. ResetImplementation puts the position back before the first entry and, where a class
 * holds a snapshot of the tables, takes it anew. The bit maps start from the records of a kind
 * range and clear those already placed; XVActivityNameListIter can use such a map as its filter.
 * JunctionsTaken serves both the junction iterator and the junction bit map, so the two agree on
 * what is free.
 */
#include "modelstudio/propframework/core/name_lists.h"

#include <algorithm>

#include "modelstudio/propframework/core/activity_wrapper_calls.h"
#include "modelstudio/propframework/core/name_list_calls.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

namespace {

// The mark shares the inuse byte with the in-use state: an arrow with inuse 1 is in use but
// unmarked, one with inuse 5 is both.
constexpr BYTE kLeafArrowMark = 0x04;

// A null text gives an empty string. Line feeds stay, so "A\r\nB" becomes "A\nB". A name made of
// carriage returns alone comes out empty, which is why callers test for emptiness after this call
// and not just before it.
std::string WithoutCRs(const char* text) {
  std::string out;
  for (const char* c = text; c && *c; ++c)
    if (*c != '\r') out += *c;
  return out;
}

// The name a record is listed under: an arrow referent's arrow, an entity
// referent's entity, else its own.
const char* RecordName(const sModel* m, const sActiv& a) {
  // A referent whose table is missing or whose xref is out of range gives null, not the record's
  // own name; Advance then lists it as untitled.
  if (a.kind == 2)
    return m->icoms && a.xref >= 0 && a.xref < m->icomslots ? m->icoms[a.xref].name : nullptr;
  if (a.kind == 3)
    return m->ents && a.xref >= 0 && a.xref < m->entslots ? m->ents[a.xref].name : nullptr;
  return a.name;
}

// The same 5 to 9 range is passed to XVBaseJunctionBitMap by XVUnassignedJunctionBitMap; change
// both together.
bool IsJunctionType(BYTE kind) { return kind >= 5 && kind <= 9; }

// Checks bounds only, so the slot returned may be out of use. An index such as -1 gives null,
// which callers read as "no parent activity".
const sDiagr* Diagram(const sModel* m, int dgrid) {
  return m && m->dgrs && dgrid >= 0 && dgrid < m->dgrslots ? &m->dgrs[dgrid] : nullptr;
}

// Calls f with the activity of every box in use on the diagram's page.
template <typename F>
void ForBoxes(const sModel* m, const sDiagr& d, F f) {
  // The range check on actid lets callbacks index a vector of actslots entries without testing
  // again. An activity with two boxes on the page is reported twice.
  const sPage* p = d.page;
  if (!p || !p->dabs) return;
  for (int b = 0; b < p->dabslots; ++b)
    if (p->dabs[b].inuse && p->dabs[b].actid >= 0 && p->dabs[b].actid < m->actslots)
      f(p->dabs[b].actid);
}

// Records placed so that a junction there is not free for dgrid: on dgrid
// itself, or on a context or decomposition diagram in use of another parent
// activity (a diagram of the same parent leaves it free).
std::vector<bool> JunctionsTaken(const sModel* m, int dgrid) {
  // The result is empty without a model or activity table; otherwise it has one entry per activity
  // slot, all false when there are no diagrams.
  std::vector<bool> taken(m && m->acts ? static_cast<std::size_t>(m->actslots) : 0u, false);
  if (taken.empty() || !m->dgrs) return taken;
  const sDiagr* given = Diagram(m, dgrid);
  const int parent = given ? given->actid : -1;
  for (int d = 0; d < m->dgrslots; ++d) {
    const sDiagr& dg = m->dgrs[d];
    if (!DiagSlotInUse(dg)) continue;
    // With a given diagram of parent 7, a decomposition whose actid is 7 leaves its junctions
    // free, while one whose actid is 9 takes them. The given diagram itself counts whatever its
    // kind or parent.
    const bool counts = d == dgrid || ((dg.kind == kDiagContext || dg.kind == kDiagDecomposition) &&
                                       dg.actid != parent);
    if (counts) ForBoxes(m, dg, [&](int a) { taken[a] = true; });
  }
  return taken;
}

}  // namespace

// ---- Activity records --------------------------------------------------------

XVAllActivitiesListIter::XVAllActivitiesListIter(sModel* model) : m_pModel(model) {}
XVAllActivitiesListIter::~XVAllActivitiesListIter() = default;

// Record() indexes the table unchecked, so m_nPos must lie inside it; the loop in Advance sees to
// that. A record of kind 0 is listed even when orig names another activity, whereas one of kind 4
// with orig 12 is not.
int XVAllActivitiesListIter::Accept() {
  const sActiv& a = Record();
  return a.inuse && (a.kind == 0 || a.orig == -1);
}

int XVAllActivitiesListIter::MakeUntitledName() {
  // The position serves as number and tag: nameless record 12 is listed as "Untitled Object 12"
  // with tag 12.
  SetCurrent(LoadMsgStr1d(pm::uiresources::kStrUntitledObject, m_nPos), static_cast<DWORD>(m_nPos));
  return 1;
}

// Reached for a null name and for one that is empty from the start; a name that only becomes empty
// by stripping goes to MakeUntitledName directly.
int XVAllActivitiesListIter::MakeNameForMissing() { return MakeUntitledName(); }

void XVAllActivitiesListIter::Advance() {
  if (!m_pModel || !m_pModel->acts) return;
  // The position is raised before it is used, so the start value -1 makes record 0 the first one
  // tested. Accept is virtual: a derived list changes what is shown by overriding it and keeps
  // this walk.
  while (++m_nPos < m_pModel->actslots) {
    if (!Accept()) continue;
    const char* name = RecordName(m_pModel, Record());
    if (!name || !*name) {
      MakeNameForMissing();
      return;
    }
    const std::string text = WithoutCRs(name);
    if (text.empty()) {
      MakeUntitledName();
      return;
    }
    SetCurrent(text.c_str(), static_cast<DWORD>(m_nPos));
    return;
  }
}

void XVAllActivitiesListIter::ResetImplementation() { m_nPos = -1; }

int XVIDEFListIter::Accept() {
  // The qualified call runs the base test itself; an unqualified one would come straight back here
  // and recurse. The overrides below do the same.
  return XVAllActivitiesListIter::Accept() && (Record().kind == 0 || Record().boxtype == 0);
}
int XVDataStoreListIter::Accept() {
  return XVAllActivitiesListIter::Accept() && Record().kind == 4 && Record().boxtype == 4;
}
int XVReferentListIter::Accept() {
  return XVAllActivitiesListIter::Accept() && Record().kind == 4 && Record().boxtype == 6;
}
int XVExtReferentListIter::Accept() {
  return XVAllActivitiesListIter::Accept() && Record().kind == 4 && Record().boxtype == 5;
}
int XVAllJunctionListIter::Accept() {
  return XVAllActivitiesListIter::Accept() && IsJunctionType(Record().kind);
}

// The map of taken junctions is built here as well as at a reset, so Accept can rely on it from
// the first step. It is a snapshot: a junction placed during the walk shows up after the next
// reset.
XVUnusedJunctionListIter::XVUnusedJunctionListIter(sModel* model, int dgrid)
    : XVAllJunctionListIter(model), m_nDgrid(dgrid), m_placed(JunctionsTaken(model, dgrid)) {}
XVUnusedJunctionListIter::~XVUnusedJunctionListIter() = default;

int XVUnusedJunctionListIter::Accept() {
  // A record beyond the end of the snapshot, as when the activity table has grown since, counts as
  // not placed.
  return XVAllJunctionListIter::Accept() &&
         !(m_nPos < static_cast<int>(m_placed.size()) && m_placed[m_nPos]);
}

void XVUnusedJunctionListIter::ResetImplementation() {
  XVAllJunctionListIter::ResetImplementation();
  m_placed = JunctionsTaken(m_pModel, m_nDgrid);
}

// ---- Walks of the name indexes --------------------------------------------------

XVActivityNameListIter::XVActivityNameListIter(sModel* model, const XVBaseActivityBitMap* bits)
    : m_pBits(bits), m_index(model) {}
XVActivityNameListIter::~XVActivityNameListIter() = default;

void XVActivityNameListIter::Advance() {
  // m_nLoc is a place in the name index and id is the activity found there; the bit map must be
  // asked with id, never with the location.
  while (++m_nLoc < m_index.GetCount()) {
    const LONG id = m_index.GetIdFromLoc(m_nLoc);
    // A null bit map lists nothing rather than everything.
    if (!m_pBits || !m_pBits->Test(id)) continue;
    const std::string name = WithoutCRs(m_index.IndexName(id));
    if (name.empty()) continue;
    SetCurrent(name.c_str(), static_cast<DWORD>(id));
    return;
  }
}

void XVActivityNameListIter::ResetImplementation() { m_nLoc = -1; }

XVAllInOneActivitiesListIter::XVAllInOneActivitiesListIter(sModel* model, int low, int high)
    : m_pModel(model), m_nLow(low), m_nHigh(high), m_index(model) {}
XVAllInOneActivitiesListIter::~XVAllInOneActivitiesListIter() = default;

int XVAllInOneActivitiesListIter::SetPosition(int location) {
  if (location < 0 || location >= m_index.GetCount()) return -1;
  // Moves the position without calling SetCurrent, so the current name and tag stay those of the
  // former entry until the next step, which looks at location + 1. Since -1 is refused, going back
  // to the start takes a reset.
  m_nLoc = location;
  return location;
}

int XVAllInOneActivitiesListIter::GetPosition() { return m_nLoc; }

void XVAllInOneActivitiesListIter::Advance() {
  while (++m_nLoc < m_index.GetCount()) {
    const LONG id = m_index.GetIdFromLoc(m_nLoc);
    // The id comes from the index, so it is checked against the table before it is used as a
    // subscript.
    if (id < 0 || id >= m_pModel->actslots) continue;
    const BYTE box = m_pModel->acts[id].boxtype;
    // Both bounds are included: low 4 and high 6 let box kinds 4, 5 and 6 through.
    if (box < m_nLow || box > m_nHigh) continue;
    std::string name = WithoutCRs(m_index.IndexName(id));
    if (name.empty())
      name = LoadMsgStr1d(pm::uiresources::kStrUntitledObject, static_cast<int>(id));
    SetCurrent(name.c_str(), static_cast<DWORD>(id));
    return;
  }
}

void XVAllInOneActivitiesListIter::ResetImplementation() { m_nLoc = -1; }

XVArrowNameListIter::XVArrowNameListIter(sModel* model, int marked_only)
    : m_pModel(model), m_bMarkedOnly(marked_only), m_index(model) {
  // The network is needed only to mark leaf arrows, so the plain walk never asks the host for one.
  if (m_bMarkedOnly) BuildNetwork();
}

XVArrowNameListIter::~XVArrowNameListIter() { ReleaseNetwork(); }

void XVArrowNameListIter::BuildNetwork() {
  pm::propframework::NameListHost& sources = pm::propframework::CurrentNameListHost();
  // When the build fails, m_bNetwork stays false: Advance then lists nothing in marked mode and
  // ReleaseNetwork has nothing to undo.
  if (!sources.buildArrowNetwork()) return;
  sources.flagNetworkArrows();
  m_bNetwork = true;
}

void XVArrowNameListIter::ReleaseNetwork() {
  // m_bNetwork pairs one release with one successful build. Clearing it below makes a second call,
  // such as the destructor's after a failed rebuild, do nothing.
  if (!m_bNetwork) return;
  pm::propframework::NameListHost& sources = pm::propframework::CurrentNameListHost();
  sources.clearNetworkArrowFlags();
  sources.freeArrowNetwork();
  m_bNetwork = false;
}

int XVArrowNameListIter::SetPosition(int location) {
  if (location < 0 || location >= m_index.GetCount()) return -1;
  m_nLoc = location;
  return location;
}

int XVArrowNameListIter::GetPosition() { return m_nLoc; }

void XVArrowNameListIter::Advance() {
  // Without a network no arrow carries a leaf mark of this walk.
  if (m_bMarkedOnly && !m_bNetwork) return;
  while (++m_nLoc < m_index.GetCount()) {
    const LONG id = m_index.GetIdFromLoc(m_nLoc);
    if (id < 0 || id >= m_pModel->icomslots) continue;
    const sIcom& arrow = m_pModel->icoms[id];
    // In marked mode an arrow with inuse 1 is passed over and one with inuse 5 is listed; without
    // it both are.
    if (!arrow.inuse || (m_bMarkedOnly && !(arrow.inuse & kLeafArrowMark))) continue;
    std::string name = WithoutCRs(arrow.name);
    if (name.empty()) name = LoadMsgStr1d(pm::uiresources::kStrUntitledArrow, static_cast<int>(id));
    SetCurrent(name.c_str(), static_cast<DWORD>(id));
    return;
  }
}

void XVArrowNameListIter::ResetImplementation() {
  m_nLoc = -1;
  if (!m_bMarkedOnly) return;
  // The old network goes first, so its marks are cleared before new ones are set and no build is
  // left without its release.
  ReleaseNetwork();
  BuildNetwork();
}

XVModelListIter::XVModelListIter(sModel* first, sModel* current)
    : m_pFirst(first), m_pCurrent(current), m_pNext(first) {}
XVModelListIter::~XVModelListIter() = default;

void XVModelListIter::Advance() {
  // After the last model m_pAt is null, so GetCurrentModel answers null at the end of the walk.
  m_pAt = m_pNext;
  if (!m_pAt) return;
  // The link is read now and not at the next step, so the next step does not depend on the model
  // just listed.
  m_pNext = m_pAt->next;
  // Must run before m_nCount is raised: if the current model is second in the chain, position 1 is
  // remembered, equal to its tag.
  if (m_pAt == m_pCurrent) m_nRemembered = m_nCount;
  const char* name =
      m_pAt->name && *m_pAt->name ? m_pAt->name : LoadMsgStr(pm::uiresources::kStrUnnamed);
  SetCurrent(name, static_cast<DWORD>(m_nCount));
  ++m_nCount;
}

void XVModelListIter::ResetImplementation() {
  m_pAt = nullptr;
  m_pNext = m_pFirst;
  m_nCount = 0;
  m_nRemembered = -1;
}

// ---- Diagrams ---------------------------------------------------------------------

XVDiagramListIter::XVDiagramListIter(sModel* model, int dgrid)
    : XVDiagramListIter(model, dgrid, 0) {}

// Collects and sorts at once, so the list can be walked without a reset. Sort mode 0 is used by
// the public constructor, 1 by XVAlphaDiagramListIter.
XVDiagramListIter::XVDiagramListIter(sModel* model, int dgrid, int sort_mode)
    : m_pModel(model), m_nDgrid(dgrid), m_nSortMode(sort_mode) {
  XVDiagramListIter::ResetImplementation();
}

XVDiagramListIter::~XVDiagramListIter() = default;

// Counts places in the sorted array, filtered-out diagrams included, unlike GetRememberedPosition.
// With sorted diagrams 4, 2, 7 and 4 filtered out, listing 2 gives index 1 but listed place 0.
int XVDiagramListIter::GetIndex() { return m_nPos; }

// Sets name and tag without moving the walk, so it can also be called from outside to show a
// chosen diagram. The text from MkDgrListName is released here.
void XVDiagramListIter::SetCurrentDiagram(int dgrid) {
  char* text = pm::propframework::MkDgrListName(m_pModel, dgrid);
  SetCurrent(text, static_cast<DWORD>(dgrid));
  farzfree(text);
}

// Filter is not applied here but in Advance, because this also runs from the constructor, where a
// virtual call would reach the base Filter and not the derived rule.
void XVDiagramListIter::ResetImplementation() {
  m_indexes.clear();
  for (int d = 0; m_pModel && m_pModel->dgrs && d < m_pModel->dgrslots; ++d)
    if (DiagSlotInUse(m_pModel->dgrs[d])) m_indexes.push_back(d);
  m_nCount = static_cast<int>(m_indexes.size());
  if (m_nCount > 1)
    pm::propframework::CurrentWrapperEditorHost().sortDiagrams(m_pModel, m_indexes.data(), m_nCount,
                                                               m_nSortMode);
  m_nPos = -1;
  m_nListed = 0;
  m_nRemembered = -1;
}

void XVDiagramListIter::Advance() {
  while (++m_nPos < m_nCount) {
    const int d = m_indexes[m_nPos];
    if (!Filter(m_pModel->dgrs[d])) continue;
    SetCurrentDiagram(d);
    // The place is taken before m_nListed is raised, and a later match replaces an earlier one:
    // with SameParent and matches at places 1 and 3, 3 is kept.
    if (Matches(d)) m_nRemembered = m_nListed;
    ++m_nListed;
    return;
  }
}

bool XVDiagramListIter::Filter(const sDiagr&) const { return true; }
bool XVDiagramListIter::Matches(int dgrid) const { return SameDiagram(dgrid); }

bool XVDiagramListIter::SameParent(int dgrid) const {
  if (SameDiagram(dgrid)) return true;
  const sDiagr* opened = Diagram(m_pModel, m_nDgrid);
  // The actid >= 0 test keeps two diagrams that both lack a parent activity from matching on -1.
  // dgrid is used unchecked and must be a valid slot, as the entries of m_indexes are.
  return opened && opened->actid >= 0 && m_pModel->dgrs[dgrid].actid == opened->actid;
}

namespace {
bool Decomposition(const sDiagr& d) { return d.kind == kDiagDecomposition && d.sub == 0; }
bool ContextOrDecomposition(const sDiagr& d) {
  return d.kind == kDiagContext || d.kind == kDiagDecomposition;
}
}  // namespace

// Defines the two overrides that PM_DIAGRAM_LIST declares, so a new list needs a line in both
// places. The filter is an expression over d; matches is the name of a member function, called
// with dgrid.
#define PM_DIAGRAM_RULES(Name, filter, matches)               \
  bool Name::Filter(const sDiagr& d) const { return filter; } \
  bool Name::Matches(int dgrid) const { return matches(dgrid); }

// The rules overlap: an IDEF3 decomposition with sub 0 passes the first, third and fourth lists,
// while with sub nonzero it passes only the sibling list.
PM_DIAGRAM_RULES(XVDecomposedDgrListIter, Decomposition(d), SameParent)
PM_DIAGRAM_RULES(XVDecomposedDgrNonIDEF3ListIter, Decomposition(d) && d.meth != kMethIdef3,
                 SameParent)
PM_DIAGRAM_RULES(XVDecomposedDgrOnlyIDEF3ListIter, Decomposition(d) && d.meth == kMethIdef3,
                 SameParent)
PM_DIAGRAM_RULES(XVIDEF3DiagramListIter, d.sub == 0 && d.meth == kMethIdef3, SameParent)
PM_DIAGRAM_RULES(XVIDEF3SiblingDgrListIter,
                 d.sub != 0 && ContextOrDecomposition(d) && d.meth == kMethIdef3, SameDiagram)
PM_DIAGRAM_RULES(XVFEODiagramListIter,
                 d.sub != 0 && ContextOrDecomposition(d) && d.meth != kMethIdef3 &&
                     d.meth != kMethSwimLane,
                 SameParent)
PM_DIAGRAM_RULES(XVNodeTreeListIter, d.kind == kDiagNodeTree && d.meth != kMethOrgChart,
                 SameDiagram)
PM_DIAGRAM_RULES(XVOrgChartListIter, d.kind == kDiagNodeTree && d.meth == kMethOrgChart,
                 SameDiagram)
PM_DIAGRAM_RULES(XVSwimDiagramListIter, d.kind == kDiagDecomposition && d.meth == kMethSwimLane,
                 SameDiagram)
#undef PM_DIAGRAM_RULES

// ---- Dictionary iterators -----------------------------------------------------------

XVBaseDictionaryIter::~XVBaseDictionaryIter() = default;

int XVObjectDictionaryIter::Next() {
  // m_bActive is 0 until the first Reset, so Next answers 0 before that. A 0 from LoadCurrent is
  // passed on and looks to the caller like the end of the list.
  if (!m_bActive || !m_pObjects) return 0;
  return ++*m_pObjects ? LoadCurrent() : 0;
}

void XVObjectDictionaryIter::Reset() {
  m_bActive = 1;
  if (m_pObjects) m_pObjects->Reset();
}

int XVListDictionaryIter::Next() {
  if (!m_bActive || !m_pNames) return 0;
  return ++*m_pNames ? LoadCurrent() : 0;
}

void XVListDictionaryIter::Reset() {
  m_bActive = 1;
  if (m_pNames) m_pNames->Reset();
}

XVBaseNameList::~XVBaseNameList() = default;

// ---- Bit maps -----------------------------------------------------------------------

XVBaseActivityBitMap::XVBaseActivityBitMap(sModel* model, BYTE type)
    : XVBaseActivityBitMap(model, type, type) {}

XVBaseActivityBitMap::XVBaseActivityBitMap(sModel* model, BYTE low, BYTE high) {
  if (!model || !model->acts) return;
  // A negative slot count would turn into a huge size in the cast, hence the lower bound of 0.
  // Without an activity table the map stays empty and Test answers false for any activity.
  m_bits.resize(static_cast<std::size_t>(std::max(model->actslots, 0)));
  for (int a = 0; a < model->actslots; ++a) {
    const sActiv& r = model->acts[a];
    m_bits[a] = r.inuse && r.kind >= low && r.kind <= high;
  }
}

XVBaseActivityBitMap::~XVBaseActivityBitMap() = default;

int XVBaseActivityBitMap::Count() const {
  return static_cast<int>(std::count(m_bits.begin(), m_bits.end(), true));
}

XVUnassignedActivityBitMap::XVUnassignedActivityBitMap(sModel* model)
    : XVBaseActivityBitMap(model, 0) {
  // An empty map also covers a null model, so this test must come before model->dgrs is read.
  if (m_bits.empty() || !model->dgrs) return;
  for (int d = 0; d < model->dgrslots; ++d) {
    const sDiagr& dg = model->dgrs[d];
    if (!DiagSlotInUse(dg) || dg.kind == kDiagNodeTree) continue;
    // Skips diagrams with sub nonzero unless they are IDEF3 or swim lane, so an activity shown
    // only on a skipped one still counts as unassigned.
    if (dg.sub != 0 && dg.meth != kMethIdef3 && dg.meth != kMethSwimLane) continue;
    Clear(dg.actid);
    ForBoxes(model, dg, [this](int a) { Clear(a); });
  }
}

XVUnassignedActivityBitMap::~XVUnassignedActivityBitMap() = default;

// Settles each activity by walking the diagrams in table order until one of them decides. Being
// the parent of a visited diagram, or standing on dgrid, clears the bit; diagrams that do not
// decide are passed over, and an activity that reaches the end of the walk keeps its bit.
XVUnassignedIDEF3BitMap::XVUnassignedIDEF3BitMap(sModel* model, int dgrid)
    : XVBaseActivityBitMap(model, 0) {
  if (m_bits.empty() || !model->dgrs) return;
  const sDiagr* given = Diagram(model, dgrid);
  const int parent = given ? given->actid : -1;
  const bool given_swim = given && given->meth == kMethSwimLane;
  // The diagrams the walk visits, in table order, and for each activity the
  // visited diagrams that show it, in the same order.
  std::vector<int> walk;
  std::vector<std::vector<int>> shown_on(m_bits.size());
  for (int d = 0; d < model->dgrslots; ++d) {
    const sDiagr& dg = model->dgrs[d];
    if (!DiagSlotInUse(dg)) continue;
    if (dg.kind != kDiagContext && dg.kind != kDiagDecomposition && dg.kind != -5 && dg.kind != -6)
      continue;
    walk.push_back(d);
    ForBoxes(model, dg, [&](int a) {
      // Keeps a diagram from being noted twice for an activity with two boxes on it. With 3, 3, 5
      // the cursor next_showing would stay on the second 3 and diagram 5 would never be
      // recognised.
      if (shown_on[a].empty() || shown_on[a].back() != d) shown_on[a].push_back(d);
    });
  }
  for (int a = 0; a < Size(); ++a) {
    if (!m_bits[a]) continue;
    if (a == parent) {
      Clear(a);
      continue;
    }
    std::size_t next_showing = 0;
    for (int d : walk) {
      const sDiagr& dg = model->dgrs[d];
      if (dg.actid == a) {
        Clear(a);
        break;
      }
      // Both lists rise in table order, so one cursor is enough: it moves on just when the walk
      // reaches the diagram it points at.
      const bool shows = next_showing < shown_on[a].size() && shown_on[a][next_showing] == d;
      if (!shows) continue;
      ++next_showing;
      if (d == dgrid) {
        Clear(a);
        break;
      }
      // Standing on another diagram of the same parent does not decide, so the walk goes on.
      if (dg.actid == parent) continue;
      if (given_swim && (dg.meth == kMethIdef3 || dg.meth == kMethSwimLane)) continue;
      // The first showing diagram that gets this far ends the walk: a swim lane leaves the bit
      // set, other methods clear it.
      if (dg.meth != kMethSwimLane) Clear(a);
      break;
    }
  }
}

XVUnassignedIDEF3BitMap::~XVUnassignedIDEF3BitMap() = default;

XVBaseJunctionBitMap::XVBaseJunctionBitMap(sModel* model, BYTE low, BYTE high)
    : XVBaseActivityBitMap(model, low, high) {}
XVBaseJunctionBitMap::~XVBaseJunctionBitMap() = default;

XVUnassignedJunctionBitMap::XVUnassignedJunctionBitMap(sModel* model, int dgrid, int junction)
    : XVBaseJunctionBitMap(model, 5, 9) {
  if (m_bits.empty()) return;
  // A junction number outside the table, such as -1, switches the type test off and leaves types 5
  // to 9 in the map.
  const bool typed = junction >= 0 && junction < Size();
  const BYTE type = typed ? model->acts[junction].kind : 0;
  const std::vector<bool> taken = JunctionsTaken(model, dgrid);
  for (int a = 0; a < Size(); ++a)
    if (taken[a] || (typed && model->acts[a].kind != type)) Clear(a);
}

XVUnassignedJunctionBitMap::~XVUnassignedJunctionBitMap() = default;
