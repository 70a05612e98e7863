#pragma once
// Sorted id indexes over a model. CsBaseIndex holds object ids in name order
// with one cursor; derived indexes say what the name of an id is and how ids
// are found, added and removed. binsertloc is the binary search that every
// index uses. CsActivIndex indexes the activities: lookup by name and box
// type, walks by box type, usage flags that say on which kinds of diagram an
// activity is shown, and the activities below a start in depth-first or
// breadth-first order.
//
// An index is a snapshot of one model, built, used and destroyed by one
// owner. Names compare with skipwhitecmpi (case and runs of blanks ignored);
// a nameless activity sorts and is found under message 10020 "Untitled
// Object %d" with its id.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata_export.h"

// Binary search of key in a sorted array of count elements of width bytes.
// compare(key, element) answers negative, 0 or positive as the key sorts
// before, equal to or after the element. Answers the matching element, or
// null with *position set to where the key would be inserted (0 for an empty
// array); on a hit *position is the element's index.
PROCDATA_API void* binsertloc(const void* key, const void* base, std::size_t count,
                              std::size_t width, int (*compare)(const void*, const void*),
                              LONG* position);

class PROCDATA_API CsBaseIndex {
 public:
  explicit CsBaseIndex(sModel* model);
  virtual ~CsBaseIndex();
  CsBaseIndex(const CsBaseIndex&) = delete;
  CsBaseIndex& operator=(const CsBaseIndex&) = delete;

  // -1 for an empty index (cursor unchanged); else the first id.
  virtual LONG GetFirstId();
  // The next id; past the end -1, and the cursor goes back before the first.
  virtual LONG GetNextId();
  // The id at a position, -1 outside 0 .. count - 1.
  virtual LONG GetIdFromLoc(LONG position);
  virtual const char* GetName() = 0;
  virtual void AddIdx(LONG position, LONG id) = 0;
  virtual LONG FindID(const char* name, LONG& position) = 0;
  virtual void DeleteID(LONG position) = 0;

  LONG GetCount() const { return m_nCount; }

 protected:
  // Keep the ids and their count together.
  void InsertId(LONG position, LONG id);
  void RemoveId(LONG position);

  sModel* m_pModel;
  LONG m_nCursor = -1;
  LONG m_nCount = 0;
  std::vector<LONG> m_ids;
};

class PROCDATA_API CsActivIndex : public CsBaseIndex {
 public:
  // Usage flag bits; the low byte holds the activity's kind.
  static constexpr WORD kOffPageUsage = 0x1000;
  static constexpr WORD kNonCutUsage = 0x2000;
  static constexpr WORD kStdDgrUsage = 0x4000;

  // The activities in use in name order, without those that stand for
  // another activity (kind not 0 with an original).
  explicit CsActivIndex(sModel* model);
  ~CsActivIndex() override;

  const char* GetName() override { return nullptr; }
  // position < 0: found by the id's name and box type; an id already
  // indexed is not added again.
  void AddIdx(LONG position, LONG id) override;
  LONG FindID(const char* name, LONG& position) override;
  // Box type 0 to 3 finds any activity, 7 any junction (7 to 11), any other
  // type only that type. Answers the id, or -1 with position set to where
  // the name would be inserted.
  LONG FindID(const char* name, BYTE boxtype, LONG& position);
  void DeleteID(LONG position) override;

  // The index name of the id at a position (null for a nameless one and
  // outside 0 .. count - 1).
  const char* GetActNamePtr(LONG position) const;

  // The usage flags; the setters and ActidInUse need CreateUsageFlags first.
  void CreateUsageFlags();
  // Filter 0: kind 0 on a standard diagram; 1: kind 0; 2: on a standard
  // diagram or named by an off-page reference; 3: shown at all; 4: kind 0 on
  // a standard diagram of kind 0 or 1.
  LONG ActidInUse(LONG actid, LONG filter) const;
  void SetStdDgrUsageFlag(LONG actid);
  void SetNonCutUsageFlag(LONG actid);
  void SetOffPageUsageFlag(LONG actid);
  void SetAtypUsageFlag(LONG actid);

  // Depth-first list of the activities below start (-1: the boxes of the
  // context diagram); the children of each start are always listed.
  void CreateHierIndex(LONG start, LONG depth);
  LONG GetFirstHierId();
  LONG GetNextHierId();
  LONG GetHierCnt() const { return m_nHierCount; }
  // Breadth-first list, level by level (depth 0: the starts only).
  void CreateBreadthIndex(LONG start, LONG depth);
  LONG GetFirstBreadthId();
  LONG GetNextBreadthId();
  LONG GetBreadthCnt() const { return m_nBreadthCount; }

  // Walks by box type in name order; all share the one cursor.
  LONG GetFirstActivityId();
  LONG GetNextActivityId();
  LONG GetFirstUsedActivityId();
  LONG GetNextUsedActivityId();
  LONG GetFirstI0ActId();
  LONG GetNextFirstI0ActId();
  LONG GetFirstDFDActId();
  LONG GetNextDFDActId();
  LONG GetFirstI3ActId();
  LONG GetNextI3ActId();
  LONG GetFirstDataStoreId();
  LONG GetNextDataStoreId();
  LONG GetFirstExternalId();
  LONG GetNextExternalId();
  LONG GetFirstReferentId();
  LONG GetNextReferentId();
  LONG GetFirstJunctionId();
  LONG GetNextJunctionId();

  // The name an activity is indexed under (null when it has none), and the
  // text it sorts under.
  const char* IndexName(LONG actid) const;
  std::string SortName(LONG actid) const;

 private:
  enum WalkKind { kActivity, kIdef0, kDfd, kIdef3, kDataStore, kExternal, kReferent, kJunction };
  bool Qualifies(WalkKind kind, LONG id) const;
  bool QualifiesUsed(LONG id) const;
  template <typename Test>
  LONG Walk(bool first, int slot, Test test);
  BYTE BoxType(LONG id) const;
  bool ValidId(LONG id) const;

  LONG m_nUsageCount = 0;
  std::vector<WORD> m_usage;  // empty until CreateUsageFlags
  bool m_bUsage = false;
  LONG m_lastIds[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  std::vector<LONG> m_hier;
  LONG m_nHierCount = 0;
  LONG m_nHierPos = -1;
  std::vector<LONG> m_breadth;
  LONG m_nBreadthCount = 0;
  LONG m_nBreadthPos = -1;
};
