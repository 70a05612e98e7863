#pragma once
// The object list template of the role dictionary and its five lists. Items
// sit in numbered slots whose numbers (ids) never change while the item
// lives; a removed item's slot goes to the back of a queue of free slots and
// the next addition takes the oldest free slot before it appends. Items are
// made by one shared factory per item class from a creation context.
//
// File section of a list (little-endian i32 words): the slot count, or 0
// when the list holds no item; then for each slot holding an item, in
// ascending order, its id and the item's record; then -1 (only after a
// non-zero count).
#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "base/keylists/keylists.h"
#include "platform/core/wintypes.h"
#include "procdata/geometry/role_bitmap.h"
#include "procdata/geometry/role_items.h"
#include "procdata_export.h"

struct sModel;
class CRDRoleList;
class CRDRoleTypeList;
class CRDResourceList;

namespace pm::procdata {
// The most slots a list read from a file may have.
inline constexpr long kMaxFileSlots = 1L << 20;
}  // namespace pm::procdata

template <class T>
class XVObjectFactoryT {
 public:
  virtual std::unique_ptr<T> CreateObject(const XVFactoryContext& context) = 0;
  // The item's record read from file; null when it cannot be read.
  virtual std::unique_ptr<T> CreateObjectFromFile(HANDLE file, short revision) = 0;
  virtual ~XVObjectFactoryT() = default;
};

template <class T>
class XVBaseObjectListT {
 public:
  explicit XVBaseObjectListT(XVObjectFactoryT<T>* factory) : factory_(factory) {}
  XVBaseObjectListT(const XVBaseObjectListT&) = delete;
  XVBaseObjectListT& operator=(const XVBaseObjectListT&) = delete;

  virtual int AddItem(const XVFactoryContext& context, long& id) = 0;
  virtual ~XVBaseObjectListT() = default;
  virtual int FindItem(const T& probe, long& id) const = 0;
  virtual void OnItemAdded(long /*id*/, T* /*item*/) {}
  virtual int CanRemoveItem(long /*id*/, T* /*item*/) { return 1; }
  virtual void OnListChanged(long /*hint*/) {}
  virtual void OnItemRemoved(long /*id*/, T* /*item*/) {}
  // Throws XVListException when the storage exists already.
  virtual void CreateStorage() {
    if (has_storage_) throw XVListException();
    has_storage_ = true;
  }

  long GetCount() const { return static_cast<long>(slots_.size()); }
  long GetNumItems() const { return GetCount() - static_cast<long>(free_.size()); }
  bool HasStorage() const { return has_storage_; }
  int IsValidIndex(long id) const {
    return has_storage_ && id >= 0 && id < GetCount() && slots_[static_cast<std::size_t>(id)];
  }
  T* GetItemAt(long id) const {
    if (!IsValidIndex(id)) throw XVListException();
    return slots_[static_cast<std::size_t>(id)].get();
  }
  int RemoveItem(long id) {
    T* item = GetItemAt(id);
    if (!CanRemoveItem(id, item)) return 0;
    OnItemRemoved(id, item);
    slots_[static_cast<std::size_t>(id)].reset();
    free_.push_back(id);
    return 1;
  }
  const std::deque<long>& FreePositions() const { return free_; }
  XVObjectFactoryT<T>* Factory() const { return factory_; }

  int SaveList(HANDLE file) const {
    const long count = GetNumItems() == 0 ? 0 : GetCount();
    if (!pm::procdata::WriteI32(file, count)) return 0;
    if (count == 0) return 1;
    for (long id = 0; id < count; ++id) {
      const T* item = slots_[static_cast<std::size_t>(id)].get();
      if (!item) continue;
      // A bitmap entry whose picture never came (its load failed, or it was
      // made empty) has no record the reader takes: it is left out like a
      // free slot, and references to it fall back to the default bitmap.
      if constexpr (std::is_base_of_v<CRDBitmapImage, T>) {
        if (!item->GethDib()) continue;
      }
      if (!pm::procdata::WriteI32(file, id) || !item->SaveTo(file)) return 0;
    }
    return pm::procdata::WriteI32(file, -1);
  }

