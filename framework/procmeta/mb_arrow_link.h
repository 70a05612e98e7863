#pragma once
// The arrow link class.
#include <cstdint>

#include "framework/procmeta/mb_abstract_classes.h"
#include "procmeta_export.h"

class PROCMETA_API MBArrowLink : public MBAbstractDiagramLevel {
 public:
  static constexpr std::int16_t kType = 991;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBArrowLink(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBArrowLink(GVObject* owner, GVFactoryContext* context);
  ~MBArrowLink() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractDiagramLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};
