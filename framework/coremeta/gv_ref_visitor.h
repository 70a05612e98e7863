#pragma once
// Visitors of reference properties, the visitor that points every reference
// it is shown at one object, and the iterator over a list reference's
// targets. Sorted, the iterator walks a snapshot of ids, so a target that
// dies after the snapshot is never handed out.
#include <vector>

#include "coremeta_export.h"
#include "framework/coremeta/gv_ref.h"

class COREMETA_API GVRefVisitor : public virtual GVVisitor {
 public:
  ~GVRefVisitor() override;
  virtual void VisitType(GVVRef* reference) = 0;
  virtual void VisitType(GVSRef* reference) = 0;
};

class COREMETA_API GVRefSettingVisitor : public GVRefVisitor {
 public:
  explicit GVRefSettingVisitor(GVObject* owner, GVObject* value = nullptr)
      : m_pxOwner(owner), m_pxValue(value) {}
  GVRefSettingVisitor(const GVRefSettingVisitor&) = delete;
  GVRefSettingVisitor& operator=(const GVRefSettingVisitor&) = delete;
  // Releases the accessors it made.
  ~GVRefSettingVisitor() override;
  void SetOwner(GVObject* owner) { m_pxOwner = owner; }
  void SetValue(GVObject* value);
  // An ordinary edit that points the reference at the value.
  void VisitType(GVSRef* reference) override;
  // Appends the value to the list, whether or not it holds it already.
  void VisitType(GVVRef* reference) override;

 private:
  GVObject* m_pxOwner;
  GVObject* m_pxValue;
  GVSRefAccessor* m_pxSingle = nullptr;
  GVVRefAccessor* m_pxList = nullptr;
};

// Sorted, it keeps ids: an entry is the object that bears the id now.
class COREMETA_API GViVRefIter : public GViVPropertyIterT<GVObject*> {
 public:
  GViVRefIter(KWTSListRCIterT<GVObject*>* list, KWTFilter<GVObject*>* filter,
              KWTSorter<GVObject*>* sorter)
      : GViVPropertyIterT<GVObject*>(list, filter, sorter) {
    Reset(KWTTrue);
  }
  GViVRefIter(GVVRef* property, KWTFilter<GVObject*>* filter, KWTSorter<GVObject*>* sorter)
      : GViVPropertyIterT<GVObject*>(property, filter, sorter) {
    Reset(KWTTrue);
  }
  ~GViVRefIter() override;

 protected:
  // A null entry is kept as id 0, which names no object.
  void SetBuffer_(std::unique_ptr<GVObject*[]> buffer, long length) override;
  GVObject* GetBufferValue_(long index) const override;
  KWTBoolean IsValidBufferValue_(long index) const override;

 private:
  std::vector<long> m_xIds;
};

class COREMETA_API GVVRefIter : public GVVPropertyIterT<GVObject*> {
 public:
  GVVRefIter(GVObject* object, std::int16_t propertyType, KWTFilter<GVObject*>* filter,
             KWTSorter<GVObject*>* sorter, KWTBoolean flag)
      : GVVPropertyIterT<GVObject*>(object, propertyType, filter, sorter, flag) {}
  GVVRefIter(KWTSList<GVObject*>* list, KWTFilter<GVObject*>* filter, KWTSorter<GVObject*>* sorter,
             KWTBoolean flag)
      : GVVPropertyIterT<GVObject*>(list, filter, sorter, flag) {}
  GVVRefIter(const GVVRefIter&) = default;
  ~GVVRefIter() override;

 protected:
  GViVPropertyIterT<GVObject*>* AllocateImplementation_(KWTSListRCIterT<GVObject*>* list,
                                                        KWTFilter<GVObject*>* filter,
                                                        KWTSorter<GVObject*>* sorter) override;
  GViVPropertyIterT<GVObject*>* AllocateImplementation_(GVVPropertyT<GVObject*>* property,
                                                        KWTFilter<GVObject*>* filter,
                                                        KWTSorter<GVObject*>* sorter) override;
};
