#pragma once
// Name-ordered walks over the role dictionary's lists: roles, role groups
// (role types), resources and associations. Each iterator takes a sorted
// snapshot of its list when it is made (an item's position is its tag) and
// walks it through the name-list protocol; the snapshot does not follow
// later changes, so owners make a new iterator after adding or deleting.
#include <memory>

#include "procdata/core/model.h"
#include "procdata/core/name_list_iter.h"
#include "procdata/geometry/role_lists.h"

// The sorters order case-insensitively by name, ascending; equal names come
// out in no defined order.
class CXVRoleSorter : public XVObjectSorterT<CRDRole> {
 public:
  void SortItems(XVObjectPair<CRDRole>* pairs, long count) override;
};

class CXVRoleTypeSorter : public XVObjectSorterT<CRDRoleType> {
 public:
  void SortItems(XVObjectPair<CRDRoleType>* pairs, long count) override;
};

class CXVResourceSorter : public XVObjectSorterT<CRDResource> {
 public:
  void SortItems(XVObjectPair<CRDResource>* pairs, long count) override;
};

// By the name of the association's role, then by its role group's name,
// both read from the model's role dictionary at each sort. Without a model
// or a dictionary nothing is sorted.
class CXVRoleAssocSorter : public XVObjectSorterT<CRDAssociation> {
 public:
  explicit CXVRoleAssocSorter(sModel* model) : m_pModel(model) {}
  void SortItems(XVObjectPair<CRDAssociation>* pairs, long count) override;

 private:
  sModel* m_pModel;
  CRDRoleList* m_pRoles = nullptr;
  CRDRoleTypeList* m_pRoleTypes = nullptr;
};

namespace pm::diagramkinds {

// The shared body of the four iterators: the snapshot and the step.
template <class T, class Sorter>
class SortedDictionaryIterT : public XVBaseNameListIter {
 public:
  long GetCurrentIndex() const { return index_; }

 protected:
  template <class... SorterArgs>
  explicit SortedDictionaryIterT(const XVObjectListT<T>* list, SorterArgs... args)
      : sorter_(args...) {
    if (list) items_ = std::make_unique<XVSortedObjectListIterT<T>>(list, &sorter_);
  }
  // The name an entry is listed under.
  virtual void NameOf(T* item, std::string& out) const = 0;

  void Advance() override {
    index_ = -1;
    if (!items_ || !++*items_) return;
    std::string name;
    NameOf(items_->GetCurrentItem(), name);
    index_ = items_->GetId();
    SetCurrent(name.c_str(), static_cast<DWORD>(index_));
  }
  void ResetImplementation() override {
    index_ = -1;
    if (items_) items_->Reset();
  }

 private:
  Sorter sorter_;
  std::unique_ptr<XVSortedObjectListIterT<T>> items_;
  long index_ = -1;
};

}  // namespace pm::diagramkinds

class CXVRoleDictionaryListIter
    : public pm::diagramkinds::SortedDictionaryIterT<CRDRole, CXVRoleSorter> {
 public:
  explicit CXVRoleDictionaryListIter(const CRDRoleList* roles);
  ~CXVRoleDictionaryListIter() override;

 protected:
  void NameOf(CRDRole* item, std::string& out) const override { item->GetName(out); }
};

class RoleTypeDictionaryListIter
    : public pm::diagramkinds::SortedDictionaryIterT<CRDRoleType, CXVRoleTypeSorter> {
 public:
  explicit RoleTypeDictionaryListIter(const CRDRoleTypeList* role_types);
  ~RoleTypeDictionaryListIter() override;

 protected:
  void NameOf(CRDRoleType* item, std::string& out) const override { item->GetName(out); }
};

class CXVResourceDictionaryIter
    : public pm::diagramkinds::SortedDictionaryIterT<CRDResource, CXVResourceSorter> {
 public:
  explicit CXVResourceDictionaryIter(const CRDResourceList* resources);
  ~CXVResourceDictionaryIter() override;

 protected:
  void NameOf(CRDResource* item, std::string& out) const override { item->GetName(out); }
};

// Every association is listed as " " (one blank).
class CXVRoleAssocDictIter
    : public pm::diagramkinds::SortedDictionaryIterT<CRDAssociation, CXVRoleAssocSorter> {
 public:
  CXVRoleAssocDictIter(const CRDAssociationList* associations, sModel* model);
  ~CXVRoleAssocDictIter() override;

 protected:
  void NameOf(CRDAssociation*, std::string& out) const override { out = " "; }
};
