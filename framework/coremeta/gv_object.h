#pragma once
// Framework objects: typed items in owner trees, with a property set and an
// identifier unique in the process's id space. Objects are made only by
// factories and removed only by expunging, which fires the pre-destruction
// semantics (with veto), tells the subscribers and removes the ownees first.
#include <cstdint>
#include <fstream>
#include <utility>
#include <vector>

#include "coremeta_export.h"
#include "framework/coremeta/ex_base.h"
#include "framework/coremeta/gv_block_pool.h"
#include "framework/coremeta/gv_dumpable.h"
#include "framework/coremeta/gv_factory.h"
#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_item.h"
#include "framework/coremeta/gv_notification.h"
#include "framework/coremeta/gv_object_sem.h"
#include "framework/coremeta/gv_property.h"
#include "framework/coremeta/gv_subject.h"
#include "framework/coremeta/gv_walker.h"
#include "framework/coretools/kwt_hash.h"
#include "framework/coretools/kwt_iter.h"
#include "framework/coretools/kwt_list.h"
#include "procdata/objectapi/zq_property_ids.h"

class GVObject;
class GVObjectEqualStrategy;
namespace pm::coremeta {
class LiveInstanceSet;
}

// Identifier to object; identifiers are handed out as last + 1 and never
// twice in a process.
class COREMETA_API GVIdSpace {
 public:
  explicit GVIdSpace(long start = 0);
  GVIdSpace(const GVIdSpace&) = default;
  GVIdSpace& operator=(const GVIdSpace&) = default;
  virtual ~GVIdSpace();
  long RequestId() { return ++m_nLast; }
  // Throws EXDuplicateResolution when id names another object.
  void RegisterPointer(long id, GVObject* object);
  GVObject* ResolveId(long id) const;
  void RemoveId(long id) { m_xMap.remove(id); }
  // Forgets every pair; the counter stays.
  void Reset() { m_xMap.clear(); }
  long GetLastId() const { return m_nLast; }
  std::size_t GetCount() const { return m_xMap.entries(); }
  static unsigned HashId(const long& id) { return static_cast<unsigned>(id); }

 private:
  KWTHDict<long, GVObject*> m_xMap;
  long m_nLast;
};

namespace pm::coremeta {

// A set of pointers in a chain of four-slot segments. A new element takes
// the first free slot in chain order; a segment is appended only when every
// slot is taken, and segments live as long as the set, so that freed slots
// are reused and elements never move while the set is walked.
template <class T>
class SegmentedSet {
 public:
  static constexpr unsigned kSlots = 4;
  struct Segment {
    T slots[kSlots] = {};
    // Each taken slot's key (given when it was put), so that a find by key
    // reads the segment alone and none of its elements.
    std::int16_t keys[kSlots] = {};
    Segment* next = nullptr;
    // A set's segments come and go with its object: from the block pool.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
      BlockPool::Free(block, size);
    }
  };

  SegmentedSet() = default;
  SegmentedSet(const SegmentedSet&) = delete;
  SegmentedSet& operator=(const SegmentedSet&) = delete;
  ~SegmentedSet() {
    while (m_pxFirst != nullptr) delete std::exchange(m_pxFirst, m_pxFirst->next);
  }

  std::uint16_t GetCount() const { return m_nCount; }
  Segment* GetFirstSegment() const { return m_pxFirst; }

  // Every slot in chain order, free ones (null) included.
  class const_iterator {
   public:
    const_iterator() = default;
    const_iterator(Segment* segment, unsigned index) : m_pxSegment(segment), m_nIndex(index) {}
    const T& operator*() const { return m_pxSegment->slots[m_nIndex]; }
    const_iterator& operator++() {
      if (++m_nIndex == kSlots) {
        m_pxSegment = m_pxSegment->next;
        m_nIndex = 0;
      }
      return *this;
    }
    bool operator==(const const_iterator& other) const = default;

   private:
    Segment* m_pxSegment = nullptr;
    unsigned m_nIndex = 0;
  };
  const_iterator begin() const { return const_iterator(m_pxFirst, 0); }
  const_iterator end() const { return const_iterator(); }

