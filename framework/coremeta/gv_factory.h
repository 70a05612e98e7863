#pragma once
// Factories, creation contexts, factory signatures and creation hooks: what
// the factory registry uses to make an item of a type code.
#include <cstdint>

#include "coremeta_export.h"
#include "framework/coretools/kwt_string.h"

class GVItem;
class GVObject;

class COREMETA_API GVFactoryContext {
 public:
  // The registries whose ancestor type a slot keeps.
  enum user { object_semantics = 0, property_semantics = 1, notification = 2 };
  // Indexes of the eight creation flags.
  enum flag { flag0 = 0, flag1, flag2, flag3, flag4, flag5, flag6, flag7 };

  GVFactoryContext() { Reset(); }
  GVFactoryContext(const GVFactoryContext&) = default;
  GVFactoryContext& operator=(const GVFactoryContext&) = default;
  virtual ~GVFactoryContext();

  // Whether creation semantics run; true here.
  virtual KWTBoolean SemanticsNeeded() const;
  // The identifier the new object is to take; 0 asks for the next one of its
  // id space.
  virtual std::int32_t RequestId();

  void Reset();
  void SetAncestorType(user slot, std::int16_t type);
  std::int16_t GetAncestorType(user slot) const;
  void SetFlag(flag index, KWTBoolean on);
  KWTBoolean GetFlag(flag index) const;

 private:
  std::int16_t m_anAncestorTypes[3] = {0, 0, 0};
  bool m_abFlags[8] = {};
};

class COREMETA_API GVFactory {
 public:
  GVFactory() = default;
  GVFactory(const GVFactory&) {}
  GVFactory& operator=(const GVFactory&) { return *this; }
  virtual ~GVFactory();
  // The new item, or null.
  virtual GVItem* Create(std::int16_t type, GVObject* owner, GVFactoryContext* context) = 0;
  virtual unsigned GetItemSize(std::int16_t type) = 0;
};

// A factory that announces a pool of items of its size. The pool counts are
// bookkeeping only: items come from the ordinary allocator.
class COREMETA_API GVPoolFactory : public GVFactory {
 public:
  GVPoolFactory(unsigned itemSize, std::int32_t initialCount);
  GVPoolFactory(const GVPoolFactory&) = default;
  GVPoolFactory& operator=(const GVPoolFactory&) = default;
  ~GVPoolFactory() override;
  // The pool handle, asked of the registry while it is still 0.
  std::uint32_t GetPool();

 private:
  unsigned m_nItemSize;
  std::uint32_t m_nPool = 0;
};

struct GVPoolRecord {
  std::uint32_t m_nInitialCount = 1;
  std::uint32_t m_nPool = 0;
};

// Markers of a class's factory constructor (the prototype's constructor).
class COREMETA_API GVFactoryBaseSignature {};
class COREMETA_API GVFactorySignature : public GVFactoryBaseSignature {};

// Told of every object the registry creates; owned by whoever registers it.
class COREMETA_API GVCreationHook {
 public:
  virtual ~GVCreationHook();
  virtual void OnCreate(GVObject* object) = 0;
};
