/*
 * Turns the references from diagrams and boxes to activities into arrays indexed by activity id,
 * filled in one pass over the diagram slots per constructor. Both classes read boxes through
 * HierarchyBoxCount and HierarchyBoxActid. CActivityList keeps no pointer to the model, but
 * CActidToDgridIdx does: CreateBreadthIndex joins the stored decomposition table with the boxes
 * the model has at that moment, so the model must outlive the index.
 */
#include "procdata/core/activity_list.h"

#include <algorithm>
#include <limits>

#include "procdata/core/lifecycle_links.h"

namespace pm::procdata {

// The count is limited to the allocated slots: ndabs 5 with dabslots 3 gives 3, and a negative
// ndabs gives 0.
int HierarchyBoxCount(const sModel* model, int dgrid) {
  if (!model || !model->dgrs || dgrid < 0 || dgrid >= model->dgrslots) return 0;
  const sPage* page = model->dgrs[dgrid].page;
  if (!page || !page->dabs) return 0;
  return std::clamp(page->ndabs, 0, page->dabslots);
}

// Checks nothing itself; box must be below HierarchyBoxCount for the same diagram, which also
// proves that the page and its boxes exist.
int HierarchyBoxActid(const sModel* model, int dgrid, int box) {
  return model->dgrs[dgrid].page->dabs[box].actid;
}

namespace {

bool TakesPart(const sDiagr& d) { return DiagSlotInUse(d) && d.sub == 0; }

bool ValidActid(const sModel* model, LONG actid) {
  return model && actid >= 0 && actid < model->actslots;
}

}  // namespace
}  // namespace pm::procdata

using namespace pm::procdata;

// --- CActivityList ------------------------------------------------------------

CActivityList::CActivityList() = default;

CActivityList::CActivityList(sModel* model) {
  if (!model) return;
  // A negative slot count would turn into a huge vector size, so it becomes 0.
  const int slots = std::max(model->actslots, 0);
  m_parents.assign(slots, -1);
  m_children.resize(slots);
  for (int d = 0; model->dgrs && d < model->dgrslots; ++d) {
    const sDiagr& dg = model->dgrs[d];
    if (!TakesPart(dg) || dg.kind != kDiagDecomposition || !ValidActid(model, dg.actid)) continue;
    const LONG parent = dg.actid;
    const int boxes = HierarchyBoxCount(model, d);
    // If two diagrams decompose the same activity, the list of the one in the higher slot replaces
    // the other.
    std::vector<LONG>& kids = m_children[parent];
    kids.assign(boxes, -1);
    for (int b = 0; b < boxes; ++b) {
      const LONG child = HierarchyBoxActid(model, d, b);
      // The id is kept even when it is out of range, so that a position in the list stays equal to
      // the box index; only the parent table needs a valid id.
      kids[b] = child;
      if (ValidActid(model, child)) m_parents[child] = parent;
    }
  }
}

CActivityList::~CActivityList() = default;

LONG CActivityList::GetParent(LONG actid) const {
  if (actid < 0 || actid >= static_cast<LONG>(m_parents.size())) return -1;
  return m_parents[actid];
}

const LONG* CActivityList::GetChildren(LONG actid, LONG& count) const {
  count = 0;
  if (actid < 0 || actid >= static_cast<LONG>(m_children.size())) return nullptr;
  const std::vector<LONG>& kids = m_children[actid];
  if (kids.empty()) return nullptr;
  count = static_cast<LONG>(kids.size());
  return kids.data();
}

// --- CActidToDgridIdx ---------------------------------------------------------

