#pragma once
// Name lists over one model's tables, the common currency of the combo
// boxes, lists and trees that offer model objects by name: each step gives
// a name and a 32-bit tag (the object's index). A listed activity or arrow
// never has an empty name: a nameless one is listed as "Untitled Object %d"
// (10020) or "Untitled Arrow %d" (10271) with its index. Beside them: the
// dictionary iterators that feed the dictionary grids row by row, and the
// bit maps of the activities and junctions still free to be placed.
#include <memory>
#include <string>
#include <vector>

#include "base/keylists/keylists.h"
#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "procdata/core/activity_index.h"
#include "procdata/core/model.h"
#include "procdata/core/name_list_iter.h"

class XVBaseActivityBitMap;

// ---- Activity records --------------------------------------------------------

// Records in use that are of type byte 0 or stand for no other activity, in
// table order. The name is the record's, an arrow referent's (type byte 2)
// its arrow's, an entity referent's (3) its entity's; carriage returns are
// removed.
class XVAllActivitiesListIter : public XVBaseNameListIter {
 public:
  explicit XVAllActivitiesListIter(sModel* model);
  ~XVAllActivitiesListIter() override;
  // Whether the record at the position is listed.
  virtual int Accept();
  // Both name the record "Untitled Object %d" and answer 1: the first when
  // the name is empty once its carriage returns are gone, the second when
  // the record has no name at all.
  virtual int MakeUntitledName();
  virtual int MakeNameForMissing();

 protected:
  void Advance() override;
  void ResetImplementation() override;
  const sActiv& Record() const { return m_pModel->acts[m_nPos]; }

  sModel* m_pModel;
  int m_nPos = -1;
};

// ... and of type byte 0 or box kind 0.
class XVIDEFListIter : public XVAllActivitiesListIter {
 public:
  using XVAllActivitiesListIter::XVAllActivitiesListIter;
  int Accept() override;
};

// Masters of type byte 4 with box kind 4, 6 and 5.
class XVDataStoreListIter : public XVAllActivitiesListIter {
 public:
  using XVAllActivitiesListIter::XVAllActivitiesListIter;
  int Accept() override;
};
class XVReferentListIter : public XVAllActivitiesListIter {
 public:
  using XVAllActivitiesListIter::XVAllActivitiesListIter;
  int Accept() override;
};
class XVExtReferentListIter : public XVAllActivitiesListIter {
 public:
  using XVAllActivitiesListIter::XVAllActivitiesListIter;
  int Accept() override;
};

// Junctions: type byte 5 to 9.
class XVAllJunctionListIter : public XVAllActivitiesListIter {
 public:
  using XVAllActivitiesListIter::XVAllActivitiesListIter;
  int Accept() override;
};

// Junctions that stand neither on the given diagram nor on a context or
// decomposition diagram in use of another parent activity.
class XVUnusedJunctionListIter : public XVAllJunctionListIter {
 public:
  XVUnusedJunctionListIter(sModel* model, int dgrid);
  ~XVUnusedJunctionListIter() override;
  int Accept() override;

 protected:
  void ResetImplementation() override;

 private:
  int m_nDgrid;
  std::vector<bool> m_placed;
};

// ---- Walks of the name indexes --------------------------------------------------

// The activities whose bit is set, in the order of the activity name index;
// an activity whose name stays empty is skipped. Tag: the activity.
class XVActivityNameListIter : public XVBaseNameListIter {
 public:
  XVActivityNameListIter(sModel* model, const XVBaseActivityBitMap* bits);
  ~XVActivityNameListIter() override;

 protected:
  void Advance() override;
  void ResetImplementation() override;

 private:
  const XVBaseActivityBitMap* m_pBits;
  CsActivIndex m_index;
  int m_nLoc = -1;
};

// Every record of the activity name index whose box kind lies in low..high,
// named as the activity records above. Tag: the record.
class XVAllInOneActivitiesListIter : public XVBaseNameListIter {
 public:
  XVAllInOneActivitiesListIter(sModel* model, int low, int high);
  ~XVAllInOneActivitiesListIter() override;
  // Continues the walk after location; the location, or -1 (nothing
  // changes) when it lies outside the index.
  virtual int SetPosition(int location);
  // The location of the current entry, -1 before the first.
  virtual int GetPosition();

