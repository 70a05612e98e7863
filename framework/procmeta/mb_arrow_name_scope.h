/*
 * Declares the diagram-level object of type 992, which is constructed through the befriended
 * factory and filled from an sNet record by its semantics class.
 */
#pragma once
// The arrow name scope class.
#include <cstdint>

#include "framework/procmeta/mb_abstract_classes.h"
#include "procmeta_export.h"

struct sNet;
class MBArrowNameScopeOS;

class PROCMETA_API MBArrowNameScope : public MBAbstractDiagramLevel {
 public:
  static constexpr std::int16_t kType = 992;

  void AcceptVisitor(GVVisitor* visitor) override;

  // The parent net's name scope (not owned, not a property), set while a
  // diagram's nets are built.
  void SetParentNet(GVObject* net) { m_pxParentNet = net; }
  void ResetParentNet() { m_pxParentNet = nullptr; }
  GVObject* GetParentNet() const { return m_pxParentNet; }
  KWTBoolean IsParentNetSet() const { return ToKWTBoolean(m_pxParentNet != nullptr); }

 protected:
  MBArrowNameScope(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBArrowNameScope(GVObject* owner, GVFactoryContext* context);
  ~MBArrowNameScope() override;
  // Answers for its own type and passes the rest up, so a query for a base type also succeeds.
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractDiagramLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
  friend class MBArrowNameScopeOS;
  void PostCreateSemantics(const sNet* record);

  // Null means not set, which is what IsParentNetSet tests; setting a null parent therefore equals
  // a reset.
  GVObject* m_pxParentNet = nullptr;
};
