/*
 * Each iterator wraps an inner list iterator that its constructor creates when it gets a list;
 * without one the object stays usable but delivers nothing and answers index -1. The name-list
 * iterators report each step to their base class as a name and an id through SetCurrent, while the
 * plain ones answer 1 or 0 from Advance. The inner iterator works on the caller's list through a
 * raw pointer, so the list must outlive it.
 */
#pragma once
// Iterators of the role dictionary's lists: name-list iterators over roles
// (optionally only those of one role group), resources and associations,
// and plain iterators over role types (slot order) and bitmaps (name order).
// Protocol: Reset, then Advance (or ++) until it answers 0.
#include <memory>

#include "procdata/core/name_list_iter.h"
#include "procdata/geometry/role_lists.h"
#include "procdata_export.h"

class PROCDATA_API CRDRoleListIter : public XVBaseNameListIter {
 public:
  CRDRoleListIter() : CRDRoleListIter(nullptr, nullptr, -1) {}
  CRDRoleListIter(CRDRoleList* roles, CRDAssociationList* associations, long role_type);
  ~CRDRoleListIter() override;
  long GetCurrentIndex() const;
  CRDRole* GetCurrentItem() const;

 protected:
  void Advance() override;
  void ResetImplementation() override;

 private:
  // The inner iterator keeps the address of this filter. Declared first, the filter is destroyed
  // last, and the unique_ptr beside it keeps the object from being copied.
  CRDRoleTypeIdFilter filter_;
  std::unique_ptr<XVObjectListIterT<CRDRole>> inner_;
};

class PROCDATA_API CRDResourceListIter : public XVBaseNameListIter {
 public:
  explicit CRDResourceListIter(CRDResourceList* resources);
  ~CRDResourceListIter() override;
  long GetCurrentIndex() const;
  CRDResource* GetCurrentItem() const;

 protected:
  void Advance() override;
  void ResetImplementation() override;

 private:
  std::unique_ptr<XVObjectListIterT<CRDResource>> inner_;
};

// Every association delivered has the name " ".
class PROCDATA_API CRDAssociationListIter : public XVBaseNameListIter {
 public:
  CRDAssociationListIter(CRDAssociationList* associations,
                         AssociationListIter::IterCriteria criterion, long value);
  ~CRDAssociationListIter() override;
  long GetCurrentIndex() const;
  CRDAssociation* GetCurrentItem() const;

 protected:
  void Advance() override;
  void ResetImplementation() override;

 private:
  CRDAssociationFilter filter_;
  std::unique_ptr<XVObjectListIterT<CRDAssociation>> inner_;
};

class PROCDATA_API CRDRoleTypeListIter {
 public:
  CRDRoleTypeListIter() = default;
  explicit CRDRoleTypeListIter(CRDRoleTypeList* list);
  virtual ~CRDRoleTypeListIter();
  virtual int Reset();
  virtual long GetCurrentIndex() const;
  int Advance();
  CRDRoleType* GetCurrentItem() const;

 private:
  std::unique_ptr<XVObjectListIterT<CRDRoleType>> inner_;
};

class PROCDATA_API CRDBitmapListIter {
 public:
  CRDBitmapListIter() = default;
  explicit CRDBitmapListIter(sModel* model);
  explicit CRDBitmapListIter(CRDBitmapList* list);
  virtual ~CRDBitmapListIter();
  virtual int Reset();
  virtual long GetCurrentIndex() const;
  int Advance();
  CRDBitmapImage* GetCurrentItem() const { return current_; }

 private:
  // Null until the first successful Advance. Reset and the end of the list leave it on the bitmap
  // delivered last.
  CRDBitmapImage* current_ = nullptr;
  CRDBitmapSorter sorter_;
  // Gathers and sorts its pairs once, when constructed. Bitmaps added later don't appear, even
  // after Reset.
  std::unique_ptr<XVSortedObjectListIterT<CRDBitmapImage>> inner_;
};
