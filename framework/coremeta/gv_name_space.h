#pragma once
// Name spaces keep the names of framework objects unique within a tree of
// name spaces: a name is free when neither the name space, nor any of its
// ancestors, nor any of its descendants holds it. Each name taken is a
// string info owned by the name space, which refers to the named object and
// numbers the variants handed out for a taken name. The dictionaries from
// name to string info live only in memory; the rules attached to both types
// keep them in step with the string infos, also while a stream is restored.
#include <cstdint>

#include "coremeta_export.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/coretools/kwt_hash.h"
#include "framework/coretools/kwt_iter.h"
#include "framework/coretools/kwt_string.h"
#include "procdata/objectapi/zq_property_ids.h"

class GVStringInfo;

// The plain factory: no prototype; an owner of another class than Owner is
// refused with EXUnexpected (unit "Zenthra"), a null owner is taken.
template <class Item, class Owner>
class GVFactoryT : public GVFactory {
 public:
  GVFactoryT(std::int16_t type, const KWTString& name, std::int16_t supertype,
             std::int16_t ownerType, KWTBoolean first, KWTBoolean second) {
    GVFactoryRegistry::RegisterConcreteObject(type, name, supertype, ownerType, this, first,
                                              second);
  }
  GVItem* Create(std::int16_t, GVObject* owner, GVFactoryContext* context) override {
    if (owner != nullptr && dynamic_cast<Owner*>(owner) == nullptr)
      throw EXUnexpected(KWTString("Zenthra"), KWTString(std::to_string(__LINE__).c_str()));
    return new Item(owner, context);
  }
  unsigned GetItemSize(std::int16_t) override { return sizeof(Item); }
};

class COREMETA_API GVNameSpace : public GVObject {
 public:
  static constexpr std::int16_t kType = 301;
  static constexpr std::int16_t kAncestorType = 583;

  // Enters the object's name (147). Refused (false, nothing changed) for a
  // type the name space does not accept, an empty name and, without
  // makeUnique, a taken name. With makeUnique a taken name is replaced by
  // the first free numbered variant (false then); a length limit that
  // leaves no room for the name before the number refuses the object.
  virtual KWTBoolean Insert(GVObject* object, char separator, long maxLength,
                            KWTBoolean makeUnique);
  // Forgets the object's name when its entry here names the object.
  virtual KWTBoolean Delete(GVObject* object);
  virtual void AddValidType(std::int16_t type);
  virtual void RemoveValidType(std::int16_t type);
  virtual KWTBoolean IsValidFor(std::int16_t type) const;
  // Through the child's ancestor property; its rule keeps the child list.
  virtual void AddChild(GVNameSpace* child);
  virtual void RemoveChild(GVNameSpace* child);
  virtual void ClearType(std::int16_t type, KWTBoolean removeValidType);

  KWTBoolean Contains(const KWTString& name);
  GVObject* FindObject(const KWTString& name);
  // The dictionary's string info of the name, else a new one.
  GVStringInfo* CreateStringInfo(const KWTString& name);
  // Here and in every descendant.
  void InsertIntoDictionary(const KWTString& name, GVStringInfo* info);
  // True only when this and every descendant held the name.
  KWTBoolean DeleteFromDictionary(const KWTString& name);

  GVNameSpace* GetAncestor() const;
  std::size_t GetDictionaryCount() const { return m_xDictionary.entries(); }

 protected:
  ~GVNameSpace() override;
  KWTBoolean IsType_(std::int16_t type) const override;

 private:
  template <class, class>
  friend class GVFactoryT;
  friend class GVStringInfo;
  friend class GVStringInfoObjectPS;
  GVNameSpace(GVObject* owner, GVFactoryContext* context);

  KWTBoolean LookDownFor(const KWTString& name) const;
  KWTBoolean LookUpFor(const KWTString& name) const;
  KWTBoolean TestAndSetCount_(const KWTString& name, long& count);
  KWTBoolean SetCountFromSelf(const KWTString& name, KWTBoolean found, long& count);
  KWTBoolean SetCountFromDescendants(const KWTString& name, KWTBoolean found, long& count);
  KWTBoolean SetCountFromAncestors(const KWTString& name, KWTBoolean found, long& count);
  // The entries under the name that refer to the info, here and below.
  void DeleteFromDictionary(const KWTString& name, GVStringInfo* info);
  // Every entry that refers to the info, in this dictionary only.
  void ForgetStringInfo(GVStringInfo* info) { m_xDictionary.removeValue(info); }
  std::vector<GVNameSpace*> GetChildren() const;

  GVVRef m_xStringInfos;
  GVVRef m_xChildren;
  GVSRef m_xAncestor;
  GVVPropertyT<long> m_xValidTypes;
  KWTHDict<KWTString, GVStringInfo*> m_xDictionary;
};

class COREMETA_API GVStringInfo : public GVObject {
 public:
  static constexpr std::int16_t kType = 302;
  static constexpr std::int16_t kObjectType = 305;
  static constexpr std::int16_t kCountType = 306;

  GVObject* GetObject() const;
  // Through a reference accessor, so that the rules run and the string
  // info subscribes to the object.
  void SetObject(GVObject* object);
  long GetCount() const;
  void SetCount(long n);
  long GetDiffCount() const;
  void SetDiffCount(long n);

 protected:
  // Takes every entry that refers to it out of every name space's dictionary.
  ~GVStringInfo() override;
  KWTBoolean IsType_(std::int16_t type) const override;

 private:
  template <class, class>
  friend class GVFactoryT;
  GVStringInfo(GVObject* owner, GVFactoryContext* context);
  void SetCounters(long word);
  long GetCounters() const;

  GVSRef m_xObject;
  GVSPropertyT<long> m_xCounters;
};

// Orders string infos by ascending difference count (not stable).
class COREMETA_API GVStringInfoSortOnDiffCount : public KWTSorter<GVObject*> {
 public:
  void Sort(GVObject** items, long n) override;
  long Compare(GVObject* const& a, GVObject* const& b) override;
};