 protected:
  void Put(T value, std::int16_t key = 0) {
    Segment** link = &m_pxFirst;
    for (; *link != nullptr; link = &(*link)->next)
      for (unsigned i = 0; i < kSlots; ++i)
        if ((*link)->slots[i] == nullptr) {
          (*link)->slots[i] = value;
          (*link)->keys[i] = key;
          ++m_nCount;
          return;
        }
    *link = new Segment;
    (*link)->slots[0] = value;
    (*link)->keys[0] = key;
    ++m_nCount;
  }
  // The first taken slot of the key, in chain order.
  T* FindKey(std::int16_t key) const {
    for (Segment* segment = m_pxFirst; segment != nullptr; segment = segment->next)
      for (unsigned i = 0; i < kSlots; ++i)
        if (segment->keys[i] == key && segment->slots[i] != nullptr) return &segment->slots[i];
    return nullptr;
  }
  // Gives the value's slot another key.
  void Rekey(T value, std::int16_t key) {
    for (Segment* segment = m_pxFirst; segment != nullptr; segment = segment->next)
      for (unsigned i = 0; i < kSlots; ++i)
        if (segment->slots[i] == value) segment->keys[i] = key;
  }
  void FreeSlot(T& slot) {
    slot = nullptr;
    --m_nCount;
  }

 private:
  Segment* m_pxFirst = nullptr;
  std::uint16_t m_nCount = 0;
};

// Steps through the occupied slots of a segmented set in chain order.
template <class T>
class SegmentedSetIter {
 public:
  explicit SegmentedSetIter(const SegmentedSet<T>& set) : m_pxSet(&set) {}
  KWTBoolean operator++() {
    if (m_pxSet->GetCount() == 0) return KWTFalse;
    do {
      if (m_pxSlot == nullptr) {
        if (m_bEnded || m_pxSet->GetFirstSegment() == nullptr) return End();
        m_pxSegment = m_pxSet->GetFirstSegment();
        m_nLeft = SegmentedSet<T>::kSlots;
      } else if (--m_nLeft == 0) {
        if (m_pxSegment->next == nullptr) return End();
        m_pxSegment = m_pxSegment->next;
        m_nLeft = SegmentedSet<T>::kSlots;
      }
      m_pxSlot = &m_pxSegment->slots[SegmentedSet<T>::kSlots - m_nLeft];
    } while (*m_pxSlot == nullptr);
    return KWTTrue;
  }
  T GetValue() const { return m_pxSlot != nullptr ? *m_pxSlot : nullptr; }
  void Reset() {
    m_pxSlot = nullptr;
    m_pxSegment = nullptr;
    m_nLeft = 0;
    m_bEnded = false;
  }
  std::uint16_t GetCount() const { return m_pxSet->GetCount(); }

 protected:
  T* CurrentSlot() const { return m_pxSlot; }

 private:
  KWTBoolean End() {
    m_pxSlot = nullptr;
    m_bEnded = true;
    return KWTFalse;
  }
  const SegmentedSet<T>* m_pxSet;
  typename SegmentedSet<T>::Segment* m_pxSegment = nullptr;
  T* m_pxSlot = nullptr;
  std::uint16_t m_nLeft = 0;
  bool m_bEnded = false;
};

}  // namespace pm::coremeta

// The objects that inherit an object's property values. Duplicates are
// not looked for.
class COREMETA_API GVHeirSet : public pm::coremeta::SegmentedSet<GVObject*> {
 public:
  KWTBoolean Insert(GVObject* heir) {
    Put(heir);
    return KWTTrue;
  }
  // Frees the slot holding the heir; false when absent.
  KWTBoolean Delete(GVObject* heir);
  // The heirs in slot order.
  std::vector<GVObject*> GetHeirs() const;

 private:
  friend class GVHeirSetIter;
};