 protected:
  void Advance() override;
  void ResetImplementation() override;

 private:
  sModel* m_pModel;
  int m_nLow;
  int m_nHigh;
  CsActivIndex m_index;
  int m_nLoc = -1;
};

// The arrows in name order; with marked_only only the leaf-level arrows of
// the arrow data network (status bit value 4), which is built for the walk
// (again at every reset) and released with the iterator. Tag: the arrow.
class XVArrowNameListIter : public XVBaseNameListIter {
 public:
  XVArrowNameListIter(sModel* model, int marked_only);
  ~XVArrowNameListIter() override;
  virtual int SetPosition(int location);
  virtual int GetPosition();

 protected:
  void Advance() override;
  void ResetImplementation() override;

 private:
  void BuildNetwork();
  void ReleaseNetwork();

  sModel* m_pModel;
  int m_bMarkedOnly;
  bool m_bNetwork = false;
  CsIcomIndex m_index;
  int m_nLoc = -1;
};

// The open models from first on, named by their names ("Unnamed", 10169,
// for none). The tag is the model's position in the list (a 32-bit tag
// cannot hold the model); GetCurrentModel gives the model itself.
class XVModelListIter : public XVBaseNameListIter {
 public:
  XVModelListIter(sModel* first, sModel* current);
  ~XVModelListIter() override;
  sModel* GetCurrentModel() const { return m_pAt; }
  // Where the walk listed the current model, -1 until it did.
  int GetCurrentModelPosition() const { return m_nRemembered; }

 protected:
  void Advance() override;
  void ResetImplementation() override;

 private:
  sModel* m_pFirst;
  sModel* m_pCurrent;
  sModel* m_pAt = nullptr;
  sModel* m_pNext;
  int m_nCount = 0;
  int m_nRemembered = -1;
};

// ---- Diagrams ---------------------------------------------------------------------

// The diagrams in use, sorted, that pass Filter; each named by its list text
// and tagged by its index. The list remembers at which place it listed the
// diagram it was opened for (or, where Matches says so, a diagram of the
// same parent activity), so that a combo box can preselect it.
class XVDiagramListIter : public XVBaseNameListIter {
 public:
  XVDiagramListIter(sModel* model, int dgrid);
  ~XVDiagramListIter() override;
  // The place in the sorted array of the current entry.
  virtual int GetIndex();
  virtual void SetCurrentDiagram(int dgrid);
  // Where the opened-for diagram was listed; -1 when it was not.
  int GetRememberedPosition() const { return m_nRemembered; }

 protected:
  XVDiagramListIter(sModel* model, int dgrid, int sort_mode);
  void Advance() override;
  void ResetImplementation() override;
  virtual bool Filter(const sDiagr& d) const;
  // Whether listing dgrid counts as listing the opened-for diagram.
  virtual bool Matches(int dgrid) const;
  bool SameDiagram(int dgrid) const { return dgrid == m_nDgrid; }
  bool SameParent(int dgrid) const;

  sModel* m_pModel;
  int m_nDgrid;
  int m_nSortMode;
  std::vector<int> m_indexes;
  int m_nCount = 0;
  int m_nPos = -1;
  int m_nListed = 0;
  int m_nRemembered = -1;
};

#define PM_DIAGRAM_LIST(Name)                                           \
  class Name : public XVDiagramListIter {                               \
   public:                                                              \
    Name(sModel* model, int dgrid) : XVDiagramListIter(model, dgrid) {} \
                                                                        \
   protected:                                                           \
    bool Filter(const sDiagr& d) const override;                        \
    bool Matches(int dgrid) const override;                             \
  };
PM_DIAGRAM_LIST(XVDecomposedDgrListIter)
PM_DIAGRAM_LIST(XVDecomposedDgrNonIDEF3ListIter)
PM_DIAGRAM_LIST(XVDecomposedDgrOnlyIDEF3ListIter)
PM_DIAGRAM_LIST(XVIDEF3DiagramListIter)
PM_DIAGRAM_LIST(XVIDEF3SiblingDgrListIter)
PM_DIAGRAM_LIST(XVFEODiagramListIter)
PM_DIAGRAM_LIST(XVNodeTreeListIter)
PM_DIAGRAM_LIST(XVOrgChartListIter)
PM_DIAGRAM_LIST(XVSwimDiagramListIter)
#undef PM_DIAGRAM_LIST

