/*
 * Stores typed value lists in properties and moves them between properties, accessors, streams and
 * iterators. An accessor carries a list of its own: GetPropertyValue fills it from the property,
 * and SetPropertyValue hands ApplyEdit the Store function that merges it back. Iterators build
 * their walk at the first operation, from a property looked up on an object or from a given list,
 * and copies made after that share it.
 */
#pragma once
// Properties of an ordered list of values of one type, their accessors
// (which add to, remove from or replace the list on an edit) and the value
// iterators over a list property or any list, filtered and sorted.
#include <string>

#include "coremeta_export.h"
#include "framework/coremeta/ex_base.h"
#include "framework/coremeta/gv_property.h"
#include "framework/coretools/kwt_iter.h"
#include "framework/coretools/kwt_list.h"

// Declared ahead because GVVPropertyT creates both accessors while they in turn name GVVPropertyT.
template <class T>
class GVVPropertyRawAccessorT;
template <class T>
class GVVPropertyAccessorT;

template <class T>
class GVVPropertyT : public GVVProperty {
 public:
  GVVPropertyT(std::int16_t type, GVObject* owner) : GVVProperty(type, owner) {}
  ~GVVPropertyT() override = default;

  long GetCount() const { return static_cast<long>(m_xValues.entries()); }
  // Duplicates are kept, and adding a value ends the null state.
  void AddValue(const T& value) {
    m_xValues.append(value);
    SetFlagRaw(kNulled, KWTFalse);
  }
  // Removing the last value does not set kNulled: an empty list and a null property are different
  // states.
  void RemoveValue(const T& value) { m_xValues.remove(value); }
  KWTSList<T> GetValues() const { return m_xValues; }
  void SetValues(const KWTSList<T>& values) {
    m_xValues = values;
    SetFlagRaw(kNulled, KWTFalse);
  }
  // The list itself, for the iterators.
  KWTSList<T>& GetValueList() { return m_xValues; }

  using GVProperty::IsEqualTo;
  // Order matters: 1, 2 is not equal to 2, 1. The sizes are compared first, so the second iterator
  // cannot run past its end in the loop.
  KWTBoolean IsEqualTo(const GVProperty* other, KWTBoolean) const override {
    if (other == nullptr || other->GetType() != GetType()) return KWTFalse;
    auto* same = PropertyCast<const GVVPropertyT<T>>(other);
    if (same == nullptr || same->m_xValues.entries() != m_xValues.entries()) return KWTFalse;
    auto mine = m_xValues.items().begin();
    for (const T& theirs : same->m_xValues.items())
      if (!(*mine++ == theirs)) return KWTFalse;
    return KWTTrue;
  }
  GVPropertyAccessor* CreateAccessor() const override { return new GVVPropertyAccessorT<T>; }
  GVPropertyAccessor* CreateRawAccessor() const override { return new GVVPropertyRawAccessorT<T>; }
  unsigned Dump(std::ofstream& stream, long level) override {
    GVProperty::Dump(stream, level);
    stream << DumpValue();
    return 0;
  }
  // Each value is followed by a space, the last one too: values dumped as 1 and 2 give ", Values=1
  // 2 ".
  std::string DumpValue() const override {
    std::string text = ", Values=";
    for (const T& value : m_xValues.items()) text += GVDumpValue(value) + " ";
    return text;
  }
  // A pre-fetch list writes the count 1 and one placeholder.
  void SaveTo(GVStream& stream) override {
    GVProperty::SaveTo(stream);
    if (GetFlag(kPreFetch) == KWTTrue) {
      stream << 1;
      GVValueForm<T>::Write(stream, GVValueForm<T>::Placeholder());
      return;
    }
    stream << static_cast<long>(m_xValues.entries());
    for (const T& value : m_xValues.items()) GVValueForm<T>::Write(stream, value);
  }
  void RestoreFrom(GVStream& stream) override {
    GVProperty::RestoreFrom(stream);
    // Values are read into a local list first, so a failing stream leaves the property's old
    // values in place. The assignment bypasses SetValues and so does not touch kNulled here.
    KWTSList<T> read;
    if (stream.fail() == 0 && ReadValues(stream, read)) m_xValues = read;
  }
  void RestoreFrom(GVStream& stream, GVPropertyAccessor& accessor) override;
  // A visitor for another value type fails the cast and is passed over silently.
  void AcceptVisitor(GVVisitor* visitor) override {
    if (auto* typed = dynamic_cast<GVPropertyVisitorT<T>*>(visitor)) typed->Visit(this);
  }