// At most one property per type code.
class COREMETA_API GVPropertySet : public pm::coremeta::SegmentedSet<GVProperty*> {
 public:
  // False for a second property of a type.
  KWTBoolean Insert(GVProperty* property);
  // Free the slot; the property itself stays.
  KWTBoolean Delete(GVProperty* property);
  KWTBoolean Delete(std::int16_t type);
  // Out is left alone when none is held.
  KWTBoolean FindValue(std::int16_t type, GVProperty*& out) const;
  KWTBoolean Contains(std::int16_t type) const { return ToKWTBoolean(Find(type) != nullptr); }
  GVProperty* Find(std::int16_t type) const;
  KWTBoolean Remove(GVProperty* property) { return Delete(property); }
  // The properties in slot order.
  std::vector<GVProperty*> GetProperties() const;
  // The property's type changed: it is found by its new one.
  void Retyped(GVProperty* property);
  std::size_t entries() const { return GetCount(); }
  const GVPropertySet& GetSlots() const { return *this; }

 private:
  friend class GVPropertySetIter;
};

class COREMETA_API GVPropertySetIter : public pm::coremeta::SegmentedSetIter<GVProperty*> {
 public:
  explicit GVPropertySetIter(const GVPropertySet& set)
      : SegmentedSetIter(set), m_pxSet(const_cast<GVPropertySet*>(&set)) {}

 private:
  friend class GVPropertySet;
  // Frees the current slot and counts the set down.
  void DeleteCurrent();
  GVPropertySet* m_pxSet;
};

class COREMETA_API GVHeirSetIter : public pm::coremeta::SegmentedSetIter<GVObject*> {
 public:
  explicit GVHeirSetIter(const GVHeirSet& set)
      : SegmentedSetIter(set), m_pxSet(const_cast<GVHeirSet*>(&set)) {}

 private:
  friend class GVHeirSet;
  void DeleteCurrent();
  GVHeirSet* m_pxSet;
};

// The walk an ownee or property list iterator shares among its copies:
// the non-null elements of a container, filtered and sorted.
template <class T, class Items>
class GViListIter : public KWTReference, public KWTIter<T> {
 public:
  GViListIter(const Items& items, KWTFilter<T>* filter, KWTSorter<T>* sorter)
      : KWTIter<T>(filter, sorter), m_pxItems(&items) {}

 protected:
  void Restart_() override { m_bStarted = false; }
  bool Step_() override {
    if (!m_bStarted) {
      m_bStarted = true;
      m_xAt = m_pxItems->begin();
    } else if (m_xAt != m_pxItems->end()) {
      ++m_xAt;
    }
    while (m_xAt != m_pxItems->end() && *m_xAt == nullptr) ++m_xAt;
    return m_xAt != m_pxItems->end();
  }
  long GetRawCount_() const override {
    long n = 0;
    for (const T& item : *m_pxItems) n += item != nullptr ? 1 : 0;
    return n;
  }
  T GetRawValue_() const override {
    return m_bStarted && m_xAt != m_pxItems->end() ? *m_xAt : nullptr;
  }

 private:
  const Items* m_pxItems;
  typename Items::const_iterator m_xAt;
  bool m_bStarted = false;
};

// A handle on a shared, counted list walk.
template <class T, class Items>
class GVListIterHandle {
 public:
  GVListIterHandle(const GVListIterHandle& other) : m_pxImpl(other.m_pxImpl) { Hold(); }
  GVListIterHandle& operator=(const GVListIterHandle& other) {
    if (other.m_pxImpl != nullptr) other.m_pxImpl->AddReference();
    Release();
    m_pxImpl = other.m_pxImpl;
    return *this;
  }
  ~GVListIterHandle() { Release(); }
  KWTBoolean operator++() { return m_pxImpl != nullptr ? ++*m_pxImpl : KWTFalse; }
  T GetValue() const { return m_pxImpl != nullptr ? m_pxImpl->GetValue() : nullptr; }
  long GetCount() const { return m_pxImpl != nullptr ? m_pxImpl->GetCount() : -1; }
  void Reset(KWTBoolean recount) {
    if (m_pxImpl != nullptr) m_pxImpl->Reset(recount);
  }

 protected:
  GVListIterHandle() = default;
  void Build(const Items& items, KWTFilter<T>* filter, KWTSorter<T>* sorter) {
    Release();
    m_pxImpl = new GViListIter<T, Items>(items, filter, sorter);
    Hold();
    m_pxImpl->Reset(KWTTrue);
  }
  void Release() {
    if (m_pxImpl != nullptr) m_pxImpl->RemoveReference();
    m_pxImpl = nullptr;
  }
  bool HasImplementation() const { return m_pxImpl != nullptr; }

