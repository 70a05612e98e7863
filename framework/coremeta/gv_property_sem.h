#pragma once
// Property semantics: behaviour attached to a property type of an object
// type, fired around edits, reads and nullings of the property. One handler
// per object type, chained to its ancestor type's handler; a firing runs the
// root type's semantics first, a type's external semantics before its own,
// and repeats itself on the object's heirs in the inherited mode.
#include <cstdint>

#include "coremeta_export.h"
#include "framework/coremeta/gv_factory.h"
#include "framework/coretools/kwt_hash.h"
#include "framework/coretools/kwt_list.h"
#include "framework/coretools/kwt_string.h"
#include "framework/coretools/kwt_vector.h"

class GVObject;
class GVProperty;
class GVActiveAccessor;

class COREMETA_API GVPropertySemanticContext {
 public:
  GVPropertySemanticContext() = default;
  explicit GVPropertySemanticContext(GVActiveAccessor* accessor) : m_pxAccessor(accessor) {}
  explicit GVPropertySemanticContext(GVActiveAccessor& accessor) : m_pxAccessor(&accessor) {}
  GVPropertySemanticContext(const GVPropertySemanticContext&) = default;
  GVPropertySemanticContext& operator=(const GVPropertySemanticContext&) = default;
  virtual ~GVPropertySemanticContext();
  GVActiveAccessor* GetActiveAccessor() const { return m_pxAccessor; }

 private:
  GVActiveAccessor* m_pxAccessor = nullptr;
};

class COREMETA_API GVPropertySemantic {
 public:
  using mode = unsigned long;
  static constexpr mode kPreEdit = 1;
  static constexpr mode kPostEdit = 2;
  static constexpr mode kPreDestruction = 4;
  static constexpr mode kPreCalculateData = 8;
  static constexpr mode kPostCalculateData = 0x10;
  static constexpr mode kRead = 0x20;
  static constexpr mode kPaste = 0x40;
  static constexpr mode kOwnerRemoved = 0x80;
  static constexpr mode kInheritedPreEdit = 0x10000;
  static constexpr mode kInheritedPostEdit = 0x20000;
  // 0 goes on; anything else stops the firing and is its answer (1 vetoes).
  using result = long;
  virtual result Fire(mode mode, GVObject* object, GVProperty* property,
                      GVPropertySemanticContext* context) = 0;
  virtual unsigned long GetInterests() const = 0;

 protected:
  ~GVPropertySemantic() = default;
};

// The semantics of one (object type, property type) and kind.
struct COREMETA_API GVPropertySemanticList {
  std::vector<GVPropertySemantic*> m_xSemantics;
  unsigned long m_nInterests = 0;
};

class COREMETA_API GVPropertySemanticHandler {
 public:
  GVPropertySemanticHandler();
  GVPropertySemanticHandler(const GVPropertySemanticHandler&) = delete;
  GVPropertySemanticHandler& operator=(const GVPropertySemanticHandler&) = delete;
  ~GVPropertySemanticHandler();
  // Own semantics once per list; external ones as often as they come.
  void Add(std::int16_t propertyType, GVPropertySemantic* semantic, bool external);
  GVPropertySemantic::result Fire(GVPropertySemantic::mode mode, std::int16_t propertyType,
                                  GVObject* object, GVProperty*& property,
                                  GVPropertySemanticContext* context);
  GVPropertySemanticList* FindList(std::int16_t propertyType, bool external) const;
  KWTBoolean Holds(const GVPropertySemantic* semantic) const;
  GVPropertySemanticHandler* GetAncestor() const { return m_pxAncestor; }
  unsigned long GetInterests(bool external) const { return m_anInterests[external ? 1 : 0]; }

 private:
  friend class GVPropertySemanticRegistry;
  static GVPropertySemantic::result FireList(GVPropertySemanticList& list,
                                             GVPropertySemantic::mode mode,
                                             std::int16_t propertyType, GVObject* object,
                                             GVProperty*& property,
                                             GVPropertySemanticContext* context);
  KWTHDict<std::int16_t, GVPropertySemanticList*> m_axLists[2];
  GVPropertySemanticHandler* m_pxAncestor = nullptr;
  KWTSList<GVPropertySemanticHandler*> m_xDescendants;
  unsigned long m_anInterests[2] = {0, 0};
};

class COREMETA_API GVPropertySemanticRegistry {
 public:
  enum State { alive = 0, dying = 1 };
  GVPropertySemanticRegistry(const GVPropertySemanticRegistry&) = delete;
  GVPropertySemanticRegistry& operator=(const GVPropertySemanticRegistry&) = delete;
  ~GVPropertySemanticRegistry();

  static GVPropertySemanticRegistry* GetInstance();
  static void Register(std::int16_t objectType, GVFactoryContext* context,
                       std::int16_t propertyType, GVPropertySemantic* semantic, KWTBoolean last,
                       KWTBoolean noChaining);
  void RegisterExternalSemantic(std::int16_t objectType, std::int16_t propertyType,
                                GVPropertySemantic* semantic, KWTBoolean last);
  KWTBoolean CreateHandler(std::int16_t objectType, GVFactoryContext* context, KWTBoolean last);
  // A framework exception out of a semantic answers 1.
  static GVPropertySemantic::result FireSemantics(GVPropertySemantic::mode mode,
                                                  std::int16_t propertyType, GVObject* object,
                                                  GVProperty* property,
                                                  GVPropertySemanticContext* context);
  // Removes the type's handler; its descendants chain to its ancestor.
  void Deregister(std::int16_t objectType);
  // Drops the type's lists of the property type, both kinds.
  void Deregister(std::int16_t objectType, std::int16_t propertyType);
  // Removes every occurrence of the semantic; masks stay.
  void Deregister(const GVPropertySemantic* semantic);
  KWTBoolean IsRegistered(std::int16_t objectType) const;
  KWTBoolean IsRegistered(std::int16_t objectType, std::int16_t propertyType) const;
  KWTBoolean IsRegistered(const GVPropertySemantic* semantic) const;
  static KWTString GetModeName(GVPropertySemantic::mode mode);
  State GetState() const { return m_nState; }
  GVPropertySemanticHandler* FindHandler(std::int16_t objectType) const;

  static GVPropertySemanticRegistry* c_pxSingleton;

 private:
  GVPropertySemanticRegistry();
  GVPropertySemanticHandler* CreateHandler(std::int16_t objectType, GVFactoryContext* context,
                                           KWTBoolean noChaining, KWTBoolean last, bool& made);
  void SetAncestor(GVPropertySemanticHandler* handler, std::int16_t ancestorType);
  KWTHDict<std::int16_t, GVPropertySemanticHandler*> m_xHandlers;
  State m_nState = alive;
};