CActidToDgridIdx::CActidToDgridIdx(sModel* model) : m_pModel(model) {
  const int slots = model ? std::max(model->actslots, 0) : 0;
  m_decomp.assign(slots, -1);
  // 0 is also a real diagram and box index, so an activity on no diagram answers the same as one
  // in box 0 of diagram 0.
  m_parentDgr.assign(slots, 0);
  m_dab.assign(slots, 0);
  for (int d = 0; model && model->dgrs && d < model->dgrslots; ++d) {
    const sDiagr& dg = model->dgrs[d];
    if (!TakesPart(dg) || (dg.kind != kDiagContext && dg.kind != kDiagDecomposition)) continue;
    // The first context diagram wins here, while for decompositions the last one in slot order
    // wins.
    if (dg.kind == kDiagContext) {
      if (m_nCid < 0) m_nCid = d;
    } else if (ValidActid(model, dg.actid)) {
      m_decomp[dg.actid] = d;
    }
    const int boxes = HierarchyBoxCount(model, d);
    for (int b = 0; b < boxes; ++b) {
      const LONG a = HierarchyBoxActid(model, d, b);
      if (!ValidActid(model, a)) continue;
      m_parentDgr[a] = d;
      m_dab[a] = b;
    }
  }
}

CActidToDgridIdx::~CActidToDgridIdx() = default;

LONG CActidToDgridIdx::GetDgridFromActid(LONG actid) const {
  return actid >= 0 && actid < static_cast<LONG>(m_decomp.size()) ? m_decomp[actid] : -1;
}

LONG CActidToDgridIdx::GetParentDgridFromActid(LONG actid) const {
  return actid >= 0 && actid < static_cast<LONG>(m_parentDgr.size()) ? m_parentDgr[actid] : 0;
}

LONG CActidToDgridIdx::GetDabidFromActid(LONG actid) const {
  return actid >= 0 && actid < static_cast<LONG>(m_dab.size()) ? m_dab[actid] : 0;
}

void CActidToDgridIdx::CreateBreadthIndex(LONG start, LONG depth) {
  m_breadth.clear();
  m_nBreadthPos = -1;
  if (!m_pModel) return;
  // The list holds at most one entry per activity slot. A well-formed
  // hierarchy never reaches that; a cyclic one stops there instead of
  // growing without end.
  const std::size_t cap = m_decomp.size();
  m_breadth.reserve(cap);
  if (depth == -1) depth = std::numeric_limits<LONG>::max();
  auto append = [&](LONG id) {
    if (m_breadth.size() >= cap) return false;
    m_breadth.push_back(id);
    return true;
  };
  if (start != -1) {
    append(start);
  } else {
    const int cid = links::ContextDgrid(m_pModel);
    const int boxes = HierarchyBoxCount(m_pModel, cid);
    for (int b = 0; b < boxes; ++b) append(HierarchyBoxActid(m_pModel, cid, b));
  }
  // Entries first to end - 1 are one level, and their children are appended behind them. With
  // start 3 and children 5 and 6, the first round covers entry 0 and the second entries 1 and 2; a
  // level that adds nothing ends the loop.
  std::size_t first = 0;
  for (LONG level = 1; first < m_breadth.size() && level <= depth; ++level) {
    const std::size_t end = m_breadth.size();
    for (std::size_t i = first; i < end; ++i) {
      const LONG d = GetDgridFromActid(m_breadth[i]);
      const int boxes = HierarchyBoxCount(m_pModel, d);
      for (int b = 0; b < boxes; ++b) {
        const LONG child = HierarchyBoxActid(m_pModel, d, b);
        if (child != -1 && !append(child)) return;
      }
    }
    first = end;
  }
}

// CreateBreadthIndex leaves the position at -1, so a walk with GetNextBreadthId alone also begins
// at entry 0; after this call it continues at entry 1.
LONG CActidToDgridIdx::GetFirstBreadthId() {
  m_nBreadthPos = 0;
  return m_breadth.empty() ? -1 : m_breadth[0];
}

LONG CActidToDgridIdx::GetNextBreadthId() {
  ++m_nBreadthPos;
  return m_nBreadthPos >= 0 && m_nBreadthPos < GetBreadthCnt() ? m_breadth[m_nBreadthPos] : -1;
}