  // Throws XVListException when the list holds storage already.
  int RestoreList(HANDLE file, short revision) {
    if (has_storage_) throw XVListException();
    long count = 0;
    if (!pm::procdata::ReadI32(file, count)) return 0;
    if (count <= 0) return 1;
    if (count > pm::procdata::kMaxFileSlots) return 0;
    CreateStorage();
    slots_.resize(static_cast<std::size_t>(count));
    long read = 0;
    int result = 0;
    for (;;) {
      long id = 0;
      result = pm::procdata::ReadI32(file, id);
      if (!result || id < 0) break;
      // An id past the count or one seen before means a damaged section.
      if (id >= count || slots_[static_cast<std::size_t>(id)]) {
        result = 0;
        break;
      }
      auto item = factory_->CreateObjectFromFile(file, revision);
      if (!item) {
        result = 0;
        break;
      }
      slots_[static_cast<std::size_t>(id)] = std::move(item);
      ++read;
    }
    if (read < count) {
      for (long id = 0; id < count; ++id)
        if (!slots_[static_cast<std::size_t>(id)]) free_.push_back(id);
    }
    return result;
  }

 protected:
  // Puts item in the oldest free slot or a new one; the id it got.
  long Place(std::unique_ptr<T> item) {
    if (free_.empty()) {
      slots_.push_back(std::move(item));
      return GetCount() - 1;
    }
    const long id = free_.front();
    free_.pop_front();
    slots_[static_cast<std::size_t>(id)] = std::move(item);
    return id;
  }
  void Reserve(long n) { slots_.reserve(slots_.size() + static_cast<std::size_t>(n)); }

  XVObjectFactoryT<T>* factory_;
  bool has_storage_ = false;
  std::vector<std::unique_ptr<T>> slots_;
  std::deque<long> free_;
};

template <class T>
class XVObjectListT : public XVBaseObjectListT<T> {
 public:
  using XVBaseObjectListT<T>::XVBaseObjectListT;