  // A count and that many values; false, with nothing kept, when the
  // stream fails on the way.
  static bool ReadValues(GVStream& stream, KWTSList<T>& out) {
    long count = 0;
    // When the count cannot be read, out is left as it was; callers therefore pass an empty list.
    if (stream.ReadCount(count) != KWTTrue) return false;
    for (long i = 0; i < count; ++i) {
      T value = GVValueForm<T>::Placeholder();
      GVValueForm<T>::Read(stream, value);
      if (stream.fail() != 0) {
        // If the second of 3 values fails, the first is dropped as well, so that no caller takes a
        // partial list for a whole one.
        out.clear();
        return false;
      }
      out.append(value);
    }
    return true;
  }

 private:
  KWTSList<T> m_xValues;
};

template <class T>
class GVVPropertyRawAccessorT : public GVVPropertyAccessor {
 public:
  GVVPropertyRawAccessorT() { SetSemantics(0); }
  explicit GVVPropertyRawAccessorT(const KWTSList<T>& values) : m_xValues(values) {
    SetSemantics(0);
  }

  virtual void SaveTo(GVStream& stream) {
    stream << static_cast<long>(m_xValues.entries());
    for (const T& value : m_xValues.items()) GVValueForm<T>::Write(stream, value);
  }
  virtual void RestoreFrom(GVStream& stream) {
    // Cleared first because ReadValues appends. After a failed read the accessor is therefore left
    // empty, which is why the result is not checked.
    m_xValues.clear();
    GVVPropertyT<T>::ReadValues(stream, m_xValues);
  }
  virtual KWTSList<T> GetValues() const { return m_xValues; }
  virtual void SetValues(const KWTSList<T>& values) { m_xValues = values; }
  // Mode 4 removes the first equal value, mode 2 makes it the only one,
  // any other mode appends it.
  virtual void ApplyValue(const T& value, long mode) {
    // From 1, 2, 1: mode 4 with 1 leaves 2, 1; mode 2 with 5 leaves 5; mode 1 with 5 gives 1, 2,
    // 1, 5.
    if (mode == 4) {
      m_xValues.remove(value);
      return;
    }
    if (mode == 2) m_xValues.clear();
    m_xValues.append(value);
  }
  virtual KWTBoolean HasSingleValue() const { return ToKWTBoolean(m_xValues.entries() == 1); }
  virtual KWTBoolean GetFirstValue(T& value) const {
    // On an empty list the caller's value stays unchanged.
    if (m_xValues.entries() == 0) return KWTFalse;
    value = m_xValues.items().front();
    return KWTTrue;
  }
  virtual KWTSList<T>& GetValueList() { return m_xValues; }

  KWTBoolean GetPropertyValue(GVProperty* property, GVObject* object) override {
    auto* typed = PropertyCast<GVVPropertyT<T>>(property);
    // A property of another value type is refused before BeginRead is called. On either refusal
    // the accessor keeps the list it had.
    if (typed == nullptr || BeginRead(property, object) != KWTTrue) return KWTFalse;
    m_xValues = typed->GetValues();
    return KWTTrue;
  }
  KWTBoolean SetPropertyValue(GVProperty* property, GVObject* object, long editFlags) override {
    auto* typed = PropertyCast<GVVPropertyT<T>>(property);
    if (typed == nullptr) return KWTFalse;
    // Store is a static function, so the untyped base can call it without knowing T. The cast
    // above has already proved the property's type, which Store relies on.
    return ApplyEdit(property, object, editFlags, false, &Store, HintCode(editFlags));
  }

 protected:
  // 3 replace, 1 add, 2 remove.
  static long HintCode(long editFlags) {
    // Replace wins over add when both bits are set, and with neither the edit is a removal. Store
    // tests the bits in the same order, so the hint matches the change made; keep the two in step.
    if ((editFlags & kReplace) != 0) return 3;
    return (editFlags & kAdd) != 0 ? 1 : 2;
  }

 private:
  // With a property holding 1, 2, 2 and an accessor holding 2: replace leaves 2, add gives 1, 2,
  // 2, 2, and remove takes out one match, leaving 1, 2. Replacing with an empty list still ends
  // the null state, while adding an empty one changes nothing.
  static void Store(GVPropertyAccessor& a, GVProperty& p, long editFlags) {
    auto& self = static_cast<GVVPropertyRawAccessorT<T>&>(a);
    auto& list = static_cast<GVVPropertyT<T>&>(p);
    if ((editFlags & kReplace) != 0) {
      list.SetValues(self.m_xValues);
    } else if ((editFlags & kAdd) != 0) {
      for (const T& value : self.m_xValues.items()) list.AddValue(value);
    } else {
      for (const T& value : self.m_xValues.items()) list.RemoveValue(value);
    }
  }