// Every diagram in use, sorted by display name first.
class XVAlphaDiagramListIter : public XVDiagramListIter {
 public:
  XVAlphaDiagramListIter(sModel* model, int dgrid) : XVDiagramListIter(model, dgrid, 1) {}

 protected:
  bool Matches(int) const override { return false; }
};

// ---- Dictionary iterators -----------------------------------------------------------

// Feeds a dictionary grid row by row: Reset, then Next until it answers 0;
// each step loads the current object into the grid row (LoadCurrent).
class XVBaseDictionaryIter {
 public:
  explicit XVBaseDictionaryIter(sModel* model) : m_pModel(model) {}
  virtual ~XVBaseDictionaryIter();
  virtual int LoadCurrent() = 0;
  virtual int Next() = 0;
  virtual void Reset() = 0;

 protected:
  sModel* m_pModel;
  int m_bActive = 0;
};

// Over an object list iterator (not owned).
class XVObjectDictionaryIter : public XVBaseDictionaryIter {
 public:
  XVObjectDictionaryIter(sModel* model, XVAbstractObjectListIter* objects)
      : XVBaseDictionaryIter(model), m_pObjects(objects) {}
  int Next() override;
  void Reset() override;

 protected:
  XVAbstractObjectListIter* m_pObjects;
};

// Over a name list (not owned).
class XVListDictionaryIter : public XVBaseDictionaryIter {
 public:
  XVListDictionaryIter(sModel* model, XVBaseNameListIter* names)
      : XVBaseDictionaryIter(model), m_pNames(names) {}
  int Next() override;
  void Reset() override;

 protected:
  XVBaseNameListIter* m_pNames;
};

// The holder of a name list; empty when made.
class XVBaseNameList {
 public:
  XVBaseNameList() = default;
  virtual ~XVBaseNameList();
  XVBaseNameListIter* GetList() const { return m_pList.get(); }
  void SetList(std::unique_ptr<XVBaseNameListIter> list) { m_pList = std::move(list); }

 private:
  std::unique_ptr<XVBaseNameListIter> m_pList;
};

// ---- Bit maps -----------------------------------------------------------------------

// One bit per record of the activity table, set at construction.
class XVBaseActivityBitMap {
 public:
  // The records in use of type byte `type`.
  XVBaseActivityBitMap(sModel* model, BYTE type);
  virtual ~XVBaseActivityBitMap();
  bool Test(int actid) const {
    return actid >= 0 && actid < static_cast<int>(m_bits.size()) && m_bits[actid];
  }
  int Count() const;
  int Size() const { return static_cast<int>(m_bits.size()); }

 protected:
  XVBaseActivityBitMap(sModel* model, BYTE low, BYTE high);
  void Clear(int actid) {
    if (actid >= 0 && actid < Size()) m_bits[actid] = false;
  }

  std::vector<bool> m_bits;
};

// The activities not placed yet: type byte 0, and neither the parent of nor
// shown on a diagram in use (node trees and charts aside) that is not FEO,
// or is IDEF3 or swim lane.
class XVUnassignedActivityBitMap : public XVBaseActivityBitMap {
 public:
  explicit XVUnassignedActivityBitMap(sModel* model);
  ~XVUnassignedActivityBitMap() override;
};

// The activities that may still be placed on the IDEF3 (or swim lane)
// diagram dgrid.
class XVUnassignedIDEF3BitMap : public XVBaseActivityBitMap {
 public:
  XVUnassignedIDEF3BitMap(sModel* model, int dgrid);
  ~XVUnassignedIDEF3BitMap() override;
};

// The records in use whose type byte lies in low..high (5 to 9: junctions).
class XVBaseJunctionBitMap : public XVBaseActivityBitMap {
 public:
  XVBaseJunctionBitMap(sModel* model, BYTE low, BYTE high);
  ~XVBaseJunctionBitMap() override;
};

// The junctions of the given junction's type (every type for -1) that stand
// neither on dgrid nor on a context or decomposition diagram in use of
// another parent activity.
class XVUnassignedJunctionBitMap : public XVBaseJunctionBitMap {
 public:
  XVUnassignedJunctionBitMap(sModel* model, int dgrid, int junction);
  ~XVUnassignedJunctionBitMap() override;
};
