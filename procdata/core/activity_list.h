#pragma once
// The decomposition hierarchy of a model read the other way round. A model
// stores it implicitly (a decomposition diagram names the activity it
// decomposes, a box names the activity it shows); these snapshots build the
// reverse lookups once and answer them by array lookup:
// - CActivityList: the parent and the children of each activity;
// - CActidToDgridIdx: each activity's decomposition, the diagram its box
//   stands on and the box's index there, and a breadth-first list of the
//   activities below a start.
// Only diagrams in use with sub 0 take part. A snapshot does not follow
// later changes of the model.
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata_export.h"

class PROCDATA_API CActivityList {
 public:
  // Empty tables: every lookup answers as for an activity without relatives.
  CActivityList();
  // A null model gives empty tables.
  explicit CActivityList(sModel* model);
  ~CActivityList();
  CActivityList(const CActivityList&) = delete;
  CActivityList& operator=(const CActivityList&) = delete;

  // The activity whose decomposition shows this one, -1 none.
  LONG GetParent(LONG actid) const;
  // The activities on the decomposition of this one, in box order (owned by
  // the list), and their number; null and 0 without a decomposition.
  const LONG* GetChildren(LONG actid, LONG& count) const;

 private:
  std::vector<LONG> m_parents;
  std::vector<std::vector<LONG>> m_children;
};

class PROCDATA_API CActidToDgridIdx {
 public:
  explicit CActidToDgridIdx(sModel* model);
  virtual ~CActidToDgridIdx();
  CActidToDgridIdx(const CActidToDgridIdx&) = delete;
  CActidToDgridIdx& operator=(const CActidToDgridIdx&) = delete;

  // The decomposition diagram of the activity, -1 none.
  LONG GetDgridFromActid(LONG actid) const;
  // The diagram the activity's box stands on and the box's index there; 0
  // for an activity that stands on no diagram.
  LONG GetParentDgridFromActid(LONG actid) const;
  LONG GetDabidFromActid(LONG actid) const;
  // The first context diagram, -1 none.
  LONG GetCid() const { return m_nCid; }

  // The activities below start (-1: the boxes of the context diagram),
  // level by level down to depth (-1: no limit; 0: the start only).
  void CreateBreadthIndex(LONG start, LONG depth);
  LONG GetBreadthCnt() const { return static_cast<LONG>(m_breadth.size()); }
  // The first id, -1 when the list is empty; the position starts over.
  LONG GetFirstBreadthId();
  // The next id, -1 past the end (the position keeps advancing).
  LONG GetNextBreadthId();

  // The breadth list as built.
  const std::vector<LONG>& BreadthList() const { return m_breadth; }

 private:
  sModel* m_pModel;
  std::vector<LONG> m_decomp;
  std::vector<LONG> m_parentDgr;
  std::vector<LONG> m_dab;
  LONG m_nCid = -1;
  std::vector<LONG> m_breadth;
  LONG m_nBreadthPos = -1;
};

namespace pm::procdata {

// The boxes of a diagram as the hierarchy sees them: the first ndabs boxes
// of its page (none for a bad index or a diagram without page).
PROCDATA_API int HierarchyBoxCount(const sModel* model, int dgrid);
// The activity of box `box` of that diagram (-1 for a box without one).
PROCDATA_API int HierarchyBoxActid(const sModel* model, int dgrid, int box);

}  // namespace pm::procdata