  KWTSList<T> m_xValues;
};

template <class T>
class GVVPropertyAccessorT : public GVVPropertyRawAccessorT<T> {
 public:
  // The raw base constructor has just set the semantics to 0, so this has to come after it. That
  // setting is all that separates the two accessor classes.
  GVVPropertyAccessorT() { this->SetSemantics(1); }
  explicit GVVPropertyAccessorT(const KWTSList<T>& values) : GVVPropertyRawAccessorT<T>(values) {
    this->SetSemantics(1);
  }
};

// The values go to the accessor and leave the property's own list alone. They are read before the
// accessor's type is checked, so the stream ends up behind them even when the accessor does not
// take them.
template <class T>
void GVVPropertyT<T>::RestoreFrom(GVStream& stream, GVPropertyAccessor& accessor) {
  GVProperty::RestoreFrom(stream, accessor);
  KWTSList<T> read;
  if (stream.fail() != 0 || !ReadValues(stream, read)) return;
  if (auto* typed = dynamic_cast<GVVPropertyAccessorT<T>*>(&accessor)) typed->SetValues(read);
}

// A list of pointers to objects of class K.
template <class K>
class GVVPtrPropertyT : public GVVPropertyT<K*> {
 public:
  GVVPtrPropertyT(std::int16_t type, GVObject* owner) : GVVPropertyT<K*>(type, owner) {}
  // The const_cast is there because GetValueList has no const form; the list is only read.
  std::string DumpValue() const override {
    std::string text = ", Ptrs=";
    for (K* value : const_cast<GVVPtrPropertyT*>(this)->GetValueList().items())
      text += GVDumpPointer(value) + " ";
    return text;
  }
  // Replaces the base's dispatch: visitors are matched by the class K here, no longer by the value
  // type K*.
  void AcceptVisitor(GVVisitor* visitor) override {
    if (auto* typed = dynamic_cast<GVPtrPropertyVisitorT<K>*>(visitor)) typed->Visit(this);
  }
};

// --- value iterators ------------------------------------------------------------

class COREMETA_API GVPropertyIter {
 public:
  virtual ~GVPropertyIter();
  // The defaults behave as an iterator over nothing.
  virtual long GetCount() const { return 0; }
  virtual KWTBoolean operator++() { return KWTFalse; }
};

// The shared walk of a value iterator, over a counted list iterator.
template <class T>
class GViVPropertyIterT : public KWTIter<T>, public KWTReference {
 public:
  // The list iterator is shared by reference count. It must be set and counted before Reset,
  // because the walk overrides below use it.
  GViVPropertyIterT(KWTSListRCIterT<T>* list, KWTFilter<T>* filter, KWTSorter<T>* sorter)
      : KWTIter<T>(filter, sorter), m_pxList(list) {
    m_pxList->AddReference();
    this->Reset(KWTTrue);
  }
  GViVPropertyIterT(GVVPropertyT<T>* property, KWTFilter<T>* filter, KWTSorter<T>* sorter)
      : KWTIter<T>(filter, sorter), m_pxList(new KWTSListRCIterT<T>(property->GetValueList())) {
    m_pxList->AddReference();
    this->Reset(KWTTrue);
  }
  ~GViVPropertyIterT() override { m_pxList->RemoveReference(); }

 protected:
  void Restart_() override { m_pxList->reset(); }
  bool Step_() override { return ++*m_pxList == KWTTrue; }
  long GetRawCount_() const override { return static_cast<long>(m_pxList->entries()); }
  T GetRawValue_() const override {
    // Before the first step and past the last one there is no current key, so a value-initialized
    // T is returned, which is null for a pointer type.
    if (m_pxList->position() < 0 || m_pxList->position() >= GetRawCount_()) return T();
    return m_pxList->key();
  }

 private:
  KWTSListRCIterT<T>* m_pxList;
};