  int AddItem(const XVFactoryContext& context, long& id) override {
    if (!this->has_storage_) this->CreateStorage();
    std::unique_ptr<T> item;
    try {
      item = this->factory_->CreateObject(context);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    if (!item) return 0;
    T* raw = item.get();
    id = this->Place(std::move(item));
    this->OnItemAdded(id, raw);
    return 1;
  }

  int FindItem(const T& probe, long& id) const override {
    for (long i = 0; i < this->GetCount(); ++i) {
      const T* item = this->slots_[static_cast<std::size_t>(i)].get();
      if (item && *item == probe) {
        id = i;
        return 1;
      }
    }
    return 0;
  }

  // Puts a new item into the free slot id (which leaves the free queue), or
  // into a new slot when id is the slot count; 0 otherwise.
  int AddItemAt(const XVFactoryContext& context, long id) {
    if (!this->has_storage_) this->CreateStorage();
    auto pos = std::find(this->free_.begin(), this->free_.end(), id);
    if (pos == this->free_.end() && id != this->GetCount()) return 0;
    std::unique_ptr<T> item;
    try {
      item = this->factory_->CreateObject(context);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    if (!item) return 0;
    T* raw = item.get();
    if (pos != this->free_.end()) {
      this->free_.erase(pos);
      this->slots_[static_cast<std::size_t>(id)] = std::move(item);
    } else {
      this->slots_.push_back(std::move(item));
    }
    this->OnItemAdded(id, raw);
    return 1;
  }

  // n items made from context, appended (the list must have no free slots).
  int AppendItems(const XVFactoryContext& context, long n) {
    this->Reserve(n);
    long id = -1;
    for (long i = 0; i < n; ++i)
      if (!AddItem(context, id)) return 0;
    return 1;
  }
};

// ---- Factories ------------------------------------------------------------

template <class T>
class RDFileFactoryT : public XVObjectFactoryT<T> {
 public:
  std::unique_ptr<T> CreateObjectFromFile(HANDLE file, short revision) override {
    auto item = std::make_unique<T>();
    if (!item->RestoreFrom(file, revision)) return nullptr;
    return item;
  }
};

class PROCDATA_API CRDRoleFactory : public RDFileFactoryT<CRDRole> {
 public:
  std::unique_ptr<CRDRole> CreateObject(const XVFactoryContext& context) override;
  static CRDRoleFactory& Instance();
};
class PROCDATA_API CRDRoleTypeFactory : public RDFileFactoryT<CRDRoleType> {
 public:
  std::unique_ptr<CRDRoleType> CreateObject(const XVFactoryContext& context) override;
  static CRDRoleTypeFactory& Instance();
};
class PROCDATA_API CRDResourceFactory : public RDFileFactoryT<CRDResource> {
 public:
  std::unique_ptr<CRDResource> CreateObject(const XVFactoryContext& context) override;
  static CRDResourceFactory& Instance();
};
class PROCDATA_API CRDAssociationFactory : public RDFileFactoryT<CRDAssociation> {
 public:
  std::unique_ptr<CRDAssociation> CreateObject(const XVFactoryContext& context) override;
  static CRDAssociationFactory& Instance();
};
class PROCDATA_API CRDBitmapImageFactory : public RDFileFactoryT<CRDBitmapImage> {
 public:
  std::unique_ptr<CRDBitmapImage> CreateObject(const XVFactoryContext& context) override;
  static CRDBitmapImageFactory& Instance();
};

// ---- The five lists -------------------------------------------------------

// Roles and role types answer the same lookups.
template <class T>
class RDNamedListT : public XVObjectListT<T> {
 public:
  using XVObjectListT<T>::XVObjectListT;
  int GetNameFromId(long id, std::string& out) const {
    if (!this->IsValidIndex(id)) return 0;
    this->GetItemAt(id)->GetName(out);
    return 1;
  }
  int GetDescriptionFromId(long id, std::string& out) const {
    if (!this->IsValidIndex(id)) return 0;
    this->GetItemAt(id)->GetDescription(out);
    return 1;
  }
  RoleImportance::Importance GetImportanceFromId(long id) const {
    return this->IsValidIndex(id) ? this->GetItemAt(id)->GetImportance() : RoleImportance::Low;
  }
  long GetBitmapIdFromId(long id) const {
    return this->IsValidIndex(id) ? this->GetItemAt(id)->GetBitmapId() : -1;
  }
  // An empty name counts as taken (1, id -1); otherwise FindItem ignoring case.
  int IsNameInList(const std::string& name, long& id) const {
    id = -1;
    if (name.empty()) return 1;
    T probe;
    probe.SetName(name);
    return this->FindItem(probe, id);
  }
};

class PROCDATA_API CRDRoleList : public RDNamedListT<CRDRole> {
 public:
  CRDRoleList() : RDNamedListT<CRDRole>(&CRDRoleFactory::Instance()) {}
  ~CRDRoleList() override;
};

class PROCDATA_API CRDRoleTypeList : public RDNamedListT<CRDRoleType> {
 public:
  CRDRoleTypeList() : RDNamedListT<CRDRoleType>(&CRDRoleTypeFactory::Instance()) {}
  ~CRDRoleTypeList() override;
};

class PROCDATA_API CRDResourceList : public XVObjectListT<CRDResource> {
 public:
  CRDResourceList() : XVObjectListT<CRDResource>(&CRDResourceFactory::Instance()) {}
  ~CRDResourceList() override;
  int GetNameFromId(long id, std::string& out) const;
  // The first resource named name ignoring case; -1 when none.
  long FindResourceA(const char* name) const;
  // Adds a resource of that name unless one exists; 0 for a null or empty name.
  int AddResource(const char* name);
};

class PROCDATA_API CRDBitmapList : public XVObjectListT<CRDBitmapImage> {
 public:
  CRDBitmapList() : XVObjectListT<CRDBitmapImage>(&CRDBitmapImageFactory::Instance()) {}
  ~CRDBitmapList() override;
  int GetNameFromId(long id, std::string& out) const;
  int IsNameInList(const std::string& name, long& id) const;
  // PaintDIB of bitmap id; 0 when id names no bitmap.
  int DrawBitmap(HDC dc, long id, const RECT& rect, int keep_aspect, BYTE alignment) const;
};

class PROCDATA_API CRDAssociationList : public XVObjectListT<CRDAssociation> {
 public:
  // The current model (gp_cm) at construction.
  CRDAssociationList();
  explicit CRDAssociationList(sModel* model);
  ~CRDAssociationList() override;

  void SetModel(sModel* model) { model_ = model; }
  sModel* GetModel() const { return model_; }
  CRDRoleList* GetRoleList() const;
  CRDRoleTypeList* GetRoleGroupList() const;
  CRDResourceList* GetResourceList() const;

  // Over the association list of the model's dictionary.
  int IsAssociated(long role, long group, long resource);
  long GetAssociationIndex() const { return last_found_; }
  long FindAssociation(long role, long group, long resource) const;
  int AddAssociation(long role, long group, long resource);

 private:
  CRDAssociationList* ModelList() const;

  sModel* model_;
  long last_found_ = -1;
};

// ---- Iterators, filters and sorter ----------------------------------------

template <class T>
class XVObjectTesterT {
 public:
  virtual int Test(long id, T* item) = 0;
  virtual ~XVObjectTesterT() = default;
};

template <class T>
struct XVObjectPair {
  long id = -1;
  T* item = nullptr;
};

template <class T>
class XVObjectSorterT {
 public:
  virtual void SortItems(XVObjectPair<T>* pairs, long count) = 0;
  virtual ~XVObjectSorterT() = default;
};

template <class T>
class XVBaseObjectListIterT : public XVAbstractObjectListIter {
 public:
  explicit XVBaseObjectListIterT(XVObjectTesterT<T>* filter) : filter_(filter) {}
  ~XVBaseObjectListIterT() override = default;
  // The current item; throws XVListException when none is current.
  T* GetCurrentItem() {
    if (!IsValid()) throw XVListException();
    return GetCurrentObject();
  }

 protected:
  virtual T* GetCurrentObject() = 0;
  XVObjectTesterT<T>* filter_;
};

template <class T>
class XVObjectListIterT : public XVBaseObjectListIterT<T> {
 public:
  explicit XVObjectListIterT(const XVObjectListT<T>* list, XVObjectTesterT<T>* filter = nullptr)
      : XVBaseObjectListIterT<T>(filter), list_(list) {}

 protected:
  int StepItem(int first) override {
    if (!first) ++position_;
    while (position_ < list_->GetCount()) {
      if (list_->IsValidIndex(position_) &&
          (!this->filter_ || this->filter_->Test(position_, list_->GetItemAt(position_))))
        break;
      ++position_;
    }
    return position_ < list_->GetCount();
  }
  long CurrentItemId() override { return position_; }
  void RestartItems() override { position_ = 0; }
  T* GetCurrentObject() override { return list_->GetItemAt(position_); }

 private:
  const XVObjectListT<T>* list_;
  long position_ = 0;
};

template <class T>
class XVSortedObjectListIterT : public XVBaseObjectListIterT<T> {
 public:
  XVSortedObjectListIterT(const XVObjectListT<T>* list, XVObjectSorterT<T>* sorter,
                          XVObjectTesterT<T>* filter = nullptr)
      : XVBaseObjectListIterT<T>(filter), list_(list) {
    XVObjectListIterT<T> walk(list, filter);
    while (++walk) pairs_.push_back({walk.GetId(), walk.GetCurrentItem()});
    if (sorter && !pairs_.empty())
      sorter->SortItems(pairs_.data(), static_cast<long>(pairs_.size()));
  }

 protected:
  int StepItem(int first) override {
    if (!first) ++index_;
    return index_ < static_cast<long>(pairs_.size());
  }
  long CurrentItemId() override { return pairs_[static_cast<std::size_t>(index_)].id; }
  void RestartItems() override { index_ = 0; }
  T* GetCurrentObject() override { return pairs_[static_cast<std::size_t>(index_)].item; }

 private:
  const XVObjectListT<T>* list_;
  std::vector<XVObjectPair<T>> pairs_;
  long index_ = 0;
};

class PROCDATA_API CRDRoleTypeIdFilter : public XVObjectTesterT<CRDRole> {
 public:
  CRDRoleTypeIdFilter() = default;
  CRDRoleTypeIdFilter(long role_type, CRDAssociationList* associations)
      : role_type_(role_type), associations_(associations) {}
  int Test(long id, CRDRole* item) override;

 private:
  long role_type_ = -1;
  CRDAssociationList* associations_ = nullptr;
};

class PROCDATA_API CRDAssociationFilter : public XVObjectTesterT<CRDAssociation> {
 public:
  CRDAssociationFilter() = default;
  CRDAssociationFilter(long value, AssociationListIter::IterCriteria criterion)
      : value_(value), criterion_(criterion) {}
  int Test(long id, CRDAssociation* item) override;

 private:
  long value_ = -1;
  AssociationListIter::IterCriteria criterion_ = AssociationListIter::All;
};

class PROCDATA_API CRDBitmapSorter : public XVObjectSorterT<CRDBitmapImage> {
 public:
  void SortItems(XVObjectPair<CRDBitmapImage>* pairs, long count) override;
};
