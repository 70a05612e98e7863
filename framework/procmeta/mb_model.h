#pragma once
// The model root class.
#include <cstdint>

#include "framework/procmeta/mb_abstract_classes.h"
#include "procmeta_export.h"

class PROCMETA_API MBModel : public MBBaseObject, public MBIndexMixin {
 public:
  static constexpr std::int16_t kType = 1007;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBModel(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBModel(GVObject* owner, GVFactoryContext* context);
  ~MBModel() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBBaseObject::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};
