/*
 * Applies one value to reference properties through accessors, and backs the list iterator with
 * ids instead of pointers. A setting visitor makes one accessor for single and one for list
 * references, each on its first use, and applies it again on later visits with whatever owner and
 * value are set by then. The iterator turns an id back into an object on each request.
 */
#include "framework/coremeta/gv_ref_visitor.h"

#include "framework/coremeta/gv_object.h"

GVRefVisitor::~GVRefVisitor() = default;

GVRefSettingVisitor::~GVRefSettingVisitor() {
  if (m_pxSingle != nullptr) m_pxSingle->RemoveReference();
  if (m_pxList != nullptr) m_pxList->RemoveReference();
}

// Only accessors that exist already need the new value; one made by a later visit starts from
// m_pxValue.
void GVRefSettingVisitor::SetValue(GVObject* value) {
  m_pxValue = value;
  if (m_pxSingle != nullptr) m_pxSingle->SetValue(value);
  if (m_pxList != nullptr) m_pxList->ApplyValue(value, 2);
}

void GVRefSettingVisitor::VisitType(GVSRef* reference) {
  if (m_pxOwner == nullptr || reference == nullptr) return;
  if (m_pxSingle == nullptr) {
    m_pxSingle = new GVSRefAccessor(m_pxValue);
    // This reference keeps the accessor alive between visits; the destructor gives it back.
    m_pxSingle->AddReference();
  }
  m_pxSingle->SetPropertyValue(reference, m_pxOwner, 1);
}

void GVRefSettingVisitor::VisitType(GVVRef* reference) {
  if (m_pxOwner == nullptr || reference == nullptr) return;
  if (m_pxList == nullptr) {
    m_pxList = new GVVRefAccessor(m_pxValue);
    m_pxList->AddReference();
  }
  m_pxList->SetPropertyValue(reference, m_pxOwner, 1);
}

GViVRefIter::~GViVRefIter() = default;

void GViVRefIter::SetBuffer_(std::unique_ptr<GVObject*[]> buffer, long length) {
  // A zero or negative length leaves no entries. The pointer buffer is released on return, so only
  // ids outlive the call.
  m_xIds.assign(static_cast<std::size_t>(length > 0 ? length : 0), 0);
  for (long i = 0; i < length; ++i) {
    GVObject* target = buffer[static_cast<std::size_t>(i)];
    m_xIds[static_cast<std::size_t>(i)] = target != nullptr ? target->GetId() : 0;
  }
}

// An index outside the snapshot gives null, just as id 0 does. The lookup is repeated on each
// call, so an entry valid once can be null later.
GVObject* GViVRefIter::GetBufferValue_(long index) const {
  if (index < 0 || index >= static_cast<long>(m_xIds.size())) return nullptr;
  const long id = m_xIds[static_cast<std::size_t>(index)];
  return id != 0 ? GVObject::ResolveId(id) : nullptr;
}

KWTBoolean GViVRefIter::IsValidBufferValue_(long index) const {
  return ToKWTBoolean(GetBufferValue_(index) != nullptr);
}

GVVRefIter::~GVVRefIter() = default;

GViVPropertyIterT<GVObject*>* GVVRefIter::AllocateImplementation_(KWTSListRCIterT<GVObject*>* list,
                                                                  KWTFilter<GVObject*>* filter,
                                                                  KWTSorter<GVObject*>* sorter) {
  auto* impl = new GViVRefIter(list, filter, sorter);
  impl->AddReference();
  return impl;
}

GViVPropertyIterT<GVObject*>* GVVRefIter::AllocateImplementation_(GVVPropertyT<GVObject*>* property,
                                                                  KWTFilter<GVObject*>* filter,
                                                                  KWTSorter<GVObject*>* sorter) {
  // The cast is unchecked: property must really be a GVVRef. The iterator is returned with one
  // reference already counted.
  auto* impl = new GViVRefIter(static_cast<GVVRef*>(property), filter, sorter);
  impl->AddReference();
  return impl;
}
