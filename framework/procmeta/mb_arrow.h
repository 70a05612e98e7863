/*
 * Declares the arrow as a model component that is created by the befriended factory and filled
 * from an sIcom record.
 */
#pragma once
// The arrow class.
#include <cstdint>

#include "framework/procmeta/mb_abstract_classes.h"
#include "procmeta_export.h"

struct sIcom;
class MBArrowOS;

class PROCMETA_API MBArrow : public MBAbstractModelComponent {
 public:
  static constexpr std::int16_t kType = 990;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBArrow(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBArrow(GVObject* owner, GVFactoryContext* context);
  ~MBArrow() override;
  // Matches 990, then 985 and 988, then MBBaseObject; the activity number 979 is not on this path.
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractModelComponent::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
  // Gives the semantics class access to the private method below.
  friend class MBArrowOS;
  void PostCreateSemantics(const sIcom* record);
};
