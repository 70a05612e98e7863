#pragma once
// Reference properties: one target (GVSRef) or an ordered list of targets
// (GVVRef). While set, the owner is subscribed to each target with kind 4,
// so that it clears the reference when a target dies. A stream holds the
// targets' ids; after a restore the property is unresolved (0x0020) and
// keeps the stored ids in members of their own until ResolveIds turns them
// back into objects.
#include <vector>

#include "coremeta_export.h"
#include "framework/coremeta/gv_property.h"
#include "framework/coremeta/gv_vproperty.h"

class GVRefVisitor;

// Gives the id under which the object a stored id named is known now, or 0.
class COREMETA_API GVIdConverter {
 public:
  virtual ~GVIdConverter();
  virtual long ConvertId(long storedId) = 0;
};

// An accessor whose held ids came from a stream.
class COREMETA_API GVResolvingAccessor {
 public:
  virtual ~GVResolvingAccessor();
  virtual KWTBoolean ResolveIds(GVIdSpace& space) = 0;
};

class COREMETA_API GVSRef : public GVSPtrPropertyT<GVObject> {
 public:
  static constexpr std::int16_t kType = 89;
  GVSRef(std::int16_t type, GVObject* owner) : GVSPtrPropertyT<GVObject>(type, owner) {}
  ~GVSRef() override;
  unsigned Dump(std::ofstream& stream, long level) override;
  std::string DumpValue() const override;
  using GVProperty::IsEqualTo;
  KWTBoolean IsEqualTo(const GVProperty* other, KWTBoolean flag) const override;
  void SaveTo(GVStream& stream) override;
  void RestoreFrom(GVStream& stream, GVPropertyAccessor& accessor) override;
  void RestoreFrom(GVStream& stream) override;
  KWTBoolean ResolveIds(GVIdSpace& space, GVObject& owner, KWTBoolean strict,
                        GVIdConverter* converter) override;
  void Rebind(GVIdSpace& space, GVObject& owner) override;
  GVPropertyAccessor* CreateAccessor() const override;
  GVPropertyAccessor* CreateRawAccessor() const override;
  void AcceptVisitor(GVVisitor* visitor) override;
  // The stored id while unresolved.
  long GetStoredId() const { return m_nStoredId; }

 private:
  friend class GVSRefRawAccessor;
  long m_nStoredId = 0;
};

class COREMETA_API GVVRef : public GVVPtrPropertyT<GVObject> {
 public:
  static constexpr std::int16_t kType = 90;
  GVVRef(std::int16_t type, GVObject* owner) : GVVPtrPropertyT<GVObject>(type, owner) {}
  ~GVVRef() override;
  unsigned Dump(std::ofstream& stream, long level) override;
  std::string DumpValue() const override;
  using GVProperty::IsEqualTo;
  KWTBoolean IsEqualTo(const GVProperty* other, KWTBoolean flag) const override;
  void SaveTo(GVStream& stream) override;
  void RestoreFrom(GVStream& stream, GVPropertyAccessor& accessor) override;
  void RestoreFrom(GVStream& stream) override;
  KWTBoolean ResolveIds(GVIdSpace& space, GVObject& owner, KWTBoolean strict,
                        GVIdConverter* converter) override;
  void Rebind(GVIdSpace& space, GVObject& owner) override;
  GVPropertyAccessor* CreateAccessor() const override;
  GVPropertyAccessor* CreateRawAccessor() const override;
  void AcceptVisitor(GVVisitor* visitor) override;
  const std::vector<long>& GetStoredIds() const { return m_xStoredIds; }

 private:
  friend class GVVRefRawAccessor;
  std::vector<long> m_xStoredIds;
};

class COREMETA_API GVSRefRawAccessor : public GVSPropertyRawAccessorT<GVObject*>,
                                       public GVResolvingAccessor {
 public:
  GVSRefRawAccessor() : GVSPropertyRawAccessorT<GVObject*>(nullptr) {}
  explicit GVSRefRawAccessor(GVObject* target) : GVSPropertyRawAccessorT<GVObject*>(target) {}
  ~GVSRefRawAccessor() override;
  KWTBoolean SetPropertyValue(GVProperty* property, GVObject* object, long editFlags) override;
  KWTBoolean ResolveIds(GVIdSpace& space) override;
  // The id read from a stream, when the accessor was restored.
  long GetStoredId() const { return m_nStoredId; }
  void SetStoredId(long id) { m_nStoredId = id; }

 private:
  long m_nStoredId = 0;
};

