#pragma once
// The arrow name scope class.
#include <cstdint>

#include "framework/procmeta/mb_abstract_classes.h"
#include "procmeta_export.h"

class PROCMETA_API MBArrowNameScope : public MBAbstractDiagramLevel {
 public:
  static constexpr std::int16_t kType = 992;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBArrowNameScope(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBArrowNameScope(GVObject* owner, GVFactoryContext* context);
  ~MBArrowNameScope() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractDiagramLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};
