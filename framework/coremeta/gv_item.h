#pragma once
// Items: everything the framework creates by type code (objects and
// properties). An item holds its type code and a 16-bit flag word and
// answers type tests, exactly or up its classes' chain of types. The three
// item filters select items by type code.
#include <cstdint>
#include <fstream>

#include "coremeta_export.h"
#include "framework/coremeta/gv_block_pool.h"
#include "framework/coretools/kwt_iter.h"
#include "framework/coretools/kwt_list.h"
#include "framework/coretools/kwt_string.h"

class GVFactoryContext;
class GVObject;
class GVProperty;

// Root of the framework's debuggable classes.
class COREMETA_API GVDebug {
 public:
  virtual unsigned Dump(std::ofstream& stream, long level) = 0;
  virtual ~GVDebug();
};

class COREMETA_API GVItem : public GVDebug {
 public:
  // Type-test modes: the exact code only, or the codes up the chain too.
  enum rtti { exact = 0, inherit = 1 };

  explicit GVItem(std::int16_t type) : m_nType(type) {}
  GVItem(const GVItem&) = default;
  GVItem& operator=(const GVItem&) = default;
  ~GVItem() override;

  // Items live in the framework's block pool (gv_block_pool.h): a model's
  // image makes and frees them by the hundred thousand.
  static void* operator new(std::size_t size) { return pm::coremeta::BlockPool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    pm::coremeta::BlockPool::Free(block, size);
  }

  virtual KWTBoolean InvokeCreationSemantics(GVFactoryContext* context);
  virtual long GetParallelism(GVItem* first, GVItem* second, KWTBoolean flag) const;
  virtual KWTBoolean IsEqualTo(GVItem* other) const;
  // The item as a property or as an object, null when it is none: what a
  // cast to the class gives, without a cast's walk of the class tree (every
  // item made by type code is asked).
  virtual GVProperty* AsProperty() { return nullptr; }
  virtual GVObject* AsObject() { return nullptr; }

  std::int16_t GetType() const { return m_nType; }
  std::uint16_t GetFlags() const { return m_nFlags; }
  // True when any bit of mask is set.
  KWTBoolean GetFlag(std::uint16_t mask) const { return ToKWTBoolean((m_nFlags & mask) != 0); }
  void SetType(std::int16_t type);
  KWTBoolean IsType(std::int16_t type, rtti mode) const;
  // The hook may veto (false, word unchanged) or alter the bits.
  KWTBoolean SetFlag(std::uint16_t mask, KWTBoolean on);
  void SetFlags(std::uint16_t flags);

 protected:
  virtual KWTBoolean SetFlag_(std::uint16_t& mask, KWTBoolean on);
  virtual KWTBoolean SetFlags_(std::uint16_t& flags);
  virtual void SetType_(std::int16_t type);
  // Supertype test of the classes' chain; the item itself knows no type.
  virtual KWTBoolean IsType_(std::int16_t type) const;

  // Sets the bits when on is true (exactly 1), else clears them; no hook.
  void SetFlagRaw(std::uint16_t mask, KWTBoolean on);
  void SetFlagsRaw(std::uint16_t flags) { m_nFlags = flags; }

 private:
  std::int16_t m_nType;
  std::uint16_t m_nFlags = 0;
};

// Accepts a non-null item whose own type code is listed.
class COREMETA_API GVItemFilterOnPresenceInList : public KWTFilter<GVItem*> {
 public:
  explicit GVItemFilterOnPresenceInList(KWTSList<std::int16_t>* list) : m_pxList(list) {}
  KWTBoolean Test(GVItem*& item) override;

 private:
  KWTSList<std::int16_t>* m_pxList;
};

// Accepts a non-null item when neither its own code nor its value type
// (an alias's aliased code) is listed.
class COREMETA_API GVItemFilterOnAbsenceInList : public KWTFilter<GVItem*> {
 public:
  explicit GVItemFilterOnAbsenceInList(KWTSList<std::int16_t>* list) : m_pxList(list) {}
  KWTBoolean Test(GVItem*& item) override;

 private:
  KWTSList<std::int16_t>* m_pxList;
};

// Accepts a non-null item that every filter of the list accepts.
class COREMETA_API GVItemFilterOfFilters : public KWTFilter<GVItem*> {
 public:
  explicit GVItemFilterOfFilters(KWTSList<KWTFilter<GVItem*>*>* filters) : m_pxFilters(filters) {}
  KWTBoolean Test(GVItem*& item) override;

 private:
  KWTSList<KWTFilter<GVItem*>*>* m_pxFilters;
};
