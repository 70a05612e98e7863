#pragma once
// The box class.
#include <cstdint>

#include "framework/procmeta/mb_abstract_classes.h"
#include "procmeta_export.h"

class PROCMETA_API MBBox : public MBAbstractLinkable {
 public:
  static constexpr std::int16_t kType = 995;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBBox(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBBox(GVObject* owner, GVFactoryContext* context);
  ~MBBox() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractLinkable::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};