 private:
  void Hold() {
    if (m_pxImpl != nullptr) m_pxImpl->AddReference();
  }
  GViListIter<T, Items>* m_pxImpl = nullptr;
};

class COREMETA_API GVObject : public GVItem,
                              public GVSubscriber,
                              public GVSubject,
                              public GVDumpable {
 public:
  static constexpr std::int16_t kType = 1;
  // Object flags.
  static constexpr std::uint16_t kOwnedOnly = 0x0001;
  static constexpr std::uint16_t kInLargerRemoval = 0x4000;
  static constexpr std::uint16_t kRemoved = 0x8000;

  GVObject(const GVObject&) = delete;
  GVObject& operator=(const GVObject&) = delete;

  using GVItem::Dump;
  unsigned Dump(std::ofstream& stream, long level) override;
  // Level 1 writes the full record of this object and then of each ownee,
  // level 2 one indented line per object of the tree; others write nothing.
  void Dump(GVStream& stream, long level, GVDumpableParameter* parameter) override;
  GVObject* AsObject() override { return this; }
  KWTBoolean InvokeCreationSemantics(GVFactoryContext* context) override;
  long GetParallelism(GVItem* a, GVItem* b, KWTBoolean compareIds) const override;
  virtual KWTBoolean IsPersistenceUnit() const;
  virtual KWTBoolean Unlink(GVObject* unused);
  virtual KWTBoolean GetProperty(std::int16_t type, GVPropertyAccessor& accessor);
  virtual const GVProperty* FindProperty(std::int16_t type, KWTBoolean includeNull) const;
  virtual KWTBoolean IsDefinedBy(GVObject* object, long unused);
  virtual void GetHeirs(const GVHeirSet*& heirs);
  // Resolves the stored ids of every property, leniently, without converter.
  virtual void ResolveIds(GVIdSpace& space);
  // Dispatches to the visitor; the base calls its Visit with this object.
  virtual void AcceptVisitor(GVVisitor* visitor);

  // Identity.
  long GetId() const { return m_xId.GetValue(); }
  void SetId(long id);
  static GVIdSpace* GetIdSpace();
  static GVObject* ResolveId(long id);

  // Owner tree.
  GVObject* GetOwner(std::int16_t type = 0, rtti mode = inherit) const;
  void AddOwnedObject(GVObject* object) { m_xOwnees.append(object); }
  KWTBoolean RemoveOwnedObject(GVObject* object) { return m_xOwnees.remove(object); }
  // Expunges an ownee; EXNonOwnedObject for a stranger.
  void DestroyOwnedObject(GVObject*& object);
  // The ownees' list nodes come from the block pool, as the items do.
  using OwneeList = KWTSList<GVObject*, pm::coremeta::PoolAllocator<GVObject*>>;
  const OwneeList& GetOwnees() const { return m_xOwnees; }

  // Copies the tree from this object down (objects the filter rejects are
  // left out with everything below them) with fresh ids, no creation
  // semantics and references inside the tree led to the copies; the copy of
  // this object, or null when the filter rejected it.
  GVObject* CloneTree(KWTFilter<GVObject*>* filter);
  // The ids of root (null: this object) and of every object below it.
  void GetAllIdsFromTree(KWTHSetT<long>& ids, GVObject* root);

  // Removal; true whether it happened or was vetoed.
  KWTBoolean Expunge(KWTBoolean top = KWTTrue);
  KWTBoolean IsExpunging() const;

  // Semantics and notifications.
  KWTBoolean HasCreationSemantics() const;
  static KWTBoolean RegisterNotification(GVNotification& notification, std::int16_t type,
                                         long eventKind, GVFactoryContext* context,
                                         KWTBoolean last);
  static KWTBoolean RegisterNotification(GVNotification& notification, std::int16_t type,
                                         GVFactoryContext* context, KWTBoolean last);
  static KWTBoolean RegisterNotificationObject(std::int16_t type, GVFactoryContext* context,
                                               KWTBoolean last);
  static KWTBoolean RegisterNotificationObject(std::int16_t type, std::int16_t ancestorType);
  void Notify(GVEvent& event) override;

  // Property access.
  KWTBoolean SetProperty(std::int16_t type, GVPropertyAccessor& accessor, long flags);
  KWTBoolean NullProperty(std::int16_t type, GVPropertyAccessor& accessor);
  KWTBoolean NullProperty(GVProperty* property, GVPropertyAccessor* accessor);
  // Lets the property of the type (nulled or not) accept the visitor;
  // nothing when the object has none.
  void VisitProperty(std::int16_t type, GVVisitor* visitor);
  // The same, making the property first when the object has none.
  void CreateAndVisitProperty(std::int16_t type, GVVisitor* visitor);
  // The value of a present, non-null property as text.
  KWTBoolean GetPropertyString(std::int16_t type, KWTString& out);
  // A string value directly, any other through a to-text converter of the
  // value type; a pre-fetch property is fetched first.
  virtual KWTBoolean GetPropertyString_(std::int16_t type, std::int16_t valueType,
                                        const GVProperty* property, KWTString& out);
  // Never the nulled (0x0008) or unresolved (0x0020) bits.
  KWTBoolean SetPropertyFlag(GVProperty* property, std::uint16_t mask, KWTBoolean on);
  KWTBoolean IsContainedAddress(const void* address) const;
  const GVPropertySet& GetPropertySet() const { return m_xProperties; }
  // Compares the properties both hold, null ones excluded; the strategy
  // decides when given.
  KWTBoolean IsPropertyEqual(const GVProperty* mine, const GVObject* other,
                             const GVProperty* theirs, GVPropertyEqualStrategy* strategy) const;
  KWTBoolean IsPropertyEqual(std::int16_t type, const GVObject* other,
                             GVPropertyEqualStrategy* strategy) const;
  // The values of two properties, pre-fetch ones read first.
  KWTBoolean IsEqualTo(GVProperty* mine, GVObject* other, GVProperty* theirs, KWTBoolean flag);
  // Property by property over the properties registered for default
  // equality (ascending type code), unless a strategy decides.
  KWTBoolean IsEqualTo(const GVObject* other, GVObjectEqualStrategy* objectStrategy,
                       GVPropertyEqualStrategy* propertyStrategy) const;
  using GVItem::IsEqualTo;

 protected:
  // The prototype a factory builds while its type is registered.
  GVObject(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  GVObject(std::int16_t type, GVObject* owner, GVFactoryContext* context);
  ~GVObject() override;
  KWTBoolean SetFlag_(std::uint16_t& mask, KWTBoolean on) override;
  KWTBoolean SetFlags_(std::uint16_t& flags) override;
  void SetType_(std::int16_t type) override;
  KWTBoolean IsType_(std::int16_t type) const override;
  KWTBoolean Expunge_(KWTBoolean top);
  void Dump1(GVStream& stream, GVDumpableParameter* parameter);
  void Dump2(GVStream& stream, GVDumpableParameter* parameter);

 private:
  friend class GVProperty;
  friend class GVPropertyAccessor;
  // Restores an object's stored flag word raw.
  friend class GVPersRestoreVisitor;
  friend class pm::coremeta::LiveInstanceSet;
  void AddProperty(GVProperty* property);
  void NullProperty_(GVProperty* property);
  GVProperty* FindProperty_(std::int16_t type, KWTBoolean includeNull) const {
    return const_cast<GVProperty*>(FindProperty(type, includeNull));
  }
  long MatchKey() const;
  // The property of the type, nulled ones included, made when absent.
  GVProperty* FindOrCreateProperty_(std::int16_t type);
  // "<class>: <name> [Id=<id>]\n", the line both stream dumps write.
  void DumpHeading(GVStream& stream);

  GVObject* m_pxOwner = nullptr;
  OwneeList m_xOwnees;
  GVPropertySet m_xProperties;
  GVSPropertyT<long> m_xId;
  // The object's place in the live table of its type (none: the largest).
  std::uint32_t m_nLiveSlot = UINT32_MAX;
};

// The owned objects of an object, in creation order unless sorted.
class COREMETA_API GVOwneeListIter
    : public GVListIterHandle<GVObject*, GVObject::OwneeList::Items> {
 public:
  GVOwneeListIter(GVObject* object, KWTFilter<GVObject*>* filter, KWTSorter<GVObject*>* sorter);
};

// The properties of an object, in set order unless sorted.
class COREMETA_API GVPropertyListIter : public GVListIterHandle<GVProperty*, GVPropertySet> {
 public:
  GVPropertyListIter(const GVObject* object, KWTFilter<GVProperty*>* filter,
                     KWTSorter<GVProperty*>* sorter);
  // Builds the walk again when the handle has none.
  void AllocateImplementation();
  void FreeImplementation() { Release(); }

 private:
  const GVObject* m_pxObject;
  KWTFilter<GVProperty*>* m_pxFilter;
  KWTSorter<GVProperty*>* m_pxSorter;
};

// A caller's replacement of the whole object comparison.
class COREMETA_API GVObjectEqualStrategy {
 public:
  virtual ~GVObjectEqualStrategy();
  virtual KWTBoolean AreEqual(const GVObject* a, const GVObject* b) = 0;
};

// The framework's concrete object type 2.
class COREMETA_API GVGenericObject : public GVObject {
 public:
  static constexpr std::int16_t kType = 2;
  GVGenericObject(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  GVGenericObject(GVObject* owner, GVFactoryContext* context);

 protected:
  ~GVGenericObject() override;
};

// The object factory: registers the type, then builds and drops the
// prototype, whose constructors register the type's behaviour.
template <class Item, class Owner>
class GVObjectFactoryT : public GVPoolFactory {
 public:
  GVObjectFactoryT(std::int16_t type, const KWTString& name, std::int16_t supertype,
                   std::int16_t ownerType, std::int32_t poolCount, long /*unused*/,
                   KWTBoolean first, KWTBoolean second)
      : GVPoolFactory(sizeof(Item), poolCount) {
    GVFactoryRegistry::RegisterConcreteObject(type, name, supertype, ownerType, this, first,
                                              second);
    struct Prototype : Item {
      Prototype(std::int16_t t, GVFactorySignature& s, GVFactoryContext* c) : Item(t, s, c) {}
      ~Prototype() override = default;
    };
    GVFactoryContext context;
    GVFactorySignature signature;
    Prototype prototype(type, signature, &context);
  }
  GVItem* Create(std::int16_t type, GVObject* owner, GVFactoryContext* context) override {
    if (owner == nullptr || dynamic_cast<Owner*>(owner) != nullptr) return new Item(owner, context);
    KWTOrderedVectorT<std::int16_t> owners;
    GVFactoryRegistry::GetOwnerTypes(type, owners);
    for (std::size_t i = 0; i < owners.entries(); ++i)
      if (owner->IsType(owners[i], GVItem::inherit) == KWTTrue) return new Item(owner, context);
    return nullptr;
  }
  unsigned GetItemSize(std::int16_t) override { return sizeof(Item); }
};

// The property factory: a nulled pre-fetch property the owner holds is
// answered instead of a new one.
template <class Property>
class GVPropertyFactoryT : public GVPoolFactory {
 public:
  GVPropertyFactoryT(std::int16_t type, const KWTString& name, KWTBoolean first, KWTBoolean second,
                     std::int32_t poolCount)
      : GVPoolFactory(sizeof(Property), poolCount) {
    GVFactoryRegistry::RegisterConcreteProperty(type, name, this, first, second, KWTFalse,
                                                KWTFalse);
  }
  GVItem* Create(std::int16_t type, GVObject* owner, GVFactoryContext*) override {
    if (owner == nullptr) throw EXNullOwner();
    const GVProperty* held = owner->FindProperty(type, KWTFalse);
    if (held != nullptr)
      return held->GetFlag(GVProperty::kNulled) == KWTTrue ? const_cast<GVProperty*>(held)
                                                           : nullptr;
    return new Property(type, owner);
  }
  unsigned GetItemSize(std::int16_t) override { return sizeof(Property); }
};

namespace pm::coremeta {
// Installs the object classes' part of item creation (property flags by
// registry flags, creation hooks); done by every object constructor.
COREMETA_API void InstallObjectCreation();
// What item creation does for the object classes: a new property takes its
// registry flags, a new object runs the creation hooks.
COREMETA_API void ObjectItemCreated(GVItem* item, GVObject* owner, std::int16_t requestedType);
}  // namespace pm::coremeta