template <class T>
class GVVPropertyIterT : public GVPropertyIter {
 public:
  GVVPropertyIterT(GVObject* object, std::int16_t propertyType, KWTFilter<T>* filter,
                   KWTSorter<T>* sorter, KWTBoolean flag)
      : m_nBound(1),
        m_pxObject(object),
        m_nType(propertyType),
        m_bFlag(flag),
        m_pxFilter(filter),
        m_pxSorter(sorter) {}
  GVVPropertyIterT(KWTSList<T>* list, KWTFilter<T>* filter, KWTSorter<T>* sorter, KWTBoolean)
      : m_pxList(list), m_pxFilter(filter), m_pxSorter(sorter) {}
  // If the walk already exists, both iterators share it and a step on one moves the other. If not,
  // only the binding is copied, and each makes a walk of its own at first use.
  GVVPropertyIterT(const GVVPropertyIterT& other)
      : m_pxImpl(other.m_pxImpl),
        m_nBound(other.m_nBound),
        m_pxObject(other.m_pxObject),
        m_nType(other.m_nType),
        m_bFlag(other.m_bFlag),
        m_pxList(other.m_pxList),
        m_pxFilter(other.m_pxFilter),
        m_pxSorter(other.m_pxSorter) {
    if (m_pxImpl != nullptr) m_pxImpl->AddReference();
  }
  GVVPropertyIterT& operator=(const GVVPropertyIterT&) = delete;
  ~GVVPropertyIterT() override {
    if (m_pxImpl != nullptr) m_pxImpl->RemoveReference();
  }

  // Without a walk the count is 0 and a step answers false, but GetValue throws EXInvalidIter,
  // having no value to give.
  long GetCount() const override { return Implementation() != nullptr ? m_pxImpl->GetCount() : 0; }
  KWTBoolean operator++() override { return Implementation() != nullptr ? ++*m_pxImpl : KWTFalse; }
  T GetValue() const {
    if (Implementation() == nullptr) throw EXInvalidIter();
    return m_pxImpl->GetValue();
  }

 protected:
  // The returned walk already carries one reference, which the iterator owns and its destructor
  // releases. An override must hand it over the same way.
  virtual GViVPropertyIterT<T>* AllocateImplementation_(KWTSListRCIterT<T>* list,
                                                        KWTFilter<T>* filter,
                                                        KWTSorter<T>* sorter) {
    auto* impl = new GViVPropertyIterT<T>(list, filter, sorter);
    impl->AddReference();
    return impl;
  }
  virtual GViVPropertyIterT<T>* AllocateImplementation_(GVVPropertyT<T>* property,
                                                        KWTFilter<T>* filter,
                                                        KWTSorter<T>* sorter) {
    auto* impl = new GViVPropertyIterT<T>(property, filter, sorter);
    impl->AddReference();
    return impl;
  }

 private:
  // Made on first use; an iterator that cannot make one stays empty and
  // tries again at its next operation.
  GViVPropertyIterT<T>* Implementation() const;

  mutable GViVPropertyIterT<T>* m_pxImpl = nullptr;
  // 1 when bound to an object and property type, 0 when bound to a list; Implementation chooses
  // its source by this.
  long m_nBound = 0;
  GVObject* m_pxObject = nullptr;
  std::int16_t m_nType = 0;
  KWTBoolean m_bFlag = KWTFalse;
  KWTSList<T>* m_pxList = nullptr;
  KWTFilter<T>* m_pxFilter;
  KWTSorter<T>* m_pxSorter;
};

#include "framework/coremeta/gv_object.h"

// Defined after gv_object.h is included, since FindProperty needs the complete GVObject.
template <class T>
GViVPropertyIterT<T>* GVVPropertyIterT<T>::Implementation() const {
  if (m_pxImpl != nullptr) return m_pxImpl;
  auto* self = const_cast<GVVPropertyIterT*>(this);
  if (m_nBound == 1) {
    if (m_pxObject == nullptr || m_nType == 0) return nullptr;
    // A missing property and one with another value type both end up null here, and the iterator
    // stays empty.
    auto* property = dynamic_cast<GVVPropertyT<T>*>(
        const_cast<GVProperty*>(m_pxObject->FindProperty(m_nType, KWTFalse)));
    if (property == nullptr) return nullptr;
    m_pxImpl = self->AllocateImplementation_(property, m_pxFilter, m_pxSorter);
  } else {
    if (m_pxList == nullptr) return nullptr;
    auto* list = new KWTSListRCIterT<T>(*m_pxList);
    // A temporary reference keeps the list iterator alive until the walk has taken its own.
    // Releasing it below leaves the walk's reference, so the list iterator goes when the walk
    // does.
    list->AddReference();
    m_pxImpl = self->AllocateImplementation_(list, m_pxFilter, m_pxSorter);
    list->RemoveReference();
  }
  if (m_pxImpl != nullptr) m_pxImpl->Reset(KWTTrue);
  return m_pxImpl;
}
