#pragma once
// Object semantics: behaviour attached to object types, fired at fixed
// moments of an object's life (creation, destruction, recalculation, copy,
// paste) with a veto. One handler per type code, chained to the handler of
// the nearest registered ancestor; interest masks are pushed down the chain
// so that a firing skips lists no semantic of the chain cares about. The
// registry owns its handlers, never the semantics.
#include <cstdint>

#include "coremeta_export.h"
#include "framework/coremeta/gv_factory.h"
#include "framework/coretools/kwt_hash.h"
#include "framework/coretools/kwt_list.h"
#include "framework/coretools/kwt_string.h"

class GVObject;

class COREMETA_API GVObjectSemContext {
 public:
  explicit GVObjectSemContext(GVFactoryContext* context = nullptr) : m_pxContext(context) {}
  GVObjectSemContext(const GVObjectSemContext&) = default;
  GVObjectSemContext& operator=(const GVObjectSemContext&) = default;
  virtual ~GVObjectSemContext();
  virtual KWTBoolean PropsExist() const;
  GVFactoryContext* GetFactoryContext() const { return m_pxContext; }

 private:
  GVFactoryContext* m_pxContext;
};

// The paste's context: the value the paste stored with the pasted object.
class COREMETA_API GVPasteObjectContext : public GVObjectSemContext {
 public:
  GVPasteObjectContext() = default;
  GVPasteObjectContext(const GVPasteObjectContext&) = default;
  GVPasteObjectContext& operator=(const GVPasteObjectContext&) = default;
  ~GVPasteObjectContext() override;
  void SetValue(std::int32_t value) { m_nValue = value; }
  std::int32_t GetValue() const { return m_nValue; }

 private:
  std::int32_t m_nValue = 0;
};

class COREMETA_API GVObjectSem {
 public:
  using mode = unsigned long;
  static constexpr mode kPostCreation = 1;
  static constexpr mode kPreDestruction = 2;
  static constexpr mode kCalculateData = 4;
  static constexpr mode kPaste = 0x40;
  static constexpr mode kCopy = 0x80;
  // 0 go on, 1 veto, 2 stop the climb (own type first only).
  using result = long;

  GVObjectSem() = default;
  GVObjectSem(const GVObjectSem&) = default;
  GVObjectSem& operator=(const GVObjectSem&) = default;
  // Takes itself out of the registry while it lives.
  virtual ~GVObjectSem();
  virtual result Fire(mode mode, GVObject* object, GVObjectSemContext* context) = 0;
  virtual unsigned long GetInterests() const;
  // Registers this semantic for the type when a context is given.
  void Register(std::int16_t type, GVFactoryContext* context);
};

class COREMETA_API GVObjectSemHandler {
 public:
  enum type { own = 0, external = 1 };
  explicit GVObjectSemHandler(std::int16_t ancestorType);
  GVObjectSemHandler(const GVObjectSemHandler&) = delete;
  GVObjectSemHandler& operator=(const GVObjectSemHandler&) = delete;
  // Empties the lists; semantics are not deleted.
  virtual ~GVObjectSemHandler();
  void Register(const GVObjectSem* semantic);
  void RegisterExternalSemantic(const GVObjectSem* semantic);
  void Deregister(const GVObjectSem* semantic);
  KWTBoolean IsRegistered(const GVObjectSem* semantic) const;
  void SetAncestorType(std::int16_t ancestorType);
  void AddDescendant(GVObjectSemHandler* handler);
  void SetInterests(unsigned long mask, type kind);
  unsigned long GetInterests(type kind) const { return m_anInterests[kind]; }
  GVObjectSem::result FireSemantics(GVObjectSem::mode mode, GVObject* object, GVObjectSem*& vetoer,
                                    GVObjectSemContext* context, KWTBoolean ownTypeFirst);
  GVObjectSemHandler* GetAncestor() const { return m_pxAncestor; }
  const KWTSList<GVObjectSemHandler*>& GetDescendants() const { return m_xDescendants; }

 private:
  friend class GVObjectSemReg;
  // Takes this handler out of the chain: its descendants go to its ancestor.
  void Unchain();
  static GVObjectSem::result FireList(KWTSList<GVObjectSem*>& list, GVObjectSem::mode mode,
                                      GVObject* object, GVObjectSem*& vetoer,
                                      GVObjectSemContext* context, KWTBoolean ownTypeFirst,
                                      bool& stopped);
  KWTSList<GVObjectSem*> m_xOwn;
  KWTSList<GVObjectSem*> m_xExternal;
  GVObjectSemHandler* m_pxAncestor = nullptr;
  KWTSList<GVObjectSemHandler*> m_xDescendants;
  unsigned long m_anInterests[2] = {0, 0};
};

class COREMETA_API GVObjectSemReg {
 public:
  enum State { alive = 0, dying = 1 };
  GVObjectSemReg(const GVObjectSemReg&) = delete;
  GVObjectSemReg& operator=(const GVObjectSemReg&) = delete;
  virtual ~GVObjectSemReg();

  // Null once the registry was destroyed.
  static GVObjectSemReg* GetInstance();
  static void Register(std::int16_t type, GVFactoryContext* context, const GVObjectSem* semantic,
                       KWTBoolean last);
  void RegisterExternalSemantic(std::int16_t type, const GVObjectSem* semantic, KWTBoolean last);
  KWTBoolean CreateHandler(std::int16_t type, GVFactoryContext* context, KWTBoolean last);
  // 0 or 1; 1 names the vetoing semantic.
  static GVObjectSem::result FireSemantics(GVObjectSem::mode mode, GVObject* object,
                                           GVObjectSem*& vetoer, GVObjectSemContext* context,
                                           KWTBoolean ownTypeFirst);
  // Removes the type's handler; its descendants chain to its ancestor.
  void Deregister(std::int16_t type);
  void Deregister(const GVObjectSem* semantic);
  KWTBoolean IsRegistered(std::int16_t type) const;
  KWTBoolean IsRegistered(std::int16_t type, const GVObjectSem* semantic) const;
  KWTBoolean IsRegistered(const GVObjectSem* semantic) const;
  static KWTString GetModeName(GVObjectSem::mode mode);
  State GetState() const { return m_nState; }
  GVObjectSemHandler* FindHandler(std::int16_t type) const;

  static GVObjectSemReg* c_pxSingleton;
  static bool ms_bDead;

 private:
  GVObjectSemReg();
  KWTHDict<std::int16_t, GVObjectSemHandler*> m_xHandlers;
  State m_nState = alive;
};