class COREMETA_API GVSRefAccessor : public GVSRefRawAccessor {
 public:
  GVSRefAccessor() { SetSemantics(1); }
  explicit GVSRefAccessor(GVObject* target) : GVSRefRawAccessor(target) { SetSemantics(1); }
};

class COREMETA_API GVVRefRawAccessor : public GVVPropertyRawAccessorT<GVObject*>,
                                       public GVResolvingAccessor {
 public:
  GVVRefRawAccessor() = default;
  explicit GVVRefRawAccessor(GVObject*& target) { ApplyValue(target, 1); }
  explicit GVVRefRawAccessor(KWTSList<GVObject*>* list) {
    if (list != nullptr) SetValues(*list);
  }
  ~GVVRefRawAccessor() override;
  KWTBoolean SetPropertyValue(GVProperty* property, GVObject* object, long editFlags) override;
  // Count and ids, no flag word; reading looks each id up in the process's
  // id space and throws EXUnexpected for one that names nothing.
  void SaveTo(GVStream& stream) override;
  void RestoreFrom(GVStream& stream) override;
  KWTBoolean ResolveIds(GVIdSpace& space) override;
  const std::vector<long>& GetStoredIds() const { return m_xStoredIds; }
  void SetStoredIds(std::vector<long> ids) { m_xStoredIds = std::move(ids); }

 private:
  std::vector<long> m_xStoredIds;
};

class COREMETA_API GVVRefAccessor : public GVVRefRawAccessor {
 public:
  GVVRefAccessor() { SetSemantics(1); }
  explicit GVVRefAccessor(GVObject*& target) : GVVRefRawAccessor(target) { SetSemantics(1); }
  explicit GVVRefAccessor(KWTSList<GVObject*>* list) : GVVRefRawAccessor(list) { SetSemantics(1); }
};

namespace pm::coremeta {
// Removal steps of references: unsubscribes the object from the targets of
// its reference properties; nulling a reference drops its subscriptions.
COREMETA_API void UnsubscribeReferences(GVObject* object);
// The kinds of the mask are taken off the object's subscription to each
// target; nulling takes only the reference holder's, so that an owner that
// referred to its ownee stays subscribed as owner.
COREMETA_API void UnsubscribeReference(GVObject* object, GVProperty* property,
                                       unsigned kindMask = 0xFFFF);
// Within a larger removal: the objects of root's tree leave the targets
// outside it, which live on; targets inside go with them.
COREMETA_API void UnsubscribeOutside(GVObject* root);
// The tree of a larger removal's root while it goes, for the objects of the
// tree to leave the targets outside it one by one as each goes (their
// properties are read then anyway). Removals started inside another are
// nested: the innermost tree is the one asked.
class COREMETA_API LargerRemovalTree {
 public:
  explicit LargerRemovalTree(GVObject* root);
  LargerRemovalTree(const LargerRemovalTree&) = delete;
  LargerRemovalTree& operator=(const LargerRemovalTree&) = delete;
  ~LargerRemovalTree();
  // The tree's objects, owners before their ownees.
  const std::vector<GVObject*>& Objects() const { return m_xObjects; }
  bool Holds(const GVObject* object) const;

 private:
  std::vector<GVObject*> m_xObjects;
  // The same addresses sorted, searched by halves: a unit's tree holds tens
  // of thousands of objects, and a set of nodes would allocate each.
  std::vector<const GVObject*> m_xSorted;
};
// Called with the objects of each larger removal's tree before any of them
// goes: such a removal tells no subscriber, so whoever keeps pointers to
// them (the repository's wrappers) lets them go here. One hook; null for
// none.
using LargerRemovalHook = void (*)(const std::vector<GVObject*>& objects);
COREMETA_API void SetLargerRemovalHook(LargerRemovalHook hook);
// The object, of the innermost larger removal's tree, leaves the targets
// outside that tree; without a removal going on, nothing is done.
COREMETA_API void UnsubscribeOutsideOf(GVObject* object);
// Clears the object's references to a destroyed target; false when an edit
// reported the object itself gone.
COREMETA_API bool ClearReferencesTo(GVObject* object, GVObject* destroyed, GVEvent& cause);
}  // namespace pm::coremeta
